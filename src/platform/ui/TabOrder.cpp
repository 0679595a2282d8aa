/*
 * Walks a form's layout tree depth first and collects each visible widget that takes Tab focus, or
 * its focus proxy, into one chain in reading order. It then links each neighbouring pair of the
 * chain with QWidget::setTabOrder. Grid items are visited sorted by cell. A tab widget's pages are
 * walked right after the tab widget. A widget with a focus proxy is not descended into.
 */
#include "TabOrder.h"
#include <QGridLayout>
#include <QLayout>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace {

void CollectLayout(QLayout* layout, QList<QWidget*>& chain);

void CollectWidget(QWidget* widget, QList<QWidget*>& chain)
{
    if (!widget || widget->isHidden()) return;
    QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    // The contains check keeps a proxy that is shared by several widgets, or reached twice, in the
    // chain only once.
    if ((target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !chain.contains(target)) chain << target;
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // The pages that are not on show are hidden, so their layouts are walked directly instead
        // of through CollectWidget, which would skip them.
        for (int i = 0; i < tabs->count(); ++i) CollectLayout(tabs->widget(i)->layout(), chain);
        return;
    }
    if (!widget->focusProxy()) CollectLayout(widget->layout(), chain);
}

void CollectItem(QLayoutItem* item, QList<QWidget*>& chain)
{
    if (item->widget()) CollectWidget(item->widget(), chain);
    else if (item->layout()) CollectLayout(item->layout(), chain);
}

void CollectLayout(QLayout* layout, QList<QWidget*>& chain)
{
    if (!layout) return;
    QList<int> order;
    for (int i = 0; i < layout->count(); ++i) order << i;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        auto cell = [grid](int index) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return std::pair{row, column};
        };
        // Items are sorted by their top-left cell, row first. stable_sort keeps the layout's own
        // order among items that start in the same cell.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
    }
    for (int i : order) CollectItem(layout->itemAt(i), chain);
}

}  // namespace

void SetTabOrderByLayout(QWidget* form)
{
    QList<QWidget*> chain;
    CollectLayout(form->layout(), chain);
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}
