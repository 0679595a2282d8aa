#pragma once
#include "uMovementForm.h"

namespace Ui {
class TWeiXiuAsset;
}

// Registers a repair of an asset: one row of wxAsset; the asset itself does not change.
// Voucher "Report\AssetWxRport.rmf".
class TWeiXiuAsset : public TMovementForm {
    Q_OBJECT
public:
    explicit TWeiXiuAsset(QWidget* parent = nullptr);
    ~TWeiXiuAsset() override;

    static void ShowWeiXiuAsset(const QString& AssetID);
    // The dialog as it opens, before it is shown modally.
    static std::unique_ptr<TWeiXiuAsset> Open(const QString& AssetID);

    void FormShow();
    Ui::TWeiXiuAsset* Form() const { return ui.get(); }

public slots:
    void btnOKClick() override;

private:
    void LoadAsset() { LoadAssetFacts(); }

    std::unique_ptr<Ui::TWeiXiuAsset> ui;
};
