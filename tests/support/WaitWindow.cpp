/*
 * Clicks Button1 on the first visible TAviForm among the top-level windows and returns its title,
 * either now or on the next pass of events.
 */
#include "WaitWindow.h"
#include "core/AviUnit.h"
#include <QApplication>
#include <QPushButton>

QString CancelShownWaitWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<TAviForm*>(window); wait && wait->isVisible()) {
            wait->Button1->click();
            return wait->windowTitle();
        }
    return {};
}

void CancelWaitWindowOnceShown(QString& title)
{
    // The lambda holds title by reference, so title must outlive that pass; when no wait window is
    // visible, title stays as it was.
    QMetaObject::invokeMethod(
        qApp,
        [&title] {
            const QString shown = CancelShownWaitWindow();
            if (!shown.isEmpty()) title = shown;
        },
        Qt::QueuedConnection);
}
