#include "uExportWait.h"
#include "AviUnit.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

bool ExportGridWithWait(const DataGrid& grid, const QString& path, QWidget* parent)
{
    TAviForm wait(parent);
    wait.setWindowTitle(QStringLiteral("正在导出,请等待..."));
    wait.setWindowModality(Qt::ApplicationModal);
    wait.Animate1->setRange(0, std::max(1, grid.RowCount()));
    wait.Label1->setText(QStringLiteral("已导出 0 / %1 行").arg(grid.RowCount()));
    wait.show();
    HourGlass hourGlass;
    // The window is painted, and its 取消 heard, between two stretches of rows.
    QApplication::processEvents();
    return ExportGridToExcel(grid, path, {}, [&wait](int written, int total) {
        wait.Animate1->setValue(written);
        wait.Label1->setText(QStringLiteral("已导出 %1 / %2 行").arg(written).arg(total));
        // Until nothing is left, briefly: one pass alone may serve the repaints and not the click.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        return !wait.Cancelled;
    });
}

void AskAndExportGrid(const DataGrid& grid, const QString& caption, QWidget* parent)
{
    const QString file = CurrentPrompts().SaveFileName(caption, QString(), QStringLiteral("Microsoft Excel 文件 (*.xlsx)"),
                                                       QStringLiteral("xlsx"));
    if (!file.isEmpty()) ExportGridWithWait(grid, file, parent);
}
