#pragma once
#include "uMovementForm.h"

class ImageComboBox;

namespace Ui {
class TMoveAsset;
}

// Registers the transfer of an asset to another department, keeper or place: one row of
// MoveAsset with the asset's department, place and keeper before and after, and the new three
// written into the asset. The dialog stays open after a transfer, still showing the asset as it
// was when the dialog opened, so that the voucher can show both; 确定 is then disabled.
// Voucher "Report\acMoveReport.rmf".
class TMoveAsset : public TMovementForm {
    Q_OBJECT
public:
    explicit TMoveAsset(QWidget* parent = nullptr);
    ~TMoveAsset() override;

    static void ShowMoveAsset(const QString& AssetID);
    // The dialog as it opens, before it is shown modally: asset loaded, today's date, lists filled.
    static std::unique_ptr<TMoveAsset> Open(const QString& AssetID);

    void FormShow();
    Ui::TMoveAsset* Form() const { return ui.get(); }

public slots:
    void btnOKClick() override;

private:
    void LoadAsset();
    QString UpdateWhereStillShown(const QString& values) const;
    void ShowAssetMovedMeanwhile();
    static QString KeptOrChosen(ImageComboBox* after, const QString& current);

    std::unique_ptr<Ui::TMoveAsset> ui;
    QString UseDepID;     // the asset's department when the dialog opened
    QString UsePersonID;  // and its keeper
    QString SaveAddress;  // and its place, as stored
};
