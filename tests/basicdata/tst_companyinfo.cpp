/*
 * Drives the company information form against a fresh application folder, either directly or
 * through ShowCompanyInfo with a handler that receives the shown form. The form loads the Company
 * row into ten edits. Saving leaves exactly one row built from the edits with surrounding spaces
 * removed and updates CompanyInfoRec. A refused insert keeps both the old row and CompanyInfoRec.
 * Cancelling or closing the window writes nothing.
 */
#include "basicdata/uCompanyInfo.h"
#include "ui_uCompanyInfo.h"
#include "core/u_PubUtils.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each edit of the form with the column it stands for.
QList<std::pair<QLineEdit*, QString>> EditsAndColumns(TCompanyInfo& form)
{
    // The order matches the column list checked below and the values of OldRecord, so expected
    // lists can be read pair by pair.
    Ui::TCompanyInfo* ui = form.Form();
    return {{ui->edtName, "Name"}, {ui->edtAddress, "Address"}, {ui->edtMail, "Email"},
            {ui->edtContractPerson, "LXPerson"}, {ui->edtLawPerson, "LawPerson"}, {ui->edtTel, "Tel"},
            {ui->edtFax, "Fax"}, {ui->edtQQ, "QQ"}, {ui->edtMSN, "MSN"}, {ui->edtMemo, "Remark"}};
}

const char* const OldRecord =
    "insert into Company(Name,Address,Email,LXPerson,LawPerson,Tel,Fax,QQ,MSN,Remark) "
    "values ('旧单位','旧地址','a@b.c','联系人甲','法人乙','110','120','12345','m@n.o','旧备注')";

}  // namespace

class TestCompanyInfo : public QObject {
    Q_OBJECT
private slots:
    void emptyTableShowsEmptyEditsAndOkCreatesTheRow()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        QStringList shown;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TCompanyInfo*>(w);
            for (const auto& [edit, column] : EditsAndColumns(*form)) {
                shown << edit->text();
                // The spaces around the value and the quote inside it check that the value is
                // trimmed before saving and that the quote is stored as typed.
                edit->setText(" 新" + column + "'值 ");
            }
            form->Form()->btnOK->click();
        });
        TCompanyInfo::ShowCompanyInfo();
        // An empty table shows ten empty edits.
        QCOMPARE(shown, QStringList(10, QString()));
        QCOMPARE(folder.Scalar("select count(*) from Company"), QStringLiteral("1"));
        for (const char* column : {"Name", "Address", "Email", "LXPerson", "LawPerson", "Tel", "Fax", "QQ", "MSN", "Remark"})
            QCOMPARE(folder.Scalar(QString("select %1 from Company").arg(column)), "新" + QString(column) + "'值");
        QVERIFY(prompts.messages.isEmpty());
        // Vouchers, reports and titles print the new name at once.
        QCOMPARE(CompanyInfoRec.Name, QStringLiteral("新Name'值"));
        // Resets the shared record so that later tests start from an empty one.
        CompanyInfoRec = {};
    }

    void savedRecordLoadsIntoTheSameEdits()
    {
        TestAppFolder folder;
        folder.Exec(OldRecord);
        TCompanyInfo form;
        form.FormShow();
        QStringList shown;
        for (const auto& [edit, column] : EditsAndColumns(form)) shown << edit->text();
        QCOMPARE(shown, (QStringList{"旧单位", "旧地址", "a@b.c", "联系人甲", "法人乙", "110", "120", "12345", "m@n.o", "旧备注"}));
    }

    void saveReplacesTheRecord()
    {
        TestAppFolder folder;
        folder.Exec({OldRecord, OldRecord});  // a table that holds two rows ends with one
        ScriptedPrompts prompts;
        TCompanyInfo form;
        form.FormShow();
        form.Form()->edtName->setText("新单位");
        form.Form()->edtFax->clear();
        QVERIFY(form.SaveCompany());
        QCOMPARE(folder.Scalar("select count(*) from Company"), QStringLiteral("1"));
        // The cleared Fax is saved as an empty value, which leaves nothing between the two
        // separators.
        QCOMPARE(folder.Scalar("select Name||'|'||Fax||'|'||Remark from Company"), QStringLiteral("新单位||旧备注"));
    }

    void failingInsertLeavesTheOldRecord()
    {
        TestAppFolder folder;
        // The trigger aborts every insert with the text "拒绝", so saving fails after the old row
        // was in place.
        folder.Exec({OldRecord, "create trigger refuse before insert on Company begin select raise(abort, '拒绝'); end"});
        ScriptedPrompts prompts;
        // Set beforehand so the test can check that a failed save leaves it unchanged.
        CompanyInfoRec.Name = QStringLiteral("旧单位");
        TCompanyInfo form;
        form.FormShow();
        form.Form()->edtName->setText("新单位");
        QVERIFY(!form.SaveCompany());
        QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( 拒绝 )"});
        QCOMPARE(folder.Scalar("select group_concat(Name) from Company"), QStringLiteral("旧单位"));
        QCOMPARE(CompanyInfoRec.Name, QStringLiteral("旧单位"));
        CompanyInfoRec = {};
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("取消") << false;
        QTest::newRow("window closed") << true;
    }
    void cancelWritesNothing()
    {
        QFETCH(bool, closeBox);
        TestAppFolder folder;
        folder.Exec(OldRecord);
        // "closeBox" chooses between closing the window and clicking 取消.
        auto watch = OnNextModal([closeBox](QWidget* w) {
            auto* form = qobject_cast<TCompanyInfo*>(w);
            form->Form()->edtName->setText("不存");
            if (closeBox) form->close();
            else form->Form()->btnCancel->click();
        });
        TCompanyInfo::ShowCompanyInfo();
        QCOMPARE(folder.Scalar("select group_concat(Name) from Company"), QStringLiteral("旧单位"));
    }
};

QTEST_MAIN(TestCompanyInfo)
#include "tst_companyinfo.moc"
