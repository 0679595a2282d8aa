#pragma once
#include <QByteArray>
#include <QString>

// Every file the program writes is written whole or not at all. The bytes go to a temporary file
// beside the target (named the TempFiles way, so that the next start removes what a killed run
// left), every write's count and the flush to disk are checked, and only a whole file is renamed
// over the target. On any failure the temporary file is removed, the earlier file stays as it was,
// and std::runtime_error says in Chinese which file could not be written and why.
//
// The new file takes the permissions of the file it replaces. A target that is a symbolic link is
// written through the link: the file it points to gets the new content and the link stays. A
// target that may not be changed (no write permission for its owner, on the file or on its
// folder) is refused the way the system refuses a write, also for a user who could override that.
namespace SafeFile {

// The reason for a failure of errno `error`, in Chinese ("磁盘空间不足").
QString Reason(int error);
// "无法写入文件“<path>”：<reason>，原文件未改变。" for a failure of errno `error`.
QString FailureMessage(const QString& path, int error);

// The file `path` names once its symbolic links are followed (relative ones from the link's own
// folder); `path` itself when it is no link. A file that replaces another by rename goes beside
// this one, or the rename would put a file in place of the link.
QString ThroughLinks(const QString& path);

// Removes the file `path`; returns 0 when it is gone (also when it was not there) or the errno of
// the failure (EISDIR for a folder of that name).
int Remove(const QString& path);

// Writes `bytes` as the whole new content of `path`.
void Write(const QString& path, const QByteArray& bytes);

// Flushes the whole file `file` to disk, renames it over `target` and flushes their folder, so
// that the rename holds after a power cut. Returns 0 or the errno of the failure.
int PutInPlace(const QString& file, const QString& target);
// Flushes a folder's entries (a rename or a new file in it) to disk; returns 0 or the errno.
int SyncFolder(const QString& folder);
// Renames a file or folder, never over an existing name, and flushes the folders of both names, so
// that a later step may rely on the move; false when it could not be renamed.
bool Move(const QString& from, const QString& to);

// For writers that make the file themselves from a path (the Excel writer, SQLite's backup): they
// write to Path(), and Commit() puts the whole file in place. Destroyed without Commit(), the
// temporary file goes.
class Staged {
public:
    explicit Staged(const QString& target, const QString& kind = QStringLiteral("writing"));
    ~Staged();
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    const QString& Path() const { return temp_; }
    const QString& Target() const { return target_; }
    // A file that replaces none takes the permissions of the file at `path` (a copy of the
    // database takes the database's); one that replaces a file keeps that file's. Makes Path() at
    // once, empty, with those permissions, for writers that open an existing file as it is.
    void TakeModeOf(const QString& path);
    // Flushes the temporary file to disk and renames it over the target; throws on failure (the
    // temporary file is removed then).
    void Commit();
    // Removes the temporary file.
    void Cancel();

private:
    QString target_;
    QString written_;  // the target, through its symbolic links
    QString temp_;
    QString modeOf_;
    bool done_ = false;
};

}  // namespace SafeFile
