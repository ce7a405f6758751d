#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "common/dates/DateFormat.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::Boxes;
using test::D;

// ---- Building and taking apart ----

TEST(SafeEncodeDateTest, BuildsOrGivesZero) {
  struct Case {
    int y, m, d;
    double expected;
  };
  const Case cases[] = {
      {2023, 2, 29, D(2023, 2, 28)},
      {2024, 2, 29, D(2024, 2, 29)},
      {2023, 4, 31, 0},
      {2023, 13, 1, D(2024, 1, 1)},
      {2023, 0, 15, D(2022, 12, 15)},
      {2023, -11, 5, D(2022, 1, 5)},
      {2023, 25, 1, D(2025, 1, 1)},
      {0, 1, 1, 0},
      {-5, 1, 1, 0},
      {1, 0, 1, 0},  // December of year 0
      {2023, 1, 0, 0},
      {2023, 2, -1, 0},
      {2023, 1, 32, 0},
      {1900, 1, 1, 2},
      {1902, 9, 26, 1000},
      {2024, 1, 1, 45292},
      {1899, 12, 30, 0},
      {1, 1, 1, -693593},
      {9999, 12, 31, 2958465},
      {10000, 1, 1, 0},
      {9999, 13, 1, 0},
      {1900, 2, 29, D(1900, 2, 28)},
      {2000, 2, 29, D(2000, 2, 29)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeEncodeDate(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(SafeDecodeDateTest, PartsOrFirstOfYearOne) {
  struct Case {
    double date;
    int y, m, d;
  };
  const Case cases[] = {
      {2, 1900, 1, 1},    {45351.75, 2024, 2, 29},   {0, 1899, 12, 30},  {-1.5, 1899, 12, 29},
      {-693593, 1, 1, 1}, {2958465.9, 9999, 12, 31}, {-693594, 1, 1, 1}, {2958466, 1, 1, 1},
      {1e300, 1, 1, 1},   {std::nan(""), 1, 1, 1},
  };
  for (const auto& c : cases) {
    int y = 0, m = 0, d = 0;
    SafeDecodeDate(c.date, y, m, d);
    EXPECT_EQ(y, c.y) << c.date;
    EXPECT_EQ(m, c.m) << c.date;
    EXPECT_EQ(d, c.d) << c.date;
  }
}

TEST(NormaliseMonthTest, MovesMonthsIntoTheYear) {
  struct Case {
    int m, y, em, ey, days;
  };
  const Case cases[] = {
      {13, 2023, 1, 2024, 31}, {0, 2023, 12, 2022, 31}, {-12, 2023, 12, 2021, 31}, {24, 2023, 12, 2024, 31},
      {25, 2023, 1, 2025, 31}, {6, 2023, 6, 2023, 30},  {14, 2023, 2, 2024, 29},   {2, 2023, 2, 2023, 28},
      {2, 1900, 2, 1900, 28},  {2, 2000, 2, 2000, 29},  {4, 2023, 4, 2023, 30},
  };
  for (const auto& c : cases) {
    int m = c.m, y = c.y;
    NormaliseMonth(m, y);
    EXPECT_EQ(m, c.em) << c.m << "/" << c.y;
    EXPECT_EQ(y, c.ey) << c.m << "/" << c.y;
    m = c.m, y = c.y;
    EXPECT_EQ(DaysInMonthOf(m, y), c.days) << c.m << "/" << c.y;
    EXPECT_EQ(m, c.em);
    EXPECT_EQ(y, c.ey);
  }
}

TEST(DatePartsTest, YearsAndKeys) {
  EXPECT_EQ(YearLength(2023), 365);
  EXPECT_EQ(YearLength(2024), 366);
  EXPECT_EQ(YearLength(1900), 365);
  EXPECT_EQ(YearLength(2000), 366);
  EXPECT_EQ(YearOfDate(D(2024, 12, 31)), 2024);
  EXPECT_EQ(DateToYmd(D(2024, 2, 29)), "20240229");
  EXPECT_EQ(DateToYmd(45351.9), "20240229");
  EXPECT_EQ(DateToYmd(2), "19000101");
  EXPECT_EQ(DateToYmd(D(1, 1, 1)), "00010101");
  EXPECT_EQ(DateToInt(45351.9), 45351);
  EXPECT_EQ(DateToInt(-1.5), -1);
  EXPECT_EQ(DateToInt(1e12), 0);
  EXPECT_EQ(DateToInt(std::nan("")), 0);
  EXPECT_EQ(DateToInt64(1e12), 1000000000000LL);
  EXPECT_EQ(IntToDate(45351), 45351.0);
  EXPECT_EQ(MinDate(), 2.0);
}

TEST(TodayTest, WholeDayOfTheInstalledClock) {
  test::SetToday(D(2025, 6, 1) + 0.75);
  EXPECT_EQ(Today(), D(2025, 6, 1));
  EXPECT_EQ(ThisYear(), 2025);
  // Before day 0 the time of day is cut toward zero too: -1.5 is 29/12/1899.
  test::SetToday(D(1899, 12, 29) - 0.5);
  EXPECT_EQ(Today(), D(1899, 12, 29));
}

// ---- Date texts ----

TEST(DateStrTest, ShortDateForm) {
  struct Case {
    const char* format;
    const char* separator;
    double date;
    const char* text;
    const char* century;
  };
  const Case cases[] = {
      {"dd/mm/yyyy", "/", D(2024, 3, 5), "05/03/2024", "05/03/2024"},
      {"dd/mm/yyyy", "/", D(2024, 2, 29) + 0.5, "29/02/2024", "29/02/2024"},
      {"dd/mm/yyyy", "/", -1, "29/12/1899", "29/12/1899"},
      {"dd/mm/yyyy", "/", -693593, "01/01/0001", "01/01/0001"},
      {"dd/mm/yyyy", "/", 2958465, "31/12/9999", "31/12/9999"},
      {"dd/mm/yyyy", "/", 2958466, "", ""},
      {"dd/mm/yyyy", "/", 0, "", ""},
      {"dd/mm/yyyy", "/", 3e6, "", ""},
      {"d/m/yy", "/", D(2024, 3, 5), "05/03/24", "05/03/2024"},
      {"M/d/yyyy", "/", D(2024, 3, 5), "03/05/2024", "03/05/2024"},
      {"yyyy-mm-dd", "/", D(2024, 3, 5), "2024-03-05", "2024-03-05"},
      {"dd/mm/yyyy", ".", D(2024, 3, 5), "05.03.2024", "05.03.2024"},
  };
  for (const auto& c : cases) {
    ApplyDateFormat(c.format);
    IntlSettings().DateSeparator = c.separator;
    EXPECT_EQ(DateStr(c.date), c.text) << c.format << " " << c.date;
    EXPECT_EQ(DateStrCentury(c.date), c.century) << c.format << " " << c.date;
  }
}

TEST(SafeStrToDateTest, ReadsDateTexts) {
  test::SetToday(D(2025, 6, 1));
  struct Case {
    const char* format;
    const char* separator;
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"dd/mm/yyyy", "/", "05/03/2024", D(2024, 3, 5)},
      {"dd/mm/yyyy", "/", "5.3.2024", D(2024, 3, 5)},
      {"dd/mm/yyyy", "/", "5-3-2024", D(2024, 3, 5)},
      {"dd/mm/yyyy", "/", " 05/03/2024 ", D(2024, 3, 5)},
      {"dd/mm/yyyy", "/", "5/3/24", D(2024, 3, 5)},
      {"dd/mm/yyyy", "/", "5/3/80", D(1980, 3, 5)},
      {"dd/mm/yyyy", "/", "5/3/75", D(1975, 3, 5)},
      {"dd/mm/yyyy", "/", "5/3/74", D(2074, 3, 5)},
      {"dd/mm/yyyy", "/", "5/3", D(2025, 3, 5)},
      {"dd/mm/yyyy", "/", "29/02/2024", D(2024, 2, 29)},
      {"dd/mm/yyyy", "/", "29/02/2023", 0},
      {"dd/mm/yyyy", "/", "31/04/2024", 0},
      {"dd/mm/yyyy", "/", "00/00/0000", 0},
      {"dd/mm/yyyy", "/", "", 0},
      {"dd/mm/yyyy", "/", "abc", 0},
      {"dd/mm/yyyy", "/", "05/03/2024 10:30", 0},
      {"dd/mm/yyyy", "/", "1/2/3/4", 0},
      {"dd/mm/yyyy", "/", "05/03/20245", 0},
      {"dd/mm/yyyy", "/", "123/03/2024", 0},
      {"mm/dd/yyyy", "/", "03/05/2024", D(2024, 3, 5)},
      {"yyyy-mm-dd", "/", "2024-03-05", D(2024, 3, 5)},
      {"dd.mm.yyyy", ".", "05/03/2024", D(2024, 3, 5)},
      {"dd.mm.yyyy", ".", "05.03.2024", D(2024, 3, 5)},
  };
  for (const auto& c : cases) {
    ApplyDateFormat(c.format);
    IntlSettings().DateSeparator = c.separator;
    EXPECT_EQ(SafeStrToDate(c.text), c.expected) << c.format << " '" << c.text << "'";
  }
}

TEST(DateFormatTest, FormatsEveryPart) {
  const double when = D(2024, 3, 5) + (13 * 3600 + 7 * 60 + 9) / 86400.0;
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"d/m/yy", "5-3-24"},
      {"dddd d mmmm yyyy", "Tuesday 5 March 2024"},
      {"ddd dd mmm yyyy", "Tue 05 Mar 2024"},
      {"hh:nn:ss", "13:07:09"},
      {"h:nn am/pm", "1:07 pm"},
      {"'dd' \"mm\" yyyy", "dd mm 2024"},
      {"yyyymmdd", "20240305"},
      {"'am/pm' hh", "am/pm 13"},  // quoted, it is text and leaves the clock at 24 hours
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateText(c.format, when, "-"), c.text) << c.format;
}

TEST(DateFormatTest, SplitsAFormatIntoItsPieces) {
  using Kind = DateFormatPart::Kind;
  struct Piece {
    Kind kind;
    std::string text;
    char letter;
    std::size_t count;
  };
  struct Case {
    std::string format;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      {"dd/MMM/yyyy",
       {{Kind::Letters, "dd", 'd', 2},
        {Kind::Separator, "/", 0, 0},
        {Kind::Letters, "MMM", 'm', 3},
        {Kind::Separator, "/", 0, 0},
        {Kind::Letters, "yyyy", 'y', 4}}},
      {"h:nn AM/PM a/p",
       {{Kind::Letters, "h", 'h', 1},
        {Kind::Other, ":", 0, 0},
        {Kind::Letters, "nn", 'n', 2},
        {Kind::Other, " ", 0, 0},
        {Kind::AmPm, "AM/PM", 0, 0},
        {Kind::Other, " ", 0, 0},
        {Kind::AP, "a/p", 0, 0}}},
      {"'d\"m' \"y's\"z",
       {{Kind::Quoted, "'d\"m'", 0, 0},
        {Kind::Other, " ", 0, 0},
        {Kind::Quoted, "\"y's\"", 0, 0},
        {Kind::Letters, "z", 'z', 1}}},
      {"d 'open", {{Kind::Letters, "d", 'd', 1}, {Kind::Other, " ", 0, 0}, {Kind::Quoted, "'open", 0, 0}}},
      {"dé", {{Kind::Letters, "d", 'd', 1}, {Kind::Other, "é", 0, 0}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::vector<DateFormatPart> parts = SplitDateFormat(c.format);
    ASSERT_EQ(parts.size(), c.pieces.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(parts[i].kind, c.pieces[i].kind);
      EXPECT_EQ(parts[i].text, c.pieces[i].text);
      EXPECT_EQ(parts[i].letter, c.pieces[i].letter);
      EXPECT_EQ(parts[i].count, c.pieces[i].count);
    }
  }
  // Quoted text without its quotes; the case of the "A" of am/pm.
  const auto quoted = SplitDateFormat("'d\"m'\"x");
  ASSERT_EQ(quoted.size(), 2u);
  EXPECT_EQ(quoted[0].quoted, "d\"m");
  EXPECT_EQ(quoted[1].quoted, "x");
  EXPECT_TRUE(SplitDateFormat("Am/pm")[0].upper);
  EXPECT_FALSE(SplitDateFormat("aM/PM")[0].upper);
}

TEST(CheckDatePartsTest, ReportsImpossibleParts) {
  Boxes().Expect(MsgDlgType::Error, "EndQtr Month=13");
  CheckDateParts("EndQtr", 13, 1);
  Boxes().Expect(MsgDlgType::Error, "X Month=0");
  CheckDateParts("X", 0, 40);
  Boxes().Expect(MsgDlgType::Error, "X Day=32");
  CheckDateParts("X", 5, 32);
  Boxes().Expect(MsgDlgType::Error, "X Day=0");
  CheckDateParts("X", 5, 0);
  CheckDateParts("X", 12, 31);  // no box: an unexpected one fails the test
  ASSERT_EQ(Boxes().Shown().size(), 4u);
  EXPECT_EQ(Boxes().Shown()[0].text, "EndQtr Month=13");
}

// ---- Moving dates ----

TEST(AddMonthsTest, ProgramsMonthRules) {
  struct Case {
    int day, months;
    double date, expected;
  };
  const Case cases[] = {
      {0, 1, D(2024, 1, 31), D(2024, 2, 29)},
      {0, -1, D(2023, 3, 31), D(2023, 2, 28)},
      {31, 2, D(2023, 2, 28), D(2023, 4, 30)},
      {15, 0, D(2023, 1, 31), D(2023, 1, 31)},
      {31, 1, D(2023, 2, 28), D(2023, 3, 31)},
      {0, 1, D(2023, 2, 28), D(2023, 3, 28)},
      {0, 12, D(2024, 2, 29), D(2025, 2, 28)},
      {0, -13, D(2024, 1, 15), D(2022, 12, 15)},
      {-5, 1, D(2024, 1, 15), D(2024, 2, 15)},
      {5, 0, 45351.25, 45351.25},        // no move: time kept
      {0, 1, 45351.25, D(2024, 3, 29)},  // a move drops the time
      {0, 1, D(9999, 12, 1), 0},
      {0, -1, D(1, 1, 15), 0},
      {0, std::numeric_limits<int>::max(), D(2024, 1, 1), 0},
      {0, std::numeric_limits<int>::min(), D(2024, 1, 1), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddMonths(c.day, c.months, c.date), c.expected) << c.day << " " << c.months << " " << c.date;
  }
}

TEST(AddYearsTest, WholeAndFractionalYears) {
  struct Case {
    double date, years, expected;
  };
  const Case cases[] = {
      {D(2024, 2, 29), 1, D(2025, 2, 28)},
      {D(2024, 2, 29), 4, D(2028, 2, 29)},
      {D(2024, 3, 1), 0.5, D(2024, 8, 30)},
      {D(2024, 3, 1), -1.5, D(2024, 3, 1) - 547},
      {D(2024, 3, 1), 0, D(2024, 3, 1)},
      {45351.25, 0, 45351.25},
      {45351.25, 1, D(2025, 2, 28)},
      {45351.25, 0.5, 45351.25 + 182},
      {D(2024, 5, 5), -3, D(2021, 5, 5)},
      {D(9999, 1, 1), 1, 0},
      {D(2024, 1, 1), -2024, 0},
      {D(2024, 1, 1), 1e300, 0},
      {D(2024, 1, 1), std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AddYears(c.date, c.years), c.expected) << c.date << " + " << c.years;
}

TEST(PeriodEndsTest, EndsAndStartsOfPeriods) {
  struct Case {
    const char* name;
    double (*fn)(double);
    double date, expected;
  };
  const Case cases[] = {
      {"EndCalMonth", EndCalMonth, D(2024, 2, 10), D(2024, 2, 29)},
      {"EndCalMonth", EndCalMonth, D(2023, 2, 10), D(2023, 2, 28)},
      {"EndCalMonth", EndCalMonth, D(2023, 12, 31), D(2023, 12, 31)},
      {"EndQtr", EndQtr, D(2023, 2, 10), D(2023, 3, 31)},
      {"EndQtr", EndQtr, D(2023, 4, 1), D(2023, 6, 30)},
      {"EndQtr", EndQtr, D(2023, 9, 30), D(2023, 9, 30)},
      {"EndQtr", EndQtr, D(2023, 11, 1), D(2023, 12, 31)},
      {"EndBiMonth", EndBiMonth, D(2024, 1, 5), D(2024, 2, 29)},
      {"EndBiMonth", EndBiMonth, D(2023, 2, 5), D(2023, 2, 28)},
      {"EndBiMonth", EndBiMonth, D(2023, 3, 12), D(2023, 4, 30)},
      {"EndBiMonth", EndBiMonth, D(2023, 6, 1), D(2023, 6, 30)},
      {"EndBiMonth", EndBiMonth, D(2023, 8, 1), D(2023, 8, 31)},
      {"EndBiMonth", EndBiMonth, D(2023, 9, 1), D(2023, 10, 31)},
      {"EndBiMonth", EndBiMonth, D(2023, 11, 30), D(2023, 12, 31)},
      {"StartHalfYr", StartHalfYr, D(2024, 3, 15), D(2024, 1, 1)},
      {"StartHalfYr", StartHalfYr, D(2024, 6, 30), D(2024, 1, 1)},
      {"StartHalfYr", StartHalfYr, D(2024, 7, 1), D(2024, 7, 1)},
      {"EndHalfYr", EndHalfYr, D(2024, 6, 30), D(2024, 6, 30)},
      {"EndHalfYr", EndHalfYr, D(2024, 7, 1), D(2024, 12, 31)},
      {"EndCalYear", EndCalYear, D(2024, 2, 1), D(2024, 12, 31)},
      {"FinYearEnd", FinYearEnd, D(2023, 8, 15), D(2024, 6, 30)},
      {"FinYearEnd", FinYearEnd, D(2024, 6, 30), D(2024, 6, 30)},
      {"FinYearEnd", FinYearEnd, D(9999, 8, 1), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.date), c.expected) << c.name << " " << c.date;
}

TEST(FinancialYearTest, NamedByItsEndingYear) {
  EXPECT_EQ(FinancialYear(D(2024, 6, 30)), 2024);
  EXPECT_EQ(FinancialYear(D(2024, 7, 1)), 2025);
  EXPECT_EQ(FinancialYear(D(2024, 1, 1)), 2024);
  struct Case {
    int year, days;
  };
  const Case cases[] = {{2024, 366}, {2025, 365}, {2028, 366}, {2100, 365}, {2000, 366}};
  for (const auto& c : cases) {
    EXPECT_EQ(FinYearDays(c.year), c.days) << c.year;
    EXPECT_EQ(FinYearDays(c.year), static_cast<int>(D(c.year, 6, 30) - D(c.year - 1, 6, 30))) << c.year;
  }
}

// ---- Day counts and bases ----

TEST(DayCountTest, OrderDates) {
  double a = 5, b = 3;
  EXPECT_TRUE(OrderDates(a, b));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  EXPECT_FALSE(OrderDates(a, b));
  double c = 4, d = 4;
  EXPECT_FALSE(OrderDates(c, d));
}

TEST(DayCountTest, DaysInRange) {
  struct Case {
    bool incFirst, incLast;
    double a, b;
    int32_t expected;
  };
  const double jan1 = D(2024, 1, 1), jan10 = D(2024, 1, 10);
  const Case cases[] = {
      {true, true, jan1, jan10, 10},
      {false, false, jan1, jan10, 8},
      {true, false, jan1, jan10, 9},
      {false, true, jan1, jan10, 9},
      {true, true, jan10, jan1, 10},
      {false, false, jan10, jan1, 8},
      {true, false, jan10, jan1, 9},
      {false, true, jan10, jan1, 9},
      {false, false, jan1, jan1, 1},
      {true, true, jan1 + 0.2, jan1 + 0.9, 1},
      {true, true, jan1 + 0.9, jan10 + 0.1, 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DaysInRange(c.incFirst, c.incLast, c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(DayCountTest, DayDiff) {
  const double jan1 = D(2024, 1, 1), jan10 = D(2024, 1, 10);
  EXPECT_EQ(DayDiff(false, jan1, jan10), 9);
  EXPECT_EQ(DayDiff(true, jan1, jan10), 10);
  EXPECT_EQ(DayDiff(false, jan10, jan1), -9);
  EXPECT_EQ(DayDiff(true, jan10, jan1), -8);
  EXPECT_EQ(DayDiff(false, jan1 + 0.9, jan10 + 0.1), 9);
}

TEST(DayCountTest, WholeYearsBetween) {
  struct Case {
    double a, b;
    int32_t years;
  };
  const Case cases[] = {
      {D(2024, 2, 29), D(2025, 2, 28), 0}, {D(2024, 2, 29), D(2025, 3, 1), 1},
      {D(2023, 1, 1), D(2024, 1, 1), 1},   {D(2020, 5, 15), D(2023, 5, 14), 2},
      {D(2020, 5, 15), D(2023, 5, 15), 3}, {D(2023, 5, 15), D(2020, 5, 15), 3},
      {D(2023, 5, 15), D(2023, 5, 15), 0}, {D(2020, 5, 15), D(2023, 4, 30), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeYearsBetween(c.a, c.b), c.years) << c.a << " " << c.b;
}

TEST(DaysPerYearTest, Bases) {
  struct Case {
    int basis;
    double basisDays, on2024, on2023;
  };
  const Case cases[] = {
      {0, 365.25, 366, 365}, {1, 365.25, 365.25, 365.25}, {2, 366, 366, 366},
      {3, 365, 365, 365},    {4, 360, 360, 360},          {5, 0, 0, 0},
      {200, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto b = static_cast<TY2D>(c.basis);
    EXPECT_EQ(DaysPerYearBasis(b), c.basisDays) << c.basis;
    EXPECT_EQ(DaysPerYearOn(b, D(2024, 3, 15)), c.on2024) << c.basis;
    EXPECT_EQ(DaysPerYearOn(b, D(2023, 3, 15)), c.on2023) << c.basis;
  }
}

TEST(DaysPerYearTest, SpanAveragesCalendarYears) {
  struct Case {
    int basis;
    double first, last, expected;
  };
  const Case cases[] = {
      {0, D(2023, 7, 1), D(2024, 6, 30), 365.5},
      {0, D(2024, 1, 1), D(2024, 12, 31), 366},
      {0, D(2023, 1, 1), D(2025, 1, 1), (365.0 + 366 + 365) / 3},
      {0, 500, 2000, 365.25},  // not both after 26 September 1902
      {0, 1000, 2000, 365.25},
      {0, 1000.5, D(2024, 3, 1), 365.25},  // the time of day does not lift day 1000 above it
      {0, 1001.25, D(2024, 3, 1) + 0.5, (365.0 * 92 + 366 * 31) / 123},  // 1902 to 2024
      {0, D(2024, 6, 30), D(2023, 7, 1), 365.5},                         // reversed: the same years
      {3, D(2023, 7, 1), D(2024, 6, 30), 365},
      {7, D(2023, 7, 1), D(2024, 6, 30), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysPerYearSpan(static_cast<TY2D>(c.basis), c.first, c.last), c.expected)
        << c.basis << " " << c.first;
  }
}

// ---- Range analysis ----

struct RangeCase {
  const char* name;
  double first, last;
  bool incFirst, incLast;
  int basis;
  bool single;
  int32_t code;
  int32_t dayCount;
  double years;
  int32_t wholeYears, months, days;
  const char* inclusion;
  double effFirst, effLast;
  const char* messageStart;
};

TEST(DateRangeSpanTest, AnalysesRanges) {
  const char* kOrder = "Dates must be in sequential order.";
  const char* kNothing = "Date settings do not make sense because";
  const RangeCase cases[] = {
      {"calendar year", D(2023, 1, 1), D(2024, 1, 1), true, true, 0, true, 10, 366, 1, 1, 0, 1, "inclusive",
       D(2023, 1, 1), D(2024, 1, 1), ""},
      {"February ends", D(2023, 2, 28), D(2024, 2, 29), true, true, 0, true, 10, 367, 1, 1, 0, 2, "inclusive",
       D(2023, 2, 28), D(2024, 2, 29), ""},
      {"financial year", D(2023, 7, 1), D(2024, 6, 30), true, true, 0, true, 0, 366, 365 / 365.5, 1, 0, 0,
       "inclusive", D(2023, 7, 1), D(2024, 6, 30), ""},
      {"both excluded", D(2023, 5, 5), D(2023, 5, 6), false, false, 0, true, -2, 0, 0, 0, 0, 0, "exclusive",
       D(2023, 5, 6), D(2023, 5, 5), kOrder},
      {"single day", D(2023, 5, 5), D(2023, 5, 5), false, true, 0, true, 1, 1, 1 / 365.0, 0, 0, 1,
       "inclusive", D(2023, 5, 5), D(2023, 5, 5), ""},
      {"single day not counted", D(2023, 5, 5), D(2023, 5, 5), false, true, 0, false, -1, 0, 0, 0, 0, 0,
       "inclusive", D(2023, 5, 6), D(2023, 5, 5), kNothing},
      {"months and days", D(2023, 1, 10), D(2023, 3, 15), true, true, 3, true, 0, 65, 64 / 365.0, 0, 2, 6,
       "inclusive", D(2023, 1, 10), D(2023, 3, 15), ""},
      {"reversed", D(2023, 3, 15), D(2023, 1, 10), true, true, 3, true, 0, 65, 64 / 365.0, 0, 2, 6,
       "inclusive", D(2023, 1, 10), D(2023, 3, 15), ""},
      {"with times", D(2023, 1, 10) + 0.7, D(2023, 3, 15) + 0.2, true, true, 3, true, 0, 65, 64 / 365.0, 0, 2,
       6, "inclusive", D(2023, 1, 10), D(2023, 3, 15), ""},
      {"month end", D(2023, 1, 31), D(2023, 3, 1), true, true, 3, true, 0, 30, 29 / 365.0, 0, 1, 2,
       "inclusive", D(2023, 1, 31), D(2023, 3, 1), ""},
      {"same day of month", D(2023, 1, 10), D(2023, 3, 10), true, true, 3, true, 0, 60, 59 / 365.0, 0, 2, 1,
       "inclusive", D(2023, 1, 10), D(2023, 3, 10), ""},
      {"over years", D(2020, 3, 15), D(2023, 1, 10), true, true, 1, true, 0,
       static_cast<int32_t>(D(2023, 1, 10) - D(2020, 3, 15)) + 1, (D(2023, 1, 10) - D(2020, 3, 15)) / 365.25,
       2, 9, 27, "inclusive", D(2020, 3, 15), D(2023, 1, 10), ""},
      {"first excluded", D(2024, 1, 1), D(2024, 1, 10), false, true, 3, true, 0, 9, 8 / 365.0, 0, 0, 9,
       "excludes First day but includes Last day", D(2024, 1, 2), D(2024, 1, 10), ""},
      {"last excluded", D(2024, 1, 1), D(2024, 1, 10), true, false, 3, true, 0, 9, 8 / 365.0, 0, 0, 9,
       "includes First day but excludes Last day", D(2024, 1, 1), D(2024, 1, 9), ""},
      {"years by exclusion", D(2022, 12, 31), D(2024, 1, 1), false, true, 0, true, 10, 366, 1, 1, 0, 1,
       "excludes First day but includes Last day", D(2023, 1, 1), D(2024, 1, 1), ""},
      {"one day left", D(2023, 5, 5), D(2023, 5, 7), false, false, 0, true, 10, 1, 0, 0, 0, 1, "exclusive",
       D(2023, 5, 6), D(2023, 5, 6), ""},
      {"no basis", D(2023, 1, 10), D(2023, 3, 15), true, true, 5, true, 0, 65, 0, 0, 2, 6, "inclusive",
       D(2023, 1, 10), D(2023, 3, 15), ""},
      {"no basis single day", D(2023, 1, 10), D(2023, 1, 10), true, true, 9, true, 1, 1, 0, 0, 0, 1,
       "inclusive", D(2023, 1, 10), D(2023, 1, 10), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double first = c.first, last = c.last, effFirst = -1, effLast = -1, years = -1;
    int32_t dayCount = -1, wholeYears = -1, months = -1, days = -1;
    std::string inclusion = "x", message = "x";
    const int32_t code =
        DateRangeSpan(first, last, c.incFirst, c.incLast, static_cast<TY2D>(c.basis), false, c.single,
                      effFirst, effLast, dayCount, years, wholeYears, months, days, inclusion, message);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(dayCount, c.dayCount);
    EXPECT_DOUBLE_EQ(years, c.years);
    EXPECT_TRUE(std::isfinite(years));
    EXPECT_EQ(wholeYears, c.wholeYears);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(inclusion, c.inclusion);
    EXPECT_EQ(effFirst, c.effFirst);
    EXPECT_EQ(effLast, c.effLast);
    EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
    if (c.messageStart[0] == '\0') {
      EXPECT_EQ(message, "");
    }
    // The caller's dates come back cut and in order.
    EXPECT_EQ(first, std::trunc(std::min(c.first, c.last)));
    EXPECT_EQ(last, std::trunc(std::max(c.first, c.last)));
  }
}

TEST(DateRangeSpanTest, MessagesInFull) {
  double first = D(2023, 5, 5), last = D(2023, 5, 6), ef, el, years;
  int32_t n, wy, m, d;
  std::string incl, msg;
  DateRangeSpan(first, last, false, false, ydCalYr, false, true, ef, el, n, years, wy, m, d, incl, msg);
  EXPECT_EQ(msg,
            "Dates must be in sequential order.\r\nCheck date and Include settings...\r\n"
            "Effective Start date is 06/05/2023\r\nEffective End date is 05/05/2023\r\n"
            "Will be treated as 0 days and years.");
  first = last = D(2023, 5, 5);
  DateRangeSpan(first, last, false, false, ydCalYr, false, false, ef, el, n, years, wy, m, d, incl, msg);
  EXPECT_EQ(msg,
            "Date settings do not make sense because\r\nyou are excluding first and/or last day\r\n"
            "which leaves no date in the middle.\r\nEither widen date range or\r\n"
            "include First date or Last date or both.\r\n\r\nWill be treated as 0 days and years.");
}

TEST(DateRangeSpanTest, ShowsTheMessageOnlyWhenAsked) {
  double first = D(2023, 5, 5), last = D(2023, 5, 6), ef, el, years;
  int32_t n, wy, m, d;
  std::string incl, msg;
  Boxes().Expect(MsgDlgType::Error, "Dates must be in sequential order.");
  DateRangeSpan(first, last, false, false, ydCalYr, true, true, ef, el, n, years, wy, m, d, incl, msg);
  // An ordinary range has no message to show.
  first = D(2023, 5, 5);
  last = D(2023, 6, 5);
  DateRangeSpan(first, last, true, true, ydCalYr, true, true, ef, el, n, years, wy, m, d, incl, msg);
  EXPECT_EQ(Boxes().Shown().size(), 1u);
}

TEST(DateRangeDaysTest, SharedVariablesCompareTheEffectiveDays) {
  // The engine hands the same variables as dates and as effective dates: the
  // one-day range with its first day excluded is then out of order.
  double a = D(2023, 5, 5), b = D(2023, 5, 5);
  std::string incl, msg;
  EXPECT_EQ(DateRangeDays(a, b, false, true, false, a, b, incl, msg), 0);
  EXPECT_EQ(msg.rfind("Dates must be in sequential order.", 0), 0u);
  EXPECT_EQ(a, D(2023, 5, 6));
  EXPECT_EQ(b, D(2023, 5, 5));
  EXPECT_EQ(incl, "excludes First day but includes Last day");

  // Separate variables: the single day counts.
  double f = D(2023, 5, 5), l = D(2023, 5, 5), ef = 0, el = 0;
  EXPECT_EQ(DateRangeDays(f, l, false, true, false, ef, el, incl, msg), 1);
  EXPECT_EQ(msg, "");
  EXPECT_EQ(incl, "inclusive");

  // An ordinary range gives the same either way.
  double c = D(2023, 7, 1), e = D(2024, 6, 30);
  EXPECT_EQ(DateRangeDays(c, e, true, true, false, c, e, incl, msg), 366);
  EXPECT_EQ(c, D(2023, 7, 1));
  EXPECT_EQ(e, D(2024, 6, 30));
}

TEST(DateRangeInfoTest, YearsAndDays) {
  double first = D(2023, 7, 1), last = D(2024, 6, 30), ef, el, years;
  int32_t n;
  std::string incl, msg;
  EXPECT_EQ(DateRangeInfo(first, last, true, false, ydCalYr, false, true, ef, el, n, years, incl, msg), 0);
  EXPECT_EQ(n, 365);
  EXPECT_DOUBLE_EQ(years, 364 / 365.5);
  EXPECT_EQ(incl, "includes First day but excludes Last day");
}

TEST(DateDiffYMDTest, YearsMonthsDays) {
  struct Case {
    double first, last;
    int32_t code, years, months, days;
  };
  const Case cases[] = {
      {D(2023, 1, 10), D(2023, 3, 15), 0, 0, 2, 6},
      {D(2023, 1, 31), D(2023, 3, 1), 0, 0, 1, 2},
      {D(2020, 3, 15), D(2023, 1, 10), 0, 2, 9, 27},
      {D(2020, 3, 15), D(2023, 3, 15), 10, 3, 0, 1},
  };
  for (const auto& c : cases) {
    double f = c.first, l = c.last;
    int32_t y = -1, m = -1, d = -1;
    EXPECT_EQ(DateDiffYMD(f, l, true, true, true, y, m, d), c.code) << c.first;
    EXPECT_EQ(y, c.years) << c.first;
    EXPECT_EQ(m, c.months) << c.first;
    EXPECT_EQ(d, c.days) << c.first;
  }
}

TEST(YearsInRangeTest, WholeYearsAndTexts) {
  double years = -1;
  const double first = D(2023, 1, 1), last = D(2024, 1, 1);
  EXPECT_TRUE(YearsInRange(true, true, first, last, ydCalYr, years));
  EXPECT_EQ(years, 1.0);
  EXPECT_FALSE(YearsInRange(true, true, D(2023, 7, 1), D(2024, 6, 30), ydCalYr, years));
  EXPECT_DOUBLE_EQ(years, 365 / 365.5);

  struct Case {
    double first, last;
    int places;
    int basis;
    const char* text;
  };
  const Case cases[] = {
      {D(2023, 1, 1), D(2023, 7, 1), 4, 1, "0.4955"},  // 181 / 365.25, cut
      {D(2023, 7, 1), D(2023, 1, 1), 4, 1, "0.4955"},
      {D(2023, 1, 1), D(2025, 1, 1), 4, 0, "2"},
      {D(2023, 1, 10), D(2023, 3, 15), 5, 5, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YearsText(true, true, c.places, c.first, c.last, static_cast<TY2D>(c.basis)), c.text)
        << c.first;
  }
  IntlSettings().DecimalSeparator = ",";
  EXPECT_EQ(YearsText(true, true, 4, D(2023, 1, 1), D(2023, 7, 1), yd36525), "0,4955");
}

}  // namespace
}  // namespace zqt
