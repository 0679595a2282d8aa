// Open asset cards across copies of the program: the codes they hold, how a copy tells a running
// copy's card from one left by a copy that has gone, and what such a card left behind, taken out
// of the way at the next start.
#include "FileSizeLimit.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "core/uDM.h"
#include "core/uOpenCards.h"
#include "platform/db/Connection.h"
#include "platform/os/RunFile.h"
#include "platform/os/TempFiles.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <unistd.h>

extern char** environ;

namespace {
const QString DeadPid = QStringLiteral("999999999");  // no running process

// A record as an earlier version, whose process has gone, left it.
QString GoneCardRecord(const QString& appPath, const QStringList& codes, int n = 1)
{
    const QString path = appPath + QStringLiteral("Config/card-%1-%2.open").arg(DeadPid).arg(n);
    WriteFile(path, (codes.join(u'\n') + u'\n').toUtf8());
    return path;
}

// Another copy of the program that is running: its run file locked, one card's record.
class OtherRun {
public:
    OtherRun(TestAppFolder& folder, const QStringList& codes)
    {
        const QString lock = folder.File(QStringLiteral("Config/run-%1.lock").arg(name));
        WriteFile(lock, {});
        fd_ = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0);
        record = folder.File(QStringLiteral("Config/card-%1-1.codes").arg(name));
        WriteFile(record, (codes.join(u'\n') + u'\n').toUtf8());
    }
    ~OtherRun()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    const QString name = QStringLiteral("4242-00000000000000aa");
    QString record;

private:
    int fd_ = -1;
};

QStringList AsideFolders(TestAppFolder& folder) { return QDir(folder.File("BakDB")).entryList({"Card-*"}, QDir::Dirs); }

// ---- the child programs of the liveness table, started from this test's executable or a copy

// A copy of the program with a card open on `code`, and a backup half written, until its input
// closes. "spawn": it has started a program that outlives it; "rewrite": the card claims code
// after code meanwhile.
int HoldCard(const QString& appPath, const QString& code, const QString& how)
{
    RunFile::Start(appPath + QStringLiteral("Config"));
    OpenCards::Record record(appPath);
    record.Claim(code);
    const QString staging = TempFiles::For(appPath + QStringLiteral("BakDB/copy.bak"), QStringLiteral("part"));
    WriteFile(staging, "half");
    pid_t started = 0;
    if (how == u"spawn") {
        char sleep[] = "sleep", seconds[] = "300";
        char* args[] = {sleep, seconds, nullptr};
        if (posix_spawnp(&started, "sleep", nullptr, nullptr, args, environ) != 0) return 3;
    }
    std::printf("ready %d\n", int(started));
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    for (int n = 0; how == u"rewrite" && n < 2000 && ::poll(&input, 1, 0) == 0; ++n) record.Claim(QStringLiteral("R%1").arg(n));
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {}
    record.Close();
    QFile::remove(staging);
    return 0;
}

// A copy starting on the folder: tells whether a card holds `code`, then removes the leftovers and
// sweeps as a start does. "own-records": records and a backup half written by an earlier run
// whose pid was this one's lie there first; "repeat": twenty times over.
int SweepCards(const QString& appPath, const QString& code, const QString& how)
{
    RunFile::Start(appPath + QStringLiteral("Config"));
    if (how.contains(u"own-records")) {
        const QString pid = QString::number(::getpid());
        WriteFile(appPath + QStringLiteral("Config/card-%1-5.open").arg(pid), code.toUtf8());
        WriteFile(appPath + QStringLiteral("Config/card-%1-00000000000000bb-5.codes").arg(pid), code.toUtf8());
        WriteFile(appPath + QStringLiteral("BakDB/copy.bak.%1.part").arg(pid), "half");
    }
    bool held = true;
    for (int round = how.contains(u"repeat") ? 20 : 1; round > 0; --round) {
        held = held && OpenCards::HeldByAnotherCard(appPath, code);
        TempFiles::RemoveLeftovers(appPath + QStringLiteral("BakDB"));
        Connection connection;
        connection.Open(appPath + QStringLiteral("tarvik.mdb"));
        OpenCards::SweepDeadCards(connection, appPath);
    }
    std::printf("%s\n", held ? "held" : "free");
    return 0;
}

// A copy of this test's executable at `path`, replacing what is there as an update does: written
// beside it, then renamed over it.
void InstallProgramAt(const QString& path)
{
    const QString beside = path + QStringLiteral(".new");
    QFile::remove(beside);
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), beside));
    QVERIFY(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0);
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
        std::unique_ptr<OtherRun> live;
        for (const QString& step : setup) {
            if (step.startsWith("live "))
                live = std::make_unique<OtherRun>(folder, QStringList{step.mid(5)});
            else if (step.startsWith("dead "))
                GoneCardRecord(folder.Path(), {step.mid(5)});
            else
                folder.Exec(step);
        }
        QString code;
        DM->NextAssetCode(code);
        QCOMPARE(code, proposed);
    }

    // A live card holds its codes in any letter case, as the database compares them.
    void aLiveCardHoldsItsCodesInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("held");
        QTest::newRow("the same") << "AB01" << true;
        QTest::newRow("other letter case") << "ab01" << true;
        QTest::newRow("another code") << "AB02" << false;
    }
    void aLiveCardHoldsItsCodesInAnyLetterCase()
    {
        QFETCH(QString, asked);
        QFETCH(bool, held);
        TestAppFolder folder;
        OtherRun other(folder, {"AB01"});
        QCOMPARE(OpenCards::HeldByAnotherCard(folder.Path(), asked), held);
    }

    // A card's record names every code it claimed, under this run's name, in a form an earlier
    // version running beside it does not take for one of its own ("card-*.open").
    void aRecordNamesEveryCodeUnderTheRunsName()
    {
        TestAppFolder folder;
        OpenCards::Record record(folder.Path());
        record.Claim("00001");
        record.Claim("00002");
        record.Claim("00001");
        QVERIFY2(QFileInfo(record.Path()).fileName().startsWith("card-" + RunFile::Name() + "-"), qPrintable(record.Path()));
        QCOMPARE(QDir(folder.File("Config")).entryList({"card-*.open"}, QDir::Files), QStringList());
        QCOMPARE(ReadFile(record.Path()), QByteArray("00001\n00002\n"));
        QVERIFY(OpenCards::HeldByAnotherCard(folder.Path(), "00002"));
        QVERIFY(!OpenCards::HeldByAnotherCard(folder.Path(), "00002", &record));
        record.Close();
        QVERIFY(!QFileInfo::exists(record.Path()));
    }

    // At start, what a gone card wrote under a code no asset has goes into "BakDB" with its rows
    // beside it, from where they can be put back; a stored asset's pictures and a live card's stay.
    void aGoneCardsWritesAreTakenOutOfTheWayAtStart()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        folder.Exec({"insert into Asset(zcCode) values('00002')",
                     "insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00001','.jpg','a.jpg','Images\\00001'),"
                     "('00002','.jpg','b.jpg','Images\\00002'),('00003','.jpg','c.jpg','Images\\00003')",
                     "insert into attachAsset(zcCode,Name,Quantity) values('00001','键''盘',2.5),('00003','鼠标',1)"});
        for (const char* file : {"00001/a.jpg", "00002/b.jpg", "00003/c.jpg"})
            WriteFile(folder.File("Images/" + QString::fromLatin1(file)), file);
        WriteFile(folder.File("Images/00001/a.jpg." + DeadPid + ".writing"), "half");
        WriteFile(folder.File("Config/Config.Ini." + DeadPid + ".writing"), "half");
        const QString dead = GoneCardRecord(folder.Path(), {"00001", "00002", "00003"});
        OtherRun live(folder, {"00003"});
        const QString before = Rows(folder);

        DM->DataModuleCreate();  // the next start
        const QStringList aside = AsideFolders(folder);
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
        QVERIFY(QFileInfo::exists(live.record));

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
        const QString dead = GoneCardRecord(folder.Path(), {"00001"});
        Connection other;
        other.Open(folder.File("tarvik.mdb"));
        other.Execute("BEGIN IMMEDIATE");
        DM->DataModuleCreate();
        other.RollbackTrans();
        QCOMPARE(prompts.Texts(), QStringList());
        QCOMPARE(folder.Scalar("select count(*) from zcImage"), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(folder.File("Images/00001/a.jpg")));
        QVERIFY(QFileInfo::exists(dead));
        QCOMPARE(AsideFolders(folder), QStringList());
    }

    // The sweep decides on the records as they are once it holds the write lock: a code that another
    // copy claims while the sweep waits for the lock is that copy's, and stays with it.
    void aCodeClaimedWhileTheSweepWaitsForTheLockStays()
    {
        TestAppFolder folder;
        folder.Exec("insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00001','.jpg','a.jpg','Images\\00001')");
        WriteFile(folder.File("Images/00001/a.jpg"), "picture");
        const QString dead = GoneCardRecord(folder.Path(), {"00001"});
        Connection other;
        other.Open(folder.File("tarvik.mdb"));
        other.Execute("BEGIN IMMEDIATE");
        // While the sweep waits: a running copy claims the code, then lets the lock go.
        struct Waiting {
            TestAppFolder& folder;
            Connection& other;
            std::unique_ptr<OtherRun> claimant;
        } waiting{folder, other, nullptr};
        const auto handler = [](void* data, int) -> int {
            auto* w = static_cast<Waiting*>(data);
            if (!w->claimant) {
                w->claimant = std::make_unique<OtherRun>(w->folder, QStringList{"00001"});
                w->other.RollbackTrans();
            }
            return 1;
        };
        sqlite3_busy_handler(DM->AdoConn.Handle(), handler, &waiting);
        const auto usual = qScopeGuard([] { sqlite3_busy_timeout(DM->AdoConn.Handle(), 5000); });
        OpenCards::SweepDeadCards(DM->AdoConn, folder.Path(), WriteLock::Wait::AsUsual);
        QVERIFY(waiting.claimant);
        QCOMPARE(folder.Scalar("select count(*) from zcImage"), QStringLiteral("1"));
        QCOMPARE(ReadFile(folder.File("Images/00001/a.jpg")), QByteArray("picture"));
        QCOMPARE(AsideFolders(folder), QStringList());
        QVERIFY(!QFileInfo::exists(dead));
    }

    // A sweep that fails partway (here the rows cannot be written beside the pictures, as on a full
    // disk) leaves everything where it was, and no folder behind.
    void aSweepThatFailsPartwayLeavesNoFolder()
    {
        TestAppFolder folder;
        folder.Exec("insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00001','.jpg','a.jpg','Images\\00001')");
        WriteFile(folder.File("Images/00001/a.jpg"), "picture");
        const QString dead = GoneCardRecord(folder.Path(), {"00001"});
        {
            FileSizeLimit limit(16);
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, OpenCards::SweepDeadCards(DM->AdoConn, folder.Path()));
        }
        QCOMPARE(AsideFolders(folder), QStringList());
        QCOMPARE(folder.Scalar("select count(*) from zcImage"), QStringLiteral("1"));
        QCOMPARE(ReadFile(folder.File("Images/00001/a.jpg")), QByteArray("picture"));
        QVERIFY(QFileInfo::exists(dead));
    }

    // A record no card could have written is not read: one of a gone run larger than any card's
    // moves aside unread, named in the notice, and touches nothing (the rows under its first code
    // stay); a garbled one of a card's size names nothing with rows and simply goes.
    void aRecordNoCardWroteIsNotRead_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("movedAside");
        QTest::newRow("100,000 codes") << "codes" << true;
        QTest::newRow("random bytes over the bound") << "65537" << true;
        QTest::newRow("random bytes under the bound") << "4096" << false;
    }
    void aRecordNoCardWroteIsNotRead()
    {
        QFETCH(QString, content);
        QFETCH(bool, movedAside);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        QByteArray bytes;
        if (content == u"codes") {
            for (int n = 1; n <= 100000; ++n) bytes += QByteArray::number(n).rightJustified(6, '0') + '\n';
        } else {
            QRandomGenerator random(7);
            bytes.resize(content.toInt());
            for (char& byte : bytes) byte = char(random.bounded(256));
        }
        folder.Exec("insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('000001','.jpg','a.jpg','Images\\000001')");
        const QString record = GoneCardRecord(folder.Path(), {});
        WriteFile(record, bytes);

        DM->DataModuleCreate();
        QVERIFY(!QFileInfo::exists(record));
        QCOMPARE(folder.Scalar("select count(*) from zcImage"), QStringLiteral("1"));
        const QStringList aside = AsideFolders(folder);
        if (!movedAside) {
            QCOMPARE(aside, QStringList());
            QCOMPARE(prompts.Texts(), QStringList());
            return;
        }
        QCOMPARE(aside.size(), 1);
        const QString moved = folder.File("BakDB/" + aside[0]);
        const QString name = QFileInfo(record).fileName();
        QCOMPARE(QDir(moved).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{name});
        QCOMPARE(ReadFile(moved + u'/' + name), bytes);
        QCOMPARE(prompts.Texts(), QStringList{"资产卡片的记录文件“" + name + "”大小异常，没有读取，已移到文件夹“" +
                                              QDir::toNativeSeparators(moved) + "”中。"});
    }

    // Whether a card of another copy holds its code, judged by a copy that starts from a program
    // file of its own; real processes, as in use. A held card keeps its record, rows, pictures and
    // the copy's half-written backup; a card of a copy that has gone loses them to the sweep.
    void aCardIsHeldExactlyWhileItsCopyRuns_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("held");
        QTest::newRow("the same program") << "same"
                                          << "" << true;
        QTest::newRow("its program file replaced while it runs") << "replaced"
                                                                 << "" << true;
        QTest::newRow("another executable") << "other"
                                            << "" << true;
        QTest::newRow("an earlier run with the starting program's pid") << "none"
                                                                        << "own-records" << false;
        QTest::newRow("a process that has gone") << "killed"
                                                 << "" << false;
        QTest::newRow("a program it started outlives it") << "killed spawn"
                                                          << "" << false;
        QTest::newRow("its record rewritten while tested") << "same rewrite"
                                                           << "repeat" << true;
        QTest::newRow("an earlier version's running process") << "earlier"
                                                              << "" << true;
    }
    void aCardIsHeldExactlyWhileItsCopyRuns()
    {
        QFETCH(QString, holder);
        QFETCH(QString, how);
        QFETCH(bool, held);
        TestAppFolder folder;
        const QString code = QStringLiteral("00007");
        folder.Exec({"insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00007','.jpg','a.jpg','Images\\00007')",
                     "insert into attachAsset(zcCode,Name) values('00007','键盘')"});
        WriteFile(folder.File("Images/00007/a.jpg"), "picture");
        QTemporaryDir bin;
        QString holderProgram = QCoreApplication::applicationFilePath();
        QString starting = holderProgram;
        if (holder == u"replaced" || holder == u"other") {
            holderProgram = bin.filePath("fixedasset");
            InstallProgramAt(holderProgram);
        }

        QProcess running;
        QProcess earlier;
        qint64 outliving = 0;
        const auto stop = qScopeGuard([&] {
            running.closeWriteChannel();
            if (!running.waitForFinished(60000)) running.kill();
            running.waitForFinished();
            earlier.kill();
            earlier.waitForFinished();
            if (outliving > 0) ::kill(pid_t(outliving), SIGKILL);
        });
        if (holder == u"earlier") {
            earlier.start("sleep", {"300"});
            QVERIFY(earlier.waitForStarted());
            const QString pid = QString::number(earlier.processId());
            WriteFile(folder.File("Config/card-" + pid + "-1.open"), code.toUtf8() + '\n');
            WriteFile(folder.File("BakDB/copy.bak." + pid + ".part"), "half");
        } else if (holder != u"none") {
            const QString mode = holder.contains("spawn") ? "spawn" : holder.contains("rewrite") ? "rewrite" : "";
            running.start(holderProgram, {"--hold-card", folder.Path(), code, mode});
            QTRY_VERIFY_WITH_TIMEOUT(running.canReadLine(), 60000);
            outliving = running.readLine().trimmed().split(' ').value(1).toLongLong();
        }
        if (holder == u"replaced") {
            InstallProgramAt(holderProgram);
            starting = holderProgram;
        }
        if (holder.startsWith("killed")) {
            running.kill();
            QVERIFY(running.waitForFinished(60000));
        }
        if (holder.contains("spawn")) QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(outliving)));

        QProcess start;
        start.start(starting, {"--sweep-cards", folder.Path(), code, how});
        QVERIFY(start.waitForFinished(120000));
        QCOMPARE(start.readAllStandardOutput().trimmed(), QByteArray(held ? "held" : "free"));
        QCOMPARE(QDir(folder.File("Config")).entryList({"card-*.codes", "card-*.open"}, QDir::Files).size(), held ? 1 : 0);
        QCOMPARE(folder.Scalar("select count(*) from zcImage") + folder.Scalar("select count(*) from attachAsset"),
                 QString(held ? "11" : "00"));
        QCOMPARE(QFileInfo::exists(folder.File("Images/00007/a.jpg")), held);
        QCOMPARE(QDir(folder.File("BakDB")).entryList({"copy.bak.*.part"}, QDir::Files).size(), held ? 1 : 0);
    }
};

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--hold-card") == 0)
        return HoldCard(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc == 5 && qstrcmp(argv[1], "--sweep-cards") == 0)
        return SweepCards(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    QApplication app(argc, argv);
    TestOpenCards test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_opencards.moc"
