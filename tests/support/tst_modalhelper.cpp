#include "ModalHelper.h"
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTest>
#include <optional>

namespace {

// Opens a modal dialog with the title and returns when something closes it.
void ExecDialog(const QString& title)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    dialog.exec();
}

const char* const ChildVariable = "MODALHELPER_CHILD";

// Runs one test function of this executable in a process of its own, where it is to fail: its
// output, or nothing when the process did not end with one failed test.
QString OutputOfAFailingChild(const QString& function)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {function});
    if (!child.waitForFinished(120000) || child.exitCode() != 1) return {};
    return QString::fromUtf8(child.readAllStandardOutput());
}

}  // namespace

class TestModalHelper : public QObject {
    Q_OBJECT
    std::optional<ModalWatch> leftOver;  // a watch kept past the data row that armed it

private slots:
    void opensModalTellsWhatOpened_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"甲"};
        QTest::newRow("two in turn") << QStringList{"甲", "乙"};
    }
    void opensModalTellsWhatOpened()
    {
        QFETCH(QStringList, titles);
        const QStringList opened = OpensModal([&] {
            for (const QString& title : titles) ExecDialog(title);
        });
        QStringList expected;
        for (const QString& title : titles) expected << QStringLiteral("QDialog \"%1\"").arg(title);
        QCOMPARE(opened, expected);
        QCOMPARE(PendingModalActions(), 0);
    }

    void opensModalClosesAWindowLeftOpen()
    {
        QDialog dialog;
        dialog.setModal(true);
        QCOMPARE(OpensModal([&] { dialog.show(); }).size(), 1);
        QVERIFY(!dialog.isVisible());
    }

    // A watch counts as pending until its action has returned, so that the stray-dialog guard
    // leaves the dialog to it.
    void watchesTakeDialogsInTheOrderArmed()
    {
        QStringList seen;
        QList<int> pendingWhileActing;
        const auto act = [&](const QString& watch) {
            return [&, watch](QWidget* w) {
                seen << watch + w->windowTitle();
                pendingWhileActing << PendingModalActions();
                w->close();
            };
        };
        auto first = OnNextModal(act("first:"));
        auto second = OnNextModal(act("second:"));
        QCOMPARE(PendingModalActions(), 2);
        ExecDialog("甲");
        ExecDialog("乙");
        QCOMPARE(seen, (QStringList{"first:甲", "second:乙"}));
        QCOMPARE(pendingWhileActing, (QList<int>{2, 1}));
        QVERIFY(first.Fired() && second.Fired());
        QCOMPARE(PendingModalActions(), 0);
    }

    // The first row keeps its watch alive past its end; the watch must not take the dialog of
    // the second row.
    void aWatchNeverActsInALaterRow_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("arms and leaves") << false;
        QTest::newRow("opens a dialog") << true;
    }
    void aWatchNeverActsInALaterRow()
    {
        QFETCH(bool, later);
        static bool leftOverActed = false;
        if (!later) {
            leftOver.emplace(OnNextModal([](QWidget* w) {
                leftOverActed = true;
                w->close();
            }));
            return;
        }
        auto own = OnNextModal([](QWidget* w) { w->close(); });
        ExecDialog("乙");
        QVERIFY(own.Fired());
        QVERIFY(!leftOverActed);
        QVERIFY(!leftOver->Fired());
        leftOver.reset();  // ended already: no failure for this row
    }

    void anUnfiredWatchFailsItsTest()
    {
        const QString output = OutputOfAFailingChild(QStringLiteral("leavesItsWatchUnfired"));
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : TestModalHelper::leavesItsWatchUnfired() no modal dialog came")),
                 qPrintable(output));
    }

    // A dialog that runs its own event loop with no watch waiting holds its test: it fails the
    // test and is closed. A modal window shown while the code goes on (a wait window) holds
    // nothing: it stays up through a stall of the machine.
    void aStrayDialogFailsItsTest()
    {
        const QString output = OutputOfAFailingChild(QStringLiteral("opensAStrayDialog"));
        QVERIFY2(output.contains(
                     QStringLiteral("FAIL!  : TestModalHelper::opensAStrayDialog() unexpected modal dialog QDialog \"迷途\"")),
                 qPrintable(output));
    }
    void aWaitWindowIsNoStray()
    {
        QDialog wait;
        wait.setWindowTitle(QStringLiteral("正在导出,请等待..."));
        wait.setWindowModality(Qt::ApplicationModal);
        wait.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &wait);
        JudgeStrayDialog();
        QTest::qSleep(2100);  // the process stopped, as on a loaded machine
        JudgeStrayDialog();
        QVERIFY(wait.isVisible());
    }

    // Run by aStrayDialogFailsItsTest in a process of its own.
    void opensAStrayDialog()
    {
        if (qEnvironmentVariableIsEmpty(ChildVariable)) QSKIP("run by aStrayDialogFailsItsTest");
        ExecDialog(QStringLiteral("迷途"));
    }

    // Run by anUnfiredWatchFailsItsTest in a process of its own.
    void leavesItsWatchUnfired()
    {
        if (qEnvironmentVariableIsEmpty(ChildVariable)) QSKIP("run by anUnfiredWatchFailsItsTest");
        auto watch = OnNextModal([](QWidget* w) { w->close(); });
    }
};

QTEST_MAIN(TestModalHelper)
#include "tst_modalhelper.moc"
