/*
 * Checks that ExcelWriter and ExportGridToExcel produce workbooks whose cells keep their value
 * types and number formats. Each test writes a file into a temporary folder, closes the writer,
 * and then reads the file back. Reading is done by a separate Python process running openpyxl.
 * ReadBack runs ReaderScript and parses its JSON output into a Workbook, whose Rows and HeaderBold
 * return one sheet's typed cell texts and its first-row bold flags. Failure tests check that the
 * thrown message names the file and that no file is left. Export tests build a DataGrid over a
 * Query on a TestAppFolder database.
 */
#include "TestFiles.h"
#include "TestAppFolder.h"
#include "PythonReader.h"
#include "core/uDM.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelWriter.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Reads a workbook back with openpyxl. Each cell becomes one text: "n:" and the number as a
// Python float, "d:" ISO date-time "|" number format, "b:" True/False, "s:" text, "" for empty.
const char* const ReaderScript = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
def cell(c):
    v = c.value
    if v is None: return ""
    if isinstance(v, bool): return "b:%s" % v
    if isinstance(v, (int, float)): return "n:%r" % float(v) + ("" if c.number_format == "General" else "|" + c.number_format)
    if isinstance(v, datetime.datetime): return "d:%s|%s" % (v.isoformat(), c.number_format)
    return "s:%s" % v
sheets = {}
for sheet in book.worksheets:
    rows = [[cell(c) for c in row] for row in sheet.iter_rows()]
    if rows == [[""]]: rows = []
    bold = [bool(c.font.b) for c in sheet[1]] if rows else []
    sheets[sheet.title] = {"rows": rows, "bold": bold}
print(json.dumps({"names": book.sheetnames, "sheets": sheets}, ensure_ascii=False))
)";

// Holds the parsed reader output: names lists sheet titles in workbook order, and sheets maps each
// title to an object with "rows" and "bold" arrays.
struct Workbook {
    QStringList names;
    QJsonObject sheets;

    // Converts each JSON row into a QStringList of cell texts. An unknown sheet name, or a
    // Workbook left empty by a failed read, yields an empty list, because every lookup falls
    // through to an empty object or array.
    QList<QStringList> Rows(const QString& sheet) const
    {
        QList<QStringList> rows;
        for (const QJsonValue row : sheets[sheet].toObject()[QStringLiteral("rows")].toArray()) {
            QStringList cells;
            for (const QJsonValue c : row.toArray()) cells << c.toString();
            rows << cells;
        }
        return rows;
    }
    // Gives one flag per cell of row 1; the list is empty when the sheet has no rows.
    QList<bool> HeaderBold(const QString& sheet) const
    {
        QList<bool> bold;
        for (const QJsonValue b : sheets[sheet].toObject()[QStringLiteral("bold")].toArray()) bold << b.toBool();
        return bold;
    }
};


// Passes the script with -c and the workbook path as sys.argv[1].
Workbook ReadBack(const QString& path)
{
    QProcess reader;
    reader.start(PythonInterpreter(), {QStringLiteral("-c"), QString::fromUtf8(ReaderScript), path});
    Workbook book;
    // A timeout after 60 seconds, a failed start or a non-zero exit all return an empty Workbook,
    // so the test fails on its comparisons rather than on unparsed output.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("reader failed: %s", reader.readAllStandardError().constData());
        return book;
    }
    // Output that is not a JSON object parses to an empty object, which leaves names and sheets
    // empty.
    const QJsonObject json = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue name : json[QStringLiteral("names")].toArray()) book.names << name.toString();
    book.sheets = json[QStringLiteral("sheets")].toObject();
    return book;
}

}  // namespace

// Every file is written inside dir, which is a temporary folder owned by the test object.
class TestExcel : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // A name with a missing subfolder, such as "none/c.xlsx", gives a path whose parent does not
    // exist.
    QString File(const QString& name) const { return dir.filePath(name); }

private slots:
    // A header row and three data rows cover text that only looks numeric, doubles, integers,
    // dates, date-times, booleans, null values, quotes and formula-like text.
    void cellsKeepTheirTypes()
    {
        const QString path = File(QStringLiteral("types.xlsx"));
        ExcelWriter writer(path);
        writer.WriteHeader({QStringLiteral("编号"), QStringLiteral("原值"), QStringLiteral("入账日期"), QStringLiteral("操作时间"),
                            QStringLiteral("清理"), QStringLiteral("备注")});
        // A QDate is written with format yyyy-mm-dd and a QDateTime with yyyy-mm-dd hh:mm:ss;
        // "00123" stays text, so its leading zeros survive.
        writer.WriteRow({QStringLiteral("00123"), 1234.5, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15)),
                         true, QStringLiteral("办公桌 \"大\" 'A'")});
        // A date-time at midnight is written as a plain date, as the rows[2] check shows.
        writer.WriteRow({QStringLiteral("00124"), qint64(-7), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QVariant(), false, QString()});
        // Both an invalid QDateTime and a null QVariant leave the cell empty.
        writer.WriteRow({QVariant(), 0.1, QDate(1899, 12, 30), QDateTime(), QVariant(), QStringLiteral("=1+1")});
        // RowCount includes the header: 1 + 3 = 4.
        QCOMPARE(writer.RowCount(), 4);
        writer.Close();

        const Workbook book = ReadBack(path);
        QCOMPARE(book.names, QStringList{QStringLiteral("Sheet1")});
        const QList<QStringList> rows = book.Rows(QStringLiteral("Sheet1"));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], (QStringList{"s:编号", "s:原值", "s:入账日期", "s:操作时间", "s:清理", "s:备注"}));
        QCOMPARE(book.HeaderBold(QStringLiteral("Sheet1")), QList<bool>(6, true));
        QCOMPARE(rows[1], (QStringList{"s:00123", "n:1234.5", "d:2024-03-05T00:00:00|yyyy-mm-dd",
                                       "d:2024-03-05T08:30:15|yyyy-mm-dd hh:mm:ss", "b:True", "s:办公桌 \"大\" 'A'"}));
        // Midnight is a plain date; Null and empty text leave the cell empty.
        QCOMPARE(rows[2], (QStringList{"s:00124", "n:-7.0", "d:1900-01-01T00:00:00|yyyy-mm-dd", "", "b:False", ""}));
        // Excel holds no date before 1900: such a date stays readable as text. Formulas are not run.
        QCOMPARE(rows[3], (QStringList{"", "n:0.1", "s:1899-12-30", "", "", "s:=1+1"}));
    }

    // WriteRow's second argument gives four border flags per cell, in the order left, top, right,
    // bottom.
    void bordersOnTheChosenSides()
    {
        const QString path = File(QStringLiteral("borders.xlsx"));
        ExcelWriter writer(path);
        // Tracing the flags: {false,false,false,true} gives "b", and {true,false,true,false} gives
        // "lr". The fifth cell has no flag set, so it gets no border.
        writer.WriteRow({QStringLiteral("编号"), 12.5, QDate(2024, 3, 5), QVariant(), QStringLiteral("无框")},
                        {{true, true, true, true}, {false, false, false, true}, {true, false, true, false}, {true, true, true, true}});
        writer.Close();
        // Per cell: value, number format and the sides with a border.
        const QByteArray out = RunPython(QStringLiteral("import json, sys, openpyxl\n"
                                                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                        "sides = lambda c: ''.join(s[0] for s in ('left', 'top', 'right', 'bottom') if getattr(c.border, s).style)\n"
                                                        "print(json.dumps([[str(c.value), c.number_format, sides(c)] for c in ws[1]], ensure_ascii=False))"),
                                         {path});
        const QJsonArray cells = QJsonDocument::fromJson(out).array();
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[0].toArray(), (QJsonArray{"编号", "General", "ltrb"}));
        QCOMPARE(cells[1].toArray(), (QJsonArray{"12.5", "General", "b"}));
        QCOMPARE(cells[2].toArray(), (QJsonArray{"2024-03-05 00:00:00", "yyyy-mm-dd", "lr"}));  // the date keeps its format
        QCOMPARE(cells[3].toArray(), (QJsonArray{"None", "General", "ltrb"}));  // an empty cell shows its borders
        QCOMPARE(cells[4].toArray(), (QJsonArray{"无框", "General", ""}));
    }

    // AddSheet starts a new sheet that later rows go to, and RowCount starts again at 0 for it. No
    // default Sheet1 is left, since exactly two names are listed.
    void sheetsByName()
    {
        const QString path = File(QStringLiteral("sheets.xlsx"));
        ExcelWriter writer(path);
        writer.AddSheet(QStringLiteral("资产"));
        writer.WriteRow({1.0});
        writer.AddSheet(QStringLiteral("折旧"));
        QCOMPARE(writer.RowCount(), 0);
        writer.WriteRow({2.0});
        writer.Close();
        const Workbook book = ReadBack(path);
        QCOMPARE(book.names, (QStringList{QStringLiteral("资产"), QStringLiteral("折旧")}));
        QCOMPARE(book.Rows(QStringLiteral("折旧")), QList<QStringList>{QStringList{"n:2.0"}});
    }

    // Closing without writing anything still produces one sheet named Sheet1, which the reader
    // reports as having no rows.
    void anEmptyWorkbookHasOneEmptySheet()
    {
        const QString path = File(QStringLiteral("empty.xlsx"));
        ExcelWriter writer(path);
        writer.Close();
        const Workbook book = ReadBack(path);
        QCOMPARE(book.names, QStringList{QStringLiteral("Sheet1")});
        QVERIFY(book.Rows(QStringLiteral("Sheet1")).isEmpty());
    }

    void failuresNameTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");  // 0: invalid sheet name, 1: text too long, 2: close
        QTest::newRow("sheet name with brackets") << "a.xlsx" << 0;
        QTest::newRow("text over Excel's limit") << "b.xlsx" << 1;
        QTest::newRow("folder missing") << "none/c.xlsx" << 2;
    }
    // Each case must throw std::runtime_error. QFAIL is reached only if nothing throws.
    void failuresNameTheFile()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        const QString path = File(file);
        try {
            ExcelWriter writer(path);
            if (step == 0) writer.AddSheet(QStringLiteral("资产[1]"));
            // 32768 characters is one more than Excel's limit of 32767 characters per cell.
            if (step == 1) writer.WriteRow({QString(32768, u'x')});
            writer.Close();
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            // The message must carry the full path, so the user can tell which file failed.
            QVERIFY2(message.contains(path), qPrintable(message));
            QVERIFY2(message.startsWith(QStringLiteral("写入 Excel 文件")), qPrintable(message));
        }
        // Nothing half-written is left behind.
        QVERIFY(!QFile::exists(path));
    }

    // Three assets are filtered by name down to 00001 and 00003, then sorted by code in descending
    // order, so 00003 comes first. Header plus two rows makes 3.
    void gridExportHasTheRowsAndColumnsShown()
    {
        TestAppFolder folder;
        folder.Exec({
            QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcInZDate,MakeTime) values('00001','桌子 \"大\"',1200.5,'2024-03-05','2024-03-05 09:15:00')"),
            QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcInZDate) values('00002','椅子',-300,'2023-12-31')"),
            QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcInZDate) values('00003','桌子 \"大\"',7,NULL)"),
        });
        Query query(&DM->AdoConn);
        query.SetSQL(QStringLiteral("select ID, zcCode, zcName, zcAmount, zcInZDate, MakeTime from Asset order by ID"));
        query.Open();
        DataGrid grid;
        grid.SetQuery(&query);
        // The ID column, added with false, is left out of the export, so only five headers appear.
        grid.AddColumn(QStringLiteral("colID"), QStringLiteral("ID"), {}, false);
        grid.AddColumn(QStringLiteral("colCode"), QStringLiteral("zcCode"), QStringLiteral("资产编号"));
        grid.AddColumn(QStringLiteral("colName"), QStringLiteral("zcName"), QStringLiteral("资产名称"));
        grid.AddColumn(QStringLiteral("colAmount"), QStringLiteral("zcAmount"), QStringLiteral("原值"));
        grid.AddColumn(QStringLiteral("colDate"), QStringLiteral("zcInZDate"), QStringLiteral("入账日期"));
        grid.AddColumn(QStringLiteral("colTime"), QStringLiteral("MakeTime"), QStringLiteral("操作时间"));
        // The grid format ",0.00;-,0.00" becomes the Excel number format "#,##0.00".
        grid.SetColumnFormat(QStringLiteral("colAmount"), QStringLiteral(",0.00;-,0.00"));
        grid.SetValueFilter(QStringLiteral("colName"), QStringLiteral("桌子 \"大\""));
        grid.SortBy(QStringLiteral("colCode"), Qt::DescendingOrder);

        const QString path = File(QStringLiteral("grid.xlsx"));
        // The third argument names the sheet; the second export below omits it and gets Sheet1.
        ExportGridToExcel(grid, path, QStringLiteral("资产"));
        const QList<QStringList> rows = ReadBack(path).Rows(QStringLiteral("资产"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"s:资产编号", "s:资产名称", "s:原值", "s:入账日期", "s:操作时间"}));
        // Money carries its two decimals and thousands separators as a number format.
        QCOMPARE(rows[1], (QStringList{"s:00003", "s:桌子 \"大\"", "n:7.0|#,##0.00", "", ""}));
        QCOMPARE(rows[2], (QStringList{"s:00001", "s:桌子 \"大\"", "n:1200.5|#,##0.00", "d:2024-03-05T00:00:00|yyyy-mm-dd",
                                       "d:2024-03-05T09:15:00|yyyy-mm-dd hh:mm:ss"}));

        // An empty grid still writes its header.
        grid.SetValueFilter(QStringLiteral("colName"), QStringLiteral("沙发"));
        // The filter matches no row, so only the header row is written.
        ExportGridToExcel(grid, path);
        QCOMPARE(ReadBack(path).Rows(QStringLiteral("Sheet1")).size(), 1);
    }

    // The progress hears of every stretch of rows and of the end; stopped, the export writes no file
    // and leaves an earlier file of that name as it was.
    void aStoppedExportLeavesTheEarlierFile()
    {
        TestAppFolder folder;
        // 2500 rows is enough for two progress reports of 1024 rows each plus the final one.
        folder.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
                                   "insert into Asset(zcCode, zcName) select 'X' || i, 'N' || i from n"));
        Query query(&DM->AdoConn);
        query.SetSQL(QStringLiteral("select zcCode, zcName from Asset order by ID"));
        query.Open();
        DataGrid grid;
        grid.SetQuery(&query);
        grid.AddColumn(QStringLiteral("colCode"), QStringLiteral("zcCode"), QStringLiteral("资产编号"));
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("stopped.xlsx"));
        QList<QPair<int, int>> heard;
        // The callback receives rows written and total rows, and returning true lets the export
        // continue. A completed export returns true.
        QVERIFY(ExportGridToExcel(grid, path, {}, [&](int written, int total) {
            heard << qMakePair(written, total);
            return true;
        }));
        QCOMPARE(heard, (QList<QPair<int, int>>{{1024, 2500}, {2048, 2500}, {2500, 2500}}));
        // 2501 rows is the header plus 2500 data rows.
        QCOMPARE(ReadBack(path).Rows(QStringLiteral("Sheet1")).size(), 2501);

        // The open file descriptors are counted through /proc/self/fd, which exists on Linux. The
        // count is compared after the stopped exports.
        const qsizetype openFiles = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
        // With stopAt 1, the callback first returns false at the 1024-row report. With stopAt 3,
        // it returns false at the final 2500-row report, so even the last report can cancel the
        // export.
        for (const int stopAt : {1, 3}) {  // in the middle, and at the end
            const QByteArray earlier = ReadFile(path);
            int reports = 0;
            // The expression ++reports < stopAt turns false on the call numbered stopAt, and a
            // cancelled export returns false.
            QVERIFY(!ExportGridToExcel(grid, path, {}, [&](int, int) { return ++reports < stopAt; }));
            QCOMPARE(reports, stopAt);
            // The earlier file's bytes must be unchanged, and the folder must hold no other file,
            // such as a partly written replacement.
            QCOMPARE(ReadFile(path), earlier);
            QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{QStringLiteral("stopped.xlsx")});
        }
        // The rows streamed to scratch files are dropped with them.
        QCOMPARE(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(), openFiles);
    }
};

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
