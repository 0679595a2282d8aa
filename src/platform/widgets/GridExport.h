#pragma once
#include <QString>

class DataGrid;

// Writes a grid to an Excel file: a bold header of the visible columns' captions in on-screen
// order, then every row that passes the grid's filter in display order, with typed cells
// (numbers, dates, Booleans, text). Throws std::runtime_error naming the file when it fails.
void ExportGridToExcel(const DataGrid& grid, const QString& path, const QString& sheetName = {});
