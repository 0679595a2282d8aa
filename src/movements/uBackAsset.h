#pragma once
#include "uVoucherForm.h"
#include "platform/db/Query.h"

namespace Ui {
class TBackAsset;
}

class DataGrid;

// Registers the return of a lent asset: lists every open loan of every asset, and for the loan
// under the list's cursor writes one row of BackAsset and marks the loan returned. The asset
// itself does not change. Voucher "Report\acBackReport.rmf", printed for the loan under the cursor.
class TBackAsset : public TVoucherForm {
    Q_OBJECT
public:
    explicit TBackAsset(QWidget* parent = nullptr);
    ~TBackAsset() override;

    static void ShowBackAsset();
    // The dialog as it opens, before it is shown modally.
    static std::unique_ptr<TBackAsset> Open();

    // Reads the open loans afresh, the return date today, the list of handlers.
    void FormShow();
    Ui::TBackAsset* Form() const { return ui.get(); }

    Query qryLend;  // the open loans
    DataGrid* tvMain;

public slots:
    void btnOKClick() override;
    void btnPrintClick() override;

private:
    void SetUpGrid();
    // A field of the loan under the list's cursor; Null without a loan.
    QVariant Loan(const char* FieldName);
    void ShowLoanReturnedMeanwhile();

    std::unique_ptr<Ui::TBackAsset> ui;
};
