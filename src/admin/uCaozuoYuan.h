#pragma once
#include "core/uBaseEditForm.h"
#include "platform/db/Query.h"
#include <memory>

namespace Ui {
class TCaozuoYuan;
}

// The operators who may log in: added, changed and deleted here ("01", the administrator, stays).
class TCaozuoYuan : public TBaseEditForm {
    Q_OBJECT
public:
    explicit TCaozuoYuan(QWidget* parent = nullptr);
    ~TCaozuoYuan() override;

    Query ADOQuery1;

    // Lists the operators in the table's own order.
    void FormShow();
    // Lists the operators again, ordered by code.
    void RefreshOperators();
    Ui::TCaozuoYuan* Form() const { return ui.get(); }

    static void ShowCaozuoYuan();

public slots:
    void actNewExecute();
    void actModifyExecute();
    void actDeleteExecute();
    void actCloseExecute();

private:
    void SetLabels();
    std::unique_ptr<Ui::TCaozuoYuan> ui;
};
