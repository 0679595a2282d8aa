#pragma once
#include "core/uCommon.h"
#include "platform/db/Query.h"
#include <QDialog>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TDictory;
}

// The data dictionary: the fixed categories on the left, the entries of the focused category on
// the right; entries are added, renamed and deleted (system entries are kept).
class TDictory : public QDialog, public IRefreshList {
    Q_OBJECT
public:
    explicit TDictory(QWidget* parent = nullptr);
    ~TDictory() override;

    Query QryDic;
    Query QueryCategory;

    void LoadCategories();
    // Reloads the entries of the focused category; nothing when none is focused.
    void RefreshList() override;
    Ui::TDictory* Form() const { return ui.get(); }

    static void ShowDictory();
    static int TLCatetoryGetNodeImageIndex(QTreeWidgetItem* node);

public slots:
    void TLCatetoryFocusedNodeChanged();
    void dxbbNewClick();
    void dxbbModifyClick();
    void dxbbDeleteClick();
    void dxbbCloseClick();

private:
    QString FocusedCategoryID() const;
    std::unique_ptr<Ui::TDictory> ui;
};
