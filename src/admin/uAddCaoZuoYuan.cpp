#include "uAddCaoZuoYuan.h"
#include "ui_uAddCaoZuoYuan.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Formats.h"
#include <stdexcept>

TAddCaoZuoYuan::TAddCaoZuoYuan(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddCaoZuoYuan>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TAddCaoZuoYuan::btnOKClick);
    GuardedConnect(ui->btnClose, &QPushButton::clicked, this, &TAddCaoZuoYuan::btnCloseClick);
}

TAddCaoZuoYuan::~TAddCaoZuoYuan() = default;

QString TAddCaoZuoYuan::NextOperatorCode()
{
    const auto query = CreateOpenQuery(QStringLiteral("select max(FCode) from InSys"));
    if (query->IsEmpty() || query->Fields(0).IsNull()) return QStringLiteral("01");
    const QString largest = query->Fields(0).AsString();
    bool ok = false;
    const int number = Formats::TrimControls(largest).toInt(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1'不是有效的整数值").arg(largest).toStdString());
    return (QStringLiteral("0") + QString::number(number + 1)).right(2);
}

void TAddCaoZuoYuan::FormShow()
{
    if (Mode == 0) {
        ui->edtCode->setText(NextOperatorCode());
        ui->edtName->clear();
        ui->edtPassword->clear();
        setWindowTitle(QStringLiteral("增加操作员"));
        return;
    }
    setWindowTitle(QStringLiteral("修改操作员"));
    const auto query = CreateOpenQuery(QStringLiteral("select * from InSys where FCode=") + SqlText::Quoted(OperatorCode));
    // A row deleted meanwhile leaves the fields empty.
    ui->edtCode->setText(query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("FCode")).AsString());
    ui->edtName->setText(query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("FName")).AsString());
    ui->edtPassword->setText(query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("FWord")).AsString());
}

void TAddCaoZuoYuan::btnOKClick()
{
    const QString code = Formats::TrimControls(ui->edtCode->text());
    const QString name = Formats::TrimControls(ui->edtName->text());
    const QString password = Formats::TrimControls(ui->edtPassword->text());
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("编号不能为空！"), 0);
        return;
    }
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("姓名不能为空！"), 0);
        return;
    }
    if (password.isEmpty()) {
        ShowMsg(QStringLiteral("密码不能为空1"), 0);
        return;
    }
    // A rejected statement has shown its box; the dialog stays open with what was typed.
    if (!Save(code, name, password)) return;
    ShowMsg(Mode == 0 ? QStringLiteral("增加操作员成功！") : QStringLiteral("修改操作员成功"), 0);
    accept();
}

bool TAddCaoZuoYuan::Save(const QString& code, const QString& name, const QString& password)
{
    const QString values = SqlText::Quoted(code) + u',' + SqlText::Quoted(name) + u',' + SqlText::Quoted(password);
    if (Mode == 0) return ExecSQL(QStringLiteral("Insert into InSys(FCode,FName,Fword) Select ") + values);
    const bool saved = ExecSQL(QStringLiteral("update InSys set FCode=") + SqlText::Quoted(code) + QStringLiteral(",FName=") +
                               SqlText::Quoted(name) + QStringLiteral(",Fword=") + SqlText::Quoted(password) +
                               QStringLiteral(" where FCode=") + SqlText::Quoted(OperatorCode));
    // The logged-in operator's own row: the session follows the new name and password, so that a
    // later password change asks for the password that is now valid.
    if (saved && Formats::TrimControls(OperatorCode).compare(Formats::TrimControls(LoginInfo.UserCode), Qt::CaseInsensitive) == 0) {
        LoginInfo.UserName = name;
        LoginInfo.Password = password;
    }
    return saved;
}

void TAddCaoZuoYuan::btnCloseClick() { reject(); }

void TAddCaoZuoYuan::ShowAddCaoZuoYuan(int Mode, const QString& Code)
{
    auto dialog = std::make_unique<TAddCaoZuoYuan>();
    dialog->Mode = Mode;
    dialog->OperatorCode = Code;
    dialog->FormShow();
    dialog->exec();
}
