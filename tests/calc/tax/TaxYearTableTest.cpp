#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "calc/tax/TaxYearTable.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// Properties every block of the year table keeps, checked on all 38 years: a
// typing slip in a threshold, a tax-at-threshold or an upper end shows here.
class TaxYearBlocks : public ::testing::TestWithParam<int> {};

TEST_P(TaxYearBlocks, NamesItsOwnYear) { EXPECT_EQ(TaxYearBlockFor(GetParam()).year, GetParam()); }

// The tax at each threshold is the tax at the threshold below plus the step
// between them at the lower bracket's rate; thresholds fall from the first
// bracket, the empty brackets come last, and the lowest bracket starts at no tax.
TEST_P(TaxYearBlocks, ScaleIsContinuous) {
  const TaxYearBlock& b = TaxYearBlockFor(GetParam());
  int used = 0;
  while (used < kMaxTaxBrackets && b.scale[static_cast<std::size_t>(used)].rate > 0) ++used;
  ASSERT_GT(used, 0);
  if (GetParam() >= 2005) {
    EXPECT_LE(used, 7) << "from 2005 the scale is searched over 7 brackets";
  }
  for (int i = used; i < kMaxTaxBrackets; ++i) {
    const TaxBracket& empty = b.scale[static_cast<std::size_t>(i)];
    EXPECT_EQ(empty.threshold + empty.taxAtThreshold + empty.rate, 0) << "bracket " << i;
  }
  EXPECT_EQ(b.scale[static_cast<std::size_t>(used - 1)].taxAtThreshold, 0);
  // The taxes of 1977-78 are published rounded to four decimals, each worked
  // from the published tax below it (5,583.81826 is printed 5,583.8183), so a
  // step's tax is within half a ten-thousandth of the sum.
  const double tolerance = GetParam() == 1978 ? 1e-4 : 1e-6;
  for (int i = 0; i + 1 < used; ++i) {
    const TaxBracket& upper = b.scale[static_cast<std::size_t>(i)];
    const TaxBracket& lower = b.scale[static_cast<std::size_t>(i + 1)];
    EXPECT_GT(upper.threshold, lower.threshold) << "bracket " << i;
    EXPECT_NEAR(upper.taxAtThreshold, lower.taxAtThreshold + (upper.threshold - lower.threshold) * lower.rate,
                tolerance)
        << "bracket " << i;
  }
}

// A shading-in range ends at the last whole dollar where the shaded levy is
// still below the full levy, as the published tables give it.
TEST_P(TaxYearBlocks, ShadingRangesEndWhereTheFullLevyBegins) {
  const TaxYearBlock& b = TaxYearBlockFor(GetParam());
  for (int k = 2; k <= 9; ++k) {
    const MedicareRecord& r = b.Record(k);
    if (r.upper <= r.lower) continue;
    ASSERT_GT(r.shadeIn, b.levyRate) << "category " << k;
    const double expected = std::ceil(r.lower * r.shadeIn / (r.shadeIn - b.levyRate)) - 1;
    EXPECT_EQ(r.upper, expected) << "category " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Years, TaxYearBlocks, ::testing::Range(kFirstTaxYear, kLastTaxYear + 1),
                         [](const ::testing::TestParamInfo<int>& year) {
                           return "y" + std::to_string(year.param);
                         });

// The values where the published figures replace what the table held before, one row each.
struct PublishedValue {
  const char* name;
  int year;
  double (*read)(const TaxYearBlock&);
  double value;
};

void PrintTo(const PublishedValue& v, std::ostream* os) { *os << v.name << " " << v.year << " " << v.value; }

class PublishedValues : public ::testing::TestWithParam<PublishedValue> {};

TEST_P(PublishedValues, AsPublished) {
  const PublishedValue& v = GetParam();
  EXPECT_EQ(v.read(TaxYearBlockFor(v.year)), v.value);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PublishedValues,
    ::testing::Values(
        // 1990: nil up to 5,100, so the lowest bracket is the 21 % step from 5100.
        PublishedValue{"lowest_bracket_1990", 1990,
                       [](const TaxYearBlock& b) { return b.scale[4].threshold; }, 5100},
        PublishedValue{"no_bracket_below_5100_1990", 1990,
                       [](const TaxYearBlock& b) { return b.scale[5].rate; }, 0},
        // 1990: married with children from 19,500 (17,400 + one dependant), without from 17,400.
        PublishedValue{"with_children_1990", 1990, [](const TaxYearBlock& b) { return b.Record(3).lower; },
                       19500},
        PublishedValue{"without_children_1990", 1990, [](const TaxYearBlock& b) { return b.Record(4).lower; },
                       17400},
        PublishedValue{"offset_rate_2000", 2000, [](const TaxYearBlock& b) { return b.offset.shadeOutRate; },
                       0.04},
        PublishedValue{"single_lower_2000", 2000, [](const TaxYearBlock& b) { return b.Record(2).lower; },
                       13550},
        PublishedValue{"single_upper_2000", 2000, [](const TaxYearBlock& b) { return b.Record(2).upper; },
                       14648},
        PublishedValue{"offset_rate_2012", 2012, [](const TaxYearBlock& b) { return b.offset.shadeOutRate; },
                       0.04},
        PublishedValue{"rate_above_37000_2013", 2013, [](const TaxYearBlock& b) { return b.scale[2].rate; },
                       0.325},
        PublishedValue{"offset_rate_2013", 2013, [](const TaxYearBlock& b) { return b.offset.shadeOutRate; },
                       0.015},
        PublishedValue{"pensioner_lower_2013", 2013, [](const TaxYearBlock& b) { return b.Record(8).lower; },
                       32279},
        PublishedValue{"pensioner_upper_2013", 2013, [](const TaxYearBlock& b) { return b.Record(8).upper; },
                       37975},
        PublishedValue{"family_base_2013", 2013, [](const TaxYearBlock& b) { return b.Record(9).familyBase; },
                       33693},
        PublishedValue{"per_dependant_2013", 2013, [](const TaxYearBlock& b) { return b.dependants.lower; },
                       3094}),
    test::TestNames());

TEST(TaxYearTable, YearsOutsideTheTableAreClamped) {
  EXPECT_EQ(TaxYearBlockFor(1970).year, 1976);
  EXPECT_EQ(TaxYearBlockFor(1975).year, 1976);
  EXPECT_EQ(TaxYearBlockFor(2014).year, 2013);
  EXPECT_EQ(TaxYearBlockFor(2020).year, 2013);
  EXPECT_EQ(&TaxYearBlockFor(-5), &TaxYearBlockFor(1976));
}

TEST(TaxYearTable, RecordOfAnUnknownCategoryIsTheSingleRecord) {
  const TaxYearBlock& b = TaxYearBlockFor(2013);
  EXPECT_EQ(&b.Record(0), &b.Record(2));
  EXPECT_EQ(&b.Record(1), &b.Record(2));
  EXPECT_EQ(&b.Record(10), &b.Record(2));
  EXPECT_EQ(b.Record(6).lower, 32279);
}

// The figures stored on purpose as the program has always held them stay so.
TEST(TaxYearTable, StoredSurchargeRatesAndNoLevyIn1984) {
  const TaxYearBlock& b = TaxYearBlockFor(2013);
  EXPECT_EQ(b.surchargeTiers[1].rate, 0.00999999);
  EXPECT_EQ(b.surchargeTiers[3].rate, 0.01499999);
  EXPECT_EQ(b.surcharge.familyIncrement, 1500);
  EXPECT_EQ(TaxYearBlockFor(1984).levyRate, 0);
  EXPECT_EQ(TaxYearBlockFor(1985).levyRate, 0.01);
}

// The 2012 flood levy tiers, and no other year has any.
TEST(TaxYearTable, FloodLevyOnlyIn2012) {
  for (int year = kFirstTaxYear; year <= kLastTaxYear; ++year) {
    const TaxYearBlock& b = TaxYearBlockFor(year);
    if (year == 2012) {
      EXPECT_EQ(b.flood[0].threshold, 50000);
      EXPECT_EQ(b.flood[1].levyAtThreshold, 250);
      EXPECT_EQ(b.flood[1].rate, 0.01);
    } else {
      EXPECT_EQ(b.flood[0].threshold, 0) << year;
    }
  }
}

}  // namespace
}  // namespace zqt
