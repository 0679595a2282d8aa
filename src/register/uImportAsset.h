#pragma once
#include "core/uBaseForm.h"
#include <memory>

namespace Ui {
class TImportAsset;
}

// The frame of an asset import from an Excel file: of its three steps only the choice of the
// file is carried out; its buttons do nothing and the window is closed with its close box.
class TImportAsset : public TBaseForm {
    Q_OBJECT
public:
    explicit TImportAsset(QWidget* parent = nullptr);
    ~TImportAsset() override;

    static void ShowImportAsset();
    Ui::TImportAsset* Form() const { return ui.get(); }

public slots:
    void edtFilepathPropertiesButtonClick();
    void reject() override {}  // Esc and the cancel button do nothing

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TImportAsset> ui;
};
