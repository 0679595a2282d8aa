// Every window the program opens from its menus fits a 1024×768 screen: it lies within the
// screen's free room, frame included, and its buttons and scroll bars lie within it. Run on an
// offscreen screen of that size (screen-1024x768.json).
#include "AppDialogs.h"
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/WindowRules.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainMenus.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// Gives the class name and object name that label every problem line.
QString Describe(const QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Inside a scroll area's viewport a widget may lie beyond the window: it is scrolled to.
bool Scrolled(const QWidget* w, const QWidget* window)
{
    // Walks up from the widget's parent and stops at the window. It answers true as soon as some
    // ancestor is the viewport of its parent QAbstractScrollArea.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// What of the window lies beyond the screen or beyond the window itself, or is squeezed below the
// least size it needs.
QStringList Overflows(QWidget* window)
{
    QStringList found;
    // The available geometry is the screen without the room that the system reserves, such as
    // panels.
    const QRect room = window->screen()->availableGeometry();
    // The frame's thickness on each side is the distance between the frame geometry and the client
    // geometry. For example, a client left edge of 10 inside a frame left edge of 5 gives a left
    // margin of 5.
    const QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                         window->geometry().top() - window->frameGeometry().top(),
                         window->frameGeometry().right() - window->geometry().right(),
                         window->frameGeometry().bottom() - window->geometry().bottom());
    // For example, a minimum size hint of 1000×700 with margins of 4 on the left, 30 on top, 4 on
    // the right and 4 at the bottom needs 1008×734 including the frame.
    const QSize needs = window->minimumSizeHint().grownBy(frame);
    if (needs.width() > room.width() || needs.height() > room.height())
        found << QStringLiteral("%1 needs %2×%3").arg(Describe(window)).arg(needs.width()).arg(needs.height());
    if (!room.contains(window->frameGeometry()))
        found << QStringLiteral("%1 at %2,%3 %4×%5")
                     .arg(Describe(window))
                     .arg(window->frameGeometry().x())
                     .arg(window->frameGeometry().y())
                     .arg(window->frameGeometry().width())
                     .arg(window->frameGeometry().height());
    // Only buttons and scroll bars are checked part by part.
    QList<QWidget*> parts;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) parts << b;
    for (QScrollBar* s : window->findChildren<QScrollBar*>()) parts << s;
    for (QWidget* part : parts) {
        // Hidden parts are skipped. So are parts of another top-level window, which are checked
        // when that window is visited, and parts that can be scrolled to.
        if (!part->isVisibleTo(window) || part->window() != window || Scrolled(part, window)) continue;
        const QRect at(part->mapTo(window, QPoint(0, 0)), part->size());
        if (!window->rect().contains(at)) found << QStringLiteral("%1 in %2").arg(Describe(part), Describe(window));
        // Only the width is checked against the part's minimum size hint.
        if (part->width() < part->minimumSizeHint().width())
            found << QStringLiteral("%1 squeezed in %2").arg(Describe(part), Describe(window));
    }
    return found;
}

// The preview's 关闭 and the page's vertical scroll bar show within the window.
QStringList PreviewOverflows(QWidget* window)
{
    // Any window other than a ReportPreview gives no problems, so Visit can call this on every
    // dialog it meets.
    auto* preview = qobject_cast<ReportPreview*>(window);
    if (!preview) return {};
    auto* close = preview->findChild<QAbstractButton*>(QStringLiteral("btnClose"));
    QScrollBar* bar = preview->findChild<QScrollArea*>(QStringLiteral("scrollPages"))->verticalScrollBar();
    QStringList found;
    // Unlike Overflows, a hidden close button or scroll bar counts as a problem here, because
    // these two must actually show.
    for (QWidget* part : {static_cast<QWidget*>(close), static_cast<QWidget*>(bar)})
        if (!part->isVisible() || !window->rect().contains(QRect(part->mapTo(window, QPoint(0, 0)), part->size())))
            found << QStringLiteral("%1 not shown in the preview").arg(Describe(part));
    return found;
}

// Presses the command of that name in the window: an action, or else a button. "node=ID" chooses
// the node of that ID in the window's tree first.
bool Press(QWidget* window, QString name)
{
    if (name.startsWith(QLatin1String("node="))) {
        // For example, "node=2 actNew" gives the id "2" and leaves "actNew" as the command to
        // press.
        const QString id = name.section(u' ', 0, 0).mid(5);
        name = name.section(u' ', 1);
        auto* tree = window->findChild<TreeList*>();
        if (!tree) return false;
        // Every item whose colID or col_ID text equals the id becomes current, so the last match
        // wins. If nothing matches, the current item stays as it was.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (const QString& column : {QStringLiteral("colID"), QStringLiteral("col_ID")})
                if (tree->NodeText(*it, column) == id) tree->setCurrentItem(*it);
    }
    // An action is preferred over a button of the same object name.
    if (auto* action = window->findChild<QAction*>(name)) {
        action->trigger();
        return true;
    }
    if (auto* button = window->findChild<QAbstractButton*>(name)) {
        button->click();
        return true;
    }
    return false;
}

// If close() leaves the window visible, done(0) ends the dialog and its modal loop anyway.
void CloseDialog(QWidget* w)
{
    w->close();
    if (w->isVisible()) static_cast<QDialog*>(w)->done(0);
}

// Checks the dialog that opened, then opens the next one of the path from it.
void Visit(QWidget* dialog, QStringList path, QStringList& problems, QStringList& visited)
{
    if (!QTest::qWaitForWindowExposed(dialog)) problems << QStringLiteral("%1 not shown").arg(Describe(dialog));
    // Class names are recorded in the order met, and the test compares them with its expected
    // list.
    visited << QString::fromLatin1(dialog->metaObject()->className());
    problems << Overflows(dialog) << PreviewOverflows(dialog);
    if (!path.isEmpty()) {
        const QString next = path.takeFirst();
        // The watch is set before the press, so the dialog that the command opens is visited while
        // it runs modally. That visit goes on with its own copy of the rest of the path, and the
        // dialog is closed before Press returns.
        auto watch = OnNextModal([&, path](QWidget* w) { Visit(w, path, problems, visited); });
        if (!Press(dialog, next)) problems << QStringLiteral("no %1 in %2").arg(next, Describe(dialog));
    }
    CloseDialog(dialog);
}

}  // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowRules> rules;

private slots:
    void initTestCase()
    {
        // Checks the screen size first, so that every check below is measured against 1024×768.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
        rules = std::make_unique<WindowRules>(*qApp);
    }
    void cleanupTestCase() { rules.reset(); }

    // The main menu's item, then the commands pressed in each dialog that opens, and the windows
    // that are met on the way.
    void windowsFitTheScreen_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("windows");
        // The first entry of a path names a main-menu item. Each later entry is a command for the
        // dialog reached so far, and "windows" lists the class names expected in order.
        const auto row = [](const char* name, const QStringList& path, const QStringList& windows) {
            QTest::newRow(name) << path << windows;
        };
        row("增加资产", {"dxbbNewZC"}, {"TAddasset"});
        row("修改资产", {"dxbbModifyZC"}, {"TAddasset"});
        row("批量修改资产", {"dxbbPLModify"}, {"TBatchModifyAsset"});
        row("计提折旧", {"dxbbZheJiuMng"}, {"TzcGetOld"});
        row("转移 and its voucher", {"dxbbDiaoBo", "btnPrint"}, {"TMoveAsset", "ReportPreview"});
        row("资产清理", {"dxbbZCClear"}, {"TAssetClear"});
        row("维修", {"dxbbWeiXiu"}, {"TWeiXiuAsset"});
        row("借出", {"dxbbJieCHu"}, {"TLendAsset"});
        row("归还", {"dxbbGuiHuan"}, {"TBackAsset"});
        row("操作员管理", {"dxBarButton1", "actNew"}, {"TCaozuoYuan", "TAddCaoZuoYuan"});
        row("修改密码", {"dxBarButton3"}, {"TModifyPassword"});
        row("数据库备份", {"dxbbBakDb"}, {"TbakDB"});
        row("数据库恢复", {"dxBarButton2"}, {"TRestoreDB"});
        row("系统初始化", {"dxBarButton4"}, {"TSysInit"});
        row("单位信息", {"dxbbCompany"}, {"TCompanyInfo"});
        row("数据字典维护", {"dxbbDicData", "node=1 dxbbNew"}, {"TDictory", "TAddDic"});
        row("资产分类", {"dxbbZCType", "node=2 actNew"}, {"TAssetType", "TAddNode"});
        row("部门管理", {"dxbbDepAndPerson", "node=2 actNew"}, {"TDepInfo", "TAddNode"});
        row("部门员工管理", {"dxbbEmpolyee", "node=2 actNew"}, {"TEmployee", "TAddEmployee"});
        row("关于", {"dxbbAbout"}, {"Tfrmabout"});
        row("在线咨询", {"dxbbOnLineAsk"}, {"Tfrm_OnLineAsk"});
        row("查询模块", {"btnSearchMng"}, {"TfrmStampCollect"});
        row("报表设计管理 and its designer", {"btnReportDesgin", "node=2 btnDesign"}, {"TReportDesign", "ReportDesigner"});
        row("报表设计管理 and its preview", {"btnReportDesgin", "node=2 btnPriew"}, {"TReportDesign", "ReportPreview"});
        row("标签报表", {"btnReportBiaoQian"}, {"ReportPreview"});
        row("基本信息报表", {"btnReportAssetList"}, {"ReportPreview"});
        row("统计报表（按部门）", {"btnReportByDep"}, {"ReportPreview"});
    }
    void windowsFitTheScreen()
    {
        QFETCH(QStringList, path);
        QFETCH(QStringList, windows);
        MainWindowFixture f;
        RegisterDialogs(*f.form);
        // Adds department 2 under department 1, so the department rows' "node=2" step finds a
        // node.
        f.folder.Exec({QStringLiteral("insert into Dep(ID,PID,Caption) values(2,1,'文印室')")});
        // Copies the shipped .rmf reports into the folder's Report directory for the report rows.
        // QFile::copy fails if the target already exists.
        const QDir shipped(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports"));
        for (const QString& name : shipped.entryList({QStringLiteral("*.rmf")}, QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), f.folder.File(QStringLiteral("Report/") + name)));
        f.form->tvMain->SelectAll();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        // The main window itself is checked too, and its problems head the list.
        QStringList problems = Overflows(f.form.get());
        QStringList visited;
        {
            const QString item = path.takeFirst();
            auto watch = OnNextModal([&](QWidget* w) { Visit(w, path, problems, visited); });
            f.form->Menus->Item(item)->trigger();
        }
        // On failure, the message also shows the prompt texts, which tell why a path stopped
        // early.
        QVERIFY2(visited == windows, qPrintable(visited.join(u',') + u' ' + f.prompts.Texts().join(u'|')));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
