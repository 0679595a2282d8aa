/*
 * Tracks, for one open asset card, the zcImage and attachAsset row IDs and the picture files its
 * pages create, together with the card's OpenCards record. Pages call Claim before writing under a
 * code, report each write through RowWritten, PictureFileAdded and PictureFileRenamed, and use
 * OwnRows to filter their lists. TakeGoneRows reports written rows that have since vanished and
 * drops them from the lists. DiscardUnsaved removes everything written under a code that no stored
 * asset has, then closes the record.
 */
#include "uAssetCardWrites.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/os/PathHelper.h"
#include <QDir>
#include <QFile>
#include <QSet>

namespace {

bool StoredAssetCode(const QString& code)
{
    // Compares against the trimmed, quoted code, matching how the pages store zcCode.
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
    // The table name is used both as the target and to qualify zcCode in the subquery. Rows whose
    // code a stored asset now has are kept.
    return QStringLiteral("delete from %1 where ID in (%2) and not exists(select 1 from Asset where Asset.zcCode=%1.zcCode)")
        .arg(table, IdList(ids));
}

}  // namespace

TAssetCardWrites::TAssetCardWrites(bool newAsset) : newAsset_(newAsset), record_(DM->AppPath) {}

void TAssetCardWrites::Claim(const QString& code)
{
    // Sweeping first clears what dead programs left behind before this card's own claim is
    // written.
    OpenCards::SweepDeadCardsAndTell(DM->AdoConn, DM->AppPath);
    record_.Claim(code);
}

bool TAssetCardWrites::HeldElsewhere(const QString& code) const
{
    // The card's own record is passed in, so its own claim is not counted against it.
    return OpenCards::HeldByAnotherCard(DM->AppPath, code, &record_);
}

QString TAssetCardWrites::OwnRows(const QString& table) const
{
    // On a stored asset, an empty string leaves the page's query unfiltered.
    if (!newAsset_) return {};
    const QList<qint64>& ids = table == u"zcImage" ? imageIDs_ : attachIDs_;
    // With no IDs yet, " and 0" matches no row, so a new card sees none of the rows other programs
    // wrote under the code.
    return ids.isEmpty() ? QStringLiteral(" and 0") : QStringLiteral(" and ID in (%1)").arg(IdList(ids));
}

void TAssetCardWrites::RowWritten(const QString& table, qint64 id)
{
    // Any table other than "zcImage" is counted as attachAsset. A repeated ID is stored once.
    QList<qint64>& ids = table == u"zcImage" ? imageIDs_ : attachIDs_;
    if (!ids.contains(id)) ids << id;
}

void TAssetCardWrites::PictureFileAdded(const QString& code, const QString& name) { addedFiles_.append({code, name}); }

void TAssetCardWrites::PictureFileRenamed(const QString& code, const QString& oldName, const QString& newName)
{
    // Keeps the noted name current, so DiscardUnsaved removes the file under the name it now has.
    for (auto& file : addedFiles_)
        if (file.first == code && file.second == oldName) file.second = newName;
}

namespace {
// The IDs of the list that have no row in the table any more; they leave the list.
QList<qint64> TakeMissing(const QString& table, QList<qint64>& ids)
{
    // With no IDs there is nothing to query, and an empty list goes back.
    if (ids.isEmpty()) return {};
    Query q(&DM->AdoConn);
    q.SetSQL(QStringLiteral("select ID from %1 where ID in (%2)").arg(table, IdList(ids)));
    q.Open();
    QSet<qint64> present;
    for (q.First(); !q.Eof(); q.Next()) present.insert(q.Fields(0).AsInteger());
    QList<qint64> missing;
    for (qint64 id : ids)
        if (!present.contains(id)) missing << id;
    // Vanished IDs leave the card's list, so each one is reported only once.
    ids.removeIf([&](qint64 id) { return !present.contains(id); });
    return missing;
}
}  // namespace

TAssetCardWrites::Gone TAssetCardWrites::TakeGoneRows()
{
    const QList<qint64> pictures = TakeMissing(QStringLiteral("zcImage"), imageIDs_);
    const QList<qint64> subAssets = TakeMissing(QStringLiteral("attachAsset"), attachIDs_);
    // The folder is looked up only when something vanished. Otherwise it stays empty.
    Gone gone{int(pictures.size()), int(subAssets.size()), QString()};
    if (!pictures.isEmpty() || !subAssets.isEmpty())
        gone.Folder = OpenCards::FolderHoldingRows(
            DM->AppPath, {{QStringLiteral("zcImage"), pictures}, {QStringLiteral("attachAsset"), subAssets}});
    return gone;
}

void TAssetCardWrites::DiscardUnsaved()
{
    QStringList statements;
    if (!attachIDs_.isEmpty()) statements << DeleteUnsaved(QStringLiteral("attachAsset"), attachIDs_);
    if (!imageIDs_.isEmpty()) statements << DeleteUnsaved(QStringLiteral("zcImage"), imageIDs_);
    // An empty statement list skips the database. If the delete fails, nothing below runs and all
    // lists and the record stay as they are.
    if (!statements.isEmpty() && !ExecSQLList(statements)) return;
    for (const auto& [code, name] : addedFiles_) {
        // A file whose code now belongs to a stored asset is kept.
        if (StoredAssetCode(code)) continue;
        const QString folder = PathHelper::Resolve(DM->AppPath, QStringLiteral("Images\\") + code);
        const QString file = folder + u'/' + name;
        QFile::remove(file);
        QDir().rmdir(folder);  // only when it is empty
    }
    // The lists are cleared only after the rows and files are handled, and the record is closed
    // last.
    attachIDs_.clear();
    imageIDs_.clear();
    addedFiles_.clear();
    record_.Close();
}
