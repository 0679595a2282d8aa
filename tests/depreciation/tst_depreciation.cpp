// Depreciation calculator and money rounding.
#include "MoneyRound.h"
#include "uCacleJTZJ.h"

#include <QTest>

#include <cmath>
#include <tuple>

namespace {

constexpr double kEps = 1e-9;

// Start month of most rows; an accrual date is this date moved by the wanted month count.
const QDate kStart(2020, 3, 15);

QDate after(int months)
{
    return kStart.addMonths(months);
}

auto fieldsOf(const TGetOldOptions& o)
{
    return std::make_tuple(o.MonthRate, o.YearRate, o.ResidualRate, o.UseYears, o.Method, o.StartDate,
                           o.Months, o.Years, o.ThisMonth, o.Accumulated, o.OriginalValue,
                           o.AccrualDate, o.PriorDepreciation);
}

// Sets the inputs in the order the monthly run uses, then calculates.
void runCalculator(TGetOldOptions& o, int method, int useYears, double original, double rate,
                   double prior, const QDate& start, const QDate& accrual)
{
    o.UseYears = useYears;
    o.SetStartDate(DateToTDateTime(start));
    o.AccrualDate = DateToTDateTime(accrual);
    o.OriginalValue = original;
    o.SetResidualRate(rate);
    o.PriorDepreciation = prior;
    o.SetMethod(static_cast<std::uint8_t>(method));
    o.Calculate();
}

QString num(double v)
{
    return QString::number(v, 'g', 17);
}

}  // namespace

class TstDepreciation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CreateGetOldOptions(); }
    void cleanupTestCase()
    {
        FreeGetOldOptions();
        QVERIFY(GetOldOptions == nullptr);
    }

    void createdInstanceIsZero()
    {
        GetOldOptions->Accumulated = 5;
        GetOldOptions->Method = 2;
        CreateGetOldOptions();
        QVERIFY(GetOldOptions != nullptr);
        QVERIFY(fieldsOf(*GetOldOptions)
                == std::make_tuple(0.0, 0.0, 0.0, 0, std::uint8_t(0), 0.0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0));
    }

    void calculate_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("useYears");
        QTest::addColumn<double>("original");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("prior");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("accrual");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        QTest::addColumn<double>("thisMonth");
        QTest::addColumn<double>("accumulated");

        // Original value 600, residual rate 5 %, 5 years: residual 30, depreciable 570, S = 15.
        const auto row = [](const char* name, int method, double prior, int months, int years,
                            double thisMonth, double accumulated, int useYears = 5) {
            QTest::newRow(name) << method << useYears << 600.0 << 5.0 << prior << kStart
                                << after(months) << months << years << thisMonth << accumulated;
        };
        // A row whose month count differs from the accrual offset (negative months clamped to 0).
        const auto rowAt = [](const char* name, int method, double prior, int offset, int months,
                              int years, double thisMonth, double accumulated, int useYears = 5) {
            QTest::newRow(name) << method << useYears << 600.0 << 5.0 << prior << kStart
                                << after(offset) << months << years << thisMonth << accumulated;
        };

        // The worked table.
        row("worked: m1 p0 16", 1, 0, 16, 2, 9.5, 152);
        row("worked: m1 p0 60", 1, 0, 60, 5, 9.5, 570);
        row("worked: m1 p0 61", 1, 0, 61, 6, 0, 570);
        row("worked: m1 p50 16", 1, 50, 16, 2, 9.5, 202);
        row("worked: m1 p50 55", 1, 50, 55, 5, 7, 570);
        row("worked: m1 p50 58", 1, 50, 58, 5, 0, 570);
        row("worked: m2 p0 9", 2, 0, 9, 1, 570.0 / 36, 142.5);
        row("worked: m2 p0 16", 2, 0, 16, 2, 38.0 / 3, 722.0 / 3);
        row("worked: m2 p0 61", 2, 0, 61, 6, 0, 570);
        row("worked: m2 p100 48", 2, 100, 48, 4, 0, 570);
        row("worked: m3 p0 1", 3, 0, 1, 1, 20, 20);
        row("worked: m3 p0 16", 3, 0, 16, 2, 12, 288);
        row("worked: m3 p0 40", 3, 0, 40, 4, 4.15, 487);
        row("worked: m3 p50 40", 3, 50, 40, 4, 31.0 / 15, 1586.0 / 3);
        row("worked: m3 p50 61", 3, 50, 61, 6, 0, 570);
        row("worked: m0 p50 16", 0, 50, 16, 2, 0, 0);

        // The month of entry: no depreciation; methods 1 to 3 report a positive prior amount.
        row("entry month: m0", 0, 50, 0, 1, 0, 0);
        row("entry month: m1", 1, 50, 0, 1, 0, 50);
        row("entry month: m1 no prior", 1, 0, 0, 1, 0, 0);
        row("entry month: m2", 2, 50, 0, 1, 0, 50);
        row("entry month: m3", 3, 50, 0, 1, 0, 50);

        // An accrual month before the start month.
        row("before start: m0 -3", 0, 50, -3, 0, 0, 0);
        row("before start: m0 -13", 0, 50, -13, -1, 0, 0);
        rowAt("before start: m1 -3", 1, 50, -3, 0, 0, 0, 50);
        rowAt("before start: m2 -13", 2, 50, -13, 0, 0, 0, 50);
        row("before start: m3 -3", 3, 50, -3, 1, 0, 50);
        row("before start: m3 -13 no prior", 3, 0, -13, 1, 0, 0);

        // No useful life: methods 1 to 3 report only a positive prior amount; method 0 ignores it.
        rowAt("no life: m1 0 years", 1, 50, 16, 0, 0, 0, 50, 0);
        rowAt("no life: m2 -1 years", 2, 50, 16, 0, 0, 0, 50, -1);
        rowAt("no life: m3 0 years no prior", 3, 0, 16, 0, 0, 0, 0, 0);
        row("no life: m0 0 years", 0, 50, 16, 2, 0, 0, 0);

        // Straight line: the last month of the life still takes the full amount, the next none.
        row("m1 life end: 1 year, month 12", 1, 0, 12, 1, 47.5, 570, 1);
        row("m1 life end: 1 year, month 13", 1, 0, 13, 2, 0, 570, 1);
        // A negative prior amount takes the residual-test path: no end at the useful life.
        row("m1 negative prior: 16", 1, -50, 16, 2, 9.5, 102);
        row("m1 negative prior: past the life", 1, -50, 61, 6, 9.5, 529.5);

        // Sum of the years' digits around year ends (whole years, then the months of the next).
        row("m2 years: 12", 2, 0, 12, 1, 570.0 / 36, 190);
        row("m2 years: 13", 2, 0, 13, 2, 38.0 / 3, 608.0 / 3);
        row("m2 years: 24", 2, 0, 24, 2, 38.0 / 3, 342);
        row("m2 prior: first year, below the cap", 2, 100, 9, 1, 570.0 / 36, 242.5);
        row("m2 prior: negative ignored", 2, -50, 16, 2, 38.0 / 3, 722.0 / 3);

        // Double-declining: end of the declining years and the straight last two years.
        row("m3 years: 36", 3, 0, 36, 3, 7.2, 470.4);
        row("m3 years: 37", 3, 0, 37, 4, 4.15, 474.55);
        row("m3 years: 60", 3, 0, 60, 5, 4.15, 570);
        row("m3 prior: declining, below the cap", 3, 50, 16, 2, 12, 338);
        row("m3 prior: negative ignored", 3, -50, 16, 2, 12, 288);
        row("m3 two-year life: month 2", 3, 0, 2, 1, 23.75, 47.5, 2);

        // Days are ignored: only year and month count.
        QTest::newRow("days: 31 March to 1 April")
            << 0 << 5 << 600.0 << 5.0 << 0.0 << QDate(2020, 3, 31) << QDate(2020, 4, 1) << 1 << 1 << 0.0 << 0.0;
        QTest::newRow("days: 1 March to 31 March")
            << 1 << 5 << 600.0 << 5.0 << 0.0 << QDate(2020, 3, 1) << QDate(2020, 3, 31) << 0 << 1 << 0.0 << 0.0;
        QTest::newRow("days: across the year end")
            << 1 << 5 << 600.0 << 5.0 << 0.0 << QDate(2019, 12, 31) << QDate(2020, 1, 1) << 1 << 1 << 9.5 << 9.5;

        // The cap: Accumulated stops at the depreciable amount, ThisMonth takes at most what was
        // left before this month and is never negative.
        row("cap: m2 first year, prior fills part of the month", 2, 430, 9, 1, 40.0 / 3, 570);
        row("cap: m2 first year, prior over the amount", 2, 500, 9, 1, 0, 570);
        row("cap: m3 first month", 3, 560, 1, 1, 10, 570);
        row("cap: m3 declining, prior fills part of the month", 3, 290, 16, 2, 4, 570);
        row("cap: m3 declining, prior over the amount", 3, 300, 16, 2, 0, 570);
        row("cap: m3 last two years, month would be negative", 3, 200, 40, 4, 0, 570);
        row("cap: m3 last month, month would be negative", 3, 200, 60, 5, 0, 570);
        row("cap: m1 entry month", 1, 700, 0, 1, 0, 570);
        rowAt("cap: m2 before start", 2, 700, -3, 0, 0, 0, 570);
        row("cap: m3 before start", 3, 700, -3, 1, 0, 570);
        rowAt("cap: no useful life", 1, 700, 16, 0, 0, 0, 570, 0);
        // Residual rate 50 % (residual 300, depreciable 300): double-declining passes the
        // residual value during year 2 even without a prior amount.
        const auto high = [](const char* name, int months, int years, double thisMonth, double acc) {
            QTest::newRow(name) << 3 << 5 << 600.0 << 50.0 << 0.0 << kStart << after(months)
                                << months << years << thisMonth << acc;
        };
        high("cap: m3 high residual, reaches it", 17, 2, 12, 300);
        high("cap: m3 high residual, past it", 18, 2, 0, 300);
        high("cap: m3 high residual, last two years", 40, 4, 0, 300);
    }

    void calculate()
    {
        QFETCH(int, method);
        QFETCH(int, useYears);
        QFETCH(double, original);
        QFETCH(double, rate);
        QFETCH(double, prior);
        QFETCH(QDate, start);
        QFETCH(QDate, accrual);
        QFETCH(int, months);
        QFETCH(int, years);
        QFETCH(double, thisMonth);
        QFETCH(double, accumulated);

        // The run reuses one instance: stale results must not survive into the next asset.
        TGetOldOptions& o = *GetOldOptions;
        o.Months = 999;
        o.Years = 999;
        o.ThisMonth = -777;
        o.Accumulated = -777;

        runCalculator(o, method, useYears, original, rate, prior, start, accrual);

        QCOMPARE(o.Months, months);
        QCOMPARE(o.Years, years);
        QVERIFY2(std::fabs(o.ThisMonth - thisMonth) <= kEps,
                 qPrintable("ThisMonth " + num(o.ThisMonth) + ", expected " + num(thisMonth)));
        QVERIFY2(std::fabs(o.Accumulated - accumulated) <= kEps,
                 qPrintable("Accumulated " + num(o.Accumulated) + ", expected " + num(accumulated)));
    }

    // Month by month over the whole life and beyond: the accumulated amount never passes the
    // depreciable amount, and this month never takes more than what last month left.
    void capHoldsMonthByMonth_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<int>>("lives");
        // Double-declining only with the lives the run gives it (above 2 years).
        const QList<int> all{1, 2, 3, 5, 10};
        const QList<int> declining{3, 5, 10};
        for (double rate : {0.0, 5.0, 20.0, 50.0}) {
            QTest::addRow("m1 rate %g", rate) << 1 << rate << all;
            QTest::addRow("m2 rate %g", rate) << 2 << rate << all;
            QTest::addRow("m3 rate %g", rate) << 3 << rate << declining;
        }
    }

    void capHoldsMonthByMonth()
    {
        QFETCH(int, method);
        QFETCH(double, rate);
        QFETCH(QList<int>, lives);

        const double original = 600;
        const double dep = original - original * rate / 100;
        TGetOldOptions o;
        for (int life : lives) {
            for (double prior : {-50.0, 0.0, 50.0, 300.0, dep, 1000.0}) {
                double leftBefore = dep - std::fmin(std::fmax(prior, 0.0), dep);
                for (int m = 1; m <= life * 12 + 2; ++m) {
                    runCalculator(o, method, life, original, rate, prior, kStart, after(m));
                    const QString where = QString("life %1, prior %2, month %3: ThisMonth %4, Accumulated %5")
                                              .arg(life).arg(prior).arg(m).arg(num(o.ThisMonth), num(o.Accumulated));
                    QVERIFY2(o.Accumulated <= dep + kEps, qPrintable(where));
                    QVERIFY2(o.ThisMonth >= 0, qPrintable(where));
                    QVERIFY2(o.ThisMonth <= std::fmax(leftBefore, 0.0) + kEps, qPrintable(where));
                    leftBefore = dep - o.Accumulated;
                }
            }
        }
    }

    void unknownMethodChangesNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("4") << 4;
        QTest::newRow("255") << 255;
    }

    void unknownMethodChangesNothing()
    {
        QFETCH(int, method);
        TGetOldOptions o;
        o.MonthRate = 0.01;
        o.YearRate = 0.12;
        o.ResidualRate = 5;
        o.UseYears = 5;
        o.Method = static_cast<std::uint8_t>(method);
        o.StartDate = DateToTDateTime(kStart);
        o.Months = 7;
        o.Years = 3;
        o.ThisMonth = 1.5;
        o.Accumulated = 2.5;
        o.OriginalValue = 600;
        o.AccrualDate = DateToTDateTime(after(16));
        o.PriorDepreciation = 50;
        const auto before = fieldsOf(o);
        o.Calculate();
        QVERIFY(fieldsOf(o) == before);
    }

    void sumOfYears_data()
    {
        QTest::addColumn<int>("useYears");
        QTest::addColumn<qint64>("sum");
        QTest::newRow("-1") << -1 << qint64(0);
        QTest::newRow("0") << 0 << qint64(0);
        QTest::newRow("1") << 1 << qint64(1);
        QTest::newRow("5") << 5 << qint64(15);
        QTest::newRow("beyond 32 bits") << 65536 << qint64(2147516416);
    }

    void sumOfYears()
    {
        QFETCH(int, useYears);
        QFETCH(qint64, sum);
        TGetOldOptions o;
        o.UseYears = useYears;
        QCOMPARE(static_cast<qint64>(o.SumOfYears()), sum);
    }

    // TDateTime: the integer part is the day (counted from 1899-12-30), the fraction the time.
    void dateConversion_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDate>("date");
        QTest::newRow("day 0") << 0.0 << QDate(1899, 12, 30);
        QTest::newRow("1900-01-01") << 2.0 << QDate(1900, 1, 1);
        QTest::newRow("2024-01-01") << 45292.0 << QDate(2024, 1, 1);
        QTest::newRow("the day before day 0") << -1.0 << QDate(1899, 12, 29);
    }

    void dateConversion()
    {
        QFETCH(double, value);
        QFETCH(QDate, date);
        QCOMPARE(DateToTDateTime(date), value);
        QCOMPARE(TDateTimeToDate(value), date);
        // A time of day late in the day does not move the date, before day 0 either.
        QCOMPARE(TDateTimeToDate(value < 0 ? value - 0.75 : value + 0.999), date);
    }

    void dateConversionOfNothing()
    {
        QCOMPARE(DateToTDateTime(QDate()), 0.0);
        QVERIFY(!TDateTimeToDate(std::nan("")).isValid());
    }

    void roundMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Odd multiples of 1/32 are the only exact halves of a ten-thousandth.
        QTest::newRow("tie 1/32 to even below") << 0.03125 << 0.0312;
        QTest::newRow("tie 3/32 to even above") << 0.09375 << 0.0938;
        QTest::newRow("tie 5/32 to even below") << 0.15625 << 0.1562;
        QTest::newRow("tie negative") << -0.09375 << -0.0938;
        QTest::newRow("tie negative to even towards zero") << -0.03125 << -0.0312;
        QTest::newRow("tie above 1") << 1.03125 << 1.0312;
        QTest::newRow("tie on a large amount") << 1000000000.03125 << 1000000000.0312;
        // Written as halves, held as doubles a little off the half: the held value decides, even
        // where value * 10000 rounds to an exact half.
        QTest::newRow("0.00005 is above the half") << 0.00005 << 0.0001;
        QTest::newRow("1.00005 is above the half") << 1.00005 << 1.0001;
        QTest::newRow("123.45675 is below the half") << 123.45675 << 123.4567;
        QTest::newRow("2.00005 is below the half") << 2.00005 << 2.0;
        // Ordinary values.
        QTest::newRow("a third of a month") << 570.0 / 36 << 15.8333;
        QTest::newRow("two thirds") << 722.0 / 3 << 240.6667;
        QTest::newRow("already four decimals") << 474.55 << 474.55;
        QTest::newRow("tiny negative") << -0.00001 << 0.0;
    }

    void roundMoney()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        const double result = RoundMoney(value);
        QVERIFY2(result == rounded, qPrintable(num(result) + ", expected " + num(rounded)));
    }
};

QTEST_GUILESS_MAIN(TstDepreciation)
#include "tst_depreciation.moc"
