#pragma once
#include "core/uBaseEditForm.h"
#include "core/uCommon.h"
#include "platform/db/Query.h"
#include <functional>
#include <memory>

class TAssetCardWrites;
struct TAssetCardValues;

namespace Ui {
class TAddasset;
}

// The asset card: a new asset (mode 0), changes to an existing one (mode 1) or a new asset that
// starts as a copy of an existing one (mode 2). Its pages "附属资产" and "资产图片" are
// TAttachAssetPage and TAssetPicturePage, tied to the asset by the code the card shows.
class TAddasset : public TBaseEditForm {
    Q_OBJECT
public:
    TAddasset(int Mode, int AssetID, QWidget* parent = nullptr);
    ~TAddasset() override;

    // Called between the checks of a new asset's code and its insert; tests write there as
    // another copy of the program would. Does nothing otherwise.
    static std::function<void()>& InsertHook();

    // Shows the card modally in the mode for the asset (0 for a new one) and frees it afterwards.
    static void ShowAssetCard(int Mode, int AssetID);

    void FormShow();
    Ui::TAddasset* Form() const { return ui.get(); }
    int CardMode() const { return Mode; }
    int CardAssetID() const { return AssetID; }

    Query QryMAsset;
    // The items of the hidden sub-menu "浏览".
    QAction* dxbbFirst;
    QAction* dxbbPrior;
    QAction* dxbbNext;
    QAction* dxbbLast;

public slots:
    void btnOKClick();
    void btnCancelClick();
    void edtAssetPropertiesButtonClick();
    void edtUseDepPropertiesButtonClick();
    void edtUsePersonPropertiesButtonClick();
    void edtPricePropertiesEditValueChanged();
    void edtQuantityPropertiesEditValueChanged();
    void edtAmountPropertiesEditValueChanged();
    void edtNetRatePropertiesEditValueChanged();
    static void edtYearKeyPress(QObject* Sender, QChar& Key);  // digits and Backspace only
    void edtNameKeyPress();
    void edtBarCodeKeyPress();
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void dxbbFirstClick() { btnFirstClick(); }
    void dxbbPriorClick() { btnPriorClick(); }
    void dxbbNextClick() { btnNextClick(); }
    void dxbbLastClick() { btnLastClick(); }

    // Shows the asset with this ID on the card.
    void LoadAsset(int ID);

    // However the card ends, its pages' writes under a code that no stored asset has go again.
    void done(int result) override;

protected:
    // Neither Enter nor Esc presses a button of the card.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpEditors();
    void SetUpBrowseMenu();
    void FillLookUps();
    bool ValidateAsset();
    void LoadDates();
    void LoadReferences();
    void InsertAsset();
    bool UpdateAsset();
    bool InsertIfFree(const QString& code, const QString& barCode);
    bool CodeOrBarCodeTaken(const QString& code, const QString& barCode);
    QString CodeRefusal() const;
    TAssetCardValues ReadValues() const;
    void Navigate(void (IMainFunction::*step)());
    void PageChanged(int index);
    void ShowGeneralPage();

    std::unique_ptr<Ui::TAddasset> ui;
    std::unique_ptr<TAssetCardWrites> Writes;
    int Mode = 0;
    QString PickedTypeID = QStringLiteral("0");
    QString PickedTypeName;
    QString PickedDepID = QStringLiteral("0");
    QString PickedDepName;
    QString PickedPersonID = QStringLiteral("0");
    QString PickedPersonName;
    int AssetID = 0;
};
