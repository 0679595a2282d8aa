#include "ReportExport.h"
#include "ReportError.h"
#include "ReportPainter.h"
#include "ReportTable.h"
#include "ValueFormat.h"
#include "platform/excel/ExcelWriter.h"
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

// A standard paper is recognised in either orientation, so printers get "A4, landscape" rather
// than a custom size.
QPageLayout LayoutOf(const PreparedPage& page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Spreadsheet cells hold numbers as numbers; everything else exactly as printed.
QVariant ExcelCell(const ReportTable::Cell& cell)
{
    return ValueFormat::IsNumber(cell.value) ? cell.value : QVariant(cell.text);
}

// Column widths in characters from the longest text (a Chinese character counts two).
std::vector<double> ColumnWidths(const ReportTable& table)
{
    std::vector<double> widths;
    auto measure = [&widths](const std::vector<ReportTable::Cell>& cells) {
        if (widths.size() < cells.size()) widths.resize(cells.size(), 8);
        for (size_t i = 0; i < cells.size(); ++i) {
            double width = 2;
            for (const QChar c : cells[i].text) width += c.unicode() < 0x2E80 ? 1 : 2;
            widths[i] = std::min(60.0, std::max(widths[i], width));
        }
    };
    measure(table.header);
    for (const auto& row : table.rows) measure(row);
    return widths;
}

QString CsvLine(const std::vector<ReportTable::Cell>& cells)
{
    QStringList fields;
    for (const ReportTable::Cell& c : cells) fields << ReportExport::CsvField(c.text);
    return fields.join(u';') + QStringLiteral("\r\n");
}

}  // namespace

namespace ReportExport {

QString CsvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void WriteCsv(const PreparedReport& report, const QString& path)
{
    const ReportTable table = ReportTable::From(report);
    QString text;
    if (!table.header.empty()) text += CsvLine(table.header);
    for (const auto& row : table.rows) text += CsvLine(row);
    QSaveFile file(path);
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(QStringLiteral("无法写入文件：%1（%2）").arg(path, file.errorString()));
}

void WriteExcel(const PreparedReport& report, const QString& path)
{
    const ReportTable table = ReportTable::From(report);
    try {
        ExcelWriter writer(path);
        writer.AddSheet();
        const std::vector<double> widths = ColumnWidths(table);
        for (size_t i = 0; i < widths.size(); ++i) writer.SetColumnWidth(int(i), widths[i]);
        if (!table.header.empty()) {
            QStringList captions;
            for (const ReportTable::Cell& c : table.header) captions << c.text;
            writer.WriteHeader(captions);
        }
        for (const auto& row : table.rows) {
            QVariantList values;
            values.reserve(qsizetype(row.size()));
            for (const ReportTable::Cell& c : row) values << ExcelCell(c);
            writer.WriteRow(values);
        }
        writer.Close();
    } catch (const ReportError&) {
        throw;
    } catch (const std::exception& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

void WritePdf(const PreparedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("固定资产管理"));
    if (!report.pages.empty()) writer.setPageLayout(LayoutOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) throw ReportError(QStringLiteral("无法写入文件：%1").arg(path));
    const double k = ReportPainter::DotsPerMm(writer);
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(LayoutOf(report.pages[i]));
            writer.newPage();
        }
        ReportPainter::PaintPage(painter, report.pages[i], k);
    }
    if (!painter.end()) throw ReportError(QStringLiteral("无法写入文件：%1").arg(path));
}

void Print(const PreparedReport& report, QPrinter& printer, int fromPage, int toPage)
{
    if (report.pages.empty()) return;
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, report.PageCount()) : report.PageCount();
    if (first > last) return;
    printer.setFullPage(true);
    printer.setPageLayout(LayoutOf(report.pages[size_t(first - 1)]));
    QPainter painter;
    if (!painter.begin(&printer)) throw ReportError(QStringLiteral("无法打印：打印机“%1”不可用").arg(printer.printerName()));
    const double k = ReportPainter::DotsPerMm(printer);
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        ReportPainter::PaintPage(painter, report.pages[size_t(page - 1)], k);
    }
    painter.end();
}

}  // namespace ReportExport
