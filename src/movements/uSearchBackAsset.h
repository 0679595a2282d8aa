#pragma once
#include "core/uBaseBrowerForm.h"

// The return history "归还资产查询": every registered return (table BackAsset) with the loan it
// ends (through the saved query SearchAssetLend) and the handler's name. The filter rows are
// the loan history's, applied to the loan's columns, and two of its own: the return date and
// the handler.
class TSearchBackAsset : public TBaseBrowerForm {
    Q_OBJECT
public:
    explicit TSearchBackAsset(QWidget* parent = nullptr);

    // Creates the form, shows it modally at its normal size, and frees it on every path.
    static void ShowSearchBackAsset();
    // The shared column names come out as "n.ID", "m.ID" and so on.
    static QString BackSelect();

    // Fills the look-up rows: those of the loan history, then the handlers.
    void FormShow();
    void dxbbSearchClick(QObject* Sender);

private:
    void AddFilterRows();
    void AddResultColumns();
    void BuildBackWhere(QString& Where) const;
};
