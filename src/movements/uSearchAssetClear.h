#pragma once
#include "core/uBaseBrowerForm.h"

// The disposal history "资产清理查询": every registered disposal (table ClearAsset) with the
// asset's facts and the names behind the stored IDs. Each filled filter row adds one exact-match
// condition to the fixed SELECT.
class TSearchAssetClear : public TBaseBrowerForm {
    Q_OBJECT
public:
    explicit TSearchAssetClear(QWidget* parent = nullptr);

    // Creates the form, shows it maximised and modally, and frees it on every path.
    static void ShowSearchAssetClear();
    static QString ClearSelect();

    // Fills the look-up rows: usage status, departments, employees, disposal methods.
    void FormShow();
    void dxbbSearchClick(QObject* Sender);

private:
    void AddFilterRows();
    void AddResultColumns();
    void BuildClearWhere(QString& Where) const;
};
