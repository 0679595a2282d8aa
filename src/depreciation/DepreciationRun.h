#pragma once
#include "platform/db/DbError.h"
#include <QDate>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class Connection;
class Query;
class TableInsert;
class Transaction;

// The monthly depreciation run without its form: for every asset that is not disposed and passes
// the filter, one row of the month's depreciation goes into the scratch table GetJTOld. The run
// replaces the rows of the last run; the delete and the new rows are one transaction, so that
// another copy of the program sees the last run or the new one, never a mix. Table Asset is only
// read, one asset at a time, and each row goes straight to the table.
class DepreciationRun {
public:
    struct Filter {
        QStringList TypeIDs;  // the chosen category and its descendants; empty: every category
        QStringList DepIDs;   // the chosen department and its descendants; empty: every department
        QString Code;         // an asset code as typed (trimmed here); empty: every code
    };

    // The last run's rows could not be deleted: they stay, and nothing of the new run is written.
    class DeleteFailed : public DbError {
    public:
        using DbError::DbError;
    };

    // What a run wrote, gathered as it writes: the form sizes its columns by it without reading
    // the rows again.
    struct Written {
        // The longest code and name, a CJK character counted as two of the others.
        QString LongestCode, LongestName;
        // The smallest and the largest value of each number column that has no fixed format
        // (zcUseYear, zcNetsalvage, zcQuantity, CurrMonth, CurrYear); none when no row was written.
        std::map<QString, std::pair<double, double>> Ranges;
    };

    explicit DepreciationRun(Connection& connection);

    // Runs the month over the assets that pass the filter. Throws DeleteFailed when the last
    // run's rows cannot be deleted; on any later failure none of the new rows is kept and the
    // table stays emptied, as at the start of every run.
    void Execute(const QDate& month, const Filter& filter);

    // The rows of the last run with the names of their category, method and department, in code
    // order (equal codes in the order the run wrote them): what the form shows and prints. RowKey,
    // the row's rowid in GetJTOld, keys a large result read as it is shown.
    static QString RowsSQL();

    // The method code of the calculator for an asset's depreciation entry and useful life:
    // 39 straight line, 40 sum of the years' digits, 41 double-declining balance above two years
    // and straight line otherwise; anything else no depreciation.
    static std::uint8_t MethodOf(qint64 OldTypeID, int UseYears);

    // What the last Execute wrote; empty before it and after a failed one.
    Written WrittenRows() const;

    // The run's notes of what it writes, taken as each value is copied.
    // The longest of the texts offered, in UTF-8 as stored.
    class LongestText {
    public:
        void Offer(std::string_view utf8);
        QString Text() const { return QString::fromUtf8(text_.data(), qsizetype(text_.size())); }

    private:
        std::size_t weight_ = 0;
        std::string text_;
    };
    // The smallest and the largest of the numbers offered.
    struct Range {
        double low = 0, high = 0;
        bool seen = false;
        void Offer(double value);
    };

private:
    struct TRunFields;
    void DeleteLastRun();
    static void KeepOnlyTheDelete(Transaction& newRows, Transaction& run);
    void AppendRows(const Filter& filter);
    void AppendRow(TRunFields& fields);
    void Calculate(TRunFields& fields);

    Connection& connection_;
    QDate month_;
    bool written_ = false;
    LongestText longestCode_, longestName_;
    Range useYears_, netsalvage_, quantity_, months_, years_;
};
