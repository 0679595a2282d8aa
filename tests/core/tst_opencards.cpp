// Open asset cards across copies of the program: the codes they hold, and what a card of a
// program that has gone left behind, taken out of the way at the next start.
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "core/uDM.h"
#include "core/uOpenCards.h"
#include "platform/db/Connection.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString DeadPid = QStringLiteral("999999999");  // no running process

QString CardRecord(TestAppFolder& folder, const QString& pid, int n, const QStringList& codes)
{
    const QString path = folder.File(QStringLiteral("Config/card-%1-%2.open").arg(pid).arg(n));
    WriteFile(path, (codes.join(u'\n') + u'\n').toUtf8());
    return path;
}
}  // namespace

class TestOpenCards : public QObject {
    Q_OBJECT

    QString Rows(TestAppFolder& folder)
    {
        return folder.Scalar(
            QStringLiteral("select (select group_concat(zcCode||':'||ImgName) from zcImage) || ' / ' || "
                           "(select group_concat(zcCode||':'||Name) from attachAsset)"));
    }

private slots:
    // The proposed code passes over codes that pictures or sub-assets use without an asset, and
    // those a live card holds; a card of a program that has gone holds nothing.
    void theProposedCodeSkipsCodesInUse_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("nothing in the way") << QStringList{} << "00003";
        QTest::newRow("picture rows") << QStringList{"insert into zcImage(zcCode,ImgName) values('00003','a.jpg')"} << "00004";
        QTest::newRow("sub-asset rows, two codes")
            << QStringList{"insert into attachAsset(zcCode,Name) values('00003','甲'),('00004','乙')"} << "00005";
        QTest::newRow("held by a live card") << QStringList{"live 00003"} << "00004";
        QTest::newRow("held by a gone card") << QStringList{"dead 00003"} << "00003";
    }
    void theProposedCodeSkipsCodesInUse()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, proposed);
        TestAppFolder folder;
        folder.Exec(QStringLiteral("insert into Asset(zcCode) values('00001'),('00002')"));
        for (const QString& step : setup) {
            if (step.startsWith("live "))
                CardRecord(folder, QString::number(QCoreApplication::applicationPid()), 90, {step.mid(5)});
            else if (step.startsWith("dead "))
                CardRecord(folder, DeadPid, 1, {step.mid(5)});
            else
                folder.Exec(step);
        }
        QString code;
        DM->NextAssetCode(code);
        QCOMPARE(code, proposed);
    }

    // At start, what a gone card wrote under a code no asset has goes into "BakDB" with its rows
    // beside it, from where they can be put back; a stored asset's pictures and a live card's stay.
    void aGoneCardsWritesAreTakenOutOfTheWayAtStart()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        const QString own = QString::number(QCoreApplication::applicationPid());
        folder.Exec({"insert into Asset(zcCode) values('00002')",
                     "insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00001','.jpg','a.jpg','Images\\00001'),"
                     "('00002','.jpg','b.jpg','Images\\00002'),('00003','.jpg','c.jpg','Images\\00003')",
                     "insert into attachAsset(zcCode,Name,Quantity) values('00001','键''盘',2.5),('00003','鼠标',1)"});
        for (const char* file : {"00001/a.jpg", "00002/b.jpg", "00003/c.jpg"})
            WriteFile(folder.File("Images/" + QString::fromLatin1(file)), file);
        WriteFile(folder.File("Images/00001/a.jpg." + DeadPid + ".writing"), "half");
        WriteFile(folder.File("Config/Config.Ini." + DeadPid + ".writing"), "half");
        const QString dead = CardRecord(folder, DeadPid, 1, {"00001", "00002", "00003"});
        const QString live = CardRecord(folder, own, 91, {"00003"});
        const QString before = Rows(folder);

        DM->DataModuleCreate();  // the next start
        const QStringList aside = QDir(folder.File("BakDB")).entryList({"Card-*"}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        const QString moved = folder.File("BakDB/" + aside[0]);
        QCOMPARE(prompts.Texts(), QStringList{"有资产卡片没有保存就中断了，它录入的图片和附属资产已移到文件夹“" +
                                              QDir::toNativeSeparators(moved) + "”中。"});
        QCOMPARE(Rows(folder), QStringLiteral("00002:b.jpg,00003:c.jpg / 00003:鼠标"));
        QCOMPARE(QDir(moved + "/Images/00001").entryList(QDir::Files), QStringList{"a.jpg"});
        QVERIFY(!QFileInfo::exists(folder.File("Images/00001")));
        QCOMPARE(ReadFile(folder.File("Images/00002/b.jpg")), QByteArray("00002/b.jpg"));
        QCOMPARE(ReadFile(folder.File("Images/00003/c.jpg")), QByteArray("00003/c.jpg"));
        QVERIFY(!QFileInfo::exists(folder.File("Config/Config.Ini." + DeadPid + ".writing")));
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(QFileInfo::exists(live));

        // The rows written beside the pictures put them back as they were.
        for (const QString& statement : QString::fromUtf8(ReadFile(moved + "/rows.sql")).split(u'\n', Qt::SkipEmptyParts))
            folder.Exec(statement);
        QCOMPARE(Rows(folder), before);
        QCOMPARE(folder.Scalar("select Quantity from attachAsset where Name='键''盘'"), QStringLiteral("2.5"));
    }

    // Without the write lock (another copy initialising or sweeping) nothing is decided.
    void aStartWithoutTheWriteLockLeavesTheCardsWrites()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec("insert into zcImage(zcCode,ImgName,ImgPath) values('00001','a.jpg','Images\\00001')");
        WriteFile(folder.File("Images/00001/a.jpg"), "picture");
        const QString dead = CardRecord(folder, DeadPid, 1, {"00001"});
        Connection other;
        other.Open(folder.File("tarvik.mdb"));
        other.Execute("BEGIN IMMEDIATE");
        DM->DataModuleCreate();
        other.RollbackTrans();
        QCOMPARE(prompts.Texts(), QStringList());
        QCOMPARE(folder.Scalar("select count(*) from zcImage"), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(folder.File("Images/00001/a.jpg")));
        QVERIFY(QFileInfo::exists(dead));
        QCOMPARE(QDir(folder.File("BakDB")).entryList({"Card-*"}, QDir::Dirs), QStringList());
    }
};

QTEST_MAIN(TestOpenCards)
#include "tst_opencards.moc"
