#include "SafeFile.h"
#include "TempFiles.h"
#include "Writable.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

[[noreturn]] void Fail(const QString& path, int error)
{
    throw std::runtime_error(FailureMessage(path, error).toStdString());
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// EACCES for a file, or a folder to put it in, that the system would not let this program change.
int Refusal(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && !Writable::Path(path)) return EACCES;
    if (file.dir().exists() && !Writable::Path(file.absolutePath())) return EACCES;
    return 0;
}

// The permissions a file written to `target` takes: those of `target`, or of `modeOf` when there
// is no target yet; false when there is neither.
bool ModelMode(const QString& target, const QString& modeOf, mode_t& mode)
{
    struct stat model {};
    if (::stat(Native(target).constData(), &model) != 0 && (modeOf.isEmpty() || ::stat(Native(modeOf).constData(), &model) != 0))
        return false;
    mode = model.st_mode & 07777;
    return true;
}

// Gives `file` the permissions of its model; returns 0 or the errno of the failure.
int TakeMode(const QString& file, const QString& target, const QString& modeOf)
{
    mode_t mode = 0;
    if (!ModelMode(target, modeOf, mode)) return 0;
    return ::chmod(Native(file).constData(), mode) == 0 ? 0 : errno;
}

// Makes `file` empty with the permissions of its model, so that it is never readable by more users
// than the target while it is being written. Does nothing without a model; a failure shows later.
void CreateWithModelMode(const QString& file, const QString& target, const QString& modeOf)
{
    mode_t mode = 0;
    if (!ModelMode(target, modeOf, mode)) return;
    const int fd = ::open(Native(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode & 0700);
    if (fd < 0) return;
    ::fchmod(fd, mode);
    ::close(fd);
}

// Writes all of `bytes` to `fd`; returns 0 or the errno of the failure.
int WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        data += n;
        left -= n;
    }
    return 0;
}

// Flushes an existing file or folder to disk; returns 0 or the errno of the failure.
int Sync(const QString& path, int flags = 0)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    return ::close(fd) == 0 ? error : (error ? error : errno);
}

}  // namespace

QString ThroughLinks(const QString& path)
{
    QString current = path;
    for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit; a loop of links ends there
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(Native(current).constData(), buffer, sizeof buffer);
        if (n < 0 || n == ssize_t(sizeof buffer)) return current;
        const QString next = QFile::decodeName(QByteArray(buffer, qsizetype(n)));
        current = QDir::cleanPath(QDir(QFileInfo(current).absolutePath()).absoluteFilePath(next));
    }
    return current;
}

int Remove(const QString& path)
{
    if (::unlink(Native(path).constData()) == 0 || errno == ENOENT) return 0;
    return errno;
}

QString Reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入权限");
    case EROFS: return QStringLiteral("磁盘是只读的");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("文件夹不存在");
    case EISDIR: return QStringLiteral("同名的文件夹已存在");
    case EIO: return QStringLiteral("读写磁盘出错");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString FailureMessage(const QString& path, int error)
{
    return QStringLiteral("无法写入文件“%1”：%2，原文件未改变。").arg(QDir::toNativeSeparators(path), Reason(error));
}

void Write(const QString& path, const QByteArray& bytes)
{
    Staged staged(path);
    staged.TakeModeOf(QString());  // made at once with the mode of the file it replaces
    const int fd = ::open(Native(staged.Path()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path, errno);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && !error) error = errno;
    if (error) Fail(path, error);  // the staged file goes with `staged`
    staged.Commit();
}

int SyncFolder(const QString& folder) { return Sync(folder, O_DIRECTORY); }

int PutInPlace(const QString& file, const QString& target)
{
    if (const int error = Sync(file)) return error;
    if (std::rename(Native(file).constData(), Native(target).constData()) != 0) return errno;
    // The rename has happened: a folder that cannot be flushed (some file systems do not offer
    // it) is no reason to call it failed.
    SyncFolder(QFileInfo(target).absolutePath());
    return 0;
}

bool Move(const QString& from, const QString& to)
{
    if (!QDir().rename(from, to)) return false;
    SyncFolder(QFileInfo(from).absolutePath());
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

Staged::Staged(const QString& target, const QString& kind)
    : target_(target), written_(ThroughLinks(target)), temp_(TempFiles::For(written_, kind))
{
    QFile::remove(temp_);
}

Staged::~Staged() { Cancel(); }

void Staged::TakeModeOf(const QString& path)
{
    modeOf_ = path;
    CreateWithModelMode(temp_, written_, modeOf_);
}

void Staged::Cancel()
{
    if (done_) return;
    done_ = true;
    QFile::remove(temp_);
}

void Staged::Commit()
{
    int error = Refusal(written_);
    if (!error) error = TakeMode(temp_, written_, modeOf_);
    if (!error) error = PutInPlace(temp_, written_);
    if (error) {
        Cancel();
        Fail(target_, error);
    }
    done_ = true;
}

}  // namespace SafeFile
