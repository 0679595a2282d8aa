#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class Connection;

// Whether an open database file is this program's: it must hold every table and column that
// db/schema.sql (carried in the program as a resource) creates. Run after the upgrade steps, so an
// older file of the program is brought up to date first and not refused.
namespace SchemaCheck {

// What the file lacks, in the order of db/schema.sql: "表 Asset" for a missing table,
// "字段 Asset.zcCode" for a missing column of a table that is there. Empty for a whole file.
QStringList Missing(Connection& connection);

// Throws DbError with the message that names the file and what it lacks.
void Verify(Connection& connection);

// Refuses, before any upgrade step may write to it, a file without the asset register and the
// operators (an empty file, another program's database): every version of this program has both.
void VerifyUpgradable(Connection& connection);

// A view of db/schema.sql and its CREATE VIEW statement.
struct ProgramView {
    QString name;
    QString definition;
};

// The program's views that the file defines otherwise than the program does (whitespace aside), or
// lacks: the program reads its data through them. Views and indexes of the file's own are no
// concern of the program's and are not looked at.
std::vector<ProgramView> AlteredViews(Connection& connection);
// The views' names as a message names them: "“SearchAssetLend”、“…”".
QString ViewNames(const std::vector<ProgramView>& views);

}  // namespace SchemaCheck
