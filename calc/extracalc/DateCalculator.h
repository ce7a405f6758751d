// The date calculator: how long a date range is, as years, months and days, as
// a day count, in weeks and in years, with the first and the last date each
// counted or not. Its figures come from one calendar span (CountedSpan), so the
// four lines always agree, and each unit's plural follows its own number.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

struct TDateCalcResult {
  bool Worked = false;    // false: a date at or before 1 January 1600 or past 9999, nothing worked out
  std::int32_t Days = 0;  // the day count
  std::string Text;       // the result label, lines joined by CR LF
};

// The four lines "= Y Years, M Months, D Days", "= N days", "= W Weeks" (cut to
// 2 decimals) and "= X years" (cut to 3 decimals).
TDateCalcResult DateCalculation(double first, double last, bool includeFirst, bool includeLast);

}  // namespace zqt
