// The run file: the lock that tells a running copy of the program from one that has gone.
#include "platform/os/RunFile.h"
#include "platform/os/TempFiles.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString GoneRun = QStringLiteral("999999999-0123456789abcdef");

QString RunFilePath(const QString& folder, const QString& name)
{
    return folder + QStringLiteral("/run-") + name + QStringLiteral(".lock");
}

void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The descriptor of this process that is open on the file at `path`, or -1.
int OpenDescriptorOn(const QString& path)
{
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return -1;
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat open {};
        if (::fstat(fd, &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) return fd;
    }
    return -1;
}
}  // namespace

class TestRunFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void cleanup() { RunFile::Stop(); }

    // The run's file carries its name, is locked while the run lasts, is never handed to a program
    // the run starts, and goes when the run stops.
    void aRunHoldsItsFileUntilItStops()
    {
        RunFile::Start(dir.path());
        const QString name = RunFile::Name();
        QVERIFY2(QRegularExpression(QStringLiteral("^%1-[0-9a-f]{16}$").arg(::getpid())).match(name).hasMatch(),
                 qPrintable(name));
        const QString path = RunFilePath(dir.path(), name);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(RunFile::Of(name), RunFile::State::Running);
        const int fd = OpenDescriptorOn(path);
        QVERIFY(fd >= 0);
        QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("run-*")}, QDir::Files), QStringList{QFileInfo(path).fileName()});

        RunFile::Start(dir.path());  // a second start is a new run with a name of its own
        QVERIFY(RunFile::Name() != name);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(RunFile::Of(name), RunFile::State::Gone);
        RunFile::Stop();
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("run-*")}, QDir::Files), QStringList());
    }

    // What a name says about its run. The lock decides for the present form; an earlier version's
    // pid counts while that process exists and is not the starting program.
    void theStateOfARun_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        const int running = int(RunFile::State::Running), gone = int(RunFile::State::Gone),
                  unknown = int(RunFile::State::Unknown);
        QTest::newRow("no run file") << "" << GoneRun << gone;
        QTest::newRow("a run file nobody locks") << "file" << GoneRun << gone;
        QTest::newRow("a run file another run locks") << "locked" << GoneRun << running;
        QTest::newRow("a run file that is a link") << "link" << GoneRun << unknown;
        QTest::newRow("a run file that is a folder") << "folder" << GoneRun << unknown;
        QTest::newRow("not a run's name") << ""
                                          << "4711-xyz" << unknown;
        QTest::newRow("earlier form, a running process") << ""
                                                         << "1" << running;
        QTest::newRow("earlier form, no such process") << ""
                                                       << "999999999" << gone;
        QTest::newRow("earlier form, the starting program's pid") << "" << QString::number(::getpid()) << gone;
    }
    void theStateOfARun()
    {
        QFETCH(QString, setup);
        QFETCH(QString, name);
        QFETCH(int, state);
        QTemporaryDir folder;
        RunFile::Start(folder.path());
        const QString path = RunFilePath(folder.path(), GoneRun);
        int other = -1;
        const auto close = qScopeGuard([&] {
            if (other >= 0) ::close(other);
        });
        if (setup == u"file" || setup == u"locked") Touch(path);
        if (setup == u"locked") {
            other = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0);
        }
        if (setup == u"link") {
            Touch(path + QStringLiteral(".target"));
            QVERIFY(QFile::link(path + QStringLiteral(".target"), path));
        }
        if (setup == u"folder") QVERIFY(QDir().mkpath(path));
        QCOMPARE(int(RunFile::Of(name)), state);
    }

    // A run that can make no run file names its files by its pid, as earlier versions did, and
    // counts that pid as running.
    void withoutARunFileTheRunIsItsPid()
    {
        RunFile::Start(dir.filePath(QStringLiteral("missing")));
        const QString pid = QString::number(::getpid());
        QCOMPARE(RunFile::Name(), pid);
        QCOMPARE(RunFile::Of(pid), RunFile::State::Running);
        QCOMPARE(TempFiles::For(QStringLiteral("/a/x.bak"), QStringLiteral("part")), "/a/x.bak." + pid + ".part");
    }

    // The files of gone runs go unless something still names them; a running run's stay.
    void goneRunFilesAreRemovedWhenNothingNamesThem()
    {
        QTemporaryDir folder;
        RunFile::Start(folder.path());
        const QString named = QStringLiteral("999999998-0123456789abcdef");
        for (const QString& name : {GoneRun, named}) Touch(RunFilePath(folder.path(), name));
        Touch(RunFilePath(folder.path(), GoneRun) + QStringLiteral(".new"));  // a start killed halfway
        QCOMPARE(RunFile::RemoveGone({named}), 2);
        QStringList expected{QFileInfo(RunFilePath(folder.path(), RunFile::Name())).fileName(),
                             QFileInfo(RunFilePath(folder.path(), named)).fileName()};
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("run-*")}, QDir::Files, QDir::Name), expected);
    }
};

QTEST_MAIN(TestRunFile)
#include "tst_runfile.moc"
