#pragma once
#include <QStyledItemDelegate>

// Draws the grid's cells without a focus frame on one cell (the whole row has the focus) and
// edits them in a line edit that takes only digits, a sign and a point in number columns, and one
// line of no more characters than a text column holds.
class GridEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
