/*
 * Fits text editors and grid columns to the widths of their database columns. ColumnLabel looks
 * up, in a fixed table, the label a form shows for a table's column. The three limit functions ask
 * ColumnWidth for each width on the data module's connection. They then install a
 * LineTextValidator on an editor, or set a maximum length on a grid column.
 */
#include "uColumnLimits.h"
#include "uDM.h"
#include "platform/db/ColumnWidth.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/OneLineEdits.h"
#include <QLineEdit>
#include <QValidator>

namespace {

struct Labelled {
    const char16_t* table;
    const char16_t* column;
    const char16_t* label;
};

// The text columns the clerk writes, each under the label of the form that writes it. A column
// of the same name may read differently in another table (zcCode is 资产编号 on the card and
// 主资产编号 among the sub-assets), so a label is only ever looked up with its table.
constexpr Labelled Labels[] = {
    {u"Asset", u"zcCode", u"资产编号"},
    {u"Asset", u"zcBarCode", u"条码"},
    {u"Asset", u"zcName", u"资产名称"},
    {u"Asset", u"zcGuiGe", u"规格型号"},
    {u"Asset", u"zcBornFactory", u"生产厂家"},
    {u"Asset", u"zcSaveAddress", u"存放地点"},
    {u"Asset", u"zcMemo", u"备注"},
    {u"attachAsset", u"zcCode", u"主资产编号"},
    {u"attachAsset", u"Name", u"名称"},
    {u"attachAsset", u"GuiGe", u"规格型号"},
    {u"attachAsset", u"remark", u"备注"},
    {u"zcImage", u"ImgName", u"名称"},
    {u"dictory", u"Caption", u"名称"},
    {u"Employee", u"EmpName", u"姓名"},
    {u"Employee", u"Sex", u"性别"},
    {u"Employee", u"Tel", u"联系电话"},
    {u"Employee", u"Address", u"联系地址"},
    {u"Employee", u"ReMark", u"备注"},
    {u"MoveAsset", u"zcAddress", u"存放地点"},
    {u"MoveAsset", u"NowAddress", u"存放地点"},
    {u"ClearAsset", u"PZR", u"批准人"},
    {u"ClearAsset", u"Remark", u"备注"},
    {u"LendAsset", u"PZR", u"批准人"},
    {u"LendAsset", u"Remark", u"备注"},
    {u"BackAsset", u"Remark", u"备注"},
    {u"InSys", u"FCode", u"操作员编号"},
    {u"InSys", u"FName", u"姓名"},
    {u"InSys", u"FWord", u"密码"},
};

}  // namespace

QString ColumnLabel(const QString& table, const QString& column)
{
    // A linear scan where the first matching pair wins. Both names compare without regard to case,
    // so ("asset", "ZCNAME") finds 资产名称. A pair that is not listed gives an empty string.
    for (const Labelled& l : Labels)
        if (table.compare(QStringView(l.table), Qt::CaseInsensitive) == 0 &&
            column.compare(QStringView(l.column), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(l.label);
    return {};
}

void LimitToColumns(const QString& table, const std::vector<std::pair<QLineEdit*, QString>>& editors)
{
    for (const auto& [editor, column] : editors) {
        // A width that is not above zero leaves the editor's current validator, if it has one, in
        // place.
        if (const int width = ColumnWidth(DM->AdoConn, table, column); width > 0) {
            const QString label = ColumnLabel(table, column);
            // A column that has no entry in Labels is named in the refusal by its own column name.
            editor->setValidator(new LineTextValidator(editor, label.isEmpty() ? column : label, width));
        }
    }
}

void LimitToColumn(QLineEdit* editor, const QString& table, const QString& column, const QString& label)
{
    // The earlier validator is kept until the new one is installed, so the editor never holds a
    // deleted one. Only a validator the editor itself parents is deleted afterwards; one parented
    // elsewhere stays.
    const QValidator* former = editor->validator();
    editor->setValidator(new LineTextValidator(editor, label, ColumnWidth(DM->AdoConn, table, column)));
    if (former && former->parent() == editor) delete former;
}

void LimitGridToColumns(DataGrid* grid, const QString& table)
{
    // Each grid column is matched through the field it shows, via ColumnFieldName. A column whose
    // field has no positive width keeps its current maximum length.
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const QString name = grid->ColumnName(c);
        if (const int width = ColumnWidth(DM->AdoConn, table, grid->ColumnFieldName(name)); width > 0)
            grid->SetColumnMaxLength(name, width);
    }
}
