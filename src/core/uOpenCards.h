#pragma once
#include "platform/db/WriteLock.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The asset cards open on new assets, in this and in other copies of the program. A new card
// writes its pictures and sub-assets at once, before its asset exists; the record
// "Config/card-<run name>-<n>.codes" names the codes it writes under, so that another copy
// neither proposes nor saves those codes while the card lives, and so that what a card of a
// program that has gone left behind is taken out of the way. A record lives as long as the run
// its name names (RunFile); records an earlier version wrote ("card-<process id>-<n>.open") live
// while their process exists.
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

// True when a card other than `self`, of a run that has not gone, has claimed `code` (in any
// letter case). A record whose run cannot be tested holds its codes.
bool HeldByAnotherCard(const QString& appPath, const QString& code, const Record* self = nullptr);

// What a sweep moved aside.
struct Swept {
    QString aside;          // the new folder in "BakDB", or nothing when nothing was moved
    QStringList oversized;  // records too large for any card, moved there unread
};

// Takes the picture and sub-asset rows and the picture folders of the codes that cards of runs
// that have gone claimed, and that no asset holds and no other card claims, out of the way: the
// folders move into a new folder in "BakDB", the rows are written beside them as statements that
// put them back, then deleted; the records go. A record larger than any card writes is moved
// there unread. Half-written files in the picture folders the records name go too. Decides only
// while it holds the database's write lock, reading the records again under it; with Wait::Not it
// leaves everything as it is when another program holds the lock.
Swept SweepDeadCards(Connection& connection, const QString& appPath, WriteLock::Wait wait = WriteLock::Wait::Not);
// The same, telling the clerk where the moved pictures, rows and records are.
void SweepDeadCardsAndTell(Connection& connection, const QString& appPath);
// Before a new asset is saved under `code`: the sweep, told as above, waiting for the write lock
// as a save does. Throws DbError, and nothing may be saved, when the lock cannot be had or when a
// card whose run cannot be tested claims the code.
void SweepBeforeSaving(Connection& connection, const QString& appPath, const QString& code);

// The folder in "BakDB" whose rows.sql holds a row of a table under one of its IDs, as a sweep
// wrote it (the newest such folder); nothing when none does.
QString FolderHoldingRows(const QString& appPath, const QHash<QString, QList<qint64>>& idsByTable);

}  // namespace OpenCards
