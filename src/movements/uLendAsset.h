#pragma once
#include "uMovementForm.h"

namespace Ui {
class TLendAsset;
}

// Registers the loan of an asset: one open row of LendAsset, returned later in TBackAsset. The
// asset itself does not change, and an asset already lent can be lent again.
// Voucher "Report\acJieChuRport.rmf".
class TLendAsset : public TMovementForm {
    Q_OBJECT
public:
    explicit TLendAsset(QWidget* parent = nullptr);
    ~TLendAsset() override;

    static void ShowLendAsset(const QString& AssetID);
    // The dialog as it opens, before it is shown modally.
    static std::unique_ptr<TLendAsset> Open(const QString& AssetID);

    // The page's on-show work: the lists and the dates (lent today, back in seven days).
    void cxTabSheet1Show();
    Ui::TLendAsset* Form() const { return ui.get(); }

public slots:
    void btnOKClick() override;

private:
    void LoadAsset() { LoadAssetFacts(); }

    std::unique_ptr<Ui::TLendAsset> ui;
};
