#pragma once
#include <QString>
#include <QStringList>

class TreeList;
class Query;

// Runs one statement in its own transaction; on failure rolls back, shows the failure box and
// returns false.
bool ExecSQL(const QString& SQL);
// Runs the statements in one transaction: all or none.
bool ExecSQLList(const QStringList& List);
// How a guarded write ended.
enum class GuardedWrite { Written, Unchanged, Failed };
// Runs the statements as one unit that takes the database's write lock before it reads, so that
// another copy of the program cannot change the row in between. The first statement is the unit's
// condition: an UPDATE of the row the unit is about, whose WHERE holds the state the dialog showed.
// When it changes no row (the row was changed or removed meanwhile), nothing is written and
// Unchanged is returned; the caller tells the clerk what changed. On failure the box of ExecSQL
// is shown and Failed returned.
GuardedWrite ExecSQLListIfStill(const QString& Condition, const QStringList& Rest);
// True when the first row's first field is not Null.
bool RecordExists(const QString& SQL);
// One top-level node per row from the data set's current row on; each field goes into the column
// named Prefix + the field's name. Returns the number of rows, -1 for a null tree or data set.
int FillTreeList(TreeList* Tree, Query* DataSet, const QString& Prefix, bool BestFit, const QString& DateFormat);

// The caption and the text of the failure box of ExecSQL.
inline QString SqlFailureCaption() { return QStringLiteral("提示信息"); }
inline QString SqlFailureText(const QString& reason) { return QStringLiteral("SQL 提交错误！( ") + reason + QStringLiteral(" )"); }
// Shows the failure box of ExecSQL for a failed write.
void ShowSqlFailure(const QString& reason);
