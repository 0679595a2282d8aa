// Times the main window on a large register: opening the list on the root node, focusing a
// category with descendants, a name search (the floor's term), reading every shown cell of every
// row as the grid does when it is scrolled through, selecting every row and reading the selected
// IDs, and the export to Excel.
// Usage: bench_mainwindow [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "core/uIniOptions.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainForm.h"
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

namespace {
QTreeWidgetItem* FindNode(TreeList* tree, const QString& id, const QString& type)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if (tree->NodeText(*it, QStringLiteral("colID")) == id && tree->NodeText(*it, QStringLiteral("colType")) == type) return *it;
    return nullptr;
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

    TMainForm form;
    form.resize(1280, 800);
    TimeIt("open the list on the root (show)", [&] { form.show(); });
    std::printf("  rows: %d\n", form.qryAsset.RecordCount());
    QTreeWidgetItem* category = FindNode(form.cxTreeList1, QString::number(fixture.CategoryWithDescendants()), QStringLiteral("01"));
    TimeIt("focus a category with descendants", [&] { form.cxTreeList1->setCurrentItem(category); });
    std::printf("  rows: %d  filter: %s\n", form.qryAsset.RecordCount(), qPrintable(form.FilterIDs()));
    form.cxTreeList1->setCurrentItem(nullptr);
    form.cxTreeList1->setCurrentItem(form.cxTreeList1->topLevelItem(0));
    form.edtzcName->setText(QStringLiteral("9999"));
    TimeIt("search by name \"9999\"", [&] { form.btnRefreshClick(); });
    std::printf("  rows: %d\n", form.qryAsset.RecordCount());
    form.edtzcName->clear();
    form.btnRefreshClick();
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
