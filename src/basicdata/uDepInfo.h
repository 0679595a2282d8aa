#pragma once
#include "uNodeTreeForm.h"
#include <memory>

namespace Ui {
class TDepInfo;
}

// The departments: maintenance of the tree and the picker of the asset card and of batch
// modification.
class TDepInfo : public TNodeTreeForm {
    Q_OBJECT
public:
    explicit TDepInfo(QWidget* parent = nullptr);
    ~TDepInfo() override;

    QAction* dxbbAddSub;

    static void ShowDepartments();
    // On a pick ID and Caption receive the department and the result is true; otherwise ID is
    // "0" and Caption empty.
    static bool PickDepartment(QString& ID, QString& Caption);

public slots:
    void dxbbAddSubNodeClick();

private:
    std::unique_ptr<Ui::TDepInfo> ui;
};
