/*
 * A tool window, deleted on close, that lists each added column as a checkable item holding its
 * column number in Qt::UserRole; checking or unchecking an item emits VisibilityChanged with that
 * number.
 */
#include "ColumnChooser.h"
#include <QListWidget>
#include <QVBoxLayout>

ColumnChooser::ColumnChooser(QWidget* parent) : QDialog(parent, Qt::Tool), list_(new QListWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("选择列"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    resize(200, 300);
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        emit VisibilityChanged(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
}

void ColumnChooser::AddColumn(int column, const QString& caption, bool visible)
{
    // Blocked so that creating the item and setting its first check state emit no
    // VisibilityChanged.
    const QSignalBlocker blocker(list_);
    auto* item = new QListWidgetItem(caption, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, column);
}
