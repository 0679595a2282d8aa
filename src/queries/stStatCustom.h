#pragma once
#include "platform/db/Query.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmstStatCustom;
}

class QAction;
class QToolBar;
class QTreeWidgetItem;
class TreeList;

// The designer of the query definitions "自定义报表": adds definitions at the top level or below
// another, deletes a definition with everything below it, saves and clears a definition's SQL,
// and adds and deletes its filter parameters. Every change is one statement (a deletion two in
// one transaction), mirrored in the trees. Registered in the form class registry as
// "TfrmstStatCustom".
class TfrmstStatCustom : public QDialog {
    Q_OBJECT
public:
    // Builds the tree; a database error raises out of the constructor.
    explicit TfrmstStatCustom(QWidget* parent = nullptr);
    ~TfrmstStatCustom() override;

    static QString ClassName() { return QStringLiteral("TfrmstStatCustom"); }
    static void ShowStatCustom();
    // The largest ID of the table (the row just inserted); 1 for an empty table.
    static int MaxID(const QString& TableName);
    static int tlViewerGetNodeImageIndex(QTreeWidgetItem* Node);
    // The characters that may be typed into the parameter name: letters A-Z and a-z, digits and
    // the full stop, and the control characters (Backspace, copy, paste, cut).
    static bool ParamNameCharAllowed(QChar Key);

    Query qryView;
    Query qryParam;
    QToolBar* bmgCustom;
    QAction* btnRootAdd;
    QAction* btnSubAdd;
    QAction* btnViewDel;
    QAction* btnParamAdd;
    QAction* btnParamDel;
    QAction* btnSQLAdd;
    QAction* btnSQLDel;
    QAction* btnColse;
    TreeList* tlViewer;
    TreeList* tlParam;

    Ui::TfrmstStatCustom* Form() const { return ui.get(); }

    void AddRootView();
    void AddSubView();
    void DeleteView();
    void SaveViewSQL();
    void ClearViewSQL();
    void AddViewParam();
    void DeleteViewParam();
    // Shows the focused definition's parameters and SQL; empties both without a focus.
    void LoadParams();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void BuildBar();
    void SetUpParamList();
    // Adds a definition below the parent node (nullptr: at the top level).
    void AddView(QTreeWidgetItem* ParentNode, const QString& ParentId);
    // The node's id, then each child's ids in the same way (depth first), joined with ",".
    QString CollectViewIDs(const QTreeWidgetItem* Node) const;
    bool CheckItemSQL();
    QString NodeDesc(const QTreeWidgetItem* Node) const;

    std::unique_ptr<Ui::TfrmstStatCustom> ui;
};
