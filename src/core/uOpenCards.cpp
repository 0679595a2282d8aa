#include "uOpenCards.h"
#include "uSafetyCopy.h"
#include "u_PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/WriteLock.h"
#include "platform/os/PathHelper.h"
#include "platform/os/SafeFile.h"
#include "platform/os/TempFiles.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QVariant>
#include <stdexcept>

namespace OpenCards {

namespace {
const QStringList CardTables = {QStringLiteral("zcImage"), QStringLiteral("attachAsset")};

QString ConfigFolder(const QString& appPath) { return appPath + QStringLiteral("Config"); }
QString PictureFolder(const QString& appPath, const QString& code) { return appPath + QStringLiteral("Images/") + code; }

struct CardFile {
    QString path;
    qint64 pid = 0;
    QStringList codes;
};

QList<CardFile> CardFiles(const QString& appPath)
{
    static const QRegularExpression name(QStringLiteral(R"(^card-(\d+)-\d+\.open$)"));
    QList<CardFile> cards;
    const QDir dir(ConfigFolder(appPath));
    for (const QString& entry : dir.entryList({QStringLiteral("card-*.open")}, QDir::Files)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch()) continue;
        CardFile card{dir.filePath(entry), match.captured(1).toLongLong(), {}};
        QFile file(card.path);
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
                if (PathHelper::IsPlainName(line)) card.codes << line;
        cards << card;
    }
    return cards;
}

QString InCodes(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& code : codes) quoted << SqlText::QuotedAsIs(code);
    return u'(' + quoted.join(u',') + u')';
}

bool StoredAsset(Connection& connection, const QString& code)
{
    Query q(&connection);
    q.SetSQL(QStringLiteral("select exists(select 1 from Asset where zcCode=%1)").arg(SqlText::QuotedAsIs(code)));
    q.Open();
    return q.Fields(0).AsInteger() != 0;
}

QString Literal(const QVariant& value)
{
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
        for (const QString& code : moved_)
            SafeFile::Move(aside_ + QStringLiteral("/Images/") + code, PictureFolder(appPath_, code));
    }
    void Move(const QString& code)
    {
        const QString from = PictureFolder(appPath_, code);
        if (!QFileInfo(from).isDir()) return;
        const QString to = aside_ + QStringLiteral("/Images/") + code;
        if (!QDir().mkpath(aside_ + QStringLiteral("/Images")) || !SafeFile::Move(from, to))
            throw std::runtime_error(QStringLiteral("无法移动文件夹“%1”").arg(QDir::toNativeSeparators(from)).toStdString());
        moved_ << code;
    }
    void Keep() { moved_.clear(); }

private:
    QString appPath_, aside_;
    QStringList moved_;
};

QString TakeAway(Connection& connection, WriteLock& lock, const QString& appPath, const QStringList& codes)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString aside = SafetyCopy::FreePathIn(appPath + QStringLiteral("BakDB"), QStringLiteral("Card-") + stamp, QString());
    QStringList inserts;
    for (const QString& table : CardTables) inserts << InsertsOf(connection, table, codes);
    try {
        if (!QDir().mkpath(aside)) throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(aside).toStdString());
        SafeFile::Write(aside + QStringLiteral("/rows.sql"), (inserts.join(u'\n') + u'\n').toUtf8());
        Removal removal(appPath, aside);
        for (const QString& code : codes) removal.Move(code);
        for (const QString& table : CardTables)
            connection.Execute(QStringLiteral("delete from %1 where zcCode in %2").arg(table, InCodes(codes)));
        lock.Commit();
        removal.Keep();
    } catch (...) {
        QFile::remove(aside + QStringLiteral("/rows.sql"));
        QDir().rmdir(aside + QStringLiteral("/Images"));
        QDir().rmdir(aside);
        throw;
    }
    return aside;
}
}  // namespace

Record::Record(const QString& appPath) : appPath_(appPath) {}
Record::~Record() = default;

void Record::Claim(const QString& code)
{
    if (code.isEmpty() || codes_.contains(code)) return;
    static int cards = 0;
    if (path_.isEmpty())
        path_ = ConfigFolder(appPath_) + QStringLiteral("/card-%1-%2.open").arg(QCoreApplication::applicationPid()).arg(++cards);
    SafeFile::Write(path_, ((codes_ + QStringList{code}).join(u'\n') + u'\n').toUtf8());
    codes_ << code;
}

void Record::Close()
{
    if (!path_.isEmpty()) QFile::remove(path_);
    codes_.clear();
}

bool HeldByAnotherCard(const QString& appPath, const QString& code, const Record* self)
{
    for (const CardFile& card : CardFiles(appPath)) {
        if (self && card.path == self->Path()) continue;
        if (card.codes.contains(code, Qt::CaseInsensitive) && TempFiles::OwnedByRunningProgram(card.pid)) return true;
    }
    return false;
}

QString SweepDeadCards(Connection& connection, const QString& appPath)
{
    QList<CardFile> dead;
    QStringList liveCodes;
    for (const CardFile& card : CardFiles(appPath)) {
        for (const QString& code : card.codes) TempFiles::RemoveLeftovers(PictureFolder(appPath, code));
        if (TempFiles::OwnedByRunningProgram(card.pid))
            liveCodes << card.codes;
        else
            dead << card;
    }
    if (dead.isEmpty()) return {};
    WriteLock lock(connection, WriteLock::Wait::Not);
    if (!lock.Held()) return {};
    QStringList codes;
    for (const CardFile& card : dead) {
        for (const QString& code : card.codes) {
            // A stored asset's pictures and a live card's are never touched.
            if (liveCodes.contains(code, Qt::CaseInsensitive) || codes.contains(code) || StoredAsset(connection, code)) continue;
            codes << code;
        }
    }
    QString aside;
    if (!codes.isEmpty()) aside = TakeAway(connection, lock, appPath, codes);
    for (const CardFile& card : dead) QFile::remove(card.path);
    return aside;
}

void SweepDeadCardsAndTell(Connection& connection, const QString& appPath)
{
    const QString aside = SweepDeadCards(connection, appPath);
    if (!aside.isEmpty())
        ShowMsg(QStringLiteral("有资产卡片没有保存就中断了，它录入的图片和附属资产已移到文件夹“%1”中。")
                    .arg(QDir::toNativeSeparators(aside)),
                0);
}

}  // namespace OpenCards
