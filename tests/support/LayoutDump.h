#pragma once
#include <QStringList>

class QAction;
class QLayout;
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
// The widgets of a layout and its nested layouts in reading order: grid cells row by row, left to
// right, box layouts in their order; each as Widget() writes it.
QStringList ReadingOrder(const QLayout* layout);
// The names of the next count widgets that Tab reaches from the first (itself included); an
// editor that is the focus proxy of a composite one shows the composite's name.
QStringList TabOrder(QWidget* first, int count);
}
