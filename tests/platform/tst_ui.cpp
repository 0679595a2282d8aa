/*
 * Checks the program's interface helpers by building real widgets on the stack, driving them with
 * synthetic key, mouse and clipboard events, and reading back texts, signal counts and prompt
 * messages. The areas covered are error guarding and the wait cursor, date formats, the Chinese
 * locale and Qt's file dialog, image lists, tab order, key handling in button edits and dialogs,
 * window fitting, and the date, width-limited and one-line text editors. Where the code under test
 * would show a message box, a ScriptedPrompts object collects the messages instead, so no test
 * blocks on a modal box. The date-edit tests share DateBoxWindow, which gives them a focused box
 * and a command button to click away to.
 */
#include "LayoutDump.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TypeCharacters.h"
#include "platform/ui/ChineseLocale.h"
#include "platform/ui/Formats.h"
#include "platform/text/PlainText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowRules.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/OneLineEdits.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <QTest>

namespace {

// A date box and a command button below it, the box holding the focus.
struct DateBoxWindow {
    // Owns the box and the button once the constructor's layout reparents them. As the first
    // member it is destroyed last, after the spy, so the spy never outlives the button it watches.
    QWidget window;
    // Created without a parent; it gets one only when the constructor adds it to the layout.
    DateEdit* edit = new DateEdit;
    QPushButton* command = new QPushButton(QStringLiteral("确定"));
    // Counts how often the command's click went through. The date tests use it to tell a click
    // that went on from one dropped after a refused date. It relies on `command` being declared,
    // and so built, before it.
    QSignalSpy clicks{command, &QPushButton::clicked};

    // Adding both widgets to a layout on `window` makes them its children, so `window` deletes
    // them.
    DateBoxWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(command);
    }
    // Returns false when the window never becomes active or the focus never reaches the text.
    // Callers wrap it in QVERIFY. Focus is set only after activation because a widget in an
    // inactive window does not take keyboard focus.
    bool ShowWithFocusInTheBox()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        edit->LineEdit()->setFocus();
        // qWaitFor keeps processing events until the focus change has arrived or its timeout ends.
        return QTest::qWaitFor([this] { return edit->LineEdit()->hasFocus(); });
    }
};

}  // namespace

// QTEST_MAIN runs every private slot in turn, and a slot's `_data` function first, once for each
// of its rows.
class TestUi : public QObject {
    Q_OBJECT
private slots:
    // Guarded returns false when the callable throws and shows the exception's text as one error
    // message. It returns true, with no message, when the callable returns normally.
    void guardedShowsTheMessageAndStops()
    {
        ScriptedPrompts prompts;
        // Stays false only if nothing after the throw ran.
        bool after = false;
        QVERIFY(!Guarded([&] {
            throw std::runtime_error("磁盘已满");
            after = true;
        }));
        QVERIFY(!after);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, QStringLiteral("磁盘已满"));
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        // A call that does not throw adds no message, so the count stays at one.
        QVERIFY(Guarded([] {}));
        QCOMPARE(prompts.messages.size(), 1);
    }

    // Each HourGlass pushes the wait cursor and takes back only its own, also when it ends through
    // an exception. After the outer one ends, the override cursor is gone.
    void hourGlassNestsAndRestores()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            HourGlass outer;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                HourGlass inner;
            }
            // The inner glass has ended, yet the outer one's wait cursor is still there.
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            try {
                // Destroyed while the stack unwinds from the throw below.
                HourGlass thrown;
                throw 1;
            } catch (int) {
            }
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // The patterns use Delphi letters: `mm` after `yyyy` is the month and `nn` is the minutes.
    // Each field is padded to two digits, so 7:08:09 shows as "07:08:09".
    void delphiDateFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << QStringLiteral("yyyy-mm-dd") << QStringLiteral("2024-03-05");
        QTest::newRow("date time") << QStringLiteral("yyyy-mm-dd hh:nn:ss") << QStringLiteral("2024-03-05 07:08:09");
        QTest::newRow("compact") << QStringLiteral("yyyymmddhhnnss") << QStringLiteral("20240305070809");
    }
    void delphiDateFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // Hour, minute and second are 7, 8 and 9, and month and day also differ from each other. A
        // swapped or unpadded field therefore shows up in the text.
        QCOMPARE(Formats::DateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), pattern), expected);
    }

    // Tabs, blanks, CR and LF are cut from both ends; the blank between the letters stays.
    void trimControls() { QCOMPARE(PlainText::TrimControls(QStringLiteral("\t a b \r\n")), QStringLiteral("a b")); }

    // Qt's own dialogs take their dates, sizes and buttons from the default locale and translator.
    void chineseLocaleForQtsOwnDialogs()
    {
        // Sets the default QLocale to zh_CN, so dates in long format carry 年.
        ChineseLocale::Install(*qApp);
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QVERIFY(QLocale().toString(QDate(2024, 3, 5), QLocale::LongFormat).contains(u'年'));
        // "QPlatformTheme" is the translation context of Qt's standard button texts. 取消 coming
        // back shows that a Chinese translator is loaded for Qt's own strings.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    // Qt's file dialog as the program opens it: a folder's type, dates and sizes in Chinese; a
    // type shows its text as written and matches in any letter case.
    void fileDialogSpeaksChinese()
    {
        ChineseLocale::Install(*qApp);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("子目录")));
        QFile file(dir.path() + QStringLiteral("/资产.XLS"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 2048 bytes, which the dialog's size column shows as "2.00 KiB".
        file.write(QByteArray(2048, 'x'));
        // Flushed before the time is set. Otherwise the buffered bytes, written on close, would
        // update the modification time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(21, 14, 34)), QFileDevice::FileModificationTime));
        file.close();
        QStringList types;
        QList<QStringList> rows;
        // The callback runs on the next modal widget, here the dialog OpenFileName opens. It finds
        // the filter box and the list by their inner object names, "fileTypeCombo" and "treeView",
        // so it needs Qt's widget-based dialog.
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The root index is the folder the dialog shows; the rows below it are its entries.
            const QModelIndex root = view->rootIndex();
            const auto names = [&] {
                QStringList shown;
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    shown << view->model()->index(row, 0, root).data().toString();
                return shown;
            };
            // The model shows its rows as it finds them and sorts them in a later event.
            QTRY_COMPARE(names(), (QStringList{"子目录", "资产.XLS"}));
            // The columns are name, size, type and date modified, in that order; the checks below
            // read each one.
            for (int row = 0; row < 2; ++row) {
                QStringList cells;
                for (int column = 0; column < 4; ++column) cells << view->model()->index(row, column, root).data().toString();
                rows << cells;
            }
            // Rejecting the dialog makes OpenFileName return an empty name, as the call below
            // expects.
            dialog->reject();
        });
        // The second filter separates its label from its pattern with '|' and shows only "全部"; the
        // first shows as written. The folder's "资产.XLS" listed under "*.xls" shows the match
        // ignores letter case.
        QVERIFY(CurrentPrompts().OpenFileName(QStringLiteral("打开"), dir.path(), QStringLiteral("Excel(*.xls);;全部|*")).isEmpty());
        QCOMPARE(types, (QStringList{"Excel(*.xls)", "全部"}));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].at(0), QStringLiteral("子目录"));
        QCOMPARE(rows[0].at(2), QStringLiteral("文件夹"));
        QCOMPARE(rows[1].at(0), QStringLiteral("资产.XLS"));
        QCOMPARE(rows[1].at(1), QStringLiteral("2.00 KiB"));
        QCOMPARE(rows[1].at(3), QStringLiteral("2026/12/12 21:14"));
    }

    // Common images exist up to index 118 and large ones up to 96. One past the end gives a null
    // icon rather than an error.
    void imageListsKnowTheirSizes()
    {
        QVERIFY(!ImageLists::Common(45).isNull());
        QVERIFY(!ImageLists::Common(118).isNull());
        QVERIFY(ImageLists::Common(119).isNull());
        QVERIFY(ImageLists::Large(96).isNull() == false);
        QVERIFY(ImageLists::Large(97).isNull());
    }

    // Each button names what it does; its icon must not say otherwise. One index serves every
    // button listed with it.
    void iconsFitTheirButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("theme");
        QTest::newRow("13") << 13 << "清除" << "edit-clear-all";
        QTest::newRow("14") << 14 << "导出" << "document-export";
        QTest::newRow("15") << 15 << "查找" << "edit-find";
        QTest::newRow("36") << 36 << "修改资产, 修改" << "document-edit";
        QTest::newRow("40") << 40 << "增加子分类" << "list-add";
        QTest::newRow("70") << 70 << "查询, 查询模块, 计提折旧" << "system-run";
        QTest::newRow("10") << 10 << "删除资产" << "edit-delete";
        QTest::newRow("74") << 74 << "增加资产" << "document-new";
        QTest::newRow("91") << 91 << "退出系统" << "application-exit";
        QTest::newRow("64") << 64 << "借出, 导出资产" << "document-export";
        QTest::newRow("67") << 67 << "归还, 导入资产" << "document-import";
        QTest::newRow("81") << 81 << "计提折旧" << "accessories-calculator";
        QTest::newRow("16") << 16 << "数据库恢复" << "document-import";
    }
    // Checks both the theme icon name an index maps to and that an image exists at that index.
    void iconsFitTheirButtons()
    {
        QFETCH(int, index);
        QFETCH(QString, theme);
        QCOMPARE(ImageLists::CommonName(index), theme);
        QVERIFY(!ImageLists::Common(index).isNull());
    }

    // IndexOf gives -1 for a widget or action never given an image. After SetCommon or SetLarge it
    // reads the index back, and the icon has been set.
    void imageIndexIsReadBack()
    {
        QAction action(QStringLiteral("查找"));
        QCOMPARE(ImageLists::IndexOf(&action), -1);
        ImageLists::SetCommon(&action, 15);
        QCOMPARE(ImageLists::IndexOf(&action), 15);
        QVERIFY(!action.icon().isNull());
        QPushButton button;
        ImageLists::SetLarge(&button, 22);
        QCOMPARE(ImageLists::IndexOf(&button), 22);
        QVERIFY(!button.icon().isNull());
    }

    // Widgets created in another order than they are laid out: Tab follows the layout, row by
    // row, skips what takes no Tab focus and reaches the page of a tab widget after the tabs.
    void tabOrderFollowsTheLayout()
    {
        // The line edits are created in the order memo, right, fact, left, but placed in the grid
        // as fact (row 0), left and right (row 1), and memo (row 2, spanning two columns). Layout
        // order without fact, which takes clicks only, is therefore left, right, memo, then ok
        // below the tabs.
        QWidget form;
        auto* outer = new QVBoxLayout(&form);
        auto* tabs = new QTabWidget(&form);
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        tabs->addTab(page, QStringLiteral("常规"));
        auto* ok = new QPushButton(QStringLiteral("确定"), &form);
        auto* memo = new QLineEdit(page);
        auto* right = new QLineEdit(page);
        auto* fact = new QLineEdit(page);
        auto* left = new QLineEdit(page);
        // ClickFocus keeps fact out of the Tab chain, so the expected order skips it.
        fact->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(memo, 2, 0, 1, 2);
        grid->addWidget(right, 1, 1);
        grid->addWidget(fact, 0, 0);
        grid->addWidget(left, 1, 0);
        outer->addWidget(tabs);
        outer->addWidget(ok);
        // The dump below identifies widgets by these object names.
        for (auto [w, name] : {std::pair<QWidget*, const char*>{memo, "memo"}, {right, "right"}, {fact, "fact"}, {left, "left"}, {ok, "ok"}})
            w->setObjectName(QLatin1String(name));
        SetTabOrderByLayout(&form);
        // Follows Tab from left through four widgets; the form's first widget would be the tab
        // bar, which comes before the page.
        QCOMPARE(LayoutDump::TabOrder(left, 4), (QStringList{"left", "right", "memo", "ok"}));
    }

    // Ctrl+Enter in a button edit's text opens what its button opens; no other key does. The key
    // that opens goes no further: it neither ends the editing of the text nor presses the
    // dialog's default button, which a plain Enter does.
    void buttonEditOpensOnCtrlEnter_data()
    {
        // Each row says whether the key emits ButtonClick, emits editingFinished on the line edit,
        // and clicks the dialog's default button. For Ctrl+Shift+Return, for example, editing ends
        // but the default button is not pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("endsEditing");
        QTest::addColumn<bool>("pressesDefault");
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << false << false;
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << true << false
                                           << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true << true;
        QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << true
                                           << false;
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << false << false << false;
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << false << false << false;
    }
    void buttonEditOpensOnCtrlEnter()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QFETCH(bool, endsEditing);
        QFETCH(bool, pressesDefault);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new ButtonEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
        layout->addWidget(edit);
        layout->addWidget(ok);
        // With a default button, a plain Return that reaches the dialog presses ok; the rows
        // expect this for Return and keypad Enter only.
        ok->setDefault(true);
        dialog.show();
        QSignalSpy clicks(edit, &ButtonEdit::ButtonClick);
        QSignalSpy finished(edit->LineEdit(), &QLineEdit::editingFinished);
        QSignalSpy pressed(ok, &QPushButton::clicked);
        QTest::keyClick(edit->LineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.size(), opens ? 1 : 0);
        QCOMPARE(finished.size(), endsEditing ? 1 : 0);
        QCOMPARE(pressed.size(), pressesDefault ? 1 : 0);
        // The text part of this ButtonEdit is read-only, so the keys change no text; only the
        // three signal counts differ between rows.
        QVERIFY(edit->LineEdit()->isReadOnly());
    }

    // Enter, of either key, presses the push button that has the focus, in a dialog without a
    // default button; elsewhere it presses nothing, and no button becomes the default.
    void enterPressesTheFocusedButton_data()
    {
        // `focused` and `pressed` are object names of the widgets built below; an empty `pressed`
        // means no button may be clicked.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Return on 确定") << "ok" << int(Qt::Key_Return) << int(Qt::NoModifier) << "ok";
        QTest::newRow("keypad Enter on 取消") << "cancel" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "cancel";
        QTest::newRow("Space on 确定") << "ok" << int(Qt::Key_Space) << int(Qt::NoModifier) << "ok";
        QTest::newRow("Ctrl+Return on 确定") << "ok" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
        QTest::newRow("Return on a disabled button") << "off" << int(Qt::Key_Return) << int(Qt::NoModifier) << "";
        QTest::newRow("Return in an edit") << "edit" << int(Qt::Key_Return) << int(Qt::NoModifier) << "";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        const WindowRules rules(*qApp);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QStringList clicked;
        for (const char* name : {"edit", "ok", "cancel", "off"}) {
            // The first widget is a line edit; the other three are push buttons.
            QWidget* w = name == QByteArray("edit") ? static_cast<QWidget*>(new QLineEdit(&dialog)) : new QPushButton(&dialog);
            w->setObjectName(QLatin1String(name));
            layout->addWidget(w);
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                button->setAutoDefault(false);  // as every form has its buttons
                // Records the names of clicked buttons in order, so a double press or a wrong
                // button fails the comparison.
                connect(button, &QPushButton::clicked, &dialog, [&clicked, button] { clicked << button->objectName(); });
            }
        }
        dialog.findChild<QPushButton*>(QStringLiteral("off"))->setEnabled(false);
        // The disabled button still has a strong focus policy. Its row then checks that a Return
        // sent to a disabled button presses nothing.
        dialog.findChild<QPushButton*>(QStringLiteral("off"))->setFocusPolicy(Qt::StrongFocus);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* target = dialog.findChild<QWidget*>(focused);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList{pressed});
        // Pressing by Enter must not make any button the dialog's default.
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) QVERIFY(!button->isDefault());
        // Enter neither accepted nor closed the dialog.
        QVERIFY(dialog.isVisible());
    }

    // Holding Enter on a focused button presses it once: the key's repeats press nothing.
    void holdingEnterPressesTheButtonOnce()
    {
        const WindowRules rules(*qApp);
        QDialog dialog;
        auto* button = new QPushButton(QStringLiteral("确定"), &dialog);
        button->setAutoDefault(false);
        QSignalSpy clicks(button, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        button->setFocus();
        for (const bool repeat : {false, true, true, true}) {
            // The last argument marks the press as auto-repeated. The first press is a real one,
            // the next three are repeats, and one click is expected in all.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(button, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        // The release comes after all presses; a release alone must not add a second click.
        QApplication::sendEvent(button, &release);
        QCOMPARE(clicks.count(), 1);
    }

    // A window fitted before the window manager has decorated it keeps room for a title bar.
    void aWindowFittedBeforeItsFrameIsKnownKeepsRoomForItsTitleBar()
    {
        // 4000 by 4000 is larger than the screen, and the window is never shown, so it has no
        // native window and no known frame.
        QWidget window;
        window.resize(4000, 4000);
        QVERIFY(!window.windowHandle());
        WindowRules::FitToScreen(window);
        const QRect room = window.screen()->availableGeometry();
        // At least 30 pixels of the available height are left for a title bar the window does not
        // have yet.
        QVERIFY2(window.height() <= room.height() - 30, qPrintable(QString::number(window.height())));
        QVERIFY(window.width() < room.width());
    }

    // A window larger than the screen's free room opens within it, frame and all, also when its
    // minimum is larger; a smaller one keeps its size. The program's widest windows open at 1100
    // pixels.
    void windowsAreFittedToTheScreen_data()
    {
        // `minimum` is invalid in rows without a minimum size; only a valid one is set.
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("report designer") << false << QSize(1100, 760) << QSize();
        QTest::newRow("return history") << true << QSize(1100, 640) << QSize();
        QTest::newRow("a minimum wider than the screen") << true << QSize(1100, 300) << QSize(1081, 300);
        QTest::newRow("a minimum taller than the screen") << false << QSize(500, 1000) << QSize(200, 900);
        QTest::newRow("small dialog") << true << QSize(300, 200) << QSize();
        QTest::newRow("small window") << false << QSize(300, 200) << QSize();
    }
    void windowsAreFittedToTheScreen()
    {
        QFETCH(bool, dialog);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        const WindowRules rules(*qApp);
        std::unique_ptr<QWidget> window(dialog ? new QDialog : new QWidget);
        if (minimum.isValid()) window->setMinimumSize(minimum);
        window->resize(size);
        // Only plain windows get a position; the frame check then covers a window that starts 200
        // pixels right and 100 down.
        if (!dialog) window->move(200, 100);
        const QRect room = window->screen()->availableGeometry();
        // Leaves 40 pixels of width and 60 of height for the frame. A 300 by 200 window fits any
        // room larger than 340 by 260 and must keep its size.
        const bool fits = size.width() + 40 < room.width() && size.height() + 60 < room.height();
        // Windows over 800 pixels wide must not fit, or the test would not see them fitted. A
        // 1100-wide window needs a room no wider than 1140 pixels.
        if (size.width() > 800) QVERIFY2(!fits, "the screen is too large to show the fitting");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // frameGeometry includes the window manager's frame, so the decorated window must lie
        // within the free room.
        QVERIFY2(room.contains(window->frameGeometry()),
                 qPrintable(
                     QStringLiteral("%1,%2 %3x%4").arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height())));
        if (fits) QCOMPARE(window->size(), size);
    }

    void passwordBoxesShowStars()
    {
        const WindowRules rules(*qApp);
        QLineEdit edit;
        edit.setEchoMode(QLineEdit::Password);
        edit.setText(QStringLiteral("ab1"));
        // One star for each of the three characters.
        QCOMPARE(edit.displayText(), QStringLiteral("***"));
    }

    // A date typed or pasted in any of the usual ways is taken when the clerk leaves the box by
    // clicking a command. A text that is no date puts the date before it back, the clerk is told
    // which text was not taken and the click does not go on; an emptied box means no date.
    void dateEditTakesATypedDateOnLeaving_data()
    {
        // `date` is what the box holds after the click, and `message` the one prompt expected,
        // empty when none is.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        const QDate jan15(2024, 1, 15);
        // Four forms, typed and pasted, eight rows in all, each giving the same date.
        for (const bool pasted : {false, true})
            for (const char* text : {"2024-1-15", "20240115", "2024/1/15", "2024.1.15"})
                QTest::addRow("%s %s", text, pasted ? "pasted" : "typed") << QString(text) << pasted << jan15 << QString();
        QTest::newRow("a date with zeros") << "2024-2-09" << false << QDate(2024, 2, 9) << QString();
        QTest::newRow("pasted with blanks and a line break") << " 2024-1-15\n" << true << jan15 << QString();
        const QString refused = QStringLiteral("“%1”不是有效的日期，没有被采用。");
        // The date set before typing; a refused text must restore it.
        const QDate before(2024, 3, 15);
        QTest::newRow("a day that does not exist") << "2024-02-30" << false << before << refused.arg("2024-02-30");
        QTest::newRow("a month that does not exist, pasted") << "2024-13-01" << true << before << refused.arg("2024-13-01");
        QTest::newRow("year and month only") << "202401" << false << before << refused.arg("202401");
        QTest::newRow("emptied") << "" << false << QDate() << QString();
    }
    void dateEditTakesATypedDateOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        DateBoxWindow w;
        // This is the date a refused text puts back.
        w.edit->SetDate(QDate(2024, 3, 15));
        QVERIFY(w.ShowWithFocusInTheBox());
        DateEdit* edit = w.edit;
        // Selecting all and deleting empties the box before the new text goes in.
        edit->LineEdit()->selectAll();
        QTest::keyClick(edit->LineEdit(), Qt::Key_Delete);
        if (pasted) {
            // Pasting goes through the clipboard and the platform's paste key, as a clerk's paste
            // would.
            QGuiApplication::clipboard()->setText(typed);
            QTest::keySequence(edit->LineEdit(), QKeySequence::Paste);
        } else {
            QTest::keyClicks(edit->LineEdit(), typed);
        }
        // The box already drops the pasted blanks and line break while it takes the paste, before
        // it is left.
        QCOMPARE(edit->Text(), typed.trimmed());
        // Clicking the command moves the focus out of the box, which is when the text is taken or
        // refused.
        QTest::mouseClick(w.command, Qt::LeftButton);
        QCOMPARE(edit->Date(), date);
        // A taken date is shown again in yyyy-MM-dd form, whatever separators were used.
        QCOMPARE(edit->Text(), date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        QCOMPARE(prompts.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused text drops this click; a taken one lets it through.
        QCOMPARE(w.clicks.size(), message.isEmpty() ? 1 : 0);
        // The next click goes on: nothing stays armed.
        QTest::mouseClick(w.command, Qt::LeftButton);
        QCOMPARE(w.clicks.size(), message.isEmpty() ? 2 : 1);
    }

    // Left by the keyboard, a refused text drops no later click.
    void dateEditLeftByTabDropsNoLaterClick()
    {
        ScriptedPrompts prompts;
        DateBoxWindow w;
        QVERIFY(w.ShowWithFocusInTheBox());
        DateEdit* edit = w.edit;
        // Month 13; the box held no date before, so refusing leaves it empty.
        QTest::keyClicks(edit->LineEdit(), QStringLiteral("2024-13-01"));
        QTest::keyClick(edit->LineEdit(), Qt::Key_Tab);
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("“2024-13-01”不是有效的日期，没有被采用。")});
        QCOMPARE(edit->Text(), QString());
        // Waits until the child object named PendingPressDrop is gone, so the click below happens
        // after it has been removed.
        QTRY_VERIFY(!edit->findChild<QObject*>(QStringLiteral("PendingPressDrop")));
        QTest::mouseClick(w.command, Qt::LeftButton);
        QCOMPARE(w.clicks.size(), 1);
    }

    // Typed into a box whose text is not selected, digits replace the date shown from the cursor
    // on, the separators stepped over; a key the box cannot take changes nothing (and beeps).
    void dateEditTypesOverTheDateShown_data()
    {
        // Positions count in "2024-03-15": year 0–3, separator 4, month 5–6, separator 7, day 8–9.
        QTest::addColumn<int>("cursor");  // in "2024-03-15"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rejected");  // keys the box did not take
        QTest::newRow("a year") << 0 << "2025"
                                << "2025-03-15" << 0;
        QTest::newRow("a whole date, digits only") << 0 << "20251231"
                                                   << "2025-12-31" << 0;
        QTest::newRow("a whole date with its separators") << 0 << "2025-12-31"
                                                          << "2025-12-31" << 0;
        QTest::newRow("a whole date with other separators") << 0 << "2025/12/31"
                                                            << "2025-12-31" << 0;
        // At 7 the typed 2 steps over the separator and replaces the day's first digit: 15 becomes
        // 25.
        QTest::newRow("from just before a separator") << 7 << "2"
                                                      << "2024-03-25" << 0;
        // 2 and 8 replace the day's digits to make 28; the 9 finds no place left and is refused
        // once.
        QTest::newRow("a day, then one digit too many") << 8 << "289"
                                                        << "2024-03-28" << 1;
        QTest::newRow("at the end") << 10 << "1"
                                    << "2024-03-15" << 1;
        QTest::newRow("a letter") << 2 << "x"
                                  << "2024-03-15" << 1;
    }
    void dateEditTypesOverTheDateShown()
    {
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, rejected);
        ScriptedPrompts prompts;
        DateBoxWindow w;
        w.edit->SetDate(QDate(2024, 3, 15));
        QVERIFY(w.ShowWithFocusInTheBox());
        QLineEdit* line = w.edit->LineEdit();
        // Counts keys the box did not take; the `rejected` column is compared with it.
        QSignalSpy refusals(line, &QLineEdit::inputRejected);
        line->setCursorPosition(cursor);
        QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), shown);
        QCOMPARE(refusals.size(), rejected);
        QTest::mouseClick(w.command, Qt::LeftButton);
        // After the click the box holds the date shown, and no message was raised.
        QCOMPARE(w.edit->Date(), QDate::fromString(shown, QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // With a width, what the clerk types or pastes holds that many characters as the database
    // counts them (𠮷 is one); a text the program sets is taken whole, and may be shortened.
    void lineTextHoldsTheClerksTextToItsWidth_data()
    {
        // The width is 5. 𠮷 takes two UTF-16 units in a QString but counts as one character. In
        // "甲乙丙丁𠮷" there are therefore five characters, and one more typed is refused.
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        // The field name and width passed to the validator appear in this text.
        const QStringList tooLong{QStringLiteral("内容超过字段长度（字段：资产名称，最多5个字符）。")};
        QTest::newRow("typed to the width, 𠮷 last") << "甲乙丙丁"
                                                     << "𠮷"
                                                     << "" << 0 << "甲乙丙丁𠮷" << QStringList();
        QTest::newRow("pasted to the width, 𠮷 inside") << "甲"
                                                        << ""
                                                        << "乙𠮷丁戊" << 0 << "甲乙𠮷丁戊" << QStringList();
        QTest::newRow("typed past the width") << "甲乙丙丁𠮷"
                                              << "戊"
                                              << "" << 0 << "甲乙丙丁𠮷" << QStringList();
        // 甲 and five 𠮷 make six characters. The whole paste is refused with the message, where a
        // typed character past the width is refused without one.
        QTest::newRow("pasted past the width") << "甲"
                                               << ""
                                               << "𠮷𠮷𠮷𠮷𠮷" << 0 << "甲" << tooLong;
        QTest::newRow("set past the width") << "甲乙丙丁戊己"
                                            << ""
                                            << "" << 0 << "甲乙丙丁戊己" << QStringList();
        // Seven characters are set; one backspace shortens them to six, which stays allowed
        // although still past the width.
        QTest::newRow("set past the width, shortened") << "甲乙丙丁戊己庚"
                                                       << ""
                                                       << "" << 1 << "甲乙丙丁戊己" << QStringList();
        QTest::newRow("set past the width, grown") << "甲乙丙丁戊己"
                                                   << "庚"
                                                   << "" << 0 << "甲乙丙丁戊己" << QStringList();
    }
    void lineTextHoldsTheClerksTextToItsWidth()
    {
        QFETCH(QString, set);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(int, backspaces);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        ScriptedPrompts prompts;
        QLineEdit edit;
        // The validator is parented to the edit, so the edit deletes it.
        edit.setValidator(new LineTextValidator(&edit, QStringLiteral("资产名称"), 5));
        edit.show();
        edit.setText(set);
        QCOMPARE(edit.text(), set);
        // Moves the cursor to the end without selecting, so typing and pasting append.
        edit.end(false);
        for (int i = 0; i < backspaces; ++i) QTest::keyClick(&edit, Qt::Key_Backspace);
        TypeCharacters(&edit, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keySequence(&edit, QKeySequence::Paste);
        }
        QCoreApplication::processEvents();  // the refusal is told once the edit has finished its change
        QCOMPARE(edit.text(), shown);
        QCOMPARE(prompts.Texts(), messages);
    }

    // A line edit shown while the hook lives holds one line: each pasted line break becomes a
    // blank and the cursor stays after the pasted text. An edit with its own validator keeps it.
    void lineEditsHoldOneLine_data()
    {
        // The '|' in `shown` marks where the cursor ends. The text starts as "甲丙" with the cursor
        // between the two.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "乙" << "甲乙|丙";
        QTest::newRow("a line break") << "乙\n丁" << "甲乙 丁|丙";
        // Each CR LF pair becomes one blank, not two.
        QTest::newRow("Windows line breaks") << "\r\n乙\r\n" << "甲 乙 |丙";
        QTest::newRow("a carriage return and a line separator") << "乙\r丁\u2028" << "甲乙 丁 |丙";
    }
    void lineEditsHoldOneLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        // Created before the window is shown, so the edits shown below fall under it.
        OneLineEdits hook;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(QStringLiteral("甲丙"));
        auto* own = new QLineEdit;
        auto* ownValidator = new QIntValidator(own);
        own->setValidator(ownValidator);
        layout->addWidget(edit);
        layout->addWidget(own);
        window.show();
        // The hook left the edit's own validator in place.
        QVERIFY(own->validator() == ownValidator);
        edit->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        // Putting '|' at the cursor position checks text and cursor with one comparison.
        QCOMPARE(edit->text().insert(edit->cursorPosition(), u'|'), shown);
    }

    void imageComboValues()
    {
        ImageComboBox combo;
        // The first item stands for no choice: empty text, null value and image -1.
        combo.AddItem(QString(), QVariant(), -1);
        combo.AddItem(QStringLiteral("购入"), QStringLiteral("1"), 45);
        combo.AddItem(QStringLiteral("自建"), QStringLiteral("2"), 45);
        QVERIFY(combo.Value().isNull());
        QCOMPARE(combo.Text(), QString());
        // The integer 2 finds the item whose value is the string "2".
        combo.SetValue(2);
        QCOMPARE(combo.Text(), QStringLiteral("自建"));
        QCOMPARE(combo.Value().toString(), QStringLiteral("2"));
        combo.SetValue(QStringLiteral("99"));  // a deleted entry's ID: kept, nothing shown
        QCOMPARE(combo.Value().toString(), QStringLiteral("99"));
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.Text(), QString());
        // Choosing an item in the box also changes the value.
        combo.setCurrentIndex(1);
        QCOMPARE(combo.Value().toString(), QStringLiteral("1"));
        combo.SetValue(QStringLiteral("99"));
        combo.ClearValue();
        QVERIFY(combo.Value().isNull());
        // A null value selects the empty first item, whose value is null.
        combo.SetValue(QVariant());
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.ItemImage(1), 45);
    }
};

// Builds the application object the widgets need and runs all test slots of TestUi.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
