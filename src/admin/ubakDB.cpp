#include "ubakDB.h"
#include "ui_ubakDB.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/db/DatabaseFile.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"

TbakDB::TbakDB(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TbakDB>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->edtpath, &ButtonEdit::ButtonClick, this, &TbakDB::edtpathPropertiesButtonClick);
    GuardedConnect(ui->cxButton1, &QPushButton::clicked, this, &TbakDB::cxButton1Click);
    GuardedConnect(ui->cxButton2, &QPushButton::clicked, this, &TbakDB::cxButton2Click);
}

TbakDB::~TbakDB() = default;

QString TbakDB::BackupPath(const QString& folder, const QDateTime& time)
{
    const QString name = Formats::DateTime(time, QStringLiteral("yyyymmddhhnnss")) + QStringLiteral(".bak");
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

void TbakDB::edtpathPropertiesButtonClick()
{
    const QString folder = CurrentPrompts().ExistingFolder(QStringLiteral("请选择要备份的目录"), DM->AppPath + QStringLiteral("BakDB"));
    if (folder.isEmpty()) return;
    // The name is fixed now, when the folder is chosen.
    ui->edtpath->setText(BackupPath(folder, QDateTime::currentDateTime()));
}

void TbakDB::cxButton1Click()
{
    const QString path = ui->edtpath->text();
    if (path.isEmpty()) {
        ShowMsg(QStringLiteral("请选择备份路径！"), 0);
        return;
    }
    {
        HourGlass hourGlass;
        // A consistent copy of the open database; a failure reaches the error box and the dialog
        // stays open, so a backup that was not made is never taken for one that was.
        DatabaseFile::Backup(DM->AdoConn, path);
    }
    ShowMsg(QStringLiteral("备份成功！"), 0);
    accept();
}

void TbakDB::cxButton2Click() { reject(); }

void TbakDB::ShowBakDB()
{
    auto dialog = std::make_unique<TbakDB>();
    dialog->ui->edtpath->setText(QString());
    dialog->exec();
}
