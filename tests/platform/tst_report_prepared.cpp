// The prepared report in the preview: texts edited by a double click, and the pages saved to a file
// and opened again. Outputs are read back by real readers (pdftotext, python3).
#include "ModalHelper.h"
#include "PythonReader.h"
#include "ReportBuilders.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/db/Query.h"
#include "platform/report/Evaluator.h"
#include "platform/report/ExportedFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PageView.h"
#include "platform/report/PreparedFile.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/ValueFormat.h"
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a report object from its type, rectangle in millimetres-free template units, text and
// value format, leaving every other field at its default.
ReportObject Object(ObjectType type, QRectF rect, const QString& text = {}, const QString& format = {})
{
    ReportObject o;
    o.type = type;
    o.rect = rect;
    o.text = text;
    o.format = format;
    return o;
}

// A framed text cell at the top of its band, 8 high with a frame on all four sides; the header and
// data cells share x and width (0/30, 30/60, 90/40) so each header sits over its column.
ReportObject Framed(double x, double width, const QString& text, const QString& format = {})
{
    ReportObject o = Object(ObjectType::Text, QRectF(x, 0, width, 8), text, format);
    o.frame.SetAll(true);
    return o;
}

// Every kind of object the renderer has, over two pages of rows, on landscape paper.
ReportTemplate ListTemplate()
{
    ReportTemplate t;
    t.page.landscape = true;
    ReportObject title = Object(ObjectType::Text, QRectF(0, 0, 200, 12), QStringLiteral("固定资产清单"));
    title.font.size = 16;
    title.font.bold = true;
    // The data band fills its fields from the current asset row; with the ",0.00" format asset 2's
    // amount 2001.0 prints as "2,001.00", which the tests look for, while the bar code reuses the
    // code field and the rectangle carries no text.
    t.bands = {Band(BandKind::ReportTitle, 14, {title, Object(ObjectType::Line, QRectF(0, 13, 277, 0))}),
               Band(BandKind::ColumnHeader, 8, {Framed(0, 30, QStringLiteral("编码")), Framed(30, 60, QStringLiteral("名称")),
                                                Framed(90, 40, QStringLiteral("原值"))}),
               Band(BandKind::MasterData, 8, {Framed(0, 30, QStringLiteral("[zcCode]")), Framed(30, 60, QStringLiteral("[zcName]")),
                                              Framed(90, 40, QStringLiteral("[zcAmount]"), QStringLiteral(",0.00")),
                                              Object(ObjectType::BarCode, QRectF(140, 0, 50, 8), QStringLiteral("[zcCode]")),
                                              Object(ObjectType::Rectangle, QRectF(200, 1, 6, 6))}),
               Band(BandKind::PageFooter, 8, {Object(ObjectType::Text, QRectF(0, 0, 60, 6), QStringLiteral("第[PAGE#]页"))})};
    return t;
}

// Scans the page's items in order and returns the index of the first text item whose text matches
// exactly, or -1 when none does, so bar codes carrying the same text are never returned.
int IndexOf(const PreparedPage& page, const QString& text)
{
    for (size_t i = 0; i < page.items.size(); ++i)
        if (page.items[i].type == ObjectType::Text && page.items[i].text == text) return int(i);
    return -1;
}

// Double-clicks the item in the preview and answers the editor: OK with the new text, or Cancel.
void EditInPreview(ReportPreview& preview, int item, const QString& text, bool ok = true)
{
    // The item's rectangle is in page coordinates of the page the preview shows now, so `item`
    // must index that page; ToWidget maps its centre to the point to double-click.
    auto* view = preview.findChild<PageView*>(QStringLiteral("pageView"));
    const QRectF rect = preview.Prepared().Page(preview.PageIndex()).items[size_t(item)].rect;
    // The editor handler is set up before the double click so that it is in place when the editor
    // opens, and `watch` stays alive until the click has returned.
    auto watch = OnNextModal([text, ok](QWidget* editor) {
        editor->findChild<QPlainTextEdit*>(QStringLiteral("edtText"))->setPlainText(text);
        auto* buttons = editor->findChild<QDialogButtonBox*>();
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->ToWidget(rect.center()).toPoint());
}

// Runs pdftotext in layout mode with "-" as output so the text arrives on standard output; a
// timeout after 30 seconds or a non-zero exit gives an empty string, which fails the callers'
// contains checks instead of hanging.
QString PdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << "pdftotext failed:" << p.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs the script with the file path as its first argument and parses what it prints; output that
// is not a JSON array yields an empty array.
QJsonArray ReadJson(const char* script, const QString& path)
{
    return QJsonDocument::fromJson(RunPython(QString::fromUtf8(script), {path})).array();
}

// Reads the CSV as UTF-8 with an optional byte order mark and ';' as separator, printing every row
// as a list of strings.
const char* const CsvScript = "import csv, json, sys\n"
                              "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                              "    print(json.dumps(list(csv.reader(f, delimiter=';'))))";
// Per sheet, per row: [value, openpyxl's data type] of each cell.
const char* const ExcelScript = "import json, sys, openpyxl\n"
                                "book = openpyxl.load_workbook(sys.argv[1])\n"
                                "print(json.dumps([[[[c.value, c.data_type] for c in r] for r in ws.iter_rows()] for ws in book.worksheets]))";

// The cell of a sheet whose value is `text`; an empty array when there is none.
QJsonArray RowWith(const QJsonArray& sheet, const QString& text)
{
    for (const QJsonValue row : sheet)
        for (const QJsonValue cell : row.toArray())
            if (cell.toArray()[0].toString() == text) return row.toArray();
    return {};
}

}  // namespace

// Each test slot gets a fresh application folder with 30 assets and a report loaded from a
// template saved on disk; cleanup tears these down again before the next slot.
class TestReportPrepared : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;
    // The report reads its rows from this query, so the query must outlive any use of the report.
    std::unique_ptr<Query> assets;
    Report report;
    QString templatePath;
    QStringList opened;  // files the Excel export opened

private slots:
    // Row i gets a code padded to five digits, a name and amount i × 1000.5; for i = 2 that is
    // "00002", "资产2" and 2001.00.
    void init()
    {
        folder = std::make_unique<TestAppFolder>();
        QStringList statements;
        for (int i = 1; i <= 30; ++i)
            statements << QStringLiteral("insert into Asset(zcCode,zcName,zcAmount) values('%1','资产%2',%3)")
                              .arg(i, 5, 10, QLatin1Char('0')).arg(i).arg(i * 1000.5, 0, 'f', 2);
        folder->Exec(statements);
        assets = std::make_unique<Query>(&DM->AdoConn);
        assets->SetSQL(QStringLiteral("select * from Asset order by zcCode"));
        assets->Open();
        templatePath = folder->File(QStringLiteral("Report/List.rmf"));
        // The template goes to disk and is loaded back, so a later test can check that the file
        // itself is left unchanged by edits.
        TemplateFile::Save(ListTemplate(), templatePath);
        // A fresh report drops whatever the previous slot set; editing prepared pages is switched
        // on here and off only where a test wants it.
        report = Report();
        report.SetModifyPrepared(true);
        report.SetDataSet(assets.get());
        report.LoadFromFile(templatePath);
        opened.clear();
        // Exports hand finished files to this opener; recording the paths keeps the Excel export
        // from launching anything and lets a test count the calls.
        ExportedFile::SetOpener([this](const QString& path) { opened << path; });
    }
    // The report is reset before the query it points at, and the folder holding the database and
    // files goes last.
    void cleanup()
    {
        ExportedFile::SetOpener({});
        report = Report();
        assets.reset();
        folder.reset();
    }

    // Two items are edited by double click, then the same pages go to PDF, CSV and Excel;
    // `prompts.choices` answers the three save dialogs in the order the buttons are clicked.
    void anEditedTextReachesThePrintAndEveryExport()
    {
        ScriptedPrompts prompts;
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.IsEditable());
        const PreparedPage& page = preview.Prepared().Page(0);
        const int name = IndexOf(page, QStringLiteral("资产2"));
        const int amount = IndexOf(page, QStringLiteral("2,001.00"));
        QVERIFY(name >= 0 && amount >= 0);

        EditInPreview(preview, name, QStringLiteral("资产2 已核对"));
        EditInPreview(preview, amount, QStringLiteral("2,100.50"));
        QCOMPARE(preview.Prepared().Page(0).items[size_t(name)].text, QStringLiteral("资产2 已核对"));
        // The page on screen shows the edit at once.
        const PreparedPage* shown = preview.findChild<PageView*>(QStringLiteral("pageView"))->Page();
        QCOMPARE(shown->items[size_t(name)].text, QStringLiteral("资产2 已核对"));
        QCOMPARE(preview.Prepared().Page(0).items[size_t(amount)].value, QVariant(2100.5));
        // The template is not touched, neither in memory nor on disk.
        QCOMPARE(report.Template().bands[2].objects[1].text, QStringLiteral("[zcName]"));
        QCOMPARE(TemplateFile::Load(templatePath), report.Template());

        const QString pdf = folder->File(QStringLiteral("list.pdf")), csv = folder->File(QStringLiteral("list.csv")),
                      xlsx = folder->File(QStringLiteral("list.xlsx"));
        prompts.choices = {pdf, csv, xlsx};
        Click(&preview, "btnPdf");
        Click(&preview, "btnCsv");
        Click(&preview, "btnExcel");
        // No message may be shown; on failure the shown texts are printed to explain why.
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.Texts().join(u'\n')));

        const QString printed = PdfText(pdf);
        QVERIFY2(printed.contains(QStringLiteral("资产2 已核对")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("2,100.50")));
        QVERIFY(!printed.contains(QStringLiteral("2,001.00")));

        const QJsonArray rows = ReadJson(CsvScript, csv);
        // The third CSV row must be asset 00002's; the expected row has three cells, so the bar
        // code and rectangle add no column.
        QCOMPARE(rows[2].toArray(), (QJsonArray{"00002", "资产2 已核对", "2,100.50"}));

        const QJsonArray sheets = ReadJson(ExcelScript, xlsx);
        // The workbook has one sheet per prepared page, and the row is looked up by asset code
        // rather than by position.
        QCOMPARE(sheets.size(), preview.Prepared().PageCount());
        const QJsonArray row = RowWith(sheets[0].toArray(), QStringLiteral("00002"));
        QCOMPARE(row[1].toArray(), (QJsonArray{"资产2 已核对", "s"}));
        QCOMPARE(row[2].toArray(), (QJsonArray{2100.5, "n"}));  // still a number
        // The workbook is opened once, with the desktop's handler in the program.
        QCOMPARE(opened, QStringList{xlsx});
    }

    // A number edited with thousands separators stays a number (the exports write it as one); a
    // text that is no number (a comma off the thousands included: "12,34" may mean 12.34 as well
    // as 1234), or any text of a text item, is text.
    void anEditedFigureStaysANumber_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("thousands separators") << "2,001.00" << "1,234.50" << QVariant(1234.5);
        // Leading and trailing blanks are ignored when reading the figure, so 1,234,567 becomes
        // 1234567.0.
        QTest::newRow("millions, blanks around") << "2,001.00" << " 1,234,567 " << QVariant(1234567.0);
        QTest::newRow("no number") << "2,001.00" << "待定" << QVariant();
        QTest::newRow("a comma off the thousands") << "2,001.00"
                                                   << "12,34" << QVariant();
        // A numeric-looking text typed over a name item still gets no number value.
        QTest::newRow("a text item") << "资产2" << "1,234.50" << QVariant();
    }
    void anEditedFigureStaysANumber()
    {
        QFETCH(QString, printed);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        PreparedReport prepared = report.Prepare();
        const int item = IndexOf(prepared.Page(0), printed);
        QVERIFY(item >= 0);
        // Items are addressed as {page, item}; the stored text is exactly what was typed, blanks
        // included.
        QVERIFY(prepared.SetText({0, item}, typed));
        QCOMPARE(prepared.Page(0).items[size_t(item)].text, typed);
        QCOMPARE(prepared.Page(0).items[size_t(item)].value, value);
    }

    void theEditorsCancelKeepsTheText()
    {
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const int name = IndexOf(preview.Prepared().Page(0), QStringLiteral("资产3"));
        EditInPreview(preview, name, QStringLiteral("别的"), false);
        QCOMPARE(preview.Prepared().Page(0).items[size_t(name)].text, QStringLiteral("资产3"));
    }

    // With editing off, a double click opens no modal dialog and a direct EditText call is
    // refused, leaving the text as prepared.
    void withoutModifyPreparedNothingIsEditable()
    {
        report.SetModifyPrepared(false);
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(!preview.IsEditable());
        const int name = IndexOf(preview.Prepared().Page(0), QStringLiteral("资产2"));
        auto* view = preview.findChild<PageView*>(QStringLiteral("pageView"));
        const QPoint point = view->ToWidget(preview.Prepared().Page(0).items[size_t(name)].rect.center()).toPoint();
        QCOMPARE(OpensModal([&] { QTest::mouseDClick(view, Qt::LeftButton, {}, point); }), QStringList());
        QVERIFY(!preview.EditText(name));
        QCOMPARE(preview.Prepared().Page(0).items[size_t(name)].text, QStringLiteral("资产2"));
    }

    // A text with a line break is edited in, the pages are saved and printed, then opened in a
    // preview whose report has neither template nor data; the reopened pages must match item by
    // item and print and export the same.
    void aSavedReportOpensWithTheSamePages()
    {
        ScriptedPrompts prompts;
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        EditInPreview(preview, IndexOf(preview.Prepared().Page(0), QStringLiteral("资产1")), QStringLiteral("第一行\n两行"));
        const QString saved = folder->File(QStringLiteral("清单.fpr")), before = folder->File(QStringLiteral("before.pdf"));
        // The save dialog is answered with the .fpr path, the PDF dialog with before.pdf.
        prompts.choices = {saved, before};
        Click(&preview, "btnSave");
        Click(&preview, "btnPdf");
        const PreparedReport& original = preview.Prepared();
        QVERIFY(original.PageCount() >= 2);

        // Opened in a preview of a report without template or data.
        Report blank;
        ReportPreview other(blank, PreparedReport());
        const QString after = folder->File(QStringLiteral("after.pdf")), csvBefore = folder->File(QStringLiteral("before.csv")),
                      csvAfter = folder->File(QStringLiteral("after.csv"));
        // The open dialog takes the saved file, then the PDF and CSV exports of the reopened
        // pages.
        prompts.choices = {saved, after, csvAfter};
        Click(&other, "btnOpen");
        Click(&other, "btnPdf");
        Click(&other, "btnCsv");
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.Texts().join(u'\n')));
        const PreparedReport& reopened = other.Prepared();
        QCOMPARE(reopened.PageCount(), original.PageCount());
        // The page setup member read back from the file must equal the original's.
        QCOMPARE(reopened.page, original.page);
        for (int p = 0; p < original.PageCount(); ++p) {
            QCOMPARE(reopened.Texts(p), original.Texts(p));
            const PreparedPage &a = original.Page(p), &b = reopened.Page(p);
            QCOMPARE(b.size, a.size);
            QCOMPARE(b.items.size(), a.items.size());
            for (size_t i = 0; i < a.items.size(); ++i) {
                QCOMPARE(b.items[i].type, a.items[i].type);
                QCOMPARE(b.items[i].rect, a.items[i].rect);
                // Styles are reached through a shared pointer per item, so font and frame are
                // compared by value rather than by identity.
                QCOMPARE(b.items[i].style->font, a.items[i].style->font);
                QCOMPARE(b.items[i].style->frame, a.items[i].style->frame);
                QCOMPARE(b.items[i].bars, a.items[i].bars);
                // Numbers stay numbers for the exports; other values print as their text.
                QCOMPARE(b.items[i].value, ValueFormat::IsNumber(a.items[i].value) ? a.items[i].value : QVariant());
            }
        }
        QCOMPARE(PdfText(after), PdfText(before));
        QVERIFY(PdfText(after).contains(QStringLiteral("两行")));
        // The original preview exports its CSV only now, so both CSV files come from the same
        // edited pages.
        prompts.choices = {csvBefore};
        Click(&preview, "btnCsv");
        QCOMPARE(ReadJson(CsvScript, csvAfter), ReadJson(CsvScript, csvBefore));
        // No template stands behind an opened file: it cannot be laid out again.
        QVERIFY(!other.findChild<QToolButton*>(QStringLiteral("btnPageSetup"))->isEnabled());
    }

    // Each row gives file content and the reason expected inside the error message; empty content
    // means no file is written at all.
    void openRefusesAFileOfAnotherKind_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // A report template is valid JSON but not a saved prepared report, so it gets the same
        // refusal as bytes that are not JSON.
        QTest::newRow("a report template") << TemplateFile::ToJson(ListTemplate()) << QStringLiteral("不是本系统保存的报表");
        QTest::newRow("not JSON") << QByteArray("PK\x03\x04 a workbook") << QStringLiteral("不是本系统保存的报表");
        QTest::newRow("a later version") << QByteArray(R"({"format": "fixedasset-prepared-report", "version": 2, "pages": []})")
                                         << QStringLiteral("格式版本 2 不受支持，应为 1");
        // A missing version is shown as "（无）" in the message.
        QTest::newRow("no version") << QByteArray(R"({"format": "fixedasset-prepared-report", "pages": []})")
                                    << QStringLiteral("格式版本 （无） 不受支持，应为 1");
        QTest::newRow("a missing file") << QByteArray() << QString();
    }
    void openRefusesAFileOfAnotherKind()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        ScriptedPrompts prompts;
        const QString path = folder->File(QStringLiteral("other.fpr"));
        // With empty content no file is created, so the open reports the missing-file message
        // instead of a reason.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ReportPreview preview(report, report.Prepare());
        // The first page's texts are taken before the failed open to check that the shown pages
        // stay unchanged.
        const QStringList texts = preview.Prepared().Texts(0);
        prompts.choices = {path};
        Click(&preview, "btnOpen");
        const QString expected = content.isEmpty() ? QStringLiteral("报表文件不存在：%1").arg(path)
                                                   : QStringLiteral("无法打开报表文件：%1（%2）").arg(path, reason);
        QCOMPARE(prompts.Texts(), QStringList{expected});
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QCOMPARE(preview.Prepared().Texts(0), texts);  // the pages shown stay
    }

    // Page setup would lay the report out again and lose the edit, so the preview asks first;
    // answering No keeps the edited text.
    void relayingOutAnEditedReportAsksFirst()
    {
        ScriptedPrompts prompts;
        ReportPreview preview(report, report.Prepare());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        EditInPreview(preview, IndexOf(preview.Prepared().Page(0), QStringLiteral("资产1")), QStringLiteral("改过"));
        prompts.answers = {Prompts::No};
        Click(&preview, "btnPageSetup");
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("重新排版将放弃预览中对文本的修改，是否继续？")});
        QVERIFY(preview.Prepared().Texts(0).contains(QStringLiteral("改过")));
    }

    // Pages read back the same whether they were kept as laid out or encoded: the page count put
    // into the texts that print it once it is known (and again when it changes after an edit),
    // numbers, bar modules and styles. Pages are kept as laid out up to the bound, encoded after.
    void pagesReadBackTheSameKeptOrEncoded_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("kept");
        // The laid-out size of one sample page; a bound of one and a half pages lets the first
        // page stay laid out while the second would exceed it.
        const qint64 onePage = [] {
            PreparedReport probe;
            probe.AddPage(SamplePage(0));
            return probe.LaidOutBytes();
        }();
        QTest::newRow("all kept") << PreparedReport::DefaultLaidOutBound << 3;
        QTest::newRow("all encoded") << qint64(0) << 0;
        QTest::newRow("the first kept") << onePage + onePage / 2 << 1;
    }
    // Three sample pages are added under the given bound, read back and compared with freshly
    // built ones, then the total page count is set twice around an edit.
    void pagesReadBackTheSameKeptOrEncoded()
    {
        QFETCH(qint64, bound);
        QFETCH(int, kept);
        PreparedReport prepared;
        prepared.SetLaidOutBound(bound);
        for (int p = 0; p < 3; ++p) prepared.AddPage(SamplePage(p));
        // `kept` pages stay laid out and the rest are encoded, and the laid-out bytes never exceed
        // the bound.
        QCOMPARE(prepared.PageCount() - prepared.EncodedPageCount(), kept);
        QVERIFY(prepared.LaidOutBytes() <= bound);
        for (int p = 0; p < 3; ++p) {
            const PreparedPage read = prepared.Page(p), laidOut = SamplePage(p);
            QCOMPARE(read.size, laidOut.size);
            QCOMPARE(read.items.size(), laidOut.items.size());
            for (size_t i = 0; i < read.items.size(); ++i) {
                QCOMPARE(read.items[i].rect, laidOut.items[i].rect);
                QCOMPARE(read.items[i].value, laidOut.items[i].value);
                QCOMPARE(read.items[i].bars, laidOut.items[i].bars);
                QCOMPARE(read.items[i].style->font, laidOut.items[i].style->font);
            }
            // Until the total is known the page count shows as "…"; the bar code's text is not
            // among the four items' texts returned here.
            QCOMPARE(prepared.Texts(p), (QStringList{QStringLiteral("资产%1").arg(p), QStringLiteral("1,234.50"),
                                                     QStringLiteral("第%1页 共…页").arg(p + 1)}));
        }
        // Setting the total replaces the marker in the items flagged with totalPages, here giving
        // "第3页 共3页" on the last page.
        prepared.SetTotalPages(3);
        QCOMPARE(prepared.Texts(2).last(), QStringLiteral("第3页 共3页"));
        // An edit to page 2's figure followed by a new total must keep both the edited text and
        // its number 2000.25, on kept and encoded pages alike.
        QVERIFY(prepared.SetText({2, 1}, QStringLiteral("2,000.25")));
        prepared.SetTotalPages(4);
        QCOMPARE(prepared.Texts(2),
                 (QStringList{QStringLiteral("资产2"), QStringLiteral("2,000.25"), QStringLiteral("第3页 共4页")}));
        QCOMPARE(prepared.Page(2).items[1].value, QVariant(2000.25));
        // Edits and a new total must not change how many pages are kept or push the laid-out bytes
        // over the bound.
        QCOMPARE(prepared.PageCount() - prepared.EncodedPageCount(), kept);
        QVERIFY(prepared.LaidOutBytes() <= bound);
    }

private:
    // A page of a name, a figure, a bar code and the page count, all of one style.
    static PreparedPage SamplePage(int index)
    {
        // One style built from a default object is shared by every item of every sample page.
        static const auto style = MakeStyle(ReportObject());
        const auto item = [](ObjectType type, double y, const QString& text, const QVariant& value = {}) {
            PreparedItem i;
            i.type = type;
            i.rect = QRectF(10, y, 60, 6);
            i.text = text;
            i.value = value;
            i.style = style;
            return i;
        };
        PreparedPage page;
        page.size = QSizeF(210, 297);
        page.items.push_back(item(ObjectType::Text, 10, QStringLiteral("资产%1").arg(index)));
        page.items.push_back(item(ObjectType::Text, 20, QStringLiteral("1,234.50"), 1234.5));
        // Page 0 gives the code "00000"; the two bars are fixed rectangles in item coordinates, so
        // they can be compared exactly after encoding.
        PreparedItem code = item(ObjectType::BarCode, 30, QStringLiteral("0000%1").arg(index));
        code.bars = {QRectF(0, 0, 0.5, 6), QRectF(1.5, 0, 1, 6)};
        page.items.push_back(code);
        PreparedItem count =
            item(ObjectType::Text, 280, QStringLiteral("第%1页 共%2页").arg(index + 1).arg(Evaluator::TotalPagesMarker()));
        count.totalPages = true;
        page.items.push_back(count);
        return page;
    }
};

// Creates the application and runs every test slot, with init before and cleanup after each one
// and every data row.
QTEST_MAIN(TestReportPrepared)
#include "tst_report_prepared.moc"
