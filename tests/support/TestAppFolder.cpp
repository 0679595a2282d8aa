/*
 * Builds a temporary application folder for a test: subfolders, a database created from the schema
 * and seed SQL, and an app folder override. With connect it also creates a data module, points the
 * global DM at it and fills LoginInfo, and the destructor undoes DM and the override. Exec, Scalar
 * and RunTriggers go through DM->AdoConn, so they need a connected folder. LeaveUnfinishedChange
 * works on a database file directly through sqlite.
 */
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "core/u_PubUtils.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/os/AppFolder.h"
#include <QDir>
#include <QTest>
#include <sqlite3.h>

TestAppFolder::TestAppFolder(bool connect)
{
    for (const char* sub : {"Images", "BakDB", "Config", "Report"}) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    CreateDatabase(File(QStringLiteral("tarvik.mdb")));
    AppFolder::SetOverride(dir_.path());
    CreateIniOptions();
    // Globals are reset so values from an earlier test do not leak into this one.
    CompanyInfoRec = {};
    LoginInfo = {};
    if (connect) {
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        DM->DataModuleCreate();
        LoginInfo = {QStringLiteral("01"), QStringLiteral("系统管理员"), QStringLiteral("admin")};
    }
}

TestAppFolder::~TestAppFolder()
{
    // DM is cleared only while it still points at this module, and always before the module is
    // destroyed, so it never dangles.
    if (DM == dm_.get()) DM = nullptr;
    dm_.reset();
    AppFolder::SetOverride(QString());
}

QString TestAppFolder::Path() const { return dir_.path() + u'/'; }

// A writer with a tiny page cache must write pages into the file before its commit, after the
// journal that undoes them is on disk; a copy of both files taken then is what a kill leaves.
void TestAppFolder::LeaveUnfinishedChange(const QString& path)
{
    const QString writing = path + QStringLiteral(".writer");
    QFile::remove(writing);
    QVERIFY(QFile::copy(path, writing));
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open(writing.toUtf8().constData(), &writer), SQLITE_OK);
    // With a 2-page cache, 200 blobs of 1000 bytes cannot stay in memory, so pages reach the file
    // mid-transaction; the transaction is never committed.
    for (const char* sql : {"PRAGMA cache_size=2", "begin", "create table Unfinished(x)",
                            "insert into Unfinished select randomblob(1000) from (with recursive n(i) as "
                            "(select 1 union all select i + 1 from n where i < 200) select i from n)",
                            "update Asset set zcName = 'unfinished'"})
        QCOMPARE(sqlite3_exec(writer, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // The copies are taken while the writer is still open, so the journal and the half-written
    // file are captured before closing ends the transaction.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    const bool copied = QFile::copy(writing, path) && QFile::copy(writing + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    sqlite3_close(writer);
    QFile::remove(writing);
    // Checked only after cleanup, so a failed copy still closes the writer and removes its file.
    QVERIFY(copied);
}

void TestAppFolder::CreateDatabase(const QString& path)
{
    DatabaseFile::Create(path, {QStringLiteral(SCHEMA_SQL), QStringLiteral(SEED_SQL)});
}

void TestAppFolder::RunTriggers(Connection& connection)
{
    int on = 0;
    // The call enables triggers and writes the resulting setting into on, which must read 1.
    sqlite3_db_config(connection.Handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &on);
    QCOMPARE(on, 1);
}

void TestAppFolder::Exec(const QStringList& statements)
{
    for (const QString& s : statements) {
        // Triggers are enabled before any create trigger statement runs.
        if (s.trimmed().startsWith(QStringLiteral("create trigger"), Qt::CaseInsensitive)) RunTriggers(DM->AdoConn);
        try {
            DM->AdoConn.Execute(s);
        } catch (const std::exception& e) {
            // QFAIL returns from Exec, so later statements do not run; the message pairs the
            // statement with the error.
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(s, QString::fromUtf8(e.what()))));
        }
    }
}

QString TestAppFolder::Scalar(const QString& sql)
{
    Query q(&DM->AdoConn);
    q.SetSQL(sql);
    q.Open();
    // Gives the first column of the first row, or an empty string when there are no rows.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QString TestAppFolder::ShippedTemplate(const QString& name)
{
    return QStringLiteral(REPORTS_DIR "/") + name;
}
