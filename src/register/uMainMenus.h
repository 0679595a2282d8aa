#pragma once
#include <QHash>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QMainWindow;
class QToolBar;
class QToolButton;

// The main window's main menu "主菜单", its large-button toolbar "工具栏" and the pop-up menus of
// the asset list and of the report button. Items are addressed by their component names; an item
// gets enabled when a handler is bound to it.
class TMainMenus : public QObject {
    Q_OBJECT
public:
    explicit TMainMenus(QMainWindow* window);

    QAction* Item(const QString& name) const;  // throws std::out_of_range for an unknown name
    // Binds the handler (run guarded) and enables the item, unless enable is false.
    void Bind(const QString& name, std::function<void()> handler, bool enable = true);
    // Puts the item on the action: a click runs the action, and the item is enabled with it.
    void Link(const QString& name, QAction* action);
    // What the item runs: the action it is on, else the item itself.
    QAction* Command(const QString& name) const;
    QStringList MenuCaptions() const;  // the main menu's submenus, left to right

    QToolBar* dxBarManager1Bar2;   // the toolbar "工具栏"
    QMenu* dxBarPopupMenu1;        // the asset list's pop-up menu
    QMenu* dxBarPopupMenu2;        // the drop-down of 报表统计
    QToolButton* dxBarLargeButton9;

    struct Entry {
        const char* name;     // component name; nullptr for a separator
        const char* caption;
        int image;            // small image index, -1 for none
    };

private:
    QAction* MakeItem(const QString& name, const QString& caption, int image);
    QMenu* BuildSystemMenu(QWidget* parent);
    QMenu* BuildAssetMenu(QWidget* parent, const QString& caption);
    QMenu* BuildReportMenu(QWidget* parent);
    QMenu* BuildSearchMenu(QWidget* parent);
    QMenu* BuildReportDropDown(QWidget* parent);
    template <size_t N>
    void AddEntries(QMenu* menu, const Entry (&entries)[N]);
    void BuildToolbar(QMainWindow* window);
    void AddLargeButton(const QString& name, const QString& caption, int image, const QString& clicks);
    static void FollowEnabled(QAction* follower, QAction* leader);

    QMainWindow* window_;
    QHash<QString, QAction*> items_;
    QList<QMenu*> mainMenus_;
    QHash<QString, QAction*> links_;
};
