#pragma once
#include <QStringList>
#include <memory>
#include <string_view>

class Connection;
class QDate;
class QTime;
class QVariant;
class Statement;

// One INSERT of a fixed list of columns into a table, prepared once and run once per row: the way
// to write many rows without keeping them. A row's values are set by column index, then Execute
// writes the row and every value is Null again.
class TableInsert {
public:
    TableInsert(Connection& connection, const QString& table, const QStringList& columns);  // throws DbError
    ~TableInsert();
    TableInsert(const TableInsert&) = delete;
    TableInsert& operator=(const TableInsert&) = delete;

    int Column(const QString& name) const;  // case-insensitive; throws DbError for a name not listed
    void SetValue(int column, const QVariant& value);
    // A value already in its stored form, bound as it is: no variant, no conversion.
    void SetInteger(int column, qint64 value);
    void SetFloat(int column, double value);
    void SetText(int column, std::string_view utf8);
    void SetDateTime(int column, const QDate& date, const QTime& time);
    void Execute();  // throws DbError

private:
    QStringList columns_;
    std::unique_ptr<Statement> statement_;
};
