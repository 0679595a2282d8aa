#include "uPicturesAside.h"
#include "platform/db/Query.h"
#include "platform/db/WriteLock.h"
#include "platform/ini/IniFile.h"
#include "platform/os/SafeFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace PicturesAside {

namespace {
const QString Section = QStringLiteral("SysInit");
const QString Key = QStringLiteral("Images");

QString ImagesPath(const QString& appPath) { return appPath + QStringLiteral("Images"); }

// Whether the register still has assets or pictures, i.e. the deletion did not happen.
bool RegisterKept(Connection& connection)
{
    Query q(&connection);
    q.SetSQL(QStringLiteral("select exists(select 1 from Asset) or exists(select 1 from zcImage)"));
    q.Open();
    return q.Fields(0).AsInteger() != 0;
}
}  // namespace

QString RecordPath(const QString& appPath) { return appPath + QStringLiteral("BakDB/SysInit.pending"); }

void Record(const QString& appPath, const QString& aside)
{
    IniFile record(RecordPath(appPath));
    record.Clear();
    record.WriteString(Section, Key, aside);
    record.UpdateFile();
}

void Forget(const QString& appPath) { QFile::remove(RecordPath(appPath)); }

void MoveBack(const QString& appPath, const QString& aside)
{
    const QString images = ImagesPath(appPath);
    QDir().rmdir(images);  // only when empty
    if (!SafeFile::Move(aside, images))
        throw std::runtime_error(QStringLiteral("图片文件夹无法放回“%1”，资产的图片现在在文件夹“%2”中，请把它移回原处。")
                                     .arg(QDir::toNativeSeparators(images), QDir::toNativeSeparators(aside))
                                     .toStdString());
}

void Resume(Connection& connection, const QString& appPath)
{
    if (!QFileInfo::exists(RecordPath(appPath))) return;
    // An initialisation holds the write lock from before it moves the pictures until its delete
    // has ended: a record found under the lock is one that an ended run left. Without the lock
    // (an initialisation running in another copy, a read-only database) nothing is decided.
    WriteLock lock(connection, WriteLock::Wait::Not);
    if (!lock.Held()) return;
    const QString aside = IniFile(RecordPath(appPath)).ReadString(Section, Key, QString());
    if (RegisterKept(connection)) {
        if (!aside.isEmpty() && QFileInfo(aside).isDir()) MoveBack(appPath, aside);
    } else {
        QDir().mkpath(ImagesPath(appPath));  // the empty folder for new pictures
    }
    Forget(appPath);
}

}  // namespace PicturesAside
