// The calendar span of a range's counted days: its years, months and days,
// added to the first counted day, must reach the day after the last counted
// day; the years figure must agree with them. Expected values are worked out
// by hand; the property is checked with std::chrono instead of the program's
// own date routines.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "common/dates/Dates.h"
#include "common/text/Numbers.h"
#include "support/TestDates.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::D;

// The first counted day plus years, months (in one step, the day cut to the
// month's end) and days.
double AddSpan(double start, int32_t years, int32_t months, int32_t days) {
  using namespace std::chrono;
  const sys_days base = year{1899} / December / 30;
  const year_month_day ymd{base + std::chrono::days{static_cast<int>(start)}};
  year_month_day moved = ymd + std::chrono::months{years * 12 + months};
  if (!moved.ok()) moved = moved.year() / moved.month() / last;
  return static_cast<double>((sys_days{moved} - base).count() + days);
}

// Checks the span of one range against its own day count; `where` names the range.
void ExpectSpanAgrees(double first, double last, bool incFirst, bool incLast, const std::string& where) {
  const TDateSpan span = CountedSpan(first, last, incFirst, incLast, ydCalYr);
  SCOPED_TRACE(where);
  EXPECT_EQ(span.DayCount, DaysInRange(incFirst, incLast, first, last));
  if (span.DayCount == 0) {
    EXPECT_EQ(span.Years + span.Months + span.Days, 0);
    return;
  }
  const double a = std::min(first, last), b = std::max(first, last);
  const double start = a == b || incFirst ? a : a + 1;
  const double dayAfter = a == b || incLast ? b + 1 : b;
  EXPECT_EQ(AddSpan(start, span.Years, span.Months, span.Days), dayAfter);
  EXPECT_EQ(start + span.DayCount, dayAfter);
  EXPECT_GE(span.Months, 0);
  EXPECT_LT(span.Months, 12);
  EXPECT_GE(span.Days, 0);
  EXPECT_LT(span.Days, 31);
  // As many whole months as fit: one more would pass the day after the end.
  EXPECT_GT(AddSpan(start, span.Years, span.Months + 1, 0), dayAfter);
  EXPECT_GE(span.YearsFigure, span.Years);
  EXPECT_LT(span.YearsFigure, span.Years + 1);
  EXPECT_EQ(span.YearsFigure == span.Years, span.Months == 0 && span.Days == 0);
  // DateDiffYMD reports the same years, months and days.
  double f = first, l = last;
  int32_t y = -1, m = -1, d = -1;
  DateDiffYMD(f, l, incFirst, incLast, true, y, m, d);
  EXPECT_EQ(y, span.Years);
  EXPECT_EQ(m, span.Months);
  EXPECT_EQ(d, span.Days);
}

struct SpanCase {
  const char* name;
  double first, last;
  bool incFirst, incLast;
  int32_t dayCount, years, months, days;
  const char* yearsText;  // the figure cut to 3 places
};

void PrintTo(const SpanCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.first, c.last, c.incFirst, c.incLast, c.dayCount, c.years, c.months, c.days,
                    c.yearsText);
}

class CountedSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(CountedSpanTest, YearsMonthsDaysReachTheDayAfterTheEnd) {
  const SpanCase& c = GetParam();
  const TDateSpan span = CountedSpan(c.first, c.last, c.incFirst, c.incLast, ydCalYr);
  EXPECT_EQ(span.DayCount, c.dayCount);
  EXPECT_EQ(span.Years, c.years);
  EXPECT_EQ(span.Months, c.months);
  EXPECT_EQ(span.Days, c.days);
  EXPECT_EQ(FloatToStrCut(3, span.YearsFigure), c.yearsText);
  ExpectSpanAgrees(c.first, c.last, c.incFirst, c.incLast, c.name);
  // The range given the other way round is the same range.
  const TDateSpan reversed = CountedSpan(c.last, c.first, c.incFirst, c.incLast, ydCalYr);
  EXPECT_EQ(reversed.DayCount, span.DayCount);
  EXPECT_EQ(reversed.Days, span.Days);
  EXPECT_EQ(reversed.YearsFigure, span.YearsFigure);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, CountedSpanTest,
    ::testing::Values(
        SpanCase{"one day", D(2023, 5, 5), D(2023, 5, 5), true, true, 1, 0, 0, 1, "0.002"},
        SpanCase{"one day whatever the flags", D(2023, 5, 5), D(2023, 5, 5), false, false, 1, 0, 0, 1,
                 "0.002"},
        SpanCase{"one day left between", D(2023, 5, 5), D(2023, 5, 7), false, false, 1, 0, 0, 1, "0.002"},
        SpanCase{"nothing left", D(2023, 5, 5), D(2023, 5, 6), false, false, 0, 0, 0, 0, "0"},
        SpanCase{"calendar year, last day excluded", D(2023, 1, 1), D(2024, 1, 1), true, false, 365, 1, 0, 0,
                 "1"},
        SpanCase{"calendar year inclusive", D(2023, 1, 1), D(2023, 12, 31), true, true, 365, 1, 0, 0, "1"},
        SpanCase{"year and a day", D(2023, 1, 1), D(2024, 1, 1), true, true, 366, 1, 0, 1, "1.002"},
        SpanCase{"leap year", D(2024, 1, 1), D(2025, 1, 1), true, false, 366, 1, 0, 0, "1"},
        SpanCase{"financial year", D(2023, 7, 1), D(2024, 6, 30), true, true, 366, 1, 0, 0, "1"},
        SpanCase{"ten years", D(2013, 3, 15), D(2023, 3, 15), true, false, 3652, 10, 0, 0, "10"},
        SpanCase{"29 February plus a year", D(2024, 2, 29), D(2025, 3, 1), true, false, 366, 1, 0, 1,
                 "1.002"},
        SpanCase{"29 February to 29 February", D(2024, 2, 29), D(2028, 2, 29), true, false, 1461, 4, 0, 0,
                 "4"},
        SpanCase{"to 29 February", D(2023, 2, 28), D(2024, 2, 29), true, true, 367, 1, 0, 2, "1.005"},
        SpanCase{"two months", D(2023, 1, 10), D(2023, 3, 10), true, false, 59, 0, 2, 0, "0.161"},
        SpanCase{"two months and a day", D(2023, 1, 10), D(2023, 3, 10), true, true, 60, 0, 2, 1, "0.164"},
        SpanCase{"month end to month end", D(2023, 1, 31), D(2023, 2, 28), true, true, 29, 0, 1, 1, "0.079"},
        SpanCase{"31 January to 31 March", D(2023, 1, 31), D(2023, 3, 31), true, false, 59, 0, 2, 0, "0.161"},
        SpanCase{"31 January to 1 March", D(2023, 1, 31), D(2023, 3, 1), true, true, 30, 0, 1, 2, "0.082"},
        SpanCase{"first day excluded", D(2024, 1, 1), D(2024, 1, 10), false, true, 9, 0, 0, 9, "0.024"},
        SpanCase{"over years", D(2020, 3, 15), D(2023, 1, 10), true, true, 1032, 2, 9, 27, "2.827"},
        // From 29 February the third anniversary falls on 28 February 2019 and
        // the fourth on 29 February 2020: 365 of its 366 days are counted.
        SpanCase{"29 February to the day before the next leap day", D(2016, 2, 29), D(2020, 2, 28), true,
                 false, 1460, 3, 11, 30, "3.997"},
        SpanCase{"29 February to 28 February of a common year", D(2016, 2, 29), D(2017, 2, 28), true, false,
                 365, 1, 0, 0, "1"},
        SpanCase{"29 February to the day before", D(2016, 2, 29), D(2017, 2, 27), true, false, 364, 0, 11, 29,
                 "0.997"},
        // The day after the last counted day lies past the calendar's end.
        SpanCase{"to the calendar's last day", D(2000, 1, 1), D(9999, 12, 31), true, true, 2921940, 8000, 0,
                 0, "8000"},
        SpanCase{"29 February to the calendar's last day", D(9996, 2, 29), D(9999, 12, 31), true, true, 1402,
                 3, 10, 3, "3.838"},
        SpanCase{"the calendar's last day alone", D(9999, 12, 31), D(9999, 12, 31), true, true, 1, 0, 0, 1,
                 "0.002"}),
    test::TestNames{});

TEST(CountedSpanTest, AgreesOnEveryRangeOfASweep) {
  // Every start day of two years (a leap year among them), ranges of many
  // lengths, every combination of the inclusion flags.
  for (double start = D(2023, 1, 1); start < D(2025, 1, 1); start += 1) {
    for (int length = 0; length < 800; length += 29) {
      for (int flags = 0; flags < 4; ++flags) {
        const bool incFirst = (flags & 1) != 0, incLast = (flags & 2) != 0;
        ExpectSpanAgrees(start, start + length, incFirst, incLast,
                         std::to_string(start) + "+" + std::to_string(length) + "/" + std::to_string(flags));
        if (HasFailure()) return;
      }
    }
  }
}

TEST(CountedSpanTest, AgreesOnEveryRangeFrom29February) {
  // Every leap day of 1904-2096 as the first date, every last date up to five
  // years on, every combination of the inclusion flags.
  for (int leapYear = 1904; leapYear <= 2096; leapYear += 4) {
    const double start = D(leapYear, 2, 29);
    for (double last = start; last <= D(leapYear + 5, 2, 28); last += 1) {
      for (int flags = 0; flags < 4; ++flags) {
        const bool incFirst = (flags & 1) != 0, incLast = (flags & 2) != 0;
        ExpectSpanAgrees(start, last, incFirst, incLast,
                         std::to_string(leapYear) + "-02-29+" + std::to_string(last - start) + "/" +
                             std::to_string(flags));
        if (HasFailure()) return;
      }
    }
  }
}

TEST(CountedSpanTest, DatesOutsideTheCalendarCountNothing) {
  for (const double outside : {D(9999, 12, 31) + 1, D(1, 1, 1) - 1, 1e12}) {
    const TDateSpan span = CountedSpan(D(2000, 1, 1), outside, true, true, ydCalYr);
    EXPECT_EQ(span.DayCount, 0) << outside;
    EXPECT_EQ(span.Years, 0) << outside;
    EXPECT_EQ(span.YearsFigure, 0) << outside;
  }
}

TEST(DateRangeSpanTest, RangeEndingOnTheCalendarsLastDay) {
  // The whole years, months and days reach the day after 31 December 9999.
  double first = D(9996, 2, 29), last = D(9999, 12, 31), ef = 0, el = 0, years = 0;
  int32_t dayCount = 0, wholeYears = -1, months = -1, days = -1;
  std::string inclusion, message;
  EXPECT_EQ(DateRangeSpan(first, last, true, true, ydCalYr, false, true, ef, el, dayCount, years, wholeYears,
                          months, days, inclusion, message),
            kRangeOrdinary);
  EXPECT_EQ(dayCount, 1402);
  EXPECT_EQ(wholeYears, 3);
  EXPECT_EQ(months, 10);
  EXPECT_EQ(days, 3);
}

TEST(CountedSpanTest, FixedBasisMeasuresThePartYear) {
  // Whole years stay whole; the rest is counted in the basis's days per year.
  const TDateSpan span = CountedSpan(D(2023, 1, 1), D(2024, 3, 1), true, false, yd360);
  EXPECT_EQ(span.Years, 1);
  EXPECT_DOUBLE_EQ(span.YearsFigure, 1 + 60 / 360.0);
  EXPECT_EQ(CountedSpan(D(2023, 1, 1), D(2024, 1, 1), true, false, yd36525).YearsFigure, 1.0);
  EXPECT_EQ(CountedSpan(D(2023, 1, 1), D(2023, 3, 1), true, false, ydDefault).YearsFigure, 0.0);
}

}  // namespace
}  // namespace zqt
