#include "uSchemaCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include <QFile>
#include <QRegularExpression>
#include <vector>

namespace {

struct Table {
    QString name;
    QStringList columns;
};
using Tables = std::vector<Table>;

// Collects the first column of every row; a query with no rows gives an empty list.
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
        // Doubling each quote keeps the name inside the string literal: O'x is written as 'O''x'.
        const QString quoted = QString(name).replace(u'\'', QStringLiteral("''"));
        tables.push_back({name, Column0(connection, QStringLiteral("select name from pragma_table_info('%1')").arg(quoted))});
    }
    return tables;
}

QStringList TableNames(Connection& connection)
{
    // With the escape, the underscore is literal, so SQLite's own tables such as sqlite_sequence
    // are left out while a table named sqliteX stays; rowid order keeps the order of creation.
    return Column0(connection, QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\' order by rowid"));
}

// The tables and views of db/schema.sql, built once into a database in memory.
struct Schema {
    Tables tables;
    std::vector<SchemaCheck::ProgramView> views;
};

std::vector<SchemaCheck::ProgramView> ReadViews(Connection& connection)
{
    Query query(&connection);
    query.SetSQL(QStringLiteral("select name, sql from sqlite_master where type='view' order by rowid"));
    query.Open();
    std::vector<SchemaCheck::ProgramView> views;
    for (; !query.Eof(); query.Next()) views.push_back({query.Fields(0).AsString(), query.Fields(1).AsString()});
    return views;
}

const Schema& ReferenceSchema()
{
    // Built on first use and kept for the rest of the run; if the initialiser throws, the static
    // is not set and the next call tries again.
    static const Schema schema = [] {
        QFile file(QStringLiteral(":/db/schema.sql"));
        if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("程序缺少数据库结构文件。"));
        Connection memory;
        memory.OpenInMemory();
        DatabaseFile::RunScript(memory, QString::fromUtf8(file.readAll()));
        return Schema{ReadTables(memory, TableNames(memory)), ReadViews(memory)};
    }();
    return schema;
}

const Tables& Reference() { return ReferenceSchema().tables; }

// A statement with its whitespace set aside: runs of it become one space, and none is kept next to
// a sign ("a.ID ,b" reads "a.ID,b"), while two words stay apart ("Dep AS c" is no "DepASc").
QString WithoutLayout(const QString& sql)
{
    // The sign class excludes letters, digits, underscore and space, and simplified() leaves at
    // most one space on each side: "a.ID , b" reads "a.ID,b".
    static const QRegularExpression aroundSign(QStringLiteral(" ?([^\\w ]) ?"), QRegularExpression::UseUnicodePropertiesOption);
    return sql.simplified().replace(aroundSign, QStringLiteral("\\1"));
}

// A view's definition as the file holds it: its type must be "view", its text may differ in
// whitespace only. Null when the file has nothing of that name.
QString StoredDefinition(Connection& connection, const QString& name)
{
    Query query(&connection);
    query.SetSQL(
        QStringLiteral("select type, sql from sqlite_master where name=%1 collate nocase").arg(SqlText::QuotedAsIs(name)));
    query.Open();
    // A null result never equals a non-empty reference text after WithoutLayout, so a view the
    // file lacks counts as altered.
    if (query.IsEmpty()) return QString();
    // A table or index under the view's name gives text such as "table Foo", which never matches a
    // CREATE VIEW, so it also counts as altered.
    if (query.Fields(0).AsString() != u"view") return QStringLiteral("%1 %2").arg(query.Fields(0).AsString(), name);
    return query.Fields(1).AsString();
}

bool ContainsName(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

QString Describe(const QStringList& missing)
{
    // At most eight are named: with 10 missing, the first eight are joined and "等10项" follows,
    // counting all ten.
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
        // Columns are read only for tables that are present, so a missing table gives one entry,
        // not one per column.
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
    // Only these two tables decide here; when either is missing, the message lists everything
    // Missing finds, that table included.
    if (!ContainsName(present, QStringLiteral("Asset")) || !ContainsName(present, QStringLiteral("InSys")))
        Refuse(connection, Missing(connection));
}

std::vector<ProgramView> AlteredViews(Connection& connection)
{
    std::vector<ProgramView> altered;
    for (const ProgramView& view : ReferenceSchema().views)
        if (WithoutLayout(StoredDefinition(connection, view.name)) != WithoutLayout(view.definition)) altered.push_back(view);
    return altered;
}

QString ViewNames(const std::vector<ProgramView>& views)
{
    QStringList names;
    for (const ProgramView& view : views) names << QStringLiteral("“%1”").arg(view.name);
    return names.join(QStringLiteral("、"));
}

}  // namespace SchemaCheck
