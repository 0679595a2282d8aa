// Times the main window on a large register: the program's start to its main window (the
// executable through its start-up script), opening the list on the root node, focusing a category
// with descendants, a name search (the floor's term), sorting by 资产名称, a value filter on 使用部门,
// then with the list sorted by 资产名称: clearing the value filter, focusing the category and the
// root again, and the list reloaded after one asset was saved; then reading every shown cell of
// every row as the grid does when it is scrolled through, selecting every row and reading the
// selected IDs, and the export to Excel. The window is shown on the screen, and each step that
// changes the list includes the paint of its first screen: it ends when the grid has painted.
// Usage: bench_mainwindow [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "core/u_Corefun.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainForm.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QWindow>
#include <cstdio>
#include <sys/resource.h>

namespace {
QTreeWidgetItem* FindNode(TreeList* tree, const QString& id, const QString& type)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if (tree->NodeText(*it, QStringLiteral("colID")) == id && tree->NodeText(*it, QStringLiteral("colType")) == type) return *it;
    return nullptr;
}
// The program started on the register's folder through its start-up script, until it reports its
// main window shown; prints the time, the child's CPU time and its peak memory.
void TimeStart(const QString& folder)
{
    const QString script = folder + QStringLiteral("start.txt");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write("folder=" + folder.toUtf8() + "\noperator=01\npassword=admin\n");
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIXEDASSET_SCRIPT"), script);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    process.start(QStringLiteral(FIXEDASSET_EXE), {});
    process.waitForFinished(300000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const bool shown = process.readAllStandardOutput().contains("main window shown");
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double childCpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("%-40s %10.1f ms  cpu %10.1f ms\n", shown ? "program start to main window shown" : "program start FAILED", ms,
                childCpuMs);
    std::printf("%-40s %10.1f MB\n", "program start peak memory", double(usage.ru_maxrss) / 1024.0);
}

// Counts the paint events of the grid's rows.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};
PaintCounter paintCounter;

// Runs the events until the grid has painted its rows once more (or a minute has gone, when the
// step is reported as not painted): the paint is handled inside the event processing, so it has
// ended when the count grows.
void Paint(TMainForm& form)
{
    QWidget* viewport = form.tvMain->View()->viewport();
    const int before = paintCounter.paints;
    viewport->update();
    const QDeadlineTimer deadline(60000);
    while (paintCounter.paints == before && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (paintCounter.paints == before) std::printf("  NOT PAINTED\n");
}

void WaitForExposed(QWidget& window)
{
    const QDeadlineTimer deadline(60000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) std::printf("  NOT EXPOSED\n");
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::printf("register of %d assets\n", assets);
    RegisterFixture fixture(assets);
    // Program start without the log-in dialog: the data module's connect, then the main window shown.
    TimeIt("connect the data module", [&] { fixture.Connect(); });
    TimeStart(fixture.Folder());

    TMainForm form;
    form.resize(1280, 800);
    form.tvMain->View()->viewport()->installEventFilter(&paintCounter);
    TimeIt("open the list on the root (show)", [&] {
        form.show();
        WaitForExposed(form);
        Paint(form);
    });
    std::printf("  rows: %d\n", form.qryAsset.RecordCount());
    QTreeWidgetItem* category = FindNode(form.cxTreeList1, QString::number(fixture.CategoryWithDescendants()), QStringLiteral("01"));
    TimeIt("focus a category with descendants", [&] {
        form.cxTreeList1->setCurrentItem(category);
        Paint(form);
    });
    std::printf("  rows: %d  filter: %s\n", form.qryAsset.RecordCount(), qPrintable(form.FilterIDs()));
    form.cxTreeList1->setCurrentItem(nullptr);
    form.cxTreeList1->setCurrentItem(form.cxTreeList1->topLevelItem(0));
    form.edtzcName->setText(QStringLiteral("9999"));
    TimeIt("search by name \"9999\"", [&] {
        form.btnRefreshClick();
        Paint(form);
    });
    std::printf("  rows: %d\n", form.qryAsset.RecordCount());
    form.edtzcName->clear();
    form.btnRefreshClick();
    std::printf("  grid mode: %d\n", form.qryAsset.GridMode());
    TimeIt("sort by 资产名称", [&] {
        form.tvMain->SortBy(QStringLiteral("tvMainzcName"));
        Paint(form);
    });
    QString department;
    TimeIt("value filter on 使用部门", [&] {
        const QStringList values = form.tvMain->DistinctValues(QStringLiteral("tvMainDepName"));
        department = values.value(1);
        form.tvMain->SetValueFilter(QStringLiteral("tvMainDepName"), department);
        Paint(form);
    });
    std::printf("  rows: %d  %s  %s\n", form.tvMain->RowCount(), qPrintable(department),
                qPrintable(form.tvMain->FooterText(QStringLiteral("tvMainzcAmount"))));
    TimeIt("clear the value filter (sorted)", [&] {
        form.tvMain->ClearFilters();
        Paint(form);
    });
    std::printf("  rows: %d\n", form.tvMain->RowCount());
    TimeIt("focus the category (sorted)", [&] {
        form.cxTreeList1->setCurrentItem(category);
        Paint(form);
    });
    std::printf("  rows: %d\n", form.tvMain->RowCount());
    TimeIt("focus the root (sorted)", [&] {
        form.cxTreeList1->setCurrentItem(form.cxTreeList1->topLevelItem(0));
        Paint(form);
    });
    // A card's save: one asset renamed (to sort elsewhere), then the list reloaded as the card does.
    ExecSQL(QStringLiteral("update Asset set zcName='资产名称0改' where ID=%1").arg(assets / 2));
    TimeIt("reload after saving one asset (sorted)", [&] {
        form.RefreshAssetList();
        Paint(form);
    });
    std::printf("  rows: %d\n", form.tvMain->RowCount());
    form.tvMain->ClearSort();
    qint64 characters = 0;
    TimeIt("read every shown cell (scroll through)", [&] {
        const QAbstractItemModel* model = form.tvMain->View()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (!form.tvMain->View()->isColumnHidden(column))
                    characters += model->data(model->index(row, column), Qt::DisplayRole).toString().size();
    });
    std::printf("  rows: %d  characters: %lld\n", form.tvMain->View()->model()->rowCount(), characters);
    QStringList ids;
    TimeIt("select all and read the selected IDs", [&] {
        form.tvMain->SelectAll();
        form.GetSelectedAssetIDs(ids);
    });
    std::printf("  ids: %lld\n", static_cast<long long>(ids.size()));
    std::printf("%-40s %10.1f MB\n", "peak memory", PeakMemoryMB());
    const QString file = fixture.Folder() + QStringLiteral("list.xlsx");
    TimeIt("export the list to Excel", [&] { ExportGridToExcel(*form.tvMain, file); });
    std::printf("%-40s %10.1f MB\n", "peak memory after the export", PeakMemoryMB());
    {
        // The share of the data layer in opening the list: its rows loaded without the window
        // (last, as it holds a second copy of the rows).
        Query rows(&DM->AdoConn);
        rows.SetSQL(form.qryAsset.SQL());
        TimeIt("load the list's rows alone", [&] { rows.Open(); });
    }
    return ids.size() == assets ? 0 : 1;
}
