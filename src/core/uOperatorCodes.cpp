/*
 * Chooses operator codes and rewrites the InSys operator table so that codes are trimmed and
 * unique regardless of letter case. Both database steps read every row in rowid order, let
 * TrimAndRenumber trim codes and give later repeats free codes, then write the rows back and
 * create the unique index on FCode. UpgradeOperatorTable also rebuilds the table with length
 * limits and hashes plain passwords.
 */
#include "uOperatorCodes.h"
#include "uPasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/text/PlainText.h"
#include <QSet>
#include <stdexcept>

namespace OperatorCodes {

namespace {
QSet<QString> Normalised(const QStringList& codes)
{
    QSet<QString> set;
    // Codes are trimmed of controls and upper-cased, so " 01" and "01" count as the same taken
    // code.
    for (const QString& code : codes) set.insert(PlainText::TrimControls(code).toUpper());
    return set;
}
}  // namespace

// Pads to at least two digits: 7 gives "07", 100 gives "100".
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
    const int number = PlainText::TrimControls(largest).toInt(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1'不是有效的整数值").arg(largest).toStdString());
    // number + 1 must be within Largest and not taken once normalised; otherwise the lowest free
    // code is proposed.
    if (number + 1 <= Largest && !Normalised(taken).contains(Format(number + 1))) return Format(number + 1);
    return FirstFree(taken);
}

}  // namespace OperatorCodes

namespace {

struct OperatorRow {
    qint64 rowid;
    QVariant code, name, word;  // invalid for Null
};

// A Null field becomes an invalid QVariant, which Literal writes as NULL.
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
    // Past "99", numbers from 100 up are tried unpadded and compared exactly with taken.
    for (int n = OperatorCodes::Largest + 1; code.isEmpty(); ++n)
        if (!taken.contains(QString::number(n))) code = QString::number(n);
    return code;
}

// Trims every code, as the login looks codes up trimmed; the first row of a code that repeats
// (by rowid, without regard to letter case) keeps it, later repeats get the first free code.
// Returns the notice of the changed codes, empty when none repeated.
QString TrimAndRenumber(std::vector<OperatorRow>& rows)
{
    QStringList taken;
    // All codes are trimmed and collected first, so a fresh code cannot equal any row's code,
    // earlier or later.
    for (OperatorRow& row : rows) {
        if (!row.code.isValid()) continue;
        row.code = PlainText::TrimControls(row.code.toString());
        taken << row.code.toString();
    }
    QSet<QString> seen;
    QStringList changes;
    for (OperatorRow& row : rows) {
        if (!row.code.isValid()) continue;
        // Repeats are found by upper-cased code, so "a1" after "A1" is a repeat.
        const QString key = row.code.toString().toUpper();
        if (!seen.contains(key)) {
            seen.insert(key);
            continue;
        }
        const QString fresh = FreeCode(taken);
        changes << QStringLiteral("%1（%2）→%3").arg(row.code.toString(), row.name.toString(), fresh);
        taken << fresh;
        // The fresh code joins taken and seen, so the next repeat gets another one: two later "01"
        // rows get "02" and "03" when those are free.
        seen.insert(fresh);
        row.code = fresh;
    }
    return changes.isEmpty() ? QString() : QStringLiteral("以下操作员编号重复，已改为：") + changes.join(QStringLiteral("、"));
}

void CreateCodeIndex(Connection& connection)
{
    connection.Execute(QStringLiteral("CREATE UNIQUE INDEX uxInSys_FCode ON InSys (FCode)"));
}

}  // namespace

void UpgradeOperatorTable(Connection& connection, QStringList& notices)
{
    std::vector<OperatorRow> rows = ReadOperators(connection);
    const QString notice = TrimAndRenumber(rows);
    // The new table limits code and name to 50 characters and the password to 200, comparing them
    // without letter case.
    connection.Execute(QStringLiteral(
        "CREATE TABLE InSys_new (FCode TEXT COLLATE NOCASE CHECK (length(FCode) <= 50), "
        "FName TEXT COLLATE NOCASE CHECK (length(FName) <= 50), FWord TEXT COLLATE NOCASE CHECK (length(FWord) <= 200))"));
    for (OperatorRow& row : rows) {
        // Passwords already in the hash form are kept; only plain ones are hashed.
        if (row.word.isValid() && !PasswordHash::IsHash(row.word.toString())) row.word = PasswordHash::Make(row.word.toString());
        // rowid is copied, so rows keep their identities and order.
        connection.Execute(QStringLiteral("insert into InSys_new(rowid, FCode, FName, FWord) values(%1, %2, %3, %4)")
                               .arg(SqlText::Integer(row.rowid), Literal(row.code), Literal(row.name), Literal(row.word)));
    }
    connection.Execute(QStringLiteral("DROP TABLE InSys"));
    connection.Execute(QStringLiteral("ALTER TABLE InSys_new RENAME TO InSys"));
    // The unique index is made only after every row is in and repeats are gone.
    CreateCodeIndex(connection);
    if (!notice.isEmpty()) notices << notice;
}

void TrimOperatorCodes(Connection& connection, QStringList& notices)
{
    std::vector<OperatorRow> rows = ReadOperators(connection);
    const QString notice = TrimAndRenumber(rows);
    // While codes change one by one, a new code may still be another row's old one.
    connection.Execute(QStringLiteral("DROP INDEX IF EXISTS uxInSys_FCode"));
    // Rows without a code are left alone; every other row is written, changed or not.
    for (const OperatorRow& row : rows)
        if (row.code.isValid())
            connection.Execute(QStringLiteral("update InSys set FCode=%1 where rowid=%2").arg(Literal(row.code), SqlText::Integer(row.rowid)));
    CreateCodeIndex(connection);
    if (!notice.isEmpty()) notices << notice;
}
