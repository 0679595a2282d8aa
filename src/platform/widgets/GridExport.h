#pragma once
#include <QString>
#include <functional>

class DataGrid;

// Told, after each stretch of rows and at the end, how many of the `total` rows are written;
// returning false stops the export.
using ExportProgress = std::function<bool(int written, int total)>;

// Writes a grid to an Excel file: a bold header of the visible columns' captions in on-screen
// order, then every row that passes the grid's filter in display order, with typed cells
// (numbers, dates, Booleans, text). Returns false when `progress` stopped it: then no file is
// written and an earlier file of that name stays as it was. Throws std::runtime_error naming the
// file when it fails.
bool ExportGridToExcel(const DataGrid& grid, const QString& path, const QString& sheetName = {},
                       const ExportProgress& progress = {});
