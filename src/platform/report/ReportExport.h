#pragma once
#include "PreparedReport.h"

class QPrinter;

// Output of a prepared report. Each function throws ReportError naming the file on failure.
namespace ReportExport {
// Fields separated by ";", quoted with '"' when they hold ";", '"' or a line break; UTF-8 with a
// byte-order mark (so that spreadsheet programs see the Chinese text); lines end with CR LF.
// A report with nothing to export is refused (ReportTable::Empty) and no file is written.
void WriteCsv(const PreparedReport& report, const QString& path);
// One PDF page per prepared page, each of the page's size.
void WritePdf(const PreparedReport& report, const QString& path);
// One sheet per page, its text items in cells as PageSheet places them; framed items give their
// cells borders, numbers stay numbers.
void WriteExcel(const PreparedReport& report, const QString& path);
// Pages from..to (1-based, inclusive; 0 for all) onto a printer set up by the caller.
void Print(const PreparedReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0);
QString CsvField(const QString& text);
QString NothingToExportMessage();
}
