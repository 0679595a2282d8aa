#pragma once
#include "uMovementForm.h"

namespace Ui {
class TAssetClear;
}

// Registers the disposal of an asset: one row of ClearAsset, and the asset marked disposed
// (IsClear), which takes it out of the main window's list, the searches, the depreciation run
// and the asset-list reports. Voucher "Report\acClearRport.rmf".
class TAssetClear : public TMovementForm {
    Q_OBJECT
public:
    explicit TAssetClear(QWidget* parent = nullptr);
    ~TAssetClear() override;

    static void ShowAssetClear(const QString& AssetID);
    // The dialog as it opens, before it is shown modally.
    static std::unique_ptr<TAssetClear> Open(const QString& AssetID);

    void FormShow();
    Ui::TAssetClear* Form() const { return ui.get(); }

public slots:
    void btnOKClick() override;

private:
    void LoadAsset() { LoadAssetFacts(); }

    std::unique_ptr<Ui::TAssetClear> ui;
};
