// The monthly depreciation run and its form: filters, the rows it writes, reruns, the grid, export and printing.
#include "TodaySpan.h"
#include "ModalHelper.h"
#include "PythonReader.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "depreciation/DepreciationRun.h"
#include "platform/db/Connection.h"
#include "depreciation/uCacleJTZJ.h"
#include "depreciation/uzcGetOld.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TextLayout.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridMode.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/TreeList.h"
#include "ui_uzcGetOld.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <sqlite3.h>

namespace {

// Categories 2 > 3 > 4 and 5 under the root; 6 under 2 has no caption. Departments 12 > 13 and 14
// under the organisation: no department shares an ID with a category, so a filter on the wrong
// column finds nothing. Every asset is worth 1200 with a residual rate of 5 % from 2020-01-15,
// over 5 years in a straight line, except B01 (double-declining balance over 5 years, figures
// of its own), C'1 (double-declining over 2 years, which runs as a straight line over 2 years)
// and Z01, whose category, department and method no longer exist. X01 is disposed.
const char* const Register[] = {
    "insert into AssetType(ID,PID,Caption) values(2,1,'办公设备')",
    "insert into AssetType(ID,PID,Caption) values(3,2,'电脑')",
    "insert into AssetType(ID,PID,Caption) values(4,3,'笔记本')",
    "insert into AssetType(ID,PID,Caption) values(5,1,'车辆')",
    "insert into AssetType(ID,PID,Caption) values(6,2,'')",
    "insert into Dep(ID,PID,Caption) values(12,1,'财务部')",
    "insert into Dep(ID,PID,Caption) values(13,12,'会计室')",
    "insert into Dep(ID,PID,Caption) values(14,1,'行政部')",
};
// The arguments fill the placeholders in order: %1 is the code (also used inside the name), %2
// zcTypeID, %3 zcUseDepID, %4 IsClear, %5 zcOldTypeID and %6 zcUseYear. The amount, residual
// value, rate, entry date and zero prior depreciation are the same for every asset.
const char* const AssetInsert =
    "insert into Asset(zcCode,zcName,zcTypeID,zcUseDepID,IsClear,zcOldTypeID,zcAmount,zcCanValue,zcNetsalvage,"
    "zcUseYear,zcInZDate,zcYiZheJiu) values('%1','资产%1',%2,%3,%4,%5,1200,60,5,%6,'2020-01-15',0)";

// Runs the category and department statements before the assets. Each asset is one comma-separated
// string whose six fields go straight into AssetInsert. For example, "B01,5,14,0,41,5" gives type
// 5, department 14, not disposed, method 41 and 5 years.
void AddRegister(TestAppFolder& folder)
{
    // Each statement runs on its own, so a duplicate ID would fail at that insert and leave the
    // earlier rows in place.
    for (const char* statement : Register) folder.Exec(QString::fromUtf8(statement));
    // Inserted out of code order: the grid sorts by code.
    const QStringList assets = {"Z01,99,99,0,99,5", "A03,4,14,0,39,5", "A01,2,12,0,39,5", "A02,3,13,0,39,5",
                                "B01,5,14,0,41,5",  "C''1,5,0,0,41,2",  "X01,3,12,1,39,5"};
    // "C''1" doubles the quote so that the SQL literal stores C'1; the filter and grid tests then
    // look for C'1.
    for (const QString& a : assets) {
        const QStringList v = a.split(u',');
        // The values are pasted into the SQL text unquoted, except for the code, so every field
        // but the first must be a plain number.
        folder.Exec(QString::fromUtf8(AssetInsert).arg(v[0], v[1], v[2], v[3], v[4], v[5]));
    }
}

// Searches the whole tree for an exact caption and returns the first match, or nullptr when none
// matches. Tests that pass the result on expect each caption they use to be unique. The
// caption-less category 6 is reached through its parent instead.
QTreeWidgetItem* Node(TreeList* tree, const QString& caption)
{
    const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Collects one field's text for every record in the query's order, which is how the tests compare
// codes, names and figures against a list.
QStringList Column(Query& query, const char* field)
{
    QStringList values;
    const int index = query.FindField(QString::fromLatin1(field));
    for (int row = 0; row < query.RecordCount(); ++row) values << query.Text(row, index);
    return values;
}

// The rows of the first sheet, each cell as text ("" for an empty cell, numbers as Python floats).
QList<QStringList> ReadWorkbook(const QString& path)
{
    // The script prints the sheet as JSON for RunPythonRows to read. It turns every int or float
    // into Python's float repr, so a year count of 5 reads back as "5.0". Date cells become their
    // ISO date, and an empty cell becomes "".
    return RunPythonRows(QStringLiteral("import json, sys, datetime, openpyxl\n"
                                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                        "def t(v):\n"
                                        "    if v is None: return ''\n"
                                        "    if isinstance(v, datetime.datetime): return v.date().isoformat()\n"
                                        "    if isinstance(v, (int, float)): return repr(float(v))\n"
                                        "    return str(v)\n"
                                        "print(json.dumps([[t(c) for c in r] for r in ws.iter_rows(values_only=True)], ensure_ascii=False))\n"),
                         path);
}

// A program folder with the register above and the form shown on it.
struct RunFixture {
    // The order of the members matters. The folder is built first, then prompts, then the form.
    // They are destroyed in reverse, so the form goes before the prompts it may have used and
    // before the folder that holds its database.
    TestAppFolder folder;
    ScriptedPrompts prompts;
    // Held by pointer so that the constructor can fill the register before the form exists.
    std::unique_ptr<TzcGetOld> form;

    // The register goes in before FormShow, so the category and department trees the form builds
    // already contain the fixture rows.
    RunFixture()
    {
        AddRegister(folder);
        form = std::make_unique<TzcGetOld>();
        form->FormShow();
    }
    // The default 2021-05-20 is month 16 for assets entered in 2020-01. That is the month the grid
    // and export figures below are worked out for.
    void Run(const QDate& month = QDate(2021, 5, 20))
    {
        // Sets the date box and calls the run handler directly, so Run does not go through the
        // action's typed-text check that runTakesTheTypedMonth exercises.
        form->Form()->dxbbDate->SetDate(month);
        form->actSearchExecute();
    }
    // The register replaced by 26 laptops of 291,100.00 coded by the pattern (%1 numbers them):
    // figures of six digits, totals of seven, enough rows for the vertical scroll bar.
    void Laptops(const QString& code)
    {
        // Removes every fixture asset, Z01 and the disposed X01 included, so only the laptops are
        // left to run on.
        folder.Exec(QStringLiteral("delete from Asset"));
        // code.arg(i, 4, 10, '0') pads the row number to four digits. "M%1" gives M0000 to M0025
        // (five characters), and "GD-2024-BG-00%1" gives 17 characters.
        for (int i = 0; i < 26; ++i)
            folder.Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcTypeID,zcUseDepID,IsClear,zcOldTypeID,zcAmount,"
                                       "zcCanValue,zcNetsalvage,zcUseYear,zcInZDate,zcYiZheJiu,zcGuiGe,zcQuantity,zcPrice) "
                                       "values('%1','笔记本电脑资产',4,12,0,39,291100,14555,5,8,'2020-01-15',0,'ThinkPad',1,"
                                       "291100)")
                            .arg(code.arg(i, 4, 10, QLatin1Char('0'))));
    }
    // The form shown at 1024x768 with the chooser's columns of these fields ticked, then run.
    void RunAt1024(const QStringList& ticked)
    {
        // Columns are ticked before the form is shown, so the first layout at 1024 pixels already
        // has to fit them.
        for (const QString& field : ticked) form->tvMain->SetColumnVisible(QStringLiteral("tvMain") + field, true);
        form->resize(1024, 768);
        form->show();
        // Waiting for the window to be exposed lets the grid get its real viewport width before
        // the run sizes the columns.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Run();
    }
    // Reads the codes from the form's query, so it reflects what the run selected and in which
    // order.
    QStringList Codes() { return Column(form->ADOQuery1, "zcCode"); }
    // Counts what the run stored, which the tests compare with what the grid shows.
    int StoredRows() { return folder.Scalar(QStringLiteral("select count(*) from GetJTOld")).toInt(); }
    void InstallTemplate()
    {
        // Copies the shipped template into the folder's Report directory, where printing looks for
        // it; printWithoutTemplateNamesTheFile leaves it out.
        const QString source = TestAppFolder::ShippedTemplate(QStringLiteral("AssetGetOld.rmf"));
        QVERIFY(QFile::copy(source, folder.File(QStringLiteral("Report/AssetGetOld.rmf"))));
    }
};

}  // namespace

// Each slot builds its own TestAppFolder, alone or through RunFixture, so no test sees the rows or
// settings of another.
class TestZcGetOld : public QObject {
    Q_OBJECT
private slots:
    // Sets up the depreciation options once for every slot and frees them in cleanupTestCase after
    // the last one.
    void initTestCase() { CreateGetOldOptions(); }
    void cleanupTestCase() { FreeGetOldOptions(); }

    // Opening the form asks nothing of a database that takes no change when nothing is to be
    // emptied or nothing may be.
    void showOnARefusingDatabaseSaysNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("rows");  // left by the last run
        // Each row pairs a way the database refuses writes with how many stored rows are already
        // there. The row count is checked afterwards to be unchanged.
        QTest::newRow("read-only file, last run's rows") << "read-only" << 1;
        QTest::newRow("read-only file, empty table") << "read-only" << 0;
        QTest::newRow("write lock of another program, empty table") << "lock" << 0;
    }
    void showOnARefusingDatabaseSaysNothing()
    {
        QFETCH(QString, fault);
        QFETCH(int, rows);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // With one stored row, showing the form on a read-only file must leave that row and stay
        // silent.
        if (rows) folder.Exec("insert into GetJTOld(ID,zcCode) values('{old}','A01')");
        const QString db = folder.File("tarvik.mdb");
        // Gives the owner write access back on every way out of the slot, a failed QVERIFY
        // included, so the folder's file can be removed afterwards.
        const auto writable = qScopeGuard([&] { QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner); });
        Connection other;
        if (fault == "lock") {
            // A second connection takes the write lock with BEGIN IMMEDIATE before the form opens.
            other.Open(db);
            other.Execute("BEGIN IMMEDIATE");
            // A 50 ms busy timeout makes the form's connection give up quickly instead of waiting
            // on the held lock.
            sqlite3_busy_timeout(DM->AdoConn.Handle(), 50);
        } else {
            // With write bits removed, the reconnect has to come up read-only, which the next line
            // checks before the form is shown.
            QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
            DM->Connect();
            QVERIFY(DM->AdoConn.ReadOnly());
        }
        TzcGetOld form;
        form.FormShow();
        // The lock is released before the row count is read through the folder, so that read is
        // not blocked.
        if (other.Connected()) other.RollbackTrans();
        QCOMPARE(prompts.Texts(), QStringList());
        QCOMPARE(folder.Scalar("select count(*) from GetJTOld").toInt(), rows);
    }

    void showOpensMaximisedOnTodayWithAnEmptyTable()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // A row left by an earlier run, to show that opening the form empties the table when it
        // can.
        folder.Exec("insert into GetJTOld(ID,zcCode) values('{old}','A01')");
        QString title;
        bool maximised = false, prior = true;
        QDate month;
        int rows = -1, stored = -1;
        // Captured before the form opens, so the date the form shows can be compared with the day
        // the test ran, even across midnight.
        const TodaySpan today;
        // ShowZcGetOld shows the form modally, so its state can only be read from inside the modal
        // callback, before it is closed.
        auto watch = OnNextModal([&](QWidget* w) {
            if (auto* form = qobject_cast<TzcGetOld*>(w)) {
                title = form->windowTitle();
                maximised = form->windowState() & Qt::WindowMaximized;
                month = form->Form()->dxbbDate->Date();
                prior = form->tvMain->ColumnVisible(QStringLiteral("tvMainYiZheJiu"));
                rows = form->tvMain->RowCount();
                // The stored count is read while the form is open, so it shows the table as
                // FormShow left it.
                stored = folder.Scalar("select count(*) from GetJTOld").toInt();
                // Closing through the form's own button ends the modal loop. Any other window is
                // closed too, so an unexpected dialog cannot hold the test.
                form->dxbbClose->click();
            } else {
                w->close();
            }
        });
        // Returns only after the modal loop the callback ended.
        TzcGetOld::ShowZcGetOld();
        QCOMPARE(title, QStringLiteral("计提折旧"));
        QVERIFY(maximised);
        COMPARE_TODAY(today, month, 0);
        QVERIFY(!prior);  // the prior depreciation column is hidden
        QCOMPARE(rows, 0);
        QCOMPARE(stored, 0);
        QVERIFY(prompts.messages.isEmpty());
    }

    // Later-inserted siblings come first: 车辆 (ID 5) before 办公设备 (ID 2) under the root, and 行政部
    // (14) before 财务部 (12) under the organisation.
    void treesHoldEveryRowNewestSiblingFirst()
    {
        RunFixture f;
        TreeList* types = f.form->dxbbzcTypeTree;
        // One root holds all categories, so choosing it in filters_data means no category filter.
        QCOMPARE(types->topLevelItemCount(), 1);
        QTreeWidgetItem* root = types->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("资产分类"));
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("车辆"));
        QCOMPARE(root->child(1)->text(0), QStringLiteral("办公设备"));
        QCOMPARE(Node(types, "电脑")->child(0)->text(0), QStringLiteral("笔记本"));
        // The organisation's own row is a node of the department tree.
        QTreeWidgetItem* organisation = f.form->dxbbDepTree->topLevelItem(0);
        QCOMPARE(organisation->text(0), QStringLiteral("本单位"));
        QCOMPARE(organisation->child(0)->text(0), QStringLiteral("行政部"));
        QCOMPARE(organisation->child(1)->text(0), QStringLiteral("财务部"));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("codes");
        // X01 is absent because it is disposed. Z01 is present with no filter, even though its
        // category, department and method rows do not exist.
        const QStringList all = {"A01", "A02", "A03", "B01", "C'1", "Z01"};
        QTest::newRow("none") << "" << "" << "" << all;
        // 办公设备 (2) takes in its descendants 电脑 (3) and 笔记本 (4), so A01, A02 and A03 match.
        QTest::newRow("category with descendants") << "办公设备" << "" << "" << QStringList{"A01", "A02", "A03"};
        QTest::newRow("inner category") << "电脑" << "" << "" << QStringList{"A02", "A03"};
        QTest::newRow("root category is no filter") << "资产分类" << "" << "" << all;
        QTest::newRow("department with descendants") << "" << "财务部" << "" << QStringList{"A01", "A02"};
        // 行政部 has no children, so only the assets booked to department 14 match.
        QTest::newRow("department alone") << "" << "行政部" << "" << QStringList{"A03", "B01"};
        QTest::newRow("category alone") << "车辆" << "" << "" << QStringList{"B01", "C'1"};
        QTest::newRow("organisation is no filter") << "" << "本单位" << "" << all;
        // Category and department combine: of 办公设备's three assets, only A03 is in 行政部.
        QTest::newRow("category and department") << "办公设备" << "行政部" << "" << QStringList{"A03"};
        // The typed code is trimmed and keeps its quote, so "  C'1 " must match C'1 without
        // breaking the SQL.
        QTest::newRow("code with a quote, trimmed") << "" << "" << "  C'1 " << QStringList{"C'1"};
        QTest::newRow("code in another case") << "" << "" << "a01" << QStringList{"A01"};
        // A disposed asset is left out even when its code is typed exactly.
        QTest::newRow("code of a disposed asset") << "" << "" << "X01" << QStringList{};
        // A code does not override the tree filters: A01 is not a vehicle, so nothing matches.
        QTest::newRow("code with filters that exclude it") << "车辆" << "" << "A01" << QStringList{};
    }

    // Each row checks both what the query shows and, through StoredRows, that the run stored
    // exactly the filtered assets and no others.
    void filters()
    {
        QFETCH(QString, category);
        QFETCH(QString, department);
        QFETCH(QString, code);
        QFETCH(QStringList, codes);
        RunFixture f;
        // The select handlers return true when they accept a node. A false here would mean the
        // caption in the data row was not found or was refused.
        if (!category.isEmpty()) QVERIFY(f.form->dxbbzcTypeCanSelectNode(Node(f.form->dxbbzcTypeTree, category)));
        if (!department.isEmpty()) QVERIFY(f.form->dxbbDepCanSelectNode(Node(f.form->dxbbDepTree, department)));
        f.form->Form()->dxbbzcCode->setText(code);
        f.Run();
        QCOMPARE(f.Codes(), codes);
        // Stored and shown rows agree in number, so the filter is applied when writing and not
        // only when displaying.
        QCOMPARE(f.StoredRows(), codes.size());
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void nodeWithoutCaptionKeepsTheChosenFilter()
    {
        RunFixture f;
        QVERIFY(f.form->dxbbzcTypeCanSelectNode(Node(f.form->dxbbzcTypeTree, "电脑")));
        // The filter for 电脑 holds its child's ID before its own: 4 for 笔记本, then 3.
        QCOMPARE(f.form->TypeFilterIDs, (QStringList{"4", "3"}));
        QTreeWidgetItem* unnamed = Node(f.form->dxbbzcTypeTree, "办公设备")->child(0);
        QCOMPARE(unnamed->text(0), QString());
        // A node without a caption is refused, and the filter, the ID list and the box's text all
        // keep the previous choice.
        QVERIFY(!f.form->dxbbzcTypeCanSelectNode(unnamed));
        QCOMPARE(f.form->TypeFilterIDs, (QStringList{"4", "3"}));
        QCOMPARE(f.form->Form()->dxbbzcType->text(), QStringLiteral("电脑"));
        // Choosing the root again lifts the filter.
        QVERIFY(f.form->dxbbzcTypeCanSelectNode(Node(f.form->dxbbzcTypeTree, "资产分类")));
        QVERIFY(f.form->TypeFilterIDs.isEmpty());
    }

    // Runs DepreciationRun directly on the connection, without the form, to check column by column
    // what it copies from Asset into GetJTOld.
    void rowCopiesTheAssetWithANewGuid()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // K1 fills every copied column. zcCanValue and zcPrice have more than four decimals, to
        // show the rounding in the stored copy.
        folder.Exec("insert into Asset(ID,zcCode,zcName,zcGuiGe,zcBornFactory,zcInZDate,zcUseYear,zcNetsalvage,zcCanValue,"
                    "zcQuantity,zcPrice,zcAmount,zcOldTypeID,zcUseDepID,zcUsePersonID,zcTypeID,zcSourceID,zcMemo,Maker,zcYiZheJiu) "
                    "values(7,'K1','桌子','1.2m','某厂','2020-01-15',5,5,30.12346,2,300.00004,600,39,3,4,2,1,'备注','01',12.5)");
        // K2 leaves every copied column NULL, to show what each one becomes in the copy.
        folder.Exec("insert into Asset(ID,zcCode,zcName,zcGuiGe,zcInZDate,zcUseYear,zcNetsalvage,zcCanValue,zcQuantity,"
                    "zcPrice,zcAmount,zcOldTypeID,zcUseDepID,zcTypeID,zcYiZheJiu) "
                    "values(8,'K2',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL)");
        // An empty filter list means every asset not disposed is run; here that is K1 and K2.
        DepreciationRun(DM->AdoConn).Execute(QDate(2021, 5, 1), {});
        QVERIFY(prompts.messages.isEmpty());

        // Reads one expression from the stored row of a code. The code is pasted into the SQL, so
        // the codes here must not contain quotes.
        const auto row = [&](const QString& code, const QString& columns) {
            return folder.Scalar(QStringLiteral("select %1 from GetJTOld where zcCode='%2'").arg(columns, code));
        };
        // Figures are stored as reals rounded to four decimals: 30.12346 becomes 30.1235,
        // 300.00004 becomes 300.0, and the rate 5 reads back as 5.0. Text and IDs pass through
        // unchanged.
        QCOMPARE(row("K1", "zcID||'|'||zcName||'|'||zcGuiGe||'|'||zcInZDate||'|'||zcUseYear||'|'||zcNetsalvage||'|'||zcCanValue"
                           "||'|'||zcQuantity||'|'||zcPrice||'|'||zcAmount||'|'||zcOldTypeID||'|'||zcTypeID||'|'||zcUseDepID||'|'||YiZheJiu"),
                 QStringLiteral("7|桌子|1.2m|2020-01-15|5|5.0|30.1235|2.0|300.0|600.0|39|2|3|12.5"));
        // Columns the run does not write stay empty.
        QCOMPARE(row("K1", "count(*)"), QStringLiteral("1"));
        // coalesce returns 'none' only if every listed column is NULL. K1 has zcBornFactory,
        // zcMemo and Maker in Asset, so those are not copied.
        QCOMPARE(row("K1", "coalesce(zcBornFactory,zcOutFactoryDate,zcUsePersonID,zcSourceID,zcUseInfoID,zcSaveAddress,"
                           "zcJLUnitID,zcMemo,Maker,MakeTime,'none')"),
                 QStringLiteral("none"));
        // Nulls become an empty text, zero, or day 0 for a date.
        QCOMPARE(row("K2", "zcID||'|'||zcName||'|'||zcGuiGe||'|'||zcInZDate||'|'||zcUseYear||'|'||zcNetsalvage||'|'||zcCanValue"
                           "||'|'||zcQuantity||'|'||zcPrice||'|'||zcAmount||'|'||zcOldTypeID||'|'||zcTypeID||'|'||zcUseDepID||'|'||YiZheJiu"),
                 QStringLiteral("8|||1899-12-30|0|0.0|0.0|0.0|0.0|0.0|0|0|0|0.0"));

        // A GUID in braces with upper-case hex digits, the form each new ID must take.
        const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        const QString first = row("K1", "ID"), second = row("K2", "ID");
        QVERIFY2(guid.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(guid.match(second).hasMatch(), qPrintable(second));
        // Compared as text, K1's ID sorts before K2's. This is the order the check relies on for
        // rows written one after the other.
        QVERIFY(first < second);  // in the order the rows were written
        // The run reads the register without adding to or removing from it.
        QCOMPARE(folder.Scalar("select count(*) from Asset"), QStringLiteral("2"));  // the register is only read
    }

    void computedColumns_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("years");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("prior");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("expected");  // CurrMonth|CurrYear|ThisMonthMoney|LeiJiMoney|JingValue
        // Counted from the entry month 2020-01: 2021-05 is month 16, 2023-05 month 40, and 2025-02
        // month 61, one past a five-year life.
        const QDate m16(2021, 5, 31), m40(2023, 5, 1), m61(2025, 2, 28);
        // Straight line: (600 − 5 %) / 60 months = 570 / 60 = 9.5 a month. 16 months make 152,
        // leaving 448. Month 16 is in year 2.
        QTest::newRow("straight line") << 39 << 5 << 600.0 << 5.0 << 0.0 << m16 << "16|2|9.5|152.0|448.0";
        // Sum of the years' digits: year 1 takes 570 × 5/15 = 190, and year 2 takes 570 × 4/15 =
        // 152, or 12.6667 a month. Month 16 reaches 190 + 4 × 12.6667 = 240.6667.
        QTest::newRow("sum of the years' digits") << 40 << 5 << 600.0 << 5.0 << 0.0 << m16 << "16|2|12.6667|240.6667|359.3333";
        // Double-declining at 2/5 a year: year 1 takes 240, and year 2 takes 360 × 0.4 = 144, or
        // 12 a month. Month 16 reaches 240 + 4 × 12 = 288, leaving 312.
        QTest::newRow("double-declining balance") << 41 << 5 << 600.0 << 5.0 << 0.0 << m16 << "16|2|12.0|288.0|312.0";
        // 570 / 24 = 23.75 a month, and 16 of them make 380, as the straight line would give.
        QTest::newRow("double-declining over 2 years is straight") << 41 << 2 << 600.0 << 5.0 << 0.0 << m16 << "16|2|23.75|380.0|220.0";
        // In the first month the two methods differ: double-declining would take 50.
        QTest::newRow("double-declining over 2 years, first month") << 41 << 2 << 600.0 << 5.0 << 0.0 << QDate(2020, 2, 1)
                                                                    << "1|1|23.75|23.75|576.25";
        // Above two years the first month is double-declining already: 600 × 2/3 / 12.
        QTest::newRow("double-declining over 3 years, first month")
            << 41 << 3 << 600.0 << 5.0 << 0.0 << QDate(2020, 2, 1) << "1|1|33.3333|33.3333|566.6667";
        // Years 1 to 3 take 240 + 144 + 86.4 = 470.4. The last two years share 600 − 470.4 − 50
        // prior − 30 residual = 49.6, which is 24.8 a year or 2.0667 a month. Month 40 is the
        // fourth month of year 4, so the total is 50 + 470.4 + 4 × 2.0667 = 528.6667.
        QTest::newRow("double-declining with prior") << 41 << 5 << 600.0 << 5.0 << 50.0 << m40 << "40|4|2.0667|528.6667|71.3333";
        // Past 60 months nothing more is taken, and the total stops at 570, leaving the 30
        // residual.
        QTest::newRow("past the useful life") << 39 << 5 << 600.0 << 5.0 << 0.0 << m61 << "61|6|0.0|570.0|30.0";
        // Without a known method, the prior amount is not carried into LeiJiMoney: both figures
        // are 0 and the net value is the full 600.
        QTest::newRow("no method") << 0 << 5 << 600.0 << 5.0 << 50.0 << m16 << "16|2|0.0|0.0|600.0";
        QTest::newRow("unknown method") << 99 << 5 << 600.0 << 5.0 << 50.0 << m16 << "16|2|0.0|0.0|600.0";
        // Before the entry month the counters are 0 and the total is only the prior 50, so the net
        // value is 550.
        QTest::newRow("month before entry") << 39 << 5 << 600.0 << 5.0 << 50.0 << QDate(2019, 12, 1) << "0|0|0.0|50.0|550.0";
        // The entry month itself is month 0 of year 1 and takes nothing.
        QTest::newRow("month of entry") << 39 << 5 << 600.0 << 5.0 << 0.0 << QDate(2020, 1, 1) << "0|1|0.0|0.0|600.0";
        // 1/32 a month: exact halves of the fourth decimal go to the even neighbour.
        QTest::newRow("halves to even") << 39 << 1 << 0.375 << 0.0 << 0.0 << QDate(2020, 2, 1) << "1|1|0.0312|0.0312|0.3438";
    }

    void computedColumns()
    {
        QFETCH(int, method);
        QFETCH(int, years);
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, prior);
        QFETCH(QDate, month);
        QFETCH(QString, expected);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // One asset entered 2020-01-15, with only the fields the computation reads. QString::arg
        // prints the doubles in its default form, such as 600 and 5.
        folder.Exec(QStringLiteral("insert into Asset(zcCode,zcOldTypeID,zcUseYear,zcAmount,zcNetsalvage,zcYiZheJiu,zcInZDate) "
                                   "values('K',%1,%2,%3,%4,%5,'2020-01-15')")
                        .arg(method).arg(years).arg(amount).arg(rate).arg(prior));
        // The table is empty beforehand, so the single stored row is the one this run wrote.
        DepreciationRun(DM->AdoConn).Execute(month, {});
        QCOMPARE(folder.Scalar("select CurrMonth||'|'||CurrYear||'|'||ThisMonthMoney||'|'||LeiJiMoney||'|'||JingValue from GetJTOld"),
                 expected);
    }

    // A second run with a code filter replaces all six earlier rows with the one A01 row for the
    // new month.
    void rerunReplacesTheRows()
    {
        RunFixture f;
        f.Run();
        QCOMPARE(f.StoredRows(), 6);
        const QString oldID = f.folder.Scalar("select ID from GetJTOld where zcCode='A01'");
        f.form->Form()->dxbbzcCode->setText("A01");
        // 2022-01 is 24 months after the 2020-01 entry.
        f.Run(QDate(2022, 1, 1));
        QCOMPARE(f.StoredRows(), 1);
        QCOMPARE(f.folder.Scalar("select CurrMonth from GetJTOld"), QStringLiteral("24"));
        // The replacing row gets a fresh GUID rather than keeping the earlier one.
        QVERIFY(f.folder.Scalar("select ID from GetJTOld") != oldID);
        QCOMPARE(f.Codes(), QStringList{"A01"});
    }

    // The month is the whole date typed over the box's selected text, in any of the usual ways;
    // an empty or incomplete date is refused and the last run's rows stay, whether or not the box
    // was left first.
    void runTakesTheTypedMonth_data()
    {
        // The typed text is compared in the run, not the value the date box parsed. The last four
        // rows must all be refused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("month");
        QTest::newRow("a whole date") << "2022-01-12" << QDate(2022, 1, 12);
        QTest::newRow("a whole date without zeros") << "2022-1-3" << QDate(2022, 1, 3);
        QTest::newRow("digits only") << "20220112" << QDate(2022, 1, 12);
        QTest::newRow("with slashes") << "2022/1/12" << QDate(2022, 1, 12);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("year and month") << "2022-01" << QDate();
        QTest::newRow("year and month as digits") << "202201" << QDate();
        QTest::newRow("a day that does not exist") << "2022-02-30" << QDate();
    }
    // Types into the box's own line edit and triggers the action, the path a clerk takes, rather
    // than calling SetDate.
    void runTakesTheTypedMonth()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, month);
        RunFixture f;  // the box shows today
        auto* edit = f.form->Form()->dxbbDate->findChild<QLineEdit*>();
        QVERIFY(edit);
        const auto runTyped = [&](const QString& text) {
            edit->selectAll();
            // keyClicks with an empty text types nothing, so Delete is pressed to clear the
            // selection first.
            if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            f.form->actSearch->trigger();
        };
        // A first accepted run gives the rows that a refused run must leave in place.
        runTyped(QStringLiteral("2021-05-20"));
        QCOMPARE(f.form->RunMonth(), QDate(2021, 5, 20));
        // All the months in one text, to compare whole runs before and after.
        const QString lastRun = f.folder.Scalar("select group_concat(CurrMonth) from GetJTOld");

        runTyped(typed);
        if (month.isValid()) {
            QCOMPARE(f.prompts.Texts(), QStringList());
            QCOMPARE(f.form->RunMonth(), month);
            // Every accepted date in the data falls in 2022-01, which is month 24 for A01.
            QCOMPARE(f.folder.Scalar("select CurrMonth from GetJTOld where zcCode='A01'"), QStringLiteral("24"));
        } else {
            QCOMPARE(f.prompts.Texts(), QStringList{"请输入完整的计提月份（年-月-日）！"});
            QCOMPARE(f.form->RunMonth(), QDate(2021, 5, 20));
            QCOMPARE(f.folder.Scalar("select group_concat(CurrMonth) from GetJTOld"), lastRun);
            // Left, the box keeps the text, and the run refuses it again.
            f.prompts.Reset();
            // Sends the signal the box emits when focus leaves, to check that leaving does not
            // rewrite or accept the incomplete text.
            emit edit->editingFinished();
            QCOMPARE(edit->text(), typed);
            f.form->actSearch->trigger();
            QCOMPARE(f.prompts.Texts(), QStringList{"请输入完整的计提月份（年-月-日）！"});
            QCOMPARE(f.form->RunMonth(), QDate(2021, 5, 20));
        }
    }

    // Runs on the fixture register for month 16 and checks the query's columns and the grid's
    // footers against figures worked out by hand.
    void gridShowsNamesInCodeOrderWithTotals()
    {
        RunFixture f;
        f.Run();
        // The same rows, order and totals whether the rows are held or read as they are shown.
        QCOMPARE(f.form->ADOQuery1.GridMode(), GridMode::ListThreshold() < 6);
        QCOMPARE(f.Codes(), (QStringList{"A01", "A02", "A03", "B01", "C'1", "Z01"}));
        // Z01's category 99 has no row, so its name is empty instead of the row being dropped.
        QCOMPARE(Column(f.form->ADOQuery1, "TypeName"), (QStringList{"办公设备", "电脑", "笔记本", "车辆", "车辆", ""}));
        // C'1 has department 0 and Z01 department 99, neither of which exists, so both names are
        // empty.
        QCOMPARE(Column(f.form->ADOQuery1, "DepName"), (QStringList{"财务部", "会计室", "行政部", "行政部", "", ""}));
        QCOMPARE(Column(f.form->ADOQuery1, "OldTypeName"),
                 (QStringList(3, "平均年限法") << "双倍余额递减法" << "双倍余额递减法" << ""));
        // Month 16: B01 24 this month and 576 in all; C'1 47.5 a month, 760 in all.
        QCOMPARE(Column(f.form->ADOQuery1, "ThisMonthMoney"), (QStringList{"19", "19", "19", "24", "47.5", "0"}));
        // Straight line: 1140 / 60 = 19 a month, 304 after 16 months. B01 at 2/5 a year takes 480
        // in year 1 and 24 a month in year 2, so 480 + 4 × 24 = 576. C'1 gives 16 × 47.5 = 760.
        QCOMPARE(Column(f.form->ADOQuery1, "LeiJiMoney"), (QStringList{"304", "304", "304", "576", "760", "0"}));
        DataGrid* grid = f.form->tvMain;
        QCOMPARE(grid->RowCount(), 6);
        // Three straight-line assets at 19 a month for 16 months, B01, C'1, and Z01 without depreciation.
        QCOMPARE(grid->FooterText("tvMainTypeName"), QStringLiteral("共计【6】条记录"));
        // Six assets of 1200 each, with two decimals and thousands separators.
        QCOMPARE(grid->FooterText("tvMainzcAmount"), QStringLiteral("7,200.00"));
        QCOMPARE(grid->FooterText("tvMainzcCanValue"), QStringLiteral("360.00"));
        // 3 × 19 + 24 + 47.5 + 0 = 128.5.
        QCOMPARE(grid->FooterText("tvMainThisMonthMoney"), QStringLiteral("128.50"));
        // 3 × 304 + 576 + 760 = 2248, and the net value is 7200 − 2248 = 4952.
        QCOMPARE(grid->FooterText("tvMainLeiJiMoney"), QStringLiteral("2,248.00"));
        QCOMPARE(grid->FooterText("tvMainJingValue"), QStringLiteral("4,952.00"));

        // A code that matches nothing empties the grid, and the count footer shows 0.
        f.form->Form()->dxbbzcCode->setText("nothing");
        f.Run();
        QCOMPARE(grid->RowCount(), 0);
        QCOMPARE(grid->FooterText("tvMainTypeName"), QStringLiteral("共计【0】条记录"));
    }

    // At 1024 pixels, with enough rows for the vertical scroll bar, the columns still fill the
    // grid; the name, the entry date, every figure and every total stand whole.
    void gridAt1024KeepsNamesDatesAndMoneyReadable_data()
    {
        // Two heights, so the check holds both when the rows overflow and when there is more room.
        QTest::addColumn<int>("height");
        QTest::newRow("1024x640") << 640;
        QTest::newRow("1024x768") << 768;
    }
    void gridAt1024KeepsNamesDatesAndMoneyReadable()
    {
        QFETCH(int, height);
        RunFixture f;
        // Twenty assets of 491,100.00 each: figures of six digits, totals of seven.
        for (int i = 0; i < 20; ++i)
            f.folder.Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcTypeID,zcUseDepID,IsClear,zcOldTypeID,zcAmount,"
                                         "zcCanValue,zcNetsalvage,zcUseYear,zcInZDate,zcYiZheJiu) "
                                         "values('M%1','笔记本电脑资产',4,12,0,39,491100,24555,5,8,'2020-01-15',0)")
                              .arg(i, 2, 10, QLatin1Char('0')));
        // Sized before showing, so the first layout already runs at 1024 pixels.
        f.form->resize(1024, height);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        f.Run();
        DataGrid* grid = f.form->tvMain;
        // QTRY_VERIFY retries while the scroll bar appears after the layout pass. The width checks
        // assume the narrower viewport.
        QTRY_VERIFY(grid->View()->verticalScrollBar()->isVisible());
        QHeaderView* header = grid->View()->horizontalHeader();
        const QFontMetrics metrics = grid->View()->fontMetrics();
        int total = 0;
        // Adds up the shown columns only. Equal to the viewport width means the columns fill the
        // grid without a sideways scroll.
        for (int c = 0; c < grid->ColumnCount(); ++c) total += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        QCOMPARE(total, grid->View()->viewport()->width());
        const int name = grid->ColumnByName(QStringLiteral("tvMainzcName"));
        const int date = grid->ColumnByName(QStringLiteral("tvMainzcInZDate"));
        const int method = grid->ColumnByName(QStringLiteral("tvMainOldTypeName"));
        // Each width must exceed the text's advance. The 6 pixels leave room for the cell margins,
        // so the text is not elided.
        QVERIFY(header->sectionSize(name) > metrics.horizontalAdvance(QStringLiteral("笔记本电脑资产")));
        QVERIFY(header->sectionSize(date) > metrics.horizontalAdvance(grid->Model()->CellText(0, date)) + 6);
        QVERIFY(header->sectionSize(method) > metrics.horizontalAdvance(QStringLiteral("双倍余额递减法")) + 6);
        // 20 × 491,100 = 9,822,000, plus the six fixture assets at 1200, gives 9,829,200.00.
        QCOMPARE(grid->FooterText(QStringLiteral("tvMainzcAmount")), QStringLiteral("9,829,200.00"));
        for (const char* money : {"zcAmount", "zcCanValue", "ThisMonthMoney", "LeiJiMoney", "JingValue"}) {
            const QString column = QStringLiteral("tvMain") + QLatin1String(money);
            const int c = grid->ColumnByName(column);
            for (int row = 0; row < grid->RowCount(); ++row) {
                const QString figure = grid->Model()->CellText(row, c);
                // Every row is checked, so the widest figure in a column decides the result, not
                // the first.
                QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(figure) + 6, qPrintable(column + u' ' + figure));
            }
            // The footer text that is drawn must equal the computed total, so a narrow column
            // cannot show it cut or elided.
            QCOMPARE(grid->ShownFooterText(column), grid->FooterText(column));
        }
    }

    // At 1024x768 the code and the name of every row stand whole, short codes or long, also with
    // the chooser's columns shown; the money shows "￥". The columns fill the grid while their
    // least widths fit it, else the grid scrolls sideways. A dragged border widens its column, and
    // the others give way as far as their least widths let them.
    void gridAt1024KeepsCodesReadable_data()
    {
        // The two code lengths are 5 and 17 characters, as the Laptops padding gives.
        QTest::addColumn<QString>("code");  // the pattern of the codes; %1 numbers the rows
        QTest::addColumn<bool>("chooserColumns");
        QTest::addColumn<bool>("fits");
        QTest::newRow("5 characters") << QStringLiteral("M%1") << false << true;
        QTest::newRow("17 characters") << QStringLiteral("GD-2024-BG-00%1") << false << false;
        QTest::newRow("5 characters, chooser columns") << QStringLiteral("M%1") << true << false;
        QTest::newRow("17 characters, chooser columns") << QStringLiteral("GD-2024-BG-00%1") << true << false;
    }
    void gridAt1024KeepsCodesReadable()
    {
        QFETCH(QString, code);
        QFETCH(bool, chooserColumns);
        QFETCH(bool, fits);
        RunFixture f;
        f.Laptops(code);
        DataGrid* grid = f.form->tvMain;
        // The chooser columns add four more to the default set. With them, even the short codes no
        // longer fit and the grid must scroll.
        f.RunAt1024(chooserColumns ? QStringList{"zcNetsalvage", "zcQuantity", "zcPrice", "DepName"} : QStringList());
        QCOMPARE(grid->RowCount(), 26);
        QHeaderView* header = grid->View()->horizontalHeader();
        const QFontMetrics metrics = grid->View()->fontMetrics();
        const auto width = [&](const char* field) {
            return header->sectionSize(grid->ColumnByName(QStringLiteral("tvMain") + QLatin1String(field)));
        };
        const auto shownTotal = [&] {
            int total = 0;
            for (int c = 0; c < grid->ColumnCount(); ++c) total += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
            return total;
        };
        QTRY_VERIFY(grid->View()->verticalScrollBar()->isVisible());
        const int room = grid->View()->viewport()->width();
        // Fitting means the shown columns fill the viewport exactly. Otherwise their sum must
        // exceed it and the horizontal scroll bar must show.
        if (fits)
            QCOMPARE(shownTotal(), room);
        else
            QTRY_VERIFY(shownTotal() > room && grid->View()->horizontalScrollBar()->isVisible());
        for (int row = 0; row < grid->RowCount(); ++row)
            for (const char* field : {"zcCode", "zcName"}) {
                const QString text =
                    grid->Model()->CellText(row, grid->ColumnByName(QStringLiteral("tvMain") + QLatin1String(field)));
                // Codes and names are checked on every row, because a cut code would be unreadable
                // on the row it is on.
                QVERIFY2(width(field) > metrics.horizontalAdvance(text) + 6, qPrintable(text));
            }
        for (const char* field : {"zcCode", "zcName", "CurrMonth", "CurrYear"}) {
            const QString caption = grid->ColumnCaption(QStringLiteral("tvMain") + QLatin1String(field));
            // Captions are measured with the header's font, which may differ from the cells' font.
            QVERIFY2(width(field) > header->fontMetrics().horizontalAdvance(caption), qPrintable(caption));
        }
        for (const char* money : {"zcAmount", "zcCanValue", "ThisMonthMoney", "LeiJiMoney", "JingValue"}) {
            const QString column = QStringLiteral("tvMain") + QLatin1String(money);
            // Money cells are expected to begin with the ￥ sign in every shown money column.
            QVERIFY(grid->Model()->CellText(0, grid->ColumnByName(column)).startsWith(u'￥'));
            QCOMPARE(grid->ShownFooterText(column), grid->FooterText(column));
        }

        // The clerk drags the right border of 资产编码 40 pixels to the right: the others narrow
        // down to their least widths, the grid scrolls for the rest.
        const int column = grid->ColumnByName(QStringLiteral("tvMainzcCode"));
        const int before = width("zcCode");
        // The least width of each other shown column is the larger of its own minWidth and the
        // header's minimum section size. The sum is how far the others can give way.
        int othersLeast = 0;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (c != column && !header->isSectionHidden(c))
                othersLeast += std::max(grid->Column(grid->ColumnName(c)).minWidth, header->minimumSectionSize());
        // One pixel inside the right edge of the code column's section, halfway down the header,
        // where a press grabs the border.
        const QPoint border(header->sectionViewportPosition(column) + before - 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
        // The drag moves in two steps of 20, so the header sees intermediate moves before the
        // release at +40.
        QTest::mouseMove(header->viewport(), border + QPoint(20, 0));
        QTest::mouseMove(header->viewport(), border + QPoint(40, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(40, 0));
        QCOMPARE(width("zcCode"), before + 40);
        // The dragged column keeps its 40 extra pixels. The total is the larger of the viewport
        // width and the others' least widths plus the new width, so the others never shrink past
        // their minimum.
        QCOMPARE(shownTotal(), std::max(room, othersLeast + before + 40));
    }

    // At 1024x768 with 净残率, 数量 and 单价 ticked, every column shows its header whole and every
    // number stands whole, the widest figure a negative one or not; 规格 keeps its header's width
    // however long the 规格 texts are. Codes and names stand whole up to a cap; longer ones
    // widen their columns only up to it, and the grid scrolls sideways rather than squeeze the others.
    void gridAt1024ShowsEveryHeaderAndNumberWhole_data()
    {
        // Each entry is an SQL statement run after Laptops and before the run, to change single
        // rows into wide, negative or long cases.
        QTest::addColumn<QStringList>("changes");  // statements run on the 26 assets before the run
        QTest::addColumn<bool>("longIdentifiers");
        QTest::newRow("plain figures") << QStringList() << false;
        QTest::newRow("wide and negative figures")
            << QStringList{"update Asset set zcQuantity=1234.5 where zcCode='M0001'",
                           "update Asset set zcQuantity=-12345.75 where zcCode='M0006'",
                           "update Asset set zcNetsalvage=-12.5 where zcCode='M0002'",
                           "update Asset set zcAmount=-491100, zcCanValue=-24555 where zcCode='M0003'",
                           "update Asset set zcPrice=1234567.89, zcUseYear=120 where zcCode='M0004'",
                           "update Asset set zcInZDate='1990-01-15' where zcCode='M0005'",
                           "update Asset set zcCode='GD-2024-BG-0007' where zcCode='M0007'",
                           "update Asset set zcName='笔记本电脑资产及扩展坞' where zcCode='M0008'"}
            << false;
        // Prefixing every code keeps the codes distinct while making each one far longer than a
        // column cap.
        QTest::newRow("long codes, names and 规格 texts")
            << QStringList{"update Asset set zcCode='GD-2024-BANGONG-SHEBEI-DIANNAO-'||zcCode, "
                           "zcName='财务部会计室使用的笔记本电脑及其扩展坞与显示器', zcGuiGe='联想ThinkPad X1 Carbon 第十一代 i7 32G 1T'"}
            << true;
    }
    void gridAt1024ShowsEveryHeaderAndNumberWhole()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, longIdentifiers);
        RunFixture f;
        f.Laptops(QStringLiteral("M%1"));
        // These changes run after Laptops, so they act on the 26 rows coded M0000 to M0025.
        for (const QString& change : changes) f.folder.Exec(change);
        DataGrid* grid = f.form->tvMain;
        f.RunAt1024({"zcNetsalvage", "zcQuantity", "zcPrice"});
        QCOMPARE(grid->RowCount(), 26);
        QHeaderView* header = grid->View()->horizontalHeader();
        // Header margins on both sides, from the style, as a section needs them to show its
        // caption uncut.
        const int headerMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const QString caption = grid->ColumnCaption(grid->ColumnName(c));
            // Every shown column, not only the ticked ones, must be at least as wide as its
            // caption plus both margins.
            QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(caption) + headerMargins,
                     qPrintable(caption));
        }
        const QFontMetrics metrics = grid->View()->fontMetrics();
        // Numeric columns, the three ticked ones included, must all be shown, and each figure of
        // each row must stand whole.
        for (const char* field : {"zcUseYear", "zcAmount", "zcCanValue", "ThisMonthMoney", "LeiJiMoney", "JingValue", "CurrMonth",
                                  "CurrYear", "zcNetsalvage", "zcQuantity", "zcPrice"}) {
            const int c = grid->ColumnByName(QStringLiteral("tvMain") + QLatin1String(field));
            QVERIFY(!header->isSectionHidden(c));
            for (int row = 0; row < grid->RowCount(); ++row) {
                const QString figure = grid->Model()->CellText(row, c);
                QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(figure) + 6,
                         qPrintable(QLatin1String(field) + u' ' + figure));
            }
        }
        const int room = grid->View()->viewport()->width();
        int total = 0;
        for (int c = 0; c < grid->ColumnCount(); ++c) total += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        // The columns never leave part of the viewport empty. When they overflow, the sideways
        // scroll bar must appear.
        QVERIFY(total >= room);
        if (total > room) QTRY_VERIFY(grid->View()->horizontalScrollBar()->isVisible());
        for (const char* field : {"zcCode", "zcName"}) {
            const QString name = QStringLiteral("tvMain") + QLatin1String(field);
            const int c = grid->ColumnByName(name);
            // With long identifiers, the text is wider than the column's least width, which shows
            // that widening stops at a cap. The rows are then not checked for fitting whole.
            if (longIdentifiers) {
                const QString text = grid->Model()->CellText(0, c);
                QVERIFY2(grid->Column(name).minWidth < metrics.horizontalAdvance(text), qPrintable(text));
                continue;
            }
            for (int row = 0; row < grid->RowCount(); ++row) {
                const QString text = grid->Model()->CellText(row, c);
                QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(text) + 6, qPrintable(text));
            }
        }
    }

    // The run's rows are read once, to be shown: sizing the columns reads nothing more from them.
    void runReadsItsRowsOnlyToShowThem()
    {
        // Traces every statement the connection runs during one search, to check that sizing the
        // columns runs no extra reads of GetJTOld.
        RunFixture f;
        QStringList statements;
        sqlite3* db = DM->AdoConn.Handle();
        // A lambda without captures converts to the plain function pointer that sqlite3_trace_v2
        // takes, and the list is passed as the context instead.
        const auto trace = [](unsigned, void* context, void*, void* sql) {
            // For SQLITE_TRACE_STMT, the fourth argument is the statement's SQL text.
            static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(sql)));
            return 0;
        };
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, &statements);
        // Declared after the list, so the trace is removed before the list it appends to is
        // destroyed.
        const auto untrace = qScopeGuard([db] { sqlite3_trace_v2(db, 0, nullptr, nullptr); });
        f.Run();
        QCOMPARE(f.form->tvMain->RowCount(), 6);
        // The display query is recognised by its "b.Caption as TypeName" column, and it must have
        // run at least once.
        QVERIFY(statements.filter(QStringLiteral("b.Caption as TypeName")).size() >= 1);
        for (const QString& sql : statements.filter(QStringLiteral("GetJTOld"), Qt::CaseInsensitive)) {
            const QString head = sql.simplified().section(u' ', 0, 0).toLower();
            // Every statement that names GetJTOld must be the run's delete, its inserts, or the
            // display query. Any other read of the table fails here.
            QVERIFY2(head == u"delete" || head == u"insert" || sql.contains(QStringLiteral("b.Caption as TypeName")),
                     qPrintable(sql));
        }
    }

    // Exports three times and reads the files back with openpyxl, to check the captions, the row
    // values and the number formats.
    void exportWritesTheVisibleColumns()
    {
        RunFixture f;
        const QString empty = f.folder.File("empty.xlsx"), rows = f.folder.File("rows.xlsx");
        // The save prompts take these answers in order, and the empty third one cancels that
        // export.
        f.prompts.choices = {empty, rows, QString()};
        // Before any run there are no rows, and the export writes only the caption row.
        f.form->actExport->trigger();  // before the first run: the captions alone
        f.form->Form()->dxbbzcCode->setText("A02");
        f.Run();
        f.form->actExport->trigger();
        f.form->actExport->trigger();  // cancelled
        QVERIFY(f.prompts.messages.isEmpty());

        // Fourteen captions, one for each shown grid column. The hidden prior-depreciation column
        // is not among them.
        const QStringList captions = {"资产类别", "资产编码", "资产名称", "规格", "折旧方法", "入账日期", "使用年限",
                                      "原值", "残值", "本月折旧", "累计折旧", "净值", "月份", "年份"};
        QCOMPARE(ReadWorkbook(empty), QList<QStringList>{captions});
        const QList<QStringList> sheet = ReadWorkbook(rows);
        QCOMPARE(sheet.size(), 2);
        QCOMPARE(sheet[0], captions);
        // A02 in month 16: 1200 − 304 = 896 net. Every number reads as a float because of
        // ReadWorkbook's conversion.
        QCOMPARE(sheet[1], (QStringList{"电脑", "A02", "资产A02", "", "平均年限法", "2020-01-15", "5.0", "1200.0", "60.0", "19.0",
                                        "304.0", "896.0", "16.0", "2.0"}));  // months and years as numbers
        // Money with two decimals and thousands separators; the other numbers as they are.
        const QList<QStringList> formats = RunPythonRows(
            QStringLiteral("import json, sys, openpyxl\n"
                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                           "print(json.dumps([[c.number_format for c in ws[2]]]))\n"),
            rows);
        // mid(6) starts at 使用年限. The five money columns use "#,##0.00", and the years, month and
        // year columns keep "General".
        QCOMPARE(formats.value(0).mid(6), (QStringList{"General", "#,##0.00", "#,##0.00", "#,##0.00", "#,##0.00", "#,##0.00",
                                                       "General", "General"}));
    }

    // Printing without rows, before a run and after an empty one, must open no window and must
    // show the refusal once each time.
    void printRefusedWithoutRows()
    {
        RunFixture f;
        f.InstallTemplate();
        // OpensModal returns what was opened while the call ran, so an empty list means printing
        // was refused before any preview.
        QCOMPARE(OpensModal([&] { f.form->actPrintExecute(); }), QStringList());  // before the first run
        f.form->Form()->dxbbzcCode->setText("nothing");
        f.Run();
        QCOMPARE(OpensModal([&] { f.form->actPrintExecute(); }), QStringList());
        const QString refusal = QStringLiteral("没有相关的固定资产信息，请查询出数据再执行打印报表操作！");
        QCOMPARE(f.prompts.Texts(), (QStringList{refusal, refusal}));
        // The refusal is informational, not an error.
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
    }

    // Without InstallTemplate the template file is missing. The single error must name its full
    // path in the folder.
    void printWithoutTemplateNamesTheFile()
    {
        RunFixture f;
        f.Run();
        QCOMPARE(OpensModal([&] { f.form->actPrintExecute(); }), QStringList());
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(f.prompts.LastText().contains(f.folder.File("Report/AssetGetOld.rmf")), qPrintable(f.prompts.LastText()));
    }

    void printPreviewsTheRowsUnderTheTitle()
    {
        RunFixture f;
        f.InstallTemplate();
        // The company name feeds the report title and is cleared after printing, so other tests do
        // not inherit it.
        CompanyInfoRec.Name = QStringLiteral("测试单位");
        // 财务部 with its child 会计室 selects A01 and A02, the two rows the preview must list.
        QVERIFY(f.form->dxbbDepCanSelectNode(Node(f.form->dxbbDepTree, "财务部")));
        f.Run();
        QStringList texts;
        int pages = 0;
        bool editable = false;
        auto watch = OnNextModal([&](QWidget* w) {
            if (auto* preview = qobject_cast<ReportPreview*>(w)) {
                // The preview is finished before its texts are read, so every band of the report
                // is prepared.
                preview->FinishPreparation();
                texts = preview->Prepared().Texts(0);
                pages = preview->Prepared().PageCount();
                editable = preview->IsEditable();
            }
            w->close();
        });
        f.form->actPrintExecute();
        // Cleared before the checks, so a failing QVERIFY does not leave the name set.
        CompanyInfoRec = {};
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(pages, 1);
        QVERIFY(editable);  // the prepared report may be edited in the preview
        // Two assets: 2 × 1200 = 2,400.00 in amount and 2 × 304 = 608.00 depreciated so far, all
        // on one page.
        for (const char* text : {"测试单位固定资产计提折旧报表", "(计提年月：2021年05月)", "A01", "A02", "会计室",
                                 "合计（共2项）", "2,400.00", "608.00", "第1页 共1页"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    }

    // Every heading and value of the report stands whole in its cell, the longest method name
    // included.
    void reportCellsHoldTheirTextsWhole()
    {
        RunFixture f;
        f.InstallTemplate();
        f.Run();
        QStringList cut;
        bool method = false;
        auto watch = OnNextModal([&](QWidget* w) {
            if (auto* preview = qobject_cast<ReportPreview*>(w)) {
                preview->FinishPreparation();
                // A 1×1 image serves only as a paint device of known resolution. 10000 dots per
                // metre is 10 per millimetre.
                QImage device(1, 1, QImage::Format_ARGB32);
                device.setDotsPerMeterX(10000);
                device.setDotsPerMeterY(10000);
                for (const BandKind band : {BandKind::ColumnHeader, BandKind::MasterData, BandKind::ReportSummary}) {
                    for (const PreparedItem* item : preview->Prepared().Items(band)) {
                        const QFontMetricsF metrics(TextLayout::ToQFont(item->style->font), &device);
                        // Dividing the advance by 10 gives millimetres at that resolution. Padding
                        // is added on both sides before comparing with the item's width.
                        const double needed = metrics.horizontalAdvance(item->text) / 10.0 + 2 * TextLayout::kPaddingX;
                        if (needed > item->rect.width()) cut << item->text;
                        // Records that the longest method name was among the items, so the test
                        // cannot pass because that text never appeared.
                        method = method || item->text == QStringLiteral("双倍余额递减法");
                    }
                }
            }
            w->close();
        });
        f.form->actPrintExecute();
        QVERIFY(method);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
    }

    void reportVariables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("value");
        QTest::newRow("month") << "计提年月" << true << "计提年月：2021年05月";
        // AAA gives the month text in parentheses, the form the printed report shows under the
        // title.
        QTest::newRow("aaa in capitals") << "AAA" << true << "(计提年月：2021年05月)";
        QTest::newRow("title") << "MhTitle" << true << "测试单位固定资产计提折旧报表";
        // A name the handler does not know returns false and leaves the result empty.
        QTest::newRow("other") << "mhtitleBasicInfo" << false << "";
    }

    void reportVariables()
    {
        QFETCH(QString, name);
        QFETCH(bool, answered);
        QFETCH(QString, value);
        RunFixture f;
        CompanyInfoRec.Name = QStringLiteral("测试单位");
        // The run fixes the month as 2021-05. A different date is set afterwards, and the report
        // must still say 05.
        f.Run(QDate(2021, 5, 9));
        // The printed month is that of the rows, not a month picked after the run.
        f.form->Form()->dxbbDate->SetDate(QDate(2022, 1, 1));
        QVariant result;
        // The handler returns whether it answered and writes the value through the reference.
        QCOMPARE(f.form->RMReport1GetValue(name, result), answered);
        // Cleared before the comparison, so a failed QCOMPARE does not leave the company name set
        // for later tests.
        CompanyInfoRec = {};
        QCOMPARE(result.toString(), value);
    }

    // A trigger refuses one insert in the middle of a run, to see what a failed run leaves in the
    // table, the grid and the connection.
    void failedRunLeavesNoRowsBehind()
    {
        RunFixture f;
        f.Run();
        QCOMPARE(f.StoredRows(), 6);
        // The trigger aborts only A03's insert. A01 and A02 come before it in the run, and the
        // rest come after.
        f.folder.Exec("create trigger NoA03 before insert on GetJTOld when new.zcCode='A03' "
                      "begin select raise(abort, 'A03 refused'); end");
        f.form->actSearch->trigger();
        QCOMPARE(f.prompts.messages.size(), 1);
        // The message shown carries SQLite's own abort text.
        QVERIFY2(f.prompts.LastText().contains("A03 refused"), qPrintable(f.prompts.LastText()));
        // After the refused insert, neither the old six rows nor any new ones remain, and the grid
        // is empty too.
        QCOMPARE(f.StoredRows(), 0);
        QCOMPARE(f.form->tvMain->RowCount(), 0);
        // The connection is left with no open transaction, so later writes are not held inside a
        // failed one.
        QVERIFY(!DM->AdoConn.InTransaction());
    }

    void failedDeleteKeepsTheLastRun()
    {
        RunFixture f;
        f.Run();
        // Every delete on GetJTOld is refused, so a rerun cannot clear the earlier rows.
        f.folder.Exec("create trigger KeepRows before delete on GetJTOld begin select raise(abort, 'rows locked'); end");
        f.form->Form()->dxbbzcCode->setText("A01");
        f.form->actSearch->trigger();
        // The refusal is reported once, with SQLite's text in parentheses.
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("SQL 提交错误！( rows locked )")});
        // When the delete fails, the earlier six rows stay both stored and shown, and the A01-only
        // run adds nothing.
        QCOMPARE(f.StoredRows(), 6);
        QCOMPARE(f.form->tvMain->RowCount(), 6);
    }

    void runCommitsTheDeleteAndTheRowsTogether()
    {
        // Another copy of the program sees the last run or the new one, never a mix: SQLite counts
        // each committed write in the file's header.
        RunFixture f;
        f.Run();
        const auto commits = [&] {
            QFile file(f.folder.File("tarvik.mdb"));
            // Bytes 24 to 27 of an SQLite database file are its change counter, big-endian. A file
            // that cannot be read gives −1.
            if (!file.open(QIODevice::ReadOnly) || !file.seek(24)) return -1LL;
            const QByteArray counter = file.read(4);
            return (qint64(quint8(counter[0])) << 24) | (quint8(counter[1]) << 16) | (quint8(counter[2]) << 8) | quint8(counter[3]);
        };
        const qint64 before = commits();
        QVERIFY(before > 0);
        f.Run(QDate(2022, 1, 1));
        // The delete and all six inserts of the rerun raise the counter by exactly one, so they
        // were committed as a single transaction.
        QCOMPARE(commits() - before, 1);
        QCOMPARE(f.StoredRows(), 6);
        // The month 24 shows that all six stored rows come from the second run.
        QCOMPARE(f.folder.Scalar("select count(*) from GetJTOld where CurrMonth='24'"), QStringLiteral("6"));
    }
};

// QTEST_MAIN creates the application object that the forms and widgets need, then runs every
// private slot.
QTEST_MAIN(TestZcGetOld)
#include "tst_zcgetold.moc"
