#pragma once
#include "platform/db/Query.h"
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TfrmSearchEmbForm;
}

class DataGrid;
class QAction;
class QKeyEvent;
class VerticalGrid;
class VerticalGridCategoryRow;
class VerticalGridComboRow;
class VerticalGridRow;

// The form that runs one stored query definition inside the query module: filter rows built
// from the definition's parameters (table SearchParam), the conditions they give inserted into
// the definition's SQL, the result in a grid with totals, and its export to Excel.
// Registered in the form class registry as "TfrmSearchEmbForm".
class TfrmSearchEmbForm : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSearchEmbForm(QWidget* owner = nullptr);
    ~TfrmSearchEmbForm() override;

    static QString ClassName() { return QStringLiteral("TfrmSearchEmbForm"); }

    QString BaseSQL;   // the definition's SQL, set by the query module
    QString QuerySQL;  // the statement that the last query ran or is about to run
    Query qryUnit;     // the result; before the first query also the parameter rows
    Query qryTemp;     // the choices of the combo rows

    QAction* btnQuery;
    QAction* dxBarButton1;  // "统计图": never shown
    QAction* btnImport;
    QAction* btnClear;
    QWidget* pnlWhere;
    VerticalGrid* vgWhere;
    DataGrid* grdData;  // every query that runs puts a grid with the result's columns here

    Ui::TfrmSearchEmbForm* Form() const { return ui.get(); }

    // The filter rows of the definition with the given id; an empty id builds nothing.
    void BuildParamRows(const QString& Id);
    bool HasParams() const;
    // The file that keeps the layout of the filter grid: "Config" in the program folder, named
    // after the form.
    QString LayoutFileName() const;
    // The first time the form shows: restores the filter grid's layout from its file and gives
    // the filter panel its height. Later showings keep the layout as the user left it.
    void FormShow(QObject* Sender);

    bool CheckDateRanges();
    void BuildWhere();
    void RunQuery();
    void DoQuery();
    void ClearParams();

    void btnQueryClick();
    void btnClearClick();
    void btnImportClick();
    void vgWhereKeyDown(QKeyEvent* Key);

private:
    void AddParamRows(const QString& Desc, const QString& Name, const QString& ComType, const QString& ItemSQL);
    void AddComboRow(const QString& RowName, const QString& Desc, const QString& ItemSQL);
    void FillComboItems(VerticalGridComboRow* Row, const QString& ItemSQL);
    void AddDateRows(const QString& Alias, const QString& Column, const QString& Desc);
    // Checks the date group under a category row; false (message shown, row focused) when refused.
    bool CheckDateGroup(const VerticalGridCategoryRow* Group);
    QString RowCondition(const VerticalGridRow* Row) const;
    QString DateGroupCondition(const VerticalGridRow* Group) const;
    void FitFilterPanel();
    void RebuildColumns();
    void ShowFirstScreen();
    void ReplaceGrid();

    std::unique_ptr<Ui::TfrmSearchEmbForm> ui;
    bool layoutRestored_ = false;
};
