/*
 * Dialog over the single organisation row of table Company. FormShow loads the row's ten text
 * columns into the edits. ShowCompanyInfo runs the dialog modally and calls SaveCompany only on
 * OK. SaveCompany deletes every row, inserts one built from the trimmed and quoted edit texts, and
 * then calls LoadCompanyName. Cancel leaves the table untouched.
 */
#include "uCompanyInfo.h"
#include "ui_uCompanyInfo.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"

// QryCompany uses the shared connection of DM, so DM must exist before the form is built.
TCompanyInfo::TCompanyInfo(QWidget* parent) : TBaseForm(parent), ui(std::make_unique<Ui::TCompanyInfo>()), QryCompany(&DM->AdoConn)
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // OK closes the dialog without any check; saving happens in ShowCompanyInfo after exec
    // returns.
    connect(ui->btnOK, &QPushButton::clicked, this, &TCompanyInfo::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TCompanyInfo::reject);
}

TCompanyInfo::~TCompanyInfo() = default;

void TCompanyInfo::FormShow()
{
    LoadCompany();
    ui->edtName->setFocus();
}

void TCompanyInfo::LoadCompany()
{
    OpenQuery(QryCompany, QStringLiteral("select * from Company"));
    // With no row the edits are left as they are.
    if (QryCompany.IsEmpty()) return;
    // Only the current row, the first of the result, is read; the column names are ASCII, hence
    // fromLatin1.
    const auto text = [this](const char* column) { return QryCompany.FieldByName(QString::fromLatin1(column)).AsString(); };
    ui->edtName->setText(text("Name"));
    ui->edtAddress->setText(text("Address"));
    // The contact person is stored in column LXPerson, the same column SaveCompany writes.
    ui->edtContractPerson->setText(text("LXPerson"));
    ui->edtLawPerson->setText(text("LawPerson"));
    ui->edtTel->setText(text("Tel"));
    ui->edtFax->setText(text("Fax"));
    ui->edtMemo->setText(text("Remark"));
    ui->edtMail->setText(text("Email"));
    ui->edtQQ->setText(text("QQ"));
    ui->edtMSN->setText(text("MSN"));
}

bool TCompanyInfo::SaveCompany()
{
    // The order of these values must match the column list of the Insert below: Name, Address,
    // Tel, Fax, LXPerson, LawPerson, Remark, Email, QQ, MSN.
    const QStringList values = {
        SqlText::QuotedTrimmed(ui->edtName->text()),    SqlText::QuotedTrimmed(ui->edtAddress->text()),
        SqlText::QuotedTrimmed(ui->edtTel->text()),     SqlText::QuotedTrimmed(ui->edtFax->text()),
        SqlText::QuotedTrimmed(ui->edtContractPerson->text()), SqlText::QuotedTrimmed(ui->edtLawPerson->text()),
        SqlText::QuotedTrimmed(ui->edtMemo->text()),    SqlText::QuotedTrimmed(ui->edtMail->text()),
        SqlText::QuotedTrimmed(ui->edtQQ->text()),      SqlText::QuotedTrimmed(ui->edtMSN->text()),
    };
    // Delete and Insert go in one ExecSQLList call; the "insert ... select v1,v2,..." form needs
    // no values clause. A false result returns before LoadCompanyName.
    if (!ExecSQLList({QStringLiteral("Delete From Company"),
                      QStringLiteral("Insert into Company(Name,Address,Tel,Fax,LXPerson,LawPerson,Remark,Email,QQ,MSN) select ") +
                          values.join(u',')}))
        return false;
    // Vouchers, reports and titles print the name stored now.
    LoadCompanyName();
    return true;
}

void TCompanyInfo::ShowCompanyInfo()
{
    auto form = std::make_unique<TCompanyInfo>();
    form->FormShow();
    if (form->exec() == QDialog::Accepted) form->SaveCompany();
}
