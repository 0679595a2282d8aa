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
