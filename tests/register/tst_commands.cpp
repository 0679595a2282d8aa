/*
 * Tests the main window's commands: the menu and toolbar layout, the message each command gives
 * when no asset is current, dialog registration, deletion of one or of the selected assets
 * together with their picture rows, sub-assets and picture folders, Excel export read back through
 * Python's openpyxl, the exit question with its database backup, and the lock screen. Each test
 * builds a MainWindowFixture with its own folder and scripted prompts. Answers are queued before
 * the action, and outcomes are checked through the recorded prompts, SQL counts on the folder's
 * database and the files under the folder.
 */
#include "TestFiles.h"
#include "MainWindowFixture.h"
#include "PythonReader.h"
#include "ModalHelper.h"
#include "core/uLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainMenus.h"
#include "ui_uLogin.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Two assets with pictures and sub-assets besides the fixture's register.
void AddPictures(MainWindowFixture& f, const QString& code, const QString& name)
{
    // Single quotes are doubled for the SQL literal, so A'1 x becomes A''1 x. Each asset gets one
    // zcImage row pointing at Images\code and one attachAsset row.
    const QString q = QString(code).replace(u'\'', QStringLiteral("''"));
    f.folder.Exec({QStringLiteral("insert into Asset(zcCode,zcName) values('%1','%2')").arg(q, name),
                   QStringLiteral("insert into zcImage(zcCode,ImgName,ImgPath) values('%1','a.jpg','Images\\%1')").arg(q),
                   QStringLiteral("insert into attachAsset(zcCode,Name) values('%1','键盘')").arg(q)});
    // File paths use the code unquoted. The second file sits in a subfolder, so deletion has to
    // remove a whole folder tree.
    WriteFile(f.folder.File(QStringLiteral("Images/") + code + QStringLiteral("/a.jpg")), "picture");
    WriteFile(f.folder.File(QStringLiteral("Images/") + code + QStringLiteral("/sub/b.jpg")), "picture");
}

int CountOf(MainWindowFixture& f, const QString& table, const QString& code)
{
    // Counts the rows of the given table for a code, quoting it the same way as AddPictures. The
    // table name goes into the SQL as text.
    return f.folder.Scalar(QStringLiteral("select count(*) from %1 where zcCode='%2'").arg(table, QString(code).replace(u'\'', QStringLiteral("''")))).toInt();
}


}  // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void menusInTheirOrder()
    {
        MainWindowFixture f;
        QCOMPARE(f.form->Menus->MenuCaptions(), (QStringList{"系统设置", "资产管理", "查询管理", "报表管理", "常用工具", "关于"}));
        QStringList toolbar;
        // Separators are written as "—", so the expected list records where each group of toolbar
        // buttons ends.
        for (QAction* a : f.form->Menus->dxBarManager1Bar2->actions())
            toolbar << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(toolbar, (QStringList{"资产分类", "—", "新增资产", "修改资产", "删除", "—", "计提折旧", "清理资产", "借出", "归还",
                                       "报表统计", "—", "在线咨询", "—", "退出系统"}));
        QStringList popup;
        // Only visible actions count, so the test also proves that 导入资产 is hidden or absent in the
        // popup.
        for (QAction* a : f.form->Menus->dxBarPopupMenu1->actions())
            if (a->isVisible()) popup << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(popup.first(), QStringLiteral("计提折旧"));
        QCOMPARE(popup.mid(popup.size() - 4), (QStringList{"—", "报表管理", "—", "查询管理"}));
        QVERIFY(!popup.contains(QStringLiteral("导入资产")));
        QStringList dropDown;
        for (QAction* a : f.form->Menus->dxBarPopupMenu2->actions())
            dropDown << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(dropDown, (QStringList{"打印固定资产标签报表", "—", "固定资产基本信息", "固定资产详细信息", "固定资产统计（按部门分组）",
                                        "固定资产统计（按分类）", "—", "报表设计管理"}));
    }

    void emptyListMessages_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("message");
        // Messages are compared exactly, including whether the exclamation mark is ASCII or
        // full-width, which differs between commands.
        QTest::newRow("copy") << "dxbbCopyZCClick" << "没有要复制的资产！";
        QTest::newRow("modify") << "dxbbModifyZCClick" << "没有要修改的资产！";
        QTest::newRow("batch modify") << "dxbbPLModifyClick" << "没有要修改的资产记录!";
        QTest::newRow("delete") << "dxbbDeleteZCClick" << "没有要删除的资产记录!";
        QTest::newRow("batch delete") << "dxbbPLDeleteClick" << "没有要删除的资产记录！";
        QTest::newRow("dispose") << "dxbbZCClearClick" << "没有要清理的资产记录！";
        QTest::newRow("lend") << "dxbbJieCHuClick" << "没有要借出的资产记录！";
        QTest::newRow("transfer") << "dxbbDiaoBoClick" << "请选择要转移的资产";
        QTest::newRow("repair") << "dxbbWeiXiuClick" << "没有要维修的资产记录！";
    }
    void emptyListMessages()
    {
        QFETCH(QString, handler);
        QFETCH(QString, message);
        MainWindowFixture f;
        QStringList opened;
        // Each command that opens a dialog gets a recording callback, so the test can see that
        // none opens when the list is empty. The captured pointers are string literals and so
        // outlive the lambdas.
        for (const char* item : {"dxbbCopyZC", "dxbbModifyZC", "dxbbPLModify", "dxbbZCClear", "dxbbJieCHu", "dxbbDiaoBo", "dxbbWeiXiu"})
            f.form->RegisterDialog(QLatin1String(item), [&opened, item](int) { opened << QLatin1String(item); });
        // A code filter that matches nothing, followed by a refresh, leaves no current asset.
        f.form->edtzcCode->setText(QStringLiteral("no such code"));
        f.form->btnRefreshClick();
        // invokeMethod finds the handler by name and returns false when no such slot exists, so a
        // misspelt handler fails here.
        QVERIFY(QMetaObject::invokeMethod(f.form.get(), handler.toLatin1().constData()));
        QCOMPARE(f.prompts.Texts(), QStringList{message});
        QCOMPARE(f.prompts.messages[0].caption, QStringLiteral("提示"));
        QCOMPARE(opened, QStringList{});  // the dialogs are there, and none opens
    }

    void maintenanceItemsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        // item is the menu action's name, and form is the class name of the modal dialog it must
        // open.
        QTest::newRow("organisation") << "dxbbCompany" << "TCompanyInfo";
        QTest::newRow("dictionary") << "dxbbDicData" << "TDictory";
        QTest::newRow("categories") << "dxbbZCType" << "TAssetType";
        QTest::newRow("categories from the toolbar") << "dxBarLargeButton1" << "TAssetType";
        QTest::newRow("departments") << "dxbbDepAndPerson" << "TDepInfo";
        QTest::newRow("employees") << "dxbbEmpolyee" << "TEmployee";
    }
    void maintenanceItemsOpenTheirDialogs()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        MainWindowFixture f;
        QString opened;
        // The watcher records the class of the next modal and closes it, so trigger() returns.
        auto watch = OnNextModal([&](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        QAction* action = f.form->Menus->Item(item);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(opened, form);
    }

    // dxbbZCClear stays disabled until a dialog is registered for it. The callback receives the
    // current asset's ID, while the toolbar's 归还 button passes 0. With no current asset, the
    // message appears and no callback runs.
    void registeredDialogsGetTheCurrentAsset()
    {
        MainWindowFixture f;
        QAction* clear = f.form->Menus->Item(QStringLiteral("dxbbZCClear"));
        QVERIFY(!clear->isEnabled());
        QList<int> shown;
        f.form->RegisterDialog(QStringLiteral("dxbbZCClear"), [&](int id) { shown << id; });
        f.form->RegisterDialog(QStringLiteral("dxbbGuiHuan"), [&](int id) { shown << id; });
        QVERIFY(clear->isEnabled());
        f.FocusCode(QStringLiteral("00004"));
        clear->trigger();
        f.form->Menus->Item(QStringLiteral("dxBarLargeButton8"))->trigger();  // 归还 needs no asset
        QCOMPARE(shown, (QList<int>{f.folder.Scalar(QStringLiteral("select ID from Asset where zcCode='00004'")).toInt(), 0}));
        f.form->edtzcCode->setText(QStringLiteral("none"));
        f.form->btnRefreshClick();
        clear->trigger();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("没有要清理的资产记录！")});
    }

    void aFilterHidingEveryRowLeavesNoCurrentAsset()
    {
        MainWindowFixture f;
        // The filter hides every row, so delete reports that nothing is selected and all six
        // assets remain.
        f.form->tvMain->SetValueFilter(QStringLiteral("tvMainzcName"), QStringLiteral("no such name"));
        f.form->dxbbDeleteZCClick();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("没有要删除的资产记录!")});
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("6"));
    }

    void batchModifyWithoutSelection()
    {
        MainWindowFixture f;
        f.form->tvMain->ClearSelection();
        f.form->dxbbPLModifyClick();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("没有要修改的资产记录!")});
    }

    void deleteTheCurrentAsset()
    {
        MainWindowFixture f;
        // The code holds a quote and a space, to test both SQL quoting and the folder name. Only
        // that asset's rows and folder go, while B2's rows and nested file stay.
        AddPictures(f, QStringLiteral("A'1 x"), QStringLiteral("甲"));
        AddPictures(f, QStringLiteral("B2"), QStringLiteral("乙"));
        f.form->RefreshAssetList();
        f.FocusCode(QStringLiteral("A'1 x"));
        f.prompts.answers.push_back(Prompts::Ok);
        f.form->Menus->Item(QStringLiteral("dxbbDeleteZC"))->trigger();
        QCOMPARE(f.prompts.Texts(),
                 (QStringList{"确定要删除编号为【A'1 x】的资产记录吗？\n【提示：执行此操作将彻底删除此资产信息及相关的附属资产及资产图片信息】",
                              "删除资产成功！"}));
        for (const char* table : {"Asset", "zcImage", "attachAsset"}) {
            QCOMPARE(CountOf(f, QLatin1String(table), QStringLiteral("A'1 x")), 0);
            QCOMPARE(CountOf(f, QLatin1String(table), QStringLiteral("B2")), 1);
        }
        QVERIFY(!QFileInfo::exists(f.folder.File(QStringLiteral("Images/A'1 x"))));
        QVERIFY(QFile::exists(f.folder.File(QStringLiteral("Images/B2/sub/b.jpg"))));
        QCOMPARE(f.form->qryAsset.RecordCount(), 6);
    }

    void deleteTheSelectedAssets()
    {
        MainWindowFixture f;
        AddPictures(f, QStringLiteral("A'1"), QStringLiteral("待删"));
        AddPictures(f, QStringLiteral("B2"), QStringLiteral("待删"));
        AddPictures(f, QStringLiteral("C3"), QStringLiteral("保留"));
        f.form->RefreshAssetList();
        // The filter leaves the two 待删 assets, and both are selected. Six fixture assets plus
        // three added, minus two deleted, leaves seven.
        f.form->tvMain->SetValueFilter(QStringLiteral("tvMainzcName"), QStringLiteral("待删"));
        f.form->tvMain->SelectAll();
        f.prompts.answers.push_back(Prompts::Ok);
        f.form->dxbbPLDeleteClick();
        QCOMPARE(f.prompts.Texts(), (QStringList{"确定要删除选中的记录吗？\n【提示：执行此操作将彻底删除此资产信息】", "删除资产成功！"}));
        for (const QString& code : {QStringLiteral("A'1"), QStringLiteral("B2")}) {
            QCOMPARE(CountOf(f, QStringLiteral("Asset"), code), 0);
            QCOMPARE(CountOf(f, QStringLiteral("zcImage"), code), 0);
            QCOMPARE(CountOf(f, QStringLiteral("attachAsset"), code), 0);
            QVERIFY(!QFileInfo::exists(f.folder.File(QStringLiteral("Images/") + code)));
        }
        QCOMPARE(CountOf(f, QStringLiteral("attachAsset"), QStringLiteral("C3")), 1);
        QVERIFY(QFile::exists(f.folder.File(QStringLiteral("Images/C3/a.jpg"))));
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("7"));
    }

    void cancelAndFailureLeaveEverything()
    {
        MainWindowFixture f;
        AddPictures(f, QStringLiteral("A1"), QStringLiteral("甲"));
        f.form->RefreshAssetList();
        f.FocusCode(QStringLiteral("A1"));
        // Cancel leaves only the question in the prompts and deletes nothing.
        f.prompts.answers.push_back(Prompts::Cancel);
        f.form->dxbbDeleteZCClick();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(CountOf(f, QStringLiteral("Asset"), QStringLiteral("A1")), 1);

        // The trigger aborts any delete on attachAsset. The error is shown as "SQL 提交错误！( message
        // )", and the Asset and zcImage rows and the picture files all survive, so no part of the
        // deletion goes through.
        f.folder.Exec(QStringLiteral("create trigger keep before delete on attachAsset begin select raise(abort,'子表已锁定'); end"));
        f.prompts.Reset();
        f.prompts.answers.push_back(Prompts::Ok);
        f.form->dxbbDeleteZCClick();
        QCOMPARE(f.prompts.messages.size(), 2);
        QCOMPARE(f.prompts.messages[1].text, QStringLiteral("SQL 提交错误！( 子表已锁定 )"));
        for (const char* table : {"Asset", "zcImage", "attachAsset"}) QCOMPARE(CountOf(f, QLatin1String(table), QStringLiteral("A1")), 1);
        QVERIFY(QFile::exists(f.folder.File(QStringLiteral("Images/A1/sub/b.jpg"))));
    }

    // Picture rows whose paths point at Images\.. or at Config are deleted with the asset, but
    // Config/keep.ini and tarvik.mdb under the folder are left in place.
    void pictureRowsNeverReachOutsideImages()
    {
        MainWindowFixture f;
        f.folder.Exec({QStringLiteral("insert into Asset(zcCode,zcName) values('X','甲')"),
                       QStringLiteral("insert into zcImage(zcCode,ImgPath) values('X','Images\\..')"),
                       QStringLiteral("insert into zcImage(zcCode,ImgPath) values('X','Config')")});
        WriteFile(f.folder.File(QStringLiteral("Config/keep.ini")), "picture");
        f.form->RefreshAssetList();
        f.FocusCode(QStringLiteral("X"));
        f.prompts.answers.push_back(Prompts::Ok);
        f.form->dxbbDeleteZCClick();
        QCOMPARE(CountOf(f, QStringLiteral("Asset"), QStringLiteral("X")), 0);
        QVERIFY(QFile::exists(f.folder.File(QStringLiteral("Config/keep.ini"))));
        QVERIFY(QFile::exists(f.folder.File(QStringLiteral("tarvik.mdb"))));
    }

    void exportReadBack()
    {
        MainWindowFixture f;
        // 00004 gets a date and a quantity, so the export can be checked for a real date cell and
        // a numeric 原值.
        f.folder.Exec(QStringLiteral("update Asset set zcInZDate='2024-03-05', zcQuantity=2 where zcCode='00004'"));
        f.form->RefreshAssetList();
        const QString file = f.folder.File(QStringLiteral("list.xlsx"));
        f.prompts.choices.push_back(file);
        f.form->dxbbExportClick();
        QVERIFY(QFile::exists(file));
        QProcess py;
        // The script prints the number of data rows, the first two headers, whether 原值 is stored
        // as a number, its value, the date of 入账日期, and whether an ID column was exported.
        py.start(PythonInterpreter(), {QStringLiteral("-c"), QStringLiteral(
            "import openpyxl,sys\n"
            "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
            "rows=list(ws.iter_rows(values_only=True))\n"
            "h=rows[0]\n"
            "r=[x for x in rows[1:] if x[h.index('资产编号')]=='00004'][0]\n"
            "print(len(rows)-1, h[0], h[1], 'number' if isinstance(r[h.index('原值')],(int,float)) else 'text', float(r[h.index('原值')]), r[h.index('入账日期')].date(), 'ID' in h)\n"),
            file});
        // Waits for the Python process up to 30 seconds.
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
                 QStringLiteral("5 资产编号 资产名称 number 400.0 2024-03-05 False"));

        // An empty choice writes nothing and shows no message.
        f.prompts.choices.push_back(QString());  // cancelled: nothing written
        f.form->dxbbExportClick();
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void exitQuestionAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("backup");
        // Yes closes and backs up, No closes without a backup, and Cancel keeps the window open
        // with no backup.
        QTest::newRow("yes") << int(Prompts::Yes) << true << true;
        QTest::newRow("no") << int(Prompts::No) << true << false;
        QTest::newRow("cancel") << int(Prompts::Cancel) << false << false;
    }
    void exitQuestionAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, backup);
        MainWindowFixture f;
        // BakDB is removed first, so a backup has to create the folder itself.
        QDir(f.folder.File(QStringLiteral("BakDB"))).removeRecursively();  // made when missing
        f.prompts.answers.push_back(Prompts::Button(answer));
        QCOMPARE(f.form->FormCloseQuery(), closes);
        QCOMPARE(f.prompts.messages[0].caption, QStringLiteral("询问"));
        QCOMPARE(f.prompts.messages[0].text,
                 QStringLiteral("退出系统并备份数据库？\n【是】：退出并备份数据到安装目录下\n【否】：退出但不备份数据\n【取消】：不退出也不备份数据"));
        const QStringList files = QDir(f.folder.File(QStringLiteral("BakDB"))).entryList(QDir::Files);
        QCOMPARE(files.size(), backup ? 1 : 0);
        if (!backup) return;
        // Exactly one file, named mhdb followed by 14 digits and .bak. It opens as a database that
        // passes integrity_check and holds all six assets.
        QVERIFY(QRegularExpression(QStringLiteral("^mhdb\\d{14}\\.bak$")).match(files[0]).hasMatch());
        Connection copy;
        copy.Open(f.folder.File(QStringLiteral("BakDB/")) + files[0]);
        Query q(&copy);
        q.SetSQL(QStringLiteral("PRAGMA integrity_check"));
        q.Open();
        QCOMPARE(q.Fields(0).AsString(), QStringLiteral("ok"));
        q.SetSQL(QStringLiteral("select count(*) from Asset"));
        q.Open();
        QCOMPARE(q.Fields(0).AsInteger(), 6);
    }

    void failedBackupAsksWhetherToExit()
    {
        MainWindowFixture f;
        QDir(f.folder.File(QStringLiteral("BakDB"))).removeRecursively();
        // A file named BakDB stops the folder from being created, so the backup fails. Yes then No
        // keeps the window open, while Yes then Yes closes it without a backup.
        WriteFile(f.folder.File(QStringLiteral("BakDB")), "picture");  // a file where the folder should be
        f.prompts.answers = {Prompts::Yes, Prompts::No};
        QVERIFY(!f.form->FormCloseQuery());
        QCOMPARE(f.prompts.messages.size(), 2);
        QVERIFY(f.prompts.messages[1].text.startsWith(QStringLiteral("备份数据库失败：")));
        f.prompts.answers = {Prompts::Yes, Prompts::Yes};
        QVERIFY(f.form->FormCloseQuery());
    }

    void backupFailureIsNamedOnce_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("from the copy") << "备份数据库失败：disk I/O error";
        QTest::newRow("from the folder") << "无法创建文件夹“/x/BakDB”";
    }
    // The prefix appears exactly once, even when the reason already starts with it. For
    // "备份数据库失败：disk I/O error", the text after the full-width colon, "disk I/O error", must
    // appear. The folder reason has no full-width colon, so indexOf returns -1, mid(0) is the
    // whole reason, and it must appear in full.
    void backupFailureIsNamedOnce()
    {
        QFETCH(QString, reason);
        const QString question = TMainForm::BackupFailedQuestion(reason);
        QVERIFY2(question.startsWith(QStringLiteral("备份数据库失败：")), qPrintable(question));
        QCOMPARE(question.count(QStringLiteral("备份数据库失败")), 1);
        QVERIFY(question.contains(reason.mid(reason.indexOf(u'：') + 1)));
        QVERIFY(question.endsWith(QStringLiteral("\n是否不备份直接退出系统？")));
    }

    // Before locking, the list is filtered to 00004 and focus sits in the code editor.
    void lockAndUnlock()
    {
        MainWindowFixture f;
        f.form->edtzcCode->setText(QStringLiteral("00004"));
        f.form->btnRefreshClick();
        f.form->edtzcCode->setFocus();
        bool hiddenWhileLocked = false;
        // While the lock screen is open, the main window is hidden. The password "admin" unlocks
        // it.
        auto watch = OnNextModal([&](QWidget* w) {
            hiddenWhileLocked = !f.form->isVisible();
            auto* login = qobject_cast<TLogin*>(w);
            QCOMPARE(login->windowTitle(), QStringLiteral("系统锁定"));
            login->Form()->edtPassword->setText(QStringLiteral("admin"));
            login->Form()->btnLogin->click();
        });
        f.form->Menus->Item(QStringLiteral("dxbbLockSys"))->trigger();
        QVERIFY(hiddenWhileLocked);
        QVERIFY(f.form->isVisible());
        // After unlocking, the list is back to the root's five rows and the keyboard focus is on
        // the tree, not the code editor.
        QCOMPARE(f.form->qryAsset.RecordCount(), 5);  // shown again: the root's list
        QCOMPARE(f.form->focusWidget(), f.form->cxTreeList1);  // the keyboard back on the root
    }

    void leavingTheLockScreenEndsTheProgram()
    {
        MainWindowFixture f;
        // The lock runs inside the application's event loop, so ending the program makes exec()
        // return. ExitLoopAfter stops a hang after ten seconds.
        QTimer::singleShot(0, [&] {
            auto watch = OnNextModal([](QWidget* w) { qobject_cast<TLogin*>(w)->Form()->btnCancel->click(); });
            f.form->actLockSysExecute();
        });
        const auto watchdog = ExitLoopAfter(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!f.form->isVisible());
        QVERIFY(f.prompts.messages.isEmpty());  // no exit question
    }

    // Without a lock screen nobody gets back in: the error is shown and the program ends.
    void lockScreenThatCannotBePreparedEndsTheProgram()
    {
        MainWindowFixture f;
        // Renaming InSys makes preparing the lock screen fail. Guarded shows the single error,
        // which names InSys, and the program exits with 0.
        f.folder.Exec(QStringLiteral("alter table InSys rename to InSysElsewhere"));
        QTimer::singleShot(0, [&] { Guarded([&] { f.form->actLockSysExecute(); }); });
        const auto watchdog = ExitLoopAfter(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY(f.prompts.messages[0].text.contains(QStringLiteral("InSys")));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
