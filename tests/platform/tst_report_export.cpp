// Output of prepared reports, read back by real readers: CSV and Excel (python3), PDF, printing.
#include "TestAppFolder.h"
#include "PythonReader.h"
#include "ReportBuilders.h"
#include "core/uDM.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/PageSheet.h"
#include "platform/report/ReportExport.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The list with its objects written right to left: exports must still read left to right.
ReportTemplate ListTemplate()
{
    // The bands go in the vector as title, page header, column header, data, summary and footer.
    // The Excel test reaches the column header as bands[2] and the code text as
    // bands[3].objects[2] by this order, so adding or moving a band here shifts what those lines
    // change.
    ReportTemplate t;
    t.bands = {Band(BandKind::ReportTitle, 12, {Text(0, 190, QStringLiteral("固定资产清单"))}),
               Band(BandKind::PageHeader, 8, {Text(0, 190, QStringLiteral("第[PAGE#]页"))}),
               Band(BandKind::ColumnHeader, 8, {Text(80, 30, QStringLiteral("原值")), Text(30, 50, QStringLiteral("名称")), Text(0, 30, QStringLiteral("编码"))}),
               Band(BandKind::MasterData, 8, {Text(80, 30, QStringLiteral("[zcAmount]"), QStringLiteral(",0.00")), Text(30, 50, QStringLiteral("[zcName]")),
                                              Text(0, 30, QStringLiteral("[zcCode]"))}),
               Band(BandKind::ReportSummary, 8, {Text(0, 100, QStringLiteral("合计：[SUM(zcAmount)]"))}),
               Band(BandKind::PageFooter, 8, {Text(0, 100, QStringLiteral("[PAGE#]/[TOTALPAGES]"))})};
    return t;
}

// The Python that has openpyxl (the system one), else the first on the path.
// Runs a Python snippet that prints JSON; the file is its first argument.
QJsonArray ReadBack(const QString& script, const QString& file)
{
    QProcess p;
    // With -c, Python sets sys.argv[0] to '-c', so the file passed after the script is what the
    // snippet reads as sys.argv[1].
    p.start(PythonInterpreter(), {QStringLiteral("-c"), script, file});
    // A run past 30 seconds or a failing script logs Python's error output and yields an empty
    // array. The callers compare its size before reading any cell, so that check is what fails.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

int PdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The lookahead leaves out /Pages, the page tree node, so each match is one page object.
    // Reading the bytes as Latin-1 keeps binary streams from upsetting the text search. A file
    // that can't be opened gives -1, which never equals a page count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

}  // namespace

// One Report serves every test function. The query it reads is kept in assets, and cleanup unhooks
// it from the report before destroying it.
class TestReportExport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<Query> assets;
    Report report;

    // Fills the table with count assets and lays ListTemplate out over them. Row i gets code i
    // padded to five digits and amount i × 1000.25 to two decimals, so row 2 is '00002', 2000.50
    // and row 40 is '00040', 40010.00.
    PreparedReport Prepare(int count)
    {
        QStringList statements;
        for (int i = 1; i <= count; ++i)
            statements << QStringLiteral("insert into Asset(zcCode,zcName,zcAmount) values('%1','资产%2',%3)")
                              .arg(i, 5, 10, QLatin1Char('0')).arg(i).arg(i * 1000.25, 0, 'f', 2);
        // Names holding the CSV delimiter and double quotes test quoting. With count below 3 these
        // updates match no row, as in writeFailuresNameTheFile.
        statements << QStringLiteral("update Asset set zcName = '桌子;\"大号\"' where zcCode = '00002'");
        statements << QStringLiteral("update Asset set zcName = '柜子;双门' where zcCode = '00003'");
        folder->Exec(statements);
        assets = std::make_unique<Query>(&DM->AdoConn);
        assets->SetSQL(QStringLiteral("select * from Asset order by zcCode"));
        assets->Open();
        report.SetTemplate(ListTemplate());
        report.SetDataSet(assets.get());
        return report.Prepare();
    }

private slots:
    void init() { folder = std::make_unique<TestAppFolder>(); }
    void cleanup()
    {
        // The report lets go of the query first, then the query goes, then the folder it was
        // opened in.
        report.SetDataSet(nullptr);
        assets.reset();
        folder.reset();
    }

    void csvHasTheColumnHeaderAndOneLinePerPrintedRow()
    {
        const PreparedReport prepared = Prepare(40);
        QVERIFY(prepared.PageCount() > 1);  // the header line comes once, rows from every page
        const QString path = folder->File(QStringLiteral("list.csv"));
        ReportExport::WriteCsv(prepared, path);
        const QJsonArray rows = ReadBack(QStringLiteral("import csv, json, sys\n"
                                                        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                                        "    print(json.dumps(list(csv.reader(f, delimiter=';'))))"),
                                         path);
        // 41 lines: the column header once, though it prints on every page, and the 40 data rows.
        QCOMPARE(rows.size(), 41);
        QCOMPARE(rows[0].toArray(), (QJsonArray{"编码", "名称", "原值"}));
        // The ',0.00' format adds the thousands separator: 1000.25 reads 1,000.25, and 40 ×
        // 1000.25 = 40010 reads 40,010.00.
        QCOMPARE(rows[1].toArray(), (QJsonArray{"00001", "资产1", "1,000.25"}));
        // The csv module undoes the quoting, so a name holding the delimiter and quotes must come
        // back as one cell.
        QCOMPARE(rows[2].toArray(), (QJsonArray{"00002", "桌子;\"大号\"", "2,000.50"}));
        QCOMPARE(rows[3].toArray(), (QJsonArray{"00003", "柜子;双门", "3,000.75"}));
        QCOMPARE(rows[40].toArray(), (QJsonArray{"00040", "资产40", "40,010.00"}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Python opened the file as utf-8-sig, which drops a BOM, so only these raw bytes show
        // that one is written.
        QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF\xE7\xBC\x96\xE7\xA0\x81;"));  // BOM, then "编码;"
    }

    // A voucher prints no data band: its texts go out row by row as they stand on the page, the
    // columns its rows share kept in place. A report without any text writes no file.
    void csvOfAReportWithoutDataBand_data()
    {
        // Places a text object at x with the given width and moves its top to y. Objects sharing a
        // y make one line of the file.
        const auto at = [](double x, double y, double width, const char* text) {
            ReportObject o = Text(x, width, QString::fromUtf8(text));
            o.rect.moveTop(y);
            return o;
        };
        QTest::addColumn<std::vector<ReportObject>>("objects");  // of the title band
        QTest::addColumn<QStringList>("lines");                  // empty: refused
        // In the voucher row at y 10 the objects come as x 130, 0, 30, 100, and the line orders
        // them by x: 单号：, JC;001, 日期：, 2024-01-15. JC;001 is quoted for its delimiter, and the
        // empty text at y 30 adds no line.
        QTest::newRow("voucher") << std::vector<ReportObject>{at(0, 0, 190, "资产借出单"), at(130, 10, 30, "2024-01-15"),
                                                              at(0, 10, 30, "单号："),     at(30, 10, 50, "JC;001"),
                                                              at(100, 10, 30, "日期："),   at(0, 20, 30, "借出人："),
                                                              at(30, 20, 50, "张三"),      at(0, 30, 30, "")}
                                 << QStringList{"资产借出单", "单号：;\"JC;001\";日期：;2024-01-15", "借出人：;张三"};
        QTest::newRow("empty texts only") << std::vector<ReportObject>{at(0, 0, 50, ""), at(60, 10, 50, "")} << QStringList{};
        QTest::newRow("no objects") << std::vector<ReportObject>{} << QStringList{};
    }
    void csvOfAReportWithoutDataBand()
    {
        QFETCH(std::vector<ReportObject>, objects);
        QFETCH(QStringList, lines);
        ReportTemplate t;
        t.bands = {Band(BandKind::ReportTitle, 40, objects), Band(BandKind::PageFooter, 8, {})};
        report.SetTemplate(t);
        const PreparedReport prepared = report.Prepare();
        const QString path = folder->File(QStringLiteral("voucher.csv"));
        if (lines.isEmpty()) {
            // A refused report throws ReportError and leaves no file at the path.
            QVERIFY_THROWS_EXCEPTION(ReportError, ReportExport::WriteCsv(prepared, path));
            QVERIFY(!QFile::exists(path));
            return;
        }
        ReportExport::WriteCsv(prepared, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every line, the last one too, ends in CR LF, and the BOM comes once before the first
        // line.
        QCOMPARE(f.readAll(),
                 QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    void excelHasOneSheetPerPageLaidOutLikeThePage()
    {
        ReportTemplate t = ListTemplate();
        // All four sides of each header text are framed, so each reads back as 'ltrb'.
        for (ReportObject& o : t.bands[2].objects) o.frame.SetAll(true);  // the column header
        // The code text at x 0 is framed on the left and bottom only, so it reads back as 'lb'.
        t.bands[3].objects[2].frame.left = t.bands[3].objects[2].frame.bottom = true;  // the code of each row
        // Prepare(40) fills the data and opens the query. The framed template then replaces
        // ListTemplate, and the report is prepared again over the same rows.
        Prepare(40);
        report.SetTemplate(t);
        const PreparedReport prepared = report.Prepare();
        QVERIFY(prepared.PageCount() >= 2);
        const QString path = folder->File(QStringLiteral("list.xlsx"));
        ReportExport::WriteExcel(prepared, path);
        // Per sheet, per row: [value, data type, sides with a border] of each cell.
        const QJsonArray sheets = ReadBack(QStringLiteral("import json, sys, openpyxl\n"
                                                          "def cell(c):\n"
                                                          "    sides = ''.join(s[0] for s in ('left', 'top', 'right', 'bottom') if getattr(c.border, s).style)\n"
                                                          "    return [c.value, c.data_type, sides]\n"
                                                          "book = openpyxl.load_workbook(sys.argv[1])\n"
                                                          "print(json.dumps([[[cell(c) for c in r] for r in ws.iter_rows()] for ws in book.worksheets]))"),
                                           path);
        QCOMPARE(sheets.size(), prepared.PageCount());
        const QJsonArray first = sheets[0].toArray();
        auto cell = [](const QJsonArray& sheet, int row, int column) { return sheet[row].toArray()[column].toArray(); };
        // Rows top to bottom: title, page header, column header, then the data rows; the columns
        // follow the left edges, so the header stands over its values.
        QCOMPARE(cell(first, 0, 0)[0].toString(), QStringLiteral("固定资产清单"));
        QCOMPARE(cell(first, 1, 0)[0].toString(), QStringLiteral("第1页"));
        QCOMPARE(cell(first, 2, 0), (QJsonArray{"编码", "s", "ltrb"}));
        QCOMPARE(cell(first, 2, 1), (QJsonArray{"名称", "s", "ltrb"}));
        QCOMPARE(cell(first, 2, 2), (QJsonArray{"原值", "s", "ltrb"}));
        QCOMPARE(cell(first, 3, 0), (QJsonArray{"00001", "s", "lb"}));  // the code stays text
        QCOMPARE(cell(first, 3, 1), (QJsonArray{"资产1", "s", ""}));
        // The amount comes back as the number 1000.25 of type 'n', not as its printed text
        // 1,000.25.
        QCOMPARE(cell(first, 3, 2), (QJsonArray{1000.25, "n", ""}));
        // The next page starts with its own page header and column header.
        const QJsonArray second = sheets[1].toArray();
        // The title prints only on the first page. Here the page header is therefore row 0, the
        // column header row 1 and the first data row row 2.
        QCOMPARE(cell(second, 0, 0)[0].toString(), QStringLiteral("第2页"));
        QCOMPARE(cell(second, 1, 2)[0].toString(), QStringLiteral("原值"));
        QVERIFY(cell(second, 2, 2)[0].isDouble());
    }

    void pageSheetPutsATableIntoColumnsAndOtherItemsBesideThem()
    {
        auto style = std::make_shared<ItemStyle>();
        auto item = [&style](double x, double y, const char* text, const QVariant& value = {}) {
            PreparedItem i;
            i.rect = QRectF(x, y, 20, 6);
            i.text = QString::fromUtf8(text);
            i.value = value;
            i.style = style;
            return i;
        };
        PreparedPage page;
        // The header row's left edges 0, 30 and 80 make three columns. 金额单位 at 85 and 审核人 at 95
        // fall into the column at 80. 制表人 at 0 takes column 0, and 第1页, also at 0, finds it taken
        // and moves to column 1. The data row's tops 30.3, 30 and 30.2 make one row.
        page.items = {item(85, 10, "金额单位"),
                      item(80, 20, "原值"), item(30, 20, "名称"), item(0, 20, "编码"),
                      item(0, 30.3, "001"), item(30, 30, "桌子"), item(80, 30.2, "1,200.00", 1200.0),  // tops within 0.5 mm
                      item(0, 40, "合计"), item(80, 40, "1,200.00", 1200.0),
                      item(95, 50, "审核人"), item(0, 50, "制表人"), item(0, 50, "第1页")};
        const PageSheet sheet = PageSheet::From(page);
        QList<QStringList> texts;
        for (const auto& row : sheet.rows) {
            QStringList cells;
            for (const PageSheet::Cell& cell : row) cells << cell.text;
            texts << cells;
        }
        // The table's left edges make the columns; a lone item goes to the column left of it, and
        // an item whose cell is taken moves on to the next one.
        QCOMPARE(texts, (QList<QStringList>{{"", "", "金额单位"},
                                            {"编码", "名称", "原值"},
                                            {"001", "桌子", "1,200.00"},
                                            {"合计", "", "1,200.00"},
                                            {"制表人", "第1页", "审核人"}}));
        // The cell keeps the item's typed value, not just its text.
        QCOMPARE(sheet.rows[2][2].value, QVariant(1200.0));
        // Widths 30 and 50 are the gaps between the left edges 0, 30 and 80. The last column is
        // 20, the width of the items starting at 80.
        QCOMPARE(sheet.columnWidths, (std::vector<double>{30, 50, 20}));
    }

    void pdfHasOnePagePerPreparedPage_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
    void pdfHasOnePagePerPreparedPage()
    {
        QFETCH(bool, landscape);
        ReportTemplate t = ListTemplate();
        // The check below expects the MediaBox to be wider than high exactly when this is set.
        t.page.landscape = landscape;
        // As in the Excel test, Prepare(60) supplies the rows, and then the changed template is
        // prepared over them.
        Prepare(60);
        report.SetTemplate(t);
        const PreparedReport prepared = report.Prepare();
        QVERIFY(prepared.PageCount() >= 2);
        const QString path = folder->File(QStringLiteral("list.pdf"));
        ReportExport::WritePdf(prepared, path);
        QVERIFY(QFileInfo(path).size() > 1000);
        QCOMPARE(PdfPageCount(path), prepared.PageCount());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]")).match(QString::fromLatin1(f.readAll()));
        QVERIFY(box.hasMatch());
        const double width = box.captured(1).toDouble(), height = box.captured(2).toDouble();
        QCOMPARE(width > height, landscape);
        // 297 mm / 25.4 × 72 ≈ 841.9 points, the long side of A4, with 2 points allowed either
        // way.
        QVERIFY(qAbs(std::max(width, height) - 297 / 25.4 * 72) < 2);  // A4 in points
    }

    void printingPrintsTheChosenPages()
    {
        const PreparedReport prepared = Prepare(80);
        QVERIFY(prepared.PageCount() >= 3);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = folder->File(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(path);
        // 80 rows give at least three pages, so this range lies inside the report. Two pages must
        // come out, so both bounds of 2 to 3 are counted.
        ReportExport::Print(prepared, printer, 2, 3);
        QCOMPARE(PdfPageCount(path), 2);
    }

    void writeFailuresNameTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("csv") << QStringLiteral("csv");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("pdf") << QStringLiteral("pdf");
    }
    void writeFailuresNameTheFile()
    {
        QFETCH(QString, kind);
        const PreparedReport prepared = Prepare(1);
        // Nothing here creates the folder 'no such folder', so each writer fails to open its file.
        const QString path = folder->File(QStringLiteral("no such folder/list.") + kind);
        try {
            if (kind == u"csv") ReportExport::WriteCsv(prepared, path);
            else if (kind == u"xlsx") ReportExport::WriteExcel(prepared, path);
            else ReportExport::WritePdf(prepared, path);
            // Reached only if the writer returned without throwing. Any exception other than
            // ReportError is not caught here and fails the test as well.
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
