#pragma once
#include "uNodeTreeForm.h"
#include <memory>

namespace Ui {
class TAssetType;
}

// The asset categories: maintenance of the tree and the picker of the asset card and of batch
// modification.
class TAssetType : public TNodeTreeForm {
    Q_OBJECT
public:
    explicit TAssetType(QWidget* parent = nullptr);
    ~TAssetType() override;

    QAction* dxbbAddSub;
    QMenu* dxBarPopupMenu1;

    static void ShowAssetTypes();
    // On a pick ID and Caption receive the category and the result is true; otherwise ID is "0"
    // and Caption empty.
    static bool PickAssetType(QString& ID, QString& Caption);

public slots:
    void dxbbAddSubClick();

private:
    std::unique_ptr<Ui::TAssetType> ui;
};
