/*
 * Tests the shared routines against a fresh application folder. ExecSQL and ExecSQLList write
 * inside a transaction and report any failure in a single message box. RecordExists,
 * FillImageCombo and FillTreeList read through the data module's connection. ShowMsg,
 * DeleteDirectory and NewGuidString are checked on their own. Each database test builds its
 * TestAppFolder first, because the routines and the checks then use DM's connection.
 * ScriptedPrompts records every box shown, with its caption, text and buttons, and gives back the
 * answers queued in it.
 */
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/TreeList.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

class TestRoutines : public QObject {
    Q_OBJECT
private slots:
    // An empty list is refused without any box. A list whose second statement fails is undone as a
    // whole, the first insert included.
    void execSqlListIsAllOrNothing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        QVERIFY(!ExecSQLList({}));
        QVERIFY(prompts.messages.isEmpty());

        const bool ok = ExecSQLList({QStringLiteral("insert into Dep(PID,Caption) values(1,'一')"),
                                     QStringLiteral("insert into NoSuchTable values(1)"),
                                     QStringLiteral("insert into Dep(PID,Caption) values(1,'三')")});
        QVERIFY(!ok);
        // The one Dep row left is the seeded department, so neither '一' nor '三' stayed.
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Dep")), QStringLiteral("1"));
        // The failure gives one box, framed as "SQL 提交错误！( … )" around the reason, and here the
        // reason names the missing table.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].caption, QStringLiteral("提示信息"));
        QVERIFY(prompts.messages[0].text.startsWith(QStringLiteral("SQL 提交错误！( ")));
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("NoSuchTable")));
        QVERIFY(prompts.messages[0].text.endsWith(QStringLiteral(" )")));
        // After the failure, neither the override cursor nor an open transaction is left behind,
        // so the next single write below commits and the count becomes 2.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!DM->AdoConn.InTransaction());

        QVERIFY(ExecSQL(QStringLiteral("insert into Dep(PID,Caption) values(1,'四')")));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Dep")), QStringLiteral("2"));
    }

    // The common failures of a write, each in the box's frame as a Chinese sentence followed by
    // SQLite's own text; the database stays whole after each.
    void execSqlExplainsTheCommonFailures_data()
    {
        // setup picks a way to make the write fail that the statement alone cannot cause. "full"
        // fills every page the file may have, "readonly" makes the connection query-only, and
        // "busy" holds an exclusive lock from a second connection.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Employee.EmpName takes at most 50 characters, so 51 trips its length check. This reason
        // names the field by its Chinese caption and carries no SQLite text after it.
        QTest::newRow("text too long")
            << ""
            << "insert into Employee(EmpName) values('" + QString(51, u'名') + "')"
            << "内容超过字段长度（字段：姓名，最多50个字符）。";
        // The seeded administrator already holds code '01'. A unique index and a primary key both
        // report the table.column that SQLite names, with SQLite's own text appended in brackets.
        QTest::newRow("duplicate key") << "" << "insert into InSys(FCode,FName) values('01','重复')"
                                       << "已存在相同的记录，不能重复（字段：InSys.FCode）。（UNIQUE constraint failed: InSys.FCode）";
        QTest::newRow("duplicate primary key") << "" << "insert into Dep(ID,PID,Caption) values(1,0,'重复')"
                                               << "已存在相同的记录，不能重复（字段：Dep.ID）。（UNIQUE constraint failed: Dep.ID）";
        QTest::newRow("missing required value") << "" << "insert into Asset(zcCode,IsClear) values('00001',NULL)"
                                                << "缺少必填的内容（字段：Asset.IsClear）。（NOT NULL constraint failed: Asset.IsClear）";
        // The statement copies every Asset row once more, so it needs new pages, and the setup has
        // capped the file at its current page count.
        QTest::newRow("disk full") << "full" << "insert into Asset(zcMemo) select zcMemo from Asset"
                                   << "磁盘空间不足，数据没有保存。（database or disk is full）";
        QTest::newRow("read-only") << "readonly" << "insert into Dep(PID,Caption) values(1,'x')"
                                   << "数据库文件是只读的，数据没有保存。（attempt to write a readonly database）";
        QTest::newRow("busy") << "busy" << "insert into Dep(PID,Caption) values(1,'x')"
                              << "数据库正被其他程序使用，请稍后再试。（database is locked）";
        // A failure of no kind listed above shows SQLite's message alone, with no Chinese sentence
        // before it.
        QTest::newRow("other reasons as they are") << "" << "insert into NoSuchTable values(1)" << "no such table: NoSuchTable";
    }
    void execSqlExplainsTheCommonFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // Opened only in the busy case; Connected() at the end tells whether its lock must be
        // released.
        Connection other;
        if (setup == "full") {
            // Enough rows to need new pages, and no page to spare.
            folder.Exec("insert into Asset(zcMemo) values('" + QString(50, u'x') + "')");
            // One row doubled eight times gives 256 rows of 50 characters each before the page
            // count is capped.
            for (int i = 0; i < 8; ++i) folder.Exec("insert into Asset(zcMemo) select zcMemo from Asset");
            folder.Exec("PRAGMA max_page_count = " + folder.Scalar("PRAGMA page_count"));
        }
        if (setup == "readonly") folder.Exec("PRAGMA query_only = 1");
        if (setup == "busy") {
            other.Open(folder.File("tarvik.mdb"));
            other.Execute("BEGIN EXCLUSIVE");
            // A 50 ms busy timeout makes the blocked write give up quickly with "database is
            // locked".
            sqlite3_busy_timeout(DM->AdoConn.Handle(), 50);
        }
        QVERIFY(!ExecSQL(sql));
        // Every case yields exactly one box, and the failed write leaves no transaction open.
        QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( " + expected + " )"});
        QVERIFY(!DM->AdoConn.InTransaction());
        // The lock and the query-only flag are dropped first, so integrity_check runs on the file
        // as the failed write left it.
        if (other.Connected()) other.RollbackTrans();
        if (setup == "readonly") folder.Exec("PRAGMA query_only = 0");
        QCOMPARE(folder.Scalar("PRAGMA integrity_check"), QStringLiteral("ok"));
    }

    // Two statements joined by a semicolon are refused as a whole. The insert does not run either,
    // so Dep keeps its single seed row and InSys its single operator.
    void execSqlRefusesAppendedStatements()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        QVERIFY(!ExecSQL(QStringLiteral("insert into Dep(PID,Caption) values(1,'x'); delete from InSys")));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Dep")), QStringLiteral("1"));
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from InSys")), QStringLiteral("1"));
    }

    void execSqlAfterAnAbortedTransactionShowsOneBox()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // A constraint failure with "or rollback" ends the transaction inside SQLite itself.
        QVERIFY(!ExecSQLList({QStringLiteral("insert into Dep(PID,Caption) values(1,'a')"),
                              QStringLiteral("insert or rollback into Asset(zcName) values('%1')").arg(QString(60, u'x'))}));
        // Even when SQLite has already rolled back by itself, only one box is shown, and the
        // earlier Dep insert is gone with it.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Dep")), QStringLiteral("1"));
    }

    // A result counts as a record only when a row comes back and its first field is not null.
    // max(ID) over the empty Asset table returns one row holding null, so it counts as none.
    void recordExists_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("exists");
        QTest::newRow("a row") << QStringLiteral("select ID from Dep where ID=1") << true;
        QTest::newRow("no row") << QStringLiteral("select ID from Dep where ID=99") << false;
        QTest::newRow("null first field") << QStringLiteral("select max(ID) from Asset") << false;
    }
    void recordExists()
    {
        QFETCH(QString, sql);
        QFETCH(bool, exists);
        TestAppFolder folder;
        QCOMPARE(RecordExists(sql), exists);
    }

    // The combo gets a blank first item with a null value, then one item per row, each with the
    // given image index. Category 5 has three entries, so there are four items in all, and no
    // value is chosen after filling.
    void fillImageCombo()
    {
        TestAppFolder folder;
        ImageComboBox combo;
        FillImageCombo(&combo, QStringLiteral("select B.ID,b.Caption from Category a inner join dictory b  ON a.ID=b.CategoryID where a.ID=5"), 45);
        QCOMPARE(combo.ItemCount(), 4);
        QVERIFY(combo.ItemValue(0).isNull());
        QCOMPARE(combo.ItemText(0), QString());
        QCOMPARE(combo.ItemValue(1).toString(), QStringLiteral("39"));
        QCOMPARE(combo.ItemText(1), QStringLiteral("平均年限法"));
        QCOMPARE(combo.ItemImage(1), 45);
        QVERIFY(combo.Value().isNull());

        // Refilling drops the value set before it. A query with no rows leaves only the blank
        // item, and the value becomes null.
        combo.SetValue(40);
        FillImageCombo(&combo, QStringLiteral("select ID,Caption from dictory where ID<0"), 45);
        QCOMPARE(combo.ItemCount(), 1);
        QVERIFY(combo.Value().isNull());
        // A query that cannot run throws, and afterwards the combo still holds one item.
        QVERIFY_THROWS_EXCEPTION(std::exception, FillImageCombo(&combo, QStringLiteral("select nonsense from nowhere"), 45));
        QCOMPARE(combo.ItemCount(), 1);
    }

    // Each result field fills the tree column named by the prefix plus the field name, and
    // FillTreeList returns the number of nodes it added. It returns -1 when either the tree or the
    // query is null.
    void fillTreeList()
    {
        TestAppFolder folder;
        folder.Exec({QStringLiteral("delete from Report"),
                     QStringLiteral("insert into Report(Code,Caption,Path,\"Index\") values('  R1 ','资产清单','report\\Asset.rmf',1)"),
                     QStringLiteral("insert into Employee(DepID,EmpName,Leave) values(1,'张三',1)")});
        TreeList tree;
        tree.AddColumn(QStringLiteral("col_Code"), QStringLiteral("code"));
        tree.AddColumn(QStringLiteral("col_Caption"), QStringLiteral("caption"));
        QCOMPARE(FillTreeList(nullptr, &DM->qryPub, QStringLiteral("col_"), false, QStringLiteral("yyyy-mm-dd")), -1);
        QCOMPARE(FillTreeList(&tree, nullptr, QStringLiteral("col_"), false, QStringLiteral("yyyy-mm-dd")), -1);

        // The union adds a second row after the one just inserted. Filling reads the query to its
        // end, which is why it is at Eof afterwards.
        auto q = CreateOpenQuery(QStringLiteral("select * from Report union all select 9,'R2','第二',null,2"));
        QCOMPARE(FillTreeList(&tree, q.get(), QStringLiteral("col_"), true, QStringLiteral("yyyy-mm-dd")), 2);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.NodeText(tree.topLevelItem(0), QStringLiteral("col_Code")), QStringLiteral("R1"));
        QCOMPARE(tree.NodeText(tree.topLevelItem(1), QStringLiteral("col_Caption")), QStringLiteral("第二"));
        QVERIFY(q->Eof());

        TreeList dates;
        dates.AddColumn(QStringLiteral("colLendDate"), QStringLiteral("d"));
        dates.AddColumn(QStringLiteral("colIsBack"), QStringLiteral("b"));
        dates.AddColumn(QStringLiteral("colBackDate"), QStringLiteral("b"));
        // Dates show in the given format with the time dropped. A null date and 1899-12-30 both
        // show as empty, and the flags -1 and 0 show as 1 and 0.
        folder.Exec({QStringLiteral("insert into LendAsset(zcID,LendDate,BackDate,IsBack) values(1,'2024-02-03 10:11:12',null,-1)"),
                     QStringLiteral("insert into LendAsset(zcID,LendDate,IsBack) values(1,'1899-12-30',0)")});
        auto lends = CreateOpenQuery(QStringLiteral("select LendDate, IsBack, BackDate from LendAsset order by ID"));
        QCOMPARE(FillTreeList(&dates, lends.get(), QStringLiteral("col"), false, QStringLiteral("yyyy-mm-dd")), 2);
        QCOMPARE(dates.topLevelItem(0)->text(0), QStringLiteral("2024-02-03"));
        QCOMPARE(dates.topLevelItem(0)->text(1), QStringLiteral("1"));
        QCOMPARE(dates.topLevelItem(0)->text(2), QString());
        QCOMPARE(dates.topLevelItem(1)->text(0), QString());
        QCOMPARE(dates.topLevelItem(1)->text(1), QStringLiteral("0"));
    }

    // Kinds 0 to 3 choose the caption. Only the question kind (1) offers Cancel, and it returns
    // false when Cancel is chosen. An unknown kind such as 7 shows nothing and returns false.
    void showMsgKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("result");
        QTest::newRow("information") << 0 << int(Prompts::Ok) << QStringLiteral("提示") << true;
        QTest::newRow("question ok") << 1 << int(Prompts::Ok) << QStringLiteral("确认") << true;
        QTest::newRow("question esc") << 1 << int(Prompts::Cancel) << QStringLiteral("确认") << false;
        QTest::newRow("error") << 2 << int(Prompts::Ok) << QStringLiteral("错误") << true;
        QTest::newRow("warning") << 3 << int(Prompts::Ok) << QStringLiteral("警告") << true;
        QTest::newRow("unknown kind") << 7 << int(Prompts::Ok) << QString() << false;
    }
    void showMsgKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(QString, caption);
        QFETCH(bool, result);
        ScriptedPrompts prompts;
        // Each row queues the one answer its box will receive.
        prompts.answers.push_back(Prompts::Button(answer));
        QCOMPARE(ShowMsg(QStringLiteral("文本"), kind), result);
        QCOMPARE(prompts.messages.size(), caption.isEmpty() ? 0 : 1);
        if (!caption.isEmpty()) {
            QCOMPARE(prompts.messages[0].caption, caption);
            QCOMPARE(prompts.messages[0].text, QStringLiteral("文本"));
            QCOMPARE(bool(prompts.messages[0].buttons & Prompts::Cancel), kind == 1);
        }
    }

    // Removes a folder together with everything below it. A path that does not exist counts as
    // done, while an empty path and the application folder itself are refused, and the database
    // file stays.
    void deleteDirectory()
    {
        TestAppFolder folder;
        const QString pictures = folder.File(QStringLiteral("Images/00001"));
        QVERIFY(QDir().mkpath(pictures + QStringLiteral("/sub")));
        QFile f(pictures + QStringLiteral("/sub/a.jpg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(DeleteDirectory(pictures));
        QVERIFY(!QFileInfo::exists(pictures));
        QVERIFY(DeleteDirectory(folder.File(QStringLiteral("Images/none"))));
        QVERIFY(!DeleteDirectory(QString()));
        QVERIFY(!DeleteDirectory(folder.Path()));
        QVERIFY(QFile::exists(folder.File(QStringLiteral("tarvik.mdb"))));
    }

    // The string passed in is replaced, whatever it held, by an upper-case GUID in braces: 32 hex
    // digits, four hyphens and two braces make 38 characters.
    void newGuidString()
    {
        QString guid = QStringLiteral("old");
        NewGuidString(guid);
        QCOMPARE(guid.size(), 38);
        QVERIFY(guid.startsWith(u'{') && guid.endsWith(u'}'));
        QCOMPARE(guid, guid.toUpper());
    }
};

QTEST_MAIN(TestRoutines)
#include "tst_routines.moc"
