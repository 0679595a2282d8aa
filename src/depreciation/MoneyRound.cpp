#include "MoneyRound.h"

#include <cmath>

double RoundMoney(double value)
{
    const double scaled = value * 10000.0;
    // From 2^52 on every double is a whole number, and the product above is already the correctly
    // rounded integer (up to 2^53) or as close as a double gets; NaN and infinities pass through.
    if (!(std::fabs(scaled) < 4503599627370496.0))
        return scaled / 10000.0;

    const double down = std::floor(scaled);
    const double fraction = scaled - down;  // exact below 2^52
    double units;
    if (fraction > 0.5) {
        units = down + 1;
    } else if (fraction < 0.5) {
        units = down;
    } else {
        // The rounded product is a half, but the product itself may lie just above or below it:
        // value * 10000 - scaled is computed exactly by the fused multiply-add.
        const double error = std::fma(value, 10000.0, -scaled);
        if (error > 0)
            units = down + 1;
        else if (error < 0)
            units = down;
        else
            units = std::fmod(down, 2.0) == 0 ? down : down + 1;
    }
    return units / 10000.0;
}
