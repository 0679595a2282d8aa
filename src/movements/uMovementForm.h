#pragma once
#include "uVoucherForm.h"
#include "platform/db/Query.h"
#include <memory>

// The four dialogs that register a movement of one asset (transfer, disposal, repair, lending).
// Each shows the asset's main facts read-only (grey), loaded for AssetID, and its voucher
// answers zcCode, zcname, zcUseInfo, zcGuiGe, zcFactory, zcPZR and zcRemark from the controls of
// the same names in every dialog.
class TMovementForm : public TVoucherForm {
    Q_OBJECT
public:
    ~TMovementForm() override;

protected:
    TMovementForm(const QString& VoucherTemplate, QWidget* parent);
    // To be called once setupUi has run.
    void SetUpMovementForm();
    // Fills the read-only facts that the form has from the asset's row (a Null field gives an
    // empty text) and returns the row for what else the form keeps of it.
    std::unique_ptr<Query> LoadAssetFacts();
    // AssetID as it goes into SQL.
    QString AssetKey() const;
    // Asks the main window, if there is one, to read its asset list again.
    static void RefreshMainList();
    // For a movement that another copy of the program made impossible after the dialog read the
    // asset: tells the clerk that the asset is gone, or else how it `Changed`, and that the
    // `Movement` was not saved; the main list is read again.
    void ShowAssetChanged(const QString& Changed, const QString& Movement);

    QString AssetID;  // the ID of the asset the dialog was opened for
};
