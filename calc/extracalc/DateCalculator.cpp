#include "calc/extracalc/DateCalculator.h"

#include "common/dates/Dates.h"
#include "common/text/Html.h"
#include "common/text/Numbers.h"

namespace zqt {
namespace {

// 1 January 1600: earlier dates are taken as not entered yet.
constexpr double kEarliestDate = -109571;

// The unit with an "s" unless the number shown is exactly one.
std::string Unit(const char* unit, bool one) { return one ? std::string(unit) : std::string(unit) + "s"; }

}  // namespace

TDateCalcResult DateCalculation(double first, double last, bool includeFirst, bool includeLast) {
  TDateCalcResult result;
  if (!(first > kEarliestDate && last > kEarliestDate && first < kLastCalendarDay + 1 &&
        last < kLastCalendarDay + 1))
    return result;
  const TDateSpan span = CountedSpan(first, last, includeFirst, includeLast, ydCalYr);
  result.Worked = true;
  result.Days = span.DayCount;
  const double weeks = span.DayCount / 7.0;
  std::string& t = result.Text;
  t = "= " + std::to_string(span.Years) + Unit(" Year", span.Years == 1) + ", " +
      std::to_string(span.Months) + Unit(" Month", span.Months == 1) + ", " + std::to_string(span.Days) +
      Unit(" Day", span.Days == 1);
  t += CrLf;
  t += "= " + std::to_string(span.DayCount) + Unit(" day", span.DayCount == 1);
  t += CrLf;
  t += "= " + FloatToStrCut(2, weeks) + Unit(" Week", CutDecimals(2, weeks) == 1.0);
  t += CrLf;
  t += "= " + FloatToStrCut(3, span.YearsFigure) + Unit(" year", CutDecimals(3, span.YearsFigure) == 1.0);
  return result;
}

}  // namespace zqt
