#pragma once
#include "uBaseForm.h"
#include "platform/db/Query.h"
#include <QDate>
#include <QStringList>
#include <memory>

namespace Ui {
class TBaseBrowerForm;
}

class DataGrid;
class QSplitter;
class QToolBar;
class QToolButton;
class VerticalGrid;

// Base of the query forms: the bar "工具栏" with "查询", "清除", "删除", "导出", "打印" and "关闭",
// the filter grid vgWhere, a splitter, and the result grid over QryMain. It exports the result,
// empties the filter rows, closes, and takes Enter in the filter grid for a click on "查询".
// A descendant declares the filter rows and the result columns and binds "查询" to its search.
class TBaseBrowerForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBaseBrowerForm(QWidget* parent = nullptr);
    ~TBaseBrowerForm() override;

    QToolBar* dxBarManager1Bar1;
    QToolButton* dxbbSearch;
    QToolButton* dxbbClear;
    QToolButton* dxbbDelete;  // stands on the bar and does nothing
    QToolButton* dxbbImport;
    QToolButton* dxbbPrint;   // stands on the bar and does nothing
    QToolButton* dxbbClose;
    VerticalGrid* vgWhere;
    QSplitter* cxSplitter1;
    DataGrid* cxGrid1;
    DataGrid* tvMain;  // the result view: the grid itself
    Query QryMain;

    // Saves the result grid, every row, to an Excel file the user names; cancelling writes nothing.
    void dxbbImportClick(QObject* Sender);
    // Sets every editor row of the filter grid to Null; the result stays and no search runs.
    void dxbbClearClick(QObject* Sender);
    void dxbbCloseClick(QObject* Sender);
    // Enter (character 13) clicks "查询", which runs the search when the button is enabled.
    void vgWhereKeyPress(QObject* Sender, QChar& Key);

protected:
    // The form closes only through "关闭": Esc is not a key of its own.
    void keyPressEvent(QKeyEvent* event) override;
    // How a filled filter row's value goes into a condition.
    enum class ValueForm {
        QuotedTrimmed,  // the trimmed text between single quotes, inner quotes doubled
        QuotedAsTyped,  // the same, blanks kept
        Integer,        // a whole number (a look-up's ID, a spin's number); anything else fails
        Date            // a quoted ISO date, from a date row or a date typed as text; no date fails
    };
    // Appends Literal and the value of the grid's named row when the row is filled (its value as
    // text, trimmed, is not empty); an unfilled row adds nothing.
    static void AddCondition(QString& Where, const VerticalGrid* Grid, const QString& RowName, const QString& Literal,
                             ValueForm Form);
    // A date typed as text: "2024-03-05", "2024/3/5", "2024.3.5", "20240305" or the user's short
    // date; invalid when it is none of these.
    static QDate DateOfText(const QString& Text);

    // A result column "tvMain" + the field's name (dots dropped), bound to the field.
    void AddResultColumn(const QString& FieldName, const QString& Caption, bool Visible = true);
    // After the columns: the row count "共计【0】条记录" under the column of the field, no filtering
    // from the column headers, columns sharing the grid's width.
    void SetUpResultGrid(const QString& CountField);
    // Opens QryMain on the text. A result without one of the columns' fields is closed again and
    // fails with the message naming the field.
    void OpenResult(const QString& SQL);

private:
    QToolButton* AddBarButton(const QString& name, const QString& caption, int image);

    std::unique_ptr<Ui::TBaseBrowerForm> ui;
    QStringList resultFields_;
};
