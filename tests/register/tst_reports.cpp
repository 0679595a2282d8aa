// The main window's asset-list reports, run on the shipped templates over the real main window.
#include "MainWindowFixture.h"
#include "PythonReader.h"
#include "ModalHelper.h"
#include "core/uAssetSelect.h"
#include "core/u_PubUtils.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainMenus.h"
#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// Set as CompanyInfoRec.Name by ReportsFixture. Every expected title begins with it, e.g. "测试单位" +
// "固定资产标签报表" gives the label title.
const QString Organisation = QStringLiteral("测试单位");

// Copies every .rmf file from the source tree's reports folder into the Report subfolder of the
// test's program folder. Asset.rmf must be among them, since unreadableTemplateIsReported removes
// and replaces it.
void CopyTemplates(const TestAppFolder& folder)
{
    const QDir source(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports"));
    const QStringList names = source.entryList({QStringLiteral("*.rmf")}, QDir::Files);
    QVERIFY(names.contains(QStringLiteral("Asset.rmf")));
    // QVERIFY inside a void helper returns only from the helper. A failed copy is still recorded
    // as a test failure, but the fixture constructor carries on.
    for (const QString& name : names) QVERIFY(QFile::copy(source.filePath(name), folder.File(QStringLiteral("Report/") + name)));
}

// A main window on the fixture's register with the templates in its program folder.
struct ReportsFixture : MainWindowFixture {
    // The base fixture is built first, with its folder and form. The templates are then copied and
    // the organisation name set, before any report command runs.
    ReportsFixture()
    {
        CopyTemplates(folder);
        CompanyInfoRec.Name = Organisation;
    }

    // Two departments, quantities and residual values for the statistics; the disposed asset
    // 00006 belongs to a department too.
    void AddDepartments()
    {
        // After these statements department 2 holds 00002, 00004 and 00006, and department 3 holds
        // 00001, 00003 and 00005. Every quantity is 1 except 00005 with 2, and each residual value
        // is 5% of the amount. So 办公室 totals quantity 1+1+2=4 with 450.00 × 0.05 = 22.50.
        folder.Exec({QStringLiteral("insert into Dep(ID,PID,Caption) values(2,1,'财务部')"),
                     QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'办公室')"),
                     QStringLiteral("update Asset set zcQuantity=1, zcCanValue=zcAmount*0.05"),
                     QStringLiteral("update Asset set zcUseDepID=2 where zcCode in ('00002','00004','00006')"),
                     QStringLiteral("update Asset set zcUseDepID=3 where zcCode in ('00001','00003','00005')"),
                     QStringLiteral("update Asset set zcQuantity=2 where zcCode='00005'")});
    }

    // Reads the codes straight from qryAsset's rows, so the result follows the dataset's order,
    // not a sort applied in the grid.
    QStringList ListCodes() const  // in the list's order
    {
        QStringList codes;
        const int f = form->qryAsset.FindField(QStringLiteral("zcCode"));
        for (int row = 0; row < form->qryAsset.RecordCount(); ++row) codes << form->qryAsset.Text(row, f);
        return codes;
    }

    // Calls the click handler directly after filling the code box. The list is re-queried
    // synchronously, with no event loop involved.
    void Search(const QString& code)
    {
        form->edtzcCode->setText(code);
        form->btnRefreshClick();
    }
};

// Filled by Preview. opened stays false if the command never shows a ReportPreview, and pages then
// stays default-constructed.
struct Shown {
    bool opened = false;
    bool editable = false;
    PreparedReport pages;
};

// Runs a command that opens the report preview, takes the pages it shows and closes it.
Shown Preview(const std::function<void()>& command)
{
    // Held by shared_ptr because the modal callback captures its own reference. Its writes land in
    // the same object that is copied out after command() returns.
    auto shown = std::make_shared<Shown>();
    // The watch lives in a local until Preview returns. Any modal that appears is closed,
    // including one that is not a preview, so the command cannot block the test.
    auto watch = OnNextModal([shown](QWidget* w) {
        if (auto* preview = qobject_cast<ReportPreview*>(w)) {
            shown->opened = true;
            shown->editable = preview->IsEditable();
            // FinishPreparation is called before Prepared, so the copied pages include every page
            // rather than only those prepared so far.
            preview->FinishPreparation();
            shown->pages = preview->Prepared();
        }
        w->close();
    });
    command();
    return *shown;
}

// The asset code each printed data band shows, in print order.
QStringList PrintedCodes(const PreparedReport& report)
{
    // Matches a run of exactly five digits with no digit on either side. "00002" matches, while
    // "200.00" and a six-digit run do not.
    static const QRegularExpression code(QStringLiteral("(?<!\\d)\\d{5}(?!\\d)"));
    QStringList codes;
    int band = -1;
    // Only the first item with a code in each band is taken. An item without a match does not
    // record its band, so a band's row number printed before its code is skipped rather than
    // ending the band. Items of one band must arrive one after another.
    for (const PreparedItem* item : report.Items(BandKind::MasterData)) {
        const QRegularExpressionMatch m = code.match(item->text);
        if (!m.hasMatch() || item->bandIndex == band) continue;
        band = item->bandIndex;
        codes << m.captured();
    }
    return codes;
}

// Each printed band of the kind as its texts joined by "|".
QStringList BandRows(const PreparedReport& report, BandKind kind)
{
    QStringList rows;
    int band = -1;
    // Items that are not text, such as bar codes and lines, are skipped. Texts of one band are
    // joined, so items "总计：共 5 项", "6", "1,050.00", "52.50" give "总计：共 5 项|6|1,050.00|52.50".
    for (const PreparedItem* item : report.Items(kind)) {
        if (item->type != ObjectType::Text) continue;
        if (item->bandIndex != band) rows << QString();
        else rows.last() += u'|';
        band = item->bandIndex;
        rows.last() += item->text;
    }
    return rows;
}

// The top-left corner of each printed data band's first item (a label's frame).
QList<QPointF> LabelCorners(const PreparedReport& report)
{
    QList<QPointF> corners;
    int band = -1;
    for (const PreparedItem* item : report.Items(BandKind::MasterData)) {
        if (item->bandIndex == band) continue;
        band = item->bandIndex;
        // Only the first item of each data band is recorded, which labelsGoAcrossThenDown treats
        // as that label's position.
        corners << item->rect.topLeft();
    }
    return corners;
}

QTreeWidgetItem* CategoryNode(TreeList* tree, const QString& id)
{
    // Visits every node in the tree and needs both a matching colID and colType "01", so a node of
    // another type with the same ID is not picked. Returns nullptr if none matches.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tree->NodeText(*it, QStringLiteral("colID")) == id && tree->NodeText(*it, QStringLiteral("colType")) == u"01") return *it;
    return nullptr;
}

QJsonArray ReadExcel(const QString& path)
{
    QProcess p;
    // Runs Python with openpyxl on the workbook's active sheet and prints its rows as a JSON list
    // of lists. default=str turns values JSON cannot hold, such as dates, into strings.
    p.start(PythonInterpreter(),
            {QStringLiteral("-c"),
             QStringLiteral("import json, sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                            "print(json.dumps([list(r) for r in ws.iter_rows(values_only=True)], default=str))"),
             path});
    // Gives up after 30 seconds or on a non-zero exit, including a missing interpreter or module.
    // It logs stderr and returns an empty array, so the caller's size check fails.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    // Rows show how names are matched. The mhtitle names match in any case ("mhtitleBQ" and
    // "MHTITLEbq" give the same title), while Memo1 is answered only when spelled exactly.
    // Unanswered names leave the result empty.
    void titleVariables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("organisation");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("value");
        QTest::newRow("labels") << "mhtitleBQ" << Organisation << true << "测试单位固定资产标签报表";
        QTest::newRow("labels, other case") << "MHTITLEbq" << Organisation << true << "测试单位固定资产标签报表";
        QTest::newRow("basic") << "mhtitlebasicinfo" << Organisation << true << "测试单位固定资产基本信息报表";
        QTest::newRow("detail") << "MhTitleDetailInfo" << Organisation << true << "测试单位固定资产详细信息报表";
        QTest::newRow("by department") << "MHTITLEBYDEP" << Organisation << true << "测试单位固定资产统计报表（按部门统计）";
        QTest::newRow("by category") << "mhtitleByType" << Organisation << true << "测试单位固定资产统计报表（按资产类别统计）";
        // With no organisation name the title is just the fixed text, with no prefix.
        QTest::newRow("no organisation name") << "mhtitleByType" << QString() << true << "固定资产统计报表（按资产类别统计）";
        QTest::newRow("Memo1") << "Memo1" << Organisation << true << "test";
        QTest::newRow("memo1 in lower case") << "memo1" << Organisation << false << "";
        QTest::newRow("MEMO1 in capitals") << "MEMO1" << Organisation << false << "";
        QTest::newRow("unknown") << "mhtitle" << Organisation << false << "";
    }
    void titleVariables()
    {
        QFETCH(QString, name);
        QFETCH(QString, organisation);
        QFETCH(bool, answered);
        QFETCH(QString, value);
        ReportsFixture f;
        // Set after the fixture is built, overriding the name its constructor set.
        CompanyInfoRec.Name = organisation;
        QVariant result;
        // The return value says whether the name was handled. When it was not, result stays an
        // empty QVariant and toString() gives "".
        QCOMPARE(f.form->RMReport1GetValue(name, result), answered);
        QCOMPARE(result.toString(), value);
    }

    // Each command prints the rows of the list as filtered (here a category with its
    // sub-category, in the statement's order), with its title from the organisation's name.
    void commandsPrintTheListInItsOrder_data()
    {
        // Handlers are named as strings and invoked through the meta-object, so each must be a
        // slot or invokable. The bar-code row has no title, so its title check is skipped.
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("title");
        QTest::newRow("labels") << "btnReportBiaoQianClick" << "测试单位固定资产标签报表";
        QTest::newRow("labels from the toolbar") << "dxBarLargeButton9Click" << "测试单位固定资产标签报表";
        QTest::newRow("basic list") << "btnReportAssetListClick" << "测试单位固定资产基本信息报表";
        QTest::newRow("detailed list") << "btnReportAssetDetailInfoClick" << "测试单位固定资产详细信息报表";
        QTest::newRow("bar codes") << "btnReportBarCodeClick" << "";
    }
    void commandsPrintTheListInItsOrder()
    {
        QFETCH(QString, handler);
        QFETCH(QString, title);
        ReportsFixture f;
        f.folder.Exec(MainWindowFixture::Asset("00000", "打印机", 3, 1, 8, 39, 80, 0));
        // Selecting category 3 filters the list to that category and its sub-category, which
        // should give four rows once the extra asset 00000 is added.
        f.form->cxTreeList1->setCurrentItem(CategoryNode(f.form->cxTreeList1, QStringLiteral("3")));
        const QStringList list = f.ListCodes();
        QCOMPARE(list.size(), 4);
        QStringList sorted = list;
        sorted.sort();
        // If the list happened to be in code order, the test could not tell a report that keeps
        // the list's order from one that re-sorts by code.
        QVERIFY2(list != sorted, "the list's own order must differ from the code order");

        // invokeMethod returns false for an unknown handler name. The QVERIFY then returns only
        // from the lambda, and shown.opened stays false.
        const Shown shown = Preview([&] { QVERIFY(QMetaObject::invokeMethod(f.form.get(), handler.toLatin1().constData())); });
        QVERIFY(shown.opened);
        QVERIFY(shown.editable);  // the prepared report may be edited in the preview
        // The report must print the dataset's rows as they stand. Neither re-querying nor
        // re-sorting is allowed, which the next-but-one check confirms on the list itself.
        QCOMPARE(PrintedCodes(shown.pages), list);
        if (!title.isEmpty()) QVERIFY(shown.pages.Texts(0).contains(title));
        QCOMPARE(f.ListCodes(), list);  // the list is left as it was
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void labelsGoAcrossThenDown()
    {
        ReportsFixture f;
        // Runs on the fixture's default list, which must hold five assets for the counts below.
        const Shown shown = Preview([&] { f.form->btnReportBiaoQianClick(); });
        const QList<QPointF> corners = LabelCorners(shown.pages);
        QCOMPARE(corners.size(), 5);
        // Horizontal pitch is 63.5 + 2.5 = 66 and vertical pitch is 33.9. Label 4 must sit at (x0
        // + 1×66, y0 + 1×33.9), and label 3 at (x0, y0 + 33.9).
        const double pitchX = 63.5 + 2.5, pitchY = 33.9;
        for (int i = 0; i < corners.size(); ++i) {
            // i % 3 gives the column and i / 3 the row, so labels fill three across before moving
            // down. The tolerance is 0.01.
            QVERIFY(qAbs(corners[i].x() - (corners[0].x() + (i % 3) * pitchX)) < 0.01);
            QVERIFY(qAbs(corners[i].y() - (corners[0].y() + (i / 3) * pitchY)) < 0.01);
        }
        // Every label shows the title and its code as a bar code.
        int barcodes = 0;
        for (const PreparedItem* item : shown.pages.Items(BandKind::MasterData))
            if (item->type == ObjectType::BarCode) {
                // Each bar code must have rendered without an error message and with at least one
                // bar.
                QVERIFY(item->error.isEmpty());
                QVERIFY(!item->bars.empty());
                ++barcodes;
            }
        QCOMPARE(barcodes, 5);
        // The title appears once per label, so its count on page 1 equals the five labels.
        QCOMPARE(shown.pages.Texts(0).count(QStringLiteral("测试单位固定资产标签报表")), 5);
    }

    void basicListBreaksPagesAndNumbersThem()
    {
        ReportsFixture f;
        QStringList statements;
        // Adds 60 assets with codes 00010 to 00069, zero-padded to five digits (i = 10 gives
        // "00010"). With the five assets listed by default, the list holds 65, the count expected
        // in the summary.
        for (int i = 10; i < 70; ++i) statements << MainWindowFixture::Asset(qPrintable(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))), "椅子", 2, 1, 8, 39, 10, 0);
        f.folder.Exec(statements);
        // Re-runs the list's query, so the inserted rows are in qryAsset before the report reads
        // it.
        f.form->RefreshAssetList();
        const Shown shown = Preview([&] { f.form->btnReportAssetListClick(); });
        const PreparedReport& pages = shown.pages;
        QVERIFY(pages.PageCount() >= 2);
        QCOMPARE(PrintedCodes(pages), f.ListCodes());
        for (int p = 0; p < pages.PageCount(); ++p) {
            const QStringList footer = pages.Texts(p, BandKind::PageFooter);
            // Every page's footer must number it against the total, e.g. "第 1 页，共 2 页" on page 1
            // of 2. The joined footer is printed if it fails.
            QVERIFY2(footer.contains(QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages.PageCount())), qPrintable(footer.join(u'|')));
            QVERIFY(pages.Texts(p, BandKind::ColumnHeader).contains(QStringLiteral("资产编号")));
        }
        QCOMPARE(BandRows(pages, BandKind::ReportSummary), QStringList{QStringLiteral("总计：共 65 项|0|1,650.00|0.00")});
    }

    void emptyListIsRefused_data()
    {
        // The detailed list is not in this table because it runs on an empty list; see
        // detailedListRunsOnAnEmptyList.
        QTest::addColumn<QString>("handler");
        QTest::newRow("labels") << "btnReportBiaoQianClick";
        QTest::newRow("labels from the toolbar") << "dxBarLargeButton9Click";
        QTest::newRow("basic list") << "btnReportAssetListClick";
        QTest::newRow("bar codes") << "btnReportBarCodeClick";
    }
    void emptyListIsRefused()
    {
        QFETCH(QString, handler);
        ReportsFixture f;
        f.Search(QStringLiteral("no such code"));
        // An empty list of opened modals means the handler showed its prompt and returned without
        // opening any preview.
        QCOMPARE(OpensModal([&] { QVERIFY(QMetaObject::invokeMethod(f.form.get(), handler.toLatin1().constData())); }),
                 QStringList());
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("没有相关的固定资产信息，请查询出数据再执行打印报表操作！")});
        QCOMPARE(f.prompts.messages[0].caption, QStringLiteral("提示"));
    }

    void detailedListRunsOnAnEmptyList()
    {
        ReportsFixture f;
        f.Search(QStringLiteral("no such code"));
        const Shown shown = Preview([&] { f.form->btnReportAssetDetailInfoClick(); });
        QVERIFY(shown.opened);
        // The preview opens with no data bands but still shows the title.
        QVERIFY(shown.pages.Items(BandKind::MasterData).empty());
        QVERIFY(shown.pages.Texts(0).contains(QStringLiteral("测试单位固定资产详细信息报表")));
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // The statistics print every asset not disposed whatever the list showed, grouped with
    // subtotals; the list shows the statistics' rows afterwards and a refresh re-runs them.
    void statisticsByDepartment()
    {
        ReportsFixture f;
        f.AddDepartments();
        f.Search(QStringLiteral("00001"));
        const Shown shown = Preview([&] { f.form->btnReportByDepClick(); });
        // The statistics replace the list's query with one over all assets not disposed, ordered
        // by department. The earlier search for 00001 no longer applies.
        QCOMPARE(f.form->qryAsset.SQL(), AssetJoinSelect + QStringLiteral("  where not IsClear  Order by a.zcUseDepID"));

        QCOMPARE(BandRows(shown.pages, BandKind::GroupHeader), (QStringList{"使用部门：财务部", "使用部门：办公室"}));
        // 财务部 counts 2 items because disposed 00006 is left out: quantity 2 and 600.00, with 30.00
        // = 5%. 办公室 counts 3 items, quantity 1+1+2=4, 450.00 and 22.50.
        QCOMPARE(BandRows(shown.pages, BandKind::GroupFooter),
                 (QStringList{"财务部 小计：共 2 项|2|600.00|30.00", "办公室 小计：共 3 项|4|450.00|22.50"}));
        // Total: 2+3=5 items, quantity 2+4=6, 600.00+450.00=1,050.00, and 30.00+22.50=52.50.
        QCOMPARE(BandRows(shown.pages, BandKind::ReportSummary), QStringList{"总计：共 5 项|6|1,050.00|52.50"});
        QVERIFY(shown.pages.Texts(0).contains(QStringLiteral("测试单位固定资产统计报表（按部门统计）")));

        QStringList departments;
        for (int row = 0; row < f.form->qryAsset.RecordCount(); ++row)
            departments << f.form->qryAsset.Text(row, f.form->qryAsset.FindField(QStringLiteral("zcUseDepID")));
        QCOMPARE(departments, (QStringList{"2", "2", "3", "3", "3"}));
        QCOMPARE(PrintedCodes(shown.pages), f.ListCodes());
        QCOMPARE(f.form->tvMain->RowCount(), 5);

        // 00007 goes into department 2. The refresh re-runs the statistics query, so it lands at
        // index 2, after the two existing department-2 rows and before department 3.
        f.folder.Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcUseDepID) values('00007','保险柜',2)"));
        f.form->RefreshAssetList();
        QCOMPARE(f.ListCodes().indexOf(QStringLiteral("00007")), 2);
    }

    void statisticsByCategory()
    {
        ReportsFixture f;
        f.AddDepartments();
        f.form->cxTreeList1->setCurrentItem(CategoryNode(f.form->cxTreeList1, QStringLiteral("5")));
        // Before printing, the tree selection filters the list to the single asset in category 5.
        // The statistics ignore this filter.
        QCOMPARE(f.ListCodes(), QStringList{"00004"});
        const Shown shown = Preview([&] { f.form->btnReportByClassClick(); });
        // Ordered by category ID and then code, which yields 00001, 00002, 00005, 00003, 00004.
        QCOMPARE(f.form->qryAsset.SQL(), AssetJoinSelect + QStringLiteral("  where not IsClear  Order by a.zcTypeID,zcCode"));

        const QStringList order{"00001", "00002", "00005", "00003", "00004"};
        QCOMPARE(f.ListCodes(), order);
        QCOMPARE(PrintedCodes(shown.pages), order);
        QCOMPARE(f.form->tvMain->RowCount(), 5);
        QCOMPARE(BandRows(shown.pages, BandKind::GroupHeader),
                 (QStringList{"资产类别：办公设备", "资产类别：电脑", "资产类别：笔记本", "资产类别：车辆"}));
        QCOMPARE(BandRows(shown.pages, BandKind::GroupFooter),
                 (QStringList{"办公设备 小计：共 1 项|1|100.00|5.00", "电脑 小计：共 2 项|3|250.00|12.50",
                              "笔记本 小计：共 1 项|1|300.00|15.00", "车辆 小计：共 1 项|1|400.00|20.00"}));
        QCOMPARE(BandRows(shown.pages, BandKind::ReportSummary), QStringList{"总计：共 5 项|6|1,050.00|52.50"});
        // Line numbers restart in each group.
        QVERIFY(!shown.pages.Items(BandKind::MasterData).empty());
        // Only the first data item is checked, and it must carry the line number "1".
        QCOMPARE(shown.pages.Items(BandKind::MasterData)[0]->text, QStringLiteral("1"));
    }

    // A template that cannot be read is named in an error message, and nothing is previewed,
    // not even the template the component held before.
    void unreadableTemplateIsReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a template") << QByteArray("Object TRMReport ...");
    }
    void unreadableTemplateIsReported()
    {
        QFETCH(QByteArray, content);
        ReportsFixture f;
        // A first preview loads a template into RMReport1, so the test can then show that a failed
        // load drops it.
        QVERIFY(Preview([&] { f.form->btnReportAssetDetailInfoClick(); }).opened);
        QVERIFY(f.form->RMReport1.IsLoaded());

        // cleanPath gives the path in the form the error message is expected to contain.
        const QString path = QDir::cleanPath(f.folder.File(QStringLiteral("Report/Asset.rmf")));
        QVERIFY(QFile::remove(path));
        // An empty row leaves the file removed, which gives the missing-template case. Otherwise
        // junk is written under the same name.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The basic list must open no preview. Exactly one error prompt must name the template's
        // path, and RMReport1 must then hold nothing.
        QCOMPARE(OpensModal([&] { f.form->btnReportAssetListClick(); }), QStringList());
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Error);
        QVERIFY2(f.prompts.LastText().contains(path), qPrintable(f.prompts.LastText()));
        QVERIFY(!f.form->RMReport1.IsLoaded());
    }

    void reportItemsAreEnabledAndTheToolbarButtonPrintsLabels()
    {
        ReportsFixture f;
        TMainMenus& menus = *f.form->Menus;
        for (const char* item : {"btnReportBiaoQian", "btnReportAssetList", "btnReportAssetDetailInfo", "btnReportByDep",
                                 "btnReportByClass", "dxBarLargeButton9"})
            QVERIFY2(menus.Item(QLatin1String(item))->isEnabled(), item);
        // The pop-up must contain the very action object the menu item uses, not a copy.
        QVERIFY(menus.dxBarPopupMenu2->actions().contains(menus.Item(QStringLiteral("btnReportByDep"))));

        // Triggering the toolbar action, not calling its handler, prints labels of the current
        // list.
        const Shown shown = Preview([&] { menus.Item(QStringLiteral("dxBarLargeButton9"))->trigger(); });
        QVERIFY(shown.opened);
        QCOMPARE(PrintedCodes(shown.pages), f.ListCodes());
        QVERIFY(shown.pages.Texts(0).contains(QStringLiteral("测试单位固定资产标签报表")));
    }

    void designerOpensOnTheLabelTemplate()
    {
        ReportsFixture f;
        bool opened = false;
        auto watch = OnNextModal([&](QWidget* w) {
            // The designer counts as opened only when its model's label page has three columns.
            if (auto* designer = qobject_cast<ReportDesigner*>(w)) opened = designer->Model().page.labels.columns == 3;
            w->close();
        });
        f.form->Button1Click();
        QVERIFY(opened);
        // The designer is left pointing at the label template file.
        QCOMPARE(QFileInfo(f.form->RMReport1.FileName()).fileName(), QStringLiteral("AssetBiaoQian.rmf"));
    }

    // A preview of the basic list printed to PDF and exported to CSV and Excel; the files are
    // read back.
    void previewPrintsToPdfAndExports()
    {
        ReportsFixture f;
        f.AddDepartments();
        f.form->RefreshAssetList();
        const Shown shown = Preview([&] { f.form->btnReportAssetListClick(); });
        const QString pdf = f.folder.File(QStringLiteral("list.pdf")), csv = f.folder.File(QStringLiteral("list.csv")),
                      xlsx = f.folder.File(QStringLiteral("list.xlsx"));
        ReportExport::WritePdf(shown.pages, pdf);
        ReportExport::WriteCsv(shown.pages, csv);
        ReportExport::WriteExcel(shown.pages, xlsx);

        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        // A PDF file starts with the "%PDF-" signature.
        QVERIFY(pdfFile.read(5) == "%PDF-");

        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        // The byte-order mark is removed and lines are split on CRLF with empty parts dropped. The
        // fields are separated by semicolons.
        const QStringList lines = QString::fromUtf8(csvFile.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("序号;资产编号;资产名称;规格型号;资产类别;使用部门;保管人员;入账日期;数量;原值;残值"));
        // One header line plus the five assets not disposed. The list query skips 00006.
        QCOMPARE(lines.size(), 1 + 5);
        // In the row for 00002, the 序号 column holds 2 and the amount and residual read 200.00 and
        // 10.00.
        QVERIFY2(lines.contains(QStringLiteral("2;00002;台式电脑;;电脑;财务部;;;1;200.00;10.00")), qPrintable(lines.join(u'\n')));

        // The page's sheet is laid out like the page: two title lines, the column header, the rows,
        // the total and the footer.
        const QJsonArray rows = ReadExcel(xlsx);
        // 2 title rows + 1 header + 5 data rows + 1 total + 1 footer = 10 rows.
        QCOMPARE(rows.size(), 2 + 1 + 5 + 1 + 1);
        QCOMPARE(rows[2].toArray()[1].toString(), QStringLiteral("资产编号"));
        // Row 4 is the second data row, since rows 0–1 are titles, 2 is the header and 3 is the
        // first asset.
        const QJsonArray second = rows[4].toArray();
        QCOMPARE(second[1].toString(), QStringLiteral("00002"));
        QCOMPARE(second[2].toString(), QStringLiteral("台式电脑"));
        // The amount must arrive as a number, not text, so Excel can sum it.
        QVERIFY(second[9].isDouble());
        QCOMPARE(second[9].toDouble(), 200.0);
    }
};

// QTEST_MAIN supplies main() for TestReports. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
