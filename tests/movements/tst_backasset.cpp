// The return of lent assets.
#include "TodaySpan.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "movements/uBackAsset.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/ImageComboBox.h"
#include "ui_uBackAsset.h"
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Two assets and four loans: 1 and 2 of asset 1 are open, 3 of asset 2 is open, 4 of asset 2 was
// returned (written as Jet's true, -1).
struct Fixture {
    // Owns the test's application folder and its database. The Exec, Scalar and File calls below
    // all act on it.
    TestAppFolder folder;
    // Collects the messages the form raises. The tests read them back through Texts, LastText,
    // messages.size() and messages[i].icon.
    ScriptedPrompts prompts;

    Fixture()
    {
        // Every loan names lender 5, borrower 7 and department 3, so the list's joined name
        // columns resolve. Employee 7 is marked as having left yet stays the borrower, and the
        // handler list at open still offers that employee.
        folder.Exec({
            QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'财务部')"),
            QStringLiteral("insert into Employee(ID,DepID,EmpName) values(5,3,'张三')"),
            QStringLiteral("insert into Employee(ID,DepID,EmpName,Leave) values(7,3,'李四',1)"),
            QStringLiteral("insert into Asset(ID,zcCode,zcName,zcGuiGe,zcBornFactory) values(1,'00001','台式电脑','X1','联想')"),
            QStringLiteral("insert into Asset(ID,zcCode,zcName) values(2,'00002','投影仪')"),
            Loan(1, 1, "2026-11-01", 1.5, 0),
            Loan(2, 1, "2026-11-02", 1, 0),
            Loan(3, 2, "2026-11-03", 1, 0),
            Loan(4, 2, "2026-11-04", 1, -1),
        });
        // The voucher title is this name followed by the voucher's own suffix, as voucherVariables
        // expects for mhtitleBack.
        CompanyInfoRec.Name = QStringLiteral("测试单位");
    }
    // CompanyInfoRec is shared state outside the fixture, so it is reset for whatever test runs
    // next.
    ~Fixture() { CompanyInfoRec = {}; }

    // Only ID, asset, lend date, quantity and IsBack vary between loans; lender, borrower,
    // department, due date and approver 'boss' are the same for all. arg(double) writes 1.5 as
    // "1.5" and 1 as "1".
    static QString Loan(int id, int asset, const char* lent, double quantity, int isBack)
    {
        return QStringLiteral("insert into LendAsset(ID,zcID,LendPersonID,BorrowPersonID,borrowDepID,LendDate,BackDate,"
                              "LendQuantity,PZR,Remark,IsBack) values(%1,%2,5,7,3,'%3','2026-12-31',%4,'boss','',%5)")
            .arg(id).arg(asset).arg(QString::fromLatin1(lent)).arg(quantity).arg(isBack);
    }

    // The form is shown so that isVisible checks after OK mean something; the caller owns it
    // through the returned pointer.
    std::unique_ptr<TBackAsset> Open()
    {
        auto form = TBackAsset::Open();
        form->show();
        return form;
    }
    // The loan IDs of the list, in its order.
    static QStringList Listed(TBackAsset* form)
    {
        QStringList ids;
        for (int row = 0; row < form->qryLend.RecordCount(); ++row)
            ids << form->qryLend.Text(row, form->qryLend.FindField(QStringLiteral("ID")));
        // Sorting makes the comparison independent of the query's row order. It is a text sort, so
        // "10" would precede "2", a case the single-digit IDs here never reach.
        ids.sort();
        return ids;
    }
    static void Focus(TBackAsset* form, const QString& loanID)
    {
        // Moves the grid's current row onto the loan with that ID; with no match the cursor stays
        // where it was. OK and Print act on whichever row is current when they are clicked.
        for (int row = 0; row < form->qryLend.RecordCount(); ++row)
            if (form->qryLend.Text(row, form->qryLend.FindField(QStringLiteral("ID"))) == loanID) form->tvMain->FocusRecordRow(row);
    }
    QString Returns()
    {
        // quote() writes text in single quotes with inner quotes doubled, numbers bare and NULL as
        // NULL. Columns are joined by '|' and rows by ';' in ID order. With no BackAsset row,
        // group_concat yields NULL, which the tests compare with an empty QString.
        return folder.Scalar(QStringLiteral("select group_concat(r, ';') from (select quote(zcID)||'|'||quote(LendID)||'|'||"
                                            "quote(BackDate)||'|'||quote(JingShouren)||'|'||quote(Remark) as r "
                                            "from BackAsset order by ID)"));
    }
    // "not IsBack" treats any nonzero value as returned, so loan 4 (written as -1) and loans the
    // tests set to 1 are both left out. With the fixture alone the result is "1,2,3".
    QString OpenLoans() { return folder.Scalar(QStringLiteral("select group_concat(ID) from (select ID from LendAsset where not IsBack order by ID)")); }
    void InstallTemplate()
    {
        const QString source = TestAppFolder::ShippedTemplate(QStringLiteral("acBackReport.rmf"));
        // On failure QVERIFY returns from this helper only, and the calling test goes on without
        // the template.
        QVERIFY(QFile::copy(source, folder.File(QStringLiteral("Report/acBackReport.rmf"))));
    }
};

}  // namespace

class TestBackAsset : public QObject {
    Q_OBJECT
private slots:
    // Loan 4 is already returned, so the list holds three of the four loans.
    void listsEveryOpenLoanWithItsNames()
    {
        Fixture f;
        const TodaySpan today;
        auto form = f.Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("资产归还登记"));
        QCOMPARE(Fixture::Listed(form.get()), (QStringList{"1", "2", "3"}));
        // The joined name fields are read from the focused row, so loan 1 is focused first.
        Fixture::Focus(form.get(), QStringLiteral("1"));
        QCOMPARE(form->qryLend.FieldByName(QStringLiteral("LendPerson")).AsString(), QStringLiteral("张三"));
        QCOMPARE(form->qryLend.FieldByName(QStringLiteral("BorrowPerson")).AsString(), QStringLiteral("李四"));
        QCOMPARE(form->qryLend.FieldByName(QStringLiteral("BorrowDep")).AsString(), QStringLiteral("财务部"));
        QCOMPARE(form->qryLend.FieldByName(QStringLiteral("zcName")).AsString(), QStringLiteral("台式电脑"));

        DataGrid* grid = form->tvMain;
        // The ID columns behind the names stay in the query but are hidden from the grid.
        for (const char* hidden : {"tvMainID", "tvMainzcID", "tvMainLendPersonID", "tvMainBorrowPersonID", "tvMainborrowDepID"})
            QVERIFY2(!grid->ColumnVisible(QString::fromLatin1(hidden)), hidden);
        QCOMPARE(grid->ColumnCaption(QStringLiteral("tvMainBackDate")), QStringLiteral("拟还日期"));
        QCOMPARE(grid->ColumnCaption(QStringLiteral("tvMainLendQuantity")), QStringLiteral("借出数量"));
        QCOMPARE(grid->View()->selectionMode(), QAbstractItemView::SingleSelection);

        // The return date defaults to the day the form opened, zero days after the recorded today.
        COMPARE_TODAY(today, form->Form()->edtBackDate->Date(), 0);
        QCOMPARE(form->Form()->edtJingShouRen->ItemCount(), 3);  // blank, 张三, 李四 (has left)
        // No handler is preselected, so clicking OK without picking one hits the handler check.
        QCOMPARE(form->Form()->edtJingShouRen->currentIndex(), -1);
    }

    void refusesWhatIsMissing_data()
    {
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("message");
        // The last row leaves out both date and handler and expects the date message, which shows
        // the date is checked before the handler.
        QTest::newRow("no open loan") << false << QDate(2026, 12, 10) << "7" << "没有可归还的资产记录！";
        QTest::newRow("no return date") << true << QDate() << "7" << "归还日期不能为空！";
        QTest::newRow("no handler") << true << QDate(2026, 12, 10) << "" << "经手人不能为空！";
        QTest::newRow("neither, date first") << true << QDate() << "" << "归还日期不能为空！";
    }

    void refusesWhatIsMissing()
    {
        QFETCH(bool, loans);
        QFETCH(QDate, date);
        QFETCH(QString, handler);
        QFETCH(QString, message);
        Fixture f;
        // Marking every loan returned empties the list while date and handler stay valid, so only
        // the missing loan can cause the refusal.
        if (!loans) f.folder.Exec(QStringLiteral("update LendAsset set IsBack=1"));
        auto form = f.Open();
        // A null QDate leaves the editor without a date; the "no return date" rows rely on this.
        form->Form()->edtBackDate->SetDate(date);
        if (!handler.isEmpty()) form->Form()->edtJingShouRen->SetValue(handler);
        form->Form()->btnOK->click();
        // Each refusal raises exactly one Information message, keeps the dialog open and writes no
        // BackAsset row.
        QCOMPARE(f.prompts.Texts(), QStringList{message});
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
        QVERIFY(form->isVisible());
        QCOMPARE(f.Returns(), QString());
    }

    void returnsTheLoanUnderTheCursor_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("stored");
        QTest::newRow("dated") << QDate(2026, 12, 10) << "'2026-12-10'";
        // A date earlier than this floor is raised to it, so the last two rows store the same text
        // as the floor row.
        QTest::newRow("on 1900-01-01") << QDate(1900, 1, 1) << "'1900-01-01'";
        QTest::newRow("before 1900") << QDate(1899, 5, 1) << "'1900-01-01'";
    }

    void returnsTheLoanUnderTheCursor()
    {
        QFETCH(QDate, date);
        QFETCH(QString, stored);
        Fixture f;
        auto form = f.Open();
        // Loan 2 belongs to asset 1, which is why the stored row begins "1|2".
        Fixture::Focus(form.get(), QStringLiteral("2"));
        form->Form()->edtBackDate->SetDate(date);
        form->Form()->edtJingShouRen->SetValue(QStringLiteral("7"));
        // The remark is trimmed before saving, and quote() doubles its apostrophe, so " it's "
        // reads back as 'it''s'.
        form->Form()->edtMemo->setText(QStringLiteral(" it's "));
        form->Form()->btnOK->click();

        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("资产归还登记成功！")});
        // The handler's ID went in quoted and the column keeps it as a number.
        QCOMPARE(f.Returns(), QStringLiteral("1|2|%1|7|'it''s'").arg(stored));
        // Loan 2 is now marked returned, leaving loans 1 and 3 open, and OK closed the dialog with
        // Accepted.
        QCOMPARE(f.OpenLoans(), QStringLiteral("1,3"));
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));

        // A fresh form reads the loans from the database again and no longer lists loan 2.
        auto again = f.Open();
        QCOMPARE(Fixture::Listed(again.get()), (QStringList{"1", "3"}));
    }

    void aRefusedMarkLeavesNoReturnBehind()
    {
        Fixture f;
        // The trigger aborts any update of LendAsset, so marking loan 3 returned fails. An empty
        // Returns afterwards shows that no BackAsset row outlives that failure.
        f.folder.Exec(QStringLiteral("create trigger lockLend before update on LendAsset begin select raise(abort,'locked'); end"));
        auto form = f.Open();
        Fixture::Focus(form.get(), QStringLiteral("3"));
        // The date keeps its default, so only the handler needs setting to get past the checks.
        form->Form()->edtJingShouRen->SetValue(QStringLiteral("5"));
        form->Form()->btnOK->click();
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY2(f.prompts.LastText().startsWith(QStringLiteral("SQL 提交错误！( ")), qPrintable(f.prompts.LastText()));
        QCOMPARE(f.Returns(), QString());
        QCOMPARE(f.OpenLoans(), QStringLiteral("1,2,3"));
        QVERIFY(form->isVisible());
        // The handler choice survives the failure, so the clerk can click OK again without
        // re-entering it.
        QCOMPARE(form->Form()->edtJingShouRen->Text(), QStringLiteral("张三"));
    }

    // The remark takes any length; one longer than its column is refused at saving with the
    // database's reason, and the dialog stays open with it.
    void aRemarkLongerThanItsColumnIsRefusedAtSaving()
    {
        Fixture f;
        auto form = f.Open();
        Fixture::Focus(form.get(), QStringLiteral("3"));
        form->Form()->edtJingShouRen->SetValue(QStringLiteral("5"));
        // 51 characters is one more than the Remark column holds. The editor itself accepts all of
        // them, as the next line checks.
        form->Form()->edtMemo->setText(QString(51, u'r'));
        QCOMPARE(form->Form()->edtMemo->text(), QString(51, u'r'));
        form->Form()->btnOK->click();
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY2(
            f.prompts.LastText().startsWith(QStringLiteral("SQL 提交错误！( 内容超过字段长度（字段：备注，最多50个字符）。")),
            qPrintable(f.prompts.LastText()));
        QCOMPARE(f.Returns(), QString());
        QCOMPARE(f.OpenLoans(), QStringLiteral("1,2,3"));
        QVERIFY(form->isVisible());
    }

    void printRefusesWithoutALoan_data()
    {
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QString>("message");
        QTest::newRow("no open loan") << false << "没有可归还的资产可供打印！";
        // One case has no open loans at all; the other has rows listed but none current. Each gets
        // its own refusal.
        QTest::newRow("no row selected") << true << "请选要归还的资产记录再进行打印！";
    }

    void printRefusesWithoutALoan()
    {
        QFETCH(bool, loans);
        QFETCH(QString, message);
        Fixture f;
        // The template is present, so the refusal cannot come from a missing file.
        f.InstallTemplate();
        if (!loans) f.folder.Exec(QStringLiteral("update LendAsset set IsBack=1"));
        auto form = f.Open();
        // Clearing the current index leaves the rows listed but none under the cursor.
        form->tvMain->View()->selectionModel()->clearCurrentIndex();
        // An empty list from OpensModal means the click opened no modal window, so no preview
        // appeared.
        QCOMPARE(OpensModal([&] { form->Form()->btnPrint->click(); }), QStringList());
        QCOMPARE(f.prompts.Texts(), QStringList{message});
    }

    void voucherVariables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QVariant>("value");
        // Names are matched regardless of case, as ZCCODE and jieyongperson show. Values come from
        // loan 1, so the quantity is the number 1.5 and zcPZR is employee 7's name.
        QTest::newRow("code") << "ZCCODE" << true << QVariant("00001");
        QTest::newRow("maker") << "zcFactory" << true << QVariant("联想");
        QTest::newRow("borrowing department") << "JieYongDep" << true << QVariant("财务部");
        QTest::newRow("lent by") << "JieChuPerson" << true << QVariant("张三");
        QTest::newRow("borrowed by") << "jieyongperson" << true << QVariant("李四");
        QTest::newRow("lent on") << "JieChuDate" << true << QVariant("2026-11-01");
        QTest::newRow("returned on, as typed") << "BackDate" << true << QVariant("2026-12-10");
        QTest::newRow("handler's name") << "zcPZR" << true << QVariant("李四");
        QTest::newRow("quantity as a number") << "JieYongQuantity" << true << QVariant(1.5);
        QTest::newRow("remark") << "zcRemark" << true << QVariant("ok");
        QTest::newRow("title") << "mhtitleBack" << true << QVariant("测试单位资产归还凭证");
        // mhtitlemove belongs to the transfer voucher, so the return form does not answer it and
        // result stays an invalid QVariant.
        QTest::newRow("other") << "mhtitlemove" << false << QVariant();
    }

    void voucherVariables()
    {
        QFETCH(QString, name);
        QFETCH(bool, answered);
        QFETCH(QVariant, value);
        Fixture f;
        auto form = f.Open();
        Fixture::Focus(form.get(), QStringLiteral("1"));
        form->Form()->edtBackDate->SetDate(QDate(2026, 12, 10));
        form->Form()->edtJingShouRen->SetValue(QStringLiteral("7"));
        form->Form()->edtMemo->setText(QStringLiteral("ok"));
        // Starts invalid, so an unanswered name is recognised by result staying invalid.
        QVariant result;
        QCOMPARE(form->RMReport1GetValue(name, result), answered);
        QCOMPARE(result, value);
    }

    void voucherPrintsTheLoanUnderTheCursor()
    {
        Fixture f;
        f.InstallTemplate();
        auto form = f.Open();
        Fixture::Focus(form.get(), QStringLiteral("1"));
        form->Form()->edtBackDate->SetDate(QDate(2026, 12, 10));
        form->Form()->edtJingShouRen->SetValue(QStringLiteral("7"));
        QStringList texts;
        // The callback runs when the next modal window opens. It copies page 0's texts from the
        // preview, then closes the window so that the click returns.
        auto watch = OnNextModal([&](QWidget* w) {
            if (auto* preview = qobject_cast<ReportPreview*>(w)) texts = preview->Prepared().Texts(0);
            w->close();
        });
        form->Form()->btnPrint->click();
        // "1.50" is loan 1's quantity 1.5 printed with two decimals, while the voucher variable
        // hands over the plain number.
        for (const char* text : {"测试单位资产归还凭证", "00001", "台式电脑", "财务部", "1.50", "2026-11-01", "2026-12-10", "李四"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + " in " + texts.join(u'|')));
        // Printing raises no message and writes nothing: there is no BackAsset row and the three
        // loans stay open.
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(f.Returns(), QString());
        QCOMPARE(f.OpenLoans(), QStringLiteral("1,2,3"));
    }

    void printWithoutTemplateNamesTheFile()
    {
        // No template is installed here, so Print raises one message naming the missing file by
        // its path under Report.
        Fixture f;
        auto form = f.Open();
        form->Form()->btnPrint->click();
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY2(f.prompts.LastText().contains(QStringLiteral("Report/acBackReport.rmf")), qPrintable(f.prompts.LastText()));
    }
};

QTEST_MAIN(TestBackAsset)
#include "tst_backasset.moc"
