/*
 * Lists the rows of InSys in a read-only grid, where operators are added, changed or deleted
 * through TAddCaoZuoYuan. The grid reads ADOQuery1, so each action that can change the table
 * reopens it through RefreshOperators. Each reopen also sets the field labels again, because the
 * labels belong to the query that was just opened.
 */
#include "uCaozuoYuan.h"
#include "ui_uCaozuoYuan.h"
#include "uAddCaoZuoYuan.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/widgets/DataGrid.h"
#include "platform/text/PlainText.h"
#include <QTableView>

TCaozuoYuan::TCaozuoYuan(QWidget* parent)
    : TBaseEditForm(parent), ADOQuery1(&DM->AdoConn), ui(std::make_unique<Ui::TCaozuoYuan>())
{
    // The designed form fills the base form's client area, and that area's title becomes the
    // window's title.
    ui->setupUi(Client());
    setWindowTitle(Client()->windowTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ActionList1->actPrint->setVisible(false);  // the list has nothing to print

    DataGrid* grid = ui->cxGrid1;
    grid->SetQuery(&ADOQuery1);
    grid->AddColumn(QStringLiteral("tvMainFCode"), QStringLiteral("FCode"), QStringLiteral("操作员编码"));
    grid->AddColumn(QStringLiteral("tvMainFName"), QStringLiteral("FName"), QStringLiteral("操作员"));
    // The password column is bound to the grid but kept out of the column chooser.
    grid->AddColumn(QStringLiteral("tvMainFWord"), QStringLiteral("FWord"), QStringLiteral("密码"), false);
    grid->SetColumnInChooser(QStringLiteral("tvMainFWord"), false);
    grid->SetColumnFiltering(false);
    grid->SetFooterVisible(false);
    grid->SetAutoWidth(true);
    grid->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell is edited in place, so every change goes through the dialog.
    grid->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    TActionList::Bind(ActionList1->actNew, [this] { actNewExecute(); });
    TActionList::Bind(ActionList1->actModify, [this] { actModifyExecute(); });
    TActionList::Bind(ActionList1->actDelete, [this] { actDeleteExecute(); });
    TActionList::Bind(ActionList1->actClose, [this] { actCloseExecute(); });
    resize(420, 360);
}

TCaozuoYuan::~TCaozuoYuan() = default;

void TCaozuoYuan::SetLabels()
{
    ADOQuery1.FieldByName(QStringLiteral("FCode")).SetDisplayLabel(QStringLiteral("操作员编码"));
    ADOQuery1.FieldByName(QStringLiteral("FName")).SetDisplayLabel(QStringLiteral("操作员"));
    ADOQuery1.FieldByName(QStringLiteral("FWord")).SetDisplayLabel(QStringLiteral("密码"));
}

void TCaozuoYuan::FormShow()
{
    OpenQuery(ADOQuery1, QStringLiteral("select * from Insys"));
    SetLabels();
}

void TCaozuoYuan::RefreshOperators()
{
    OpenQuery(ADOQuery1, QStringLiteral("select * from InSys Order By FCode"));
    SetLabels();
}

void TCaozuoYuan::actNewExecute()
{
    TAddCaoZuoYuan::ShowAddCaoZuoYuan(0, QString());
    // The list is reopened whether the dialog saved or was closed, because ShowAddCaoZuoYuan
    // returns no result.
    RefreshOperators();
}

void TCaozuoYuan::actModifyExecute()
{
    // With no row there is nothing to modify, and unlike delete, no message is shown.
    if (!ADOQuery1.Active() || ADOQuery1.IsEmpty()) return;
    TAddCaoZuoYuan::ShowAddCaoZuoYuan(1, ADOQuery1.FieldByName(QStringLiteral("FCode")).AsString());
    RefreshOperators();
}

void TCaozuoYuan::actDeleteExecute()
{
    if (!ADOQuery1.Active() || ADOQuery1.IsEmpty()) {
        ShowMsg(QStringLiteral("没有要删除的操作员记录！"), 0);
        return;
    }
    const QString code = ADOQuery1.FieldByName(QStringLiteral("FCode")).AsString();
    // The administrator's code is compared as read, untrimmed and ignoring case, while the
    // logged-in check below trims both sides.
    if (code.compare(QStringLiteral("01"), Qt::CaseInsensitive) == 0) {
        ShowMsg(QStringLiteral("不能删除【01】管理账号！"), 0);
        return;
    }
    if (PlainText::TrimControls(code).compare(PlainText::TrimControls(LoginInfo.UserCode), Qt::CaseInsensitive) == 0) {
        ShowMsg(QStringLiteral("不能删除当前登录的操作员！"), 0);
        return;
    }
    // The delete runs only when ShowMsg with 1 returns true.
    if (!ShowMsg(QStringLiteral("你确定要删除该条记录吗？"), 1)) return;
    // The list is reopened only when the delete statement succeeded.
    if (ExecSQL(QStringLiteral("Delete From InSys where FCode=") + SqlText::QuotedTrimmed(code))) RefreshOperators();
}

void TCaozuoYuan::actCloseExecute() { close(); }

void TCaozuoYuan::ShowCaozuoYuan()
{
    auto form = std::make_unique<TCaozuoYuan>();
    form->FormShow();
    form->exec();
}
