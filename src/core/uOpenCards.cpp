/*
 * Keeps record files in the Config folder that list the codes an open asset card writes under, and
 * clears up after cards whose run has gone. Record writes its file before the card writes under a
 * code, and HeldByAnotherCard reads all records to refuse codes that other live cards claim. A
 * sweep takes the database write lock, rereads the records under it and sorts them by run state.
 * Codes claimed only by dead records and held by no asset have their rows saved as insert
 * statements into a new BakDB folder, their picture folders moved there and their rows deleted
 * before the commit. Dead records are then removed or moved aside.
 */
#include "uOpenCards.h"
#include "uSafetyCopy.h"
#include "u_PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/os/PathHelper.h"
#include "platform/os/RunFile.h"
#include "platform/os/SafeFile.h"
#include "platform/os/TempFiles.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <stdexcept>

namespace OpenCards {

namespace {
// The tables whose rows are keyed by zcCode; the sweep finds, saves and deletes rows in each, in
// this order.
const QStringList CardTables = {QStringLiteral("zcImage"), QStringLiteral("attachAsset")};
// A card claims a handful of codes; a record larger than this was not written by one.
constexpr qint64 RecordBound = 64 * 1024;

// appPath is joined without a separator, so it must end with one: "D:/App/" gives "D:/App/Config".
QString ConfigFolder(const QString& appPath) { return appPath + QStringLiteral("Config"); }
QString PictureFolder(const QString& appPath, const QString& code) { return appPath + QStringLiteral("Images/") + code; }

// One record as read. An oversized record keeps codes empty; an unreadable one also ends with no
// codes but still has its run.
struct CardFile {
    QString path;
    QString run;
    bool oversized = false;
    QStringList codes;
};

// The run that wrote the record `entry`, or nothing for another file. The present form ends in
// ".codes", which an earlier version, looking for "card-*.open", never takes for its own.
QString RunOfRecord(const QString& entry)
{
    // The present form captures the run with its hex part, e.g. "card-7-0123456789abcdef-2.codes"
    // gives "7-0123456789abcdef"; the earlier form captures only the number, e.g. "card-7-2.open"
    // gives "7".
    static const QRegularExpression present(QStringLiteral(R"(^card-(\d+-[0-9a-f]{16})-\d+\.codes$)"));
    static const QRegularExpression earlier(QStringLiteral(R"(^card-(\d+)-\d+\.open$)"));
    for (const QRegularExpression* form : {&present, &earlier}) {
        const QRegularExpressionMatch match = form->match(entry);
        if (match.hasMatch()) return match.captured(1);
    }
    return {};
}

QStringList RecordNames(const QString& appPath)
{
    QStringList names;
    // The "card-*" filter also lets through names of neither form, which are dropped here.
    for (const QString& entry : QDir(ConfigFolder(appPath)).entryList({QStringLiteral("card-*")}, QDir::Files))
        if (!RunOfRecord(entry).isEmpty()) names << entry;
    return names;
}

// Reads no more than the bound: a larger record is marked, not read.
void ReadCodes(CardFile& card)
{
    QFile file(card.path);
    if (!file.open(QIODevice::ReadOnly)) return;
    // Asking for one byte past the bound tells a record of exactly RecordBound bytes, which is
    // read, from any larger one.
    const QByteArray bytes = file.read(RecordBound + 1);
    if (bytes.size() > RecordBound) {
        card.oversized = true;
        return;
    }
    // Empty lines are skipped and lines PathHelper::IsPlainName rejects are dropped, so only
    // accepted lines reach PictureFolder as codes.
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts))
        if (PathHelper::IsPlainName(line)) card.codes << line;
}

QList<CardFile> CardFiles(const QString& appPath)
{
    QList<CardFile> cards;
    const QDir dir(ConfigFolder(appPath));
    for (const QString& entry : RecordNames(appPath)) {
        CardFile card{dir.filePath(entry), RunOfRecord(entry), false, {}};
        ReadCodes(card);
        cards << card;
    }
    return cards;
}

// The state of each run asked about, tested once.
class Runs {
public:
    RunFile::State Of(const QString& run)
    {
        // Each run is tested once per Runs object, so records sharing a run get one answer even if
        // its state changes meanwhile.
        auto known = states_.constFind(run);
        if (known == states_.constEnd()) known = states_.insert(run, RunFile::Of(run));
        return *known;
    }

private:
    QHash<QString, RunFile::State> states_;
};

// Codes are compared folded, so "A01" and "a01" count as one code in the sweep's sets.
QString Folded(const QString& code) { return code.toCaseFolded(); }

QString InCodes(const QStringList& codes)
{
    QStringList quoted;
    // Each code is quoted and the list joined with commas inside parentheses for "in"; Sweep
    // reaches TakeAway only with at least one code.
    for (const QString& code : codes) quoted << SqlText::QuotedAsIs(code);
    return u'(' + quoted.join(u',') + u')';
}

bool StoredAsset(Connection& connection, const QString& code)
{
    Query q(&connection);
    q.SetSQL(QStringLiteral("select exists(select 1 from Asset where zcCode=%1)").arg(SqlText::QuotedAsIs(code)));
    q.Open();
    // exists() yields 0 or 1; the code is matched as given, not folded.
    return q.Fields(0).AsInteger() != 0;
}

// The codes (folded) under which picture or sub-asset rows exist that no asset holds.
QSet<QString> CodesWithRowsOfNoAsset(Connection& connection)
{
    QStringList parts;
    for (const QString& table : CardTables)
        parts << QStringLiteral("select zcCode from %1 t where not exists(select 1 from Asset a where a.zcCode=t.zcCode)")
                     .arg(table);
    Query q(&connection);
    // Both tables go into one union, which also drops repeated codes; results are folded to
    // compare with the records' codes.
    q.SetSQL(parts.join(QStringLiteral(" union ")));
    q.Open();
    QSet<QString> codes;
    for (q.First(); !q.Eof(); q.Next()) codes.insert(Folded(q.Fields(0).AsString()));
    return codes;
}

QString Literal(const QVariant& value)
{
    // Nulls become NULL, integers and booleans integer literals, doubles numbers, anything else
    // quoted text, so a row replayed from rows.sql keeps these values.
    if (value.isNull()) return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: return SqlText::Integer(value.toLongLong());
    case QMetaType::Double: return SqlText::Number(value.toDouble());
    default: return SqlText::QuotedAsIs(value.toString());
    }
}

// The rows of the table under the codes, as statements that put them back.
QStringList InsertsOf(Connection& connection, const QString& table, const QStringList& codes)
{
    Query q(&connection);
    q.SetSQL(QStringLiteral("select * from %1 where zcCode in %2 order by ID").arg(table, InCodes(codes)));
    q.Open();
    QStringList names;
    // Each insert names every column the query returns, so the statement restores the whole row;
    // rows are listed by ID.
    for (int c = 0; c < q.FieldCount(); ++c) names << q.Fields(c).FieldName();
    QStringList inserts;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList values;
        for (int c = 0; c < q.FieldCount(); ++c) values << Literal(q.Fields(c).Value());
        inserts << QStringLiteral("insert into %1(%2) values(%3);").arg(table, names.join(u','), values.join(u','));
    }
    return inserts;
}

// Moves the codes' picture folders into `aside` and writes their rows beside them; the moved
// folders go back when a later step fails.
class Removal {
public:
    Removal(const QString& appPath, const QString& aside) : appPath_(appPath), aside_(aside) {}
    ~Removal()
    {
        // Runs when a later step throws and moves back every folder still listed; Keep empties the
        // list once the deletes are committed, so nothing moves back then.
        for (const QString& code : moved_)
            SafeFile::Move(aside_ + QStringLiteral("/Images/") + code, PictureFolder(appPath_, code));
    }
    void Move(const QString& code)
    {
        const QString from = PictureFolder(appPath_, code);
        // A code without a picture folder is skipped.
        if (!QFileInfo(from).isDir()) return;
        const QString to = aside_ + QStringLiteral("/Images/") + code;
        if (!QDir().mkpath(aside_ + QStringLiteral("/Images")) || !SafeFile::Move(from, to))
            throw std::runtime_error(QStringLiteral("无法移动文件夹“%1”").arg(QDir::toNativeSeparators(from)).toStdString());
        // A code is listed only once its folder has moved, so a throw partway undoes exactly the
        // moves made.
        moved_ << code;
    }
    void Keep() { moved_.clear(); }

private:
    QString appPath_, aside_;
    QStringList moved_;
};

QString NewAsideFolder(const QString& appPath)
{
    // The stamp has seconds resolution and sorts by time, which FolderHoldingRows relies on when
    // it scans newest first.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    return SafetyCopy::FreePathIn(appPath + QStringLiteral("BakDB"), QStringLiteral("Card-") + stamp, QString());
}

QString TakeAway(Connection& connection, WriteLock& lock, const QString& appPath, const QStringList& codes)
{
    const QString aside = NewAsideFolder(appPath);
    QStringList inserts;
    // Rows are read before anything changes, so rows.sql holds them as they were.
    for (const QString& table : CardTables) inserts << InsertsOf(connection, table, codes);
    try {
        if (!QDir().mkpath(aside)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(aside).toStdString());
        // rows.sql is written before any folder moves or row is deleted, so every removed row has
        // its statement on disk.
        SafeFile::Write(aside + QStringLiteral("/rows.sql"), (inserts.join(u'\n') + u'\n').toUtf8());
        // Removal lives inside the try, so on a throw its destructor moves folders back before the
        // catch removes the emptied folders.
        Removal removal(appPath, aside);
        for (const QString& code : codes) removal.Move(code);
        for (const QString& table : CardTables)
            connection.Execute(QStringLiteral("delete from %1 where zcCode in %2").arg(table, InCodes(codes)));
        lock.Commit();
        // Keep comes after Commit, so a failing commit still moves the folders back.
        removal.Keep();
    } catch (...) {
        // rmdir removes only empty folders, so a folder that could not be moved back stays in
        // aside with its contents.
        QFile::remove(aside + QStringLiteral("/rows.sql"));
        QDir().rmdir(aside + QStringLiteral("/Images"));
        QDir().rmdir(aside);
        throw;
    }
    return aside;
}

// What the records read under the write lock say.
struct Decision {
    QList<CardFile> dead;
    QSet<QString> claimedElsewhere;  // folded codes of records whose run has not gone
    QSet<QString> untestable;        // folded codes of records whose run cannot be tested
};

Decision Decide(const QList<CardFile>& cards)
{
    Decision decision;
    Runs runs;
    for (const CardFile& card : cards) {
        // A gone run makes the record dead and its codes claim nothing; any other state claims the
        // codes, and Unknown marks them untestable too. Oversized records have no codes and so
        // claim none.
        const RunFile::State state = runs.Of(card.run);
        if (state == RunFile::State::Gone) {
            decision.dead << card;
            continue;
        }
        for (const QString& code : card.codes) {
            decision.claimedElsewhere.insert(Folded(code));
            if (state == RunFile::State::Unknown) decision.untestable.insert(Folded(code));
        }
    }
    return decision;
}

// The codes of the dead records whose rows or picture folder are to go: no live card claims them
// and no asset holds them.
QStringList CodesToTake(Connection& connection, const QString& appPath, const Decision& decision)
{
    const QSet<QString> withRows = CodesWithRowsOfNoAsset(connection);
    QSet<QString> seen;
    QStringList codes;
    for (const CardFile& card : decision.dead) {
        for (const QString& code : card.codes) {
            const QString folded = Folded(code);
            // Only the first spelling of a folded code is considered: dead records claiming "A01"
            // and "a01" yield one entry.
            if (seen.contains(folded)) continue;
            seen.insert(folded);
            // A live claim wins: a dead record's "A01" stays when a live record claims "a01".
            if (decision.claimedElsewhere.contains(folded)) continue;
            // A code is taken when rows under it belong to no asset, or when its picture folder
            // exists and no asset has that exact code.
            if (withRows.contains(folded) || (QFileInfo(PictureFolder(appPath, code)).isDir() && !StoredAsset(connection, code)))
                codes << code;
        }
    }
    return codes;
}

void RemoveHalfWrittenPictures(const QString& appPath, const QList<CardFile>& cards)
{
    // Every record, live or dead, has its existing picture folders passed to
    // TempFiles::RemoveLeftovers.
    for (const CardFile& card : cards)
        for (const QString& code : card.codes)
            if (QFileInfo(PictureFolder(appPath, code)).isDir()) TempFiles::RemoveLeftovers(PictureFolder(appPath, code));
}

// Records of gone runs too large for any card go aside unread; the others go.
void SettleDeadRecords(const QString& appPath, const QList<CardFile>& dead, Swept& swept)
{
    // Set only when this function made the folder; a folder TakeAway made is never removed here.
    QString madeForRecords;
    for (const CardFile& card : dead) {
        if (!card.oversized) {
            QFile::remove(card.path);
            continue;
        }
        // Oversized records share the folder TakeAway made, if any.
        if (swept.aside.isEmpty()) {
            swept.aside = madeForRecords = NewAsideFolder(appPath);
            if (!QDir().mkpath(swept.aside)) {
                swept.aside.clear();
                // If the folder cannot be made, this record and the dead records after it stay
                // where they are.
                return;
            }
        }
        const QString name = QFileInfo(card.path).fileName();
        // A record that cannot be moved stays in Config and is not listed in oversized.
        if (SafeFile::Move(card.path, swept.aside + u'/' + name)) swept.oversized << name;
    }
    // A folder made for records none of which could be moved goes again, unmentioned.
    if (!madeForRecords.isEmpty() && swept.oversized.isEmpty()) {
        QDir().rmdir(madeForRecords);
        swept.aside.clear();
    }
}

Swept Sweep(Connection& connection, const QString& appPath, WriteLock::Wait wait, const QString& savingCode)
{
    // Without any record the lock is not taken, and RunFile::RemoveGone is given an empty set.
    if (RecordNames(appPath).isEmpty()) {
        RunFile::RemoveGone({});
        return {};
    }
    WriteLock lock(connection, wait);
    if (!lock.Held()) return {};
    // Records are read again under the lock, as the list read before it may have changed.
    const QList<CardFile> cards = CardFiles(appPath);
    const Decision decision = Decide(cards);
    // The check comes before anything moves, so a refused save leaves files and rows untouched.
    if (!savingCode.isEmpty() && decision.untestable.contains(Folded(savingCode)))
        throw DbError(
            QStringLiteral("无法确定另一资产卡片是否仍在录入编号为【%1】的资产，资产没有保存，请稍后再试。").arg(savingCode));
    RemoveHalfWrittenPictures(appPath, cards);
    Swept swept;
    const QStringList codes = CodesToTake(connection, appPath, decision);
    if (!codes.isEmpty()) swept.aside = TakeAway(connection, lock, appPath, codes);
    SettleDeadRecords(appPath, decision.dead, swept);
    QSet<QString> named;
    // named ends up holding the runs of records whose run has not gone.
    for (const CardFile& card : cards) named.insert(card.run);
    for (const CardFile& card : decision.dead) named.remove(card.run);
    RunFile::RemoveGone(named);
    return swept;
}

void Tell(const Swept& swept)
{
    if (swept.aside.isEmpty()) return;
    const QString folder = QDir::toNativeSeparators(swept.aside);
    QStringList lines;
    // The rows line appears only when rows.sql exists, that is when TakeAway ran; each moved
    // record gets its own line.
    if (QFileInfo::exists(swept.aside + QStringLiteral("/rows.sql")))
        lines << QStringLiteral("有资产卡片没有保存就中断了，它录入的图片和附属资产已移到文件夹“%1”中。").arg(folder);
    for (const QString& name : swept.oversized)
        lines << QStringLiteral("资产卡片的记录文件“%1”大小异常，没有读取，已移到文件夹“%2”中。").arg(name, folder);
    ShowMsg(lines.join(u'\n'), 0);
}
}  // namespace

Record::Record(const QString& appPath) : appPath_(appPath) {}
Record::~Record() = default;

void Record::Claim(const QString& code)
{
    // Empty and already claimed codes are ignored; the comparison is exact, so "a01" after "A01"
    // is claimed again.
    if (code.isEmpty() || codes_.contains(code)) return;
    // The counter is shared by every Record in the process, so two cards of one run get different
    // files, e.g. "-1" and "-2".
    static int cards = 0;
    if (path_.isEmpty()) {
        const QString run = RunFile::Name();
        // A run without a run file names its records the earlier way.
        const QString form = run.contains(u'-') ? QStringLiteral("/card-%1-%2.codes") : QStringLiteral("/card-%1-%2.open");
        path_ = ConfigFolder(appPath_) + form.arg(run).arg(++cards);
    }
    // The whole list is rewritten with the new code before codes_ grows, so when Write throws
    // codes_ still matches the file.
    SafeFile::Write(path_, ((codes_ + QStringList{code}).join(u'\n') + u'\n').toUtf8());
    codes_ << code;
}

void Record::Close()
{
    // path_ is kept, so a later Claim writes the same file again.
    if (!path_.isEmpty()) QFile::remove(path_);
    codes_.clear();
}

bool HeldByAnotherCard(const QString& appPath, const QString& code, const Record* self)
{
    Runs runs;
    // Records are read without the write lock; a record whose run is Unknown holds its codes, and
    // an oversized record holds none.
    for (const CardFile& card : CardFiles(appPath)) {
        // The caller's own record is recognised by its path.
        if (self && card.path == self->Path()) continue;
        if (card.codes.contains(code, Qt::CaseInsensitive) && runs.Of(card.run) != RunFile::State::Gone) return true;
    }
    return false;
}

Swept SweepDeadCards(Connection& connection, const QString& appPath, WriteLock::Wait wait)
{
    // No saving code is given, so the untestable check never throws here.
    return Sweep(connection, appPath, wait, QString());
}

void SweepDeadCardsAndTell(Connection& connection, const QString& appPath) { Tell(SweepDeadCards(connection, appPath)); }

QString FolderHoldingRows(const QString& appPath, const QHash<QString, QList<qint64>>& idsByTable)
{
    // The rows are written one statement a line, the ID first (the tables' first column).
    static const QRegularExpression row(QStringLiteral(R"(^insert into (\w+)\([^)]*\) values\((\d+),)"));
    const QDir bakDB(appPath + QStringLiteral("BakDB"));
    // Folders are scanned by reversed name, newest stamp first, and the first with a matching line
    // is returned.
    for (const QString& entry : bakDB.entryList({QStringLiteral("Card-*")}, QDir::Dirs, QDir::Name | QDir::Reversed)) {
        QFile file(bakDB.filePath(entry) + QStringLiteral("/rows.sql"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        while (!file.atEnd()) {
            // Lines that do not match are skipped; the ID must be the first value in the list.
            const QRegularExpressionMatch match = row.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch() && idsByTable.value(match.captured(1)).contains(match.captured(2).toLongLong()))
                return bakDB.filePath(entry);
        }
    }
    return {};
}

void SweepBeforeSaving(Connection& connection, const QString& appPath, const QString& code)
{
    // Waits for the write lock as a save does and checks the code against untestable records.
    Tell(Sweep(connection, appPath, WriteLock::Wait::AsUsual, code));
}

}  // namespace OpenCards
