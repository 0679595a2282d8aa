// Depreciation of many assets for one accrual month, the way the monthly run drives the calculator:
// one reused instance, inputs set per asset, Calculate, results read and rounded to money.
// Usage: bench_depreciation [asset count]   (default 1,000,000)
#include "MoneyRound.h"
#include "uCacleJTZJ.h"

#include <QDate>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Asset {
    int useYears;
    TDateTime entryDate;
    double originalValue;
    double residualRate;
    double prior;
    std::uint8_t method;
};

// A small deterministic generator so that every run calculates the same register.
struct Lcg {
    std::uint64_t state;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

std::vector<Asset> makeRegister(long count)
{
    std::vector<Asset> assets;
    assets.reserve(static_cast<std::size_t>(count));
    Lcg rng{20240131};
    const TDateTime firstEntry = DateToTDateTime(QDate(2000, 1, 1));
    for (long i = 0; i < count; ++i) {
        Asset a{};
        a.useYears = rng.below(31);                      // 0 to 30 years
        a.entryDate = firstEntry + rng.below(9500);      // 2000 to about 2026, some after the month
        a.originalValue = (rng.below(10000000) + 1) / 100.0;
        a.residualRate = rng.below(11);                  // 0 to 10 %
        a.prior = rng.below(4) == 0 ? a.originalValue * rng.below(100) / 100.0 : 0.0;
        // Method codes as the run derives them, the double-declining one only above 2 years.
        const int kind = rng.below(4);
        a.method = static_cast<std::uint8_t>(kind == 3 && a.useYears <= 2 ? 1 : kind);
        assets.push_back(a);
    }
    return assets;
}

}  // namespace

int main(int argc, char** argv)
{
    long count = 1000000;
    if (argc > 1) {
        char* end = nullptr;
        count = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || count <= 0) {
            std::fprintf(stderr, "usage: %s [asset count]\n", argv[0]);
            return 2;
        }
    }

    const std::vector<Asset> assets = makeRegister(count);
    const TDateTime accrual = DateToTDateTime(QDate(2024, 6, 1));

    CreateGetOldOptions();
    TGetOldOptions& calc = *GetOldOptions;
    double thisMonthTotal = 0;
    double accumulatedTotal = 0;
    double netTotal = 0;

    const auto started = std::chrono::steady_clock::now();
    for (const Asset& a : assets) {
        calc.UseYears = a.useYears;
        calc.SetStartDate(a.entryDate);
        calc.AccrualDate = accrual;
        calc.OriginalValue = a.originalValue;
        calc.SetResidualRate(a.residualRate);
        calc.PriorDepreciation = a.prior;
        calc.SetMethod(a.method);
        calc.Calculate();
        thisMonthTotal += RoundMoney(calc.ThisMonth);
        accumulatedTotal += RoundMoney(calc.Accumulated);
        netTotal += RoundMoney(calc.OriginalValue - calc.Accumulated);
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    FreeGetOldOptions();

    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    std::printf("assets: %ld\nelapsed: %.1f ms (%.1f ns per asset)\n", count, ms, ms * 1e6 / count);
    // The totals keep the work observable (and show that repeated runs agree).
    std::printf("this month: %.4f\naccumulated: %.4f\nnet value: %.4f\n", thisMonthTotal,
                accumulatedTotal, netTotal);
    return 0;
}
