/*
 * Department window, the same TNodeTreeForm as the asset categories but driven by table Dep and
 * kind 1, which gives the name dialog its department wording. Deleting consults Asset.zcUseDepID
 * and the flags of DepKind. The constructor adds only the add-child action and the tool-bar
 * sub-menu, with no right-click menu.
 */
#include "uDepInfo.h"
#include "ui_uDepInfo.h"
#include "platform/ui/Guard.h"

namespace {
// The refusal to add a sibling of the root keeps the category wording, as on the category form.
const TNodeTreeKind DepKind{
    QStringLiteral("Dep"), 1,
    QStringLiteral("zcUseDepID"), QStringLiteral("该部门有资产信息，不能删除！"),
    QStringLiteral("部门"), QStringLiteral("不能选择根节点！"),
    true, false,
};
}

TDepInfo::TDepInfo(QWidget* parent) : TNodeTreeForm(DepKind, parent), ui(std::make_unique<Ui::TDepInfo>())
{
    ui->setupUi(Client());
    setWindowTitle(Client()->windowTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    dxbbAddSub = new QAction(QStringLiteral("增加子级节点"), this);
    dxbbAddSub->setObjectName(QStringLiteral("dxbbAddSub"));
    GuardedConnect(dxbbAddSub, &QAction::triggered, this, &TDepInfo::dxbbAddSubNodeClick);
    // The returned sub-menu is not kept, because this form has no pop-up menu.
    SetUpForm(ui->cxTreeList1, QStringLiteral("增加部门"), QStringLiteral("增加同级节点"), dxbbAddSub);

    resize(340, 460);
    // Resized before fixing, so the fixed size is 340 by 460 and not the designer size.
    setFixedSize(size());
}

TDepInfo::~TDepInfo() = default;

void TDepInfo::dxbbAddSubNodeClick() { AddChildNode(); }

void TDepInfo::ShowDepartments()
{
    auto form = std::make_unique<TDepInfo>();
    form->PickMode = false;
    form->FormShow();
    form->exec();
}

bool TDepInfo::PickDepartment(QString& ID, QString& Caption)
{
    auto form = std::make_unique<TDepInfo>();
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
