#include "ExcelWriter.h"
#include <QDateTime>
#include <QFile>
#include <cmath>
#include <stdexcept>
#include <xlsxwriter.h>

ExcelWriter::ExcelWriter(const QString& path) : path_(path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book_) Fail(QStringLiteral("无法创建工作簿"));
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    date_ = workbook_add_format(book_);
    format_set_num_format(date_, "yyyy-mm-dd");
    dateTime_ = workbook_add_format(book_);
    format_set_num_format(dateTime_, "yyyy-mm-dd hh:mm:ss");
}

ExcelWriter::~ExcelWriter()
{
    if (!book_) return;
    workbook_close(book_);
    QFile::remove(path_);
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
    if (!name.isEmpty()) Check(workbook_validate_sheet_name(book_, utf8.constData()));
    sheet_ = workbook_add_worksheet(book_, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet_) Fail(QStringLiteral("无法添加工作表“%1”").arg(name));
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
    if (row_ >= LXW_ROW_MAX) Fail(QStringLiteral("一个工作表最多容纳 %1 行").arg(LXW_ROW_MAX));
}

void ExcelWriter::WriteHeader(const QStringList& captions)
{
    Sheet();
    RequireRoom();
    for (qsizetype column = 0; column < captions.size(); ++column) WriteText(int(column), captions[column], bold_);
    ++row_;
}

void ExcelWriter::WriteRow(const QVariantList& values)
{
    Sheet();
    RequireRoom();
    for (qsizetype column = 0; column < values.size(); ++column) WriteCell(int(column), values[column]);
    ++row_;
}

void ExcelWriter::WriteText(int column, const QString& text, lxw_format* format)
{
    if (text.isEmpty()) return;
    Check(worksheet_write_string(sheet_, lxw_row_t(row_), lxw_col_t(column), text.toUtf8().constData(), format));
}

void ExcelWriter::WriteDateTime(int column, const QDateTime& value, bool withTime)
{
    const QDate d = value.date();
    if (d.year() < 1900 || d.year() > 9999) {
        WriteText(column, value.toString(withTime ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd")));
        return;
    }
    const QTime t = value.time();
    lxw_datetime cell{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    Check(worksheet_write_datetime(sheet_, lxw_row_t(row_), lxw_col_t(column), &cell, withTime ? dateTime_ : date_));
}

void ExcelWriter::WriteCell(int column, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return;
    const lxw_row_t row = lxw_row_t(row_);
    switch (value.typeId()) {
    case QMetaType::Bool:
        Check(worksheet_write_boolean(sheet_, row, lxw_col_t(column), value.toBool(), nullptr));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        const auto format = columnFormats_.find(column);
        if (std::isfinite(number))
            Check(worksheet_write_number(sheet_, row, lxw_col_t(column), number,
                                         format == columnFormats_.end() ? nullptr : format->second));
        return;
    }
    case QMetaType::QDate:
        if (value.toDate().isValid()) WriteDateTime(column, QDateTime(value.toDate(), QTime(0, 0)), false);
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid()) WriteDateTime(column, dt, dt.time() != QTime(0, 0));
        return;
    }
    default:
        WriteText(column, value.toString());
    }
}

void ExcelWriter::Close()
{
    if (!book_) return;
    lxw_workbook* book = book_;
    book_ = nullptr;
    sheet_ = nullptr;
    const lxw_error error = workbook_close(book);  // adds Sheet1 to a workbook without sheets
    if (error != LXW_NO_ERROR) {
        QFile::remove(path_);
        Check(error);
    }
}
