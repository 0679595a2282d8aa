#pragma once
#include "DepreciationRun.h"
#include "core/uBaseForm.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include <QDate>
#include <QSet>
#include <QStringList>
#include <memory>

namespace Ui {
class TzcGetOld;
}

class DataGrid;
class QMenu;
class QToolButton;
class QTreeWidgetItem;
class TreeList;

// The form of the monthly depreciation run: the filters (category with its descendants, using
// department with its descendants, asset code) and the month are chosen here, DepreciationRun
// writes the month's rows into the scratch table GetJTOld, and the grid then shows them with
// totals. The rows print through "report\AssetGetOld.rmf" and export to Excel.
class TzcGetOld : public TBaseForm {
    Q_OBJECT
public:
    explicit TzcGetOld(QWidget* parent = nullptr);
    ~TzcGetOld() override;

    // Creates the form, shows it maximised and modally, and frees it on every path.
    static void ShowZcGetOld();

    // Hides the prior-depreciation column, sets the month to today, fills both trees afresh and
    // empties GetJTOld. The grid stays empty until the first run.
    void FormShow();
    Ui::TzcGetOld* Form() const { return ui.get(); }

    // Tree combos: the node record is kept in the node (ID and PID as data, the caption as text).
    // Siblings stand in the reverse of the query's order, as each is inserted first.
    void FillTypeTree(QTreeWidgetItem* ParentNode);
    void FillDepTree(QTreeWidgetItem* ParentNode);
    // Appends the IDs of every descendant of the node, pre-order.
    void AddChildTypes(int ID);
    void AddChildDeps(int ID);
    // Chooses a node of a tree combo. A node with an ID of 0 or more and a caption may be chosen:
    // it becomes the combo's text and the filter (the node and all its descendants; the root
    // category and the organisation, ID 1, mean no filter). Any other node changes nothing.
    bool dxbbzcTypeCanSelectNode(QTreeWidgetItem* Node);
    bool dxbbDepCanSelectNode(QTreeWidgetItem* Node);
    // Answers the report's variables 计提年月, aaa and mhtitle (any letter case).
    bool RMReport1GetValue(const QString& ParName, QVariant& ParValue) const;
    // The accrual month of the rows shown (that of the last run).
    QDate RunMonth() const { return runMonth_; }

    QAction* actSearch;
    QAction* actExport;
    QToolButton* dxbbSearch;
    QToolButton* dxbbPrint;
    QToolButton* dxbbExport;
    QToolButton* dxbbClose;
    TreeList* dxbbzcTypeTree;
    TreeList* dxbbDepTree;
    DataGrid* tvMain;
    Query ADOQuery1;    // the rows of the last run, shown and printed
    Report RMReport1;
    QStringList TypeFilterIDs;
    QStringList DepFilterIDs;

public slots:
    void actSearchExecute();
    void actPrintExecute();
    void actExportExecute();
    void actCloseExecute();

protected:
    // The form closes only through "关闭": Esc is not a key of its own.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* AddBarButton(QAction* action, const QString& name);
    void SetUpTreeCombo(QToolButton* combo, TreeList* tree, bool (TzcGetOld::*select)(QTreeWidgetItem*));
    void SetUpGrid();
    void FillTree(TreeList* tree, const QString& table, QTreeWidgetItem* parent, QSet<int>& placed);
    void AddChildIDs(const QString& table, int ID, QStringList& list, QSet<int>& visited);
    bool SelectNode(QToolButton* combo, QTreeWidgetItem* node, const QString& table, QStringList& filter);

    void OpenRows(const DepreciationRun::Written& written);
    void SetLeastWidth(const QString& name, int textWidth);
    void KeepMoneyWhole();
    void KeepNumbersWhole(const DepreciationRun::Written& written);
    void KeepIdentifiersReadable(const DepreciationRun::Written& written);

    std::unique_ptr<Ui::TzcGetOld> ui;
    QDate runMonth_;
};
