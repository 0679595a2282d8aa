#include "SafeFile.h"
#include "TempFiles.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// A file replacing another keeps the permissions of the one it replaces.
void KeepPermissions(int fd, const QString& target)
{
    struct stat old {};
    if (::stat(Native(target).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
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

// Flushes an existing file to disk; returns 0 or the errno of the failure.
int Sync(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    return ::close(fd) == 0 ? error : (error ? error : errno);
}

}  // namespace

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
    const int fd = ::open(Native(staged.Path()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path, errno);
    KeepPermissions(fd, path);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && !error) error = errno;
    if (error) Fail(path, error);  // the staged file goes with `staged`
    staged.Commit();
}

Staged::Staged(const QString& target, const QString& kind) : target_(target), temp_(TempFiles::For(target, kind))
{
    QFile::remove(temp_);
}

Staged::~Staged() { Cancel(); }

void Staged::Cancel()
{
    if (done_) return;
    done_ = true;
    QFile::remove(temp_);
}

void Staged::Commit()
{
    int error = Sync(temp_);
    if (!error && std::rename(Native(temp_).constData(), Native(target_).constData()) != 0) error = errno;
    if (error) {
        Cancel();
        Fail(target_, error);
    }
    done_ = true;
}

}  // namespace SafeFile
