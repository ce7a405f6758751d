#include <gtest/gtest.h>

#include "calc/tax/TaxJobRecord.h"
#include "support/AustralianIntlSettings.h"

namespace zqt {
namespace {

TEST(TaxJobRecord, Defaults) {
  const TaxJobRecord job = DefaultTaxJobRecord();
  EXPECT_EQ(job.year, 2013);
  EXPECT_TRUE(job.fullYear);
  EXPECT_EQ(job.category, TMedSingle);
  EXPECT_TRUE(job.privateHealth);
  EXPECT_EQ(job.medicareDays, 0);
  EXPECT_EQ(job.dependants, 0);
  EXPECT_EQ(job.spouseSni, 0);
  EXPECT_EQ(job.result.taxableIncome, 0);
  EXPECT_EQ(job.result.credits, 0);
  EXPECT_TRUE(job.result.statement1.empty());
}

// A record runs through the calculation as the form runs it, its inputs kept.
TEST(TaxJobRecord, CalculatedFromItsOwnFields) {
  test::InstallAustralianIntlSettings();
  TaxJobRecord job = DefaultTaxJobRecord();
  job.result.taxableIncome = 50000;
  job.result.credits = 100;
  TTaxObj tax;
  ASSERT_TRUE(tax.Calculate(job.year, job.result.taxableIncome, job.result, job.medicareDays, job.fullYear,
                            job.privateHealth, job.dependants, job.spouseSni, job.category,
                            job.result.credits));
  EXPECT_EQ(job.result.grossTax, 7797);
  EXPECT_EQ(job.result.netAssessment, 8197);  // 7797 + 750 - 250 - 100
  EXPECT_EQ(job.result.credits, 100);
}

}  // namespace
}  // namespace zqt
