#pragma once
#include <QString>
#include <QStringList>

class Connection;

// The asset cards open on new assets, in this and in other copies of the program. A new card
// writes its pictures and sub-assets at once, before its asset exists; the record
// "Config/card-<process id>-<n>.open" names the codes it writes under, so that another copy
// neither proposes nor saves those codes while the card lives, and so that what a card of a
// program that has gone left behind is taken out of the way at the next start.
namespace OpenCards {

// The record of one card of this program; the file is made at the first code claimed.
class Record {
public:
    explicit Record(const QString& appPath);
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Notes that the card writes under `code` before it does; throws when the record cannot be
    // written (then nothing is written under the code either).
    void Claim(const QString& code);
    // The card has ended and what it leaves is kept or taken away: the record goes.
    void Close();
    QString Path() const { return path_; }

private:
    QString appPath_;
    QString path_;
    QStringList codes_;
};

// True when a card of a running program other than `self` has claimed `code`.
bool HeldByAnotherCard(const QString& appPath, const QString& code, const Record* self = nullptr);

// Takes the picture and sub-asset rows and the picture folders of the codes that cards of programs
// that have gone claimed, and that no asset holds and no live card claims, out of the way: the
// folders move into a new folder in "BakDB", the rows are written beside them as statements
// that put them back, then deleted; the records go. Half-written files in the picture folders
// the records name go too. Decides only while it holds the database's write lock, and leaves
// everything as it is without it. Returns the new folder, or nothing when nothing was moved.
QString SweepDeadCards(Connection& connection, const QString& appPath);
// The same, telling the clerk where the moved pictures and rows are.
void SweepDeadCardsAndTell(Connection& connection, const QString& appPath);

}  // namespace OpenCards
