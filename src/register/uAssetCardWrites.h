#pragma once
#include <QList>
#include <QPair>
#include <QString>

// What the asset card's pages write while the card is open, so that a card left without saving
// its asset takes it away again. The pages are the only writers of attachAsset and zcImage while
// the modal card is open, and an ID is never given twice, so the card's rows are those above the
// largest IDs when it opened. Picture files are noted as the page creates them: a file that was
// already in the folder is never the card's.
class TAssetCardWrites {
public:
    TAssetCardWrites();

    void PictureFileAdded(const QString& code, const QString& name);
    void PictureFileRenamed(const QString& code, const QString& oldName, const QString& newName);

    // Removes the rows written under a code that no stored asset has (one transaction), then
    // the picture files the card added under such a code, and the code's folder under "Images"
    // when it is then empty. When the rows cannot be removed, the files stay with them.
    void DiscardUnsaved();

private:
    qint64 lastAttachID_ = 0;
    qint64 lastImageID_ = 0;
    QList<QPair<QString, QString>> addedFiles_;  // code, file name
};
