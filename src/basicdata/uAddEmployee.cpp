/*
 * Dialog that adds an employee to a department (mode 0) or edits one (any other mode).
 * ShowAddEmployee stores the ids and the department name. FormShow clears the fields and, when
 * editing, fills them from the employee's row joined with its department. btnOKClick builds an
 * insert or an update from the fields. The ids arrive as text and go into the SQL unchanged, while
 * the typed fields are quoted first. A rejected statement keeps the dialog open with its input.
 */
#include "uAddEmployee.h"
#include "ui_uAddEmployee.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/text/PlainText.h"
#include "platform/ui/ReadOnlyLook.h"

TAddEmployee::TAddEmployee(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddEmployee>())
{
    ui->setupUi(this);
    ReadOnlyLook::Apply(ui->edtDepName);  // shown only: the department is never written here
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // A blank first item without a value lets the sex be left unset.
    ui->edtSex->AddItem(QString(), QVariant());
    ui->edtSex->AddItem(QStringLiteral("男"), QStringLiteral("男"));
    ui->edtSex->AddItem(QStringLiteral("女"), QStringLiteral("女"));
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TAddEmployee::btnOKClick);
    GuardedConnect(ui->btnCancel, &QPushButton::clicked, this, &TAddEmployee::btnCancelClick);
}

TAddEmployee::~TAddEmployee() = default;

void TAddEmployee::FormShow()
{
    // Every field is cleared before filling, so an unknown employee leaves them empty rather than
    // showing older text.
    for (QLineEdit* edit : {ui->edtDepName, ui->edtName, ui->edtTel, ui->edtAddress, ui->edtRemark}) edit->clear();
    ui->edtSex->ClearValue();
    ui->edtCheckLeave->setChecked(false);
    if (Mode == 0) {
        ui->edtDepName->setText(DeptName);
        return;
    }
    const auto query = CreateOpenQuery(QStringLiteral("select a.*,b.Caption from Employee a inner join Dep b on a.DepID=b.ID   where A.ID=") + EmpID);
    // An id with no matching row, or a row whose first field is null, leaves the cleared fields as
    // they are.
    if (query->IsEmpty() || query->Fields(0).IsNull()) return;
    ui->edtDepName->setText(query->FieldByName(QStringLiteral("Caption")).AsString());
    ui->edtName->setText(query->FieldByName(QStringLiteral("empName")).AsString());
    ui->edtTel->setText(query->FieldByName(QStringLiteral("Tel")).AsString());
    ui->edtAddress->setText(query->FieldByName(QStringLiteral("Address")).AsString());
    ui->edtRemark->setText(query->FieldByName(QStringLiteral("remark")).AsString());
    ui->edtSex->SetValue(query->FieldByName(QStringLiteral("Sex")).Value());
    ui->edtCheckLeave->setChecked(query->FieldByName(QStringLiteral("Leave")).AsBoolean());
}

void TAddEmployee::btnOKClick()
{
    // The name is checked after trimming control characters, so a name made only of them is
    // refused.
    if (PlainText::TrimControls(ui->edtName->text()).isEmpty()) {
        ShowMsg(QStringLiteral("姓名不能为空！"), 0);
        return;
    }
    const QString name = SqlText::QuotedTrimmed(ui->edtName->text());
    const QString sex = SqlText::QuotedTrimmed(ui->edtSex->Value().toString());
    const QString tel = SqlText::QuotedTrimmed(ui->edtTel->text());
    const QString address = SqlText::QuotedTrimmed(ui->edtAddress->text());
    const QString remark = SqlText::QuotedTrimmed(ui->edtRemark->text());
    const QString leave = SqlText::Bool(ui->edtCheckLeave->isChecked());
    if (Mode == 0) {
        // Columns and values line up by position: DepID, EmPName, Sex, Tel, Address, Leave and
        // Remark against DeptID, name, sex, tel, address, leave and remark.
        const QString sql = QStringLiteral("Insert into Employee(DepID,EmPName,Sex,Tel,Address,Leave,Remark) select ") +
                            QStringList{DeptID, name, sex, tel, address, leave, remark}.join(u',');
        // A rejected statement has shown its box; the dialog stays open with what was typed.
        if (!ExecSQL(sql)) return;
        ShowMsg(QStringLiteral("增加员工成功！"), 0);
    } else {
        // The department is not part of the update, so editing never moves an employee to another
        // department.
        const QString sql = QStringLiteral("update Employee set Sex=") + sex + QStringLiteral(",Tel=") + tel +
                            QStringLiteral(",Address=") + address + QStringLiteral(",Leave=") + leave +
                            QStringLiteral(",Remark=") + remark + QStringLiteral(",EmpName=") + name +
                            QStringLiteral(" where ID=") + EmpID;
        if (!ExecSQL(sql)) return;
        ShowMsg(QStringLiteral("修改员工成功！"), 0);
    }
    accept();
}

void TAddEmployee::btnCancelClick() { reject(); }

void TAddEmployee::ShowAddEmployee(int Mode, const QString& EmpID, const QString& DeptID, const QString& DeptName)
{
    auto dialog = std::make_unique<TAddEmployee>();
    dialog->Mode = Mode;
    dialog->EmpID = EmpID;
    dialog->DeptID = DeptID;
    dialog->DeptName = DeptName;
    dialog->FormShow();
    dialog->exec();
}
