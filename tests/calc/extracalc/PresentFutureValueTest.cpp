// Present and future value: the examples of the calculator's description, the
// closed form at small rates, the plain sum at 0 %, reversed date ranges and
// the checks.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/extracalc/PresentFutureValue.h"
#include "support/TestDates.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::D;

TPvFvInputs Generic(std::uint8_t kind, double base, double rate, int32_t periods, double payment) {
  TPvFvInputs in;
  in.Kind = kind;
  in.Base = base;
  in.Rate = rate;
  in.Periods = periods;
  in.Payment = payment;
  in.Entry = pveNumberOfPeriods;
  in.PeriodKind = pvpGeneric;
  return in;
}

// $10 a day at 2 % a year over the days of a date range.
TPvFvInputs DailyPayments(double rate, double first, double last) {
  TPvFvInputs in;
  in.Kind = pvkFutureValue;
  in.Rate = rate;
  in.Payment = 10;
  in.Entry = pveDateRange;
  in.PeriodKind = pvpDays;
  in.Units = 1;
  in.First = first;
  in.Last = last;
  return in;
}

TEST(PresentFutureValueTest, FutureValueOfAStartingBalance) {
  const TPvFvResult r = PresentFutureValue(Generic(pvkFutureValue, 1000, 1, 12, 0));
  ASSERT_TRUE(r.Worked);
  EXPECT_NEAR(r.Value, 1126.83, 0.005);
  EXPECT_EQ(r.Text,
            "Future Value               $1,126.83\r\n"
            "Starting Balance (PV)      $1,000.00\r\n"
            "Period between investments Generic period\r\n"
            "Rate per period            1%\r\n"
            "Periods/Payments           12\r\n");
}

TEST(PresentFutureValueTest, PresentValueUndoesTheGrowth) {
  const TPvFvResult fv = PresentFutureValue(Generic(pvkFutureValue, 1000, 1, 12, 50));
  const TPvFvResult pv = PresentFutureValue(Generic(pvkPresentValue, fv.Value, 1, 12, 0));
  // The future value of 1,000 and of twelve payments of 50 at the end of each period.
  EXPECT_NEAR(fv.Value, 1000 * std::pow(1.01, 12) + 50 * (std::pow(1.01, 12) - 1) / 0.01, 1e-9);
  EXPECT_NEAR(pv.Value * std::pow(1.01, 12), fv.Value, 1e-9);
  EXPECT_EQ(pv.Text.rfind("Present Value              $", 0), 0u) << pv.Text;
  EXPECT_NE(pv.Text.find("Future Value               $"), std::string::npos) << pv.Text;
}

TEST(PresentFutureValueTest, PaymentsAtTheStartEarnOnePeriodMore) {
  TPvFvInputs in = Generic(pvkFutureValue, 0, 1, 12, 50);
  const double atEnd = PresentFutureValue(in).Value;
  in.Timing = pvtStartOfPeriod;
  EXPECT_NEAR(PresentFutureValue(in).Value, atEnd * 1.01, 1e-9);
}

TEST(PresentFutureValueTest, SmallRatesTakeTheClosedForm) {
  // 10 years of days, both ends counted: 3,653 payments at 2 / 365.25 % a day.
  const TPvFvResult r = PresentFutureValue(DailyPayments(2, D(2014, 1, 1), D(2024, 1, 1)));
  ASSERT_TRUE(r.Worked);
  EXPECT_EQ(r.Periods, 3653);
  EXPECT_NEAR(r.Value, 40438.56, 0.005);
  const double i = 0.02 / 365.25;
  EXPECT_NEAR(r.Value, 10 * (std::pow(1 + i, 3653) - 1) / i, 1e-6);
  // No step where a series once took over: a hundred-thousandth of a percent
  // more moves the result by cents, not hundreds of dollars.
  const double below = PresentFutureValue(DailyPayments(2.2280, D(2014, 1, 1), D(2024, 1, 1))).Value;
  const double above = PresentFutureValue(DailyPayments(2.2281, D(2014, 1, 1), D(2024, 1, 1))).Value;
  EXPECT_GT(above, below);
  EXPECT_LT(above - below, 1.0);
}

TEST(PresentFutureValueTest, ZeroRateIsThePlainSum) {
  const TPvFvResult r = PresentFutureValue(Generic(pvkFutureValue, 100, 0, 12, 10));
  EXPECT_EQ(r.Value, 220);
  EXPECT_EQ(PresentFutureValue(Generic(pvkPresentValue, 100, 0, 12, 10)).Value, 220);
}

TEST(PresentFutureValueTest, AReversedRangeCountsItsDaysInOrder) {
  TPvFvInputs in = DailyPayments(2, D(2023, 1, 1), D(2023, 12, 31));
  in.PeriodKind = pvpWeeks;
  const TPvFvResult ordered = PresentFutureValue(in);
  std::swap(in.First, in.Last);
  const TPvFvResult reversed = PresentFutureValue(in);
  EXPECT_EQ(ordered.Days, 365);
  EXPECT_EQ(reversed.Days, 365);
  EXPECT_EQ(reversed.Periods, 52);
  EXPECT_EQ(reversed.Value, ordered.Value);
  EXPECT_EQ(reversed.Text, ordered.Text);
}

TEST(PresentFutureValueTest, DateRangeLines) {
  TPvFvInputs in = DailyPayments(5, D(2023, 1, 1), D(2023, 12, 31));
  in.PeriodKind = pvpMonths;
  in.Units = 2;
  const TPvFvResult r = PresentFutureValue(in);
  // 365 days / (30.4375 x 2) = 5.99..., cut to 5 periods.
  EXPECT_EQ(r.Periods, 5);
  EXPECT_NE(r.Text.find("Period between investments 2 Months\r\n"
                        "Rate per year              5%\r\n"
                        "Rate per period            0.83333333%\r\n"),
            std::string::npos)
      << r.Text;
  EXPECT_NE(r.Text.find("Period (365 days)          01/01/2023 to \r\n"
                        "                           31/12/2023\r\n"
                        "Periods/Payments           5\r\n"),
            std::string::npos)
      << r.Text;
}

struct PeriodCase {
  const char* name;
  std::uint8_t kind;
  std::uint16_t units;
  double ratePerPeriod;  // percent, for 3.6525 % a year
  int64_t periods;       // over 1 January 2023 to 31 December 2024 (731 days)
  const char* unitsText;
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.kind, c.units, c.ratePerPeriod, c.periods, c.unitsText);
}

class PvFvPeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PvFvPeriodTest, RateAndPeriodsOfTheKind) {
  const PeriodCase& c = GetParam();
  TPvFvInputs in = DailyPayments(3.6525, D(2023, 1, 1), D(2024, 12, 31));
  in.PeriodKind = c.kind;
  in.Units = c.units;
  const TPvFvResult r = PresentFutureValue(in);
  EXPECT_DOUBLE_EQ(r.RatePerPeriod, c.ratePerPeriod);
  EXPECT_EQ(r.Periods, c.periods);
  EXPECT_NE(r.Text.find(std::string("Period between investments ") + c.unitsText + "\r\n"), std::string::npos)
      << r.Text;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PvFvPeriodTest,
    ::testing::Values(PeriodCase{"a week", pvpWeeks, 1, 3.6525 * 7 / 365.25, 104, "1 Week"},
                      PeriodCase{"two weeks", pvpWeeks, 2, 3.6525 * 2 * 7 / 365.25, 52, "2 Weeks"},
                      PeriodCase{"a month", pvpMonths, 1, 3.6525 / 12, 24, "1 Month"},
                      PeriodCase{"a year", pvpYears, 1, 3.6525, 2, "1 Year"},
                      PeriodCase{"three days", pvpDays, 3, 3.6525 * 3 / 365.25, 243, "3 Days"},
                      PeriodCase{"generic takes the field", pvpGeneric, 1, 3.6525, 0, "Generic period"}),
    test::TestNames{});

struct PvFvCheck {
  const char* name;
  std::uint8_t entry;
  int32_t periods;
  std::uint16_t units;
  double payment;
  const char* text;
};

void PrintTo(const PvFvCheck& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.entry, c.periods, c.units, c.payment, c.text);
}

class PvFvCheckTest : public ::testing::TestWithParam<PvFvCheck> {};

TEST_P(PvFvCheckTest, ListsTheFailedChecks) {
  const PvFvCheck& c = GetParam();
  TPvFvInputs in = Generic(pvkFutureValue, 1000, 1, c.periods, c.payment);
  in.Entry = c.entry;
  in.Units = c.units;
  const TPvFvResult r = PresentFutureValue(in);
  EXPECT_FALSE(r.Worked);
  EXPECT_EQ(r.Text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PvFvCheckTest,
    ::testing::Values(
        PvFvCheck{"negative payment", pveNumberOfPeriods, 12, 1, -1, "Each Payment must be >= 0\r\n"},
        PvFvCheck{"no periods", pveNumberOfPeriods, 0, 1, 0, "Number of periods must be >= 1\r\n"},
        PvFvCheck{"no units", pveDateRange, 12, 0, 0, "Must be at least 1 unit of time\r\n"},
        PvFvCheck{"two at once", pveNumberOfPeriods, 0, 1, -5,
                  "Number of periods must be >= 1\r\nEach Payment must be >= 0\r\n"}),
    test::TestNames{});

TEST(PresentFutureValueTest, RateLabelFollowsThePeriodKind) {
  EXPECT_EQ(PvFvRateLabel(pvpGeneric), "Percent interest Per Period");
  for (const std::uint8_t kind : {pvpWeeks, pvpMonths, pvpYears, pvpDays})
    EXPECT_EQ(PvFvRateLabel(kind), "Percent interest per year") << int{kind};
}

TEST(PresentFutureValueTest, PaymentOfZeroRuns) {
  EXPECT_TRUE(PresentFutureValue(Generic(pvkFutureValue, 1000, 1, 12, 0)).Worked);
}

TEST(PresentFutureValueTest, RatesWithoutAFigureSayCheckInputs) {
  EXPECT_EQ(PresentFutureValue(Generic(pvkFutureValue, 1000, -100, 12, 0)).Text, "Check inputs...\r\n");
  EXPECT_EQ(PresentFutureValue(Generic(pvkFutureValue, 1000, 500, 100, 0)).Text, "Check inputs...\r\n");
  // Halving each period for 2,000 periods: 1,000 x 2^2000 is no amount.
  EXPECT_EQ(PresentFutureValue(Generic(pvkPresentValue, 1000, -50, 2000, 0)).Text, "Check inputs...\r\n");
}

// Present values worked out exactly, PV = P (1 - (1 + i)^-N) / i + B (1 + i)^-N
// (times 1 + i for payments at the start): where (1 + i)^-N is below 1e-17 the
// present value is P / i to the cent, however large (1 + i)^N grows.
struct PresentValueCase {
  const char* name;
  std::uint8_t periodKind;
  double ratePerYear;
  int32_t periods;
  double payment;
  double base;
  std::uint8_t timing;
  const char* value;  // the first line's amount
};

void PrintTo(const PresentValueCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.periodKind, c.ratePerYear, c.periods, c.payment, c.base, c.timing, c.value);
}

class PresentValueTest : public ::testing::TestWithParam<PresentValueCase> {};

TEST_P(PresentValueTest, DiscountsWithoutOverflow) {
  const PresentValueCase& c = GetParam();
  TPvFvInputs in = Generic(pvkPresentValue, c.base, c.ratePerYear, c.periods, c.payment);
  in.PeriodKind = c.periodKind;
  in.Units = 1;
  in.Timing = c.timing;
  const TPvFvResult r = PresentFutureValue(in);
  ASSERT_TRUE(r.Worked) << r.Text;
  EXPECT_EQ(r.Text.substr(0, r.Text.find("\r\n")), std::string("Present Value              ") + c.value);
}

INSTANTIATE_TEST_SUITE_P(Annuities, PresentValueTest,
                         ::testing::Values(
                             // 1 % a month; 1.01^-4000 is about 5e-18.
                             PresentValueCase{"$100 a month at 12 % a year for 4,000 months", pvpMonths, 12,
                                              4000, 100, 0, pvtEndOfPeriod, "$10,000.00"},
                             // 1.2^-250 is about 1.6e-20.
                             PresentValueCase{"$1,000 a year at 20 % for 250 years", pvpYears, 20, 250, 1000,
                                              0, pvtEndOfPeriod, "$5,000.00"},
                             PresentValueCase{"paid at the start of each month", pvpMonths, 12, 4000, 100, 0,
                                              pvtStartOfPeriod, "$10,100.00"},
                             // 1.01^-1,000,000 is too small for a double: no discount is left of it.
                             PresentValueCase{"a million months", pvpMonths, 12, 1000000, 100, 0,
                                              pvtEndOfPeriod, "$10,000.00"},
                             // 1,000,000 x 1.01^-4000 is about 5e-12.
                             PresentValueCase{"a future value 4,000 months off", pvpMonths, 12, 4000, 0,
                                              1000000, pvtEndOfPeriod, "$0.00"},
                             // 1,000 x 6^-100 is about 1.5e-75.
                             PresentValueCase{"500 % a period for 100 periods", pvpGeneric, 500, 100, 0, 1000,
                                              pvtEndOfPeriod, "$0.00"}),
                         test::TestNames{});

}  // namespace
}  // namespace zqt
