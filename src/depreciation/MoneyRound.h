#pragma once
// Money precision: amounts are stored with four decimals, as a currency amount of ten-thousandths.

// Rounds to four decimals the way a Double becomes a currency amount: the exact value of `value`
// times 10000 goes to the nearest integer, and only an exact half goes to the even neighbour.
// "Exact" means the binary value the double really holds: 0.03125 (1/32) is a true half
// (312.5 ten-thousandths) and gives 0.0312, while the double written 0.00005 lies a little above
// the half and gives 0.0001. The result is the double nearest to that many ten-thousandths.
// NaN and infinities come back unchanged.
double RoundMoney(double value);
