#include "uAssetCardWrites.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/os/PathHelper.h"
#include <QDir>
#include <QFile>

namespace {

bool StoredAssetCode(const QString& code)
{
    return RecordExists(QStringLiteral("select ID from Asset where zcCode=") + SqlText::QuotedTrimmed(code));
}

QString IdList(const QList<qint64>& ids)
{
    QStringList texts;
    for (qint64 id : ids) texts << QString::number(id);
    return texts.join(u',');
}

// The card's rows of the table whose code no stored asset has.
QString DeleteUnsaved(const QString& table, const QList<qint64>& ids)
{
    return QStringLiteral("delete from %1 where ID in (%2) and not exists(select 1 from Asset where Asset.zcCode=%1.zcCode)")
        .arg(table, IdList(ids));
}

}  // namespace

TAssetCardWrites::TAssetCardWrites(bool newAsset) : newAsset_(newAsset), record_(DM->AppPath) {}

void TAssetCardWrites::Claim(const QString& code)
{
    OpenCards::SweepDeadCardsAndTell(DM->AdoConn, DM->AppPath);
    record_.Claim(code);
}

bool TAssetCardWrites::HeldElsewhere(const QString& code) const
{
    return OpenCards::HeldByAnotherCard(DM->AppPath, code, &record_);
}

QString TAssetCardWrites::OwnRows(const QString& table) const
{
    if (!newAsset_) return {};
    const QList<qint64>& ids = table == u"zcImage" ? imageIDs_ : attachIDs_;
    return ids.isEmpty() ? QStringLiteral(" and 0") : QStringLiteral(" and ID in (%1)").arg(IdList(ids));
}

void TAssetCardWrites::RowWritten(const QString& table, qint64 id)
{
    QList<qint64>& ids = table == u"zcImage" ? imageIDs_ : attachIDs_;
    if (!ids.contains(id)) ids << id;
}

void TAssetCardWrites::PictureFileAdded(const QString& code, const QString& name) { addedFiles_.append({code, name}); }

void TAssetCardWrites::PictureFileRenamed(const QString& code, const QString& oldName, const QString& newName)
{
    for (auto& file : addedFiles_)
        if (file.first == code && file.second == oldName) file.second = newName;
}

void TAssetCardWrites::DiscardUnsaved()
{
    QStringList statements;
    if (!attachIDs_.isEmpty()) statements << DeleteUnsaved(QStringLiteral("attachAsset"), attachIDs_);
    if (!imageIDs_.isEmpty()) statements << DeleteUnsaved(QStringLiteral("zcImage"), imageIDs_);
    if (!statements.isEmpty() && !ExecSQLList(statements)) return;
    for (const auto& [code, name] : addedFiles_) {
        if (StoredAssetCode(code)) continue;
        const QString folder = PathHelper::Resolve(DM->AppPath, QStringLiteral("Images\\") + code);
        const QString file = folder + u'/' + name;
        QFile::remove(file);
        QDir().rmdir(folder);  // only when it is empty
    }
    attachIDs_.clear();
    imageIDs_.clear();
    addedFiles_.clear();
    record_.Close();
}
