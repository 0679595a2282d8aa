/*
 * Lists every loan not yet returned in a single-selection grid and registers the return of the
 * loan under the cursor. The constructor ties voucher variables either to columns of that loan,
 * read through Loan at print time, or to the form's own controls. FormShow must run before the
 * dialog is shown: it reopens qryLend with OpenLoansSql and presets the date and the handler list.
 * btnOKClick checks its input, then writes the BackAsset row together with the guarded mark on
 * LendAsset. If the mark finds the loan no longer open, ShowLoanReturnedMeanwhile reports it and
 * reads the list again.
 */
#include "uBackAsset.h"
#include "ui_uBackAsset.h"
#include "uMovementValues.h"
#include "platform/db/SqlText.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Formats.h"
#include "platform/text/PlainText.h"
#include "platform/widgets/DataGrid.h"
#include <QTableView>

using namespace MovementValues;

namespace {
// The left joins keep a loan whose asset, lender, borrower or department row is missing; those
// names then come back Null. Only rows with IsBack false are listed, and a.* supplies the ID, key
// and date columns the grid shows.
const QString OpenLoansSql = QStringLiteral(
    "select a.*,\n"
    "       b.zcCode,b.zcName,b.zcGuiGe,b.zcBornFactory,\n"
    "       c.EMPName as LendPerson,d.empName as BorrowPerson,e.caption as BorrowDep\n"
    "From (((LendAsset a left join Asset b On a.zcID=b.ID) \n"
    "      left join Employee c ON a.LendPersonID=c.ID) \n"
    "      left join Employee d ON a.BorrowPersonID=d.ID) left join Dep e on a.BorrowDepID=e.ID\n"
    "where not IsBack");
}  // namespace

TBackAsset::TBackAsset(QWidget* parent)
    : TVoucherForm(QStringLiteral("Report\\acBackReport.rmf"), parent), qryLend(&DM->AdoConn),
      ui(std::make_unique<Ui::TBackAsset>())
{
    ui->setupUi(this);
    // SetUpGrid works through tvMain, so it has to be set before that call.
    tvMain = ui->cxGrid1;
    SetUpVoucherForm();
    SetUpGrid();
    // Each pair is a voucher variable and the loan column it prints. For example, "zcFactory"
    // answers with zcBornFactory. The field is captured by value, so each answer reads its own
    // column of whatever loan is under the cursor when printing.
    const std::pair<const char*, const char*> loan[] = {
        {"zcCode", "zcCode"},           {"zcname", "zcName"},           {"zcGuiGe", "zcGuiGe"},
        {"zcFactory", "zcBornFactory"}, {"JieYongDep", "BorrowDep"},    {"JieChuPerson", "LendPerson"},
        {"JieYongPerson", "BorrowPerson"},
    };
    for (const auto& [variable, column] : loan)
        Answer(QString::fromLatin1(variable), [this, field = column] { return QVariant(Loan(field).toString()); });
    Answer(QStringLiteral("JieChuDate"), [this] {
        const QDateTime lent = Loan("LendDate").toDateTime();
        // A Null or invalid LendDate prints as an empty text rather than a formatted date.
        return QVariant(lent.isValid() ? Formats::DateTime(lent, QStringLiteral("yyyy-mm-dd")) : QString());
    });
    AnswerText(QStringLiteral("BackDate"), ui->edtBackDate);
    AnswerText(QStringLiteral("zcPZR"), ui->edtJingShouRen);
    // The quantity goes to the voucher as the field's raw value, not as text.
    Answer(QStringLiteral("JieYongQuantity"), [this] { return Loan("LendQuantity"); });
    AnswerText(QStringLiteral("zcRemark"), ui->edtMemo);
    Answer(QStringLiteral("mhtitleBack"), [] { return QVariant(CompanyInfoRec.Name + QStringLiteral("资产归还凭证")); });
}

TBackAsset::~TBackAsset() = default;

void TBackAsset::SetUpGrid()
{
    tvMain->SetQuery(&qryLend);
    struct Column {
        const char* field;
        const char* caption;  // null: hidden
        int width;
    };
    // The five key columns have no caption. They are added invisible and kept out of the column
    // chooser. Every column is named "tvMain" plus its field, for example "tvMainLendDate", which
    // is the name the format calls below use.
    const Column columns[] = {
        {"ID", nullptr, 0},
        {"zcID", nullptr, 0},
        {"LendPersonID", nullptr, 0},
        {"BorrowPersonID", nullptr, 0},
        {"borrowDepID", nullptr, 0},
        {"zcCode", "资产编号", 80},
        {"zcName", "资产名称", 100},
        {"zcGuiGe", "资产规格型号", 90},
        {"zcBornFactory", "生产厂家", 90},
        {"LendDate", "借出日期", 80},
        {"BackDate", "拟还日期", 80},
        {"LendPerson", "借出人", 70},
        {"BorrowPerson", "借用人", 70},
        {"BorrowDep", "借用部门", 80},
        {"LendQuantity", "借出数量", 70},
        {"PZR", "批准人", 70},
        {"IsBack", "是否归还", 60},
        {"Remark", "备注", 100},
    };
    for (const Column& column : columns) {
        const QString field = QString::fromLatin1(column.field);
        const QString name = QStringLiteral("tvMain") + field;
        tvMain->AddColumn(name, field, column.caption ? QString::fromUtf8(column.caption) : QString(), column.caption != nullptr,
                          column.width);
        if (!column.caption) tvMain->SetColumnInChooser(name, false);
    }
    tvMain->SetColumnFormat(QStringLiteral("tvMainLendDate"), QStringLiteral("yyyy-mm-dd"));
    tvMain->SetColumnFormat(QStringLiteral("tvMainBackDate"), QStringLiteral("yyyy-mm-dd"));
    tvMain->SetColumnNoDateEmpty(QStringLiteral("tvMainBackDate"));  // a loan without a planned return date
    tvMain->SetColumnFiltering(false);
    tvMain->SetFooterVisible(false);
    // Single selection, so the cursor names exactly one loan for both 确定 and printing.
    tvMain->View()->setSelectionMode(QAbstractItemView::SingleSelection);
}

std::unique_ptr<TBackAsset> TBackAsset::Open()
{
    auto form = std::make_unique<TBackAsset>();
    // FormShow runs before exec, so the list and the presets are read when the dialog opens.
    form->FormShow();
    return form;
}

void TBackAsset::ShowBackAsset() { Open()->exec(); }

void TBackAsset::FormShow()
{
    qryLend.Close();
    qryLend.SetSQL(OpenLoansSql);
    qryLend.Open();
    ui->edtBackDate->SetDate(QDate::currentDate());
    FillImageCombo(ui->edtJingShouRen, QStringLiteral("select ID,EMPName From Employee Order By ID"), 45);
}

QVariant TBackAsset::Loan(const char* FieldName)
{
    // Without an open query or with no rows, this returns a Null QVariant. Voucher answers and
    // messages then read empty instead of reaching for a missing row.
    if (!qryLend.Active() || qryLend.IsEmpty()) return {};
    return qryLend.FieldByName(QString::fromLatin1(FieldName)).Value();
}

void TBackAsset::btnOKClick()
{
    if (!qryLend.Active() || qryLend.IsEmpty()) {
        ShowMsg(QStringLiteral("没有可归还的资产记录！"), 0);
        return;
    }
    if (PlainText::TrimControls(ui->edtBackDate->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("归还日期不能为空！"), 0);
        return;
    }
    if (PlainText::TrimControls(ui->edtJingShouRen->Text()).isEmpty()) {
        ShowMsg(QStringLiteral("经手人不能为空！"), 0);
        return;
    }
    // Both IDs pass through an integer conversion, so only digits reach the SQL text.
    const QString assetID = QString::number(qryLend.FieldByName(QStringLiteral("zcID")).AsInteger());
    const QString loanID = QString::number(qryLend.FieldByName(QStringLiteral("ID")).AsInteger());
    // The handler's ID goes in as a quoted text; the integer column takes it as a number.
    const QString insert = QStringLiteral("Insert into BackAsset(zcID,lendID,backDate,JingShouRen,Remark)select ") +
                           QStringList{assetID, loanID, DateFrom1900(ui->edtBackDate),
                                       u'\'' + ComboID(ui->edtJingShouRen) + u'\'', SqlText::QuotedTrimmed(ui->edtMemo->text())}
                               .join(u',');
    // The loan's mark and the return are one change, made only while the loan is still open: a loan
    // is never returned twice, not even from two copies of the program.
    const QString mark = QStringLiteral("update LendAsset set IsBack=1 where ID=") + loanID + QStringLiteral(" and not IsBack");
    // Failed leaves the dialog open as it was. Unchanged means the loan was no longer open, and
    // nothing is saved. Only Written reports success and closes the dialog.
    switch (ExecSQLListIfStill(mark, {insert})) {
    case GuardedWrite::Failed: return;
    case GuardedWrite::Unchanged: ShowLoanReturnedMeanwhile(); return;
    case GuardedWrite::Written: break;
    }
    ShowMsg(QStringLiteral("资产归还登记成功！"), 0);
    accept();
}

// The clerk is told, and the list shows the loans that are open now.
void TBackAsset::ShowLoanReturnedMeanwhile()
{
    const QString loan = QStringLiteral("编号为【") + PlainText::TrimControls(Loan("zcCode").toString()) + QStringLiteral("】的资产的这次借出");
    // Telling apart a loan that still exists, which was therefore returned by someone else, from
    // one that was deleted decides which wording the message uses.
    const bool exists = RecordExists(QStringLiteral("select ID from LendAsset where ID=") +
                                     QString::number(qryLend.FieldByName(QStringLiteral("ID")).AsInteger()));
    ShowMsg(loan + (exists ? QStringLiteral("已归还") : QStringLiteral("已不存在")) + QStringLiteral("，归还登记没有保存！"), 0);
    // Closing and reopening runs the query again, so the loan that was just returned drops out of
    // the list.
    qryLend.Close();
    qryLend.Open();
}

void TBackAsset::btnPrintClick()
{
    if (!qryLend.Active() || qryLend.IsEmpty()) {
        ShowMsg(QStringLiteral("没有可归还的资产可供打印！"), 0);
        return;
    }
    // A negative row means no record is focused, and the voucher would have no loan to print.
    if (tvMain->FocusedRecordRow() < 0) {
        ShowMsg(QStringLiteral("请选要归还的资产记录再进行打印！"), 0);
        return;
    }
    TVoucherForm::btnPrintClick();
}
