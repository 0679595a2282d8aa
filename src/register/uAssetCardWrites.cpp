#include "uAssetCardWrites.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/os/PathHelper.h"
#include <QDir>
#include <QFile>

namespace {

qint64 LastID(const QString& table)
{
    const auto query = CreateOpenQuery(QStringLiteral("select ifnull(max(ID),0) from ") + table);
    return query->Fields(0).AsInteger();
}

bool StoredAssetCode(const QString& code)
{
    return RecordExists(QStringLiteral("select ID from Asset where zcCode=") + SqlText::Quoted(code));
}

// Rows of the table above the ID whose code no stored asset has.
QString DeleteUnsaved(const QString& table, qint64 lastID)
{
    return QStringLiteral("delete from %1 where ID>%2 and not exists(select 1 from Asset where Asset.zcCode=%1.zcCode)")
        .arg(table)
        .arg(lastID);
}

}  // namespace

TAssetCardWrites::TAssetCardWrites()
    : lastAttachID_(LastID(QStringLiteral("attachAsset"))), lastImageID_(LastID(QStringLiteral("zcImage")))
{
}

void TAssetCardWrites::PictureFileAdded(const QString& code, const QString& name) { addedFiles_.append({code, name}); }

void TAssetCardWrites::PictureFileRenamed(const QString& code, const QString& oldName, const QString& newName)
{
    for (auto& file : addedFiles_)
        if (file.first == code && file.second == oldName) file.second = newName;
}

void TAssetCardWrites::DiscardUnsaved()
{
    if (!ExecSQLList({DeleteUnsaved(QStringLiteral("attachAsset"), lastAttachID_), DeleteUnsaved(QStringLiteral("zcImage"), lastImageID_)}))
        return;
    for (const auto& [code, name] : addedFiles_) {
        if (StoredAssetCode(code)) continue;
        const QString folder = PathHelper::Resolve(DM->AppPath, QStringLiteral("Images\\") + code);
        const QString file = folder + u'/' + name;
        QFile::remove(file);
        QDir().rmdir(folder);  // only when it is empty
    }
    addedFiles_.clear();
}
