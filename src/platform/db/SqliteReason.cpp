#include "SqliteReason.h"
#include <QRegularExpression>
#include <atomic>
#include <sqlite3.h>

namespace SqliteReason {

QString ReadOnly() { return QStringLiteral("数据库文件是只读的，数据没有保存。"); }
QString UnitLost() { return QStringLiteral("本次修改已被数据库撤销，数据没有保存。"); }

QString TooLong(const QString& field, int width)
{
    return QStringLiteral("内容超过字段长度（字段：%1，最多%2个字符）。").arg(field).arg(width);
}
QString WritesRefused() { return QStringLiteral("数据正在导出，暂时不能保存，请在导出结束后再试。"); }

namespace {

// Set once by the program; failures are also explained on the threads of side connections.
std::atomic<ColumnLabelOf> columnLabels{nullptr};

// The table an INSERT, REPLACE or UPDATE writes: "Insert into Asset(...)", "update Asset set ...";
// empty for any other statement.
QString WrittenTable(const char* sql)
{
    static const QRegularExpression target(
        QStringLiteral(R"(^\s*(?:(?:insert|replace)(?:\s+or\s+\w+)?\s+into|update(?:\s+or\s+\w+)?)\s+)"
                       R"((?:["`\[]?\w+["`\]]?\.)?["`\[]?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!sql) return {};
    return target.match(QString::fromUtf8(sql)).captured(1);
}

// "CHECK constraint failed: length(EmpName) <= 50" names the column and its width.
QRegularExpressionMatch TooLongMatch(const QString& sqliteText)
{
    static const QRegularExpression width(QStringLiteral(R"(length\s*\(\s*["`\[]?(\w+)["`\]]?\s*\)\s*<=\s*(\d+))"));
    return width.match(sqliteText);
}

// The label of the column a length check names. Only where the table is known: a column may read
// differently in two tables.
QString TooLongLabel(const QString& sqliteText, const QString& table)
{
    const QRegularExpressionMatch match = TooLongMatch(sqliteText);
    const ColumnLabelOf labelOf = columnLabels.load();
    return match.hasMatch() && labelOf && !table.isEmpty() ? labelOf(table, match.captured(1)) : QString();
}

QString TooLongCheck(const QString& sqliteText, const QString& table)
{
    const QRegularExpressionMatch match = TooLongMatch(sqliteText);
    if (!match.hasMatch()) return {};
    const QString label = TooLongLabel(sqliteText, table);
    return TooLong(label.isEmpty() ? match.captured(1) : label, match.captured(2).toInt());
}

// "UNIQUE constraint failed: InSys.FCode": the part after the colon names the column.
QString ColumnOf(const QString& sqliteText) { return sqliteText.section(u':', 1).trimmed(); }

QString Sentence(int code, const QString& sqliteText, const QString& table)
{
    switch (code) {
    case SQLITE_CONSTRAINT_CHECK: return TooLongCheck(sqliteText, table);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("已存在相同的记录，不能重复（字段：%1）。").arg(ColumnOf(sqliteText));
    case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("缺少必填的内容（字段：%1）。").arg(ColumnOf(sqliteText));
    // Another program put a new file in place of the open one (a restore): every write would go
    // to the old file, which no longer has a name.
    case SQLITE_READONLY_DBMOVED:
        return QStringLiteral("数据库文件已被替换（如在另一个程序中还原了备份），数据没有保存。请重新启动本程序。");
    default: break;
    }
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("数据库正被其他程序使用，请稍后再试。");
    case SQLITE_FULL: return QStringLiteral("磁盘空间不足，数据没有保存。");
    case SQLITE_READONLY: return ReadOnly();
    case SQLITE_IOERR: return QStringLiteral("读写磁盘出错，数据没有保存。");
    case SQLITE_AUTH: return WritesRefused();
    default: return {};
    }
}

QString Reason(int extendedCode, const QString& sqliteText, const QString& table)
{
    // SQLite's own text ("constraint failed") would only mislead here.
    if (extendedCode == SQLITE_CONSTRAINT_COMMITHOOK) return UnitLost();
    const QString sentence = Sentence(extendedCode, sqliteText, table);
    if (sentence.isEmpty()) return sqliteText;
    // A length refusal that names the field by its label says it all; SQLite's own text would
    // show the clerk the column's name after it.
    if (extendedCode == SQLITE_CONSTRAINT_CHECK && !TooLongLabel(sqliteText, table).isEmpty()) return sentence;
    return sentence + QStringLiteral("（") + sqliteText + QStringLiteral("）");
}

}  // namespace

QString Text(int extendedCode, const QString& sqliteText) { return Reason(extendedCode, sqliteText, {}); }

QString Of(sqlite3* db)
{
    if (!db) return QStringLiteral("out of memory");
    return Text(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

QString Of(sqlite3* db, sqlite3_stmt* statement)
{
    if (!db) return QStringLiteral("out of memory");
    const int code = sqlite3_extended_errcode(db);
    const QString table = code == SQLITE_CONSTRAINT_CHECK ? WrittenTable(sqlite3_sql(statement)) : QString();
    return Reason(code, QString::fromUtf8(sqlite3_errmsg(db)), table);
}

void UseColumnLabels(ColumnLabelOf labelOf) { columnLabels.store(labelOf); }

}  // namespace SqliteReason
