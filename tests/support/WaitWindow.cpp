#include "WaitWindow.h"
#include "core/AviUnit.h"
#include <QApplication>
#include <QPushButton>

void CancelWaitWindowOnceShown(QString& title)
{
    QMetaObject::invokeMethod(
        qApp,
        [&title] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* wait = qobject_cast<TAviForm*>(window); wait && wait->isVisible()) {
                    title = wait->windowTitle();
                    wait->Button1->click();
                }
        },
        Qt::QueuedConnection);
}
