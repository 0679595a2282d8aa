/*
 * Tests the login dialog TLogin against a temporary application folder. Each test builds the
 * dialog through a fixture that adds a second operator, whose password is stored through
 * PasswordHash::Make. The test fills the fields, then reads the outcome from three places: the
 * dialog's result, the shared LoginInfo and the prompts captured by ScriptedPrompts. Both start-up
 * mode (0) and lock mode (1) are covered. ShowLogin's modal runs are driven by callbacks
 * registered with OnNextModal, which act on the next modal window.
 */
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/uLogin.h"
#include "core/uPasswordHash.h"
#include "platform/db/SqlText.h"
#include "ui_uLogin.h"
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Runs a check on a freshly shown login dialog of the given mode.
struct LoginFixture {
    // Declared first so the folder is built before, and torn down after, the prompts and the
    // dialog that use it.
    TestAppFolder folder;
    ScriptedPrompts prompts;
    std::unique_ptr<TLogin> dialog;

    explicit LoginFixture(int mode = 0)
    {
        // Operator "02" gets a password containing a quote; QuotedTrimmed escapes it so the insert
        // stays valid SQL.
        folder.Exec(QStringLiteral("insert into InSys(FCode,FName,FWord) values('02','出纳员',%1)")
                        .arg(SqlText::QuotedTrimmed(PasswordHash::Make(QStringLiteral("it's Me")))));
        // LoginInfo is shared across tests, so it is cleared first; in mode 1 the lock screen
        // takes its fixed operator from it.
        LoginInfo = {};
        if (mode == 1) LoginInfo = {QStringLiteral("02"), QStringLiteral("出纳员"), QStringLiteral("it's Me")};
        dialog = std::make_unique<TLogin>();
        dialog->Mode = mode;
        dialog->FormShow();
    }
    Ui::TLogin* ui() const { return dialog->Form(); }
    void Enter(const QString& code, const QString& password)
    {
        // An empty code becomes a null value, leaving no operator selected.
        ui()->edtUserName->SetValue(code.isEmpty() ? QVariant() : QVariant(code));
        ui()->edtPassword->setText(password);
        // Calls the handler directly, so the dialog need not be shown or clicked.
        dialog->btnLoginClick();
    }
};
}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // The dialog shows the two labels of its form and no heading of its own.
    void showsOnlyItsOwnLabels()
    {
        LoginFixture f;
        f.dialog->show();
        QStringList texts;
        for (const QLabel* label : f.dialog->findChildren<QLabel*>())
            if (label->isVisibleTo(f.dialog.get()) && !label->text().isEmpty()) texts << label->text();
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("密码"), QStringLiteral("用户名")}));
    }

    void operatorListInCodeOrder()
    {
        LoginFixture f;
        auto* combo = f.ui()->edtUserName;
        // A blank first entry, then the operators in code order.
        QCOMPARE(combo->ItemCount(), 3);
        QCOMPARE(combo->ItemText(0), QString());
        QCOMPARE(combo->ItemText(1), QStringLiteral("系统管理员"));
        QCOMPARE(combo->ItemValue(2).toString(), QStringLiteral("02"));
        QCOMPARE(combo->ItemImage(1), 85);
        QVERIFY(f.ui()->Label3->isHidden());
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("登陆沐衡固定资产软件"));
    }

    void validationOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // Rows follow the order of the checks: operator before password, and a password of only
        // blanks is refused before any comparison. Each row expects exactly one prompt.
        QTest::newRow("no operator, password typed") << QString() << QStringLiteral("admin") << QStringLiteral("请选择用户名！");
        QTest::newRow("blank password") << QStringLiteral("01") << QStringLiteral("   ") << QStringLiteral("密码不能为空！");
        QTest::newRow("wrong password") << QStringLiteral("01") << QStringLiteral("admin2") << QStringLiteral("用户名或密码不正确！");
        // "it's Me" is operator 02's password, so it must fail for 01: passwords are checked per
        // operator.
        QTest::newRow("other operator's password") << QStringLiteral("01") << QStringLiteral("it's Me") << QStringLiteral("用户名或密码不正确！");
        QTest::newRow("quote injection") << QStringLiteral("01") << QStringLiteral("' or '1'='1") << QStringLiteral("用户名或密码不正确！");
    }
    void validationOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginFixture f;
        f.Enter(code, password);
        QCOMPARE(f.prompts.Texts(), QStringList{message});
        QCOMPARE(f.prompts.messages[0].caption, QStringLiteral("提示"));
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        // Every failure leaves LoginInfo as the fixture cleared it.
        QVERIFY(LoginInfo.UserCode.isEmpty());
    }

    void acceptedPasswords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("exact") << QStringLiteral("01") << QStringLiteral("admin") << QStringLiteral("admin");
        // Case is ignored and surrounding blanks are trimmed. LoginInfo.Password keeps the typed
        // text after trimming, so "  ADMIN " gives "ADMIN", not the stored form.
        QTest::newRow("other case, blanks trimmed") << QStringLiteral("01") << QStringLiteral("  ADMIN ") << QStringLiteral("ADMIN");
        QTest::newRow("with a quote") << QStringLiteral("02") << QStringLiteral("it's me") << QStringLiteral("it's me");
    }
    void acceptedPasswords()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        LoginFixture f;
        f.Enter(code, typed);
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(LoginInfo.UserCode, code);
        QCOMPARE(LoginInfo.UserName, f.ui()->edtUserName->Text());
        QCOMPARE(LoginInfo.Password, stored);
    }

    // The operator list takes the focus at start-up; on the lock screen, where the operator is
    // fixed, the password does.
    void opensWithTheFocusOnTheFirstFieldToFill_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("focused");
        QTest::newRow("start-up") << 0 << "edtUserName";
        QTest::newRow("lock screen") << 1 << "edtPassword";
    }
    void opensWithTheFocusOnTheFirstFieldToFill()
    {
        QFETCH(int, mode);
        QFETCH(QString, focused);
        LoginFixture f(mode);
        f.dialog->show();
        // Focus only settles once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void lockModeFixesTheOperator()
    {
        LoginFixture f(1);
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("系统锁定"));
        QVERIFY(!f.ui()->edtUserName->isEnabled());
        QCOMPARE(f.ui()->edtUserName->Text(), QStringLiteral("出纳员"));
        // The lock screen compares passwords without regard to case, too.
        f.Enter(QStringLiteral("02"), QStringLiteral("IT'S ME"));
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(LoginInfo.UserCode, QStringLiteral("02"));
    }

    void lockModeWithADeletedOperator()
    {
        LoginFixture f(0);
        // Deleted after the fixture's dialog is built; the second dialog's list then lacks 02
        // although LoginInfo still names it. So the operator box stays blank, and logging in asks
        // for an operator.
        f.folder.Exec(QStringLiteral("delete from InSys where FCode='02'"));
        LoginInfo = {QStringLiteral("02"), QStringLiteral("出纳员"), QString()};
        TLogin lock;
        lock.Mode = 1;
        lock.FormShow();
        QCOMPARE(lock.Form()->edtUserName->Text(), QString());
        lock.Form()->edtPassword->setText(QStringLiteral("x"));
        lock.btnLoginClick();
        QCOMPARE(f.prompts.LastText(), QStringLiteral("请选择用户名！"));
    }

    void showLoginResults()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // The callback drives the next modal dialog, and ShowLogin reports true only when it is
        // accepted. The returned object is kept in a variable for the rest of the test.
        auto logIn = OnNextModal([](QWidget* w) {
            auto* d = qobject_cast<TLogin*>(w);
            d->Form()->edtUserName->SetValue(QStringLiteral("01"));
            d->Form()->edtPassword->setText(QStringLiteral("admin"));
            d->Form()->btnLogin->click();
        });
        QVERIFY(ShowLogin(0));

        auto cancel = OnNextModal([](QWidget* w) { qobject_cast<TLogin*>(w)->Form()->btnCancel->click(); });
        QVERIFY(!ShowLogin(0));
    }

    void cancellingTheLockScreenEndsTheProgram()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // The lock screen is left inside a running event loop; exit() must end that loop.
        int loopResult = -1;
        // ShowLogin runs from inside the event loop that exec() starts below; closing the lock
        // screen must make exec() return 0.
        QTimer::singleShot(0, [&] {
            auto watch = OnNextModal([](QWidget* w) { w->close(); });
            QVERIFY(!ShowLogin(1));
        });
        // Ends the loop after 5000 ms, so a lock screen that never quits fails the test instead of
        // hanging it.
        const auto watchdog = ExitLoopAfter(5000);
        loopResult = QCoreApplication::exec();
        QCOMPARE(loopResult, 0);
    }

    void enterKeysMoveAndLogIn()
    {
        LoginFixture f;
        f.dialog->show();
        f.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.ui()->edtUserName->SetValue(QStringLiteral("01"));
        f.ui()->edtUserName->setFocus();
        // Return on the operator list moves focus to the password; Return there logs in.
        QTest::keyClick(f.ui()->edtUserName, Qt::Key_Return);
        QVERIFY(f.ui()->edtPassword->hasFocus());
        f.ui()->edtPassword->setText(QStringLiteral("admin"));
        QTest::keyClick(f.ui()->edtPassword, Qt::Key_Return);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        LoginFixture g;
        g.dialog->show();
        // Escape leaves the dialog open.
        QTest::keyClick(g.dialog.get(), Qt::Key_Escape);
        QVERIFY(g.dialog->isVisible());
    }
};

// Creates the QApplication that the widgets need, then runs every slot.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
