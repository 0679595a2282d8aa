// Times the main window on a large register: the program's start to its main window (the
// executable through its start-up script), opening the list on the root node, focusing a category
// with descendants, a name search (the floor's term), sorting by 资产名称, a value filter on 使用部门,
// reading every shown cell of every row as the grid does when it is scrolled through, selecting
// every row and reading the selected IDs, and the export to Excel. Each step that changes the
// list includes painting its first screen.
// Usage: bench_mainwindow [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainForm.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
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
// main window shown; prints the time and the child's peak memory.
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
    std::printf("%-40s %10.1f ms\n", shown ? "program start to main window shown" : "program start FAILED", ms);
    std::printf("%-40s %10.1f MB\n", "program start peak memory", double(usage.ru_maxrss) / 1024.0);
}

void Paint(TMainForm& form) { form.tvMain->View()->viewport()->repaint(); }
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
    TimeIt("open the list on the root (show)", [&] {
        form.show();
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
    form.tvMain->ClearFilters();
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
