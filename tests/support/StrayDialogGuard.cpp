// Linked into every test executable: a modal dialog that runs an event loop of its own while no
// test step waits for it (OnNextModal, OpensModal) holds the code that opened it for good; it fails
// the running test and is closed. A modal window shown while the code goes on (a wait window)
// holds nothing and is left alone, however long a loaded machine keeps it up.
#include "ModalHelper.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The depth of running event loops when a window was shown: a dialog that runs its own loop
// (exec) is judged from inside a deeper one.
const char* const ShownAtLoopLevel = "strayDialogGuardShownAtLoopLevel";

class ShownWindows : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            object->setProperty(ShownAtLoopLevel, QThread::currentThread()->loopLevel());
        return false;
    }
};

void InstallStrayDialogGuard()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    auto* shown = new ShownWindows;
    shown->setParent(app);
    app->installEventFilter(shown);
    auto* timer = new QTimer(app);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, app, &JudgeStrayDialog);
    timer->start();
}

}  // namespace

void JudgeStrayDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || PendingModalActions() > 0) return;
    bool known = false;
    const int shownAt = modal->property(ShownAtLoopLevel).toInt(&known);
    if (known && QThread::currentThread()->loopLevel() <= shownAt) return;
    const QString what = QStringLiteral("unexpected modal dialog %1 \"%2\"")
                             .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

Q_COREAPP_STARTUP_FUNCTION(InstallStrayDialogGuard)
