#include "RunFile.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RunFile {

namespace {

struct Run {
    QString folder;
    QString name;
    QString path;
    int fd = -1;
    void Set(const QString& runName, const QString& runPath, int runFd)
    {
        name = runName;
        path = runPath;
        fd = runFd;
    }
    void Release()
    {
        if (fd >= 0) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
        }
        Set(QString(), QString(), -1);
    }
    ~Run() { Release(); }
};

Run& Current()
{
    static Run run;
    return run;
}

QString OwnPid() { return QString::number(::getpid()); }

QString PathOf(const QString& folder, const QString& name)
{
    return folder + QStringLiteral("/run-") + name + QStringLiteral(".lock");
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file made and locked under a name no other copy looks at, then linked to its own name: a
// copy can never find a run file whose lock is not yet taken.
bool MakeLocked(Run& run)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name =
            OwnPid() + u'-' + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
        const QString path = PathOf(run.folder, name);
        const QString making = path + QStringLiteral(".new");
        const int fd = ::open(Native(making).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool placed =
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::link(Native(making).constData(), Native(path).constData()) == 0;
        const int error = errno;
        ::unlink(Native(making).constData());
        if (placed) {
            run.Set(name, path, fd);
            return true;
        }
        ::close(fd);
        // A name taken meanwhile, or a file another copy removed before its lock was taken: again.
        if (error != EEXIST && error != ENOENT) return false;
    }
    return false;
}

State OfProcess(const QString& pid)
{
    // An earlier version's file: its pid is kept while it exists. The starting program's own pid is
    // an earlier run's, unless this run could make no run file and so names its files the same way.
    if (pid == OwnPid()) return Current().fd < 0 ? State::Running : State::Gone;
    return QFileInfo::exists(QStringLiteral("/proc/") + pid) ? State::Running : State::Gone;
}

State OfRunFile(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? State::Gone : State::Unknown;
    State state = State::Unknown;
    struct stat locked {};
    if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            state = errno == EWOULDBLOCK ? State::Running : State::Unknown;
        } else {
            // The lock counts only for the file the name still names.
            struct stat named {};
            if (::lstat(Native(path).constData(), &named) != 0)
                state = errno == ENOENT ? State::Gone : State::Unknown;
            else
                state = SameFile(locked, named) ? State::Gone : State::Unknown;
        }
    }
    ::close(fd);
    return state;
}

}  // namespace

void Start(const QString& folder)
{
    Stop();
    Run& run = Current();
    run.folder = QDir::cleanPath(folder);
    if (!MakeLocked(run)) run.Set(OwnPid(), QString(), -1);
}

void Stop()
{
    Current().Release();
    Current().folder.clear();
}

QString Name() { return Current().name.isEmpty() ? OwnPid() : Current().name; }

QString NamePattern() { return QStringLiteral(R"(\d+(?:-[0-9a-f]{16})?)"); }

State Of(const QString& name)
{
    static const QRegularExpression pid(QStringLiteral(R"(^\d+$)"));
    static const QRegularExpression withRun(QStringLiteral(R"(^\d+-[0-9a-f]{16}$)"));
    if (pid.match(name).hasMatch()) return OfProcess(name);
    if (!withRun.match(name).hasMatch() || Current().folder.isEmpty()) return State::Unknown;
    return OfRunFile(PathOf(Current().folder, name));
}

int RemoveGone(const QSet<QString>& named)
{
    const QString folder = Current().folder;
    if (folder.isEmpty()) return 0;
    static const QRegularExpression runFile(QStringLiteral(R"(^run-(\d+-[0-9a-f]{16})\.lock(\.new)?$)"));
    int removed = 0;
    for (const QString& entry : QDir(folder).entryList({QStringLiteral("run-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = runFile.match(entry);
        if (!match.hasMatch() || named.contains(match.captured(1))) continue;
        const QString path = folder + u'/' + entry;
        if (OfRunFile(path) == State::Gone && QFile::remove(path)) ++removed;
    }
    return removed;
}

}  // namespace RunFile
