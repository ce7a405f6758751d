// The Loans page's label: the example of the calculator's description, and
// inputs for which no instalment exists.
#include <gtest/gtest.h>

#include "calc/extracalc/Loans.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(LoansTest, SixLinesOfTheExample) {
  const TLoanResult r = LoanCalculation(10000, 12, 12, 12);
  ASSERT_TRUE(r.Worked);
  EXPECT_EQ(r.Text,
            "Principal      : $10,000.00\r\n"
            "Interest Rate  : 12% per year\r\n"
            "Instalments    : 12 (12 per year)\r\n"
            "Each Instalment: $888.49\r\n"
            "Total Interest : $661.85\r\n"
            "Total Debt     : $10,661.85");
  EXPECT_NEAR(r.TotalDebt - r.TotalInterest, 10000, 1e-9);
}

TEST(LoansTest, ZeroRateDividesThePrincipal) {
  const TLoanResult r = LoanCalculation(1000, 0, 4, 12);
  ASSERT_TRUE(r.Worked);
  EXPECT_EQ(r.Instalment, 250);
  EXPECT_NE(r.Text.find("Total Interest : $0.00\r\n"), std::string::npos) << r.Text;
}

TEST(LoansTest, RateShownToTenDecimals) {
  const TLoanResult r = LoanCalculation(1000, 5.12345678, 12, 12);
  EXPECT_NE(r.Text.find("Interest Rate  : 5.12345678% per year\r\n"), std::string::npos) << r.Text;
}

struct BadLoan {
  const char* name;
  double principal, rate;
  int32_t count, perYear;
};

void PrintTo(const BadLoan& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.principal, c.rate, c.count, c.perYear);
}

class LoansCheckTest : public ::testing::TestWithParam<BadLoan> {};

TEST_P(LoansCheckTest, SaysCheckInputs) {
  const BadLoan& c = GetParam();
  const TLoanResult r = LoanCalculation(c.principal, c.rate, c.count, c.perYear);
  EXPECT_FALSE(r.Worked);
  EXPECT_EQ(r.Text, "Check inputs...");
}

INSTANTIATE_TEST_SUITE_P(Inputs, LoansCheckTest,
                         ::testing::Values(BadLoan{"no instalments", 1000, 10, 0, 12},
                                           BadLoan{"none a year", 1000, 10, 12, 0},
                                           BadLoan{"negative instalments", 1000, 10, -3, 12},
                                           BadLoan{"rate of minus 100 percent a period", 1000, -1200, 12, 12},
                                           BadLoan{"amount beyond showing", 1e300, 10, 12, 12}),
                         test::TestNames{});

}  // namespace
}  // namespace zqt
