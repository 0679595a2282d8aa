/*
 * Writes through the data module's connection in transactions and fills tree lists from queries.
 * ExecSQL and ExecSQLList run statements all or none; ExecSQLListIfStill treats its first
 * statement as a condition inside a transaction opened with Connection::Lock::Immediate. On
 * failure each restores the HourGlass cursor before it shows the failure box. RecordExists and
 * FillTreeList read through Query.
 */
#include "u_Corefun.h"
#include "uDM.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Formats.h"
#include "platform/text/PlainText.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/TreeList.h"
#include <optional>
#include <QScopeGuard>

bool ExecSQL(const QString& SQL) { return ExecSQLList(QStringList{SQL}); }

namespace {
// Runs the statements in one transaction; returns the reason of a failure, none when all were
// committed. The statements are undone before it returns.
std::optional<QString> RunInOneTransaction(Connection& conn, const QStringList& statements)
{
    Transaction transaction(conn);  // a failure here reaches the caller
    try {
        for (const QString& statement : statements) conn.Execute(statement);
        transaction.Commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The condition's unit: undone as the transaction ends when the condition changed no row.
std::optional<QString> RunIfStill(Connection& conn, const QString& condition, const QStringList& rest, bool& unchanged)
{
    try {
        // Unlike RunInOneTransaction, the begin sits inside the try, so a failure to take the lock
        // becomes a returned reason rather than an exception.
        Transaction transaction(conn, Connection::Lock::Immediate);
        unchanged = conn.Execute(condition) == 0;
        // Returning without Commit leaves the transaction to end uncommitted, so nothing of the
        // unit stays.
        if (unchanged) return std::nullopt;
        for (const QString& statement : rest) conn.Execute(statement);
        transaction.Commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        // Reset so that a statement failing after the condition matched reports Failed, not
        // Unchanged.
        unchanged = false;
        return QString::fromUtf8(e.what());
    }
}
}  // namespace

GuardedWrite ExecSQLListIfStill(const QString& Condition, const QStringList& Rest)
{
    HourGlass hourGlass;
    bool unchanged = false;
    const std::optional<QString> reason = RunIfStill(DM->AdoConn, Condition, Rest, unchanged);
    if (unchanged) return GuardedWrite::Unchanged;
    if (!reason) return GuardedWrite::Written;
    hourGlass.Restore();
    ShowSqlFailure(*reason);
    return GuardedWrite::Failed;
}

bool ExecSQLList(const QStringList& List)
{
    // An empty list writes nothing and returns false, without showing the failure box.
    if (List.isEmpty()) return false;
    HourGlass hourGlass;
    const std::optional<QString> reason = RunInOneTransaction(DM->AdoConn, List);
    if (!reason) return true;
    hourGlass.Restore();
    ShowSqlFailure(*reason);
    return false;
}

void ShowSqlFailure(const QString& reason)
{
    CurrentPrompts().Message(SqlFailureCaption(), SqlFailureText(reason), Prompts::Information, Prompts::Ok);
}

bool RecordExists(const QString& SQL)
{
    Query query(&DM->AdoConn);
    query.SetSQL(SQL);
    query.Open();
    // An empty result and a Null first field both count as no record: "select max(ID) from T" on
    // an empty table returns one Null row and gives false.
    return !query.IsEmpty() && !query.Fields(0).IsNull();
}

namespace {
QString CellText(Field field, const QString& dateFormat)
{
    switch (field.Kind()) {
    case FieldKind::DateTime: {
        const QDateTime value = field.AsDateTime();
        // Dates at or before 1899-12-30, and invalid ones, show as an empty cell.
        const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0));
        return value.isValid() && value > dayZero ? Formats::DateTime(value, dateFormat) : QString();
    }
    case FieldKind::Boolean: return field.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    default: return PlainText::TrimControls(field.AsString());
    }
}
}  // namespace

int FillTreeList(TreeList* Tree, Query* DataSet, const QString& Prefix, bool BestFit, const QString& DateFormat)
{
    if (!Tree || !DataSet) return -1;
    Tree->BeginUpdate();
    Tree->ClearNodes();
    int count = 0;
    // The guard runs on return and on any exception from a field or Next, so EndUpdate is always
    // paired with the BeginUpdate above.
    const auto finish = qScopeGuard([&] {
        if (BestFit) Tree->BestFit();
        Tree->EndUpdate();
    });
    // The loop starts from the current row, not the first; an inactive or empty data set adds no
    // node and returns 0.
    while (DataSet->Active() && !DataSet->IsEmpty() && !DataSet->Eof()) {
        QTreeWidgetItem* node = Tree->AddNode();
        ++count;
        for (int f = 0; f < DataSet->FieldCount(); ++f) {
            // Fields without a matching column are skipped: with Prefix "col", field zcCode fills
            // column "colzcCode" only if that column exists.
            const int column = Tree->ColumnByName(Prefix + DataSet->FieldName(f));
            if (column >= 0) node->setText(column, CellText(DataSet->Fields(f), DateFormat));
        }
        DataSet->Next();
    }
    return count;
}
