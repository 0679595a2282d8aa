/*
 * Tests the three movement history search forms (disposals, loans and returns) against a fresh
 * database that AddMovements seeds for each test. MakeForm builds the chosen form and runs its
 * FormShow, which fills the look-up rows. A test then sets values in the vgWhere filter rows and
 * clicks dxbbSearch. It compares the SQL left in QryMain with the form's base select plus the
 * expected condition text, and checks the sorted asset codes that came back. Bad dates and a
 * broken saved view are checked through ScriptedPrompts, which records each message. Other tests
 * cover Enter, clearing, a workbook export read back by Python, and the static show operations run
 * as modal dialogs.
 */
#include "ModalHelper.h"
#include "PythonReader.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "movements/uSearchAssetClear.h"
#include "movements/uSearchAssetLend.h"
#include "movements/uSearchBackAsset.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include "platform/widgets/VerticalGridDateRow.h"
#include "platform/widgets/VerticalGridEditorRow.h"
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace {

// Departments 2 and 3 beside the organisation, two employees (the second has left), three
// assets; two disposals; three loans of which the second is returned.
void AddMovements(TestAppFolder& folder)
{
    // Each test gets its own TestAppFolder, so these rows are added anew every time, and each
    // filter row picks a distinct subset of them. Asset B'02 has quotes in its code and name, to
    // check that they are doubled in the SQL. Loan 1 has an approver with blanks around it, to
    // tell trimmed matching from untrimmed. Only loan 2 is returned, matching the single BackAsset
    // row: LendID 2, returned 2024-06-09, a day before its planned 2024-06-10.
    folder.Exec({
        "insert into Dep(ID,PID,Caption) values(2,1,'财务部'),(3,1,'行政部')",
        "insert into Employee(ID,DepID,EmpName,Leave) values(1,2,'张三',0),(2,3,'李四',1)",
        "insert into Asset(ID,zcCode,zcName,zcGuiGe,zcBornFactory,zcUseInfoID,zcUseDepID,zcUsePersonID,zcSaveAddress) "
        "values(1,'A001','电脑','X1','联想',8,2,1,'一楼'),"
        "(2,'B''02','O''Brien 桌','Y2','木器厂',9,3,2,'二楼'),"
        "(3,'C003','打印机','Z3','惠普',8,2,1,'一楼')",
        "insert into ClearAsset(zcID,ClearTypeID,ClearPersonID,PZR,ClearDate,Remark) "
        "values(1,23,1,'王','2024-03-05','旧'),(2,24,2,'赵','2024-04-01','坏')",
        "insert into LendAsset(ID,zcID,LendPersonID,BorrowPersonID,borrowDepID,LendDate,BackDate,LendQuantity,PZR,Remark,IsBack) "
        "values(1,3,1,2,3,'2024-05-01','2024-05-08',1,' 王 ','急用',0),"
        "(2,1,2,1,2,'2024-06-01','2024-06-10',2,'赵','r',1),"
        "(3,2,1,1,2,'2024-07-01','2024-07-15',3,'钱','',0)",
        "insert into BackAsset(zcID,LendID,BackDate,JingShouren,Remark) values(1,2,'2024-06-09',1,'完好')",
    });
}

// Picks which of the three history forms MakeForm builds; it is also a QTest data column type.
enum class History { Clear, Lend, Back };

// Each form is returned only after FormShow has run, because the combo rows of the filter grid get
// their items there.
std::unique_ptr<TBaseBrowerForm> MakeForm(History history)
{
    std::unique_ptr<TBaseBrowerForm> form;
    switch (history) {
    case History::Clear: {
        auto clear = std::make_unique<TSearchAssetClear>();
        clear->FormShow();
        form = std::move(clear);
        break;
    }
    case History::Lend: {
        auto lend = std::make_unique<TSearchAssetLend>();
        lend->FormShow();
        form = std::move(lend);
        break;
    }
    case History::Back: {
        auto back = std::make_unique<TSearchBackAsset>();
        back->FormShow();
        form = std::move(back);
        break;
    }
    }
    return form;
}

// Wraps vgWhere->EditorRow with qFatal, so a misspelled row name in a data table stops the run and
// prints the name, instead of failing later on a null pointer.
VerticalGridEditorRow* Row(TBaseBrowerForm& form, const QString& name)
{
    VerticalGridEditorRow* row = form.vgWhere->EditorRow(name);
    if (!row) qFatal("no row %s", qPrintable(name));
    return row;
}

// The asset codes the search lists, sorted.
QStringList Codes(TBaseBrowerForm& form)
{
    QStringList codes;
    const int field = form.QryMain.FindField("zcCode");
    for (int row = 0; row < form.QryMain.RecordCount(); ++row) codes << form.QryMain.Text(row, field);
    // Sorting lets the comparisons ignore the order in which the query returns rows.
    codes.sort();
    return codes;
}

// Opens the written workbook with openpyxl in a Python child process and prints every row of its
// first sheet as JSON. Empty cells become empty strings and all other cells become text, so the
// C++ side compares plain strings. ensure_ascii=False keeps the Chinese captions as they are.
QList<QStringList> ReadBack(const QString& path)
{
    return RunPythonRows(QStringLiteral("import json, sys, openpyxl\n"
                                        "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                        "print(json.dumps([['' if c is None else str(c) for c in row] for row in "
                                        "sheet.iter_rows(values_only=True)], ensure_ascii=False))\n"),
                         path);
}

}  // namespace

// Lets History travel through QTest data columns and QFETCH, which need a registered metatype.
Q_DECLARE_METATYPE(History)

class TestSearchHistory : public QObject {
    Q_OBJECT
private slots:
    // ---- opening

    void formsOpenWithEmptyRowsAndNoResult_data()
    {
        // Each data row names the form, its window title, and the names and captions of its filter
        // rows in display order.
        QTest::addColumn<History>("history");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("captions");
        const QStringList lendNames{"edtzcCode", "edtzcName", "edtzcUseInfo", "edtGuiGe", "edtBornFactory", "edtUseDep",
                                    "edtlendPerson", "edtborrowPerson", "edtLendDep", "edLendDate", "edtBackDate",
                                    "edtQuantity", "edtPZR", "edtRemark"};
        const QStringList lendCaptions{"资产编号", "资产名称", "使用情况", "规格型号", "生产厂家", "使用部门", "借出人",
                                       "借用人", "借用部门", "借出日期", "拟归还日期", "借用数量", "批准人", "备注"};
        // The return form reuses the loan rows. Only the caption at index 12, the approver,
        // differs, and two return-only rows follow for the actual return date and the handler.
        QStringList backCaptions = lendCaptions;
        backCaptions[12] = "借用批准人";
        QTest::newRow("disposals") << History::Clear << "资产清理查询"
                                   << QStringList{"edtzcCode", "edtzcName", "edtzcUseInfo", "edtGuiGe", "edtBornFactory",
                                                  "edtUseDep", "edtUsePerson", "edtAddress", "edtClearType",
                                                  "edtClearPerson", "edtPZR", "edtClearDate", "edtRemark"}
                                   << QStringList{"资产编号", "资产名称", "使用情况", "规格型号", "生产厂家", "使用部门",
                                                  "保管人员", "存放地点", "清理方式", "清理人员", "批准人", "清理时间", "备注"};
        QTest::newRow("loans") << History::Lend << "资产借出查询" << lendNames << lendCaptions;
        QTest::newRow("returns") << History::Back << "归还资产查询"
                                 << lendNames + QStringList{"edtTrueBackDate", "edtJingShouRen"}
                                 << backCaptions + QStringList{"归还日期", "经手人"};
    }

    void formsOpenWithEmptyRowsAndNoResult()
    {
        QFETCH(History, history);
        QFETCH(QString, caption);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(history);
        QCOMPARE(form->windowTitle(), caption);
        QStringList shownNames;
        QStringList shownCaptions;
        // Every filter row here is an editor row, so the static_cast holds. Each must start null
        // so that a first search is unfiltered.
        for (VerticalGridRow* row : form->vgWhere->Rows()) {
            shownNames << row->Name();
            shownCaptions << row->Caption();
            QVERIFY2(static_cast<VerticalGridEditorRow*>(row)->IsNull(), qPrintable(row->Name()));
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownCaptions, captions);
        // The form opens in bands view with the query still closed and the grid empty: nothing is
        // listed until the user searches.
        QVERIFY(form->vgWhere->BandsView());
        QVERIFY(!form->QryMain.Active());
        QCOMPARE(form->tvMain->RowCount(), 0);
        form->show();
        // The key goes to the visible form, which must still be open afterwards.
        QTest::keyClick(form.get(), Qt::Key_Escape);  // only "关闭" closes the form
        QVERIFY(form->isVisible());
    }

    void lookUpRowsAreFilledWhenShown()
    {
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(History::Clear);
        // Writes each combo item as value:text, with a null value shown as Null, so a whole list
        // compares in one QCOMPARE. The first item of each list is the null entry that leaves the
        // row unset.
        const auto items = [&](const QString& name) {
            auto* row = form->vgWhere->RowAs<VerticalGridComboRow>(name);
            QStringList list;
            for (int i = 0; i < row->ItemCount(); ++i)
                list << (row->ItemValue(i).isNull() ? QString("Null") : row->ItemValue(i).toString()) + ':' + row->ItemText(i);
            return list;
        };
        QCOMPARE(items("edtUseDep"), (QStringList{"Null:", "2:财务部", "3:行政部"}));  // not the organisation
        QCOMPARE(items("edtUsePerson"), (QStringList{"Null:", "1:张三", "2:李四"}));  // who has left too
        QCOMPARE(items("edtClearPerson"), items("edtUsePerson"));
        // The usage list has six entries after the null item; only its size is checked.
        QCOMPARE(items("edtzcUseInfo").size(), 1 + 6);
        // Disposal methods run from ID 23 to 28. These are the same IDs the seeded ClearAsset rows
        // use, so method 24 picks B'02 later.
        QCOMPARE(items("edtClearType"), (QStringList{"Null:", "23:出售", "24:报废", "25:毁损", "26:捐赠", "27:调出", "28:盘亏"}));
        auto* dep = form->vgWhere->RowAs<VerticalGridComboRow>("edtUseDep");
        // Department items carry image index 45. Filling the list selects no item, so the row
        // stays null.
        QCOMPARE(dep->ItemImage(1), 45);
        QVERIFY(dep->IsNull());

        // The return form, built in the same folder, has three-item lists for borrowing department
        // (null plus departments 2 and 3) and for handler (null plus both employees).
        auto back = MakeForm(History::Back);
        auto* lendDep = back->vgWhere->RowAs<VerticalGridComboRow>("edtLendDep");
        QCOMPARE(lendDep->ItemCount(), 3);
        QCOMPARE(back->vgWhere->RowAs<VerticalGridComboRow>("edtJingShouRen")->ItemCount(), 3);
    }

    // ---- searching

    void disposalConditions_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("codes");
        // Each data row sets one filter row and gives the condition text expected after
        // ClearSelect and the codes found. Both disposals match when no row is set or when the
        // value is only blanks, since a trimmed empty value adds no condition.
        QTest::newRow("no row filled") << "edtzcCode" << QVariant() << "" << QStringList{"A001", "B'02"};
        QTest::newRow("blanks only") << "edtzcName" << QVariant("  ") << "" << QStringList{"A001", "B'02"};
        QTest::newRow("code trimmed") << "edtzcCode" << QVariant(" A001 ") << " and b.zcCode='A001'" << QStringList{"A001"};
        // A quote in a text value is doubled inside the literal, so B'02 still matches as typed.
        QTest::newRow("quote in the code") << "edtzcCode" << QVariant("B'02") << " and b.zcCode='B''02'" << QStringList{"B'02"};
        // Text rows compare with =, so % is kept literally and finds nothing.
        QTest::newRow("no wildcard") << "edtzcCode" << QVariant("A%") << " and b.zcCode='A%'" << QStringList{};
        // ID rows (usage, department, keeper, method, disposer) are written unquoted from the
        // combo value.
        QTest::newRow("usage status") << "edtzcUseInfo" << QVariant("8") << " and b.zcUseInfoID=8" << QStringList{"A001"};
        QTest::newRow("name") << "edtzcName" << QVariant("O'Brien 桌 ") << " and b.zcName='O''Brien 桌'"
                              << QStringList{"B'02"};
        QTest::newRow("model") << "edtGuiGe" << QVariant("X1") << " and b.zcGuiGe='X1'" << QStringList{"A001"};
        QTest::newRow("maker") << "edtBornFactory" << QVariant("木器厂") << " and b.zcBornFactory='木器厂'"
                               << QStringList{"B'02"};
        QTest::newRow("department") << "edtUseDep" << QVariant("3") << " and b.zcUseDepID=3" << QStringList{"B'02"};
        QTest::newRow("keeper") << "edtUsePerson" << QVariant("1") << " and b.zcUsePersonID=1" << QStringList{"A001"};
        QTest::newRow("place") << "edtAddress" << QVariant(" 一楼") << " and b.zcSaveAddress='一楼'" << QStringList{"A001"};
        QTest::newRow("method") << "edtClearType" << QVariant("24") << " and a.ClearTypeID=24" << QStringList{"B'02"};
        QTest::newRow("disposer") << "edtClearPerson" << QVariant("1") << " and a.ClearPersonID=1" << QStringList{"A001"};
        // The disposal form trims text values: ' 王 ' matches the stored 王, and ' 旧 ' matches 旧.
        QTest::newRow("approver trimmed") << "edtPZR" << QVariant(" 王 ") << " and a.PZR='王'" << QStringList{"A001"};
        QTest::newRow("date typed") << "edtClearDate" << QVariant("2024-03-05") << " and a.ClearDate='2024-03-05'"
                                    << QStringList{"A001"};
        // A typed date is rewritten as yyyy-MM-dd, so 2024/4/1 becomes '2024-04-01' and matches
        // the B'02 disposal.
        QTest::newRow("date typed with slashes") << "edtClearDate" << QVariant("2024/4/1") << " and a.ClearDate='2024-04-01'"
                                                 << QStringList{"B'02"};
        QTest::newRow("remark") << "edtRemark" << QVariant(" 旧 ") << " and a.remark='旧'" << QStringList{"A001"};
    }

    void disposalConditions()
    {
        QFETCH(QString, row);
        QFETCH(QVariant, value);
        QFETCH(QString, condition);
        QFETCH(QStringList, codes);
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(History::Clear);
        // SetValue puts the value into the row directly; the form reads it only when dxbbSearch is
        // clicked.
        Row(*form, row)->SetValue(value);
        form->dxbbSearch->click();
        // The whole SQL is compared, so a change to the base select, or to the spacing of a
        // condition, shows here.
        QCOMPARE(form->QryMain.SQL(), TSearchAssetClear::ClearSelect() + condition);
        QCOMPARE(Codes(*form), codes);
        // The footer under the code column counts the records found, for example 共计【2】条记录 when no
        // row is set.
        QCOMPARE(form->tvMain->FooterText("tvMainzcCode"), QString("共计【%1】条记录").arg(codes.size()));
    }

    void disposalConditionsCombineInTheirOrder()
    {
        TestAppFolder folder;
        AddMovements(folder);
        // ScriptedPrompts records any message the search raises, and none may appear for these
        // valid values.
        ScriptedPrompts prompts;
        auto form = MakeForm(History::Clear);
        // The rows are filled in the reverse of their grid order. The SQL still lists the
        // conditions in grid order: code, usage, date, remark.
        Row(*form, "edtRemark")->SetValue("旧");
        Row(*form, "edtClearDate")->SetValue("2024-03-05");
        Row(*form, "edtzcUseInfo")->SetValue("8");
        Row(*form, "edtzcCode")->SetValue("A001");
        form->dxbbSearch->click();
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(form->QryMain.SQL(),
                 QString("select a.*,b.zcCode,b.zcName,b.zcUseInfoID,b.zcSaveAddress,b.zcGuiGe,b.zcBornFactory,c.Caption as "
                         "UseInfoName, b.zcUseDepID,b.zcUsePersonID,d.caption as UseDepName,e.EMPName as BaoGRen,f.caption "
                         "as ClearTypeName, g.EMpName as ClearPerson From (((((ClearAsset a Left join Asset b ON "
                         "a.zcID=b.ID) left join dictory c  ON b.zcUseInfoID=c.ID) left join dep d on b.zcUseDepID=d.ID) "
                         "left join Employee e on b.zcUsePersonID=e.ID) left join dictory f on a.ClearTypeID=f.ID) left "
                         "join Employee g on a.ClearPersonID=g.id  where 1= 1  and b.zcCode='A001' and b.zcUseInfoID=8 "
                         "and a.ClearDate='2024-03-05' and a.remark='旧'"));
        QCOMPARE(Codes(*form), QStringList{"A001"});
        // The department name comes from the join on dep, so A001's department 2 reads 财务部.
        const int names = form->QryMain.FindField("UseDepName");
        QCOMPARE(form->QryMain.Text(0, names), QString("财务部"));
    }

    void loanConditions_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("codes");
        // The loan select keeps only loans not yet returned. With no row set, loans 1 and 3 appear
        // (C003 and B'02), and the returned loan 2 of A001 never does, even when searched by its
        // code.
        QTest::newRow("no row filled: open loans only") << "edtzcCode" << QVariant() << "" << QStringList{"B'02", "C003"};
        QTest::newRow("code trimmed") << "edtzcCode" << QVariant(" C003 ") << " and b.zcCode='C003'" << QStringList{"C003"};
        QTest::newRow("returned loan's asset") << "edtzcCode" << QVariant("A001") << " and b.zcCode='A001'" << QStringList{};
        QTest::newRow("usage status") << "edtzcUseInfo" << QVariant("9") << " and b.zcUseInfoID=9" << QStringList{"B'02"};
        QTest::newRow("name with a quote") << "edtzcName" << QVariant("O'Brien 桌") << " and b.zcName='O''Brien 桌'"
                                           << QStringList{"B'02"};
        QTest::newRow("model") << "edtGuiGe" << QVariant("Z3 ") << " and b.zcGuiGe='Z3'" << QStringList{"C003"};
        QTest::newRow("maker") << "edtBornFactory" << QVariant("惠普") << " and b.zcBornFactory='惠普'" << QStringList{"C003"};
        QTest::newRow("department") << "edtUseDep" << QVariant("2") << " and b.zcUseDepID=2" << QStringList{"C003"};
        // Lender 1 made both open loans.
        QTest::newRow("lender") << "edtlendPerson" << QVariant("1") << " and a.LendPersonID=1" << QStringList{"B'02", "C003"};
        QTest::newRow("borrower") << "edtborrowPerson" << QVariant("2") << " and a.BorrowPersonID=2" << QStringList{"C003"};
        QTest::newRow("borrowing department") << "edtLendDep" << QVariant("2") << " and a.borrowDepID=2"
                                              << QStringList{"B'02"};
        // Date rows take a QDate value and write it as a quoted yyyy-MM-dd literal. Quantity is
        // written as a bare number.
        QTest::newRow("lending date") << "edLendDate" << QVariant(QDate(2024, 5, 1)) << " and a.LendDate='2024-05-01'"
                                      << QStringList{"C003"};
        QTest::newRow("planned return") << "edtBackDate" << QVariant(QDate(2024, 7, 15)) << " and a.BackDate='2024-07-15'"
                                        << QStringList{"B'02"};
        QTest::newRow("quantity") << "edtQuantity" << QVariant(3) << " and a.LendQuantity=3" << QStringList{"B'02"};
        // The loan form does not trim the approver or the remark. ' 王 ' matches loan 1 exactly,
        // while 王 and '急用 ' find nothing.
        QTest::newRow("approver as typed") << "edtPZR" << QVariant(" 王 ") << " and a.PZR=' 王 '" << QStringList{"C003"};
        QTest::newRow("approver without the blanks") << "edtPZR" << QVariant("王") << " and a.PZR='王'" << QStringList{};
        QTest::newRow("remark as typed") << "edtRemark" << QVariant("急用 ") << " and a.Remark='急用 '" << QStringList{};
    }

    void loanConditions()
    {
        QFETCH(QString, row);
        QFETCH(QVariant, value);
        QFETCH(QString, condition);
        QFETCH(QStringList, codes);
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(History::Lend);
        Row(*form, row)->SetValue(value);
        form->dxbbSearch->click();
        QCOMPARE(form->QryMain.SQL(), TSearchAssetLend::LendSelect() + condition);
        QCOMPARE(Codes(*form), codes);
    }

    void loanConditionsCombine()
    {
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(History::Lend);
        Row(*form, "edtRemark")->SetValue("急用");
        Row(*form, "edtQuantity")->SetValue(1);
        Row(*form, "edtlendPerson")->SetValue("1");
        form->dxbbSearch->click();
        // Conditions follow the grid order (lender, quantity, remark) after the base select's own
        // not Isback filter. Only loan 1 (C003) meets all three.
        QVERIFY(form->QryMain.SQL().endsWith(
            "WHERE not Isback and 1=1  and a.LendPersonID=1 and a.LendQuantity=1 and a.Remark='急用'"));
        QCOMPARE(Codes(*form), QStringList{"C003"});
    }

    // A loan written without a planned return date holds the stored no-date: the grid shows it
    // empty, not as 1900-01-01; real dates show as they are.
    void plannedReturnWithoutDateShowsEmpty()
    {
        TestAppFolder folder;
        AddMovements(folder);
        // Loan 3 (B'02) gets 1900-01-01 as its planned return.
        folder.Exec("update LendAsset set BackDate='1900-01-01' where ID=3");
        auto form = MakeForm(History::Lend);
        form->dxbbSearch->click();
        DataGrid* grid = form->tvMain;
        const int planned = grid->ColumnByName(QStringLiteral("tvMainBackDate"));
        const int lent = grid->ColumnByName(QStringLiteral("tvMainLendDate"));
        QStringList shown;
        // Cells are read through RecordRow, which maps each visible grid row to its model row.
        // They are paired as lent|planned, so loan 3 shows 2024-07-01| while loan 1 keeps
        // 2024-05-08.
        for (int row = 0; row < grid->RowCount(); ++row)
            shown << grid->Model()->CellText(grid->RecordRow(row), lent) + u'|' + grid->Model()->CellText(grid->RecordRow(row), planned);
        shown.sort();
        QCOMPARE(shown, (QStringList{"2024-05-01|2024-05-08", "2024-07-01|"}));
    }

    // Registering a return moves a loan from the loan history to the return history.
    void returnedLoansAreListedAsReturnsOnly()
    {
        TestAppFolder folder;
        AddMovements(folder);
        // Both forms are built before the data changes. This shows that a new click on 查询 lists
        // the current tables, not the rows present when the form was shown.
        auto lend = MakeForm(History::Lend);
        auto back = MakeForm(History::Back);
        back->dxbbSearch->click();
        // With no row set, the return search runs the bare BackSelect and finds the one seeded
        // return, of loan 2 for A001.
        QCOMPARE(back->QryMain.SQL(), TSearchBackAsset::BackSelect());
        QCOMPARE(back->QryMain.RecordCount(), 1);
        const auto text = [&](const QString& field) { return back->QryMain.Text(0, back->QryMain.FindField(field)); };
        QCOMPARE(text("zcCode"), QString("A001"));
        // The lender 李四 is employee 2 from loan 2; the handler 张三 is employee 1 from the BackAsset
        // row.
        QCOMPARE(text("LendPersonName"), QString("李四"));
        QCOMPARE(text("JingShourenName"), QString("张三"));
        // n is the return and m the loan, so fields with the same name read apart: actual return
        // 2024-06-09 against planned 2024-06-10, and remark 完好 against r.
        QCOMPARE(back->QryMain.Value(0, back->QryMain.FindField("n.BackDate")).toDate(), QDate(2024, 6, 9));
        QCOMPARE(back->QryMain.Value(0, back->QryMain.FindField("m.BackDate")).toDate(), QDate(2024, 6, 10));
        QCOMPARE(text("n.Remark"), QString("完好"));
        QCOMPARE(text("m.Remark"), QString("r"));

        // Records a return of loan 1 and marks it returned, which moves C003 out of the open loans
        // and into the returns.
        folder.Exec({"insert into BackAsset(zcID,LendID,BackDate,JingShouren,Remark) values(3,1,'2024-05-07',2,'')",
                     "update LendAsset set IsBack=1 where ID=1"});
        lend->dxbbSearch->click();
        QCOMPARE(Codes(*lend), QStringList{"B'02"});
        back->dxbbSearch->click();
        QCOMPARE(Codes(*back), (QStringList{"A001", "C003"}));
    }

    void returnConditions_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("codes");
        // Each condition brings its own "where 1=1" after BackSelect. Loan fields are read from m
        // and return fields from n.
        QTest::newRow("none: every return") << "edtzcCode" << QVariant() << "" << QStringList{"A001", "C003"};
        QTest::newRow("code") << "edtzcCode" << QVariant("C003") << "where 1=1 and m.zcCode='C003'" << QStringList{"C003"};
        QTest::newRow("lender") << "edtlendPerson" << QVariant("2") << "where 1=1 and m.LendPersonID=2" << QStringList{"A001"};
        QTest::newRow("planned return") << "edtBackDate" << QVariant(QDate(2024, 5, 8)) << "where 1=1 and m.BackDate='2024-05-08'"
                                        << QStringList{"C003"};
        // The return form also keeps the approver as typed, so ' 王 ' matches loan 1 (C003).
        QTest::newRow("approver as typed") << "edtPZR" << QVariant(" 王 ") << "where 1=1 and m.PZR=' 王 '"
                                           << QStringList{"C003"};
        QTest::newRow("return date") << "edtTrueBackDate" << QVariant(QDate(2024, 6, 9)) << "where 1=1 and n.BackDate='2024-06-09'"
                                     << QStringList{"A001"};
        QTest::newRow("handler") << "edtJingShouRen" << QVariant("2") << "where 1=1 and n.JingShouren=2" << QStringList{"C003"};
    }

    void returnConditions()
    {
        QFETCH(QString, row);
        QFETCH(QVariant, value);
        QFETCH(QString, condition);
        QFETCH(QStringList, codes);
        TestAppFolder folder;
        AddMovements(folder);
        // Adds the same extra return of loan 1, so two returns exist: A001 (loan 2, handler 1) and
        // C003 (loan 1, handler 2, planned 2024-05-08).
        folder.Exec({"insert into BackAsset(zcID,LendID,BackDate,JingShouren,Remark) values(3,1,'2024-05-07',2,'')",
                     "update LendAsset set IsBack=1 where ID=1"});
        auto form = MakeForm(History::Back);
        Row(*form, row)->SetValue(value);
        form->dxbbSearch->click();
        QCOMPARE(form->QryMain.SQL(), TSearchBackAsset::BackSelect() + condition);
        QCOMPARE(Codes(*form), codes);
    }

    // ---- the shared buttons on a history form

    void enterInAFilterRowSearches()
    {
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(History::Lend);
        // KeyTarget is the widget that takes the row's key input. Return there runs the same
        // search as 查询, with the typed code as the only condition.
        QWidget* code = Row(*form, "edtzcCode")->KeyTarget();
        QTest::keyClicks(code, "C003");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(form->QryMain.SQL(), TSearchAssetLend::LendSelect() + " and b.zcCode='C003'");
        QCOMPARE(form->tvMain->RowCount(), 1);
    }

    // A date typed wrongly in a date row is refused with its message, by 查询 and by Enter alike:
    // no search runs with the undone date (the conditions given with it stay unsearched).
    void aWronglyTypedDateStopsTheSearch_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("查询") << false;
        QTest::newRow("Enter in the row") << true;
    }
    void aWronglyTypedDateStopsTheSearch()
    {
        QFETCH(bool, byEnter);
        TestAppFolder folder;
        AddMovements(folder);
        ScriptedPrompts prompts;
        auto form = MakeForm(History::Lend);
        // A first search sets a baseline SQL, which the later code and date values must not
        // replace.
        form->dxbbSearch->click();
        const QString searched = form->QryMain.SQL();
        Row(*form, "edtzcCode")->SetValue("C003");
        auto* date = qobject_cast<VerticalGridDateRow*>(Row(*form, "edLendDate"));
        QVERIFY(date);
        QLineEdit* typed = date->Edit()->LineEdit();
        // February 30 does not exist, so this text cannot become a date.
        QTest::keyClicks(typed, "2024-02-30");

        if (byEnter)
            QTest::keyClick(typed, Qt::Key_Return);
        else
            form->dxbbSearch->click();

        // Both paths give exactly one message quoting the text. The SQL stays at the baseline, so
        // code C003 is never searched, and the date's line edit is emptied.
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("“2024-02-30”不是有效的日期，没有被采用。")});
        QCOMPARE(form->QryMain.SQL(), searched);
        QCOMPARE(typed->text(), QString());
    }

    void clearEmptiesTheRowsWithoutSearching()
    {
        TestAppFolder folder;
        AddMovements(folder);
        auto form = MakeForm(History::Clear);
        Row(*form, "edtzcCode")->SetValue("A001");
        Row(*form, "edtUseDep")->SetValue("2");
        form->dxbbSearch->click();
        const QString searched = form->QryMain.SQL();
        QCOMPARE(form->tvMain->RowCount(), 1);

        // dxbbClear empties every row but does not search. QryMain keeps the last SQL and the grid
        // keeps its one row.
        form->dxbbClear->click();
        for (VerticalGridRow* row : form->vgWhere->Rows()) QVERIFY(static_cast<VerticalGridEditorRow*>(row)->IsNull());
        QCOMPARE(form->QryMain.SQL(), searched);
        QCOMPARE(form->tvMain->RowCount(), 1);

        // Only the next search sees the cleared rows: it runs the bare ClearSelect and lists both
        // disposals.
        form->dxbbSearch->click();
        QCOMPARE(form->QryMain.SQL(), TSearchAssetClear::ClearSelect());
        QCOMPARE(form->tvMain->RowCount(), 2);
    }

    void aDisposalDateThatIsNoDateFailsAndEmptiesTheGrid_data()
    {
        QTest::addColumn<QString>("typed");
        // Texts that are not dates are set as strings into the disposal date row: words, a date
        // inside # signs, and a date followed by a quote and more SQL text.
        QTest::newRow("words") << "三月五日";
        QTest::newRow("Jet date signs") << "#2024-03-05#";
        QTest::newRow("quote") << "2024-03-05' or '1'='1";
    }

    void aDisposalDateThatIsNoDateFailsAndEmptiesTheGrid()
    {
        QFETCH(QString, typed);
        TestAppFolder folder;
        AddMovements(folder);
        ScriptedPrompts prompts;
        auto form = MakeForm(History::Clear);
        // A first search fills the grid with both disposals, so emptying it can be seen.
        form->dxbbSearch->click();
        QCOMPARE(form->tvMain->RowCount(), 2);
        Row(*form, "edtClearDate")->SetValue(typed);
        form->dxbbSearch->click();
        // The bad date is refused when the search runs. There is one Error prompt containing the
        // typed text, and then the query is left closed and the grid empty instead of keeping the
        // earlier result.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(prompts.messages[0].text.contains(typed));
        QVERIFY(!form->QryMain.Active());
        QCOMPARE(form->tvMain->RowCount(), 0);
    }

    void aSavedQueryWithoutABoundColumnFailsNamingIt()
    {
        TestAppFolder folder;
        AddMovements(folder);
        // Replaces the saved view SearchAssetLend with one whose name columns are empty strings
        // and which has no UserInfoName column.
        folder.Exec({"drop view SearchAssetLend",
                     "create view SearchAssetLend as select a.ID, a.zcID, a.LendPersonID, a.BorrowPersonID, a.borrowDepID, "
                     "a.LendDate, a.BackDate, a.LendQuantity, a.PZR, a.Remark, a.IsBack, b.zcCode, b.zcName, b.zcGuiGe, "
                     "b.zcBornFactory, b.zcUseDepID, '' as UseDepName, '' as LendPersonName, '' as BorrowPersonName, "
                     "'' as BorrowDepName, b.zcUseInfoID from LendAsset a left join Asset b on a.zcID=b.ID"});
        ScriptedPrompts prompts;
        auto form = MakeForm(History::Back);
        // The return search then fails with one prompt naming the missing UserInfoName and leaves
        // the query closed.
        form->dxbbSearch->click();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains("UserInfoName"));
        QVERIFY(!form->QryMain.Active());
    }

    void exportIsReadBack()
    {
        TestAppFolder folder;
        AddMovements(folder);
        ScriptedPrompts prompts;
        auto form = MakeForm(History::Clear);
        form->dxbbSearch->click();
        // The workbook goes into the test folder. The queued choice answers, with this path, the
        // file prompt that dxbbImport opens.
        const QString path = folder.File("清理.xlsx");
        prompts.choices.push_back(path);
        form->dxbbImport->click();
        const QList<QStringList> rows = ReadBack(path);
        // There is one header row plus the two disposals. The header order is the grid's, not the
        // filter rows', so the date comes third.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"资产编号", "使用情况", "清理日期", "资产名称", "规格型号", "生产厂家", "使用部门",
                                       "保管人", "存放地点", "清理方式", "清理人员", "批准人", "备注"}));
        QStringList codes{rows[1][0], rows[2][0]};
        codes.sort();
        QCOMPARE(codes, (QStringList{"A001", "B'02"}));
        // The A001 row is picked by its code, since rows follow the grid order.
        const QStringList& a = rows[1][0] == "A001" ? rows[1] : rows[2];
        QCOMPARE(a[1], QString("在用"));
        // Only the date part is checked, because str() of a date cell can add a time.
        QVERIFY(a[2].startsWith("2024-03-05"));
        // Look-up names are exported, not IDs: method 23 is 出售 and disposer 1 is 张三.
        QCOMPARE(a[9], QString("出售"));
        QCOMPARE(a[10], QString("张三"));
    }

    // ---- show operations

    void showOperationsRunModally_data()
    {
        QTest::addColumn<History>("history");
        QTest::addColumn<bool>("maximised");
        // Disposal and loan forms are shown maximised; the return form is not.
        QTest::newRow("disposals") << History::Clear << true;
        QTest::newRow("loans") << History::Lend << true;
        QTest::newRow("returns") << History::Back << false;
    }

    void showOperationsRunModally()
    {
        QFETCH(History, history);
        QFETCH(bool, maximised);
        TestAppFolder folder;
        AddMovements(folder);
        bool seen = false;
        bool shownMaximised = false;
        int departments = 0;
        // OnNextModal hands the next modal widget to this callback. Any modal that is not a
        // history form is closed so the show call cannot hang. The form is inspected and then
        // closed through dxbbClose, which lets the show call return.
        auto watch = OnNextModal([&](QWidget* modal) {
            auto* form = qobject_cast<TBaseBrowerForm*>(modal);
            if (!form) {
                modal->close();
                return;
            }
            seen = true;
            shownMaximised = form->isMaximized();
            // The show operation has already filled the look-up rows: null plus two departments.
            departments = form->vgWhere->RowAs<VerticalGridComboRow>("edtUseDep")->ItemCount();
            form->dxbbClose->click();
        });
        switch (history) {
        case History::Clear: TSearchAssetClear::ShowSearchAssetClear(); break;
        case History::Lend: TSearchAssetLend::ShowSearchAssetLend(); break;
        case History::Back: TSearchBackAsset::ShowSearchBackAsset(); break;
        }
        QVERIFY(seen);
        QCOMPARE(shownMaximised, maximised);
        QCOMPARE(departments, 3);  // filled when shown
        // After the show operation returns, no history form is left among the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TBaseBrowerForm*>(widget));  // freed
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, with every
// _data slot feeding its test first.
QTEST_MAIN(TestSearchHistory)
#include "tst_searchhistory.moc"
