// The preview window and the designer, driven the way the user drives them.
#include "ModalHelper.h"
#include "ReportBuilders.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/DesignObjectItem.h"
#include "platform/report/ExportedFile.h"
#include "platform/report/DesignScene.h"
#include "platform/report/PageView.h"
#include "platform/report/PreparedFile.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateFile.h"
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

ReportTemplate ListTemplate()
{
    ReportTemplate t;
    t.bands = {Band(BandKind::ReportTitle, 15, {Text(0, 190, QStringLiteral("[mhtitle]"))}),
               Band(BandKind::ColumnHeader, 8, {Text(0, 30, QStringLiteral("编码")), Text(30, 50, QStringLiteral("名称"))}),
               Band(BandKind::MasterData, 10, {Text(0, 30, QStringLiteral("[zcCode]")), Text(30, 50, QStringLiteral("[zcName]"))}),
               Band(BandKind::PageFooter, 8, {Text(0, 60, QStringLiteral("[PAGE#]/[TOTALPAGES]"))})};
    return t;
}

// The page footer's text of the page the preview's page view shows.
QString ShownFooter(const ReportPreview& preview)
{
    const PreparedPage* page = preview.findChild<PageView*>(QStringLiteral("pageView"))->Page();
    if (!page) return QStringLiteral("(no page)");
    for (const PreparedItem& item : page->items)
        if (item.band == BandKind::PageFooter) return item.text;
    return {};
}

QString PageLabel(const ReportPreview& preview) { return preview.findChild<QLabel*>(QStringLiteral("lblPage"))->text(); }

// Runs a search to its end: the page shown then, or -1 when the search does not end.
int SearchedPage(ReportPreview& preview, const QString& text)
{
    preview.FindText(text);
    return QTest::qWaitFor([&] { return !preview.Searching(); }) ? preview.PageIndex() : -1;
}

// Lets the preparation go on, one pass of events at a time, until it has laid out `pages` pages
// or ended.
void PrepareUntil(const ReportPreview& preview, int pages)
{
    while (preview.Preparing() && preview.Prepared().PageCount() < pages) QCoreApplication::processEvents();
}

// One data row a slice, so that a test sees the preparation midway.
struct RowBySlice {
    RowBySlice() { ReportPreview::SetSliceMilliseconds(0); }
    ~RowBySlice() { ReportPreview::SetSliceMilliseconds(40); }
};

// A page of 120 x 80 mm: a rule (a line without height) and a framed text.
PreparedPage PaintedSample()
{
    const auto styled = [](ObjectType type, QRectF rect, const QString& text, ItemStyle style) {
        PreparedItem item;
        item.type = type;
        item.rect = rect;
        item.text = text;
        item.style = std::make_shared<const ItemStyle>(style);
        return item;
    };
    ItemStyle rule;
    rule.lineWidth = 0.5;
    ItemStyle framed;
    framed.frame.SetAll(true);
    framed.frame.width = 0.6;
    PreparedPage page{QSizeF(120, 80), {}};
    page.items.push_back(styled(ObjectType::Line, QRectF(10, 20, 100, 0), {}, rule));
    page.items.push_back(styled(ObjectType::Text, QRectF(10, 40, 60, 8), QStringLiteral("框中的文字"), framed));
    return page;
}

// The page painted at 10 dots a millimetre, whole or only the items that reach into `areaMm`
// (clipped to it).
QImage PaintedAt10(const PreparedPage& page, std::optional<QRectF> areaMm)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!areaMm) {
        ReportPainter::PaintPage(painter, page, 10.0);
        return image;
    }
    painter.setClipRect(QRectF(areaMm->topLeft() * 10, areaMm->bottomRight() * 10));
    ReportPainter::PaintPage(painter, page, 10.0, *areaMm);
    return image;
}

}  // namespace

class TestReportUi : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<Query> assets;
    Report report;
    QString templatePath;

private slots:
    void init()
    {
        folder = std::make_unique<TestAppFolder>();
        QStringList statements;
        for (int i = 1; i <= 60; ++i)
            statements << QStringLiteral("insert into Asset(zcCode,zcName) values('%1','资产%2')").arg(i, 5, 10, QLatin1Char('0')).arg(i);
        folder->Exec(statements);
        assets = std::make_unique<Query>(&DM->AdoConn);
        assets->SetSQL(QStringLiteral("select * from Asset order by zcCode"));
        assets->Open();
        templatePath = folder->File(QStringLiteral("Report/Asset.rmf"));
        TemplateFile::Save(ListTemplate(), templatePath);
        report = Report();
        report.SetDataSet(assets.get());
        report.SetOnGetValue([](const QString& name, QVariant& value) {
            if (name.compare(QStringLiteral("mhtitle"), Qt::CaseInsensitive) != 0) return false;
            value = QStringLiteral("测试单位固定资产基本信息报表");
            return true;
        });
        report.LoadFromFile(QStringLiteral("report\\Asset.rmf"));
    }
    void cleanup()
    {
        report = Report();
        assets.reset();
        folder.reset();
    }

    void previewPagesThroughItsButtons()
    {
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.Prepared().PageCount(), 3);
        auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
        QCOMPARE(label->text(), QStringLiteral("第 1 页 / 共 3 页"));
        Click(&preview, "btnNext");
        QCOMPARE(preview.PageIndex(), 1);
        Click(&preview, "btnLast");
        QCOMPARE(preview.PageIndex(), 2);
        QCOMPARE(label->text(), QStringLiteral("第 3 页 / 共 3 页"));
        Click(&preview, "btnNext");
        QCOMPARE(preview.PageIndex(), 2);
        Click(&preview, "btnPrior");
        QCOMPARE(preview.PageIndex(), 1);
        Click(&preview, "btnFirst");
        QCOMPARE(preview.PageIndex(), 0);
    }

    void previewZooms()
    {
        ReportPreview preview(report, report.Prepare());
        preview.resize(900, 700);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.Mode(), ReportPreview::ZoomMode::FitWidth);
        preview.SetZoom(ReportPreview::ZoomMode::Fixed, 1.0);
        Click(&preview, "btnZoomIn");
        QCOMPARE(preview.Zoom(), 1.25);
        Click(&preview, "btnZoomOut");
        Click(&preview, "btnZoomOut");
        QCOMPARE(preview.Zoom(), 0.75);
        preview.SetZoom(ReportPreview::ZoomMode::FitPage);
        const double fitPage = preview.Zoom();
        preview.SetZoom(ReportPreview::ZoomMode::FitWidth);
        QVERIFY(preview.Zoom() > fitPage);
    }

    void findJumpsToThePageAndWrapsAround()
    {
        ScriptedPrompts prompts;
        ReportPreview preview(report, report.Prepare());
        preview.show();
        prompts.choices = {QStringLiteral("资产5")};
        Click(&preview, "btnFind");
        QTRY_VERIFY(!preview.Searching());
        QCOMPARE(preview.PageIndex(), 0);  // 资产5 on page 1
        QCOMPARE(SearchedPage(preview, QStringLiteral("资产5")), 1);  // then 资产50 at the end of page 2
        QCOMPARE(SearchedPage(preview, QStringLiteral("资产5")), 2);  // 资产51 on page 3
        QCOMPARE(SearchedPage(preview, QStringLiteral("没有的资产")), 2);
        QCOMPARE(prompts.LastText(), QStringLiteral("找不到“没有的资产”。"));
        QCOMPARE(SearchedPage(preview, QStringLiteral("0005")), 2);  // from the page shown: 00051, not 00005
        QCOMPARE(preview.Prepared().Page(2).items.size(), size_t(2 * 10 + 2 + 1));
        QCOMPARE(prompts.messages.size(), 1);
    }

    // A text found only once in the whole report is found again by 查找下一个, on another page
    // than the one shown as well.
    void findNextFindsTheOnlyMatchAgain()
    {
        ScriptedPrompts prompts;
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QCOMPARE(SearchedPage(preview, QStringLiteral("资产60")), 2);
        const ItemPosition hit = preview.Found();
        preview.btnFirstClick();
        preview.btnFindNextClick();
        QTRY_VERIFY(!preview.Searching());
        QCOMPARE(preview.PageIndex(), 2);
        QCOMPARE(preview.Found().item, hit.item);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.LastText()));
    }

    void previewExportsThroughTheChosenFiles()
    {
        ScriptedPrompts prompts;
        QStringList opened;
        ExportedFile::SetOpener([&opened](const QString& path) { opened << path; });
        ReportPreview preview(report, report.Prepare());
        const QString csv = folder->File(QStringLiteral("out.csv")), pdf = folder->File(QStringLiteral("out.pdf")),
                      xlsx = folder->File(QStringLiteral("out.xlsx"));
        prompts.choices = {csv, pdf, xlsx, QString()};
        Click(&preview, "btnCsv");
        Click(&preview, "btnPdf");
        Click(&preview, "btnExcel");
        Click(&preview, "btnCsv");  // cancelled: nothing happens
        QVERIFY(QFileInfo(csv).size() > 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(QFileInfo(xlsx).size() > 0);
        QVERIFY(prompts.messages.isEmpty());
        ExportedFile::SetOpener({});
        QCOMPARE(opened, QStringList{xlsx});  // only the workbook is opened after its export
    }

    void previewRefusesACsvWithNothingToExport()
    {
        ScriptedPrompts prompts;
        ReportTemplate t;
        t.bands = {Band(BandKind::ReportTitle, 15, {Text(0, 190, QString())})};
        report.SetTemplate(t);
        ReportPreview preview(report, report.Prepare());
        const QString csv = folder->File(QStringLiteral("out.csv"));
        prompts.choices = {csv};
        Click(&preview, "btnCsv");
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("报表中没有可导出的内容！")});
        QCOMPARE(prompts.messages.first().icon, Prompts::Information);
        QVERIFY(prompts.choosers.isEmpty());  // no file is asked for
        QVERIFY(!QFile::exists(csv));
    }

    // The preview shows the first page as soon as it is laid out and prepares the rest once
    // events are handled; the page shown is drawn again with the page count when it is known.
    void thePreviewShowsItsFirstPageAndGoesOnPreparing()
    {
        ReportPreview preview(report, report.StartLayout());
        QVERIFY(preview.Preparing());
        QCOMPARE(preview.Prepared().PageCount(), 1);
        QCOMPARE(ShownFooter(preview), QStringLiteral("1/…"));
        QCOMPARE(PageLabel(preview), QStringLiteral("第 1 页 / 共 1 页…"));
        preview.GoToPage(2);  // not there yet
        QCOMPARE(preview.PageIndex(), 0);
        QSignalSpy finished(&preview, &ReportPreview::preparationFinished);
        preview.show();
        QTRY_VERIFY(!preview.Preparing());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(preview.Prepared().PageCount(), 3);
        QCOMPARE(ShownFooter(preview), QStringLiteral("1/3"));
        QCOMPARE(PageLabel(preview), QStringLiteral("第 1 页 / 共 3 页"));
        Click(&preview, "btnLast");
        QCOMPARE(ShownFooter(preview), QStringLiteral("3/3"));
    }

    // Painting a part of a page (a strip scrolled into view, a text drawn again) leaves out the
    // items outside it, never one whose ink reaches into it.
    void aPartOfThePagePaintsAsTheWholePageThere_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::newRow("across the rule") << QRectF(30, 19.5, 20, 1);
        QTest::newRow("under the frame, outside the text's box") << QRectF(20, 48.02, 20, 0.5);
        QTest::newRow("inside the framed text") << QRectF(12, 41, 20, 6);
    }
    void aPartOfThePagePaintsAsTheWholePageThere()
    {
        QFETCH(QRectF, area);
        const PreparedPage page = PaintedSample();
        const QImage whole = PaintedAt10(page, std::nullopt);
        const QImage part = PaintedAt10(page, area);
        const QRect pixels = QRectF(area.topLeft() * 10, area.bottomRight() * 10).toAlignedRect();
        bool inked = false;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                inked = inked || whole.pixel(x, y) != QColor(Qt::white).rgb();
                if (part.pixel(x, y) != whole.pixel(x, y)) QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
            }
        QVERIFY2(inked, "the area holds ink of the page");
    }

    // When the preparation ends, the page shown gets its page count: the texts printing it are
    // drawn again, the rest of the page is not.
    void theEndOfThePreparationDrawsOnlyThePageCountAgain()
    {
        const RowBySlice slices;
        ReportPreview preview(report, report.StartLayout());
        auto* view = preview.findChild<PageView*>(QStringLiteral("pageView"));
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } painted;
        view->installEventFilter(&painted);
        preview.SetZoom(ReportPreview::ZoomMode::FitPage);  // the footer in sight
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTRY_VERIFY(!painted.region.isEmpty());  // the first page shows
        QVERIFY(preview.Preparing());
        painted.region = {};
        preview.FinishPreparation();
        QTRY_VERIFY(!painted.region.isEmpty());
        view->removeEventFilter(&painted);
        QCOMPARE(ShownFooter(preview), QStringLiteral("1/3"));
        const PreparedItem* footer = nullptr;
        for (const PreparedItem& item : view->Page()->items)
            if (item.band == BandKind::PageFooter) footer = &item;
        QVERIFY(footer);
        const QRect footerPixels =
            QRectF(view->ToWidget(footer->rect.topLeft()), view->ToWidget(footer->rect.bottomRight())).toRect();
        QVERIFY(QRegion(footerPixels).subtracted(painted.region).isEmpty());
        QVERIFY2(!QRegion(view->rect()).subtracted(painted.region).isEmpty(), "the whole page was drawn again");
    }

    // While the report is prepared, the page label follows the page count, 末页 goes to the last
    // page laid out so far, and the page shown stays put as more pages come; 末页 after the
    // preparation goes to the report's last page.
    void pagingWhilePreparing()
    {
        const RowBySlice slices;
        ReportPreview preview(report, report.StartLayout());
        preview.show();
        PrepareUntil(preview, 2);
        QVERIFY(preview.Preparing());
        QCOMPARE(PageLabel(preview), QStringLiteral("第 1 页 / 共 2 页…"));
        Click(&preview, "btnLast");
        QCOMPARE(preview.PageIndex(), 1);
        QCOMPARE(PageLabel(preview), QStringLiteral("第 2 页 / 共 2 页…"));
        QTRY_VERIFY(!preview.Preparing());
        QCOMPARE(preview.PageIndex(), 1);
        QCOMPARE(PageLabel(preview), QStringLiteral("第 2 页 / 共 3 页"));
        Click(&preview, "btnLast");
        QCOMPARE(preview.PageIndex(), 2);
    }

    // A search goes on through the pages as they are prepared, under the hour-glass: a text on a
    // page not laid out yet is found, and a missing one is said to be missing only once the
    // whole report was searched.
    void findWaitsForThePagesStillToCome_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::newRow("on the last page") << "资产59" << 2;
        QTest::newRow("nowhere") << "没有的资产" << 0;
    }
    void findWaitsForThePagesStillToCome()
    {
        QFETCH(QString, text);
        QFETCH(int, page);
        ScriptedPrompts prompts;
        const RowBySlice slices;
        ReportPreview preview(report, report.StartLayout());
        preview.show();
        QCOMPARE(preview.Prepared().PageCount(), 1);
        preview.FindText(text);
        QVERIFY(preview.Searching());
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        QTRY_VERIFY(!preview.Searching());
        QCOMPARE(preview.PageIndex(), page);
        QVERIFY(!preview.Preparing());
        QCOMPARE(prompts.Texts(), page > 0 ? QStringList() : QStringList{QStringLiteral("找不到“没有的资产”。")});
        QVERIFY(!QApplication::overrideCursor());
    }

    // 取消 (the 查找 button while searching) or Esc stops a search; the clerk is told, the preview
    // stays open and goes on preparing.
    void aStoppedSearchSaysSo_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("取消") << false;
        QTest::newRow("Esc") << true;
    }
    void aStoppedSearchSaysSo()
    {
        QFETCH(bool, escape);
        ScriptedPrompts prompts;
        const RowBySlice slices;
        ReportPreview preview(report, report.StartLayout());
        preview.show();
        preview.FindText(QStringLiteral("资产59"));
        QVERIFY(preview.Searching());
        auto* find = preview.findChild<QToolButton*>(QStringLiteral("btnFind"));
        QCOMPARE(find->text(), QStringLiteral("取消"));
        if (escape)
            QTest::keyClick(&preview, Qt::Key_Escape);
        else
            Click(&preview, "btnFind");
        QVERIFY(!preview.Searching());
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("查找已停止，已查过的页中没有找到“资产59”。")});
        QCOMPARE(find->text(), QStringLiteral("查找"));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(preview.isVisible());
        QVERIFY(preview.Preparing());
        QCOMPARE(preview.PageIndex(), 0);
    }

    // While a report is prepared the list it prints can be neither closed, opened again nor
    // given another statement; once the preview is closed it can.
    void theListStaysOpenWhileAReportPrepares()
    {
        ReportPreview preview(report, report.StartLayout());
        QVERIFY(preview.Preparing());
        const QString refused = QStringLiteral("数据正在使用中，不能关闭或重新打开数据集。");
        const std::function<void()> commands[] = {[&] { assets->Close(); }, [&] { assets->Open(); },
                                                  [&] { assets->SetSQL(QStringLiteral("select * from Asset")); }};
        for (const auto& command : commands) {
            try {
                command();
                QFAIL("not refused");
            } catch (const DbError& e) {
                QCOMPARE(e.message(), refused);
            }
            QCOMPARE(assets->RecordCount(), 60);
        }
        preview.reject();
        assets->Open();
        QCOMPARE(assets->RecordCount(), 60);
    }

    // A preparation step that fails (another program holds the file past the wait) stops the
    // preparation with its message; the list's cursor stands where it stood before the preview
    // opened, without the views being told of any move.
    void aFailedStepLeavesTheCursorWhereItWas()
    {
        ScriptedPrompts prompts;
        folder->Exec({QStringLiteral("with recursive n(i) as (select 61 union all select i + 1 from n where i < 2000) "
                                     "insert into Asset(zcCode,zcName) select printf('%05d', i), '资产' || i from n")});
        assets->SetGridMode(0, QStringLiteral("zcCode"));
        assets->Open();
        assets->MoveTo(5);
        QSignalSpy moves(assets.get(), &Query::CursorMoved);
        ReportPreview preview(report, report.StartLayout());
        QVERIFY(preview.Preparing());
        Connection other;
        other.Open(folder->File(QStringLiteral("tarvik.mdb")));
        other.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        sqlite3_busy_timeout(DM->AdoConn.Handle(), 50);
        preview.show();
        QTRY_VERIFY(!preview.Preparing());
        other.RollbackTrans();
        QVERIFY2(prompts.LastText().contains(QStringLiteral("数据库正被其他程序使用")), qPrintable(prompts.LastText()));
        QVERIFY(preview.Prepared().PageCount() < 60);
        QCOMPARE(assets->Cursor(), 5);
        QCOMPARE(moves.count(), 0);
        // The pages end early: a text not on them is not said to be missing from the report.
        prompts.Reset();
        QCOMPARE(SearchedPage(preview, QStringLiteral("没有的资产")), 0);
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("查找已停止，已查过的页中没有找到“没有的资产”。")});
    }

    // Closing the preview midway stops the preparation and lets its pages go; the list's cursor
    // stands where it stood.
    void closingThePreviewStopsThePreparation()
    {
        assets->MoveTo(5);
        ReportPreview preview(report, report.StartLayout());
        preview.show();
        QVERIFY(preview.Preparing());
        preview.reject();
        QVERIFY(!preview.Preparing());
        QCOMPARE(preview.Prepared().PageCount(), 0);
        QCOMPARE(assets->Cursor(), 5);
    }

    // Saving, exporting and printing a report still being prepared first finish it, so that they
    // carry every page and the page count.
    void savingAndPrintingFinishThePreparationFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "btnSave";
        QTest::newRow("PDF") << "btnPdf";
        QTest::newRow("Excel") << "btnExcel";
        QTest::newRow("CSV") << "btnCsv";
        QTest::newRow("print") << "btnPrint";
    }
    void savingAndPrintingFinishThePreparationFirst()
    {
        QFETCH(QString, button);
        ScriptedPrompts prompts;
        ExportedFile::SetOpener([](const QString&) {});
        const auto noOpener = qScopeGuard([] { ExportedFile::SetOpener({}); });
        const QString saved = folder->File(QStringLiteral("out.fpr"));
        prompts.choices = {saved, folder->File(QStringLiteral("out.pdf")), folder->File(QStringLiteral("out.xlsx")),
                           folder->File(QStringLiteral("out.csv"))};
        ReportPreview preview(report, report.StartLayout());
        QVERIFY(preview.Preparing());
        const bool print = button == QLatin1String("btnPrint");
        int printable = 0;
        std::optional<ModalWatch> watch;
        if (print)
            watch.emplace(OnNextModal([&](QWidget* w) {
                if (auto* dialog = qobject_cast<QPrintDialog*>(w)) printable = dialog->maxPage();
                w->close();
            }));
        Click(&preview, qPrintable(button));
        QVERIFY(!preview.Preparing());
        QCOMPARE(preview.Prepared().PageCount(), 3);
        if (print) QCOMPARE(printable, 3);  // the dialog offers every page
        if (button == QLatin1String("btnSave"))
            QCOMPARE(PreparedFile::Load(saved).Texts(2, BandKind::PageFooter), QStringList{"3/3"});
        QVERIFY(prompts.messages.isEmpty());
    }

    void showPreviewOpensModalOnTheLoadedTemplate()
    {
        QString title;
        int pages = 0;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* preview = qobject_cast<ReportPreview*>(w);
            if (preview) {
                preview->FinishPreparation();
                title = preview->Prepared().Texts(0).value(0);
                pages = preview->Prepared().PageCount();
            }
            w->close();
        });
        report.ShowPreview();
        QCOMPARE(title, QStringLiteral("测试单位固定资产基本信息报表"));
        QCOMPARE(pages, 3);
    }

    void designerMovesAnObjectAndChangesItsTextThenSaves()
    {
        ScriptedPrompts prompts;
        ReportDesigner designer(report);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        const int master = 2;
        QCOMPARE(designer.Model().bands[master].kind, BandKind::MasterData);

        // Drag the name with the mouse 5 mm right and 1 mm down.
        DesignObjectItem* item = designer.Scene()->ObjectItem(master, 1);
        QVERIFY(item);
        const double k = designer.Scene()->UnitsPerMm();
        QWidget* viewport = designer.View()->viewport();
        const QPoint from = designer.View()->mapFromScene(item->pos() + QPointF(10 * k, 3 * k));
        const QPoint to = designer.View()->mapFromScene(item->pos() + QPointF(15 * k, 4 * k));
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QCOMPARE(designer.SelectedObject(), 1);
        QTest::mouseMove(viewport, from + QPoint(3, 0));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        const QRectF moved = designer.Model().bands[master].objects[1].rect;
        QVERIFY2(qAbs(moved.left() - 35) <= 0.3 && qAbs(moved.top() - 1) <= 0.3, qPrintable(QStringLiteral("%1,%2").arg(moved.left()).arg(moved.top())));
        QCOMPARE(moved.size(), QSizeF(50, 6));

        // Type a new text into the property field, then insert a field from the list.
        auto* text = designer.findChild<QPlainTextEdit*>(QStringLiteral("edtText"));
        text->setPlainText(QStringLiteral("名称："));
        text->moveCursor(QTextCursor::End);
        auto* names = designer.findChild<QListWidget*>(QStringLiteral("lstNames"));
        const auto found = names->findItems(QStringLiteral("zcName"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        emit names->itemDoubleClicked(found.front());
        QCOMPARE(designer.Model().bands[master].objects[1].text, QStringLiteral("名称：[zcName]"));
        QVERIFY(designer.IsModified());

        Click(&designer, "btnSave");
        QVERIFY(!designer.IsModified());

        Report reloaded;
        reloaded.LoadFromFile(templatePath);
        const ReportObject& saved = reloaded.Template().bands[master].objects[1];
        QCOMPARE(saved.rect, moved);
        QCOMPARE(saved.text, QStringLiteral("名称：[zcName]"));
        reloaded.SetDataSet(assets.get());
        QCOMPARE(reloaded.Prepare().Texts(0, BandKind::MasterData).value(1), QStringLiteral("名称：资产1"));
        QVERIFY(prompts.messages.isEmpty());
    }

    void designerDropIntoAnotherBandMovesTheObjectThere()
    {
        ReportDesigner designer(report);
        DesignScene* scene = designer.Scene();
        DesignObjectItem* item = scene->ObjectItem(2, 0);  // [zcCode] of the master data
        item->setSelected(true);
        const QRectF title = scene->BandArea(0);
        item->setPos(title.topLeft() + QPointF(20, 10));
        item->Dropped();
        const double k = scene->UnitsPerMm();
        QCOMPARE(designer.Model().bands[2].objects.size(), size_t(1));
        QCOMPARE(designer.Model().bands[0].objects.size(), size_t(2));
        const ReportObject& moved = designer.Model().bands[0].objects[1];
        QCOMPARE(moved.text, QStringLiteral("[zcCode]"));
        QCOMPARE(moved.rect.topLeft(), QPointF(std::round(20 / k * 10) / 10, std::round(10 / k * 10) / 10));
        QCOMPARE(designer.SelectedBand(), 0);
        QCOMPARE(designer.SelectedObject(), 1);
    }

    void designerResizesThroughTheCornerHandle()
    {
        ReportDesigner designer(report);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        designer.SelectObject(2, 0);  // [zcCode], 30 x 6 mm
        DesignObjectItem* item = designer.Scene()->ObjectItem(2, 0);
        const double k = designer.Scene()->UnitsPerMm();
        QWidget* viewport = designer.View()->viewport();
        const QPoint corner = designer.View()->mapFromScene(item->pos() + QPointF(30 * k, 6 * k));
        const QPoint to = designer.View()->mapFromScene(item->pos() + QPointF(40 * k, 8 * k));
        QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        const QRectF rect = designer.Model().bands[2].objects[0].rect;
        QCOMPARE(rect.topLeft(), QPointF(0, 0));
        QVERIFY2(qAbs(rect.width() - 40) <= 0.3 && qAbs(rect.height() - 8) <= 0.3, qPrintable(QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height())));
    }

    void designerAddsAndDeletesObjectsAndBands()
    {
        ReportDesigner designer(report);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        designer.SelectObject(2, 0);
        // A click into the title band below its text selects the band.
        const QRectF title = designer.Scene()->BandArea(0);
        const QPoint empty = designer.View()->mapFromScene(title.left() + 20, title.bottom() - 5);
        QTest::mouseClick(designer.View()->viewport(), Qt::LeftButton, {}, empty);
        QCOMPARE(designer.SelectedBand(), 0);
        QCOMPARE(designer.SelectedObject(), -1);
        Click(&designer, "btnAddBarcode");
        QCOMPARE(designer.Model().bands[0].objects.back().type, ObjectType::BarCode);
        QCOMPARE(designer.SelectedObject(), 1);
        Click(&designer, "btnDelete");
        QCOMPARE(designer.Model().bands[0].objects.size(), size_t(1));
        const int group = designer.AddBand(BandKind::GroupHeader);
        QCOMPARE(designer.Model().bands[size_t(group)].kind, BandKind::GroupHeader);
        QCOMPARE(designer.Model().bands[size_t(group) + 1].kind, BandKind::MasterData);
        designer.RemoveBand(group);
        QCOMPARE(designer.Model().bands.size(), size_t(4));
        QVERIFY(designer.IsModified());
    }

    void closingWithUnsavedChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes saves") << int(Prompts::Yes) << true << true;
        QTest::newRow("no discards") << int(Prompts::No) << true << false;
        QTest::newRow("cancel stays") << int(Prompts::Cancel) << false << false;
    }
    void closingWithUnsavedChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        ScriptedPrompts prompts;
        prompts.answers = {Prompts::Button(answer)};
        ReportDesigner designer(report);
        designer.show();
        designer.SelectObject(0, 0);
        designer.SetObjectText(QStringLiteral("新标题"));
        designer.reject();
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("报表已修改，是否保存？")});
        QCOMPARE(designer.isVisible(), !closed);
        QCOMPARE(TemplateFile::Load(templatePath).bands[0].objects[0].text == QStringLiteral("新标题"), saved);
        QCOMPARE(report.Template().bands[0].objects[0].text == QStringLiteral("新标题"), saved);
    }

    void designReportOpensTheDesignerModally()
    {
        bool opened = false;
        auto watch = OnNextModal([&](QWidget* w) {
            opened = qobject_cast<ReportDesigner*>(w) != nullptr;
            w->close();
        });
        QVERIFY(!report.DesignReport());
        QVERIFY(opened);
    }
};

QTEST_MAIN(TestReportUi)
#include "tst_report_ui.moc"
