/*
 * Builds the main window's menu bar, the asset list's pop-up, the report drop-down and the
 * large-button toolbar around one table of named QActions, so an item shown in several menus is a
 * single action. The form finds items by name with Item, attaches handlers with Bind and redirects
 * items to its own actions with Link; Command then returns the linked action if there is one.
 * MakeItem creates every item disabled, and toolbar buttons and linked items copy their leader's
 * enabled state through FollowEnabled. The constructor must finish before any Bind or Link,
 * because both look items up and throw on unknown names.
 */
#include "uMainMenus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

namespace {
// An entry with a null name is drawn as a separator. AddEntries checks only the name.
constexpr TMainMenus::Entry Separator{nullptr, nullptr, -1};
using Entry = TMainMenus::Entry;
}  // namespace

// Parented to the window, so the menus object is deleted with it. The search and report menus are
// built first because the pop-up reuses those same QMenu objects.
TMainMenus::TMainMenus(QMainWindow* window) : QObject(window), window_(window)
{
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    QMenu* search = BuildSearchMenu(bar);
    QMenu* report = BuildReportMenu(bar);
    // mainMenus_ holds the system, asset, search and report menus, then tools and help, and
    // MenuCaptions returns their titles in this order.
    mainMenus_ = {BuildSystemMenu(bar), BuildAssetMenu(bar, QStringLiteral("资产管理")), search, report};

    QMenu* tools = new QMenu(QStringLiteral("常用工具"), bar);
    tools->setObjectName(QStringLiteral("dxBarSubItem2"));
    tools->addAction(MakeItem(QStringLiteral("dxbbCacle"), QStringLiteral("计算器"), -1));
    tools->addAction(MakeItem(QStringLiteral("dxbbNotePad"), QStringLiteral("记事本"), 92));
    tools->addAction(MakeItem(QStringLiteral("dxbbYear"), QStringLiteral("万年历"), -1));
    mainMenus_ << tools;

    QMenu* help = new QMenu(QStringLiteral("关于"), bar);
    help->setObjectName(QStringLiteral("dxbbSubHelp"));
    help->addAction(MakeItem(QStringLiteral("dxbbOnLineAsk"), QStringLiteral("在线咨询"), -1));
    help->addSeparator();
    help->addAction(MakeItem(QStringLiteral("dxbbAccessWeb"), QStringLiteral("官方网站"), -1));
    help->addAction(MakeItem(QStringLiteral("dxbbAbout"), QStringLiteral("关于"), -1));
    mainMenus_ << help;
    for (QMenu* m : mainMenus_) bar->addMenu(m);

    // The asset list's pop-up: the asset items, then the main menu's report and query submenus.
    dxBarPopupMenu1 = BuildAssetMenu(window, QString());
    dxBarPopupMenu1->setObjectName(QStringLiteral("dxBarPopupMenu1"));
    dxBarPopupMenu1->addSeparator();
    // The same report and search QMenu objects now appear both on the menu bar and in the pop-up.
    dxBarPopupMenu1->addMenu(report);
    dxBarPopupMenu1->addSeparator();
    dxBarPopupMenu1->addMenu(search);

    // The drop-down must exist before BuildToolbar attaches it to the report button.
    dxBarPopupMenu2 = BuildReportDropDown(window);
    BuildToolbar(window);
}

// The first call for a name decides the action. Later calls with another caption or image get the
// existing action unchanged.
QAction* TMainMenus::MakeItem(const QString& name, const QString& caption, int image)
{
    // One action per item, shared by every menu that shows it.
    if (QAction* existing = items_.value(name)) return existing;
    auto* action = new QAction(caption, window_);
    action->setObjectName(name);
    if (image >= 0) ImageLists::SetCommon(action, image);
    action->setEnabled(false);
    items_.insert(name, action);
    return action;
}

template <size_t N>
void TMainMenus::AddEntries(QMenu* menu, const Entry (&entries)[N])
{
    for (const Entry& e : entries) {
        if (!e.name) menu->addSeparator();
        else menu->addAction(MakeItem(QLatin1String(e.name), QString::fromUtf8(e.caption), e.image));
    }
}

QAction* TMainMenus::Item(const QString& name) const
{
    QAction* action = items_.value(name);
    // Throws instead of returning null, so a misspelt name in Bind, Link or ClickItem fails
    // immediately.
    if (!action) throw std::out_of_range(("unknown menu item " + name).toStdString());
    return action;
}

// The handler runs inside Guarded. The connection uses the action as its context, so it ends with
// the action. Passing enable as false leaves the current state unchanged, and binding the same
// name twice runs both handlers.
void TMainMenus::Bind(const QString& name, std::function<void()> handler, bool enable)
{
    QAction* action = Item(name);
    connect(action, &QAction::triggered, action, [handler = std::move(handler)] { Guarded(handler); });
    if (enable) action->setEnabled(true);
}

// Records the link so Command can return the form's action, makes the item follow that action's
// enabled state, and forwards the item's trigger to it.
void TMainMenus::Link(const QString& name, QAction* action)
{
    QAction* item = Item(name);
    links_.insert(name, action);
    FollowEnabled(item, action);
    connect(item, &QAction::triggered, action, [action] { action->trigger(); });
}

QAction* TMainMenus::Command(const QString& name) const
{
    QAction* action = links_.value(name);
    return action ? action : Item(name);
}

// Copies the leader's enabled state now, then again on every changed signal of the leader. The
// follower is the connection's context, so the link ends when the follower is destroyed.
void TMainMenus::FollowEnabled(QAction* follower, QAction* leader)
{
    follower->setEnabled(leader->isEnabled());
    connect(leader, &QAction::changed, follower, [follower, leader] { follower->setEnabled(leader->isEnabled()); });
}

QStringList TMainMenus::MenuCaptions() const
{
    QStringList captions;
    for (QMenu* m : mainMenus_) captions << m->title();
    return captions;
}

QMenu* TMainMenus::BuildSystemMenu(QWidget* parent)
{
    static const Entry entries[] = {
        {"dxbbCompany", "单位信息", -1}, Separator,
        {"dxBarButton1", "操作员管理", 72}, {"dxBarButton3", "修改密码", 93}, Separator,
        {"dxbbBakDb", "数据库备份", 50}, {"dxBarButton2", "数据库恢复", 16}, Separator,
        {"dxbbDicData", "数据字典维护", -1}, {"dxbbZCType", "资产分类", -1}, {"dxbbDepAndPerson", "部门管理", -1},
        {"dxbbEmpolyee", "部门员工管理", -1}, Separator,
        {"dxBarButton4", "系统初始化", -1}, Separator,
        {"dxbbLockSys", "锁定系统", -1}, {"dxBarButton5", "退出系统", 91},
    };
    auto* menu = new QMenu(QStringLiteral("系统设置"), parent);
    menu->setObjectName(QStringLiteral("dxbbSubSysSet"));
    AddEntries(menu, entries);
    return menu;
}

QMenu* TMainMenus::BuildAssetMenu(QWidget* parent, const QString& caption)
{
    // The entries are static and built once. Both calls add the same shared actions.
    static const Entry entries[] = {
        {"dxbbZheJiuMng", "计提折旧", 81}, Separator,
        {"dxbbNewZC", "增加资产", 74}, {"dxbbCopyZC", "复制资产增加", -1}, Separator,
        {"dxbbModifyZC", "修改资产", 36}, {"dxbbPLModify", "批量修改资产", -1}, Separator,
        {"dxbbDeleteZC", "删除资产", 10}, {"dxbbPLDelete", "批量删除资产(可多选)", -1}, Separator,
        {"dxbbZCClear", "资产清理", -1}, Separator,
        {"dxbbJieCHu", "借出", 64}, {"dxbbGuiHuan", "归还", 67}, Separator,
        {"dxbbDiaoBo", "转移", -1}, {"dxbbWeiXiu", "维修", -1}, Separator,
        {"dxbbImportExcel", "导入资产", 67}, {"dxbbExport", "导出资产", 64},
    };
    auto* menu = new QMenu(caption, parent);
    // The pop-up copy, with an empty caption, gets its object name from the constructor instead.
    if (!caption.isEmpty()) menu->setObjectName(QStringLiteral("dxbbSubZC"));
    AddEntries(menu, entries);
    // Hiding the shared action hides it in both the menu bar and the pop-up.
    Item(QStringLiteral("dxbbImportExcel"))->setVisible(false);  // held by the menus but never shown
    return menu;
}

QMenu* TMainMenus::BuildReportMenu(QWidget* parent)
{
    static const Entry entries[] = {
        {"btnReportBiaoQian", "打印固定资产标签报表", 94}, Separator,
        {"btnReportAssetList", "固定资产基本信息", -1}, {"btnReportAssetDetailInfo", "固定资产详细信息", -1}, Separator,
        {"btnReportByDep", "固定资产统计（按部门分组）", 85}, {"btnReportByClass", "固定资产统计（按分类）", -1}, Separator,
        {"btnReportDesgin", "报表设计管理", 90},
    };
    auto* menu = new QMenu(QStringLiteral("报表管理"), parent);
    menu->setObjectName(QStringLiteral("dxbbSubReportPrint"));
    AddEntries(menu, entries);
    return menu;
}

// Has the same items as the report menu but no separator between the list reports and the
// statistics, and no title.
QMenu* TMainMenus::BuildReportDropDown(QWidget* parent)
{
    static const Entry entries[] = {
        {"btnReportBiaoQian", "打印固定资产标签报表", 94}, Separator,
        {"btnReportAssetList", "固定资产基本信息", -1}, {"btnReportAssetDetailInfo", "固定资产详细信息", -1},
        {"btnReportByDep", "固定资产统计（按部门分组）", 85}, {"btnReportByClass", "固定资产统计（按分类）", -1}, Separator,
        {"btnReportDesgin", "报表设计管理", 90},
    };
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("dxBarPopupMenu2"));
    AddEntries(menu, entries);
    return menu;
}

QMenu* TMainMenus::BuildSearchMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("查询管理"), parent);
    menu->setObjectName(QStringLiteral("dxbbSubSearch"));
    menu->addAction(MakeItem(QStringLiteral("btnSearchMng"), QStringLiteral("查询模块"), 70));
    return menu;
}

// Created here, not by MakeItem, so the button is added to items_ under its own name and can be
// bound like any other item. It starts with the enabled state of the item named by clicks, so
// clicks must already exist.
void TMainMenus::AddLargeButton(const QString& name, const QString& caption, int image, const QString& clicks)
{
    // The button's own handler clicks the item; the button is enabled with the item.
    auto* button = new QAction(caption, window_);
    button->setObjectName(name);
    ImageLists::SetLarge(button, image);
    FollowEnabled(button, Item(clicks));
    items_.insert(name, button);
    dxBarManager1Bar2->addAction(button);
}

void TMainMenus::BuildToolbar(QMainWindow* window)
{
    dxBarManager1Bar2 = new QToolBar(QStringLiteral("工具栏"), window);
    dxBarManager1Bar2->setObjectName(QStringLiteral("dxBarManager1Bar2"));
    dxBarManager1Bar2->setMovable(false);
    dxBarManager1Bar2->setFloatable(false);
    dxBarManager1Bar2->setIconSize(QSize(32, 32));
    dxBarManager1Bar2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Turns off the main window's default context menu, which would otherwise list its toolbars.
    window->setContextMenuPolicy(Qt::NoContextMenu);
    window->addToolBar(Qt::TopToolBarArea, dxBarManager1Bar2);

    AddLargeButton(QStringLiteral("dxBarLargeButton1"), QStringLiteral("资产分类"), 16, QStringLiteral("dxbbZCType"));
    dxBarManager1Bar2->addSeparator();
    AddLargeButton(QStringLiteral("dxBarLargeButton2"), QStringLiteral("新增资产"), 23, QStringLiteral("dxbbNewZC"));
    AddLargeButton(QStringLiteral("dxBarLargeButton3"), QStringLiteral("修改资产"), 76, QStringLiteral("dxbbModifyZC"));
    AddLargeButton(QStringLiteral("dxBarLargeButton4"), QStringLiteral("删除"), 84, QStringLiteral("dxbbDeleteZC"));
    dxBarManager1Bar2->addSeparator();
    AddLargeButton(QStringLiteral("dxBarLargeButton5"), QStringLiteral("计提折旧"), 5, QStringLiteral("dxbbZheJiuMng"));
    AddLargeButton(QStringLiteral("dxBarLargeButton6"), QStringLiteral("清理资产"), 21, QStringLiteral("dxbbZCClear"));
    AddLargeButton(QStringLiteral("dxBarLargeButton7"), QStringLiteral("借出"), 18, QStringLiteral("dxbbJieCHu"));
    AddLargeButton(QStringLiteral("dxBarLargeButton8"), QStringLiteral("归还"), 51, QStringLiteral("dxbbGuiHuan"));

    // 报表统计 prints the labels; its arrow opens the report drop-down.
    auto* report = MakeItem(QStringLiteral("dxBarLargeButton9"), QStringLiteral("报表统计"), -1);
    ImageLists::SetLarge(report, 70);
    report->setMenu(dxBarPopupMenu2);
    dxBarManager1Bar2->addAction(report);
    // widgetForAction gives the tool button created for the action. MenuButtonPopup lets the
    // button itself trigger the action while its arrow opens the drop-down; if the cast fails, the
    // popup mode is left as it was.
    dxBarLargeButton9 = qobject_cast<QToolButton*>(dxBarManager1Bar2->widgetForAction(report));
    if (dxBarLargeButton9) dxBarLargeButton9->setPopupMode(QToolButton::MenuButtonPopup);

    dxBarManager1Bar2->addSeparator();
    AddLargeButton(QStringLiteral("btnOnLineAsk"), QStringLiteral("在线咨询"), 6, QStringLiteral("dxbbOnLineAsk"));
    dxBarManager1Bar2->addSeparator();
    // The exit button follows dxBarButton5, which BindCommands links to the exit action.
    AddLargeButton(QStringLiteral("dxBarLargeButton10"), QStringLiteral("退出系统"), 22, QStringLiteral("dxBarButton5"));
}
