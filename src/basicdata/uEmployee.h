#pragma once
#include "core/uBaseEditForm.h"
#include "platform/db/Query.h"
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TEmployee;
}

// The employees: the department tree on the left, the employees of the focused department and
// of every department below it on the right; also the picker of an asset's keeper.
class TEmployee : public TBaseEditForm {
    Q_OBJECT
public:
    explicit TEmployee(QWidget* parent = nullptr);
    ~TEmployee() override;

    Query QryEmployee;
    QString DepIDList;  // the department IDs of the current filter
    bool PickMode = false;
    QString PickedID;
    QString PickedName;

    // Clears the tree, loads the department tree and expands every node.
    void FormShow();
    // Filters the grid again for the focused department; nothing when none is focused.
    void RefreshEmployees();
    Ui::TEmployee* Form() const { return ui.get(); }

    static void ShowEmployees();
    // On a pick ID and Name receive the employee and the result is true; otherwise both stay
    // exactly as passed in.
    static bool PickEmployee(QString& ID, QString& Name);

public slots:
    void cxTreeList1FocusedNodeChanged();
    void actNewExecute();
    void actModifyExecute();
    void actDeleteExecute();
    void actCloseExecute();
    void tvMainDblClick();

private:
    void FilterEmployees(QTreeWidgetItem* node);
    void CollectDepIDs(QTreeWidgetItem* node);
    std::unique_ptr<Ui::TEmployee> ui;
};
