#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
namespace SafeFile {
class Staged;
}

// The one writer of Excel files (.xlsx) for every export of the program. It streams: each row
// goes to disk as it is written (constant memory), so rows are written in order, sheet by sheet.
// Cells take the type of their value: numbers as numbers, QDate as a date shown "yyyy-mm-dd",
// QDateTime as a date and time shown "yyyy-mm-dd hh:mm:ss" (or as a date at midnight), bool as a
// Boolean, a null or invalid value as an empty cell, everything else as text. Dates before 1900
// (which Excel cannot hold) are written as text.
// A row may give cells thin borders on chosen sides (a bordered cell without a value is written
// blank, so that the borders show).
// The workbook is written beside the file and takes its place at Close (SafeFile): failures throw
// std::runtime_error with a message that names the file, and leave an earlier file of that name as
// it was. A writer destroyed without Close removes its incomplete file.
// Which sides of a cell get a thin border.
struct CellBorders {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool Any() const { return left || top || right || bottom; }
};

class ExcelWriter {
public:
    explicit ExcelWriter(const QString& path);
    ~ExcelWriter();
    ExcelWriter(const ExcelWriter&) = delete;
    ExcelWriter& operator=(const ExcelWriter&) = delete;

    QString Path() const { return path_; }
    void AddSheet(const QString& name = {});  // an empty name: Sheet1, Sheet2, ...
    void SetColumnWidth(int column, double characters);
    // An Excel number format ("#,##0.00") for the numbers of a column of the current sheet.
    void SetColumnNumberFormat(int column, const QString& format);
    void WriteHeader(const QStringList& captions);  // one row in bold
    void WriteRow(const QVariantList& values);
    // `borders` holds one entry per value (missing entries: no borders).
    void WriteRow(const QVariantList& values, const std::vector<CellBorders>& borders);
    int RowCount() const { return row_; }  // rows written to the current sheet, the header included
    void Close();

private:
    lxw_worksheet* Sheet();
    enum class Kind { Plain, Date, DateTime };
    lxw_format* Format(Kind kind, const CellBorders& borders);
    void WriteCell(int column, const QVariant& value, const CellBorders& borders = {});
    bool WriteValue(int column, const QVariant& value, const CellBorders& borders);  // false: nothing to write
    bool WriteText(int column, const QString& text, lxw_format* format = nullptr);
    void WriteDateTime(int column, const QDateTime& value, bool withTime, const CellBorders& borders);
    void RequireRoom() const;
    void Check(int error) const;
    [[noreturn]] void Fail(const QString& reason) const;

    QString path_;
    std::unique_ptr<SafeFile::Staged> file_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::map<int, lxw_format*> formats_;  // by kind and border sides, made when first used
    int row_ = 0;
    std::map<QString, lxw_format*> numberFormats_;  // by format text, shared by the sheets
    std::map<int, lxw_format*> columnFormats_;       // of the current sheet
};
