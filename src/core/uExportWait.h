#pragma once
#include <QString>

class DataGrid;
class QWidget;

// Writes the grid to an Excel file behind the wait window, which counts the rows written; its
// 取消 stops the export and no file is written (an earlier file of that name stays as it was).
// Returns false when cancelled. Failures throw as ExportGridToExcel.
bool ExportGridWithWait(const DataGrid& grid, const QString& path, QWidget* parent);

// Asks for the file (the chooser titled `caption`), then exports as above.
void AskAndExportGrid(const DataGrid& grid, const QString& caption, QWidget* parent);
