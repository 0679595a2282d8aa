#include "admin/uRestoreDB.h"
#include "admin/uSysInit.h"
#include "admin/ubakDB.h"
#include "ui_uRestoreDB.h"
#include "ui_uSysInit.h"
#include "ui_ubakDB.h"
#include "../register/MainWindowFixture.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The first column of the first row of a query on a database file other than the program's.
QString ScalarIn(const QString& file, const QString& sql)
{
    Connection connection;
    connection.Open(file);
    Query q(&connection);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QStringList SafetyCopies(TestAppFolder& folder)
{
    return QDir(folder.File("BakDB")).entryList({"before-restore-*.bak"}, QDir::Files);
}

// The tables the initialisation empties and those it must never touch.
const QStringList InitTables = {"Asset", "attachAsset", "zcImage", "ClearAsset", "LendAsset", "BackAsset", "MoveAsset",
                                "wxAsset", "AssetType", "Dep", "Employee"};
const QStringList KeptTables = {"InSys", "Company", "Category", "dictory", "GetJTOld", "Report", "SearchMain",
                                "SearchParam", "BatchAssetModify"};

// Two rows in every table the initialisation knows, a small category and department tree, one
// row in each table it must keep, and pictures of two assets.
void FillEveryTable(TestAppFolder& folder)
{
    for (const QString& table : InitTables.mid(0, 8) + QStringList{"Employee"})
        folder.Exec({"insert into " + table + " default values", "insert into " + table + " default values"});
    folder.Exec({"insert into AssetType(ID,PID,Caption) values(2,1,'办公设备')",
                 "insert into AssetType(ID,PID,Caption) values(3,2,'电脑')",
                 "insert into Dep(ID,PID,Caption) values(2,0,'另一单位')", "insert into Dep(ID,PID,Caption) values(3,1,'财务部')",
                 "insert into Dep(ID,PID,Caption) values(4,3,'出纳科')", "insert into Company(Name) values('本单位')",
                 "insert into GetJTOld(ID) values('g1')", "insert into Report default values",
                 "insert into SearchMain default values", "insert into SearchParam default values",
                 "insert into BatchAssetModify default values"});
    WriteFile(folder.File("Images/00001/a.jpg"), "picture");
    WriteFile(folder.File("Images/00002/sub/b.jpg"), "picture");
}

QMap<QString, QString> Contents(TestAppFolder& folder)
{
    QMap<QString, QString> contents;
    for (const QString& table : InitTables + KeptTables)
        contents[table] = folder.Scalar("select count(*) || ':' || ifnull(group_concat(rowid), '') from " + table);
    return contents;
}

struct InitDialog {
    TSysInit dialog;
    explicit InitDialog(const QList<int>& ticked)
    {
        dialog.show();
        for (int item : ticked) dialog.Form()->CheckListBox1->item(item)->setCheckState(Qt::Checked);
        dialog.Form()->btnOK->click();
    }
};

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    // ---- backup

    void backupPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "/data/bak" << "/data/bak/20240326091502.bak";
        QTest::newRow("folder with separator") << "/data/bak/" << "/data/bak/20240326091502.bak";
        QTest::newRow("root") << "/" << "/20240326091502.bak";
    }
    void backupPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(TbakDB::BackupPath(folder, QDateTime(QDate(2024, 3, 26), QTime(9, 15, 2))), path);
    }

    void backupMakesAnIntactDatabaseUnderTheNameFixedAtChoosing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        QTemporaryDir target;
        TbakDB dialog;
        dialog.show();
        prompts.choices.push_back(target.path());
        dialog.Form()->edtpathButton->click();
        const QString path = dialog.Form()->edtpath->text();
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(target.path()) + R"(/\d{14}\.bak$)").match(path).hasMatch(),
                 qPrintable(path));
        QVERIFY(dialog.Form()->edtpath->isReadOnly());

        dialog.Form()->edtpathButton->click();  // a cancelled choice keeps the path
        QCOMPARE(dialog.Form()->edtpath->text(), path);

        WriteFile(path, "an older file of the same name");
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.Texts(), QStringList{"备份成功！"});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ScalarIn(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
        QCOMPARE(ScalarIn(path, "select zcName from Asset where zcCode='00001'"), QStringLiteral("桌子"));
        QCOMPARE(ScalarIn(path, "select FName from InSys where FCode='01'"), QStringLiteral("系统管理员"));
    }

    void backupWithoutPath()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TbakDB dialog;
        dialog.show();
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.Texts(), QStringList{"请选择备份路径！"});
        QVERIFY(dialog.isVisible());
    }

    void failedBackupIsReportedAndNotCalledASuccess()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TbakDB dialog;
        dialog.show();
        prompts.choices.push_back(folder.File("no such folder"));
        dialog.Form()->edtpathButton->click();
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(!prompts.Texts().contains("备份成功！"));
        QVERIFY(dialog.isVisible());
    }

    // ---- restore

    void restoreBringsTheBackupBackUnderTheOpenProgram()
    {
        MainWindowFixture f;
        const QString backup = f.folder.File("BakDB/20240326091502.bak");
        DatabaseFile::Backup(DM->AdoConn, backup);
        f.folder.Exec({"delete from Asset", "insert into InSys(FCode,FName,FWord) values('09','后加','p')"});
        f.form->RefreshAssetList();
        QVERIFY(f.Codes().isEmpty());

        TRestoreDB dialog;
        dialog.show();
        f.prompts.choices.push_back(backup);
        dialog.Form()->edtPathButton->click();
        QCOMPARE(dialog.Form()->edtPath->text(), backup);
        dialog.Form()->cxButton1->click();

        QCOMPARE(f.prompts.Texts(), QStringList{"还原数据库成功！"});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.folder.Scalar("select count(*) from Asset"), QStringLiteral("6"));
        QCOMPARE(f.folder.Scalar("select count(*) from InSys where FCode='09'"), QStringLiteral("0"));
        QCOMPARE(f.Codes(), (QStringList{"00001", "00002", "00003", "00004", "00005"}));  // the main window reloaded
        QCOMPARE(DM->AdoConn.Path(), f.folder.File("tarvik.mdb"));
        QVERIFY(ExecSQL("insert into InSys(FCode,FName,FWord) values('10','新','p')"));
        QCOMPARE(f.folder.Scalar("select FName from InSys where FCode='10'"), QStringLiteral("新"));

        const QStringList copies = SafetyCopies(f.folder);
        QCOMPARE(copies.size(), 1);
        const QString safety = f.folder.File("BakDB/" + copies[0]);
        QCOMPARE(ScalarIn(safety, "select count(*) from Asset"), QStringLiteral("0"));
        QCOMPARE(ScalarIn(safety, "select FName from InSys where FCode='09'"), QStringLiteral("后加"));
        QVERIFY(!QFile::exists(f.folder.File("tarvik.mdb.restoring")));
        QCOMPARE(f.prompts.messages.size(), 1);  // nothing else went wrong on the way
    }

    void restoreRefusesWhatIsNoBackupOfThisProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("foreign database") << "foreign";
        QTest::newRow("damaged backup") << "damaged";
        QTest::newRow("missing file") << "missing";
    }
    void restoreRefusesWhatIsNoBackupOfThisProgram()
    {
        QFETCH(QString, kind);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into Asset(zcCode,zcName) values('00001','桌子')");
        const QString file = folder.File("BakDB/chosen.bak");
        if (kind == "text") WriteFile(file, "这不是数据库\n");
        if (kind == "empty") WriteFile(file, QByteArray());
        if (kind == "foreign") {
            const QString script = folder.File("foreign.sql");
            WriteFile(script, "create table Foo(x); insert into Foo values(1);");
            DatabaseFile::Create(file, {script});
        }
        if (kind == "damaged") {
            DatabaseFile::Backup(DM->AdoConn, file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 12 * 4096);
            f.seek(6 * 4096);
            f.write(QByteArray(6 * 4096, '\xAB'));
        }

        TRestoreDB dialog;
        dialog.show();
        prompts.choices.push_back(file);
        dialog.Form()->edtPathButton->click();
        dialog.Form()->cxButton1->click();

        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().startsWith("所选文件不是本系统有效的数据库备份，未还原："), qPrintable(prompts.LastText()));
        QVERIFY(dialog.isVisible());
        QVERIFY(SafetyCopies(folder).isEmpty());
        QCOMPARE(folder.Scalar("select zcName from Asset"), QStringLiteral("桌子"));
        QVERIFY(ExecSQL("insert into InSys(FCode,FName,FWord) values('10','新','p')"));
    }

    void restoreWithoutPath()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TRestoreDB dialog;
        dialog.show();
        dialog.Form()->cxButton1->click();
        QCOMPARE(prompts.Texts(), QStringList{"请选择要还原的数据库文件"});
        QVERIFY(dialog.isVisible());
    }

    // ---- initialisation

    void itemsAsListed()
    {
        TestAppFolder folder;
        TSysInit dialog;
        QStringList texts;
        for (int i = 0; i < dialog.Form()->CheckListBox1->count(); ++i) {
            texts << dialog.Form()->CheckListBox1->item(i)->text();
            QCOMPARE(dialog.Form()->CheckListBox1->item(i)->checkState(), Qt::Unchecked);
        }
        QCOMPARE(texts, (QStringList{"01初始化资产信息  ", "02初始化资产清理信息  ", "03初始化资产借出信息  ",
                                     "04初始化资产借出归还信息  ", "05初始化资产转移信息  ", "06初始化资产维修信息  ",
                                     "07初始化资产分类信息  ", "08初始化部门及人员信息"}));
    }

    void eachGroupEmptiesItsTablesOnly_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("emptied");  // table=what remains ("count:rowids")
        QTest::addColumn<bool>("pictures");
        QTest::newRow("01 assets") << 0 << QStringList{"Asset=0:", "attachAsset=0:", "zcImage=0:"} << true;
        QTest::newRow("02 disposals") << 1 << QStringList{"ClearAsset=0:"} << false;
        QTest::newRow("03 loans") << 2 << QStringList{"LendAsset=0:"} << false;
        QTest::newRow("04 returns") << 3 << QStringList{"BackAsset=0:"} << false;
        QTest::newRow("05 transfers") << 4 << QStringList{"MoveAsset=0:"} << false;
        QTest::newRow("06 repairs") << 5 << QStringList{"wxAsset=0:"} << false;
        QTest::newRow("07 categories") << 6 << QStringList{"AssetType=1:1"} << false;
        QTest::newRow("08 departments") << 7 << QStringList{"Dep=2:1,2", "Employee=0:"} << false;
    }
    void eachGroupEmptiesItsTablesOnly()
    {
        QFETCH(int, item);
        QFETCH(QStringList, emptied);
        QFETCH(bool, pictures);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        QMap<QString, QString> expected = Contents(folder);
        for (const QString& entry : emptied) expected[entry.section(u'=', 0, 0)] = entry.section(u'=', 1);

        InitDialog init({item});
        QCOMPARE(prompts.Texts(), QStringList{"系统初始化完毕！"});
        QVERIFY(!init.dialog.isVisible());
        QCOMPARE(Contents(folder), expected);
        QCOMPARE(QFile::exists(folder.File("Images/00001/a.jpg")), !pictures);
        QCOMPARE(QFile::exists(folder.File("Images/00002/sub/b.jpg")), !pictures);
        QVERIFY(QFileInfo(folder.File("Images")).isDir());
    }

    void allGroupsLeaveRootsOperatorsDictionaryAndOrganisation()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        const QMap<QString, QString> before = Contents(folder);
        InitDialog init({0, 1, 2, 3, 4, 5, 6, 7});
        QCOMPARE(prompts.Texts(), QStringList{"系统初始化完毕！"});
        const QMap<QString, QString> after = Contents(folder);
        for (const QString& table : InitTables.mid(0, 8) + QStringList{"Employee"}) QCOMPARE(after[table], QStringLiteral("0:"));
        QCOMPARE(after["AssetType"], QStringLiteral("1:1"));
        QCOMPARE(after["Dep"], QStringLiteral("2:1,2"));
        for (const QString& table : KeptTables) QCOMPARE(after[table], before[table]);
        QVERIFY(QDir(folder.File("Images")).isEmpty());
    }

    void nothingTickedChangesNothing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        const QMap<QString, QString> before = Contents(folder);
        InitDialog init({});
        QCOMPARE(prompts.Texts(), QStringList{"请选择要初始化的项目！"});
        QVERIFY(init.dialog.isVisible());
        QCOMPARE(Contents(folder), before);
    }

    void aFailingStatementUndoesEveryGroupAndKeepsThePictures()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        FillEveryTable(folder);
        folder.Exec("create trigger refuse before delete on MoveAsset begin select raise(abort, '拒绝'); end");
        const QMap<QString, QString> before = Contents(folder);
        InitDialog init({0, 4});
        QCOMPARE(prompts.Texts(), QStringList{"SQL 提交错误！( 拒绝 )"});
        QVERIFY(init.dialog.isVisible());
        QCOMPARE(Contents(folder), before);
        QVERIFY(QFile::exists(folder.File("Images/00001/a.jpg")));
    }

    void initialisationRefreshesTheMainWindow()
    {
        MainWindowFixture f;
        QVERIFY(!f.Codes().isEmpty());
        InitDialog init({0});
        QCOMPARE(f.prompts.Texts(), QStringList{"系统初始化完毕！"});
        QVERIFY(f.Codes().isEmpty());
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
