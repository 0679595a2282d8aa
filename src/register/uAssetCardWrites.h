#pragma once
#include "core/uOpenCards.h"
#include <QList>
#include <QPair>
#include <QString>

// What the asset card's pages write while the card is open, so that a card left without saving
// its asset takes it away again. On a new asset (or a copy) the card knows the IDs of the rows
// it wrote and its pages show only those: rows another copy of the program wrote under the same
// code are never the card's. Before the pages write under a code, the card claims it in its
// record (OpenCards), so that no other card proposes or saves that code meanwhile. Picture files
// are noted as the page creates them: a file that was already in the folder is never the card's.
class TAssetCardWrites {
public:
    // `newAsset`: the card is not on a stored asset, whose pages show all of its rows.
    explicit TAssetCardWrites(bool newAsset);

    // Before the first write under the code; throws when the card's record cannot be written.
    // What cards of programs that have gone left under any code is taken out of the way first.
    void Claim(const QString& code);
    // True when another live card has claimed the code.
    bool HeldElsewhere(const QString& code) const;
    // The condition that limits a page's list of the table to the card's own rows on a new asset
    // (" and ID in (...)"); nothing on a stored asset.
    QString OwnRows(const QString& table) const;
    void RowWritten(const QString& table, qint64 id);
    void PictureFileAdded(const QString& code, const QString& name);
    void PictureFileRenamed(const QString& code, const QString& oldName, const QString& newName);

    // The rows the card wrote that are no longer in the database (another program deleted them, or
    // took them away as a dead card's), and the folder in "BakDB" they were moved to, if any; they
    // are told once and forgotten.
    struct Gone {
        int Pictures = 0;
        int SubAssets = 0;
        QString Folder;
    };
    Gone TakeGoneRows();

    // Removes the card's rows written under a code that no stored asset has (one transaction), then
    // the picture files the card added under such a code, and the code's folder under "Images"
    // when it is then empty. When the rows cannot be removed, the files stay with them, and so does
    // the card's record, for the next start. A card that wrote nothing writes nothing.
    void DiscardUnsaved();

private:
    bool newAsset_;
    QList<qint64> imageIDs_;
    QList<qint64> attachIDs_;
    QList<QPair<QString, QString>> addedFiles_;  // code, file name
    OpenCards::Record record_;
};
