// Times the monthly depreciation run on a large register without its form: one run over every asset
// (read, calculate, append a row to GetJTOld each), a second run replacing its rows, then the rows
// read back as the form shows them. Each run prints what it wrote to the disk.
// With "form" the two runs go through the form 计提折旧 instead, each up to its rows shown with
// their totals, and the peak memory is that of the whole process with the form.
// Usage: bench_zcgetold [assets] [form]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "depreciation/DepreciationRun.h"
#include "depreciation/uCacleJTZJ.h"
#include "depreciation/uzcGetOld.h"
#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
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

// The runs as a user makes them: the form shown, "计提折旧" pressed for this month, the rows and
// totals shown.
int RunThroughForm(int assets)
{
    TzcGetOld form;
    form.FormShow();
    form.show();
    QApplication::processEvents();
    const auto run = [&] {
        form.actSearchExecute();
        QApplication::processEvents();
    };
    TimeIt("run through the form", run);
    TimeIt("run again through the form", run);
    std::printf("  rows: %d, total %s\n", form.ADOQuery1.RecordCount(),
                qPrintable(form.tvMain->FooterText(QStringLiteral("tvMainzcAmount"))));
    std::printf("%-40s %10.1f MB\n", "peak memory of the runs through the form", PeakMemoryMB());
    return form.ADOQuery1.RecordCount() == assets ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    CreateGetOldOptions();
    QApplication app(argc, argv);
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::printf("register of %d assets\n", assets);
    RegisterFixture fixture(assets);
    fixture.Connect();
    std::printf("%-40s %10.1f MB\n", "peak memory before the runs", PeakMemoryMB());
    if (argc > 2 && QByteArray(argv[2]) == "form") {
        const int failed = RunThroughForm(assets);
        FreeGetOldOptions();
        return failed;
    }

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
