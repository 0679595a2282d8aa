// The dialogs that register a movement of one asset: transfer, disposal, repair and lending.
#include "TodaySpan.h"
#include "../register/MainWindowFixture.h"
#include "ModalHelper.h"
#include "core/u_PubUtils.h"
#include "movements/uBackAsset.h"
#include "movements/uClearAsset.h"
#include "movements/uLendAsset.h"
#include "movements/uMoveAsset.h"
#include "movements/uWeiXiuAsset.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/ImageComboBox.h"
#include "register/uMainMenus.h"
#include "ui_uBackAsset.h"
#include "ui_uClearAsset.h"
#include "ui_uLendAsset.h"
#include "ui_uMoveAsset.h"
#include "ui_uWeiXiuAsset.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The main window's register plus two departments, two employees (李四 has left) and the facts
// of asset 00002: 财务部, kept by 张三, in the store.
struct Fixture : MainWindowFixture {
    // Department 4 and employee 7 give the dialogs an "after" value that differs from the asset's
    // own department 3 and keeper 5.
    Fixture()
    {
        folder.Exec({
            QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'财务部')"),
            QStringLiteral("insert into Dep(ID,PID,Caption) values(4,1,'技术部')"),
            QStringLiteral("insert into Employee(ID,DepID,EmpName) values(5,3,'张三')"),
            QStringLiteral("insert into Employee(ID,DepID,EmpName,Leave) values(7,4,'李四',1)"),
            QStringLiteral("update Asset set zcGuiGe='X1',zcBornFactory='联想',zcUseDepID=3,zcUsePersonID=5,"
                           "zcSaveAddress='Store' where zcCode='00002'"),
        });
        // The main list is read again so its row for 00002 shows the updated facts that Listed and
        // Codes read.
        form->RefreshAssetList();
        // Voucher titles begin with this name, as the title rows of voucherVariables show.
        CompanyInfoRec.Name = QStringLiteral("测试单位");
    }
    // Resets the shared record for the next test.
    ~Fixture() { CompanyInfoRec = {}; }

    // Without an argument this is asset 00002, the one every dialog here opens on.
    QString Id(const char* code = "00002")
    {
        return folder.Scalar(QStringLiteral("select ID from Asset where zcCode='%1'").arg(QString::fromLatin1(code)));
    }
    // The table name is pasted into the SQL as given, so a caller may pass only a bare table name.
    int Count(const char* table) { return folder.Scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).toInt(); }
    // The columns of the table's last row as SQLite quotes them: 'text', numbers bare, NULL.
    QString Stored(const char* table, const char* columns)
    {
        // From columns "a,b" and table "Asset where zcCode='00002'" this builds "select
        // quote(a)||'|'||quote(b) from Asset where zcCode='00002' order by rowid desc limit 1".
        // Rowid order picks the row inserted last.
        QStringList quoted;
        for (const QString& column : QString::fromLatin1(columns).split(u','))
            quoted << QStringLiteral("quote(%1)").arg(column);
        return folder.Scalar(QStringLiteral("select %1 from %2 order by rowid desc limit 1")
                                 .arg(quoted.join(QStringLiteral("||'|'||")), QString::fromLatin1(table)));
    }
    // A field of the main window's row of the asset.
    QString Listed(const char* code, const char* field)
    {
        // Reads the main window's own query, so it shows what the list holds rather than what the
        // database holds.
        Query& list = form->qryAsset;
        const int codeField = list.FindField(QStringLiteral("zcCode"));
        for (int row = 0; row < list.RecordCount(); ++row)
            if (list.Text(row, codeField) == QString::fromLatin1(code)) return list.Text(row, list.FindField(QString::fromLatin1(field)));
        // A distinct text tells a missing row apart from an empty field.
        return QStringLiteral("(not listed)");
    }
    void InstallTemplate(const QString& name)
    {
        const QString source = TestAppFolder::ShippedTemplate(name);
        // On failure QVERIFY returns from this helper only; the calling test continues.
        QVERIFY(QFile::copy(source, folder.File(QStringLiteral("Report/") + name)));
    }
};

QStringList ItemTexts(const ImageComboBox* combo)
{
    QStringList texts;
    // Item 0 is the blank entry, so every list compared here starts with an empty string.
    for (int i = 0; i < combo->ItemCount(); ++i) texts << combo->ItemText(i);
    return texts;
}

// Every database failure message begins with this text. The tests match only the start, since the
// rest carries the database's reason.
QString SqlFailure() { return QStringLiteral("SQL 提交错误！( "); }

// Refuses every change of the table's rows, after whatever else the same action wrote.
QString LockUpdates(const char* table)
{
    // LockUpdates("Asset") creates trigger lockAsset. Inserts are unaffected, so a dialog that
    // inserts its movement row and then updates the asset fails on the update.
    return QStringLiteral("create trigger lock%1 before update on %1 begin select raise(abort,'locked'); end")
        .arg(QString::fromLatin1(table));
}

// Opens one of the four dialogs on the asset, shown, and returns it as its base.
std::unique_ptr<TVoucherForm> OpenDialog(const QString& dialog, const QString& id)
{
    // Any name other than the first three opens lending. The form is shown so that isVisible
    // checks after OK mean something.
    std::unique_ptr<TVoucherForm> form;
    if (dialog == QLatin1String("transfer")) form = TMoveAsset::Open(id);
    else if (dialog == QLatin1String("disposal")) form = TAssetClear::Open(id);
    else if (dialog == QLatin1String("repair")) form = TWeiXiuAsset::Open(id);
    else form = TLendAsset::Open(id);
    form->show();
    return form;
}

// In a table of values: the date a week after the day the dialog opened, as yyyy-MM-dd.
const QString AWeekOn = QStringLiteral("<a week on>");

// Fills what the dialog requires, so that its voucher and its OK have something to work on.
void FillRequired(TVoucherForm* form)
{
    // Disposal needs a method and a person; lending needs a borrowing department. Transfer and
    // repair open with everything they need, so they are left as they are.
    if (auto* clear = qobject_cast<TAssetClear*>(form)) {
        clear->Form()->edtClearType->SetValue(QStringLiteral("24"));
        clear->Form()->edtClearPerson->SetValue(QStringLiteral("7"));
    } else if (auto* lend = qobject_cast<TLendAsset*>(form)) {
        lend->Form()->edtBorrowDep->SetValue(QStringLiteral("4"));
    }
}

}  // namespace

class TestMovements : public QObject {
    Q_OBJECT
private slots:
    // ---- opening

    void transferOpensOnTheAssetAsItIs()
    {
        Fixture f;
        const TodaySpan today;
        // The dialog is not shown; Open has already filled its facts from the asset.
        auto form = TMoveAsset::Open(f.Id());
        auto* ui = form->Form();
        const std::pair<QLineEdit*, const char*> facts[] = {
            {ui->edtzcCode, "00002"}, {ui->edtName, "台式电脑"}, {ui->edtUseInfo, "在用"}, {ui->edtGuiGe, "X1"},
            {ui->edtBornFactory, "联想"}, {ui->edtDep, "财务部"}, {ui->edtUsePerson, "张三"}, {ui->edtAddress, "Store"},
        };
        for (const auto& [edit, text] : facts) {
            QCOMPARE(edit->text(), QString::fromUtf8(text));
            QVERIFY(edit->isReadOnly());
        }
        // The move date defaults to the day of opening.
        COMPARE_TODAY(today, ui->edtMoveDate->Date(), 0);
        // The organisation itself is no department to move to; an employee who has left is offered.
        QCOMPARE(ItemTexts(ui->edtNowDep), (QStringList{QString(), QStringLiteral("财务部"), QStringLiteral("技术部")}));
        QCOMPARE(ItemTexts(ui->edtNowUsePerson), (QStringList{QString(), QStringLiteral("张三"), QStringLiteral("李四")}));
        // No "after" choice is made at open; left empty, each keeps the asset's current value on
        // OK.
        QCOMPARE(ui->edtNowDep->currentIndex(), -1);
        QCOMPARE(ui->edtNowUsePerson->currentIndex(), -1);
        QVERIFY(ui->edtNowAddress->text().isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("固定资产转移登记"));
    }

    void otherDialogsOpenWithTheirPresets()
    {
        Fixture f;
        const TodaySpan today;
        auto clear = TAssetClear::Open(f.Id());
        QCOMPARE(clear->Form()->edtUsePerson->text(), QStringLiteral("张三"));
        QCOMPARE(clear->Form()->edtAddress->text(), QStringLiteral("Store"));
        // Dated editors default to the day of opening, whichever dialog holds them.
        COMPARE_TODAY(today, clear->Form()->edtClearDate->Date(), 0);
        QCOMPARE(ItemTexts(clear->Form()->edtClearType),
                 (QStringList{QString(), "出售", "报废", "毁损", "捐赠", "调出", "盘亏"}));
        QCOMPARE(ItemTexts(clear->Form()->edtClearPerson), (QStringList{QString(), "张三", "李四"}));
        QCOMPARE(clear->Form()->btnPrint->text(), QStringLiteral("打印凭证"));

        auto repair = TWeiXiuAsset::Open(f.Id());
        QCOMPARE(repair->Form()->edtDep->text(), QStringLiteral("财务部"));
        // Repair has no address edit and lending no keeper edit, so each dialog shows only the
        // facts it uses.
        QVERIFY(!repair->findChild<QLineEdit*>(QStringLiteral("edtAddress")));
        COMPARE_TODAY(today, repair->Form()->edtBaoDate->Date(), 0);
        COMPARE_TODAY(today, repair->Form()->edtwxDate->Date(), 0);
        QCOMPARE(ItemTexts(repair->Form()->edtBaoPerson), (QStringList{QString(), "张三", "李四"}));

        auto lend = TLendAsset::Open(f.Id());
        QCOMPARE(lend->Form()->edtzcCode->text(), QStringLiteral("00002"));
        QVERIFY(!lend->findChild<QLineEdit*>(QStringLiteral("edtUsePerson")));
        COMPARE_TODAY(today, lend->Form()->edtLendDate->Date(), 0);
        // The planned return date is seven days after opening, and the quantity starts at 1, shown
        // with two decimals.
        COMPARE_TODAY(today, lend->Form()->edtBackDate->Date(), 7);
        QCOMPARE(lend->Form()->edtQuantity->text(), QStringLiteral("1.00"));
        QCOMPARE(ItemTexts(lend->Form()->edtBorrowDep), (QStringList{QString(), "财务部", "技术部"}));
        QCOMPARE(ItemTexts(lend->Form()->edtLendPerson), (QStringList{QString(), "张三", "李四"}));
    }

    void neitherEnterNorEscActs()
    {
        Fixture f;
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        // Neither Return nor Escape on an edit saves or closes: there is no prompt, no MoveAsset
        // row, and the dialog stays visible.
        QTest::keyClick(form->Form()->edtMemo, Qt::Key_Return);
        QTest::keyClick(form->Form()->edtMemo, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(f.Count("MoveAsset"), 0);
    }

    // ---- transfer

    void transferWritesTheMoveAndMovesTheAsset_data()
    {
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("asset");
        // Rows carry %1 for the asset ID. The before columns come from the asset (3, 'Store', 5)
        // and the after columns from the inputs. Blanks are trimmed, so "  Floor 2 " becomes
        // 'Floor 2' and " clerk\t" becomes 'clerk'. MovePZRen is '' because no approver is typed.
        QTest::newRow("everything given") << "4" << "7" << "  Floor 2 " << QDate(2026, 12, 10)
                                          << "%1|3|'Store'|5|4|'Floor 2'|7|'clerk'|''|'2026-12-10'|'it''s'"
                                          << "4|'Floor 2'|7";
        // An "after" left empty keeps the asset's current value.
        QTest::newRow("nothing chosen, no date") << "" << "" << "" << QDate()
                                                 << "%1|3|'Store'|5|3|'Store'|5|'clerk'|''|'1900-01-01'|'it''s'"
                                                 << "3|'Store'|5";
        // An address of one blank trims to empty and so keeps 'Store', while department 4 is
        // applied.
        QTest::newRow("department only") << "4" << "" << " " << QDate(2026, 12, 10)
                                         << "%1|3|'Store'|5|4|'Store'|5|'clerk'|''|'2026-12-10'|'it''s'"
                                         << "4|'Store'|5";
    }

    void transferWritesTheMoveAndMovesTheAsset()
    {
        QFETCH(QString, dep);
        QFETCH(QString, person);
        QFETCH(QString, address);
        QFETCH(QDate, date);
        QFETCH(QString, row);
        QFETCH(QString, asset);
        Fixture f;
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        auto* ui = form->Form();
        if (!dep.isEmpty()) ui->edtNowDep->SetValue(dep);
        if (!person.isEmpty()) ui->edtNowUsePerson->SetValue(person);
        // Set on every row, even when empty, so the row's address is the only one in play.
        ui->edtNowAddress->setText(address);
        ui->edtMovePerson->setText(QStringLiteral(" clerk\t"));
        // A null date is stored as the floor value, as the second row shows.
        ui->edtMoveDate->SetDate(date);
        ui->edtMemo->setText(QStringLiteral("it's "));
        ui->btnOK->click();

        // The success message is an Information prompt and the only one raised.
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("资产转移成功！")});
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
        QCOMPARE(f.Stored("MoveAsset", "zcID,zcDepID,zcAddress,zcUsePersonID,NowDepID,NowAddress,NowUsePersonID,"
                                       "MovePerson,MovePZRen,MoveDate,Remark"),
                 row.arg(f.Id()));
        QCOMPARE(f.Stored("Asset where zcCode='00002'", "zcUseDepID,zcSaveAddress,zcUsePersonID"), asset);
        // The list's zcUseDepID must equal the first field of the stored asset, e.g. "4" from
        // "4|'Floor 2'|7". That holds only if the list was read again.
        QCOMPARE(f.Listed("00002", "zcUseDepID"), asset.section(u'|', 0, 0));  // the list was read again
        // The dialog stays open and still shows the asset as it was.
        QVERIFY(form->isVisible());
        // The before fact still shows department 3's name even though the asset itself has moved.
        QCOMPARE(ui->edtDep->text(), QStringLiteral("财务部"));
    }

    void emptyAfterControlsShowTheKeptValues()
    {
        Fixture f;
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        auto* ui = form->Form();
        ui->edtNowDep->SetValue(QStringLiteral("4"));
        // Only the department is chosen, so OK fills the empty keeper and address with the kept
        // values.
        ui->btnOK->click();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("资产转移成功！")});
        // What the voucher prints next: the real before and after.
        QCOMPARE(ui->edtNowDep->Text(), QStringLiteral("技术部"));
        QCOMPARE(ui->edtNowUsePerson->Text(), QStringLiteral("张三"));
        QCOMPARE(ui->edtNowAddress->text(), QStringLiteral("Store"));
        QCOMPARE(ui->edtUsePerson->text(), QStringLiteral("张三"));
    }

    void transferIsRegisteredOncePerOpening()
    {
        Fixture f;
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        form->Form()->edtNowDep->SetValue(QStringLiteral("4"));
        form->Form()->edtMoveDate->SetDate(QDate(2026, 12, 10));
        form->Form()->btnOK->click();
        // A successful OK disables itself, so the same opening cannot register the move twice.
        QVERIFY(!form->Form()->btnOK->isEnabled());
        QVERIFY(form->isVisible());  // open for the voucher
        // A click on the disabled button does nothing, and a direct btnOKClick is refused as well.
        // Exactly one MoveAsset row and one success message remain.
        form->Form()->btnOK->click();
        form->btnOKClick();
        QCOMPARE(f.Count("MoveAsset"), 1);
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("资产转移成功！")});
        QCOMPARE(f.Stored("MoveAsset", "zcDepID,zcAddress,zcUsePersonID,NowDepID,MoveDate"), QStringLiteral("3|'Store'|5|4|'2026-12-10'"));
    }

    void transferOfAnAssetWithoutDepartmentOrKeeper()
    {
        // Nulls in the asset are "none": the transfer goes through from department and keeper 0.
        Fixture f;
        f.folder.Exec(QStringLiteral("update Asset set zcUseDepID=NULL,zcUsePersonID=NULL where zcCode='00002'"));
        auto form = TMoveAsset::Open(f.Id());
        form->Form()->edtNowDep->SetValue(QStringLiteral("4"));
        // btnOKClick is called directly on an unshown dialog and still saves.
        form->btnOKClick();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("资产转移成功！")});
        // The NULL department and keeper are stored as 0 in the before columns.
        QCOMPARE(f.Stored("MoveAsset", "zcDepID,zcUsePersonID,NowDepID"), QStringLiteral("0|0|4"));
    }

    // ---- disposal

    void disposalRequiresMethodThenPerson_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("message");
        QTest::newRow("neither") << "" << "" << "清理方式不能为空！";
        // With only a person given, the method message still comes, so the method is checked
        // first.
        QTest::newRow("person only") << "" << "5" << "清理方式不能为空！";
        QTest::newRow("method only") << "24" << "" << "清理人员不能为空！";
    }

    void disposalRequiresMethodThenPerson()
    {
        QFETCH(QString, method);
        QFETCH(QString, person);
        QFETCH(QString, message);
        Fixture f;
        auto form = TAssetClear::Open(f.Id());
        form->show();
        // An empty cell becomes a null QVariant, clearing the choice.
        form->Form()->edtClearType->SetValue(method.isEmpty() ? QVariant() : QVariant(method));
        form->Form()->edtClearPerson->SetValue(person.isEmpty() ? QVariant() : QVariant(person));
        form->Form()->btnOK->click();
        QCOMPARE(f.prompts.Texts(), QStringList{message});
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
        QVERIFY(form->isVisible());
        QCOMPARE(f.Count("ClearAsset"), 0);
        // After a refusal the asset is still on the main list.
        QCOMPARE(f.Listed("00002", "zcCode"), QStringLiteral("00002"));
    }

    void disposalWritesTheRowAndTakesTheAssetOffTheList_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("stored");
        QTest::newRow("dated") << QDate(2026, 3, 4) << "'2026-03-04'";
        QTest::newRow("no date") << QDate() << "'1900-01-01'";
    }

    void disposalWritesTheRowAndTakesTheAssetOffTheList()
    {
        QFETCH(QDate, date);
        QFETCH(QString, stored);
        Fixture f;
        // Codes lists the main window's asset codes; it is checked before and after to show the
        // asset leaves the list.
        QVERIFY(f.Codes().contains(QStringLiteral("00002")));
        auto form = TAssetClear::Open(f.Id());
        form->show();
        form->Form()->edtClearType->SetValue(QStringLiteral("24"));
        form->Form()->edtClearPerson->SetValue(QStringLiteral("7"));  // has left, still chosen
        // The approver is trimmed before storing.
        form->Form()->edtPZR->setText(QStringLiteral(" 王五 "));
        form->Form()->edtClearDate->SetDate(date);
        // quote() doubles the remark's apostrophe in the stored row.
        form->Form()->edtMemo->setText(QStringLiteral("O'Neil"));
        form->Form()->btnOK->click();

        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("清理资产成功！")});
        QCOMPARE(f.Stored("ClearAsset", "zcID,ClearTypeID,ClearPersonID,PZR,ClearDate,Remark"),
                 QStringLiteral("%1|24|7|'王五'|%2|'O''Neil'").arg(f.Id(), stored));
        // IsClear becomes 1, which takes the asset off the list, and the dialog closes with
        // Accepted.
        QCOMPARE(f.Stored("Asset where zcCode='00002'", "IsClear"), QStringLiteral("1"));
        QVERIFY(!f.Codes().contains(QStringLiteral("00002")));
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
    }

    // ---- repair

    void repairWritesTheRow_data()
    {
        QTest::addColumn<double>("fee");  // 0: left as it opens
        QTest::addColumn<QDate>("reported");
        QTest::addColumn<QString>("row");
        // baoPersonID is 0 when no reporter is chosen, and an untouched fee is stored as the real
        // 0.0. The last row shows 12.345678 rounded to 12.3457 at four decimals.
        QTest::newRow("no fee, no person") << 0.0 << QDate(2026, 5, 6)
                                           << "%1|'2026-05-06'|0|'fan'|'fixed'|0.0|'2026-05-07'|''|''";
        QTest::newRow("fee, no report date") << 1234.5 << QDate()
                                             << "%1|'1900-01-01'|0|'fan'|'fixed'|1234.5|'2026-05-07'|''|''";
        // Money is written rounded to four decimals.
        QTest::newRow("fee rounded to 4 decimals") << 12.345678 << QDate(2026, 5, 6)
                                                   << "%1|'2026-05-06'|0|'fan'|'fixed'|12.3457|'2026-05-07'|''|''";
    }

    void repairWritesTheRow()
    {
        QFETCH(double, fee);
        QFETCH(QDate, reported);
        QFETCH(QString, row);
        Fixture f;
        auto form = TWeiXiuAsset::Open(f.Id());
        form->show();
        auto* ui = form->Form();
        ui->edtBaoDate->SetDate(reported);
        ui->edtwxDate->SetDate(QDate(2026, 5, 7));
        ui->edtwxReason->setText(QStringLiteral("fan"));
        ui->edtResult->setText(QStringLiteral("fixed"));
        // The fee editor is touched only for a non-zero fee, so the first row checks the fee as
        // the dialog opens.
        if (fee != 0) ui->edtwxFee->SetValue(fee);
        ui->btnOK->click();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("维修登记成功！")});
        QCOMPARE(f.Stored("wxAsset", "zcID,baoDate,baoPersonID,wxReason,wxResult,wxFee,wxDate,PZR,Remark"), row.arg(f.Id()));
        QVERIFY(!form->isVisible());
        // A repair leaves the asset's department, place, keeper and disposal flag as they were.
        QCOMPARE(f.Stored("Asset where zcCode='00002'", "zcUseDepID,zcSaveAddress,zcUsePersonID,IsClear"),
                 QStringLiteral("3|'Store'|5|0"));
    }

    // ---- lending

    void lendingRequiresTheBorrowingDepartment()
    {
        Fixture f;
        auto form = TLendAsset::Open(f.Id());
        form->show();
        // A borrower alone is not enough; the borrowing department is required.
        form->Form()->edtBorrowPerson->SetValue(QStringLiteral("5"));
        form->Form()->btnOK->click();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("借用部门不能为空！")});
        QVERIFY(form->isVisible());
        QCOMPARE(f.Count("LendAsset"), 0);
    }

    void lendingRequiresAPositiveQuantity_data()
    {
        QTest::addColumn<QString>("dep");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "4" << 0.0 << "借出数量必须大于0！";
        QTest::newRow("negative") << "4" << -5.0 << "借出数量必须大于0！";
        // With neither a department nor a positive quantity, the department message comes, so the
        // department is checked first.
        QTest::newRow("department first") << "" << -5.0 << "借用部门不能为空！";
    }

    void lendingRequiresAPositiveQuantity()
    {
        QFETCH(QString, dep);
        QFETCH(double, quantity);
        Fixture f;
        auto form = TLendAsset::Open(f.Id());
        form->show();
        if (!dep.isEmpty()) form->Form()->edtBorrowDep->SetValue(dep);
        form->Form()->edtQuantity->SetValue(quantity);
        form->Form()->btnOK->click();
        // QTEST compares the last message with the "message" column of the current row.
        QTEST(f.prompts.LastText(), "message");
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY(form->isVisible());
        QCOMPARE(f.Count("LendAsset"), 0);
    }

    void lendingWritesAnOpenLoan_data()
    {
        QTest::addColumn<QDate>("lent");
        QTest::addColumn<double>("quantity");  // negative: the default 1
        QTest::addColumn<QString>("row");
        // Lender 7, borrower 5 and department 4 are stored as chosen, and IsBack 0 makes the loan
        // open. A negative quantity cell leaves the default 1, stored as 1.0; 1.23456 rounds to
        // 1.2346.
        QTest::newRow("defaults") << QDate(2026, 1, 2) << -1.0
                                  << "%1|7|5|4|'2026-01-02'|'2026-01-09'|1.0|'boss'|''|0";
        QTest::newRow("before 1900") << QDate(1899, 12, 31) << 2.5
                                     << "%1|7|5|4|'1900-01-01'|'2026-01-09'|2.5|'boss'|''|0";
        QTest::newRow("on 1900-01-01") << QDate(1900, 1, 1) << 0.25
                                       << "%1|7|5|4|'1900-01-01'|'2026-01-09'|0.25|'boss'|''|0";
        QTest::newRow("no date") << QDate() << -1.0 << "%1|7|5|4|'1900-01-01'|'2026-01-09'|1.0|'boss'|''|0";
        QTest::newRow("quantity rounded to 4 decimals") << QDate(2026, 1, 2) << 1.23456
                                                        << "%1|7|5|4|'2026-01-02'|'2026-01-09'|1.2346|'boss'|''|0";
    }

    void lendingWritesAnOpenLoan()
    {
        QFETCH(QDate, lent);
        QFETCH(double, quantity);
        QFETCH(QString, row);
        Fixture f;
        auto form = TLendAsset::Open(f.Id());
        form->show();
        auto* ui = form->Form();
        ui->edtBorrowDep->SetValue(QStringLiteral("4"));
        ui->edtBorrowPerson->SetValue(QStringLiteral("5"));
        ui->edtLendPerson->SetValue(QStringLiteral("7"));
        ui->edtLendDate->SetDate(lent);
        ui->edtBackDate->SetDate(QDate(2026, 1, 9));
        // Quantities below zero in the table stand for keeping the default.
        if (quantity >= 0) ui->edtQuantity->SetValue(quantity);
        ui->edtPZR->setText(QStringLiteral("boss"));
        ui->btnOK->click();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("借用登记成功！")});
        QCOMPARE(f.Stored("LendAsset", "zcID,LendPersonID,BorrowPersonID,borrowDepID,LendDate,BackDate,LendQuantity,PZR,Remark,IsBack"),
                 row.arg(f.Id()));
        QVERIFY(!form->isVisible());
    }

    void anAssetAlreadyLentCanBeLentAgain()
    {
        Fixture f;
        // Each form is destroyed at the end of its iteration, before the next one opens.
        for (int loan = 0; loan < 2; ++loan) {
            auto form = TLendAsset::Open(f.Id());
            form->Form()->edtBorrowDep->SetValue(QStringLiteral("3"));
            form->btnOKClick();
        }
        // Both loans stay open, and the asset stays listed, since lending does not take it off the
        // main list.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from LendAsset where not IsBack and zcID=") + f.Id()),
                 QStringLiteral("2"));
        QVERIFY(f.Codes().contains(QStringLiteral("00002")));
    }

    // ---- failures

    // The edits take any length; a text longer than its column is refused at saving with the
    // database's reason, naming the field by its label; nothing is written and the dialog stays
    // open with the text.
    void aTextLongerThanItsColumnIsRefusedAtSaving_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        // The widths differ per table: the approver holds 50 in both tables, the remark 100 in
        // LendAsset and 50 in ClearAsset, and the transfer's place 100.
        QTest::newRow("lending approver") << "lending"
                                          << "edtPZR"
                                          << "LendAsset"
                                          << "批准人" << 50;
        QTest::newRow("lending remark") << "lending"
                                        << "edtMemo"
                                        << "LendAsset"
                                        << "备注" << 100;
        QTest::newRow("disposal approver") << "disposal"
                                           << "edtPZR"
                                           << "ClearAsset"
                                           << "批准人" << 50;
        QTest::newRow("disposal remark") << "disposal"
                                         << "edtMemo"
                                         << "ClearAsset"
                                         << "备注" << 50;
        // The new place goes into the asset and the movement row alike; the asset is written first.
        QTest::newRow("transfer place") << "transfer"
                                        << "edtNowAddress"
                                        << "MoveAsset"
                                        << "存放地点" << 100;
    }
    void aTextLongerThanItsColumnIsRefusedAtSaving()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, editor);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(int, width);
        Fixture f;
        auto form = OpenDialog(dialog, f.Id());
        // Required fields are filled first, so the long text is the only possible reason for the
        // refusal.
        FillRequired(form.get());
        auto* edit = form->findChild<QLineEdit*>(editor);
        QVERIFY(edit);
        // One character over the width; the next line checks that the edit did not cut it.
        edit->setText(QString(width + 1, u'x'));
        QCOMPARE(edit->text().size(), width + 1);
        form->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        // For the lending remark row, this reason names 备注 and the limit 100.
        const QString reason = QStringLiteral("内容超过字段长度（字段：%1，最多%2个字符）。").arg(field).arg(width);
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY2(f.prompts.LastText().startsWith(SqlFailure() + reason), qPrintable(f.prompts.LastText()));
        // The movement table stays empty after the refusal.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from ") + table), QStringLiteral("0"));
        QVERIFY(form->isVisible());
        QCOMPARE(edit->text().size(), width + 1);
    }

    void aRefusedWriteLeavesNothingHalfDone_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("table");
        // The asset refuses the change that goes with the movement row.
        QTest::newRow("transfer") << "transfer" << LockUpdates("Asset") << "MoveAsset";
        QTest::newRow("disposal") << "disposal" << LockUpdates("Asset") << "ClearAsset";
        // The movement row itself is refused.
        QTest::newRow("repair") << "repair"
                                << "create trigger lockwx before insert on wxAsset begin select raise(abort,'locked'); end"
                                << "wxAsset";
        QTest::newRow("lending") << "lending"
                                 << "create trigger locklend before insert on LendAsset begin select raise(abort,'locked'); end"
                                 << "LendAsset";
    }

    void aRefusedWriteLeavesNothingHalfDone()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, setUp);
        QFETCH(QString, table);
        Fixture f;
        if (!setUp.isEmpty()) f.folder.Exec(setUp);
        auto form = OpenDialog(dialog, f.Id());
        FillRequired(form.get());
        const QString approver = QStringLiteral("王五");
        auto* edtPZR = form->findChild<QLineEdit*>(QStringLiteral("edtPZR"));
        edtPZR->setText(approver);
        // The approver is typed only to check that it survives the failed save.
        form->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();

        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY2(f.prompts.LastText().startsWith(SqlFailure()), qPrintable(f.prompts.LastText()));
        QVERIFY(form->isVisible());
        // The typed approver stays in the editor for a second attempt.
        QCOMPARE(edtPZR->text(), approver);
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from ") + table), QStringLiteral("0"));
        // For transfer and disposal only Asset updates are refused, yet the movement table stays
        // empty, so the inserted row does not outlive the refused update. In every row the asset
        // keeps its department, place, keeper and disposal flag.
        QCOMPARE(f.Stored("Asset where zcCode='00002'", "zcUseDepID,zcSaveAddress,zcUsePersonID,IsClear"),
                 QStringLiteral("3|'Store'|5|0"));
        QVERIFY(f.Codes().contains(QStringLiteral("00002")));
    }

    // Another copy of the program changes the asset, or the loan, after the dialog read it: the
    // movement is refused, nothing is written, and the clerk is told what changed.
    void aMovementOfWhatChangedMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("otherCopy");  // %1: the asset's ID
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        // A disposed asset and a deleted asset each get their own message, for both disposal and
        // transfer.
        const QString disposed = QStringLiteral("update Asset set IsClear=1 where ID=%1");
        const QString deleted = QStringLiteral("delete from Asset where ID=%1");
        QTest::newRow("disposed, then disposed") << "disposal" << disposed << "ClearAsset" << "编号为【00002】的资产已清理，清理没有保存！";
        QTest::newRow("deleted, then disposed") << "disposal" << deleted << "ClearAsset" << "编号为【00002】的资产已不存在，清理没有保存！";
        const QString moved = QStringLiteral("编号为【00002】的资产的使用部门、保管人或存放地点已被修改，转移没有保存！");
        QTest::newRow("other department") << "transfer" << "update Asset set zcUseDepID=4 where ID=%1" << "MoveAsset" << moved;
        QTest::newRow("other keeper") << "transfer" << "update Asset set zcUsePersonID=NULL where ID=%1" << "MoveAsset" << moved;
        QTest::newRow("other place") << "transfer" << "update Asset set zcSaveAddress='Hall' where ID=%1" << "MoveAsset" << moved;
        QTest::newRow("disposed, then moved") << "transfer" << disposed << "MoveAsset" << "编号为【00002】的资产已清理，转移没有保存！";
        QTest::newRow("deleted, then moved") << "transfer" << deleted << "MoveAsset" << "编号为【00002】的资产已不存在，转移没有保存！";
        // The return rows act on the loan inserted below rather than on the asset.
        QTest::newRow("returned, then returned") << "return" << "update LendAsset set IsBack=1 where zcID=%1" << "BackAsset"
                                                 << "编号为【00002】的资产的这次借出已归还，归还登记没有保存！";
        QTest::newRow("loan deleted, then returned") << "return" << "delete from LendAsset where zcID=%1" << "BackAsset"
                                                     << "编号为【00002】的资产的这次借出已不存在，归还登记没有保存！";
    }

    void aMovementOfWhatChangedMeanwhileIsRefused()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, otherCopy);
        QFETCH(QString, table);
        QFETCH(QString, message);
        Fixture f;
        const QString asset = f.Id();
        // One open loan on the asset gives the return dialog a row and gives state() a loan to
        // watch.
        f.folder.Exec(QStringLiteral("insert into LendAsset(zcID,LendPersonID,BorrowPersonID,borrowDepID,LendDate,BackDate,"
                                     "LendQuantity,PZR,Remark,IsBack) values(%1,5,5,3,'2026-11-01','2026-12-31',1,'','',0)")
                          .arg(asset));
        // The asset's four columns, then '/', then the last loan's ID and IsBack. Any outside
        // change to either side shows up in the text.
        const auto state = [&] {
            return f.Stored(qPrintable(QStringLiteral("Asset where ID=") + asset), "zcUseDepID,zcSaveAddress,zcUsePersonID,IsClear") +
                   u'/' + f.Stored("LendAsset", "ID,IsBack");
        };
        const QString before = state();
        // Only one of the two pointers is filled, depending on the row; the click and visibility
        // checks below pick by which.
        std::unique_ptr<TBackAsset> returns;
        std::unique_ptr<TVoucherForm> movement;
        if (dialog == QLatin1String("return")) {
            returns = TBackAsset::Open();
            returns->show();
            // Only the handler needs setting; the date keeps its default.
            returns->Form()->edtJingShouRen->SetValue(QStringLiteral("5"));
        } else {
            movement = OpenDialog(dialog, asset);
            FillRequired(movement.get());
            // The transfer needs a department choice to have something to move.
            if (auto* transfer = qobject_cast<TMoveAsset*>(movement.get())) transfer->Form()->edtNowDep->SetValue(QStringLiteral("4"));
        }

        // A second connection on the same database file writes behind the dialog's back, as
        // another running copy would.
        Connection other;
        other.Open(DM->AdoConn.Path());
        other.Execute(otherCopy.arg(asset));
        const QString changed = state();
        // Guards that the outside write really changed something the dialog had read.
        QVERIFY(changed != before);
        (returns ? returns->Form()->btnOK : movement->findChild<QPushButton*>(QStringLiteral("btnOK")))->click();

        // Exactly one message names what changed, and state() still equal to changed shows the
        // refused click wrote nothing.
        QCOMPARE(f.prompts.Texts(), QStringList{message});
        QCOMPARE(f.Count(qPrintable(table)), 0);
        QCOMPARE(state(), changed);
        QVERIFY(returns ? returns->isVisible() : movement->isVisible());
        if (returns) QCOMPARE(returns->qryLend.RecordCount(), 0);  // the list shows the loans open now
    }

    // A transfer refused because the asset moved meanwhile shows the asset where it is now; a
    // second 确定 moves it from there.
    void aTransferRefusedMeanwhileGoesOnFromWhereTheAssetIsNow()
    {
        Fixture f;
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        // The department choice is made before the outside copy moves only the place.
        form->Form()->edtNowDep->SetValue(QStringLiteral("4"));
        Connection other;
        other.Open(DM->AdoConn.Path());
        other.Execute(QStringLiteral("update Asset set zcSaveAddress='Hall' where ID=") + f.Id());
        form->Form()->btnOK->click();
        QCOMPARE(f.Count("MoveAsset"), 0);
        // The refusal reloads the facts, so the before place now shows the new value.
        QCOMPARE(form->Form()->edtAddress->text(), QStringLiteral("Hall"));
        form->Form()->btnOK->click();
        QCOMPARE(f.prompts.LastText(), QStringLiteral("资产转移成功！"));
        // The second OK records the new place as before, and the empty after place keeps it.
        QCOMPARE(f.Stored("MoveAsset", "zcDepID,zcAddress,NowDepID,NowAddress"), QStringLiteral("3|'Hall'|4|'Hall'"));
        QCOMPARE(f.Stored("Asset where zcCode='00002'", "zcUseDepID,zcSaveAddress"), QStringLiteral("4|'Hall'"));
    }

    // The 调入部门 and keeper left empty keep the asset's own; after a transfer refused because the
    // asset moved meanwhile they are empty again, so that a second 确定 keeps where the asset is now
    // rather than taking it back to where it was when the dialog opened.
    void aTransferRefusedMeanwhileKeepsTheEmptyAfterEmpty()
    {
        Fixture f;
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        // Only the after place is typed; department and keeper are left empty, to be kept.
        form->Form()->edtNowAddress->setText(QStringLiteral("Lab"));
        Connection other;
        other.Open(DM->AdoConn.Path());
        other.Execute(QStringLiteral("update Asset set zcUseDepID=4, zcUsePersonID=7 where ID=") + f.Id());
        form->Form()->btnOK->click();
        QCOMPARE(f.Count("MoveAsset"), 0);
        // After the refusal both are empty again rather than filled with the values read at
        // opening.
        QCOMPARE(form->Form()->edtNowDep->Value(), QVariant());
        QCOMPARE(form->Form()->edtNowUsePerson->Value(), QVariant());
        QCOMPARE(form->Form()->edtNowAddress->text(), QStringLiteral("Lab"));
        form->Form()->btnOK->click();
        QCOMPARE(f.prompts.LastText(), QStringLiteral("资产转移成功！"));
        // The second OK takes department 4 and keeper 7 from the asset as it is now, for before
        // and after alike.
        QCOMPARE(f.Stored("MoveAsset", "zcDepID,zcUsePersonID,NowDepID,NowUsePersonID,NowAddress"),
                 QStringLiteral("4|7|4|7|'Lab'"));
        QCOMPARE(f.Stored("Asset where zcCode='00002'", "zcUseDepID,zcUsePersonID,zcSaveAddress"), QStringLiteral("4|7|'Lab'"));
    }

    // ---- vouchers

    void voucherVariables_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("value");
        // Names match regardless of case. No OK is clicked, so an after keeper left empty is
        // answered with an empty string. zcDep is not a transfer variable, so result keeps its
        // seed.
        QTest::newRow("transfer code, any case") << "transfer" << "ZCCODE" << true << "00002";
        QTest::newRow("transfer department before") << "transfer" << "adep" << true << "财务部";
        QTest::newRow("transfer department after") << "transfer" << "BDep" << true << "技术部";
        QTest::newRow("transfer keeper after, none") << "transfer" << "BBaoGuanRen" << true << "";
        QTest::newRow("transfer date as shown") << "transfer" << "MoveDate" << true << "2026-12-10";
        QTest::newRow("transfer remark") << "transfer" << "zcRemark" << true << "memo";
        QTest::newRow("transfer title") << "transfer" << "mhtitlemove" << true << "测试单位资产转移凭证";
        QTest::newRow("transfer unknown") << "transfer" << "zcDep" << false << "";
        QTest::newRow("disposal method") << "disposal" << "zcClearType" << true << "报废";
        QTest::newRow("disposal person") << "disposal" << "zcClearPerson" << true << "李四";
        QTest::newRow("disposal place") << "disposal" << "zcAddress" << true << "Store";
        QTest::newRow("disposal title") << "disposal" << "MHTITLECLEAR" << true << "测试单位资产清理凭证";
        QTest::newRow("repair keeper") << "repair" << "BaoGuanRen" << true << "张三";
        // Fees and quantities are handed over as the text shown, with two decimals.
        QTest::newRow("repair fee as shown") << "repair" << "wxFee" << true << "0.00";
        QTest::newRow("repair title") << "repair" << "mhtitlewx" << true << "测试单位资产维修凭证";
        QTest::newRow("lending department") << "lending" << "JieYongDep" << true << "技术部";
        QTest::newRow("lending quantity as shown") << "lending" << "JieYongQuantity" << true << "1.00";
        QTest::newRow("lending return date") << "lending"
                                             << "backdate" << true << AWeekOn;
        QTest::newRow("lending title") << "lending" << "mhtitleJieChu" << true << "测试单位资产借出凭证";
        QTest::newRow("lending usage") << "lending" << "zcUseInfo" << true << "在用";
    }

    void voucherVariables()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(bool, answered);
        QFETCH(QString, value);
        Fixture f;
        const TodaySpan today;
        auto form = OpenDialog(dialog, f.Id());
        FillRequired(form.get());
        if (auto* move = qobject_cast<TMoveAsset*>(form.get())) {
            move->Form()->edtNowDep->SetValue(QStringLiteral("4"));
            move->Form()->edtMoveDate->SetDate(QDate(2026, 12, 10));
            move->Form()->edtMemo->setText(QStringLiteral("memo"));
        }
        // Seeded so that an unanswered name is recognised by leaving this text untouched.
        QVariant result(QStringLiteral("untouched"));
        QCOMPARE(form->RMReport1GetValue(name, result), answered);
        // The lending return date is parsed back and compared with the day seven days after today.
        if (value == AWeekOn)
            COMPARE_TODAY(today, QDate::fromString(result.toString(), QStringLiteral("yyyy-MM-dd")), 7);
        else
            QCOMPARE(result.toString(), answered ? value : QStringLiteral("untouched"));
    }

    void voucherPrintsTheValuesTypedSoFar_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("transfer") << "transfer" << "acMoveReport.rmf"
                                  << QStringList{"测试单位资产转移凭证", "00002", "台式电脑", "财务部", "技术部", "Store"};
        QTest::newRow("disposal") << "disposal" << "acClearRport.rmf"
                                  << QStringList{"测试单位资产清理凭证", "00002", "报废", "李四", "张三"};
        QTest::newRow("repair") << "repair" << "AssetWxRport.rmf" << QStringList{"测试单位资产维修凭证", "X1", "联想", "0.00"};
        QTest::newRow("lending") << "lending" << "acJieChuRport.rmf" << QStringList{"测试单位资产借出凭证", "技术部", "1.00"};
    }

    void voucherPrintsTheValuesTypedSoFar()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        Fixture f;
        // Copied into the folder's Report directory before the form opens.
        f.InstallTemplate(file);
        auto form = OpenDialog(dialog, f.Id());
        FillRequired(form.get());
        if (auto* move = qobject_cast<TMoveAsset*>(form.get())) move->Form()->edtNowDep->SetValue(QStringLiteral("4"));
        // Loads the template and prepares it directly, so no preview window opens; the voucher
        // must fit on one page.
        QVERIFY(form->LoadVoucher());
        const PreparedReport prepared = form->RMReport1.Prepare();
        QCOMPARE(prepared.PageCount(), 1);
        const QStringList printed = prepared.Texts(0);
        for (const QString& text : texts) QVERIFY2(printed.contains(text), qPrintable(text + " in " + printed.join(u'|')));
        QVERIFY(!printed.join(QString()).contains(u'['));  // every variable was answered
        QVERIFY(f.prompts.messages.isEmpty());
        // Preparing a voucher writes no row to any of the four movement tables.
        for (const char* table : {"MoveAsset", "ClearAsset", "wxAsset", "LendAsset"}) QCOMPARE(f.Count(table), 0);
    }

    void printShowsThePreview()
    {
        Fixture f;
        f.InstallTemplate(QStringLiteral("acMoveReport.rmf"));
        auto form = TMoveAsset::Open(f.Id());
        form->show();
        QStringList texts;
        bool editable = true;
        bool titleUnderlined = false;
        int lines = -1;
        // The callback inspects the preview as the next modal window opens, then closes it so that
        // the click returns.
        auto watch = OnNextModal([&](QWidget* w) {
            if (auto* preview = qobject_cast<ReportPreview*>(w)) {
                texts = preview->Prepared().Texts(0);
                editable = preview->IsEditable();
                // The title is underlined by its own font, so the line spans the title whatever
                // the organisation's name before it; no fixed line of its own.
                lines = 0;
                const auto items = preview->Prepared().Items(BandKind::ReportTitle);
                // For each title item carrying the title text, counts line objects whose top lies
                // within 3 units of the title's bottom edge. Zero means no separate rule sits
                // under it.
                for (const PreparedItem* title : items) {
                    if (title->text != QStringLiteral("测试单位资产转移凭证")) continue;
                    titleUnderlined = title->style->font.underline;
                    for (const PreparedItem* item : items)
                        if (item->type == ObjectType::Line && qAbs(item->rect.top() - title->rect.bottom()) < 3) ++lines;
                }
            }
            w->close();
        });
        form->Form()->btnPrint->click();
        QVERIFY(texts.contains(QStringLiteral("测试单位资产转移凭证")));
        QVERIFY(!editable);  // a voucher's preview stays read-only
        QVERIFY(titleUnderlined);
        QCOMPARE(lines, 0);
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void printWithoutTemplateNamesTheFile_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("file");
        QTest::newRow("transfer") << "transfer" << "acMoveReport.rmf";
        QTest::newRow("disposal") << "disposal" << "acClearRport.rmf";
        QTest::newRow("repair") << "repair" << "AssetWxRport.rmf";
        QTest::newRow("lending") << "lending" << "acJieChuRport.rmf";
    }

    void printWithoutTemplateNamesTheFile()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, file);
        Fixture f;
        auto form = OpenDialog(dialog, f.Id());
        // Without the template no modal window opens, and the only message is an Information
        // prompt naming the path under Report.
        QCOMPARE(OpensModal([&] { form->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click(); }), QStringList());
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
        QVERIFY2(f.prompts.LastText().contains(QStringLiteral("Report/") + file), qPrintable(f.prompts.LastText()));
    }

    // ---- from the main window

    void menuItemsOpenTheDialogOnTheCurrentAsset_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        // Row names are the menu captions; item is the action's name in the menu set.
        QTest::newRow("转移") << "dxbbDiaoBo" << "固定资产转移登记";
        QTest::newRow("资产清理") << "dxbbZCClear" << "资产清理登记";
        QTest::newRow("维修") << "dxbbWeiXiu" << "维修登记";
        QTest::newRow("借出") << "dxbbJieCHu" << "资产借出登记";
    }

    void menuItemsOpenTheDialogOnTheCurrentAsset()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        Fixture f;
        // Each registration maps a menu item to a function that receives the current asset's ID.
        // The function opens the dialog modally, which is why OnNextModal catches it.
        f.form->RegisterDialog(QStringLiteral("dxbbDiaoBo"), [](int id) { TMoveAsset::ShowMoveAsset(QString::number(id)); });
        f.form->RegisterDialog(QStringLiteral("dxbbZCClear"), [](int id) { TAssetClear::ShowAssetClear(QString::number(id)); });
        f.form->RegisterDialog(QStringLiteral("dxbbWeiXiu"), [](int id) { TWeiXiuAsset::ShowWeiXiuAsset(QString::number(id)); });
        f.form->RegisterDialog(QStringLiteral("dxbbJieCHu"), [](int id) { TLendAsset::ShowLendAsset(QString::number(id)); });
        const int codeField = f.form->qryAsset.FindField(QStringLiteral("zcCode"));
        // Focusing row 00002 makes it the current asset the menu acts on.
        for (int row = 0; row < f.form->qryAsset.RecordCount(); ++row)
            if (f.form->qryAsset.Text(row, codeField) == QLatin1String("00002")) f.form->tvMain->FocusRecordRow(row);
        QString shownCaption, shownCode;
        auto watch = OnNextModal([&](QWidget* w) {
            shownCaption = w->windowTitle();
            if (auto* code = w->findChild<QLineEdit*>(QStringLiteral("edtzcCode"))) shownCode = code->text();
            // Cancel closes the dialog, so trigger returns and the checks below run.
            w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        });
        f.form->Menus->Item(item)->trigger();
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownCode, QStringLiteral("00002"));
        // After Cancel no modal window remains and no movement row was written.
        QVERIFY(!QApplication::activeModalWidget());
        for (const char* table : {"MoveAsset", "ClearAsset", "wxAsset", "LendAsset"}) QCOMPARE(f.Count(table), 0);
    }
};

QTEST_MAIN(TestMovements)
#include "tst_movements.moc"
