/*
 * Dialog for adding or renaming a dictionary entry. ShowAddDic sets the mode and the entry fields,
 * FormShow prefills the edit, and btnOKClick writes an insert or an update. After a successful
 * write the active list is refreshed. In add mode the dialog then stays open for another name; in
 * rename mode it closes.
 */
#include "uAddDic.h"
#include "ui_uAddDic.h"
#include "core/uCommon.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/text/PlainText.h"
#include <QLineEdit>
#include <QPushButton>

TAddDic::TAddDic(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddDic>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TAddDic::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TAddDic::reject);
    // Enter in the name edit is the same as "确定", as in the tree's name dialog.
    connect(ui->edtName, &QLineEdit::returnPressed, ui->btnOK, &QPushButton::click);
}

TAddDic::~TAddDic() = default;

void TAddDic::FormShow()
{
    ui->edtName->clear();
    // Rename mode starts from the current caption; add mode starts empty.
    if (Mode == 1) ui->edtName->setText(EntryCaption);
    ui->edtName->setFocus();
}

void TAddDic::btnOKClick()
{
    const QString name = PlainText::TrimControls(ui->edtName->text());
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("名称不能为空！"), 0);
        return;
    }
    // Mode 0 inserts the name under EntryCategory, and any other mode renames the row EntryID. For
    // example, the name Desk in category 3 gives an insert that selects the quoted name and 3.
    const QString sql = Mode == 0 ? QStringLiteral("Insert into dictory(Caption,CategoryID) select ") + SqlText::QuotedTrimmed(name) +
                                        u',' + QString::number(EntryCategory)
                                  : QStringLiteral("update dictory set Caption =") + SqlText::QuotedTrimmed(name) +
                                        QStringLiteral(" where ID=") + QString::number(EntryID);
    try {
        // A rejected statement has shown its box; the user's text stays for another try.
        if (!ExecSQL(sql)) return;
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), 2);
        return;
    }
    // Cleared and refocused in both modes, ready for the next name while the dialog stays open in
    // add mode.
    ui->edtName->clear();
    ui->edtName->setFocus();
    // Skipped when no list is set as the active one.
    if (ActiveRefreshList) ActiveRefreshList->RefreshList();
    if (Mode == 1) accept();
}

void TAddDic::ShowAddDic(int Mode, int EntryID, int EntryCategory, const QString& EntryCaption)
{
    auto dialog = std::make_unique<TAddDic>();
    dialog->Mode = Mode;
    dialog->EntryID = EntryID;
    dialog->EntryCategory = EntryCategory;
    dialog->EntryCaption = EntryCaption;
    dialog->FormShow();
    dialog->exec();
}
