/*
 * Keeps exceptions out of Qt's event loop: Guarded runs a handler and shows the message of
 * anything it throws in an error box, and GuardedApplication wraps every event delivery the same
 * way.
 */
#include "Guard.h"
#include "Prompts.h"
#include "platform/db/DbError.h"

void ShowDefaultError(const QString& message)
{
    // The box title is the display name, or else the application name.
    CurrentPrompts().Message(QApplication::applicationDisplayName().isEmpty() ? QApplication::applicationName()
                                                                              : QApplication::applicationDisplayName(),
                             message, Prompts::Error, Prompts::Ok);
}

bool Guarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        // what() is decoded as UTF-8.
        ShowDefaultError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowDefaultError(QStringLiteral("未知错误"));
    }
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    // When the handler throws, result stays false.
    Guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
