/*
 * A QTreeWidget whose columns are added one at a time under a name, with names_ holding them in
 * column order so that node texts can be read and written by column name, case-insensitively. A
 * node made by AddNode gets its image index from the image provider, if one is set. The index is
 * shown as an icon in the first visible column and stored under a private data role, so NodeImage
 * can read it back later. BeginUpdate and EndUpdate nest through a counter, and SetGridLines
 * switches between a delegate that draws cell edges and a plain one.
 */
#include "TreeList.h"
#include "platform/ui/ImageLists.h"
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Draws the cell, then its right and bottom edges.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paint comes first so the edges are drawn over the cell's background. save and
    // restore keep the Mid pen from leaking into the painting of later cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};
}  // namespace

namespace {
// The data role under which ApplyNodeImage stores a node's image index, kept clear of roles near
// Qt::UserRole.
constexpr int ImageIndexRole = Qt::UserRole + 100;
}

TreeList::TreeList(QWidget* parent) : QTreeWidget(parent)
{
    // Starting with no columns keeps each column's number equal to its name's place in names_.
    setColumnCount(0);
    setUniformRowHeights(true);
}

int TreeList::AddColumn(const QString& name, const QString& caption, bool visible)
{
    names_ << name;
    // The new column's number is the last index of names_: the third column added gets 2.
    const int column = int(names_.size()) - 1;
    setColumnCount(int(names_.size()));
    QTreeWidgetItem* header = headerItem();
    header->setText(column, caption);
    // A hidden column still takes a number and a name, so ColumnByName finds it.
    setColumnHidden(column, !visible);
    return column;
}

int TreeList::ColumnByName(const QString& name) const
{
    // With duplicate names, the first column added wins.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// QStringList::value gives an empty string for a column out of range.
QString TreeList::ColumnName(int column) const { return names_.value(column); }

QTreeWidgetItem* TreeList::AddNode(QTreeWidgetItem* parent)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    ApplyNodeImage(node);
    return node;
}

void TreeList::ApplyNodeImage(QTreeWidgetItem* node)
{
    // Without a provider or without columns, the node gets no role data and NodeImage gives -1 for
    // it.
    if (imageProvider_ && columnCount() > 0) {
        const int image = imageProvider_(node);
        // The image goes only on the first column visible at this moment; hiding that column later
        // does not move it.
        for (int c = 0; c < columnCount(); ++c)
            if (!isColumnHidden(c)) {
                node->setIcon(c, ImageLists::Common(image));
                node->setData(c, ImageIndexRole, image);
                break;
            }
    }
}

int TreeList::NodeImage(const QTreeWidgetItem* node)
{
    // Every column is searched, because the image sits in whichever column was first visible when
    // the node got it.
    for (int c = 0; c < node->columnCount(); ++c) {
        const QVariant image = node->data(c, ImageIndexRole);
        if (image.isValid()) return image.toInt();
    }
    return -1;
}

void TreeList::SetNodeText(QTreeWidgetItem* node, const QString& columnName, const QString& text)
{
    const int column = ColumnByName(columnName);
    if (column >= 0) node->setText(column, text);
}

QString TreeList::NodeText(const QTreeWidgetItem* node, const QString& columnName) const
{
    const int column = ColumnByName(columnName);
    // A null node or an unknown column name both give an empty string.
    return column >= 0 && node ? node->text(column) : QString();
}

int TreeList::Level(const QTreeWidgetItem* node)
{
    int level = 0;
    // Counts ancestors: a top-level node gets 0, its child 1, and a null node 0.
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

void TreeList::BeginUpdate()
{
    // Only the outermost BeginUpdate turns painting off; nested calls only count.
    if (updating_++ == 0) setUpdatesEnabled(false);
}

void TreeList::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored rather than letting the counter go
    // below zero.
    if (updating_ > 0 && --updating_ == 0) setUpdatesEnabled(true);
}

void TreeList::ClearNodes() { clear(); }

void TreeList::BestFit()
{
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c)) resizeColumnToContents(c);
}

void TreeList::SetGridLines(bool on)
{
    if (on == gridLines_) return;
    gridLines_ = on;
    auto* old = itemDelegate();
    setItemDelegate(on ? static_cast<QAbstractItemDelegate*>(new GridLineDelegate(this)) : new QStyledItemDelegate(this));
    // The old delegate is deleted only if this view owns it. deleteLater waits until the current
    // event is done, in case the view is still using it.
    if (old && old->parent() == this) old->deleteLater();
}

void TreeList::focusInEvent(QFocusEvent* event)
{
    // With a node already current, the normal handling applies. Otherwise the item view's handler
    // is skipped, since it can make a node current, and only the viewport is repainted.
    if (currentItem()) {
        QTreeWidget::focusInEvent(event);
        return;
    }
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}
