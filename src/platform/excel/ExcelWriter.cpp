/*
 * Streams an .xlsx workbook through libxlsxwriter into a staged file that replaces the target only
 * at Close. Each sheet takes its rows strictly in order: row_ is the row being written, and
 * AddSheet, called lazily through Sheet, starts a new sheet at row zero. Cell formats are made on
 * demand and cached, by kind and border sides in formats_ and by format text in numberFormats_.
 * Every library error becomes a std::runtime_error naming the file, through Check and Fail.
 */
#include "ExcelWriter.h"
#include "platform/os/SafeFile.h"
#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <xlsxwriter.h>

ExcelWriter::ExcelWriter(const QString& path) : path_(path), file_(std::make_unique<SafeFile::Staged>(path))
{
    lxw_workbook_options options{};
    // In constant-memory mode each row is flushed once the next begins, which is why earlier rows
    // can no longer be written.
    options.constant_memory = LXW_TRUE;
    // The workbook goes to the staged path, not to path_, with the name encoded for the file
    // system.
    book_ = workbook_new_opt(QFile::encodeName(file_->Path()).constData(), &options);
    if (!book_) Fail(QStringLiteral("无法创建工作簿"));
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
}

lxw_format* ExcelWriter::Format(Kind kind, const CellBorders& borders)
{
    // A null format is the library's default, so plain cells without borders need no cached entry.
    if (kind == Kind::Plain && !borders.Any()) return nullptr;
    // The kind takes the bits above the four border bits: a Date cell with left and bottom borders
    // gives 1<<4 | 1 | 8 = 25.
    const int key = int(kind) << 4 | borders.left | borders.top << 1 | borders.right << 2 | borders.bottom << 3;
    // This is a reference into the map, so the format made below is kept for the next call with
    // the same key.
    lxw_format*& format = formats_[key];
    if (format) return format;
    format = workbook_add_format(book_);
    if (kind == Kind::Date) format_set_num_format(format, "yyyy-mm-dd");
    if (kind == Kind::DateTime) format_set_num_format(format, "yyyy-mm-dd hh:mm:ss");
    if (borders.left) format_set_left(format, LXW_BORDER_THIN);
    if (borders.top) format_set_top(format, LXW_BORDER_THIN);
    if (borders.right) format_set_right(format, LXW_BORDER_THIN);
    if (borders.bottom) format_set_bottom(format, LXW_BORDER_THIN);
    return format;
}

// A workbook never closed is dropped unassembled: closing it would write the whole file only for
// it to be removed. The rows streamed to each sheet's scratch file go with it; the incomplete
// file, never written, goes with file_.
ExcelWriter::~ExcelWriter()
{
    if (!book_) return;
    lxw_worksheet* sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, book_)
    {
        if (sheet->optimize_tmpfile) fclose(sheet->optimize_tmpfile);
        sheet->optimize_tmpfile = nullptr;
    }
    lxw_workbook_free(book_);
}

void ExcelWriter::Fail(const QString& reason) const
{
    throw std::runtime_error(QStringLiteral("写入 Excel 文件“%1”失败：%2").arg(path_, reason).toStdString());
}

void ExcelWriter::Check(int error) const
{
    if (error != LXW_NO_ERROR) Fail(QString::fromUtf8(lxw_strerror(lxw_error(error))));
}

void ExcelWriter::AddSheet(const QString& name)
{
    if (!book_) Fail(QStringLiteral("文件已关闭"));
    const QByteArray utf8 = name.toUtf8();
    // An empty name is left to the library, which picks the next default name; a given name is
    // checked first, so a bad one throws with the library's reason.
    if (!name.isEmpty()) Check(workbook_validate_sheet_name(book_, utf8.constData()));
    sheet_ = workbook_add_worksheet(book_, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet_) Fail(QStringLiteral("无法添加工作表“%1”").arg(name));
    // The row count and column formats belong to one sheet; numberFormats_ stays shared across
    // sheets.
    row_ = 0;
    columnFormats_.clear();
}

lxw_worksheet* ExcelWriter::Sheet()
{
    if (!sheet_) AddSheet();
    return sheet_;
}

void ExcelWriter::SetColumnWidth(int column, double characters)
{
    Check(worksheet_set_column(Sheet(), lxw_col_t(column), lxw_col_t(column), characters, nullptr));
}

void ExcelWriter::SetColumnNumberFormat(int column, const QString& format)
{
    // Making the sheet first keeps the lazy AddSheet of a later write from clearing the column
    // format set here.
    Sheet();
    auto found = numberFormats_.find(format);
    if (found == numberFormats_.end()) {
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, format.toUtf8().constData());
        found = numberFormats_.emplace(format, f).first;
    }
    columnFormats_[column] = found->second;
}

void ExcelWriter::RequireRoom() const
{
    // Called before a header or row, so a full sheet throws before any cell of that row is
    // written.
    if (row_ >= LXW_ROW_MAX) Fail(QStringLiteral("一个工作表最多容纳 %1 行").arg(LXW_ROW_MAX));
}

void ExcelWriter::WriteHeader(const QStringList& captions)
{
    Sheet();
    RequireRoom();
    for (qsizetype column = 0; column < captions.size(); ++column) WriteText(int(column), captions[column], bold_);
    ++row_;
}

void ExcelWriter::WriteRow(const QVariantList& values) { WriteRow(values, {}); }

void ExcelWriter::WriteRow(const QVariantList& values, const std::vector<CellBorders>& borders)
{
    Sheet();
    RequireRoom();
    // A borders list shorter than the row leaves the remaining cells without borders.
    for (qsizetype column = 0; column < values.size(); ++column)
        WriteCell(int(column), values[column], size_t(column) < borders.size() ? borders[size_t(column)] : CellBorders());
    ++row_;
}

bool ExcelWriter::WriteText(int column, const QString& text, lxw_format* format)
{
    if (text.isEmpty()) return false;
    Check(worksheet_write_string(sheet_, lxw_row_t(row_), lxw_col_t(column), text.toUtf8().constData(), format));
    return true;
}

void ExcelWriter::WriteDateTime(int column, const QDateTime& value, bool withTime, const CellBorders& borders)
{
    const QDate d = value.date();
    // Outside the years 1900 to 9999, the value is written as text, still with its borders.
    if (d.year() < 1900 || d.year() > 9999) {
        WriteText(column, value.toString(withTime ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd")),
                  Format(Kind::Plain, borders));
        return;
    }
    const QTime t = value.time();
    // Milliseconds become a fraction of the seconds: 12:30:05.250 gives 5.25.
    lxw_datetime cell{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    Check(worksheet_write_datetime(sheet_, lxw_row_t(row_), lxw_col_t(column), &cell,
                                   Format(withTime ? Kind::DateTime : Kind::Date, borders)));
}

void ExcelWriter::WriteCell(int column, const QVariant& value, const CellBorders& borders)
{
    if (WriteValue(column, value, borders)) return;
    if (lxw_format* plain = Format(Kind::Plain, borders))  // the borders of an empty cell
        Check(worksheet_write_blank(sheet_, lxw_row_t(row_), lxw_col_t(column), plain));
}

bool ExcelWriter::WriteValue(int column, const QVariant& value, const CellBorders& borders)
{
    if (value.isNull() || !value.isValid()) return false;
    const lxw_row_t row = lxw_row_t(row_);
    lxw_format* plain = Format(Kind::Plain, borders);
    switch (value.typeId()) {
    case QMetaType::Bool:
        Check(worksheet_write_boolean(sheet_, row, lxw_col_t(column), value.toBool(), plain));
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // NaN and infinity count as no value, so WriteCell writes the cell blank when it has
        // borders.
        if (!std::isfinite(number)) return false;
        // A column's number format ("#,##0.00") serves the grid exports, whose cells have no frames.
        const auto format = columnFormats_.find(column);
        const bool columnFormat = format != columnFormats_.end() && !borders.Any();
        Check(worksheet_write_number(sheet_, row, lxw_col_t(column), number, columnFormat ? format->second : plain));
        return true;
    }
    case QMetaType::QDate:
        if (!value.toDate().isValid()) return false;
        WriteDateTime(column, QDateTime(value.toDate(), QTime(0, 0)), false, borders);
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return false;
        // A date-time at exactly 00:00:00.000 is shown as a date only.
        WriteDateTime(column, dt, dt.time() != QTime(0, 0), borders);
        return true;
    }
    default:
        // Any other type is written as its text; an empty text counts as no value.
        return WriteText(column, value.toString(), plain);
    }
}

void ExcelWriter::Close()
{
    if (!book_) return;
    // book_ and sheet_ are cleared before closing, so a failed close is not tried again and the
    // destructor does not touch the workbook handed to the library.
    lxw_workbook* book = book_;
    book_ = nullptr;
    sheet_ = nullptr;
    // errno is reset so that only an errno set during the close is reported.
    errno = 0;
    const lxw_error error = workbook_close(book);  // adds Sheet1 to a workbook without sheets
    if (error != LXW_NO_ERROR) {
        // The staged file is dropped before throwing, so the target keeps its earlier content.
        file_->Cancel();
        // A failed write of the file (a full disk) is said as for every other file.
        if (errno != 0) Fail(SafeFile::Reason(errno));
        // With no errno, the library's own reason is thrown; Check throws here, so Commit is not
        // reached.
        Check(error);
    }
    file_->Commit();
}
