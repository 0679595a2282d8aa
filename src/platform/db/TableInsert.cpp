/*
 * Prepares one insert statement with a parameter per column. Callers look up a column's index once
 * with Column. They then set each row's values by that zero-based index, which is shifted to
 * SQLite's 1-based parameters. Execute steps the statement and resets it for the next row.
 */
#include "TableInsert.h"
#include "Connection.h"
#include "DbError.h"
#include "Statement.h"
#include <QVariant>
#include <QScopeGuard>

TableInsert::TableInsert(Connection& connection, const QString& table, const QStringList& columns) : columns_(columns)
{
    // One mark per column: columns A,B give values (?,?).
    const QStringList marks(columns.size(), QStringLiteral("?"));
    statement_ = std::make_unique<Statement>(
        connection.Handle(),
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), marks.join(u',')));
}

TableInsert::~TableInsert() = default;

int TableInsert::Column(const QString& name) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    // Names match without regard to case; an unknown name throws.
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

void TableInsert::SetValue(int column, const QVariant& value) { statement_->Bind(column + 1, value); }
void TableInsert::SetInteger(int column, qint64 value) { statement_->BindInteger(column + 1, value); }
void TableInsert::SetFloat(int column, double value) { statement_->BindFloat(column + 1, value); }
void TableInsert::SetText(int column, std::string_view utf8) { statement_->BindText(column + 1, utf8); }
void TableInsert::SetDateTime(int column, const QDate& date, const QTime& time) { statement_->BindDateTime(column + 1, date, time); }

void TableInsert::Execute()
{
    // Also after a refused row: its values must not pass to the next.
    const auto reset = qScopeGuard([this] { statement_->Reset(); });
    // Step throws DbError when the row is refused; the scope guard still resets the statement and
    // clears its bindings.
    statement_->Step();
}
