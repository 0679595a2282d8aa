/*
 * Employee window on TBaseEditForm whose department tree is built with the shared TNodeTreeForm
 * helpers. Each focus change in the tree reopens QryEmployee with the employees of that department
 * and of every department below it. When the root is focused it shows every department. New takes
 * the focused department and modify the current row's ID, both through TAddEmployee, and both
 * filter again afterwards. Delete refuses employees still named by assets or movements. In pick
 * mode a double-click on a row stores its ID and name and accepts, which PickEmployee returns to
 * its caller.
 */
#include "uEmployee.h"
#include "uInUse.h"
#include "ui_uEmployee.h"
#include "uAddEmployee.h"
#include "uNodeTreeForm.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include <QTableView>
#include <QScopeGuard>

TEmployee::TEmployee(QWidget* parent) : TBaseEditForm(parent), QryEmployee(&DM->AdoConn), ui(std::make_unique<Ui::TEmployee>())
{
    // The designer form sits on the base form's client widget; the dialog takes over its designed
    // title.
    ui->setupUi(Client());
    setWindowTitle(Client()->windowTitle());
    // The base tool bar's print action is hidden on this form.
    ActionList1->actPrint->setVisible(false);
    ui->cxSplitter1->setSizes({200, 580});

    // Only the column layout and images of the node-tree forms are reused, not their actions or
    // double-click handling.
    TNodeTreeForm::SetUpTreeList(ui->cxTreeList1);
    GuardedConnect(ui->cxTreeList1, &QTreeWidget::currentItemChanged, this, &TEmployee::cxTreeList1FocusedNodeChanged);

    DataGrid* grid = ui->cxGrid1;
    grid->SetQuery(&QryEmployee);
    grid->AddColumn(QStringLiteral("tvMainID"), QStringLiteral("ID"), QString(), false);
    grid->AddColumn(QStringLiteral("tvMainDepID"), QStringLiteral("DepID"), QString(), false);
    grid->AddColumn(QStringLiteral("tvMainEmpName"), QStringLiteral("EmpName"), QStringLiteral("姓名"), true, 80);
    grid->AddColumn(QStringLiteral("tvMainSex"), QStringLiteral("Sex"), QStringLiteral("性别"), true, 50);
    grid->AddColumn(QStringLiteral("tvMainAge"), QStringLiteral("Age"), QString(), false);
    grid->AddColumn(QStringLiteral("tvMainTel"), QStringLiteral("Tel"), QStringLiteral("联系电话"), true, 100);
    // caption is Dep.caption, joined in by FilterEmployees.
    grid->AddColumn(QStringLiteral("tvMaincaption"), QStringLiteral("caption"), QStringLiteral("所属部门"), true, 100);
    grid->AddColumn(QStringLiteral("tvMainAddress"), QStringLiteral("Address"), QStringLiteral("联系地址"), true, 140);
    grid->AddColumn(QStringLiteral("tvMainLeave"), QStringLiteral("Leave"), QStringLiteral("离职"), true, 50);
    grid->AddColumn(QStringLiteral("tvMainReMark"), QStringLiteral("ReMark"), QStringLiteral("备注"), true, 120);
    for (const char* hidden : {"tvMainID", "tvMainDepID", "tvMainAge"}) grid->SetColumnInChooser(QString::fromLatin1(hidden), false);
    grid->SetColumnFiltering(false);
    grid->SetFooterVisible(false);
    grid->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click picks the row under the mouse.
    connect(grid, &DataGrid::DoubleClicked, this, [this](int recordRow) {
        Guarded([&] {
            if (recordRow >= 0) ui->cxGrid1->FocusRecordRow(recordRow);
            tvMainDblClick();
        });
    });

    TActionList::Bind(ActionList1->actNew, [this] { actNewExecute(); });
    TActionList::Bind(ActionList1->actModify, [this] { actModifyExecute(); });
    TActionList::Bind(ActionList1->actDelete, [this] { actDeleteExecute(); });
    TActionList::Bind(ActionList1->actClose, [this] { actCloseExecute(); });
    resize(780, 500);
}

TEmployee::~TEmployee() = default;

void TEmployee::FormShow()
{
    // Reads the same Dep table as the department form, with the same root rule of PID 0.
    TNodeTreeForm::LoadTree(ui->cxTreeList1, QStringLiteral("Dep"));
    ui->cxTreeList1->expandAll();
}

void TEmployee::cxTreeList1FocusedNodeChanged() { FilterEmployees(ui->cxTreeList1->currentItem()); }

void TEmployee::RefreshEmployees() { FilterEmployees(ui->cxTreeList1->currentItem()); }

void TEmployee::FilterEmployees(QTreeWidgetItem* node)
{
    if (!node) return;
    // The inner join leaves out employees whose DepID has no Dep row.
    QString sql = QStringLiteral("select a.*,b.caption From Employee a inner join Dep b ON a.DepID=b.ID");
    // A focused root adds no where clause, so every employee is listed.
    if (!TNodeTreeForm::IsRoot(node)) {
        // Example: focus on department 3 with children 5 and 8, and 9 under 5, gives DepIDList
        // "3,5,9,8" and the clause "in (3,5,9,8)".
        DepIDList = ui->cxTreeList1->NodeText(node, QStringLiteral("colID"));
        CollectDepIDs(node);
        sql += QStringLiteral(" where A.DepID in (") + DepIDList + u')';
    }
    DataGrid* grid = ui->cxGrid1;
    grid->setUpdatesEnabled(false);
    // The guard turns updates back on even when OpenQuery throws.
    const auto enableUpdates = qScopeGuard([grid] { grid->setUpdatesEnabled(true); });
    OpenQuery(QryEmployee, sql);
}

// Appends the IDs below the node, depth first, each node before its children.
void TEmployee::CollectDepIDs(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        DepIDList += u',' + ui->cxTreeList1->NodeText(child, QStringLiteral("colID"));
        if (child->childCount() > 0) CollectDepIDs(child);
    }
}

void TEmployee::actNewExecute()
{
    QTreeWidgetItem* node = ui->cxTreeList1->currentItem();
    // Adding needs a real department, so with no focus or with the root focused a message refuses
    // it.
    if (!node || TNodeTreeForm::IsRoot(node)) {
        ShowMsg(QStringLiteral("请选择部门！"), 0);
        return;
    }
    TAddEmployee::ShowAddEmployee(0, QString(), ui->cxTreeList1->NodeText(node, QStringLiteral("colID")),
                                  ui->cxTreeList1->NodeText(node, QStringLiteral("colCaption")));
    RefreshEmployees();
}

void TEmployee::actModifyExecute()
{
    if (!QryEmployee.Active() || QryEmployee.IsEmpty()) return;
    // Mode 1 passes the current employee's ID, and the department arguments stay empty.
    TAddEmployee::ShowAddEmployee(1, QryEmployee.FieldByName(QStringLiteral("ID")).AsString(), QString(), QString());
    // The filter runs again even after a cancel.
    RefreshEmployees();
}

void TEmployee::actDeleteExecute()
{
    if (!QryEmployee.Active() || QryEmployee.IsEmpty()) return;
    // The usage check comes before the confirmation, so the user is never asked about a delete
    // that would be refused.
    if (EmployeeInUse(QryEmployee.FieldByName(QStringLiteral("ID")).AsString())) {
        ShowMsg(QStringLiteral("该员工已被使用，不能删除！"), 0);
        return;
    }
    if (!ShowMsg(QStringLiteral("确定要删除【") + QryEmployee.FieldByName(QStringLiteral("EmpName")).AsString() +
                     QStringLiteral("】的记录吗？"),
                 1))
        return;
    // The current row is deleted through the open query; the tree is not touched.
    QryEmployee.Delete();
}

void TEmployee::actCloseExecute() { close(); }

void TEmployee::tvMainDblClick()
{
    // Outside pick mode a double-click does nothing; the current row is the one the constructor's
    // lambda focused.
    if (!PickMode || !QryEmployee.Active() || QryEmployee.IsEmpty()) return;
    PickedID = QryEmployee.FieldByName(QStringLiteral("ID")).AsString();
    PickedName = QryEmployee.FieldByName(QStringLiteral("EmpName")).AsString();
    accept();
}

void TEmployee::ShowEmployees()
{
    auto form = std::make_unique<TEmployee>();
    form->PickMode = false;
    form->FormShow();
    form->exec();
}

bool TEmployee::PickEmployee(QString& ID, QString& Name)
{
    auto form = std::make_unique<TEmployee>();
    form->PickMode = true;
    form->FormShow();
    if (form->exec() != QDialog::Accepted) return false;
    ID = form->PickedID;
    Name = form->PickedName;
    return true;
}
