// Times the monthly depreciation run on a large register without its form: one run over every asset
// (read, calculate, append a row to GetJTOld each), the rows then read back as the form shows them,
// and a second run replacing them.
// Usage: bench_zcgetold [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "depreciation/DepreciationRun.h"
#include "depreciation/uCacleJTZJ.h"
#include "platform/db/Query.h"
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// One run and the rows shown after it; returns the number of rows.
int RunAndShow(const char* run, const char* shown)
{
    TimeIt(run, [] { DepreciationRun(DM->AdoConn).Execute(QDate(2024, 6, 1), {}); });
    Query rows(&DM->AdoConn);
    rows.SetSQL(DepreciationRun::RowsSQL());
    TimeIt(shown, [&] { rows.Open(); });
    return rows.RecordCount();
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
    std::printf("%-40s %10.1f MB\n", "memory before the run", PeakMemoryMB());

    const int rows = RunAndShow("run over every asset", "rows shown");
    std::printf("  rows: %d\n", rows);
    const int again = RunAndShow("run again (replacing the rows)", "rows shown again");
    std::printf("%-40s %10.1f MB\n", "peak memory", PeakMemoryMB());
    FreeGetOldOptions();
    return rows == assets && again == assets ? 0 : 1;
}
