/*
 * Dictionary window with two linked views. On the left is the Category tree, loaded once in Sort
 * order. On the right is a grid bound to QryDic with the Dictory rows of the focused category,
 * reopened whenever the focus moves. New and modify hand off to TAddDic and then reload the grid
 * through RefreshList. Delete refuses system entries and entries still named by assets or
 * clearances, asks for confirmation and removes the current grid row. ShowDictory publishes the
 * open form as ActiveRefreshList for the length of the modal run.
 */
#include "uDictory.h"
#include "uInUse.h"
#include "ui_uDictory.h"
#include "uAddDic.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include <QTableView>
#include <QScopeGuard>

TDictory::TDictory(QWidget* parent)
    : QDialog(parent), QryDic(&DM->AdoConn), QueryCategory(&DM->AdoConn), ui(std::make_unique<Ui::TDictory>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    TreeList* tree = ui->TLCatetory;
    tree->AddColumn(QStringLiteral("colCategoryName"), QStringLiteral("字典目录"));
    // Hidden key column; FocusedCategoryID reads the category ID from it.
    tree->AddColumn(QStringLiteral("colID"), QString(), false);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->SetNodeImageProvider(&TDictory::TLCatetoryGetNodeImageIndex);
    // Starting widths of the category pane and the grid pane.
    ui->cxSplitter1->setSizes({150, 410});

    DataGrid* grid = ui->cxGrid1;
    grid->SetQuery(&QryDic);
    grid->AddColumn(QStringLiteral("tvMainID"), QStringLiteral("ID"), QString(), false);
    grid->AddColumn(QStringLiteral("tvMainCaption"), QStringLiteral("Caption"), QStringLiteral("名称"), true, 240);
    grid->AddColumn(QStringLiteral("tvMainCategoryID"), QStringLiteral("CategoryID"), QString(), false);
    grid->AddColumn(QStringLiteral("tvMainsort"), QStringLiteral("sort"), QString(), false);
    grid->AddColumn(QStringLiteral("tvMainIsSys"), QStringLiteral("IsSys"), QString(), false);
    // The hidden key and flag columns are also kept out of the column chooser, so the user cannot
    // bring them back.
    for (const char* hidden : {"tvMainID", "tvMainCategoryID", "tvMainsort", "tvMainIsSys"})
        grid->SetColumnInChooser(QString::fromLatin1(hidden), false);
    grid->SetColumnFiltering(false);
    grid->SetFooterVisible(false);
    grid->SetAutoWidth(true);  // the one visible column fills the grid
    grid->View()->setSelectionMode(QAbstractItemView::SingleSelection);

    // Each tool button gets its icon by index from the common image list.
    const std::pair<QToolButton*, int> images[] = {{ui->dxbbNew, 45}, {ui->dxbbModify, 36}, {ui->dxbbDelete, 12}, {ui->dxbbClose, 47}};
    for (const auto& [button, image] : images) button->setIcon(ImageLists::Common(image));
    GuardedConnect(ui->dxbbNew, &QToolButton::clicked, this, &TDictory::dxbbNewClick);
    GuardedConnect(ui->dxbbModify, &QToolButton::clicked, this, &TDictory::dxbbModifyClick);
    GuardedConnect(ui->dxbbDelete, &QToolButton::clicked, this, &TDictory::dxbbDeleteClick);
    GuardedConnect(ui->dxbbClose, &QToolButton::clicked, this, &TDictory::dxbbCloseClick);
    GuardedConnect(tree, &QTreeWidget::currentItemChanged, this, &TDictory::TLCatetoryFocusedNodeChanged);
}

TDictory::~TDictory() = default;

// Level-0 nodes get one image and every deeper node another.
int TDictory::TLCatetoryGetNodeImageIndex(QTreeWidgetItem* node) { return TreeList::Level(node) == 0 ? 28 : 7; }

void TDictory::LoadCategories()
{
    // Signals are blocked while the tree is refilled, so TLCatetoryFocusedNodeChanged does not run
    // during loading; the grid is opened only by a later focus change.
    const QSignalBlocker blocker(ui->TLCatetory);
    OpenQuery(QueryCategory, QStringLiteral("select * from Category Order By Sort"));
    FillTreeList(ui->TLCatetory, &QueryCategory, QStringLiteral("col"), true, QStringLiteral("yyyy-mm-dd"));
}

QString TDictory::FocusedCategoryID() const
{
    QTreeWidgetItem* node = ui->TLCatetory->currentItem();
    // Empty text when nothing is focused; the callers test for that instead of for a null node.
    return node ? ui->TLCatetory->NodeText(node, QStringLiteral("colID")) : QString();
}

void TDictory::TLCatetoryFocusedNodeChanged()
{
    const QString id = FocusedCategoryID();
    if (id.isEmpty()) return;
    // Entries are ordered by ID, so newly added ones appear last.
    OpenQuery(QryDic, QStringLiteral("Select * From Dictory Where CategoryID=") + id + QStringLiteral(" Order by ID"));
}

void TDictory::RefreshList()
{
    const QString id = FocusedCategoryID();
    if (id.isEmpty()) return;
    // Same query as the focus handler, offered as the IRefreshList entry point.
    OpenQuery(QryDic, QStringLiteral("Select * From dictory where CategoryID = ") + id + QStringLiteral(" Order by ID"));
}

void TDictory::dxbbNewClick()
{
    const QString id = FocusedCategoryID();
    if (id.isEmpty()) {
        ShowMsg(QStringLiteral("请选择字典目录然后新增！"), 0);
        return;
    }
    // Mode 0 passes the category ID, with no entry ID and no caption.
    TAddDic::ShowAddDic(0, 0, id.toInt(), QString());
    // The grid is reloaded whether the dialog was confirmed or cancelled.
    RefreshList();
}

void TDictory::dxbbModifyClick()
{
    if (!QryDic.Active() || QryDic.IsEmpty()) return;
    // Mode 1 passes the current row's ID and caption, with 0 for the category.
    TAddDic::ShowAddDic(1, int(QryDic.FieldByName(QStringLiteral("ID")).AsInteger()), 0,
                        QryDic.FieldByName(QStringLiteral("Caption")).AsString());
    RefreshList();
}

void TDictory::dxbbDeleteClick()
{
    if (!QryDic.Active() || QryDic.IsEmpty()) {
        ShowMsg(QStringLiteral("没有要删除的记录！"), 0);
        return;
    }
    // The refusals go in order: system flag, then the usage queries, then the confirmation.
    if (QryDic.FieldByName(QStringLiteral("IsSys")).AsBoolean()) {
        ShowMsg(QStringLiteral("系统字典不允许删除！"), 0);
        return;
    }
    if (DictoryEntryInUse(QryDic.FieldByName(QStringLiteral("ID")).AsString())) {
        ShowMsg(QStringLiteral("该字典项已被使用，不能删除！"), 0);
        return;
    }
    if (!ShowMsg(QStringLiteral("确定要删除名称为【") + QryDic.FieldByName(QStringLiteral("Caption")).AsString() +
                     QStringLiteral("】的记录吗？"),
                 1))
        return;
    // The row goes through the open query's Delete, acting on the record the grid has focused.
    QryDic.Delete();
}

void TDictory::dxbbCloseClick() { close(); }

void TDictory::ShowDictory()
{
    // Declared before the form, so that the global is emptied after the form has been freed.
    const auto clearOnExit = qScopeGuard([] { ActiveRefreshList = nullptr; });
    // ActiveRefreshList points at the form only once it is fully built, before the categories
    // load.
    auto form = std::make_unique<TDictory>();
    ActiveRefreshList = form.get();
    form->LoadCategories();
    form->exec();
}
