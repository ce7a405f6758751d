// The date calculator's label: the example the calculator's description gives
// and the ranges whose lines used to contradict one another (one day, a whole
// year with the last day excluded, 1 Day, 29 February).
#include <gtest/gtest.h>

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
                     "= 0 Years, 0 Months, 0 Days\r\n= 0 days\r\n= 0 Weeks\r\n= 0 years"}),
    test::TestNames{});

TEST(DateCalculatorTest, DatesBefore1600AreNotWorkedOut) {
  EXPECT_FALSE(DateCalculation(D(1600, 1, 1), D(2023, 1, 1), true, false).Worked);
  EXPECT_FALSE(DateCalculation(D(2023, 1, 1), 0 - 200000, true, false).Worked);
  EXPECT_TRUE(DateCalculation(D(1600, 1, 2), D(1600, 1, 2), true, false).Worked);
}

}  // namespace
}  // namespace zqt
