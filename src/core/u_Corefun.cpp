#include "u_Corefun.h"
#include "uDM.h"
#include "platform/db/Query.h"
#include "platform/ui/Formats.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/TreeList.h"

bool ExecSQL(const QString& SQL) { return ExecSQLList(QStringList{SQL}); }

bool ExecSQLList(const QStringList& List)
{
    if (List.isEmpty()) return false;
    HourGlass hourGlass;
    Connection& conn = DM->AdoConn;
    conn.BeginTrans();  // a failure here reaches the caller
    QString reason;
    try {
        for (const QString& statement : List) conn.Execute(statement);
        conn.CommitTrans();
        return true;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    try {
        conn.RollbackTrans();
    } catch (const std::exception&) {
        // The statements are undone either way: SQLite ends a transaction it had to abort itself.
    }
    hourGlass.Restore();
    ShowSqlFailure(reason);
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
    return !query.IsEmpty() && !query.Fields(0).IsNull();
}

namespace {
QString CellText(Field field, const QString& dateFormat)
{
    switch (field.Kind()) {
    case FieldKind::DateTime: {
        const QDateTime value = field.AsDateTime();
        const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0));
        return value.isValid() && value > dayZero ? Formats::DateTime(value, dateFormat) : QString();
    }
    case FieldKind::Boolean: return field.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    default: return Formats::TrimControls(field.AsString());
    }
}
}  // namespace

int FillTreeList(TreeList* Tree, Query* DataSet, const QString& Prefix, bool BestFit, const QString& DateFormat)
{
    if (!Tree || !DataSet) return -1;
    Tree->BeginUpdate();
    Tree->ClearNodes();
    int count = 0;
    auto finish = [&] {
        if (BestFit) Tree->BestFit();
        Tree->EndUpdate();
    };
    try {
        while (DataSet->Active() && !DataSet->IsEmpty() && !DataSet->Eof()) {
            QTreeWidgetItem* node = Tree->AddNode();
            ++count;
            for (int f = 0; f < DataSet->FieldCount(); ++f) {
                const int column = Tree->ColumnByName(Prefix + DataSet->FieldName(f));
                if (column >= 0) node->setText(column, CellText(DataSet->Fields(f), DateFormat));
            }
            DataSet->Next();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return count;
}
