/*
 * Turns menus, tree lists, widgets, layouts and the focus chain into plain lines of text for tests
 * to compare. Menu applies Item to each action in order, and ReadingOrder walks a layout and its
 * nested layouts, sorting grid cells by position before writing each widget with Widget. TabOrder
 * follows nextInFocusChain from a start widget. No state is kept between calls.
 */
#include "LayoutDump.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/TreeList.h"
#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidgetItemIterator>
#include <algorithm>

namespace LayoutDump {

QString Item(const QAction* action)
{
    // Separators are handled first, so they never reach the name and text formatting below.
    if (action->isSeparator()) return QStringLiteral("—");
    // A sub-menu's own action has no name; a named item may carry a drop-down menu.
    if (const QMenu* menu = action->menu(); menu && action->objectName().isEmpty())
        return QStringLiteral("▸") + menu->objectName() + u' ' + menu->title();
    QString line = action->objectName() + u' ' + action->text();
    // The image index is added only when IndexOf finds one (0 or more): an action "save" with text
    // "Save" and image 3 gives "save Save (3)".
    if (const int image = ImageLists::IndexOf(action); image >= 0) line += QStringLiteral(" (%1)").arg(image);
    if (!action->isVisible()) line += QStringLiteral(" [hidden]");
    return line;
}

QStringList Menu(const QMenu* menu)
{
    QStringList lines;
    for (const QAction* a : menu->actions()) lines << Item(a);
    return lines;
}

QStringList Tree(const TreeList* tree)
{
    QStringList lines;
    // QTreeWidgetItemIterator needs a non-const tree, hence the cast; it visits parents before
    // their children, so each node's line follows its parent's.
    for (QTreeWidgetItemIterator it(const_cast<TreeList*>(tree)); *it; ++it) {
        QStringList parts{tree->NodeText(*it, QStringLiteral("colCaption")), tree->NodeText(*it, QStringLiteral("colID"))};
        // The type field is added only when present, so a node without a type gets no blank field.
        if (const QString type = tree->NodeText(*it, QStringLiteral("colType")); !type.isEmpty()) parts << type;
        parts << QStringLiteral("(%1)").arg(TreeList::NodeImage(*it));
        // A node at level 2 with caption "Cash", id 7 and image 4 gives ". . Cash 7 (4)".
        lines << QStringLiteral(". ").repeated(TreeList::Level(*it)) + parts.join(u' ');
    }
    return lines;
}

QString Widget(const QWidget* widget)
{
    if (!widget) return QStringLiteral("(none)");
    QString caption;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) caption = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) caption = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) caption = group->title();
    // An unnamed widget ignores its caption and lists its named direct children, skipping Qt's
    // internal "qt_" ones; with no named child it gives "[]".
    if (widget->objectName().isEmpty()) {
        QStringList names;
        for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_"))) names << child->objectName();
        return u'[' + names.join(u' ') + u']';
    }
    return caption.isEmpty() ? widget->objectName() : widget->objectName() + u' ' + caption;
}

QStringList ReadingOrder(const QLayout* layout)
{
    QList<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    for (int i = 0; i < layout->count(); ++i) {
        // Non-grid layouts keep row = index and column 0, so the sort leaves box order unchanged;
        // the span values are only required out parameters.
        int row = i, column = 0, rowSpan, columnSpan;
        if (auto* grid = qobject_cast<const QGridLayout*>(layout))
            const_cast<QGridLayout*>(grid)->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.append({{row, column}, layout->itemAt(i)});
    }
    // Pairs compare row first and then column, so (0,1) comes before (1,0); the stable sort keeps
    // items with equal positions in layout order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList cells;
    for (const auto& [cell, item] : items) {
        // A nested layout's cells are merged into this list in place; items that are neither a
        // layout nor a widget, such as spacers, are skipped.
        if (item->layout()) cells << ReadingOrder(item->layout());
        else if (item->widget()) cells << Widget(item->widget());
    }
    return cells;
}

QStringList TabOrder(QWidget* first, int count)
{
    auto name = [](const QWidget* w) {
        const QWidget* parent = w->parentWidget();
        return parent && parent->focusProxy() == w ? parent->objectName() : w->objectName();
    };
    QStringList names;
    // Starting at the focus proxy makes the first entry the widget Tab actually focuses, which the
    // name lambda maps back to its composite.
    QWidget* w = first->focusProxy() ? first->focusProxy() : first;
    for (int i = 0; i < count; ++i) {
        names << name(w);
        // Stepping at least once before testing keeps a widget from being counted twice; widgets
        // without Tab focus are passed over.
        do w = w->nextInFocusChain();
        while ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus);
    }
    return names;
}

}  // namespace LayoutDump
