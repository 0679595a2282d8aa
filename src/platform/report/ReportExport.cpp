/*
 * Turns a prepared report into a CSV file, a PDF file, an Excel workbook or printed pages. CSV
 * flattens the whole report into one table through ReportTable. Excel writes one sheet per page,
 * laid out by PageSheet. PDF and printing paint each page with ReportPainter at the device's dots
 * per millimetre. Failures from the file, spreadsheet and painter layers are raised as ReportError
 * carrying their message.
 */
#include "ReportExport.h"
#include "PageSheet.h"
#include "ReportError.h"
#include "ReportPainter.h"
#include "ReportTable.h"
#include "ValueFormat.h"
#include "platform/excel/ExcelWriter.h"
#include "platform/os/SafeFile.h"
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QBuffer>
#include <QDir>

namespace {

// A standard paper is recognised in either orientation, so printers get "A4, landscape" rather
// than a custom size.
QPageLayout LayoutOf(const PreparedPage& page)
{
    // A 297 x 210 mm page is landscape; its portrait form, 210 x 297, matches A4 through
    // FuzzyMatch, so the layout becomes A4 landscape with zero margins.
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Spreadsheet cells hold numbers as numbers; everything else exactly as printed.
QVariant ExcelCell(const PageSheet::Cell& cell)
{
    // A cell keeps its value only when ValueFormat counts it as a number; otherwise the printed
    // text is written.
    return ValueFormat::IsNumber(cell.value) ? cell.value : QVariant(cell.text);
}

// Millimetres to the spreadsheet's column width in characters of its default font (7 pixels a
// character and 5 pixels of padding at 96 dots per inch).
double Characters(double mm) { return std::max(1.0, (mm / 25.4 * 96 - 5) / 7); }

void WriteSheet(ExcelWriter& writer, const PageSheet& sheet)
{
    writer.AddSheet();
    for (size_t i = 0; i < sheet.columnWidths.size(); ++i) writer.SetColumnWidth(int(i), Characters(sheet.columnWidths[i]));
    for (const auto& row : sheet.rows) {
        QVariantList values;
        std::vector<CellBorders> borders;
        for (const PageSheet::Cell& cell : row) {
            values << ExcelCell(cell);
            // Each cell gets borders on the sides where the frame of the item placed in it is
            // drawn.
            borders.push_back({cell.frame.left, cell.frame.top, cell.frame.right, cell.frame.bottom});
        }
        writer.WriteRow(values, borders);
    }
}

QString CsvLine(const std::vector<ReportTable::Cell>& cells)
{
    QStringList fields;
    for (const ReportTable::Cell& c : cells) fields << ReportExport::CsvField(c.text);
    // Fields are joined by ';' and every line, including the header, ends in CR LF.
    return fields.join(u';') + QStringLiteral("\r\n");
}

// Pages are painted at 600 dpi. The first page's layout is set before painting begins, and each
// later page sets its own layout before newPage, so pages of different sizes keep their sizes. An
// empty report keeps the writer's default layout and paints nothing.
void PaintPdf(const PreparedReport& report, QIODevice& device, const QString& path)
{
    QPdfWriter writer(&device);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("固定资产管理"));
    if (!report.IsEmpty()) writer.setPageLayout(LayoutOf(report.Page(0)));
    QPainter painter;
    if (!painter.begin(&writer)) throw ReportError(QStringLiteral("无法生成 PDF 文件：%1").arg(QDir::toNativeSeparators(path)));
    const double k = ReportPainter::DotsPerMm(writer);
    for (int i = 0; i < report.PageCount(); ++i) {
        const PreparedPage page = report.Page(i);
        if (i > 0) {
            writer.setPageLayout(LayoutOf(page));
            writer.newPage();
        }
        ReportPainter::PaintPage(painter, page, k);
    }
    if (!painter.end()) throw ReportError(QStringLiteral("无法生成 PDF 文件：%1").arg(QDir::toNativeSeparators(path)));
}

}  // namespace

namespace ReportExport {

QString CsvField(const QString& text)
{
    // Text without ';', '"', CR or LF is returned unchanged. Otherwise quotes are doubled and the
    // whole field is quoted: a"b;c becomes "a""b;c".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString NothingToExportMessage() { return QStringLiteral("报表中没有可导出的内容！"); }

void WriteCsv(const PreparedReport& report, const QString& path)
{
    const ReportTable table = ReportTable::From(report);
    if (table.Empty()) throw ReportError(NothingToExportMessage());
    QString text;
    if (!table.header.empty()) text += CsvLine(table.header);
    for (const auto& row : table.rows) text += CsvLine(row);
    try {
        // The UTF-8 byte-order mark goes before the text. A runtime_error from SafeFile becomes a
        // ReportError with the same message.
        SafeFile::Write(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    } catch (const std::runtime_error& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

void WriteExcel(const PreparedReport& report, const QString& path)
{
    try {
        ExcelWriter writer(path);
        // Every page becomes a sheet. A ReportError passes through unchanged; any other
        // std::exception is rewrapped with its message.
        for (int page = 0; page < report.PageCount(); ++page) WriteSheet(writer, PageSheet::From(report.Page(page)));
        writer.Close();
    } catch (const ReportError&) {
        throw;
    } catch (const std::exception& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

void WritePdf(const PreparedReport& report, const QString& path)
{
    // The document is made in memory and goes to disk in one checked write.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PaintPdf(report, buffer, path);
    try {
        SafeFile::Write(path, buffer.data());
    } catch (const std::runtime_error& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

void Print(const PreparedReport& report, QPrinter& printer, int fromPage, int toPage)
{
    if (report.IsEmpty()) return;
    // Page numbers are 1-based: 0 means from the first page or to the last, and toPage is held to
    // the page count. With 5 pages, 3..9 prints 3..5, while 6..0 gives first 6 > last 5 and prints
    // nothing.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, report.PageCount()) : report.PageCount();
    if (first > last) return;
    printer.setFullPage(true);
    // In full-page mode painting is placed from the paper's edge. The printer takes the layout of
    // the first printed page, and later pages keep it.
    printer.setPageLayout(LayoutOf(report.Page(first - 1)));
    QPainter painter;
    if (!painter.begin(&printer)) throw ReportError(QStringLiteral("无法打印：打印机“%1”不可用").arg(printer.printerName()));
    const double k = ReportPainter::DotsPerMm(printer);
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        ReportPainter::PaintPage(painter, report.Page(page - 1), k);
    }
    painter.end();
}

}  // namespace ReportExport
