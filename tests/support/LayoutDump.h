#pragma once
#include <QStringList>

class QAction;
class QMenu;
class QWidget;
class TreeList;

// Writes what a form shows as lines of text that a test compares with a table:
//   an item       "name caption (image)", "[hidden]" appended when it is not shown
//   a sub-menu    "▸name caption"
//   a separator   "—"
//   a tree node   ". . caption id type (image)", one ". " per level
//   a widget      "name caption"; a frame without a name shows its named children "[a b]"
namespace LayoutDump {
QString Item(const QAction* action);
QStringList Menu(const QMenu* menu);
QStringList Tree(const TreeList* tree);
QString Widget(const QWidget* widget);
// The widgets' names in their tab order from the first, as far as the chain stays inside parent.
QStringList TabOrder(const QWidget* first, const QWidget* parent);
}
