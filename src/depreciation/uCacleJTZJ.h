#pragma once
// Depreciation of one asset for one accrual month.
//
// TGetOldOptions holds the inputs, the rates and the results; Calculate derives the results by one
// of four methods (0 none, 1 straight line, 2 sum of the years' digits, 3 double-declining balance).
// Pure computation: no database, no user interface and no rounding; the monthly run rounds the
// results to money precision (RoundMoney) when it stores them.
//
// The global instance GetOldOptions is made by CreateGetOldOptions() at program start, before the
// QApplication object is constructed, and freed by FreeGetOldOptions() when the program ends. The
// monthly run reuses it for every asset; Calculate sets Months, Years, ThisMonth and Accumulated on
// every path of methods 0 to 3, so nothing of an earlier asset survives into the next one.
// Used from the GUI thread only; nothing is locked.

#include <QDate>

#include <cstdint>

// A date as the stored records carry it: days since 1899-12-30 in the integer part, the time of day
// in the fraction (negative values count backwards, the fraction still being the time of day).
using TDateTime = double;

// The TDateTime of the start of the given day; an invalid date gives day 0 (1899-12-30), which is
// what a Null date turns into when a record is copied.
TDateTime DateToTDateTime(const QDate& date);
// The calendar day of a TDateTime (the time of day is dropped). A value that is not finite or lies
// more than a billion days from day 0 is no date and gives an invalid QDate.
QDate TDateTimeToDate(TDateTime value);

class TGetOldOptions {
public:
    // Method codes.
    static constexpr std::uint8_t MethodNone = 0;
    static constexpr std::uint8_t MethodStraightLine = 1;
    static constexpr std::uint8_t MethodSumOfYears = 2;
    static constexpr std::uint8_t MethodDoubleDeclining = 3;

    double MonthRate = 0;          // monthly rate, a fraction; set by Calculate (methods 1 to 3)
    double YearRate = 0;           // yearly rate, a fraction; set by Calculate (methods 1 to 3)
    double ResidualRate = 0;       // residual-value rate in per cent (5 means 5 %)
    int UseYears = 0;              // useful life in years
    std::uint8_t Method = 0;       // method code, see above; any other code makes Calculate a no-op
    TDateTime StartDate = 0;       // start of depreciation (the asset's entry date)
    int Months = 0;                // months from the start month to the accrual month
    int Years = 0;                 // the current year of depreciation
    double ThisMonth = 0;          // depreciation of the accrual month
    double Accumulated = 0;        // depreciation up to and including the accrual month
    double OriginalValue = 0;      // the asset's original value
    TDateTime AccrualDate = 0;     // any date in the accrual month (only year and month count)
    double PriorDepreciation = 0;  // depreciation accumulated before the asset entered the books

    // Each stores the value in the field of the same name and does nothing else.
    void SetResidualRate(double Value) { ResidualRate = Value; }
    void SetMethod(std::uint8_t Value) { Method = Value; }
    void SetStartDate(TDateTime Value) { StartDate = Value; }
    void SetThisMonth(double Value) { ThisMonth = Value; }

    // 1 + 2 + ... + UseYears; 0 for a useful life of 0 or less. 64 bits wide so that an absurd useful
    // life cannot overflow.
    std::int64_t SumOfYears() const;

    // Derives Months, Years, ThisMonth and Accumulated (and the rates for methods 1 to 3) from
    // Method, UseYears, StartDate, AccrualDate, OriginalValue, ResidualRate and PriorDepreciation.
    //
    // Whatever PriorDepreciation holds, the result of methods 1 to 3 is capped: with a depreciable
    // amount Dep = OriginalValue - OriginalValue * ResidualRate / 100 that is not negative,
    // Accumulated never exceeds Dep, and ThisMonth is never negative and never more than what was
    // left of Dep before this month.
    void Calculate();

private:
    int MonthCount() const;
    double Residual() const;
    void ZeroResult(int months, int years);
    void AddPrior();
    void CapToDepreciable();

    void CalcNone();
    void CalcStraightLine();
    void CalcSumOfYears();
    void CalcDoubleDeclining();
};

// The one instance the program uses; null before CreateGetOldOptions and after FreeGetOldOptions.
extern TGetOldOptions* GetOldOptions;
// Creates the global instance with every field zero (replacing any earlier one).
void CreateGetOldOptions();
// Frees the global instance; safe to call when there is none.
void FreeGetOldOptions();
