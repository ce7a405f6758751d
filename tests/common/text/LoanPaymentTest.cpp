#include <gtest/gtest.h>

#include <cmath>

#include "common/text/LoanPayment.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct LoanCase {
  const char* name;
  int32_t n, perYear;
  double principal, rate;
  double payment;  // to the cent
};

void PrintTo(const LoanCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.n, c.perYear, c.principal, c.rate, c.payment);
}

class LoanPaymentTest : public ::testing::TestWithParam<LoanCase> {};

TEST_P(LoanPaymentTest, GivesTheInstalment) {
  const auto& c = GetParam();
  const double got = LoanPayment(c.n, c.perYear, c.principal, c.rate);
  EXPECT_NEAR(std::round(got * 100) / 100, c.payment, 1e-9) << got;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoanPaymentTest,
    ::testing::Values(LoanCase{"TwoYearsMonthly", 24, 12, 10000, 12, 470.73},
                      LoanCase{"ThirtyYearsMonthly", 360, 12, 300000, 6, 1798.65},
                      LoanCase{"FourYearsYearly", 4, 1, 1000, 10, 315.47},
                      LoanCase{"ZeroRateSpreadsEvenly", 10, 12, 1000, 0, 100.0},
                      // A rate the 8-decimal field accepts: (1 + r)^-n is within
                      // a few ulps of 1, so 1 minus it keeps few digits.
                      LoanCase{"TinyRateDaily", 390, 365, 6485308.82, 0.00000014, 16629.00},
                      LoanCase{"TinyRateLongTerm", 1000, 365, 90000000, 0.00000005, 90000.00},
                      LoanCase{"NoInstalments", 0, 12, 1000, 5, 0.0},
                      LoanCase{"NoneAYear", 12, 0, 1000, 5, 0.0}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
