#pragma once
#include "core/uBaseEditForm.h"
#include "platform/db/Query.h"
#include <QSet>

class QMenu;
class QTreeWidgetItem;
class TreeList;

// What tells the category tree from the department tree; the two forms differ in nothing else.
struct TNodeTreeKind {
    QString Table;             // "AssetType" or "Dep"
    int Kind;                  // given to InputNodeName: 0 category, 1 department
    QString InUseColumn;       // the column of Asset that stores the node's ID
    QString InUseRefusal;
    QString DeleteNoun;        // "资产分类" or "部门", in the delete question
    QString RootPickRefusal;
    bool RefuseWithEmployees;  // departments: one that still has employees is kept
    bool RebuildMainTree;      // categories: the main window's navigation tree lists them
};

// The maintenance and pick form of a tree table (ID, PID, Caption): add a sibling or a child,
// rename, delete, and in pick mode choose a node by double-click. TAssetType and TDepInfo.
class TNodeTreeForm : public TBaseEditForm {
    Q_OBJECT
public:
    TreeList* cxTreeList1 = nullptr;
    Query qryPublic;  // reads a new row's ID
    bool PickMode = false;
    QString PickedID;
    QString PickedCaption;

    // Clears the tree, loads it from the top and expands every node.
    void FormShow();

    // Loads the whole tree of the table into the tree list, depth first, one query per node. A
    // node already placed is not loaded again, so a cycle in PID cannot loop; a row whose parent
    // is missing is never shown.
    static void LoadTree(TreeList* tree, const QString& table);
    // Image of a node: 28 for an even level, 95 for an odd one.
    static int cxTreeList1GetNodeImageIndex(QTreeWidgetItem* node);
    // Adds the hidden ID and PID columns and the visible caption column, the node images and no
    // headers: the tree lists of the category, department and employee forms.
    static void SetUpTreeList(TreeList* tree);
    // A node of the top level: it cannot get a sibling, a new name, be deleted or be picked.
    static bool IsRoot(const QTreeWidgetItem* node);

public slots:
    void actNewExecute();
    void actModifyExecute();
    void actDeleteExecute();
    void actCloseExecute();
    void cxTreeList1DblClick();

protected:
    TNodeTreeForm(const TNodeTreeKind& kind, QWidget* parent);
    // Takes the tree of the descendant's form and replaces the toolbar's new button by the add
    // sub-menu (new sibling bound to actNew, new child), with the print button hidden. The base
    // form's dxbbNew is null afterwards.
    QMenu* SetUpForm(TreeList* tree, const QString& subMenuCaption, const QString& siblingCaption, QAction* addChild);
    // Adds a child of the focused node (the add-child handler of the descendant).
    void AddChildNode();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void LoadNodes(TreeList* tree, const QString& table, QTreeWidgetItem* node, QSet<QString>& placed);
    void AddNode(QTreeWidgetItem* parent, const QString& PID);
    QString ID(const QTreeWidgetItem* node) const;
    QString Caption(const QTreeWidgetItem* node) const;

    const TNodeTreeKind kind_;
};
