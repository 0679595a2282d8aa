#include "DepreciationRun.h"
#include "MoneyRound.h"
#include "uCacleJTZJ.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/TableInsert.h"
#include "platform/db/Transaction.h"
#include "platform/os/Guid.h"
#include "platform/text/PlainText.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The asset columns a run copies into its row, in the order they are copied.
enum class CopyKind { Text, Integer, Float, Money, Date };
struct CopiedColumn {
    const char* target;
    const char* source;
    CopyKind kind;
};
const CopiedColumn CopiedColumns[] = {
    {"zcCode", "zcCode", CopyKind::Text},           {"zcName", "zcName", CopyKind::Text},
    {"zcGuiGe", "zcGuiGe", CopyKind::Text},         {"zcInZDate", "zcInZDate", CopyKind::Date},
    {"zcUseYear", "zcUseYear", CopyKind::Integer},  {"zcNetsalvage", "zcNetsalvage", CopyKind::Float},
    {"zcCanValue", "zcCanValue", CopyKind::Money},  {"zcQuantity", "zcQuantity", CopyKind::Float},
    {"zcPrice", "zcPrice", CopyKind::Money},        {"zcAmount", "zcAmount", CopyKind::Money},
    {"zcOldTypeID", "zcOldTypeID", CopyKind::Integer}, {"zcTypeID", "zcTypeID", CopyKind::Integer},
    {"zcUseDepID", "zcUseDepID", CopyKind::Integer}, {"YiZheJiu", "zcYiZheJiu", CopyKind::Money},
};

QString Name(const char* latin) { return QString::fromLatin1(latin); }

// The columns of GetJTOld a run writes.
QStringList WrittenColumns()
{
    QStringList columns = {QStringLiteral("ID"), QStringLiteral("zcID")};
    for (const CopiedColumn& c : CopiedColumns) columns << Name(c.target);
    for (const char* computed : {"CurrMonth", "CurrYear", "ThisMonthMoney", "LeiJiMoney", "JingValue"}) columns << Name(computed);
    return columns;
}

// The asset columns a run reads: those its calculation needs and those it copies. The run reads
// every asset of the register, so it reads no column it does not use.
QString ReadColumns()
{
    QStringList columns = {QStringLiteral("ID"),         QStringLiteral("zcUseYear"),  QStringLiteral("zcInZDate"),
                           QStringLiteral("zcAmount"),   QStringLiteral("zcNetsalvage"), QStringLiteral("zcYiZheJiu"),
                           QStringLiteral("zcOldTypeID")};
    for (const CopiedColumn& c : CopiedColumns)
        if (!columns.contains(Name(c.source), Qt::CaseInsensitive)) columns << Name(c.source);
    return columns.join(u',');
}

QString AssetCondition(const DepreciationRun::Filter& filter)
{
    const auto idCondition = [](const QString& column, const QStringList& ids) {
        return ids.isEmpty() ? QStringLiteral(" and 1=1 ") : QStringLiteral(" and ") + column + QStringLiteral(" in (") + ids.join(u',') + u')';
    };
    const QString code = PlainText::TrimControls(filter.Code);
    const QString codeCondition = code.isEmpty() ? QStringLiteral(" and 1=1 ") : QStringLiteral(" and zcCode=") + SqlText::QuotedTrimmed(code);
    return idCondition(QStringLiteral("zcTypeID"), filter.TypeIDs) + idCondition(QStringLiteral("zcUseDepID"), filter.DepIDs) +
           codeCondition;
}

// Where a copied value is noted, if anywhere: a text with the longest, a number in its range.
struct CopyNote {
    DepreciationRun::LongestText* longest = nullptr;
    DepreciationRun::Range* range = nullptr;
};

// A Null of the asset row becomes an empty text, 0, or for a date day 0 (1899-12-30). Each value
// goes to the row in its stored form: a stored text as its UTF-8 bytes, without a round trip
// through QString.
void CopyValue(TableInsert& row, int target, const Field& field, CopyKind kind, const CopyNote& note)
{
    switch (kind) {
    case CopyKind::Text:
        if (const auto utf8 = field.AsUtf8()) {
            row.SetText(target, *utf8);
            if (note.longest) note.longest->Offer(*utf8);
        } else if (field.IsNull()) {
            row.SetText(target, {});
        } else {
            row.SetValue(target, field.AsString());
        }
        return;
    case CopyKind::Integer: {
        const qint64 value = field.AsInteger();
        row.SetInteger(target, value);
        if (note.range) note.range->Offer(double(value));
        return;
    }
    case CopyKind::Float: {
        const double value = field.AsFloat();
        row.SetFloat(target, value);
        if (note.range) note.range->Offer(value);
        return;
    }
    case CopyKind::Money: row.SetFloat(target, RoundMoney(field.AsFloat())); return;
    case CopyKind::Date: {
        QDate date;
        QTime time;
        if (!field.AsDateParts(date, time)) date = QDate(1899, 12, 30), time = QTime(0, 0);
        row.SetDateTime(target, date, time);
        return;
    }
    }
}

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The fields a run reads and the columns it writes, found by name once per run rather than once
// per asset. The fields read the asset the run stands on; the columns are those of the row insert.
struct DepreciationRun::TRunFields {
    TRunFields(Query& asset, TableInsert& row, const std::map<QString, CopyNote>& notes)
        : Row(row),
          AssetID(asset.FieldByName(QStringLiteral("ID"))),
          UseYear(asset.FieldByName(QStringLiteral("zcUseYear"))),
          InZDate(asset.FieldByName(QStringLiteral("zcInZDate"))),
          Amount(asset.FieldByName(QStringLiteral("zcAmount"))),
          Netsalvage(asset.FieldByName(QStringLiteral("zcNetsalvage"))),
          YiZheJiu(asset.FieldByName(QStringLiteral("zcYiZheJiu"))),
          OldTypeID(asset.FieldByName(QStringLiteral("zcOldTypeID"))),
          ID(row.Column(QStringLiteral("ID"))),
          zcID(row.Column(QStringLiteral("zcID"))),
          CurrMonth(row.Column(QStringLiteral("CurrMonth"))),
          CurrYear(row.Column(QStringLiteral("CurrYear"))),
          ThisMonthMoney(row.Column(QStringLiteral("ThisMonthMoney"))),
          LeiJiMoney(row.Column(QStringLiteral("LeiJiMoney"))),
          JingValue(row.Column(QStringLiteral("JingValue")))
    {
        for (const CopiedColumn& c : CopiedColumns) {
            const auto note = notes.find(Name(c.target));
            Copied.push_back({row.Column(Name(c.target)), asset.FieldByName(Name(c.source)), c.kind,
                              note == notes.end() ? CopyNote() : note->second});
        }
    }

    struct Copy {
        int target;
        Field source;
        CopyKind kind;
        CopyNote note;
    };
    TableInsert& Row;
    Field AssetID, UseYear, InZDate, Amount, Netsalvage, YiZheJiu, OldTypeID;
    int ID, zcID, CurrMonth, CurrYear, ThisMonthMoney, LeiJiMoney, JingValue;
    std::vector<Copy> Copied;
};

DepreciationRun::DepreciationRun(Connection& connection) : connection_(connection) {}

QString DepreciationRun::RowsSQL()
{
    return QStringLiteral(
        "select a.*,b.Caption as TypeName,c.Caption as OldTypeName,d.Caption As DepName,a.rowid as RowKey\n"
        "From ((GetJTOld a left join AssetType b ON a.zcTypeID=b.ID)\n"
        "     left join dictory c ON a.zcOldTypeID=c.ID)\n"
        "     left join Dep d ON a.zcUseDepID=d.id\n"
        "Order by a.zcCode,a.rowid");
}

std::uint8_t DepreciationRun::MethodOf(qint64 OldTypeID, int UseYears)
{
    switch (OldTypeID) {
    case 39: return TGetOldOptions::MethodStraightLine;
    case 40: return TGetOldOptions::MethodSumOfYears;
    case 41: return UseYears > 2 ? TGetOldOptions::MethodDoubleDeclining : TGetOldOptions::MethodStraightLine;
    default: return TGetOldOptions::MethodNone;
    }
}

void DepreciationRun::Execute(const QDate& month, const Filter& filter)
{
    written_ = false;
    longestCode_ = longestName_ = {};
    useYears_ = netsalvage_ = quantity_ = months_ = years_ = {};
    const LargePageCache cache(connection_, 64 * 1024);
    // SQLite as the system builds it overwrites every freed page with zeros, which costs a journal
    // copy and a write of each page of the last run. Its rows are copies of the register's, so
    // there is nothing to wipe.
    const ScopedPragma plainDelete(connection_, QStringLiteral("secure_delete"), QStringLiteral("0"));
    Transaction run(connection_);
    DeleteLastRun();
    month_ = month;
    Transaction newRows(connection_);
    try {
        AppendRows(filter);
        newRows.Commit();
    } catch (...) {
        KeepOnlyTheDelete(newRows, run);
        throw;
    }
    run.Commit();  // when it fails, the run is undone as it ends and the last rows stay
    written_ = true;
}

DepreciationRun::Written DepreciationRun::WrittenRows() const
{
    Written written;
    if (!written_) return written;
    written.LongestCode = longestCode_.Text();
    written.LongestName = longestName_.Text();
    const std::pair<const char*, const Range*> ranges[] = {{"zcUseYear", &useYears_},
                                                           {"zcNetsalvage", &netsalvage_},
                                                           {"zcQuantity", &quantity_},
                                                           {"CurrMonth", &months_},
                                                           {"CurrYear", &years_}};
    for (const auto& [column, range] : ranges)
        if (range->seen) written.Ranges[Name(column)] = {range->low, range->high};
    return written;
}

// A text's weight is its bytes and its characters: two for a Latin letter, four for a CJK
// character. No text is heavier than twice its bytes, so many are passed over unread; the others
// have their continuation bytes (10xxxxxx) counted eight at a time.
void DepreciationRun::LongestText::Offer(std::string_view utf8)
{
    if (2 * utf8.size() <= weight_) return;
    constexpr std::uint64_t LowBits = 0x0101010101010101ULL;
    std::size_t continuation = 0, at = 0;
    for (; at + 8 <= utf8.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + at, 8);
        continuation += std::size_t(std::popcount((word >> 7) & ~(word >> 6) & LowBits));
    }
    for (; at < utf8.size(); ++at) continuation += (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80;
    const std::size_t weight = 2 * utf8.size() - continuation;
    if (weight <= weight_) return;
    weight_ = weight;
    text_.assign(utf8);
}

void DepreciationRun::Range::Offer(double value)
{
    if (!seen || value < low) low = value;
    if (!seen || value > high) high = value;
    seen = true;
}

// Appending to rows that could not be deleted would mix two runs in one list: a failed delete
// ends the run with the last rows kept.
void DepreciationRun::DeleteLastRun()
{
    try {
        connection_.Execute(QStringLiteral("Delete From GetJTOld"));
    } catch (const std::exception& e) {
        throw DeleteFailed(QString::fromUtf8(e.what()));
    }
}

// A failed run writes none of its rows; the table stays emptied as at the start of every run.
// When that cannot be kept, the whole run is undone.
void DepreciationRun::KeepOnlyTheDelete(Transaction& newRows, Transaction& run)
{
    try {
        newRows.Rollback();
        run.Commit();
    } catch (const std::exception&) {
        // The run's transaction is undone as it ends.
    }
}

void DepreciationRun::AppendRows(const Filter& filter)
{
    if (!GetOldOptions) CreateGetOldOptions();
    TableInsert rows(connection_, QStringLiteral("GetJTOld"), WrittenColumns());
    Query assets(&connection_);
    assets.SetSQL(QStringLiteral(" select ") + ReadColumns() + QStringLiteral(" From Asset where not IsClear ") + AssetCondition(filter));
    const std::map<QString, CopyNote> notes = {{QStringLiteral("zcCode"), {&longestCode_, nullptr}},
                                               {QStringLiteral("zcName"), {&longestName_, nullptr}},
                                               {QStringLiteral("zcUseYear"), {nullptr, &useYears_}},
                                               {QStringLiteral("zcNetsalvage"), {nullptr, &netsalvage_}},
                                               {QStringLiteral("zcQuantity"), {nullptr, &quantity_}}};
    std::optional<TRunFields> fields;
    assets.ForEachRow([&] {
        if (!fields) fields.emplace(assets, rows, notes);
        AppendRow(*fields);
    });
}

void DepreciationRun::AppendRow(TRunFields& fields)
{
    char guid[38];
    WriteOrderedGuid(guid);
    fields.Row.SetText(fields.ID, std::string_view(guid, sizeof guid));
    fields.Row.SetInteger(fields.zcID, fields.AssetID.AsInteger());
    for (const TRunFields::Copy& c : fields.Copied) CopyValue(fields.Row, c.target, c.source, c.kind, c.note);
    Calculate(fields);
    fields.Row.Execute();
}

void DepreciationRun::Calculate(TRunFields& fields)
{
    TGetOldOptions& calc = *GetOldOptions;
    const int useYears = ClampToInt(fields.UseYear.AsInteger());
    calc.UseYears = useYears;
    QDate startDate;
    QTime startTime;
    fields.InZDate.AsDateParts(startDate, startTime);
    calc.SetStartDate(DateToTDateTime(startDate));
    calc.AccrualDate = DateToTDateTime(month_);
    calc.OriginalValue = RoundMoney(fields.Amount.AsFloat());
    calc.SetResidualRate(fields.Netsalvage.AsFloat());
    calc.PriorDepreciation = RoundMoney(fields.YiZheJiu.AsFloat());
    calc.SetMethod(MethodOf(fields.OldTypeID.AsInteger(), useYears));
    calc.Calculate();

    fields.Row.SetText(fields.CurrMonth, std::to_string(calc.Months));
    fields.Row.SetText(fields.CurrYear, std::to_string(calc.Years));
    months_.Offer(calc.Months);
    years_.Offer(calc.Years);
    fields.Row.SetFloat(fields.ThisMonthMoney, RoundMoney(calc.ThisMonth));
    fields.Row.SetFloat(fields.LeiJiMoney, RoundMoney(calc.Accumulated));
    fields.Row.SetFloat(fields.JingValue, RoundMoney(calc.OriginalValue - calc.Accumulated));
}
