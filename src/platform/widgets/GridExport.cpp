#include "GridExport.h"
#include "DataGrid.h"
#include "platform/excel/ExcelWriter.h"

void ExportGridToExcel(const DataGrid& grid, const QString& path, const QString& sheetName)
{
    ExcelWriter writer(path);
    writer.AddSheet(sheetName);
    const QList<int> columns = grid.ExportColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        writer.SetColumnWidth(int(i), grid.ExportWidth(columns[i]) / 7.0);  // about 7 pixels a character
        const QString format = grid.ExportNumberFormat(columns[i]);
        if (!format.isEmpty()) writer.SetColumnNumberFormat(int(i), format);
    }
    writer.WriteHeader(grid.ExportCaptions());
    grid.ForEachExportRow([&writer](const QVariantList& values) { writer.WriteRow(values); });
    writer.Close();
}
