/*
 * Exercises operator administration against a fresh TestAppFolder database whose InSys table holds
 * the operators. It covers the list form TCaozuoYuan, the add/modify dialog TAddCaoZuoYuan and the
 * own-password dialog TModifyPassword. Most tests build the folder and then a ScriptedPrompts,
 * which records message boxes in prompts.Texts() and answers questions from prompts.answers. Each
 * test then drives the widgets as a user would and checks the prompts, the InSys rows and the
 * LoginInfo session. The counts of 1 and the session checks rely on the folder starting with
 * operator 01, 系统管理员, password admin. Dialogs opened by list actions are caught with OpensModal
 * and OnNextModal.
 */
#include "admin/uAddCaoZuoYuan.h"
#include "admin/uCaozuoYuan.h"
#include "admin/uModifyPassword.h"
#include "ui_uAddCaoZuoYuan.h"
#include "ui_uModifyPassword.h"
#include "core/uDM.h"
#include "core/uLogin.h"
#include "core/uPasswordHash.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The codes the list shows, in its row order.
QStringList ListedCodes(TCaozuoYuan& list)
{
    QStringList codes;
    // FindField looks the column up by name once, and Text(row, field) then reads each row by
    // index. The result therefore follows the query's current order, not a sorted one.
    const int field = list.ADOQuery1.FindField(QStringLiteral("FCode"));
    for (int row = 0; row < list.ADOQuery1.RecordCount(); ++row) codes << list.ADOQuery1.Text(row, field);
    return codes;
}

// Every operator as code:name, sorted by code then name and joined with '|', e.g. 01:系统管理员|03:丙.
// One string compare then checks the whole table.
QString Operators(TestAppFolder& folder)
{
    return folder.Scalar(QStringLiteral("select group_concat(FCode||':'||FName, '|') from (select * from InSys order by FCode, FName)"));
}

// True when the operator's stored password is the hash of `typed`.
bool PasswordIs(TestAppFolder& folder, const QString& code, const QString& typed)
{
    // FWord holds a hash, not the text, so the test asks PasswordHash::Matches whether the typed
    // value produces it.
    return PasswordHash::Matches(typed, folder.Scalar("select FWord from InSys where FCode='" + code + "'"));
}

// Presses 新增 on a fresh operator list; true when the add dialog came up.
bool AddDialogOpens()
{
    TCaozuoYuan list;
    list.FormShow();
    // OpensModal runs the action and returns the modals that came up during it. An empty list
    // means the action refused before showing the dialog.
    return !OpensModal([&] { list.ActionList1->actNew->trigger(); }).isEmpty();
}

// The constructor fills the three fields and presses OK, so building one is one complete attempt.
// The dialog lives until the object leaves scope, which lets the caller check whether it is still
// visible.
struct PasswordDialog {
    TModifyPassword dialog;
    PasswordDialog(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
    {
        dialog.FormShow();
        dialog.show();
        dialog.Form()->edtOldPassword->setText(oldPassword);
        dialog.Form()->edtNewPassowrd->setText(newPassword);
        dialog.Form()->edtCheckNewPassword->setText(confirmation);
        dialog.Form()->btnOK->click();
    }
};

}  // namespace

class TestOperators : public QObject {
    Q_OBJECT
private slots:
    // ---- operator list and dialog

    void nextOperatorCode_data()
    {
        // Each row gives the codes in InSys and the code NextOperatorCode must propose. The rule
        // the rows trace: take the largest code in text order plus one (07 gives 08, 09 gives 10).
        // When that passes 99 or is already taken, propose the first free code counted from 01
        // (01,02,04,99 gives 03).
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("no operator") << QStringList{} << "01";
        QTest::newRow("07") << QStringList{"01", "07"} << "08";
        QTest::newRow("09 gives 10") << QStringList{"01", "09"} << "10";
        QTest::newRow("after 99 the first free") << QStringList{"01", "99"} << "02";
        QTest::newRow("after 99 the first gap") << QStringList{"01", "02", "04", "99"} << "03";
        // 98+1 is 99, still within range, so it wins over the free 02.
        QTest::newRow("the largest + 1, not the first gap") << QStringList{"01", "98"} << "99";
        // "9" is the largest in text order, and its next, "10", is taken.
        QTest::newRow("never a taken code") << QStringList{"9", "10"} << "01";
    }
    void nextOperatorCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposal);
        TestAppFolder folder;
        // Removes the seeded 01 as well, so each row sees exactly its own codes and "no operator"
        // starts from nothing.
        folder.Exec("delete from InSys");
        for (const QString& code : codes) folder.Exec("insert into InSys(FCode,FName,FWord) values('" + code + "','n','p')");
        // Called statically, without a dialog, so the rule is tested apart from the form.
        QCOMPARE(TAddCaoZuoYuan::NextOperatorCode(), proposal);
    }

    void nonNumericLargestCodeKeepsTheAddDialogShut()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // 'ab' sorts after '01' in text order, so it is the largest code and cannot be
        // incremented.
        folder.Exec("insert into InSys(FCode,FName,FWord) values('ab','n','p')");
        QVERIFY(!AddDialogOpens());
        // Exactly one error prompt naming the offending code, and no dialog.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(prompts.LastText().contains("ab"));
    }

    void addFromTheListStoresTrimmedValuesAndReordersTheList()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // 05 is inserted before 03, so the table's own order differs from code order and a reload
        // shows in the list's order.
        folder.Exec("insert into InSys(FCode,FName,FWord) values('05','五','p5')");
        folder.Exec("insert into InSys(FCode,FName,FWord) values('03','三','p3')");
        TCaozuoYuan list;
        list.FormShow();
        QCOMPARE(ListedCodes(list), (QStringList{"01", "05", "03"}));  // the table's own order at first
        QString caption, proposed;
        // The callback runs on the add dialog once it is shown; its handle is kept in watch for
        // the rest of the test.
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddCaoZuoYuan*>(w);
            caption = dialog->windowTitle();
            proposed = dialog->Form()->edtCode->text();
            // Blanks around the values must be trimmed, and the apostrophes must reach the
            // database intact.
            dialog->Form()->edtName->setText("  O'Brien  ");
            dialog->Form()->edtPassword->setText(" Se'cret ");
            dialog->Form()->btnOK->click();
        });
        list.ActionList1->actNew->trigger();
        QCOMPARE(caption, QStringLiteral("增加操作员"));
        // 05 is the largest code, so 06 is proposed.
        QCOMPARE(proposed, QStringLiteral("06"));
        QCOMPARE(prompts.Texts(), QStringList{"增加操作员成功！"});
        QCOMPARE(folder.Scalar("select FName from InSys where FCode='06'"), QStringLiteral("O'Brien"));
        // The stored hash is that of the trimmed Se'cret.
        QVERIFY(PasswordIs(folder, "06", "Se'cret"));
        // After the add the list is reloaded in code order, 06 included.
        QCOMPARE(ListedCodes(list), (QStringList{"01", "03", "05", "06"}));
    }

    void dialogRefusesMissingValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // Three blanks count as empty in either field.
        QTest::newRow("name blank") << "   " << "pw" << "姓名不能为空！";
        QTest::newRow("password blanks only") << "张三" << "   " << "密码不能为空1";
    }
    void dialogRefusesMissingValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TAddCaoZuoYuan dialog;
        // Mode 0 is the add case; Mode 1, below, is modify, with OperatorCode picking the row.
        dialog.Mode = 0;
        dialog.FormShow();
        dialog.show();
        dialog.Form()->edtName->setText(name);
        dialog.Form()->edtPassword->setText(password);
        dialog.Form()->btnOK->click();
        QCOMPARE(prompts.Texts(), QStringList{message});
        // A refusal leaves the dialog open and writes nothing, so only the seeded operator
        // remains.
        QVERIFY(dialog.isVisible());
        QCOMPARE(folder.Scalar("select count(*) from InSys"), QStringLiteral("1"));
    }

    void modifyChangesTheRowAndTheSessionOfItsOperator()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TAddCaoZuoYuan dialog;
        // Operator 01 is also the logged-in one at the start, so saving it must update LoginInfo
        // too.
        dialog.Mode = 1;
        dialog.OperatorCode = "01";
        dialog.FormShow();
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("修改操作员"));
        QCOMPARE(dialog.Form()->edtCode->text(), QStringLiteral("01"));
        QCOMPARE(dialog.Form()->edtName->text(), QStringLiteral("系统管理员"));
        QCOMPARE(dialog.Form()->edtPassword->text(), QString());  // the stored password is never shown
        QCOMPARE(dialog.Form()->edtPassword->echoMode(), QLineEdit::Password);
        dialog.Form()->edtName->setText("管理员");
        dialog.Form()->edtPassword->setText("neu");
        dialog.Form()->btnOK->click();
        QCOMPARE(prompts.Texts(), QStringList{"修改操作员成功"});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(Operators(folder), QStringLiteral("01:管理员"));
        // The check is made with NEU although neu was typed; the test expects a match regardless
        // of case.
        QVERIFY(PasswordIs(folder, "01", "NEU"));
        QCOMPARE(LoginInfo.UserName, QStringLiteral("管理员"));
        // The session keeps the password as typed, neu.
        QCOMPARE(LoginInfo.Password, QStringLiteral("neu"));
    }

    void modifyWithAnEmptyPasswordKeepsTheStoredOne()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // Kept to show that the stored hash is not rewritten when the password box stays empty.
        const QString before = folder.Scalar("select FWord from InSys where FCode='01'");
        TAddCaoZuoYuan dialog;
        dialog.Mode = 1;
        dialog.OperatorCode = "01";
        dialog.FormShow();
        dialog.show();
        dialog.Form()->edtName->setText("管理员");
        dialog.Form()->btnOK->click();
        QCOMPARE(prompts.Texts(), QStringList{"修改操作员成功"});
        QCOMPARE(Operators(folder), QStringLiteral("01:管理员"));
        QCOMPARE(folder.Scalar("select FWord from InSys where FCode='01'"), before);
        // The session password also stays the original admin.
        QCOMPARE(LoginInfo.Password, QStringLiteral("admin"));
    }

    void noMoreThan99Operators()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // arg(n, 2, 10, '0') pads to two digits, turning 2 into 02. With the seeded 01 the table
        // then holds codes 01 to 99, i.e. 99 operators.
        for (int n = 2; n <= 99; ++n)
            folder.Exec(QStringLiteral("insert into InSys(FCode,FName,FWord) values('%1','n','p')").arg(n, 2, 10, QChar(u'0')));
        // The limit is checked before the dialog opens: one prompt and no modal.
        QVERIFY(!AddDialogOpens());
        QCOMPARE(prompts.Texts(), QStringList{"操作员已满99个，不能再增加！"});
        QCOMPARE(folder.Scalar("select count(*) from InSys"), QStringLiteral("99"));

        // Modifying one of the 99 still opens its dialog.
        TCaozuoYuan list;
        list.FormShow();
        // MoveTo takes a row index, so the row of code 42 is first looked up in the listed order.
        list.ADOQuery1.MoveTo(ListedCodes(list).indexOf("42"));
        const QStringList opened = OpensModal([&] { list.ActionList1->actModify->trigger(); });
        QCOMPARE(opened.size(), 1);
        // Each entry from OpensModal ends with the dialog's quoted title. The modify title shows
        // that the limit does not block modifying.
        QVERIFY2(opened[0].endsWith(QStringLiteral("\"修改操作员\"")), qPrintable(opened[0]));
        // Still only the limit prompt from above; opening the modify dialog adds none.
        QCOMPARE(prompts.messages.size(), 1);
    }

    void modifyingARowDeletedMeanwhileAnswersCodeEmpty()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TAddCaoZuoYuan dialog;
        dialog.Mode = 1;
        // 07 is not in InSys, so there is no row to load for it.
        dialog.OperatorCode = "07";
        dialog.FormShow();
        dialog.show();
        dialog.Form()->edtName->setText("x");
        dialog.Form()->edtPassword->setText("y");
        dialog.Form()->btnOK->click();
        // The missing row surfaces as an empty code, and no row is added in its place.
        QCOMPARE(prompts.Texts(), QStringList{"编号不能为空！"});
        QCOMPARE(folder.Scalar("select count(*) from InSys"), QStringLiteral("1"));
    }

    void rejectedWriteKeepsTheDialogOpen()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TAddCaoZuoYuan dialog;
        dialog.FormShow();
        dialog.show();
        // Of 51 typed characters only 50 are kept, the length the edit is limited to.
        QTest::keyClicks(dialog.Form()->edtName, QString(51, u'n'));  // typing stops at what the column holds
        QCOMPARE(dialog.Form()->edtName->text().size(), 50);
        // The trigger makes every insert fail with the message 拒绝, so the save reaches the
        // database and is rejected there.
        folder.Exec("create trigger refuse before insert on InSys begin select raise(abort, '拒绝'); end");
        dialog.Form()->edtPassword->setText("pw");
        dialog.Form()->btnOK->click();
        // The database's message appears inside the prompt's parentheses.
        QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( 拒绝 )"});
        QVERIFY(dialog.isVisible());
        // The typed name survives the failed write, so the user can try again.
        QCOMPARE(dialog.Form()->edtName->text().size(), 50);
    }

    void deleteChecks_data()
    {
        QTest::addColumn<QString>("focused");
        // answer is the button ScriptedPrompts gives to the next question; it is consumed only
        // when the confirmation is actually asked.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("listed");  // the list's rows afterwards: reloaded after a delete
        // In this row 01 is both focused and logged in, and the expected message shows the
        // administrator rule is checked first. Both refusals come before the confirmation and
        // leave the list in its table order 01|03|02.
        QTest::newRow("administrator") << "01" << int(Prompts::Ok) << QStringList{"不能删除【01】管理账号！"}
                                       << "01:系统管理员|02:乙|03:丙" << "01" << "01|03|02";
        QTest::newRow("the operator logged in") << "02" << int(Prompts::Ok) << QStringList{"不能删除当前登录的操作员！"}
                                                << "01:系统管理员|02:乙|03:丙" << "02" << "01|03|02";
        QTest::newRow("cancelled") << "02" << int(Prompts::Cancel) << QStringList{"你确定要删除该条记录吗？"}
                                   << "01:系统管理员|02:乙|03:丙" << "01" << "01|03|02";
        // Only a confirmed delete removes 02 and reloads the list, which then reads 01|03.
        QTest::newRow("confirmed") << "02" << int(Prompts::Ok) << QStringList{"你确定要删除该条记录吗？"}
                                   << "01:系统管理员|03:丙" << "01" << "01|03";
    }
    void deleteChecks()
    {
        QFETCH(QString, focused);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, remaining);
        QFETCH(QString, loggedIn);
        QFETCH(QString, listed);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // 03 goes in before 02, so the order 01|03|02 shows whether the list was reloaded.
        folder.Exec("insert into InSys(FCode,FName,FWord) values('03','丙','c')");
        folder.Exec("insert into InSys(FCode,FName,FWord) values('02','乙','b')");
        // Sets which operator counts as logged in for the delete checks.
        LoginInfo.UserCode = loggedIn;
        TCaozuoYuan list;
        list.FormShow();
        list.ADOQuery1.MoveTo(ListedCodes(list).indexOf(focused));
        // Prompts::Button(answer) turns the int column back into the enum.
        prompts.answers.push_back(Prompts::Button(answer));
        list.ActionList1->actDelete->trigger();
        QCOMPARE(prompts.Texts(), messages);
        QCOMPARE(Operators(folder), remaining);
        QCOMPARE(ListedCodes(list).join(u'|'), listed);
    }

    void deleteOnAnEmptyList()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // With no rows there is no focused record, so the delete must answer with a prompt instead
        // of acting.
        folder.Exec("delete from InSys");
        TCaozuoYuan list;
        list.FormShow();
        list.ActionList1->actDelete->trigger();
        QCOMPARE(prompts.Texts(), QStringList{"没有要删除的操作员记录！"});
    }

    // ---- change of the own password

    void passwordRefusals_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // Blanks only count as no old password. The checks run in field order, and the first
        // failing one gives the only prompt.
        QTest::newRow("no old") << "  " << "n" << "n" << "请输入原密码！";
        QTest::newRow("wrong old") << "admin1" << "n" << "n" << "原密码不正确，请重新输入！";
        QTest::newRow("no new") << "admin" << " " << "n" << "请输入新密码！";
        QTest::newRow("no confirmation") << "admin" << "n" << "" << "请输入确认新密码！";
        // neu and nei differ even with case ignored, so this row is a real mismatch.
        QTest::newRow("mismatch") << "admin" << "neu" << "nei" << "两次输入的新密码无效，请重新输入！";
    }
    void passwordRefusals()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        PasswordDialog change(oldPassword, newPassword, confirmation);
        QCOMPARE(prompts.Texts(), QStringList{message});
        // Every refusal keeps the dialog open and leaves both the stored hash and the session
        // password at admin.
        QVERIFY(change.dialog.isVisible());
        QVERIFY(PasswordIs(folder, "01", "admin"));
        QCOMPARE(LoginInfo.Password, QStringLiteral("admin"));
    }

    void passwordChangeIgnoresCaseInTheChecksAndStoresTheHash()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // The old password is accepted despite the blanks and upper case. The new password and its
        // confirmation agree once blanks and the \x01 control character are stripped and case is
        // ignored.
        PasswordDialog change(" ADMIN ", "\t NeuPass \x01", "neupass");
        // RzEdit1 shows the logged-in operator's name and cannot be edited.
        QCOMPARE(change.dialog.Form()->RzEdit1->text(), QStringLiteral("系统管理员"));
        QVERIFY(!change.dialog.Form()->RzEdit1->isEnabled());
        QCOMPARE(prompts.Texts(), QStringList{"密码修改成功！"});
        QVERIFY(!change.dialog.isVisible());
        // The hash is made from the new-password field, NeuPass, not from the lower-case
        // confirmation.
        QVERIFY(PasswordIs(folder, "01", "NeuPass"));
        QVERIFY(!PasswordIs(folder, "01", "admin"));
        // Blanks and control characters around the new password are not part of it.
        QCOMPARE(LoginInfo.Password, QStringLiteral("NeuPass"));
        // A fresh login with the new password must succeed, so the login checks against the hash
        // just stored.
        TLogin login;
        login.FormShow();
        QVERIFY(login.LoginWithoutScreen("01", "NeuPass"));
        QCOMPARE(LoginInfo.Password, QStringLiteral("NeuPass"));
    }

    void secondChangeAsksForThePasswordNowValid()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        { PasswordDialog first("admin", "zwei", "zwei"); }
        // Each PasswordDialog sits in its own block and is destroyed before the next one; at this
        // point the session holds zwei.
        QCOMPARE(LoginInfo.Password, QStringLiteral("zwei"));
        { PasswordDialog stale("admin", "drei", "drei"); }
        { PasswordDialog current("zwei", "drei", "drei"); }
        // The second attempt still gives admin and is refused, so the old-password check uses the
        // password after the first change.
        QCOMPARE(prompts.Texts(), (QStringList{"密码修改成功！", "原密码不正确，请重新输入！", "密码修改成功！"}));
        QVERIFY(PasswordIs(folder, "01", "drei"));
    }

    void passwordOfADeletedOperatorIsNotReportedAsChanged()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // The session belongs to 02, whose row is then deleted underneath it.
        folder.Exec("insert into InSys(FCode,FName,FWord) values('02','乙','b')");
        LoginInfo = {"02", "乙", "b"};
        folder.Exec("delete from InSys where FCode='02'");
        PasswordDialog change("b", "c", "c");
        // The old password b matches the session, but no row can be updated, so a refusal is
        // reported instead of success.
        QCOMPARE(prompts.Texts(), QStringList{"当前操作员已不存在，密码未修改！"});
        QVERIFY(change.dialog.isVisible());
        QCOMPARE(LoginInfo.Password, QStringLiteral("b"));
    }
};

// QTEST_MAIN supplies main and runs every private slot, each _data slot feeding the slot of the
// same name.
QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
