#pragma once
#include "core/uBaseForm.h"
#include "platform/db/Query.h"
#include <memory>

namespace Ui {
class TCompanyInfo;
}

// The organisation record: the one row of table Company.
class TCompanyInfo : public TBaseForm {
    Q_OBJECT
public:
    explicit TCompanyInfo(QWidget* parent = nullptr);
    ~TCompanyInfo() override;

    void FormShow();
    // Fills the ten edits from the first row of the table; an empty table leaves them empty.
    void LoadCompany();
    // Replaces the table's rows by one row of the edits, in one transaction: a failure leaves the
    // old row in place. True when it was stored.
    bool SaveCompany();
    Ui::TCompanyInfo* Form() const { return ui.get(); }

    static void ShowCompanyInfo();

private:
    std::unique_ptr<Ui::TCompanyInfo> ui;
    Query QryCompany;
};
