#pragma once
#include "platform/db/Query.h"
#include <QDialog>
#include <QList>
#include <memory>

namespace Ui {
class TfrmStampCollect;
}

class QAction;
class QTreeWidgetItem;
class TfrmSearchEmbForm;
class TreeList;

// The tree of the query definitions of table SearchMain, shared by the query module and the
// definition designer: columns colDesc (shown), colNodeId, colParentId and colSQL (hidden).
namespace DefinitionTree {
void AddColumns(TreeList* Tree);
// Clears the tree and builds it from two queries: the top-level rows (TopSQL: id, iParentId,
// cDesc) and every row; children are matched to their parents in memory, in the order the
// database gives the rows. A row whose parent is not in the tree does not appear.
void Load(TreeList* Tree, Query& Query, const QString& TopSQL);
// The node's id, trimmed.
QString NodeId(const TreeList* Tree, const QTreeWidgetItem* Node);
}  // namespace DefinitionTree

// The query module "综合查询": the tree of stored query definitions on the left, the query form
// of the focused definition on the right. One query form per definition is created at its first
// focus and kept while the window is open; their filter-grid layouts are stored when it closes.
class TfrmStampCollect : public QDialog {
    Q_OBJECT
public:
    // Builds the tree; a database error raises out of the constructor.
    explicit TfrmStampCollect(QWidget* parent = nullptr);
    ~TfrmStampCollect() override;

    static void ShowStampCollect();
    static int tlViewerGetNodeImageIndex(QTreeWidgetItem* Node);

    Query qryView;
    QAction* btnCustom;  // the designer's button: never visible
    QAction* btnClose;
    TreeList* tlViewer;

    Ui::TfrmStampCollect* Form() const { return ui.get(); }
    // The query form kept for the node; nullptr before its first focus.
    static TfrmSearchEmbForm* NodeForm(const QTreeWidgetItem* Node);
    // Every query form created while the window is open, in the order of creation.
    QList<TfrmSearchEmbForm*> QueryForms() const;

    void tlViewerFocusedNodeChanged();
    void btnCustomClick();
    void btnCloseClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void LoadViewTree();
    void OpenQueryNode();
    TfrmSearchEmbForm* CreateQueryForm(QTreeWidgetItem* Node, const QString& Id);
    void ShowQueryForm(TfrmSearchEmbForm* QueryForm);
    // Stores the filter-grid layout of every query form.
    void FormDestroy();

    std::unique_ptr<Ui::TfrmStampCollect> ui;
};
