// Times the monthly depreciation run on a large register: one run over every asset (read, calculate,
// append a row to GetJTOld each), then the grid reopened on the rows, and a second run replacing them.
// Usage: bench_zcgetold [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "depreciation/uCacleJTZJ.h"
#include "depreciation/uzcGetOld.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QDateEdit>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    CreateGetOldOptions();
    QApplication app(argc, argv);
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::printf("register of %d assets\n", assets);
    RegisterFixture fixture(assets);
    fixture.Connect();

    int rows = 0;
    {
        TzcGetOld form;
        form.resize(1280, 800);
        TimeIt("open the form (trees, empty table)", [&] { form.FormShow(); });
        form.findChild<QDateEdit*>(QStringLiteral("dxbbDate"))->setDate(QDate(2024, 6, 1));
        TimeIt("run over every asset", [&] { form.actSearchExecute(); });
        rows = form.tvMain->RowCount();
        std::printf("  rows: %d\n", rows);
        TimeIt("run again (replacing the rows)", [&] { form.actSearchExecute(); });
        std::printf("%-40s %10.1f MB\n", "peak memory", PeakMemoryMB());
    }
    FreeGetOldOptions();
    return rows == assets ? 0 : 1;
}
