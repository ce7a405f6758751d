#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <vector>

#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/text/MyStringList.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::D;

TEST(AddFrequencyTest, MovesByPeriods) {
  struct Case {
    int kind, n;
    double date, sync, expected;
  };
  const Case cases[] = {
      {3, 1, D(2024, 1, 31), D(2023, 3, 15), D(2024, 2, 15)},
      {3, 1, D(2024, 1, 31), 0, D(2024, 2, 29)},
      {3, 1, D(2024, 2, 29), D(2024, 1, 31), D(2024, 3, 31)},
      {3, -2, D(2024, 3, 31), D(2024, 1, 31), D(2024, 1, 31)},
      {3, 0, D(2024, 3, 5), D(2024, 1, 31), D(2024, 3, 5)},
      {5, 0, D(2023, 2, 10), D(2020, 1, 1), D(2023, 2, 28)},
      {5, 1, D(2024, 1, 31), 0, D(2024, 2, 29)},
      {6, 1, D(2023, 2, 10), 0, D(2023, 6, 30)},
      {6, -1, D(2024, 3, 31), 0, D(2023, 12, 31)},
      {7, 0, D(2024, 3, 12), 0, D(2024, 4, 30)},
      {7, 1, D(2024, 2, 29), 0, D(2024, 4, 30)},
      {8, 1, D(2024, 6, 30), 0, D(2024, 12, 31)},
      {9, 1, D(2024, 5, 5), 0, D(2025, 12, 31)},
      {10, 0, D(2023, 8, 15), 0, D(2024, 6, 30)},
      {10, 1, D(2024, 6, 30), 0, D(2025, 6, 30)},
      {11, 0, D(2024, 3, 15), 0, D(2024, 1, 1)},
      {11, 1, D(2024, 3, 15), 0, D(2024, 7, 1)},
      {4, 1, D(2024, 2, 29), 0, D(2025, 2, 28)},
      {4, 0, D(2024, 2, 29), 0, D(2024, 2, 29)},
      {2, -2, D(2024, 3, 15), 0, D(2024, 3, 1)},
      {1, 3, D(2024, 2, 29) + 0.25, 0, D(2024, 3, 3) + 0.25},  // the time of day stays
      {1, 0, D(2024, 2, 29), 0, D(2024, 2, 29)},
      {0, 1, D(2024, 2, 29), 0, 0},
      {12, 1, D(2024, 2, 29), 0, 0},
      {200, 1, D(2024, 2, 29), 0, 0},
      // Steps that would leave the calendar give no date.
      {9, 1, D(9999, 3, 1), 0, 0},
      {10, 0, D(9999, 8, 1), 0, 0},
      {4, 1, D(9999, 1, 1), 0, 0},
      {3, 1, D(9999, 12, 5), 0, 0},
      {6, -1, D(1, 2, 1), 0, 0},
      {5, std::numeric_limits<int32_t>::max(), D(2024, 1, 1), 0, 0},
      {9, std::numeric_limits<int32_t>::min(), D(2024, 1, 1), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddFrequency(static_cast<uint8_t>(c.kind), c.n, c.date, c.sync), c.expected)
        << "kind " << c.kind << " n " << c.n << " date " << c.date;
  }
}

TEST(AddFrequencyTest, MonthStepRoutines) {
  struct Case {
    const char* name;
    double (*fn)(int32_t, double);
    int n;
    double date, expected;
  };
  const Case cases[] = {
      {"CalMonthStep", CalMonthStep, 1, D(2024, 1, 15), D(2024, 2, 29)},
      {"QuarterStep", QuarterStep, 0, D(2024, 5, 1), D(2024, 6, 30)},
      {"BiMonthStep", BiMonthStep, 1, D(2024, 1, 10), D(2024, 4, 30)},
      {"HalfYearStep", HalfYearStep, -1, D(2024, 8, 1), D(2024, 6, 30)},
      {"CalYearStep", CalYearStep, 1, D(2024, 1, 1), D(2025, 12, 31)},
      {"FinYearStep", FinYearStep, -1, D(2024, 8, 1), D(2024, 6, 30)},
      {"FinYearStep", FinYearStep, 1, D(2024, 6, 30), D(2025, 6, 30)},
      {"HalfYearStartStep", HalfYearStartStep, 1, D(2024, 3, 15), D(2024, 7, 1)},
      {"HalfYearStartStep", HalfYearStartStep, -1, D(2024, 7, 1), D(2024, 1, 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.n, c.date), c.expected) << c.name << " " << c.n;
}

struct Call {
  double date, first, last;
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{" << DateToYmd(c.date) << " in " << DateToYmd(c.first) << ".." << DateToYmd(c.last) << "}";
}

std::vector<Call> Walk(int kind, int n, double first, double last, double sync, int firstMode, int lastMode) {
  std::vector<Call> calls;
  ForEachFrequencyDate(
      static_cast<uint8_t>(kind), n, first, last, sync,
      [&calls](double d, double f, double l) {
        calls.push_back({d, f, l});
      },
      static_cast<uint8_t>(firstMode), static_cast<uint8_t>(lastMode));
  return calls;
}

std::vector<double> Dates(const std::vector<Call>& calls) {
  std::vector<double> out;
  for (const auto& c : calls) out.push_back(c.date);
  return out;
}

// A walk of one series and the dates it should give.
struct WalkCase {
  const char* name;
  int kind, n;
  double first, last, sync;
  int firstMode, lastMode;
  std::vector<double> dates;
};

TEST(AddFrequencyTest, MonthStepsAreTheMovedMonthSnapped) {
  // A step of the month kinds is the date moved by whole months (its day kept
  // within the new month) and snapped onto its period; nothing for a month
  // outside the years 1-9999. Checked against those routines themselves over
  // month ends, leap days, the calendar's edges and dates outside it.
  struct Kind {
    const char* name;
    double (*step)(int32_t, double);
    int months;
    double (*snap)(double);
  };
  const Kind kinds[] = {
      {"calendar months", CalMonthStep, 1, EndCalMonth},
      {"quarters", QuarterStep, 3, EndQtr},
      {"two months", BiMonthStep, 2, EndBiMonth},
      {"half years", HalfYearStep, 6, EndHalfYr},
      {"calendar years", CalYearStep, 12, EndCalYear},
      {"financial years", FinYearStep, 12, FinYearEnd},
      {"half-year starts", HalfYearStartStep, 6, StartHalfYr},
  };
  std::vector<double> dates = {D(2004, 2, 29),
                               D(2005, 1, 31),
                               D(2005, 12, 31),
                               D(1, 1, 1),
                               D(1, 3, 31),
                               D(9999, 12, 31),
                               D(9999, 6, 30),
                               D(1900, 1, 1),
                               0.0,
                               -1.0,
                               3e6,
                               -7e5,
                               D(2024, 8, 15) + 0.75};
  for (double d = D(1999, 11, 28); d < D(2001, 3, 5); d += 13) dates.push_back(d);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (double date : dates) {
      for (int32_t n : {1, 2, 5, -1, -3, 40, -40, 12000, -12000, std::numeric_limits<int32_t>::max(),
                        std::numeric_limits<int32_t>::min() + 1}) {
        int y, m, day;
        SafeDecodeDate(date, y, m, day);
        const int64_t months = static_cast<int64_t>(n) * k.months;
        const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
        const bool inCalendar = total >= 12 && total < 10000LL * 12 &&
                                months >= std::numeric_limits<int>::min() &&
                                months <= std::numeric_limits<int>::max();
        const double expected = inCalendar ? k.snap(AddMonths(day, static_cast<int>(months), date)) : 0.0;
        ASSERT_EQ(k.step(n, date), expected) << date << " by " << n;
      }
    }
  }
}

TEST(ForEachFrequencyDateTest, WalksSeriesAcrossTheRange) {
  const double feb15 = D(2024, 2, 15), aug15 = D(2024, 8, 15);
  const std::vector<double> monthly10 = {D(2024, 3, 10), D(2024, 4, 10), D(2024, 5, 10),
                                         D(2024, 6, 10), D(2024, 7, 10), D(2024, 8, 10)};
  auto plus = [](std::vector<double> v, std::vector<double> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const WalkCase cases[] = {
      {"quarters", 6, 1, feb15, aug15, 0, 0, 0, {D(2024, 3, 31), D(2024, 6, 30)}},
      {"quarters with edges", 6, 1, feb15, aug15, 0, 2, 2, {D(2024, 3, 31), D(2024, 6, 30), aug15, feb15}},
      {"sync after first", 3, 1, feb15, aug15, D(2024, 5, 10), 0, 0, monthly10},
      {"sync after first, neighbours", 3, 1, feb15, aug15, D(2024, 5, 10), 1, 1,
       plus(monthly10, {D(2024, 9, 10), D(2024, 2, 10)})},
      {"sync before first", 3, 1, feb15, aug15, D(2023, 5, 10), 0, 0, monthly10},
      {"sync before first, neighbour", 3, 1, feb15, aug15, D(2023, 5, 10), 1, 0,
       plus(monthly10, {D(2024, 2, 10)})},
      {"sync on 31 December 1899", 3, 1, feb15, aug15, D(1899, 12, 31), 2, 2, {}},
      {"sync before day 0: anchored on the first day",
       3,
       1,
       feb15,
       aug15,
       D(1899, 6, 1),
       0,
       0,
       {feb15, D(2024, 3, 15), D(2024, 4, 15), D(2024, 5, 15), D(2024, 6, 15), D(2024, 7, 15), aug15}},
      {"sync on MinDate", 3, 1, feb15, aug15, D(1900, 1, 1), 2, 2, {}},
      {"sync just after MinDate", 3, 1, feb15, aug15, D(1900, 1, 10), 0, 0, monthly10},
      {"no step", 3, 0, feb15, aug15, D(2024, 5, 10), 2, 2, {}},
      {"negative step", 3, -1, feb15, aug15, D(2024, 5, 10), 0, 0, monthly10},
      {"edges hit",
       3,
       1,
       D(2024, 1, 10),
       D(2024, 4, 10),
       D(2024, 1, 10),
       2,
       2,
       {D(2024, 1, 10), D(2024, 2, 10), D(2024, 3, 10), D(2024, 4, 10)}},
      {"fortnights",
       2,
       2,
       D(2024, 1, 1),
       D(2024, 1, 31),
       D(2024, 1, 3),
       2,
       2,
       {D(2024, 1, 3), D(2024, 1, 17), D(2024, 1, 31), D(2024, 1, 1)}},
      {"days",
       1,
       10,
       D(2024, 1, 1),
       D(2024, 1, 31),
       0,
       0,
       2,
       {D(2024, 1, 1), D(2024, 1, 11), D(2024, 1, 21), D(2024, 1, 31)}},
      {"financial years",
       10,
       1,
       D(2022, 1, 1),
       D(2024, 12, 31),
       0,
       2,
       2,
       {D(2022, 6, 30), D(2023, 6, 30), D(2024, 6, 30), D(2024, 12, 31), D(2022, 1, 1)}},
      {"half-year starts", 11, 1, D(2024, 2, 1), D(2025, 3, 1), 0, 0, 0, {D(2024, 7, 1), D(2025, 1, 1)}},
      {"years keep the 29 February drift",
       4,
       1,
       D(2024, 2, 29),
       D(2028, 12, 31),
       D(2024, 2, 29),
       0,
       0,
       {D(2024, 2, 29), D(2025, 2, 28), D(2026, 2, 28), D(2027, 2, 28), D(2028, 2, 28)}},
      {"the drift also comes from the step back",
       4,
       1,
       D(2024, 1, 1),
       D(2028, 12, 31),
       D(2024, 2, 29),
       0,
       0,
       {D(2024, 2, 28), D(2025, 2, 28), D(2026, 2, 28), D(2027, 2, 28), D(2028, 2, 28)}},
      {"times are cut",
       6,
       1,
       feb15 + 0.5,
       aug15 + 0.5,
       0,
       2,
       2,
       {D(2024, 3, 31), D(2024, 6, 30), aug15, feb15}},
      {"no day above 0", 6, 1, -5, 0, 0, 2, 2, {}},
      // Day 0 (30 December 1899) is a real day the step back passes through.
      {"days back through day 0", 1, 1, -3, 3, 3, 0, 0, {-3, -2, -1, 0, 1, 2, 3}},
      {"months back through day 0",
       3,
       1,
       D(1899, 12, 1),
       D(1900, 2, 28),
       D(1900, 1, 30),
       0,
       0,
       {D(1899, 12, 30), D(1900, 1, 30), D(1900, 2, 28)}},
      {"kind none", 0, 1, feb15, aug15, 0, 2, 2, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dates(Walk(c.kind, c.n, c.first, c.last, c.sync, c.firstMode, c.lastMode)), c.dates) << c.name;
  }
}

TEST(ForEachFrequencyDateTest, HandsTheRangeWithEachDate) {
  const double feb15 = D(2024, 2, 15), aug15 = D(2024, 8, 15);
  const std::vector<Call> expected = {{D(2024, 3, 31), feb15, aug15},
                                      {D(2024, 6, 30), feb15, aug15},
                                      {aug15, aug15, aug15},
                                      {feb15, feb15, feb15}};
  EXPECT_EQ(Walk(6, 1, feb15, aug15, 0, 2, 2), expected);
}

TEST(ForEachFrequencyDateTest, EndsForKindsThatDoNotMoveDates) {
  for (int kind : {12, 13, 100, 255}) {
    EXPECT_TRUE(Walk(kind, 1, D(2024, 2, 15), D(2024, 8, 15), 0, 2, 2).empty()) << kind;
    EXPECT_TRUE(Walk(kind, 1, D(2024, 2, 15), D(2024, 8, 15), D(2024, 5, 1), 2, 2).empty()) << kind;
    EXPECT_TRUE(Walk(kind, 1, D(2024, 2, 15), D(2024, 8, 15), D(2023, 5, 1), 2, 2).empty()) << kind;
  }
}

TEST(ForEachFrequencyDateTest, EndsAtTheEndOfTheCalendar) {
  const WalkCase cases[] = {
      {"financial years to 9999",
       10,
       1,
       D(9998, 1, 1),
       D(9999, 12, 31),
       0,
       0,
       2,
       {D(9998, 6, 30), D(9999, 6, 30), D(9999, 12, 31)}},
      {"no series date after the range",
       10,
       1,
       D(9998, 1, 1),
       D(9999, 12, 31),
       0,
       0,
       1,
       {D(9998, 6, 30), D(9999, 6, 30)}},
      {"calendar years",
       9,
       1,
       D(9997, 1, 1),
       D(9999, 12, 31),
       0,
       0,
       0,
       {D(9997, 12, 31), D(9998, 12, 31), D(9999, 12, 31)}},
      {"years", 4, 1, D(9998, 3, 1), D(9999, 12, 31), D(9998, 3, 1), 0, 0, {D(9998, 3, 1), D(9999, 3, 1)}},
      {"months past the last day",
       3,
       1,
       D(9999, 10, 1),
       1e12,
       D(9999, 10, 1),
       0,
       0,
       {D(9999, 10, 1), D(9999, 11, 1), D(9999, 12, 1)}},
      {"a snap beyond 9999", 10, 1, D(9999, 7, 1), D(9999, 12, 31), 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dates(Walk(c.kind, c.n, c.first, c.last, c.sync, c.firstMode, c.lastMode)), c.dates) << c.name;
  }
}

TEST(ForEachFrequencyDateTest, EndsForARangeBeforeTheCalendar) {
  // Weekly from a first day far before year 1: the walk starts at the calendar's first day.
  const auto calls = Walk(2, 1, -1e15, D(1900, 1, 31), D(1900, 1, 3), 0, 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().date, D(1900, 1, 31));
  EXPECT_GE(calls.front().date, D(1, 1, 1));
}

TEST(ForEachFrequencyDateTest, ACallBackThatThrowsLosesOnlyItsDate) {
  std::vector<double> seen;
  const double bad = D(2024, 4, 10);
  ForEachFrequencyDate(
      fqNMonth, 1, D(2024, 2, 15), D(2024, 6, 15), D(2024, 5, 10),
      [&](double d, double, double) {
        if (d == bad) throw std::runtime_error("refused");
        seen.push_back(d);
      },
      kEdgeRangeDay, kEdgeRangeDay);
  const std::vector<double> expected = {D(2024, 3, 10), D(2024, 5, 10), D(2024, 6, 10), D(2024, 6, 15),
                                        D(2024, 2, 15)};
  EXPECT_EQ(seen, expected);
}

TEST(CollectDateInRangeTest, GathersEachDayOnce) {
  TMyStringlist list;
  ForEachFrequencyDate(
      fqNMonth, 1, D(2024, 1, 10), D(2024, 4, 10), D(2024, 1, 10),
      [&list](double d, double f, double l) { CollectDateInRange(&list, l, f, d); }, kEdgeNeighbour,
      kEdgeRangeDay);
  // The first-day neighbour is 10 January itself, already in the list.
  ASSERT_EQ(list.Count(), 4);
  const char* texts[] = {"20240110", "20240210", "20240310", "20240410"};
  const double days[] = {D(2024, 1, 10), D(2024, 2, 10), D(2024, 3, 10), D(2024, 4, 10)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i], texts[i]);
    EXPECT_EQ(list.Object(i), static_cast<int64_t>(days[i]));
  }
}

TEST(CollectDateInRangeTest, KeepsOnlyDatesInsideTheRange) {
  TMyStringlist list;
  const double first = D(2024, 1, 10), last = D(2024, 1, 20);
  CollectDateInRange(&list, last, first, D(2024, 1, 9));
  CollectDateInRange(&list, last, first, D(2024, 1, 21));
  CollectDateInRange(&list, last, first, D(2024, 1, 20));
  CollectDateInRange(&list, last, first, D(2024, 1, 10));
  CollectDateInRange(nullptr, last, first, D(2024, 1, 15));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "20240110");
  EXPECT_EQ(list[1], "20240120");
}

}  // namespace
}  // namespace zqt
