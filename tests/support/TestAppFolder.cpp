#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "core/u_PubUtils.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/os/AppFolder.h"
#include <QDir>
#include <QTest>

TestAppFolder::TestAppFolder(bool connect)
{
    for (const char* sub : {"Images", "BakDB", "Config", "Report"}) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    CreateDatabase(File(QStringLiteral("tarvik.mdb")));
    AppFolder::SetOverride(dir_.path());
    CreateIniOptions();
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
    if (DM == dm_.get()) DM = nullptr;
    dm_.reset();
    AppFolder::SetOverride(QString());
}

QString TestAppFolder::Path() const { return dir_.path() + u'/'; }

void TestAppFolder::CreateDatabase(const QString& path)
{
    DatabaseFile::Create(path, {QStringLiteral(SCHEMA_SQL), QStringLiteral(SEED_SQL)});
}

void TestAppFolder::Exec(const QStringList& statements)
{
    for (const QString& s : statements) {
        try {
            DM->AdoConn.Execute(s);
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(s, QString::fromUtf8(e.what()))));
        }
    }
}

QString TestAppFolder::Scalar(const QString& sql)
{
    Query q(&DM->AdoConn);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QString TestAppFolder::ShippedTemplate(const QString& name)
{
    return QStringLiteral(REPORTS_DIR "/") + name;
}
