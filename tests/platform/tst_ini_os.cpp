#include "TestFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppFolder.h"
#include "platform/os/Crypto.h"
#include "platform/os/Guid.h"
#include "platform/os/InParts.h"
#include "platform/os/PathHelper.h"
#include "platform/os/RunFile.h"
#include "platform/os/SafeDelete.h"
#include "platform/os/TempFiles.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class TestIniOs : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void cleanup() { AppFolder::SetOverride(QString()); }

    void iniKeepsKeysUnescapedAndInOrder()
    {
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        WriteFile(path, "[Database]\nProvider=Old\nJet OLEDB:New Database Password=\"\"\n");
        IniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("database"), QStringLiteral("provider"), QString()), QStringLiteral("Old"));
        QCOMPARE(ini.ReadString(QStringLiteral("Database"), QStringLiteral("Jet OLEDB:New Database Password"), QString()),
                 QStringLiteral("\"\""));
        QCOMPARE(ini.ReadString(QStringLiteral("Database"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
        ini.WriteString(QStringLiteral("Database"), QStringLiteral("Persist Security Info"), QStringLiteral("False"));
        ini.WriteString(QStringLiteral("Database"), QStringLiteral("Provider"), QStringLiteral("New"));
        ini.UpdateFile();
        QCOMPARE(ReadFile(path),
                 QByteArray("[Database]\nProvider=New\nJet OLEDB:New Database Password=\"\"\nPersist Security Info=False\n"));
    }

    void iniWriteFailureRaises()
    {
        IniFile ini(dir.filePath(QStringLiteral("no/such/dir/b.ini")));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ini.UpdateFile());
    }

    void pathHelperResolvesStoredPaths()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Report"));
        WriteFile(dir.filePath(QStringLiteral("Report/Asset.rmf")));
        QCOMPARE(PathHelper::Resolve(dir.path(), QStringLiteral("report\\Asset.rmf")), dir.filePath(QStringLiteral("Report/Asset.rmf")));
        QCOMPARE(PathHelper::Resolve(dir.path() + u'/', QStringLiteral("Report\\asset.RMF")), dir.filePath(QStringLiteral("Report/Asset.rmf")));
        QCOMPARE(PathHelper::Resolve(dir.path(), QStringLiteral("Images\\00001\\a.jpg")), dir.filePath(QStringLiteral("Images/00001/a.jpg")));
        QCOMPARE(PathHelper::ToStored(dir.path(), dir.filePath(QStringLiteral("Images/00001/a.jpg"))), QStringLiteral("Images\\00001\\a.jpg"));
    }

    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("digits") << QStringLiteral("00001") << true;
        QTest::newRow("chinese") << QStringLiteral("电脑-1") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dotdot") << QStringLiteral("..") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("control") << QStringLiteral("a\tb") << false;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(PathHelper::IsPlainName(name), plain);
    }

    void safeDeleteRemovesATreeButNotThroughLinks()
    {
        const QString outside = dir.filePath(QStringLiteral("outside"));
        WriteFile(outside + QStringLiteral("/keep.txt"));
        const QString target = dir.filePath(QStringLiteral("app/Images/00001"));
        WriteFile(target + QStringLiteral("/a.jpg"));
        WriteFile(target + QStringLiteral("/sub/b.jpg"));
        QFile::setPermissions(target + QStringLiteral("/a.jpg"), QFile::ReadOwner);
        QVERIFY(QFile::link(outside, target + QStringLiteral("/link")));
        AppFolder::SetOverride(dir.filePath(QStringLiteral("app")));
        QCOMPARE(SafeDelete::RemoveFolder(target), SafeDelete::Result::Deleted);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFile::exists(outside + QStringLiteral("/keep.txt")));
        QCOMPARE(SafeDelete::RemoveFolder(target), SafeDelete::Result::NotFound);
    }

    // A read-only file or folder outside, reached through a link inside the deleted folder, keeps
    // its content and its permissions.
    void safeDeleteLeavesWhatLinksPointAt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link to a file") << "file";
        QTest::newRow("symbolic link to a folder") << "folder";
        QTest::newRow("symbolic link to a missing target") << "missing";
        QTest::newRow("hard link") << "hard";
    }
    void safeDeleteLeavesWhatLinksPointAt()
    {
        QFETCH(QString, kind);
        QTemporaryDir root;
        const QString outside = root.filePath(QStringLiteral("outside"));
        const QString target = root.filePath(QStringLiteral("app/Images/00001"));
        WriteFile(target + QStringLiteral("/a.jpg"));
        const QString link = target + QStringLiteral("/link");
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        if (kind == u"folder") {
            WriteFile(outside + QStringLiteral("/keep.txt"), "kept");
            QVERIFY(QFile::setPermissions(outside, readOnly | QFile::ExeOwner));
        } else if (kind != u"missing") {
            WriteFile(outside, "kept");
            QVERIFY(QFile::setPermissions(outside, readOnly));
        }
        if (kind == u"hard") QCOMPARE(::link(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()), 0);
        else QVERIFY(QFile::link(outside, link));
        const QFile::Permissions before = kind == u"missing" ? QFile::Permissions() : QFile::permissions(outside);
        AppFolder::SetOverride(root.filePath(QStringLiteral("app")));

        QCOMPARE(SafeDelete::RemoveFolder(target), SafeDelete::Result::Deleted);
        QVERIFY(!QFileInfo::exists(target));
        if (kind == u"missing") {
            QVERIFY(!QFileInfo::exists(outside));
            return;
        }
        QCOMPARE(QFile::permissions(outside), before);
        QCOMPARE(ReadFile(kind == u"folder" ? outside + QStringLiteral("/keep.txt") : outside), QByteArray("kept"));
        QFile::setPermissions(outside, before | QFile::WriteOwner);  // lets the temporary folder go
    }

    void safeDeleteRefusals()
    {
        const QString app = dir.filePath(QStringLiteral("app2"));
        WriteFile(app + QStringLiteral("/tarvik.mdb"));
        AppFolder::SetOverride(app);
        QDir(dir.path()).mkpath(QStringLiteral("real"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("alias"))));
        const QStringList refused = {QString(), QStringLiteral("  "), QStringLiteral("/"), QStringLiteral("relative/dir"),
                                     app, app + QStringLiteral("/"), app + QStringLiteral("/Images/.."), dir.path(),
                                     dir.filePath(QStringLiteral("alias"))};
        for (const QString& path : refused) QCOMPARE(SafeDelete::RemoveFolder(path), SafeDelete::Result::Refused);
        QVERIFY(QFile::exists(app + QStringLiteral("/tarvik.mdb")));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("real"))));
    }

    // A temporary file goes only when the run that writes it has gone: its own run's stay, and so
    // do those an earlier version's running process writes (named by its pid alone, whatever the
    // program); a gone run's go, also one named by the starting program's pid.
    void leftoverTemporaryFiles()
    {
        QProcess other;  // a running process that is not this program
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        const auto stop = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
            RunFile::Stop();
        });
        const QString folder = dir.filePath(QStringLiteral("temp"));
        QDir().mkpath(folder);
        RunFile::Start(dir.path());
        const QString run = RunFile::Name();
        const QString gone = QStringLiteral("999999999-0123456789abcdef");
        const QString ownPid = QString::number(QCoreApplication::applicationPid());
        const QString otherPid = QString::number(other.processId());
        const QStringList removed = {"a.bak.999999999.part",         "tarvik.mdb.999999999.restoring-journal",
                                     "Config.Ini.999999999.writing", "c.bak." + ownPid + ".part",
                                     "a.bak." + gone + ".part",      "tarvik.mdb." + gone + ".restoring-journal"};
        const QStringList kept = {"b.bak." + otherPid + ".part", "c.bak." + run + ".part", "tarvik.mdb." + run + ".restoring",
                                  "20240101120000.bak",          "notes.999999999.txt",    "d.bak.999999999-XYZ.part"};
        for (const QString& name : removed + kept) WriteFile(folder + u'/' + name);
        QCOMPARE(TempFiles::For(folder + QStringLiteral("/x.bak"), QStringLiteral("part")), folder + "/x.bak." + run + ".part");
        QCOMPARE(TempFiles::RemoveLeftovers(folder), int(removed.size()));
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    }

    void guidTextForm()
    {
        const QString a = NewGuidText();
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")).match(a).hasMatch());
        QVERIFY(a != NewGuidText());
    }

    // Ordered GUIDs keep the text form and rise in text order, also past the 4,096 a millisecond
    // holds and when the clock cannot tell them apart.
    void orderedGuidsRiseInTextOrder()
    {
        const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-7[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"));
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        // Made first and checked after, so that many fall into one millisecond.
        std::vector<std::array<char, 38>> made(100000);
        for (auto& text : made) WriteOrderedGuid(text.data());
        const qint64 end = QDateTime::currentMSecsSinceEpoch();
        QString last = NewOrderedGuidText().replace(1, 8, QStringLiteral("00000000"));
        QVERIFY(form.match(last).hasMatch());
        for (const auto& text : made) {
            const QString next = QString::fromLatin1(text.data(), int(text.size()));
            if (!(last < next) || !form.match(next).hasMatch()) QFAIL(qPrintable(last + QStringLiteral(" then ") + next));
            last = next;
        }
        // The time part stays near the clock: 100,000 in a row run ahead by at most 25 ms.
        const qint64 stamp = last.mid(1, 8).append(last.mid(10, 4)).toLongLong(nullptr, 16);
        QVERIFY2(stamp >= start && stamp <= end + 25, qPrintable(last));
    }

    // The key derivation against a published vector (RFC 7914, PBKDF2-HMAC-SHA256, one round).
    void cryptoDerivesAndCompares()
    {
        const QByteArray key = Crypto::Pbkdf2Sha256("passwd", "salt", 1, 32);
        QCOMPARE(key.toHex(), QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
        QVERIFY(Crypto::SameSecret(key, QByteArray(key)));
        QVERIFY(!Crypto::SameSecret(key, Crypto::Pbkdf2Sha256("passwd", "salt", 2, 32)));
        QVERIFY(!Crypto::SameSecret(key, key.left(31)));
        const QByteArray salt = Crypto::RandomBytes(16);
        QCOMPARE(salt.size(), 16);
        QVERIFY(salt != Crypto::RandomBytes(16));
    }

    // Work in pieces side by side: a piece that fails on its thread is done again on the calling
    // thread, so every item is done; a failure there reaches the caller.
    void inPartsDoesAFailedPieceAgainOnTheCallingThread()
    {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<int> done(100000, 0);
        InParts::Run(done.size(), 4, 1000, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) done[i] = std::this_thread::get_id() == caller ? 1 : 2;
            if (std::this_thread::get_id() != caller && from > 0) throw std::runtime_error("piece failed");
        });
        QVERIFY(std::all_of(done.begin(), done.end(), [](int d) { return d == 1; }));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, InParts::Run(done.size(), 4, 1000, [](size_t, size_t) {
                                     throw std::runtime_error("failed everywhere");
                                 }));
    }

    // A thread costs more than a short list's work: a list shorter than two pieces' minimum stays
    // in one piece, on the calling thread; a longer one is shared out.
    void inPartsSplitsOnlyWhatIsWorthAThread_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pieces");
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        QTest::newRow("short of one piece") << 999 << 1;
        QTest::newRow("one piece") << 1000 << 1;
        QTest::newRow("short of two pieces") << 1999 << 1;
        QTest::newRow("two pieces") << 2000 << std::min(2, cores);
        QTest::newRow("more than four pieces") << 9000 << std::min(4, cores);
    }
    void inPartsSplitsOnlyWhatIsWorthAThread()
    {
        QFETCH(int, count);
        QFETCH(int, pieces);
        const std::thread::id caller = std::this_thread::get_id();
        std::mutex lock;
        std::vector<std::pair<size_t, size_t>> ran;
        std::vector<std::thread::id> threads;
        InParts::Run(size_t(count), 4, 1000, [&](size_t from, size_t to) {
            const std::lock_guard<std::mutex> held(lock);
            ran.emplace_back(from, to);
            threads.push_back(std::this_thread::get_id());
        });
        QCOMPARE(int(ran.size()), pieces);
        std::sort(ran.begin(), ran.end());
        size_t next = 0;
        for (const auto& [from, to] : ran) {
            QCOMPARE(from, next);
            next = to;
        }
        QCOMPARE(next, size_t(count));
        if (pieces == 1) QVERIFY(threads.front() == caller);
    }
};

QTEST_MAIN(TestIniOs)
#include "tst_ini_os.moc"
