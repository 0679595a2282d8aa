// Times the monthly depreciation run on a large register without its form: one run over every asset
// (read, calculate, append a row to GetJTOld each), a second run replacing its rows, then the rows
// read back as the form shows them. Each run prints what it wrote to the disk.
// Usage: bench_zcgetold [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "depreciation/DepreciationRun.h"
#include "depreciation/uCacleJTZJ.h"
#include "platform/db/Query.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

// The bytes the process has caused to be written to the disk so far.
double WrittenMB()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("write_bytes:")) return line.mid(12).trimmed().toDouble() / (1024.0 * 1024.0);
    return 0;
}

void Run(const char* name)
{
    const double before = WrittenMB();
    TimeIt(name, [] { DepreciationRun(DM->AdoConn).Execute(QDate(2024, 6, 1), {}); });
    std::printf("%-40s %10.1f MB\n", "  written", WrittenMB() - before);
}

}  // namespace

int main(int argc, char** argv)
{
    CreateGetOldOptions();
    QCoreApplication app(argc, argv);
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::printf("register of %d assets\n", assets);
    RegisterFixture fixture(assets);
    fixture.Connect();
    std::printf("%-40s %10.1f MB\n", "peak memory before the runs", PeakMemoryMB());

    Run("run over every asset");
    Run("run again (replacing the rows)");
    std::printf("%-40s %10.1f MB\n", "peak memory of the runs", PeakMemoryMB());
    Query rows(&DM->AdoConn);
    rows.SetSQL(DepreciationRun::RowsSQL());
    TimeIt("rows shown", [&] { rows.Open(); });
    std::printf("  rows: %d\n", rows.RecordCount());
    std::printf("%-40s %10.1f MB\n", "peak memory with the rows shown", PeakMemoryMB());
    FreeGetOldOptions();
    return rows.RecordCount() == assets ? 0 : 1;
}
