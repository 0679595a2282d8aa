#pragma once
#include <QByteArray>
#include <QString>

// Every file the program writes is written whole or not at all. The bytes go to a temporary file
// beside the target (named the TempFiles way, so that the next start removes what a killed run
// left), every write's count and the flush to disk are checked, and only a whole file is renamed
// over the target. On any failure the temporary file is removed, the earlier file stays as it was,
// and std::runtime_error says in Chinese which file could not be written and why.
namespace SafeFile {

// The reason for a failure of errno `error`, in Chinese ("磁盘空间不足").
QString Reason(int error);
// "无法写入文件“<path>”：<reason>，原文件未改变。" for a failure of errno `error`.
QString FailureMessage(const QString& path, int error);

// Writes `bytes` as the whole new content of `path`.
void Write(const QString& path, const QByteArray& bytes);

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
    // Flushes the temporary file to disk and renames it over the target; throws on failure (the
    // temporary file is removed then).
    void Commit();
    // Removes the temporary file.
    void Cancel();

private:
    QString target_;
    QString temp_;
    bool done_ = false;
};

}  // namespace SafeFile
