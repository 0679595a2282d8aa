// Laying a template out over a data set: variables, rows, groups and totals, pages, labels, bar codes.
#include "ReportBuilders.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/TextLayout.h"
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <limits>

namespace {

ReportTemplate Template(std::vector<ReportBand> bands)
{
    ReportTemplate t;
    t.bands = std::move(bands);
    t.SortBands();
    return t;
}

QStringList Texts(const std::vector<const PreparedItem*>& items)
{
    QStringList texts;
    for (const PreparedItem* i : items) texts << i->text;
    return texts;
}

// Every item of every page as one line: what a layout made, to compare two layouts.
QStringList Dump(const PreparedReport& report)
{
    QStringList lines;
    for (int p = 0; p < report.PageCount(); ++p)
        for (const PreparedItem& i : report.Page(p).items) {
            const QRectF r = i.rect;
            // Each line holds the page, the band kind as a number, the text and value, and the
            // rect's x, y, width and height. The two-argument arg fills %3 and %4 at once, so
            // equal dumps mean the same items at the same places.
            lines << QStringLiteral("%1|%2|%3|%4|%5,%6,%7,%8")
                         .arg(p)
                         .arg(int(i.band))
                         .arg(i.text, i.value.toString())
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
        }
    return lines;
}

// A list over pages with the page count in its footers, groups with totals, or a label sheet.
ReportTemplate SteppedTemplate(const QString& kind)
{
    // This is the plain list, which any kind other than groups or labels gets: title, data rows, a
    // summary total, and a footer with page number and page count.
    std::vector<ReportBand> bands{
        Band(BandKind::ReportTitle, 20, {Text(0, 190, QStringLiteral("标题"))}),
        Band(BandKind::MasterData, 10, {Text(0, 30, QStringLiteral("[zcCode]")), Text(30, 40, QStringLiteral("[zcAmount]"))}),
        Band(BandKind::ReportSummary, 10, {Text(0, 80, QStringLiteral("合计[SUM(zcAmount)]"))}),
        Band(BandKind::PageFooter, 10, {Text(0, 80, QStringLiteral("第[PAGE#]页/共[TOTALPAGES]页"))})};
    if (kind == QLatin1String("groups")) {
        // The groups break on zcUseDepID, and the group footer counts and sums each group's rows.
        bands.push_back(
            Band(BandKind::GroupHeader, 12, {Text(0, 50, QStringLiteral("部门[zcUseDepID]"))}, QStringLiteral("zcUseDepID")));
        bands.push_back(Band(BandKind::GroupFooter, 10, {Text(0, 80, QStringLiteral("小计[COUNT()]项[SUM(zcAmount)]"))}));
    }
    ReportTemplate t = Template(bands);
    // The same label sheet that labelsFillAcrossThenDown traces position by position.
    if (kind == QLatin1String("labels")) t.page.labels = {3, 2, 60, 30, 5, 4};
    return t;
}

}  // namespace

// Where a right-aligned text item 5 mm from the left of a page at 10 dots a millimetre leaves ink.
QRect InkOfCell(const QString& text, double widthMm)
{
    ItemStyle style;
    style.hAlign = HAlign::Right;
    PreparedItem item;
    item.rect = QRectF(5, 2, widthMm, 6);
    item.text = text;
    item.style = std::make_shared<const ItemStyle>(style);
    // At 10000 dots a metre there are 10 dots a millimetre. The cell starting at 5 mm therefore
    // begins at pixel 50, and a 20 mm cell ends at pixel 250.
    QImage page(800, 100, QImage::Format_RGB32);
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);
    page.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished painting before the pixels are
        // read.
        QPainter painter(&page);
        ReportPainter::PaintItem(painter, item, 10.0);
    }
    QRect ink;
    // Takes the bounding box of every pixel that is not white. It stays an empty QRect if nothing
    // was painted.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) != QColor(Qt::white)) ink |= QRect(x, y, 1, 1);
    return ink;
}

// Each test opens its query through Open, which keeps it in assets until cleanup.
class TestReportPrepare : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<Query> assets;

    // Assets spread over two departments, inserted out of code order.
    void AddAssets()
    {
        // Department 2, 财务部, holds 00001 (100.5) and 00002 (50). Department 3, 办公室, holds 00003
        // (5000) and 00004 (1200, no date). That gives group totals of 150.5 and 6200, and 6350.5
        // in all.
        folder->Exec({QStringLiteral("insert into Dep(ID,PID,Caption) values(2,1,'财务部')"),
                      QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'办公室')"),
                      QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcUseDepID,zcInZDate) values('00003','电脑',5000,3,'2024-03-05')"),
                      QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcUseDepID,zcInZDate) values('00001','桌子',100.5,2,'2023-01-02')"),
                      QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcUseDepID,zcInZDate) values('00004','打印机',1200,3,NULL)"),
                      QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcUseDepID,zcInZDate) values('00002','椅子',50,2,'2023-01-03')")});
    }

    Query& Open(const QString& orderBy)
    {
        assets = std::make_unique<Query>(&DM->AdoConn);
        // Each call replaces the query in assets. The join adds the department caption as DepName,
        // and orderBy is appended as it stands.
        assets->SetSQL(QStringLiteral("select a.*, d.Caption as DepName from Asset a left join Dep d on d.ID = a.zcUseDepID order by ") + orderBy);
        assets->Open();
        return *assets;
    }

    void AddManyAssets(int count)
    {
        QStringList statements;
        // Row i gets code i padded to five digits, name 资产i and amount i. The amounts of 60 rows
        // therefore add up to 1830.
        for (int i = 1; i <= count; ++i)
            statements << QStringLiteral("insert into Asset(zcCode,zcName,zcAmount) values('%1','资产%2',%2)").arg(i, 5, 10, QLatin1Char('0')).arg(i);
        folder->Exec(statements);
    }

private slots:
    void init()
    {
        folder = std::make_unique<TestAppFolder>();
        // Every test starts with these four assets; tests that need other rows delete them first.
        AddAssets();
    }
    void cleanup()
    {
        assets.reset();
        // The query goes before the folder it was opened in.
        folder.reset();
    }

    void variablesAreAnsweredByTheHandlerWithTheTemplatesSpelling()
    {
        ReportTemplate t = Template({Band(BandKind::ReportTitle, 10,
                                          {Text(0, 100, QStringLiteral("[MhTitleBasicInfo]")), Text(100, 40, QStringLiteral("[单位]")),
                                           Text(140, 40, QStringLiteral("<[unknown]>"))})});
        t.variables.push_back({QStringLiteral("单位"), QStringLiteral("缺省单位")});
        Report report;
        report.SetTemplate(t);
        QStringList asked;
        // The handler is asked first for each variable, with the name spelt as in the template,
        // and it answers only mhtitlebasicinfo, in any case. For 单位 it declines and the template's
        // default 缺省单位 prints. For unknown nothing answers, so the brackets leave an empty string
        // and the text reads <>.
        report.SetOnGetValue([&](const QString& name, QVariant& value) {
            asked << name;
            if (name.compare(QStringLiteral("mhtitlebasicinfo"), Qt::CaseInsensitive) != 0) return false;
            value = QStringLiteral("某单位固定资产基本信息报表");
            return true;
        });
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(prepared.Texts(0), (QStringList{QStringLiteral("某单位固定资产基本信息报表"), QStringLiteral("缺省单位"), QStringLiteral("<>")}));
        // 单位 is asked too, though the template has a value for it.
        QCOMPARE(asked, (QStringList{QStringLiteral("MhTitleBasicInfo"), QStringLiteral("单位"), QStringLiteral("unknown")}));
    }

    void oneDataRowPerRowInTheQuerysOrder()
    {
        // Codes run descending, so the first row is 00004, the asset with no date.
        Query& q = Open(QStringLiteral("a.zcCode desc"));
        Report report;
        // [zccode] in lower case still finds zcCode. The amount format prints 1200 as 1,200.00 and
        // 100.5 as 100.50, and the empty date prints as an empty string.
        report.SetTemplate(Template({Band(BandKind::MasterData, 6,
                                          {Text(0, 20, QStringLiteral("[zccode]")), Text(20, 30, QStringLiteral("[zcAmount]"), QStringLiteral(",0.00;-,0.00")),
                                           Text(50, 30, QStringLiteral("[zcInZDate]"), QStringLiteral("yyyy年mm月dd日")), Text(80, 30, QStringLiteral("[zcName]"))})}));
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(prepared.PageCount(), 1);
        QCOMPARE(prepared.Texts(0), (QStringList{"00004", "1,200.00", "", "打印机", "00003", "5,000.00", "2024年03月05日", "电脑",
                                                 "00002", "50.00", "2023年01月03日", "椅子", "00001", "100.50", "2023年01月02日", "桌子"}));
        const auto rows = prepared.Items(BandKind::MasterData);
        // There are four items a row, so rows[4] is the code of the second row, numbered 1 from 0,
        // and rows[5] is its amount.
        QCOMPARE(rows[4]->row, 1);
        QCOMPARE(rows[5]->value.toDouble(), 5000.0);  // the typed value stays for exports
        // rows[8] begins the third row, one 6 mm band lower.
        QCOMPARE(rows[4]->rect.top() + 6, rows[8]->rect.top());
    }

    void theHandlerSeesTheCurrentRowAndTheCursorIsRestored()
    {
        Query& q = Open(QStringLiteral("a.zcCode"));
        // The cursor starts on row 2. Prepare must put it back there without a single CursorMoved
        // signal.
        q.MoveTo(2);
        int moves = 0;
        connect(&q, &Query::CursorMoved, this, [&] { ++moves; });
        Report report;
        report.SetTemplate(Template({Band(BandKind::MasterData, 6, {Text(0, 20, QStringLiteral("[zcCode]")), Text(20, 40, QStringLiteral("[current]"))})}));
        report.SetDataSet(&q);
        report.SetOnGetValue([&](const QString&, QVariant& value) {
            // Reads the data set directly, so each [current] shows the name of the row being laid
            // out.
            value = q.FieldByName(QStringLiteral("zcName")).AsString();
            return true;
        });
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(Texts(prepared.Items(BandKind::MasterData)),
                 (QStringList{"00001", "桌子", "00002", "椅子", "00003", "电脑", "00004", "打印机"}));
        QCOMPARE(q.Cursor(), 2);
        QCOMPARE(moves, 0);
    }

    void groupsPrintHeadersFootersAndTotals()
    {
        // Ordered by department first, so each group's rows come together.
        Query& q = Open(QStringLiteral("a.zcUseDepID, a.zcCode"));
        Report report;
        report.SetTemplate(Template({
            Band(BandKind::GroupHeader, 7, {Text(0, 50, QStringLiteral("部门：[DepName]"))}, QStringLiteral("zcUseDepID")),
            Band(BandKind::MasterData, 6, {Text(0, 20, QStringLiteral("[LINE#]")), Text(20, 30, QStringLiteral("[zcCode]"))}),
            Band(BandKind::GroupFooter, 7, {Text(0, 80, QStringLiteral("小计：[COUNT()]项 [SUM(zcAmount)]"), QStringLiteral(",0.00"))}),
            Band(BandKind::ReportSummary, 7, {Text(0, 80, QStringLiteral("合计：[COUNT()]项 [SUM(zcAmount)] 最大[MAX(zcAmount)]"), QStringLiteral(",0.00"))}),
        }));
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        // [LINE#] counts from 1 again in each group. 100.5 + 50 gives 150.50 and 5000 + 1200 gives
        // 6,200.00. The summary adds all four rows to 6,350.50, with the largest amount 5,000.00.
        QCOMPARE(prepared.Texts(0), (QStringList{"部门：财务部", "1", "00001", "2", "00002", "小计：2项 150.50",
                                                 "部门：办公室", "1", "00003", "2", "00004", "小计：2项 6,200.00",
                                                 "合计：4项 6,350.50 最大5,000.00"}));
    }

    void nestedGroupsCloseInnermostFirst()
    {
        // Each department gets one asset of type 7 and one of type 8, so every department opens
        // two inner groups.
        folder->Exec({QStringLiteral("update Asset set zcTypeID = 7 where zcCode in ('00001','00003')"),
                      QStringLiteral("update Asset set zcTypeID = 8 where zcCode in ('00002','00004')")});
        Query& q = Open(QStringLiteral("a.zcUseDepID, a.zcTypeID"));
        Report report;
        // The group conditions here are written with brackets, where the test above names the
        // field bare.
        report.SetTemplate(Template({
            Band(BandKind::GroupHeader, 6, {Text(0, 50, QStringLiteral("D[zcUseDepID]"))}, QStringLiteral("[zcUseDepID]")),
            Band(BandKind::GroupHeader, 6, {Text(0, 50, QStringLiteral("T[zcTypeID]"))}, QStringLiteral("[zcTypeID]")),
            Band(BandKind::MasterData, 6, {Text(0, 20, QStringLiteral("[zcCode]"))}),
            Band(BandKind::GroupFooter, 6, {Text(0, 50, QStringLiteral("t[SUM(zcAmount)]"))}),
            Band(BandKind::GroupFooter, 6, {Text(0, 50, QStringLiteral("d[SUM(zcAmount)]"))}),
        }));
        report.SetDataSet(&q);
        // At each department change the inner footer t closes before the outer d. Without a format
        // the sums print as 100.5, 50 and their total 150.5.
        QCOMPARE(report.Prepare().Texts(0), (QStringList{"D2", "T7", "00001", "t100.5", "T8", "00002", "t50", "d150.5",
                                                         "D3", "T7", "00003", "t5000", "T8", "00004", "t1200", "d6200"}));
    }

    void pagesBreakWithHeadersFootersAndPageNumbers()
    {
        // The four default assets make way for 60 numbered rows.
        folder->Exec(QStringLiteral("delete from Asset"));
        AddManyAssets(60);
        Query& q = Open(QStringLiteral("a.zcCode"));
        ReportTemplate t = Template({
            Band(BandKind::ReportTitle, 20, {Text(0, 190, QStringLiteral("标题"))}),
            Band(BandKind::PageHeader, 10, {Text(0, 190, QStringLiteral("页眉"))}),
            Band(BandKind::ColumnHeader, 10, {Text(0, 30, QStringLiteral("编码"))}),
            Band(BandKind::MasterData, 10, {Text(0, 30, QStringLiteral("[zcCode]"))}),
            Band(BandKind::ReportSummary, 10, {Text(0, 80, QStringLiteral("合计[SUM(zcAmount)]"))}),
            Band(BandKind::PageFooter, 10, {Text(0, 80, QStringLiteral("第[PAGE#]页/共[TOTALPAGES]页 本页[SUM(zcAmount)]"))}),
        });
        Report report;
        report.SetTemplate(t);
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        // A4 277 mm printable, less 10 mm page footer: after 20 + 10 + 10 mm of headers the first
        // page holds 22 rows, the next one after 10 + 10 mm 24; the summary follows the last row.
        QCOMPARE(prepared.PageCount(), 3);
        QCOMPARE(prepared.Texts(0, BandKind::ReportTitle), QStringList{"标题"});
        QVERIFY(prepared.Texts(1, BandKind::ReportTitle).isEmpty());
        QStringList codes;
        for (int page = 0; page < 3; ++page) {
            QCOMPARE(prepared.Texts(page, BandKind::PageHeader), QStringList{"页眉"});
            QCOMPARE(prepared.Texts(page, BandKind::ColumnHeader), QStringList{"编码"});
            codes << prepared.Texts(page, BandKind::MasterData);
            // No item may reach below 287 mm, where the page footer placed at 277 mm with its 10
            // mm height ends. The 0.001 allows for rounding.
            for (const PreparedItem& item : prepared.Page(page).items)
                QVERIFY2(item.rect.bottom() <= 287.001, qPrintable(item.text));
        }
        QCOMPARE(prepared.Texts(0, BandKind::MasterData).size(), 22);
        QCOMPARE(prepared.Texts(1, BandKind::MasterData).size(), 24);
        QCOMPARE(codes.size(), 60);
        QCOMPARE(codes.first(), QStringLiteral("00001"));
        QCOMPARE(codes.last(), QStringLiteral("00060"));
        // Page totals: rows 1-22, 23-46, 47-60.
        QCOMPARE(prepared.Texts(0, BandKind::PageFooter), QStringList{"第1页/共3页 本页253"});
        QCOMPARE(prepared.Texts(1, BandKind::PageFooter), QStringList{"第2页/共3页 本页828"});
        QCOMPARE(prepared.Texts(2, BandKind::PageFooter), QStringList{"第3页/共3页 本页749"});
        QCOMPARE(prepared.Texts(2, BandKind::ReportSummary), QStringList{"合计1830"});
        QCOMPARE(prepared.Page(2).items.back().rect.top(), 277.0);  // the page footer sits at the bottom margin
    }

    // Laid out a row at a time between events, a report comes out as laid out in one go; between
    // the steps the data set's cursor stands where it was, and its views are not told.
    void aLayoutInStepsMakesTheReportOfAWholeRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pages") << "pages";
        QTest::newRow("groups") << "groups";
        QTest::newRow("labels") << "labels";
    }
    void aLayoutInStepsMakesTheReportOfAWholeRun()
    {
        QFETCH(QString, kind);
        folder->Exec(QStringLiteral("delete from Asset"));
        AddManyAssets(60);
        // Department values rise with ID, so the groups kind breaks the 60 rows into several
        // groups.
        folder->Exec(QStringLiteral("update Asset set zcUseDepID = 2 + (ID * 7 / 60)"));
        Query& q = Open(QStringLiteral("a.zcUseDepID, a.zcCode"));
        // The cursor is left on row 3 so the test can see that it stays there between steps.
        q.MoveTo(3);
        int moves = 0;
        connect(&q, &Query::CursorMoved, this, [&] { ++moves; });
        const ReportTemplate t = SteppedTemplate(kind);
        // Answers no variable, the same for both runs.
        const GetValueHandler handler = [](const QString&, QVariant&) { return false; };
        // The reference: the same template and query laid out in a single Run.
        const PreparedReport whole = ReportLayout(t, &q, handler).Run();
        QVERIFY(whole.PageCount() >= 3);

        ReportLayout layout(t, &q, handler);
        // A first step with 1 and a callback answering false returns false, meaning not done, with
        // one page laid out.
        QVERIFY(!layout.Step(1, [] { return false; }));
        QCOMPARE(layout.Prepared().PageCount(), 1);
        int steps = 0;
        // Step returns true once the report is done. With the callback answering true it comes
        // back after about a row, so the loop turns at least 30 times, and the cursor must be on 3
        // at every pause.
        while (!layout.Step(std::numeric_limits<int>::max(), [] { return true; })) {
            QCOMPARE(q.Cursor(), 3);
            ++steps;
        }
        QVERIFY(steps >= 30);  // a row a step after the first page
        // Equal dumps mean every item on every page sits at the same place with the same text and
        // value as in the single run.
        QCOMPARE(Dump(layout.Prepared()), Dump(whole));
        QCOMPARE(q.Cursor(), 3);
        QCOMPARE(moves, 0);
    }

    // The page count shows once the last page is laid out; a text edited on a page before that
    // leaves the page count of the page's other texts to come.
    void thePageCountShowsOnceTheLastPageIsLaidOut()
    {
        folder->Exec(QStringLiteral("delete from Asset"));
        AddManyAssets(60);
        Query& q = Open(QStringLiteral("a.zcCode"));
        const ReportTemplate t = SteppedTemplate(QStringLiteral("pages"));
        ReportLayout layout(t, &q, {});
        // After the first step only page 1 exists, so its footer shows 共…页 where the total will
        // go.
        QVERIFY(!layout.Step(1, [] { return false; }));
        PreparedReport& pages = layout.Prepared();
        QCOMPARE(pages.Texts(0, BandKind::PageFooter), QStringList{"第1页/共…页"});
        // Page 0, item 1: after the title at item 0 comes the first row's code, as the MasterData
        // check at the end confirms.
        QVERIFY(pages.SetText({0, 1}, QStringLiteral("改过")));
        // With the callback answering false, the rest is laid out in one call, which returns true.
        QVERIFY(layout.Step(std::numeric_limits<int>::max(), [] { return false; }));
        QCOMPARE(pages.PageCount(), 3);
        // All three footers, page 1's included, now read 共3页, while the edited code keeps its new
        // text.
        for (int page = 0; page < pages.PageCount(); ++page)
            QCOMPARE(pages.Texts(page, BandKind::PageFooter), QStringList{QStringLiteral("第%1页/共3页").arg(page + 1)});
        QCOMPARE(pages.Texts(0, BandKind::MasterData).value(0), QStringLiteral("改过"));
    }

    void groupWithNewPageStartsEachGroupOnAPage()
    {
        Query& q = Open(QStringLiteral("a.zcUseDepID, a.zcCode"));
        Report report;
        ReportBand header = Band(BandKind::GroupHeader, 7, {Text(0, 50, QStringLiteral("[DepName]"))}, QStringLiteral("zcUseDepID"));
        // newPage on the header starts each department on a page of its own, so two departments
        // make exactly two pages.
        header.newPage = true;
        report.SetTemplate(Template({header, Band(BandKind::MasterData, 6, {Text(0, 20, QStringLiteral("[zcCode]"))}),
                                     Band(BandKind::PageFooter, 6, {Text(0, 20, QStringLiteral("[PAGE#]/[TOTALPAGES]"))})}));
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(prepared.PageCount(), 2);
        QCOMPARE(prepared.Texts(0), (QStringList{"财务部", "00001", "00002", "1/2"}));
        QCOMPARE(prepared.Texts(1), (QStringList{"办公室", "00003", "00004", "2/2"}));
    }

    void aGroupHeaderMovesWithItsFirstRowToTheNextPage()
    {
        Query& q = Open(QStringLiteral("a.zcUseDepID, a.zcCode"));
        ReportTemplate t = Template({Band(BandKind::GroupHeader, 10, {Text(0, 50, QStringLiteral("[DepName]"))}, QStringLiteral("zcUseDepID")),
                                     Band(BandKind::MasterData, 10, {Text(0, 20, QStringLiteral("[zcCode]"))})});
        t.page.SetPaper(QStringLiteral("Custom"));
        t.page.height = 60;  // 40 mm printable: the second header would fit, its first row would not
        Report report;
        report.SetTemplate(t);
        report.SetDataSet(&q);
        // Page 1 holds a 10 mm header and two 10 mm rows, 30 of its 40 mm. The next header would
        // end at 40 with no room for its row, so both go to page 2.
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(prepared.PageCount(), 2);
        QCOMPARE(prepared.Texts(0), (QStringList{"财务部", "00001", "00002"}));
        QCOMPARE(prepared.Texts(1), (QStringList{"办公室", "00003", "00004"}));
    }

    void labelsFillAcrossThenDown()
    {
        folder->Exec(QStringLiteral("delete from Asset"));
        AddManyAssets(8);
        Query& q = Open(QStringLiteral("a.zcCode"));
        ReportTemplate t = Template({Band(BandKind::PageHeader, 10, {Text(0, 50, QStringLiteral("[PAGE#]"))}),
                                     Band(BandKind::MasterData, 30, {Text(2, 40, QStringLiteral("[zcCode]"))})});
        // Three labels across and two down, 60 × 30 mm, spaced 5 mm across and 4 mm down. That
        // gives x = 10 + 2 = 12, then 12 + 65 = 77 and 142, and y = 10 + 10 = 20, then 20 + 34 =
        // 54. Six labels fill page 1, and labels 7 and 8 start page 2 at the top left again.
        t.page.labels = {3, 2, 60, 30, 5, 4};
        Report report;
        report.SetTemplate(t);
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(prepared.PageCount(), 2);
        const auto labels = prepared.Items(BandKind::MasterData);
        QCOMPARE(labels.size(), size_t(8));
        // Margins 10 mm, page header 10 mm: the first label's text at (12, 20).
        const QPointF expected[] = {{12, 20}, {77, 20}, {142, 20}, {12, 54}, {77, 54}, {142, 54}, {12, 20}, {77, 20}};
        for (size_t i = 0; i < labels.size(); ++i) {
            QCOMPARE(labels[i]->text, QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')));
            QCOMPARE(labels[i]->rect.topLeft(), expected[i]);
        }
        QCOMPARE(prepared.Texts(1, BandKind::MasterData), (QStringList{"00007", "00008"}));
        // The page header repeats on page 2 with its own number.
        QCOMPARE(prepared.Texts(1, BandKind::PageHeader), QStringList{"2"});
    }

    void withoutADataSetOnlyTitlePageAndSummaryBandsPrint()
    {
        Report report;
        report.SetTemplate(Template({
            Band(BandKind::ReportTitle, 10, {Text(0, 50, QStringLiteral("标题"))}),
            Band(BandKind::PageHeader, 10, {Text(0, 50, QStringLiteral("页眉"))}),
            Band(BandKind::ColumnHeader, 10, {Text(0, 50, QStringLiteral("栏头"))}),
            Band(BandKind::GroupHeader, 10, {Text(0, 50, QStringLiteral("组"))}, QStringLiteral("x")),
            Band(BandKind::MasterData, 10, {Text(0, 50, QStringLiteral("数据"))}),
            Band(BandKind::ReportSummary, 10, {Text(0, 50, QStringLiteral("合计[COUNT()]"))}),
            Band(BandKind::PageFooter, 10, {Text(0, 50, QStringLiteral("页脚"))}),
        }));
        // Without SetDataSet only the title, page header, summary and footer print. The column
        // header, group header and data band are left out, and COUNT() gives 0.
        const PreparedReport prepared = report.Prepare();
        QCOMPARE(prepared.PageCount(), 1);
        QCOMPARE(prepared.Texts(0), (QStringList{"标题", "页眉", "合计0", "页脚"}));
    }

    void anEmptyDataSetStillPrintsHeadersAndTotals()
    {
        folder->Exec(QStringLiteral("delete from Asset"));
        Query& q = Open(QStringLiteral("a.zcCode"));
        Report report;
        report.SetTemplate(Template({Band(BandKind::ColumnHeader, 10, {Text(0, 50, QStringLiteral("编码"))}),
                                     Band(BandKind::MasterData, 10, {Text(0, 50, QStringLiteral("[zcCode]"))}),
                                     Band(BandKind::ReportSummary, 10, {Text(0, 50, QStringLiteral("[COUNT()]/[SUM(zcAmount)]"))})}));
        report.SetDataSet(&q);
        // Unlike having no data set, an empty one still prints the column header. No row prints,
        // and COUNT() and SUM give 0.
        QCOMPARE(report.Prepare().Texts(0), (QStringList{"编码", "0/0"}));
    }

    // Totals leave out empty values: the average of 10, empty and 20 is 15.
    void totalsSkipEmptyValues()
    {
        folder->Exec({QStringLiteral("delete from Asset where zcCode = '00004'"),
                      QStringLiteral("update Asset set zcAmount = 10 where zcCode = '00001'"),
                      QStringLiteral("update Asset set zcAmount = NULL where zcCode = '00002'"),
                      QStringLiteral("update Asset set zcAmount = 20 where zcCode = '00003'")});
        Query& q = Open(QStringLiteral("a.zcCode"));
        Report report;
        report.SetTemplate(Template({Band(BandKind::MasterData, 6, {Text(0, 20, QStringLiteral("[zcCode]"))}),
                                     Band(BandKind::ReportSummary, 6,
                                          {Text(0, 100, QStringLiteral("[AVG(zcAmount)]|[MIN(zcAmount)]|[SUM(zcAmount)]|[COUNT(zcAmount)]"))})}));
        report.SetDataSet(&q);
        // Three rows remain, one with no amount: AVG 30 / 2 = 15, MIN 10, SUM 30 and
        // COUNT(zcAmount) 2.
        QCOMPARE(report.Prepare().Texts(0, BandKind::ReportSummary), QStringList{"15|10|30|2"});
    }

    void stretchingBandGrowsWithWrappedText()
    {
        folder->Exec(QStringLiteral("update Asset set zcName = '一台配置很高的图形工作站，带两台显示器和专用键盘鼠标' where zcCode = '00001'"));
        Query& q = Open(QStringLiteral("a.zcCode"));
        // The long name wraps within 25 mm and is framed on all sides.
        ReportObject name = Text(0, 25, QStringLiteral("[zcName]"));
        name.wordWrap = true;
        name.frame.SetAll(true);
        ReportBand data = Band(BandKind::MasterData, 6, {Text(25, 20, QStringLiteral("[zcCode]")), name});
        // stretch lets the band grow with the wrapped name. The first row's code and name come out
        // equally tall, the next row starts at their bottom, and a short name keeps the 6 mm
        // design height.
        data.stretch = true;
        Report report;
        report.SetTemplate(Template({data}));
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        const auto items = prepared.Items(BandKind::MasterData);
        QVERIFY(items[1]->rect.height() > 12);  // wrapped over several lines
        QCOMPARE(items[0]->rect.height(), items[1]->rect.height());  // both reach the band's bottom
        QCOMPARE(items[2]->rect.top(), items[1]->rect.bottom());  // the next row follows
        QCOMPARE(items[3]->rect.height(), 6.0);  // a short name keeps the design height
    }

    void barCodesAreEncodedFromTheirExpression_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encoded");
        QTest::newRow("code128") << int(Symbology::Code128) << QStringLiteral("[zcCode]") << true;
        QTest::newRow("qr") << int(Symbology::QrCode) << QStringLiteral("[zcCode]-[zcName]") << true;
        QTest::newRow("ean13 refuses letters") << int(Symbology::Ean13) << QStringLiteral("A[zcCode]") << false;
    }
    void barCodesAreEncodedFromTheirExpression()
    {
        QFETCH(int, symbology);
        QFETCH(QString, text);
        QFETCH(bool, encoded);
        Query& q = Open(QStringLiteral("a.zcCode"));
        ReportObject code;
        // A 40 × 20 mm bar code whose text is an expression, evaluated for each row before
        // encoding.
        code.type = ObjectType::BarCode;
        code.symbology = Symbology(symbology);
        code.rect = QRectF(10, 2, 40, 20);
        code.text = text;
        Report report;
        report.SetTemplate(Template({Band(BandKind::MasterData, 25, {code})}));
        report.SetDataSet(&q);
        const PreparedReport prepared = report.Prepare();
        const auto items = prepared.Items(BandKind::MasterData);
        // One bar code per asset, so four rows give four items.
        QCOMPARE(items.size(), size_t(4));
        const PreparedItem& first = *items.front();
        QCOMPARE(first.type, ObjectType::BarCode);
        // The expected text is the expression with the first row's values, 00001 and 桌子, put in.
        // QString(text) makes a copy, so the fetched text stays as it was.
        QCOMPARE(first.text, QString(text).replace(QStringLiteral("[zcCode]"), QStringLiteral("00001")).replace(QStringLiteral("[zcName]"), QStringLiteral("桌子")));
        QCOMPARE(first.bars.empty(), !encoded);
        // Encoding gives either bars and no error, or, as with EAN-13 and A00001, an error and no
        // bars.
        QCOMPARE(first.error.isEmpty(), encoded);
        const QRectF area(QPointF(0, 0), first.rect.size());
        // Bars are in the object's own coordinates and must lie within its size, allowing 0.01 mm.
        for (const QRectF& bar : first.bars) QVERIFY(area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(bar));
        if (code.symbology == Symbology::QrCode) {
            QRectF symbol;
            for (const QRectF& bar : first.bars) symbol |= bar;
            QCOMPARE(symbol.width(), symbol.height());  // square, centred in the object
            QCOMPARE(symbol.center().x(), area.center().x());
        }
        // Different rows must give different symbols.
        if (encoded) QVERIFY(items[0]->bars != items[1]->bars);
    }

    // A figure wider than its cell is printed smaller and whole, never cut at the cell's edge;
    // one that fits keeps its size.
    void aFigureWiderThanItsCellIsPrintedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("twelve digits") << "123,456,620,099.49" << true;
        QTest::newRow("fits") << "1,200.50" << false;
    }
    void aFigureWiderThanItsCellIsPrintedWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, shrunk);
        // Both cells start at pixel 50; the 60 mm one ends at pixel 650 and the 20 mm one at 250.
        const QRect wide = InkOfCell(text, 60);
        const QRect narrow = InkOfCell(text, 20);
        // The ink must stay 4 pixels inside the 20 mm cell, from 54 to 246.
        QVERIFY2(narrow.left() >= 54 && narrow.right() <= 246, qPrintable(QStringLiteral("ink from %1 to %2").arg(narrow.left()).arg(narrow.right())));
        // Shrunk means glyphs under 90% of the height they have in the 60 mm cell. A figure that
        // fits stays at or above that height.
        QCOMPARE(narrow.height() < wide.height() * 0.9, shrunk);  // glyphs set smaller, not cut
    }

    void prepareWithoutATemplateIsRefused()
    {
        Report report;
        // Prepare on a Report that was never given a template throws ReportError.
        QVERIFY_THROWS_EXCEPTION(ReportError, report.Prepare());
    }
};

QTEST_MAIN(TestReportPrepare)
#include "tst_report_prepare.moc"
