/*
 * Builds a temporary program folder holding a database filled with a synthetic register, and opens
 * the data module on it; it also provides the benchmarks' timing and memory helpers. The
 * constructor makes the subfolders, creates the database from the schema and seed scripts, fills
 * it, and only then points AppFolder at the folder. Connect must follow construction: it sets the
 * global DM and LoginInfo, and the destructor undoes both in reverse order.
 */
#include "RegisterFixture.h"
#include "CpuClock.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/os/AppFolder.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Loads the category, department and employee rows through one script, then inserts the assets
// with a single prepared statement inside one transaction.
void Fill(const QString& path, int assets)
{
    Connection conn;
    conn.Open(path);
    QString script;
    // Ten top categories with ten children each; category 2 is the first top one.
    for (int top = 0; top < 10; ++top) {
        script += QStringLiteral("insert into AssetType(PID,Caption) values(1,'类别%1');\n").arg(top);
    }
    // A child's PID and caption both use top+2, so child 3 of top 0 gets PID 2 and the caption
    // 类别2-3.
    for (int top = 0; top < 10; ++top)
        for (int child = 0; child < 10; ++child)
            script += QStringLiteral("insert into AssetType(PID,Caption) values(%1,'类别%1-%2');\n").arg(top + 2).arg(child);
    for (int d = 0; d < 30; ++d) script += QStringLiteral("insert into Dep(PID,Caption) values(1,'部门%1');\n").arg(d);
    // Employees are spread round-robin over DepID 2 + e % 30, so e = 31 gets DepID 3.
    for (int e = 0; e < 300; ++e)
        script += QStringLiteral("insert into Employee(DepID,EmpName) values(%1,'员工%2');\n").arg(2 + e % 30).arg(e);
    DatabaseFile::RunScript(conn, script);

    conn.BeginTrans();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(conn.Handle(),
                       "insert into Asset(zcCode,zcBarCode,zcName,zcGuiGe,zcBornFactory,zcOutFactoryDate,zcInZDate,zcUseYear,"
                       "zcNetsalvage,zcCanValue,zcQuantity,zcPrice,zcAmount,zcOldTypeID,zcUseDepID,zcUsePersonID,zcTypeID,"
                       "zcSourceID,zcUseInfoID,zcSaveAddress,zcJLUnitID,zcMemo,Maker,MakeTime,IsClear) "
                       "values(?,?,?,'型号A','某厂','2019-05-01',?,5,5,?,1,?,?,39,?,?,?,1,8,'仓库',14,'','01','2024-01-01',0)",
                       -1, &st, nullptr);
    for (int i = 1; i <= assets; ++i) {
        // The number is zero-padded to six digits (42 becomes "000042") and bound as both the code
        // and the barcode.
        const QByteArray code = QString::number(i).rightJustified(6, u'0').toUtf8();
        // Names as the floor's register has them, so that both search the same kind of text.
        const QByteArray name = QStringLiteral("资产名称%1").arg(i).toUtf8();
        // The year runs from 2010 to 2023 and the month from 01 to 12; i = 15 gives "2011-04-15".
        const QByteArray date = QStringLiteral("20%1-%2-15").arg(10 + i % 14).arg(1 + i % 12, 2, 10, QChar(u'0')).toUtf8();
        const double price = 100.0 + (i % 997);
        // SQLITE_TRANSIENT makes SQLite copy the text, because these byte arrays are destroyed at
        // the end of each iteration.
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, date.constData(), -1, SQLITE_TRANSIENT);
        // Placeholder 5 is zcCanValue, set to 5% of the price; i = 3 gives a price of 103 and
        // 5.15.
        sqlite3_bind_double(st, 5, price * 0.05);
        sqlite3_bind_double(st, 6, price);
        sqlite3_bind_double(st, 7, price);
        sqlite3_bind_int(st, 8, 2 + i % 30);
        sqlite3_bind_int(st, 9, 1 + i % 300);
        // Type IDs cycle through the 110 values from 2 to 111.
        sqlite3_bind_int(st, 10, 2 + i % 110);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    conn.CommitTrans();
}

}  // namespace

RegisterFixture::RegisterFixture(int assets)
{
    for (const char* sub : {"Images", "BakDB", "Config", "Report"}) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    const QString db = Folder() + QStringLiteral("tarvik.mdb");
    DatabaseFile::Create(db, {QStringLiteral(SCHEMA_SQL), QStringLiteral(SEED_SQL)});
    Fill(db, assets);
    AppFolder::SetOverride(dir_.path());
}

RegisterFixture::~RegisterFixture()
{
    // DM is cleared only if it still points at this fixture's module, so that it never dangles.
    if (DM == dm_.get()) DM = nullptr;
    dm_.reset();
    AppFolder::SetOverride(QString());
}

void RegisterFixture::Connect()
{
    CreateIniOptions();
    dm_ = std::make_unique<TDM>();
    DM = dm_.get();
    DM->DataModuleCreate();
    LoginInfo = {QStringLiteral("01"), QStringLiteral("系统管理员"), QStringLiteral("admin")};
}

double TimeIt(const char* name, const std::function<void()>& work)
{
    const double cpuBefore = ProcessCpuMs();
    QElapsedTimer t;
    t.start();
    work();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-40s %10.1f ms  cpu %10.1f ms\n", name, ms, ProcessCpuMs() - cpuBefore);
    std::fflush(stdout);
    return ms;
}

double PeakMemoryMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
