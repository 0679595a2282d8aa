/*
 * Asset-category window built on TNodeTreeForm with the AssetType settings. The constructor sets
 * the designer form up on the base client widget and adds the add-child action. It lets SetUpForm
 * build the add sub-menu, then puts that sub-menu and the modify, delete and close actions into a
 * right-click menu. ShowAssetTypes opens the window for maintenance. PickAssetType opens it in
 * pick mode, where a double-click on a non-root node accepts.
 */
#include "uAssetType.h"
#include "ui_uAssetType.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/TreeList.h"
#include <QMenu>

namespace {
// Settings read by the shared tree form. They give the table the tree is read from and written to,
// and 0 for the category wording of the name dialog. They also give the Asset column checked
// before a delete with its refusal, the noun of the delete confirmation, the refusal for picking
// the root, and two behaviour flags.
const TNodeTreeKind AssetTypeKind{
    QStringLiteral("AssetType"), 0,
    QStringLiteral("zcTypeID"), QStringLiteral("该资产已入账不能删除！"),
    QStringLiteral("资产分类"), QStringLiteral("不能选根节点"),
    false, true,
};
}

TAssetType::TAssetType(QWidget* parent) : TNodeTreeForm(AssetTypeKind, parent), ui(std::make_unique<Ui::TAssetType>())
{
    // The designer form lives on the base form's client widget, which carries the designed title;
    // the dialog copies that title.
    ui->setupUi(Client());
    setWindowTitle(Client()->windowTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    dxbbAddSub = new QAction(ImageLists::Common(40), QStringLiteral("增加子分类"), this);
    dxbbAddSub->setObjectName(QStringLiteral("dxbbAddSub"));
    GuardedConnect(dxbbAddSub, &QAction::triggered, this, &TAssetType::dxbbAddSubClick);
    // SetUpForm returns the add sub-menu holding the new-sibling action and dxbbAddSub, reused for
    // the pop-up menu below.
    QMenu* subAdd = SetUpForm(ui->cxTreeList1, QStringLiteral("增加分类"), QStringLiteral("增加同级分类"), dxbbAddSub);

    // The tree's pop-up menu carries the four items of the tool bar.
    dxBarPopupMenu1 = new QMenu(this);
    dxBarPopupMenu1->setObjectName(QStringLiteral("dxBarPopupMenu1"));
    dxBarPopupMenu1->addMenu(subAdd);
    dxBarPopupMenu1->addAction(ActionList1->actModify);
    dxBarPopupMenu1->addAction(ActionList1->actDelete);
    dxBarPopupMenu1->addAction(ActionList1->actClose);
    // A custom context menu gives the click position in viewport coordinates, mapped to the screen
    // for the pop-up.
    cxTreeList1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxTreeList1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { dxBarPopupMenu1->popup(cxTreeList1->viewport()->mapToGlobal(pos)); });

    resize(340, 460);
    // Fixed after the resize, so the dialog stays at 340 by 460 instead of the designer size.
    setFixedSize(size());
}

TAssetType::~TAssetType() = default;

void TAssetType::dxbbAddSubClick() { AddChildNode(); }

void TAssetType::ShowAssetTypes()
{
    auto form = std::make_unique<TAssetType>();
    form->PickMode = false;
    form->FormShow();
    form->exec();
}

bool TAssetType::PickAssetType(QString& ID, QString& Caption)
{
    auto form = std::make_unique<TAssetType>();
    form->setWindowTitle(QStringLiteral("资产分类【提示：双击某一项目资产分类即可选中】"));
    form->PickMode = true;
    form->FormShow();
    if (form->exec() == QDialog::Accepted) {
        ID = form->PickedID;
        Caption = form->PickedCaption;
        return true;
    }
    ID = QStringLiteral("0");
    Caption.clear();
    return false;
}
