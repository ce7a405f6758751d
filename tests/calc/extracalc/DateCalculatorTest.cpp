// The date calculator's label: the example the calculator's description gives
// and the ranges whose lines used to contradict one another (one day, a whole
// year with the last day excluded, 1 Day, 29 February).
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "calc/extracalc/DateCalculator.h"
#include "support/TestDates.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::D;

struct DateCalcCase {
  const char* name;
  double first, last;
  bool incFirst, incLast;
  int days;
  const char* text;
};

void PrintTo(const DateCalcCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.first, c.last, c.incFirst, c.incLast, c.days, c.text);
}

class DateCalculatorTest : public ::testing::TestWithParam<DateCalcCase> {};

TEST_P(DateCalculatorTest, WritesTheFourLines) {
  const DateCalcCase& c = GetParam();
  const TDateCalcResult r = DateCalculation(c.first, c.last, c.incFirst, c.incLast);
  EXPECT_TRUE(r.Worked);
  EXPECT_EQ(r.Days, c.days);
  EXPECT_EQ(r.Text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, DateCalculatorTest,
    ::testing::Values(
        DateCalcCase{"nine days, first included", D(2023, 1, 1), D(2023, 1, 10), true, false, 9,
                     "= 0 Years, 0 Months, 9 Days\r\n= 9 days\r\n= 1.28 Weeks\r\n= 0.024 years"},
        DateCalcCase{"one day", D(2023, 5, 5), D(2023, 5, 5), true, false, 1,
                     "= 0 Years, 0 Months, 1 Day\r\n= 1 day\r\n= 0.14 Weeks\r\n= 0.002 years"},
        DateCalcCase{"a week", D(2023, 5, 1), D(2023, 5, 8), true, false, 7,
                     "= 0 Years, 0 Months, 7 Days\r\n= 7 days\r\n= 1 Week\r\n= 0.019 years"},
        DateCalcCase{"a year, last day excluded", D(2023, 1, 1), D(2024, 1, 1), true, false, 365,
                     "= 1 Year, 0 Months, 0 Days\r\n= 365 days\r\n= 52.14 Weeks\r\n= 1 year"},
        DateCalcCase{"two months and a day", D(2023, 1, 10), D(2023, 3, 11), true, false, 60,
                     "= 0 Years, 2 Months, 1 Day\r\n= 60 days\r\n= 8.57 Weeks\r\n= 0.164 years"},
        DateCalcCase{"two months", D(2023, 1, 10), D(2023, 3, 10), true, false, 59,
                     "= 0 Years, 2 Months, 0 Days\r\n= 59 days\r\n= 8.42 Weeks\r\n= 0.161 years"},
        DateCalcCase{"29 February to 1 March", D(2024, 2, 29), D(2025, 3, 1), true, false, 366,
                     "= 1 Year, 0 Months, 1 Day\r\n= 366 days\r\n= 52.28 Weeks\r\n= 1.002 years"},
        DateCalcCase{"reversed", D(2023, 3, 11), D(2023, 1, 10), true, false, 60,
                     "= 0 Years, 2 Months, 1 Day\r\n= 60 days\r\n= 8.57 Weeks\r\n= 0.164 years"},
        DateCalcCase{"nothing left", D(2023, 5, 5), D(2023, 5, 6), false, false, 0,
                     "= 0 Years, 0 Months, 0 Days\r\n= 0 days\r\n= 0 Weeks\r\n= 0 years"},
        // The fourth anniversary of 29 February 2016 is 29 February 2020, not yet reached.
        DateCalcCase{"29 February to the day before the next leap day", D(2016, 2, 29), D(2020, 2, 28), true,
                     false, 1460,
                     "= 3 Years, 11 Months, 30 Days\r\n= 1460 days\r\n= 208.57 Weeks\r\n= 3.997 years"},
        // 8,000 Gregorian years are twenty cycles of 146,097 days.
        DateCalcCase{"to the calendar's last day", D(2000, 1, 1), D(9999, 12, 31), true, true, 2921940,
                     "= 8000 Years, 0 Months, 0 Days\r\n= 2921940 days\r\n= 417420 Weeks\r\n= 8000 years"}),
    test::TestNames{});

// The numbers of one line of the label, in order, as written.
std::vector<std::string> NumbersOfLine(const std::string& text, int line) {
  std::size_t from = 0;
  for (int i = 0; i < line && from != std::string::npos; ++i) {
    from = text.find("\r\n", from);
    if (from != std::string::npos) from += 2;
  }
  std::vector<std::string> numbers;
  if (from == std::string::npos) return numbers;
  const std::string lineText = text.substr(from, text.find("\r\n", from) - from);
  std::string run;
  for (const char c : lineText + " ") {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
      run += c;
    } else if (!run.empty()) {
      numbers.push_back(run);
      run.clear();
    }
  }
  return numbers;
}

double NumberOf(const std::string& text) {
  double value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(DateCalculatorTest, YearsAgreeWithYearsMonthsAndDaysFrom29February) {
  // Every leap day of 1904-2096 as the first date, every last date up to five
  // years on, every combination of the boxes: the years figure never passes
  // the whole years stated above it, and is whole exactly when no month or
  // day is left.
  for (int leapYear = 1904; leapYear <= 2096; leapYear += 4) {
    const double first = D(leapYear, 2, 29);
    for (double last = first; last <= D(leapYear + 5, 2, 28); last += 1) {
      for (int flags = 0; flags < 4; ++flags) {
        const TDateCalcResult r = DateCalculation(first, last, (flags & 1) != 0, (flags & 2) != 0);
        const std::vector<std::string> ymd = NumbersOfLine(r.Text, 0);
        const std::vector<std::string> years = NumbersOfLine(r.Text, 3);
        SCOPED_TRACE(std::to_string(leapYear) + "-02-29+" + std::to_string(last - first) + "/" +
                     std::to_string(flags) + "\n" + r.Text);
        ASSERT_EQ(ymd.size(), 3u);
        ASSERT_EQ(years.size(), 1u);
        const double wholeYears = NumberOf(ymd[0]), months = NumberOf(ymd[1]), days = NumberOf(ymd[2]);
        const double figure = NumberOf(years[0]);
        ASSERT_GE(wholeYears, 0);
        ASSERT_GE(months, 0);
        ASSERT_GE(days, 0);
        EXPECT_GE(figure, wholeYears);
        EXPECT_LT(figure, wholeYears + 1);
        EXPECT_EQ(years[0] == ymd[0], months == 0 && days == 0);
        if (HasFailure()) return;
      }
    }
  }
}

TEST(DateCalculatorTest, DatesBefore1600AreNotWorkedOut) {
  EXPECT_FALSE(DateCalculation(D(1600, 1, 1), D(2023, 1, 1), true, false).Worked);
  EXPECT_FALSE(DateCalculation(D(2023, 1, 1), 0 - 200000, true, false).Worked);
  EXPECT_TRUE(DateCalculation(D(1600, 1, 2), D(1600, 1, 2), true, false).Worked);
}

TEST(DateCalculatorTest, DatesPastTheCalendarAreNotWorkedOut) {
  EXPECT_FALSE(DateCalculation(D(2023, 1, 1), D(9999, 12, 31) + 1, true, true).Worked);
  EXPECT_TRUE(DateCalculation(D(9999, 12, 31), D(9999, 12, 31), true, true).Worked);
}

}  // namespace
}  // namespace zqt
