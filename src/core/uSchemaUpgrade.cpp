#include "uSchemaUpgrade.h"
#include "uOperatorCodes.h"
#include "uSchemaCheck.h"
#include "uSafetyCopy.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include <QDir>
#include <QFileInfo>

namespace SchemaUpgrade {

namespace {

QString SingleValue(Connection& connection, const QString& sql)
{
    Query query(&connection);
    query.SetSQL(sql);
    query.Open();
    return query.IsEmpty() ? QString() : query.Fields(0).AsString();
}

// Version 2: zcImage.ImgPath holds "Images\" and a code of up to 50 characters. SQLite cannot
// change a CHECK, so the table is built anew with its rows, its index and its last ID.
void WidenPicturePaths(Connection& connection, QStringList&)
{
    const QString lastID = SingleValue(connection, QStringLiteral("select ifnull(max(seq),0) from sqlite_sequence where name='zcImage'"));
    for (const char* sql : {
             "CREATE TABLE zcImage_new ("
             " ID      INTEGER PRIMARY KEY AUTOINCREMENT,"
             " zcCode  TEXT COLLATE NOCASE CHECK (length(zcCode) <= 50),"
             " Ext     TEXT COLLATE NOCASE CHECK (length(Ext) <= 50),"
             " ImgName TEXT COLLATE NOCASE CHECK (length(ImgName) <= 50),"
             " ImgPath TEXT COLLATE NOCASE CHECK (length(ImgPath) <= 57))",
             "INSERT INTO zcImage_new(ID,zcCode,Ext,ImgName,ImgPath) SELECT ID,zcCode,Ext,ImgName,ImgPath FROM zcImage",
             "DROP TABLE zcImage",
             "ALTER TABLE zcImage_new RENAME TO zcImage",
             "CREATE INDEX ixzcImage_zcCode ON zcImage (zcCode)",
         })
        connection.Execute(QString::fromLatin1(sql));
    // An ID is never given twice, also not the IDs of pictures deleted before the upgrade.
    connection.Execute(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq,%1) WHERE name='zcImage'").arg(lastID.toLongLong()));
    connection.Execute(QStringLiteral("INSERT INTO sqlite_sequence(name,seq) SELECT 'zcImage',%1 "
                                      "WHERE NOT EXISTS(SELECT 1 FROM sqlite_sequence WHERE name='zcImage')")
                           .arg(lastID.toLongLong()));
}

}  // namespace

const std::vector<SchemaStep>& Steps()
{
    static const std::vector<SchemaStep> steps = {
        {1, UpgradeOperatorTable},
        {2, WidenPicturePaths},
        {3, TrimOperatorCodes},
    };
    return steps;
}

int CurrentVersion() { return Steps().empty() ? 0 : Steps().back().version; }

int FileVersion(Connection& connection)
{
    return SingleValue(connection, QStringLiteral("PRAGMA user_version")).toInt();
}

namespace {

// Without the copy nothing is upgraded: the file stays as it is, and the user learns that the
// start needs room for the copy (a copy of the whole file) before it can go on.
QString MakeSafetyCopy(Connection& connection, const QString& backupFolder, int fromVersion)
{
    try {
        return SafetyCopy::MakeIn(connection, backupFolder,
                                  QStringLiteral("mhdb%1-v%2").arg(SafetyCopy::Stamp()).arg(fromVersion));
    } catch (const DatabaseFile::CopyFailed& e) {
        const qint64 megabytes = (QFileInfo(connection.Path()).size() + (1 << 20) - 1) >> 20;
        throw DbError(QStringLiteral("启动时须先升级数据库，升级前要在“%1”中保存一份数据库的副本，需要约 %2 MB 的磁盘空间。"
                                     "副本无法保存，数据库未升级：%3")
                          .arg(QDir::toNativeSeparators(backupFolder))
                          .arg(megabytes)
                          .arg(e.reason()));
    }
}

// What a step has to tell is kept in the file, in the step's own transaction, until the user has
// seen it: a run ended before telling leaves it for the next start.
const QString NoticeTable = QStringLiteral("UpgradeNotice");

void RecordNotices(Connection& connection, const QStringList& notices)
{
    connection.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, Notice TEXT)").arg(NoticeTable));
    for (const QString& notice : notices)
        connection.Execute(QStringLiteral("insert into %1(Notice) values(%2)").arg(NoticeTable, SqlText::QuotedAsIs(notice)));
}

void RunStep(Connection& connection, const SchemaStep& step, QStringList& notices)
{
    QStringList stepNotices;
    Transaction transaction(connection);
    try {
        step.apply(connection, stepNotices);
        if (!stepNotices.isEmpty()) RecordNotices(connection, stepNotices);
        connection.Execute(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
        transaction.Commit();
    } catch (const std::exception& e) {
        // The step is undone as the transaction ends; a rollback that fails too must not take the
        // place of the reason the step failed.
        throw DbError(QStringLiteral("数据库升级到第%1版失败：%2").arg(step.version).arg(QString::fromUtf8(e.what())));
    }
    notices += stepNotices;
}

// The program's views as the program defines them, in place of what the file holds under their
// names. A view holds no data: only the rows the program is shown through it change back. Done
// before the steps, which may rename tables that a view names.
void PutBackViews(Connection& connection, const std::vector<SchemaCheck::ProgramView>& views, const QString& safetyCopy,
                  QStringList& notices)
{
    QString notice =
        QStringLiteral("数据库中的视图%1与本程序的定义不同，已改回本程序的定义。").arg(SchemaCheck::ViewNames(views));
    if (!safetyCopy.isEmpty()) notice += QStringLiteral("原数据库已备份到：") + QDir::toNativeSeparators(safetyCopy);
    Transaction transaction(connection);
    try {
        for (const SchemaCheck::ProgramView& view : views) {
            connection.Execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(view.name));
            connection.Execute(view.definition);
        }
        RecordNotices(connection, {notice});
        transaction.Commit();
    } catch (const std::exception& e) {
        throw DbError(QStringLiteral("数据库中的视图%1无法改回本程序的定义：%2")
                          .arg(SchemaCheck::ViewNames(views), QString::fromUtf8(e.what())));
    }
    notices << notice;
}

}  // namespace

QStringList Run(Connection& connection, const QString& backupFolder, const std::vector<SchemaStep>& steps, QString* safetyCopy)
{
    const int from = FileVersion(connection);
    QStringList notices;
    QString copy;
    bool copied = false;
    const auto copyOnce = [&] {
        if (copied || backupFolder.isEmpty()) return;
        copy = MakeSafetyCopy(connection, backupFolder, from);
        if (safetyCopy) *safetyCopy = copy;
        copied = true;
    };
    const std::vector<SchemaCheck::ProgramView> altered = SchemaCheck::AlteredViews(connection);
    if (!altered.empty()) {
        copyOnce();
        PutBackViews(connection, altered, copy, notices);
    }
    for (const SchemaStep& step : steps) {
        if (step.version <= from) continue;
        copyOnce();
        RunStep(connection, step, notices);
    }
    return notices;
}

QStringList Run(Connection& connection, const QString& backupFolder, QString* safetyCopy)
{
    return Run(connection, backupFolder, Steps(), safetyCopy);
}

QStringList PendingNotices(Connection& connection)
{
    if (SingleValue(connection, QStringLiteral("select count(*) from sqlite_master where name='%1'").arg(NoticeTable)) == u"0")
        return {};
    Query query(&connection);
    query.SetSQL(QStringLiteral("select Notice from %1 order by ID").arg(NoticeTable));
    query.Open();
    QStringList notices;
    for (; !query.Eof(); query.Next()) notices << query.Fields(0).AsString();
    return notices;
}

void ForgetNotices(Connection& connection) { connection.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(NoticeTable)); }

}  // namespace SchemaUpgrade
