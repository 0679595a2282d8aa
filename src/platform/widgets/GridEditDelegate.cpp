/*
 * Gives the grid's cells a frameless line-edit editor. The editor's validator is chosen from the
 * cell's field kind, read through QueryModel's FieldKindRole. Before painting, the per-cell focus
 * state is stripped from each item's style option.
 */
#include "GridEditDelegate.h"
#include "OneLineEdits.h"
#include "QueryModel.h"
#include "platform/db/Query.h"
#include <QLineEdit>
#include <QRegularExpressionValidator>

QWidget* GridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The number patterns also accept partial input such as "-" or "1.", so a half-typed number is
    // not blocked while typing.
    const auto kind = FieldKind(index.data(QueryModel::FieldKindRole).toInt());
    if (kind == FieldKind::Integer)
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), editor));
    else if (kind == FieldKind::Float)
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), editor));
    else
        // A refusal names the column as its header reads.
        editor->setValidator(new LineTextValidator(editor, index.model()->headerData(index.column(), Qt::Horizontal).toString(),
                                                   index.data(QueryModel::MaxLengthRole).toInt()));
    return editor;
}

void GridEditDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // This is cleared after the base class has filled the option, so no single cell draws its own
    // focus frame.
    option->state &= ~QStyle::State_HasFocus;
}
