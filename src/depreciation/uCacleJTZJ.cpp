#include "uCacleJTZJ.h"

#include <algorithm>
#include <cmath>

namespace {

// Julian day number of 1899-12-30, day 0 of TDateTime.
constexpr qint64 kDayZeroJulian = 2415019;
// Far beyond 9999-12-31 (day 2958465); larger values are not dates.
constexpr double kMaxDays = 1.0e9;

// The least integer not below months / 12 (C++ division truncates towards zero, which is already
// the ceiling for a negative count).
int CeilYears(int months)
{
    return months / 12 + (months % 12 > 0 ? 1 : 0);
}

}  // namespace

TDateTime DateToTDateTime(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(date.toJulianDay() - kDayZeroJulian);
}

QDate TDateTimeToDate(TDateTime value)
{
    if (!std::isfinite(value) || std::fabs(value) > kMaxDays)
        return {};
    // The integer part is the day whatever the sign; the fraction is only the time of day.
    return QDate::fromJulianDay(static_cast<qint64>(std::trunc(value)) + kDayZeroJulian);
}

TGetOldOptions* GetOldOptions = nullptr;

void CreateGetOldOptions()
{
    delete GetOldOptions;
    GetOldOptions = new TGetOldOptions();
}

void FreeGetOldOptions()
{
    delete GetOldOptions;
    GetOldOptions = nullptr;
}

std::int64_t TGetOldOptions::SumOfYears() const
{
    if (UseYears <= 0)
        return 0;
    const std::int64_t n = UseYears;
    return n * (n + 1) / 2;
}

// Whole months from the start month to the accrual month; days and times are ignored, and an accrual
// month before the start month gives a negative count.
int TGetOldOptions::MonthCount() const
{
    int startYear = 0, startMonth = 0, accrualYear = 0, accrualMonth = 0;
    TDateTimeToDate(StartDate).getDate(&startYear, &startMonth, nullptr);
    TDateTimeToDate(AccrualDate).getDate(&accrualYear, &accrualMonth, nullptr);
    return (accrualYear - startYear) * 12 + (accrualMonth - startMonth);
}

double TGetOldOptions::Residual() const
{
    // The multiplication comes first, as the stored residual values were computed.
    return OriginalValue * ResidualRate / 100;
}

void TGetOldOptions::ZeroResult(int months, int years)
{
    Months = months;
    Years = years;
    SetThisMonth(0);
    Accumulated = 0;
}

// Only a positive prior amount counts; zero and negative amounts are left out.
void TGetOldOptions::AddPrior()
{
    if (PriorDepreciation > 0)
        Accumulated = Accumulated + PriorDepreciation;
}

void TGetOldOptions::Calculate()
{
    switch (Method) {
    case MethodNone:
        CalcNone();
        return;
    case MethodStraightLine:
    case MethodSumOfYears:
    case MethodDoubleDeclining:
        break;
    default:
        return;  // an unknown method code changes nothing
    }

    if (UseYears <= 0) {
        // No useful life: nothing to depreciate; the month count is not taken.
        ZeroResult(0, 0);
        AddPrior();
    } else if (Method == MethodStraightLine) {
        CalcStraightLine();
    } else if (Method == MethodSumOfYears) {
        CalcSumOfYears();
    } else {
        CalcDoubleDeclining();
    }
    CapToDepreciable();
}

void TGetOldOptions::CalcNone()
{
    SetThisMonth(0);
    Accumulated = 0;
    Months = MonthCount();
    Years = Months == 0 ? 1 : CeilYears(Months);
}

void TGetOldOptions::CalcStraightLine()
{
    const int n = UseYears;
    const double res = Residual();

    Accumulated = 0;
    Months = MonthCount();
    if (Months < 0) {
        ZeroResult(0, 0);
        AddPrior();
        return;
    }
    if (Months == 0) {
        // The month of entry: no depreciation yet.
        ZeroResult(0, 1);
        AddPrior();
        return;
    }

    Years = CeilYears(Months);
    YearRate = (1 - ResidualRate / 100) / n;
    MonthRate = YearRate / 12;

    if (PriorDepreciation == 0) {
        if (Months > static_cast<std::int64_t>(n) * 12) {
            SetThisMonth(0);
            Accumulated = OriginalValue * YearRate * n;
        } else {
            SetThisMonth(OriginalValue * MonthRate);
            Accumulated = OriginalValue * MonthRate * Months;
        }
        return;
    }

    // With a prior amount (a negative one too) the residual value ends the depreciation, not the
    // useful life: the month that reaches it takes only what is left above the residual value.
    SetThisMonth(OriginalValue * MonthRate);
    Accumulated = OriginalValue * MonthRate * Months + PriorDepreciation;
    if (OriginalValue - Accumulated > res)
        return;
    Accumulated = OriginalValue * MonthRate * (Months - 1) + PriorDepreciation;
    SetThisMonth((OriginalValue - Accumulated) - res);
    Accumulated = Accumulated + ThisMonth;
    if (ThisMonth <= 0)
        SetThisMonth(0);
}

void TGetOldOptions::CalcSumOfYears()
{
    const int n = UseYears;
    const double s = static_cast<double>(SumOfYears());
    const double dep = OriginalValue - Residual();
    const std::int64_t lifeMonths = static_cast<std::int64_t>(n) * 12;

    SetThisMonth(0);
    Accumulated = 0;
    Months = MonthCount();
    if (Months == 0) {
        ZeroResult(0, 1);
        AddPrior();
        return;
    }
    if (Months < 0) {
        ZeroResult(0, 0);
        AddPrior();
        return;
    }

    Years = CeilYears(Months);
    if (Months <= lifeMonths) {
        YearRate = (n - Years + 1) / s;
        MonthRate = YearRate / 12;
        SetThisMonth((OriginalValue - OriginalValue * ResidualRate / 100) * MonthRate);
    } else {
        SetThisMonth(0);
    }

    if (Months <= 12) {
        Accumulated = dep * MonthRate * Months;
        AddPrior();
        return;
    }

    // Whole years at their own rates, then the months of the current year; past the useful life
    // the sum is all of the depreciable amount.
    int full = n;
    int rest = 0;
    if (Months <= lifeMonths) {
        full = Months / 12;
        rest = Months % 12;
    }
    for (int i = 1; i <= full; ++i) {
        YearRate = (n - i + 1) / s;
        MonthRate = YearRate / 12;
        Accumulated = dep * YearRate + Accumulated;
    }
    if (rest != 0) {
        YearRate = (n - full) / s;
        MonthRate = YearRate / 12;
        Accumulated = dep * MonthRate * rest + Accumulated;
    }

    if (PriorDepreciation > 0) {
        Accumulated = Accumulated + PriorDepreciation;
        if (dep - Accumulated <= 0) {
            SetThisMonth(ThisMonth + (dep - Accumulated));
            Accumulated = dep;
            if (ThisMonth <= 0)
                SetThisMonth(0);
        }
    }
}

void TGetOldOptions::CalcDoubleDeclining()
{
    const int n = UseYears;
    const double res = Residual();
    const double dep = OriginalValue - res;

    Accumulated = 0;
    Months = MonthCount();
    if (Months <= 0) {
        // The month of entry or an earlier month; a negative count is kept as it is.
        Accumulated = 0;
        SetThisMonth(0);
        Years = 1;
        AddPrior();
        return;
    }

    Years = CeilYears(Months);
    YearRate = 2.0 / n;
    MonthRate = 2.0 / (static_cast<double>(n) * 12);

    if (Months == 1) {
        SetThisMonth(OriginalValue * MonthRate);
        Accumulated = OriginalValue * MonthRate;
        AddPrior();
        return;
    }

    const std::int64_t decliningMonths = (static_cast<std::int64_t>(n) - 2) * 12;
    if (Months <= decliningMonths) {
        // The declining years: each whole year takes YearRate of what is left of the original
        // value; the current year's amount is spread evenly over its months.
        double b = 0;
        double l = 0;
        for (int i = 0; i < Years; ++i) {
            l = (OriginalValue - b) * YearRate;
            b = b + l;
        }
        SetThisMonth(l / 12);
        const int rest = Months % 12;
        Accumulated = rest == 0 ? b : b - 12 * ThisMonth + rest * ThisMonth;
        AddPrior();
        return;
    }

    if (Months > static_cast<std::int64_t>(n) * 12) {
        SetThisMonth(0);
        Accumulated = dep;
        return;
    }

    // The last two years: what is left above the residual value, spread evenly over 24 months.
    double b = 0;
    for (int i = 0; i < n - 2; ++i)
        b = b + (OriginalValue - b) * YearRate;
    if (PriorDepreciation > 0)
        b = b + PriorDepreciation;
    SetThisMonth(((OriginalValue - b) - res) / 2 / 12);
    Accumulated = (Months - decliningMonths) * ThisMonth + b;
}

// A large prior amount, or a residual rate so high that double-declining overshoots it, would push
// the accumulated depreciation past the depreciable amount (the net value below the residual value,
// even below zero) and, in double-declining's last two years, make this month's amount negative.
// The accumulated amount stops at Dep; this month's amount is what was left of Dep before this
// month (the accumulated amount less this month's), and never negative.
// With a negative Dep (a negative original value, or a residual rate above 100 %) there is no
// amount to cap against and the results stand as computed.
void TGetOldOptions::CapToDepreciable()
{
    const double dep = OriginalValue - Residual();
    if (!(dep >= 0))
        return;
    if (Accumulated > dep) {
        const double before = Accumulated - ThisMonth;
        SetThisMonth(std::min(ThisMonth, dep - before));
        Accumulated = dep;
    }
    if (ThisMonth < 0)
        SetThisMonth(0);
}
