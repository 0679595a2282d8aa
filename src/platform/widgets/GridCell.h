#pragma once
#include "GridColumn.h"
#include "platform/db/Query.h"
#include <QString>
#include <QVariant>

// What a grid shows, filters on and exports for one cell: row `record` of the query in the
// column's field. A column whose field the query lacks shows nothing.
namespace GridCell {
bool IsNumeric(FieldKind kind);
// The date and time of a stored date value; false for Null and for text that is no date. ISO text
// is read directly: a QDateTime in local time costs a time-zone look-up per value.
bool DateParts(const QVariant& raw, QDate& date, QTime& time);
// Dates in the column's Delphi date format (without one "yyyy-mm-dd", with the time when there is
// one), numbers in its Delphi number format (without one up to 15 significant digits), text as
// stored; empty for Null and for Booleans, which show a check mark instead.
QString Text(const Query& query, const GridColumn& column, int record);
QString TextOf(const QVariant& raw, FieldKind kind, const GridColumn& column);
// The text a value filter compares and lists: the cell text, "是"/"否" for Booleans.
QString FilterText(const Query& query, const GridColumn& column, int record);
QString FilterTextOf(const QVariant& raw, FieldKind kind, const GridColumn& column);
// Typed for exports: numbers as double, dates as QDate (QDateTime when there is a time), Booleans
// as bool, text as QString, Null as a null QVariant.
QVariant ExportValue(const Query& query, const GridColumn& column, int record);
}
