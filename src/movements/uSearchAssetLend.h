#pragma once
#include "core/uBaseBrowerForm.h"

// The loan history "资产借出查询": the loans not yet returned (table LendAsset) with the asset's
// facts and the names behind the stored IDs. Each filled filter row adds one exact-match
// condition to the fixed SELECT. The return history shares its filter rows.
class TSearchAssetLend : public TBaseBrowerForm {
    Q_OBJECT
public:
    explicit TSearchAssetLend(QWidget* parent = nullptr);

    // Creates the form, shows it maximised and modally, and frees it on every path.
    static void ShowSearchAssetLend();
    static QString LendSelect();

    // The fourteen filter rows of a loan, in display order.
    static void AddLendRows(VerticalGrid* Grid);
    // Fills their look-up rows: usage status, departments, employees (lender and borrower),
    // borrowing department.
    static void FillLendLookUps(const VerticalGrid* Grid);
    // The conditions of the loan rows in their order, over loan columns of LoanAlias and asset
    // columns of AssetAlias.
    static void AddLendConditions(QString& Where, const VerticalGrid* Grid, const QString& LoanAlias,
                                  const QString& AssetAlias);

    void FormShow();
    void dxbbSearchClick(QObject* Sender);

private:
    void AddResultColumns();
    void BuildLendWhere(QString& Where) const;
};
