// Linked into every test executable: a modal dialog that no test step waits for (OnNextModal,
// OpensModal) fails the running test and is closed, so that a stray dialog never holds the suite.
#include "ModalHelper.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Longer than any test step takes to act on the dialog it expects.
constexpr int GraceMs = 2000;

void CloseStray()
{
    static QPointer<QWidget> seen;
    static QElapsedTimer since;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || PendingModalActions() > 0) {
        seen = nullptr;
        return;
    }
    if (modal != seen) {
        seen = modal;
        since.start();
        return;
    }
    if (since.elapsed() < GraceMs) return;
    seen = nullptr;
    const QString what = QStringLiteral("unexpected modal dialog %1 \"%2\"")
                             .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
}

void InstallStrayDialogGuard()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    auto* timer = new QTimer(app);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, app, &CloseStray);
    timer->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallStrayDialogGuard)
