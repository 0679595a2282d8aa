/*
 * Streams a DataGrid into an ExcelWriter: column widths and number formats first, then the header,
 * then each exported row. Progress is reported every 1024 rows and once more at the end. When the
 * progress callback returns false, the row loop unwinds by throwing the local Stopped type, and
 * the function returns false without calling Close.
 */
#include "GridExport.h"
#include "DataGrid.h"
#include "platform/excel/ExcelWriter.h"

namespace {
// Rows written between two reports of the progress.
constexpr int RowsPerReport = 1024;
struct Stopped {};
}  // namespace

bool ExportGridToExcel(const DataGrid& grid, const QString& path, const QString& sheetName, const ExportProgress& progress)
{
    ExcelWriter writer(path);
    writer.AddSheet(sheetName);
    const QList<int> columns = grid.ExportColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Pixel widths are divided by 7; for example, a 140-pixel column becomes 20 characters
        // wide.
        writer.SetColumnWidth(int(i), grid.ExportWidth(columns[i]) / 7.0);  // about 7 pixels a character
        const QString format = grid.ExportNumberFormat(columns[i]);
        if (!format.isEmpty()) writer.SetColumnNumberFormat(int(i), format);
    }
    writer.WriteHeader(grid.ExportCaptions());
    const int total = grid.RowCount();
    int written = 0;
    try {
        grid.ForEachExportRow([&](const QVariantList& values) {
            writer.WriteRow(values);
            ++written;
            if (progress && written % RowsPerReport == 0 && !progress(written, total)) throw Stopped();
        });
        if (progress && !progress(written, total)) return false;
    } catch (const Stopped&) {
        return false;  // the writer, never closed, removes its incomplete file
    }
    writer.Close();
    return true;
}
