/*
 * Shows the attachAsset rows of the code the card shows in an editable grid, driven by a navigator
 * bar of thirteen buttons built in code. The constructor sets up the grid's columns, then the
 * buttons, then wires qryAttach's signals so that the buttons' enabled state follows every reopen,
 * insert, removal, change and cursor move. A click first ends any open cell edit, then acts on
 * qryAttach, then refreshes the buttons. Changed rows that carry an ID are reported to the write
 * log through NoteWrittenRow.
 */
#include "uAttachAssetPage.h"
#include "uAssetCardSql.h"
#include "uAssetCardWrites.h"
#include "ui_uAttachAssetPage.h"
#include "core/uColumnLimits.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "depreciation/MoneyRound.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DataGrid.h"
#include "platform/ui/Formats.h"
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace {

// One button's tooltip, its icon theme name, and the style icon used when the theme has no icon of
// that name.
struct NavigatorLook {
    const char* hint;
    const char* theme;
    QStyle::StandardPixmap fallback;
};

// Indexed by NavigatorButton, so the entries must stay in the enum's order; the array has nbCount
// entries, so a button added to the enum needs an entry here too.
const NavigatorLook Looks[TAttachAssetPage::nbCount] = {
    {"第一行记录", "go-first", QStyle::SP_MediaSkipBackward},
    {"上一页", "media-seek-backward", QStyle::SP_MediaSeekBackward},
    {"上一条记录", "go-previous", QStyle::SP_ArrowBack},
    {"下一条记录", "go-next", QStyle::SP_ArrowForward},
    {"下一页", "media-seek-forward", QStyle::SP_MediaSeekForward},
    {"最后一条记录", "go-last", QStyle::SP_MediaSkipForward},
    {"增加数据", "list-add", QStyle::SP_FileIcon},
    {"删除数据", "list-remove", QStyle::SP_TrashIcon},
    {"编辑数据", "document-edit", QStyle::SP_FileDialogDetailedView},
    {"保存", "dialog-ok-apply", QStyle::SP_DialogApplyButton},
    {"取消", "dialog-cancel", QStyle::SP_DialogCancelButton},
    {"刷新数据", "view-refresh", QStyle::SP_BrowserReload},
    {"过滤数据", "view-filter", QStyle::SP_FileDialogContentsView},
};

}  // namespace

TAttachAssetPage::TAttachAssetPage(QWidget* parent)
    : QWidget(parent), qryAttach(&DM->AdoConn), ui(std::make_unique<Ui::TAttachAssetPage>())
{
    ui->setupUi(this);
    SetUpGrid();
    CreateNavigator();
    connect(&qryAttach, &Query::Reopened, this, &TAttachAssetPage::UpdateNavigator);
    // A changed row has been written, so its ID can now be read for the write log.
    connect(&qryAttach, &Query::RowChanged, this, &TAttachAssetPage::NoteWrittenRow);
    for (auto signal : {&Query::RowInserted, &Query::RowRemoved, &Query::RowChanged, &Query::CursorMoved})
        connect(&qryAttach, signal, this, &TAttachAssetPage::UpdateNavigator);
    // The query is not open yet, so this disables every button until the page is first shown.
    UpdateNavigator();
}

TAttachAssetPage::~TAttachAssetPage() = default;

void TAttachAssetPage::SetUpGrid()
{
    DataGrid* grid = ui->cxGrid1;
    grid->SetQuery(&qryAttach);
    grid->AddColumn(QStringLiteral("tvAttachID"), QStringLiteral("ID"), QString(), false);
    grid->AddColumn(QStringLiteral("tvAttachzcID"), QStringLiteral("zcID"), QString(), false);
    grid->AddColumn(QStringLiteral("tvAttachzcCode"), QStringLiteral("zcCode"), QStringLiteral("主资产编号"));
    grid->AddColumn(QStringLiteral("tvAttachName"), QStringLiteral("Name"), QStringLiteral("名称"));
    grid->AddColumn(QStringLiteral("tvAttachGuiGe"), QStringLiteral("GuiGe"), QStringLiteral("规格型号"));
    grid->AddColumn(QStringLiteral("tvAttachQuantity"), QStringLiteral("Quantity"), QStringLiteral("数量"));
    grid->AddColumn(QStringLiteral("tvAttachPrice"), QStringLiteral("Price"), QStringLiteral("单价"));
    grid->AddColumn(QStringLiteral("tvAttachremark"), QStringLiteral("remark"), QStringLiteral("备注"));
    for (const char* hidden : {"tvAttachID", "tvAttachzcID"}) grid->SetColumnInChooser(QString::fromLatin1(hidden), false);
    grid->SetColumnMoney(QStringLiteral("tvAttachPrice"), RoundMoney);
    grid->SetColumnFiltering(false);
    grid->SetFooterVisible(false);
    grid->SetAutoWidth(true);
    grid->SetRowHeight(25);
    grid->SetHeaderHeight(30);
    grid->SetEditable(true);
    LimitGridToColumns(grid, QStringLiteral("attachAsset"));
    // One row at a time, the row the navigator acts on.
    grid->View()->setSelectionMode(QAbstractItemView::SingleSelection);
}

void TAttachAssetPage::CreateNavigator()
{
    // The form's navigator panel must already carry a horizontal layout; the cast does not check
    // it.
    auto* layout = static_cast<QHBoxLayout*>(ui->tvAttachNavigator->layout());
    for (int b = 0; b < nbCount; ++b) {
        auto* button = new QToolButton(ui->tvAttachNavigator);
        const NavigatorLook& look = Looks[b];
        button->setObjectName(QStringLiteral("tvAttachNavigator%1").arg(b));
        button->setToolTip(QString::fromUtf8(look.hint));
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(look.theme), QApplication::style()->standardIcon(look.fallback)));
        button->setAutoRaise(true);
        // Clicking a button leaves keyboard focus in the grid, where EndCellEdit can still find
        // the open editor.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        buttons_.push_back(button);
        // b is captured by value, so each button reports its own index.
        GuardedConnect(button, &QToolButton::clicked, this, [this, b] { NavigatorClick(NavigatorButton(b)); });
    }
    layout->addStretch();
}

void TAttachAssetPage::cxTabSheet2Show()
{
    // A refusal appends " and 0", which no row meets, so the page lists nothing; e.g. code A01
    // refused gives "... where zcCode='A01' and 0".
    OpenQuery(qryAttach, QStringLiteral("select * from attachAsset where zcCode=") + SqlText::QuotedTrimmed(Code()) +
                             (CodeRefusal().isEmpty() ? QString() : QStringLiteral(" and 0")) +
                             (writes_ ? writes_->OwnRows(QStringLiteral("attachAsset")) : QString()));
}

// A row written by the page is the card's (on a new asset the page shows no other).
void TAttachAssetPage::NoteWrittenRow(int row)
{
    const int id = qryAttach.FindField(QStringLiteral("ID"));
    // The ID may be missing or still empty on a row not yet stored; only a non-empty ID is
    // reported, as a 64-bit integer.
    if (writes_ && id >= 0 && !qryAttach.Text(row, id).isEmpty())
        writes_->RowWritten(QStringLiteral("attachAsset"), qryAttach.Text(row, id).toLongLong());
}

void TAttachAssetPage::qryAttachNewRecord() { qryAttach.FieldByName(QStringLiteral("zcCode")).SetValue(Code()); }

void TAttachAssetPage::NavigatorClick(NavigatorButton button)
{
    // Until the page is first shown the query is closed and every click is ignored.
    if (!qryAttach.Active()) return;
    // What is typed in a cell belongs to the row it was typed in, whatever the button does next.
    EndCellEdit(button != nbCancel);
    // Only 取消 drops the typed text; every other button writes it first.
    switch (button) {
    case nbFirst: qryAttach.First(); break;
    case nbPriorPage: MoveBy(-PageRows()); break;
    case nbPrior: qryAttach.Prior(); break;
    case nbNext: qryAttach.Next(); break;
    case nbNextPage: MoveBy(PageRows()); break;
    case nbLast: qryAttach.Last(); break;
    case nbInsert:
        // Checked before the claim and the append, so a refused code adds no row.
        if (const QString refusal = CodeRefusal(); !refusal.isEmpty()) {
            ShowMsg(refusal, 0);
            break;
        }
        if (writes_) writes_->Claim(Code());
        qryAttach.Append();
        // zcCode is preset on the appended row before focus moves to 名称 for typing.
        qryAttachNewRecord();
        FocusNameCell();
        break;
    case nbDelete:
        // Deleted at once, without a question.
        if (!qryAttach.IsEmpty()) qryAttach.Delete();
        break;
    case nbEdit: EditFocusedCell(); break;
    case nbPost: qryAttach.Post(); break;
    case nbCancel: qryAttach.Cancel(); break;
    case nbRefresh:
        // A pending edit is posted before the reload.
        qryAttach.Post();
        cxTabSheet2Show();
        break;
    case nbFilter:
    // nbCount only completes the switch.
    case nbCount: break;
    }
    UpdateNavigator();
}

void TAttachAssetPage::MoveBy(int rows)
{
    if (qryAttach.IsEmpty()) return;
    // E.g. cursor 3 with 10 visible rows moves to row 13.
    qryAttach.MoveTo(qryAttach.Cursor() + rows);
}

int TAttachAssetPage::PageRows() const
{
    const QTableView* view = ui->cxGrid1->View();
    // At least 1 so the division never meets zero; e.g. a 260-pixel viewport with 25-pixel rows
    // gives 10 rows, and the result is never below 1.
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    return std::max(1, view->viewport()->height() / rowHeight);
}

// The focused row's cell of 名称, where typing starts on a new row.
void TAttachAssetPage::FocusNameCell()
{
    QTableView* view = ui->cxGrid1->View();
    if (!view->currentIndex().isValid()) return;
    // Keeps the row and switches only the column.
    view->setCurrentIndex(view->model()->index(view->currentIndex().row(), ui->cxGrid1->ColumnByName(QStringLiteral("tvAttachName"))));
    view->setFocus();
}

// Opens the editor in the focused cell, or in 名称 when the focused cell cannot be edited.
void TAttachAssetPage::EditFocusedCell()
{
    QTableView* view = ui->cxGrid1->View();
    QModelIndex index = view->currentIndex();
    if (!index.isValid()) return;
    // Hidden columns such as ID and zcID, and read-only cells, send the editor to 名称 instead.
    if (view->isColumnHidden(index.column()) || !(index.flags() & Qt::ItemIsEditable)) {
        FocusNameCell();
        index = view->currentIndex();
    }
    view->setFocus();
    view->edit(index);
}

// Ends the editing of a cell: its text is written (or dropped) before the navigator moves,
// adds or deletes rows, so that it cannot land in another row afterwards.
void TAttachAssetPage::EndCellEdit(bool commit)
{
    QTableView* view = ui->cxGrid1->View();
    // The open cell editors are the visible children of the viewport; the view ignores anything
    // that is not one of its editors.
    QAbstractItemDelegate* delegate = view->itemDelegate();
    for (QWidget* editor : view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible()) continue;
        // commitData writes the editor's text into the model before closeEditor removes the
        // editor; without it the text is dropped.
        if (commit) emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TAttachAssetPage::UpdateNavigator()
{
    const bool open = qryAttach.Active();
    const bool rows = open && !qryAttach.IsEmpty();
    const bool editing = open && (qryAttach.GetState() == Query::State::Edit || qryAttach.GetState() == Query::State::Insert);
    // Moving, deleting and editing need at least one row.
    for (NavigatorButton b : {nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbDelete, nbEdit})
        buttons_[size_t(b)]->setEnabled(rows);
    // Adding and reloading need only an open query.
    buttons_[nbInsert]->setEnabled(open);
    buttons_[nbRefresh]->setEnabled(open);
    // 保存 and 取消 only while a row is being edited or inserted.
    buttons_[nbPost]->setEnabled(editing);
    buttons_[nbCancel]->setEnabled(editing);
    // The view offers no filtering, so its filter button stays unavailable.
    buttons_[nbFilter]->setEnabled(false);
}
