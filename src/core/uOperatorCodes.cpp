#include "uOperatorCodes.h"
#include "uPasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Formats.h"
#include <QSet>
#include <stdexcept>

namespace OperatorCodes {

namespace {
QSet<QString> Normalised(const QStringList& codes)
{
    QSet<QString> set;
    for (const QString& code : codes) set.insert(Formats::TrimControls(code).toUpper());
    return set;
}
}  // namespace

QString Format(int number) { return QString::number(number).rightJustified(2, u'0'); }

QString FirstFree(const QStringList& taken)
{
    const QSet<QString> used = Normalised(taken);
    for (int n = 1; n <= Largest; ++n)
        if (!used.contains(Format(n))) return Format(n);
    return {};
}

QString Proposed(const QStringList& taken)
{
    if (taken.isEmpty()) return Format(1);
    QString largest;
    for (const QString& code : taken)
        if (code.compare(largest, Qt::CaseInsensitive) > 0) largest = code;
    bool ok = false;
    const int number = Formats::TrimControls(largest).toInt(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1'不是有效的整数值").arg(largest).toStdString());
    if (number + 1 <= Largest && !Normalised(taken).contains(Format(number + 1))) return Format(number + 1);
    return FirstFree(taken);
}

}  // namespace OperatorCodes

namespace {

struct OperatorRow {
    qint64 rowid;
    QVariant code, name, word;  // invalid for Null
};

QVariant Value(Field field) { return field.IsNull() ? QVariant() : QVariant(field.AsString()); }
QString Literal(const QVariant& value) { return value.isValid() ? SqlText::QuotedAsIs(value.toString()) : QStringLiteral("NULL"); }

std::vector<OperatorRow> ReadOperators(Connection& connection)
{
    Query query(&connection);
    query.SetSQL(QStringLiteral("select rowid, FCode, FName, FWord from InSys order by rowid"));
    query.Open();
    std::vector<OperatorRow> rows;
    for (; !query.Eof(); query.Next())
        rows.push_back({query.Fields(0).AsInteger(), Value(query.Fields(1)), Value(query.Fields(2)), Value(query.Fields(3))});
    return rows;
}

// A repeat's new code: the first free two-digit code, past "99" the first free larger number.
QString FreeCode(const QStringList& taken)
{
    QString code = OperatorCodes::FirstFree(taken);
    for (int n = OperatorCodes::Largest + 1; code.isEmpty(); ++n)
        if (!taken.contains(QString::number(n))) code = QString::number(n);
    return code;
}

}  // namespace

void UpgradeOperatorTable(Connection& connection, QStringList& notices)
{
    std::vector<OperatorRow> rows = ReadOperators(connection);
    QStringList taken;
    for (const OperatorRow& row : rows)
        if (row.code.isValid()) taken << row.code.toString();
    QStringList seen, changes;
    for (OperatorRow& row : rows) {
        if (!row.code.isValid()) continue;
        const QString key = row.code.toString().toUpper();
        if (!seen.contains(key)) {
            seen << key;
            continue;
        }
        const QString fresh = FreeCode(taken);
        changes << QStringLiteral("%1（%2）→%3").arg(row.code.toString(), row.name.toString(), fresh);
        taken << fresh;
        seen << fresh;
        row.code = fresh;
    }
    connection.Execute(QStringLiteral(
        "CREATE TABLE InSys_new (FCode TEXT COLLATE NOCASE CHECK (length(FCode) <= 50), "
        "FName TEXT COLLATE NOCASE CHECK (length(FName) <= 50), FWord TEXT COLLATE NOCASE CHECK (length(FWord) <= 200))"));
    for (OperatorRow& row : rows) {
        if (row.word.isValid() && !PasswordHash::IsHash(row.word.toString())) row.word = PasswordHash::Make(row.word.toString());
        connection.Execute(QStringLiteral("insert into InSys_new(rowid, FCode, FName, FWord) values(%1, %2, %3, %4)")
                               .arg(SqlText::Integer(row.rowid), Literal(row.code), Literal(row.name), Literal(row.word)));
    }
    connection.Execute(QStringLiteral("DROP TABLE InSys"));
    connection.Execute(QStringLiteral("ALTER TABLE InSys_new RENAME TO InSys"));
    connection.Execute(QStringLiteral("CREATE UNIQUE INDEX uxInSys_FCode ON InSys (FCode)"));
    if (!changes.isEmpty()) notices << QStringLiteral("以下操作员编号重复，已改为：") + changes.join(QStringLiteral("、"));
}
