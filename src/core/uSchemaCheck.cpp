#include "uSchemaCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <QFile>
#include <vector>

namespace {

struct Table {
    QString name;
    QStringList columns;
};
using Tables = std::vector<Table>;

QStringList Column0(Connection& connection, const QString& sql)
{
    Query query(&connection);
    query.SetSQL(sql);
    query.Open();
    QStringList values;
    for (; !query.Eof(); query.Next()) values << query.Fields(0).AsString();
    return values;
}

Tables ReadTables(Connection& connection, const QStringList& names)
{
    Tables tables;
    for (const QString& name : names) {
        const QString quoted = QString(name).replace(u'\'', QStringLiteral("''"));
        tables.push_back({name, Column0(connection, QStringLiteral("select name from pragma_table_info('%1')").arg(quoted))});
    }
    return tables;
}

QStringList TableNames(Connection& connection)
{
    return Column0(connection, QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\' order by rowid"));
}

// The tables of db/schema.sql, built once into a database in memory.
const Tables& Reference()
{
    static const Tables tables = [] {
        QFile file(QStringLiteral(":/db/schema.sql"));
        if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("程序缺少数据库结构文件。"));
        Connection memory;
        memory.OpenInMemory();
        DatabaseFile::RunScript(memory, QString::fromUtf8(file.readAll()));
        return ReadTables(memory, TableNames(memory));
    }();
    return tables;
}

bool ContainsName(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

QString Describe(const QStringList& missing)
{
    const qsizetype shown = 8;
    QString text = QStringList(missing.mid(0, shown)).join(QStringLiteral("、"));
    if (missing.size() > shown) text += QStringLiteral("等%1项").arg(missing.size());
    return text;
}

[[noreturn]] void Refuse(Connection& connection, const QStringList& missing)
{
    throw DbError(QStringLiteral("“%1”不是本程序的数据库，缺少%2。").arg(connection.Path(), Describe(missing)));
}

}  // namespace

namespace SchemaCheck {

QStringList Missing(Connection& connection)
{
    const QStringList present = TableNames(connection);
    QStringList missing;
    for (const Table& wanted : Reference()) {
        if (!ContainsName(present, wanted.name)) {
            missing << QStringLiteral("表 %1").arg(wanted.name);
            continue;
        }
        const QStringList columns = ReadTables(connection, {wanted.name}).front().columns;
        for (const QString& column : wanted.columns)
            if (!ContainsName(columns, column)) missing << QStringLiteral("字段 %1.%2").arg(wanted.name, column);
    }
    return missing;
}

void Verify(Connection& connection)
{
    const QStringList missing = Missing(connection);
    if (!missing.isEmpty()) Refuse(connection, missing);
}

void VerifyUpgradable(Connection& connection)
{
    const QStringList present = TableNames(connection);
    if (!ContainsName(present, QStringLiteral("Asset")) || !ContainsName(present, QStringLiteral("InSys")))
        Refuse(connection, Missing(connection));
}

}  // namespace SchemaCheck
