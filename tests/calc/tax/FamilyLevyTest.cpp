#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/tax/TaxObj.h"
#include "calc/tax/TaxYearTable.h"
#include "support/AustralianIntlSettings.h"

namespace zqt {
namespace {

// The family Medicare levy as the tax office states it for every year: no levy
// on an income at or below the individual threshold, the shaded levy in the
// individual shading range and the full levy above it; a family's levies are
// reduced on the family's income while that income lies in the family's
// shading range. These properties are checked on every year from 1985 (the
// first with a levy) and every family category, with private cover (no
// surcharge), the family's ranges taken from the year table.

struct Levy {
  double own = 0;
  double spouse = 0;
  double Total() const { return own + spouse; }
};

Levy LevyOf(int year, int category, double dependants, std::int32_t income, std::int32_t spouse) {
  TTaxObj tax;
  TaxResult r;
  EXPECT_TRUE(tax.Calculate(year, income, r, 0, true, true, dependants, spouse, category, 0));
  return {r.medicareLevy, r.spouseMedicareLevy};
}

// The family's shading range (T, U] and the individual thresholds a spouse's
// own levy follows, for a family with a spouse income above 0.
struct FamilyRange {
  double lower = 0;       // T
  double upper = 0;       // U
  double shadeIn = 0;     // the family's shading-in rate
  double individual = 0;  // the individual upper threshold: the full levy above it
};

FamilyRange RangeOf(int year, int category, double dependants) {
  const TaxYearBlock& b = TaxYearBlockFor(year);
  FamilyRange range;
  if (year < 1998) {
    // The form's kinds of later years are resolved as auto-detect resolves them.
    double n = dependants;
    const int k = category >= TMedSingleSenior ? ResolveMedicareCategory(year, TMedAuto, 1, n) : category;
    const MedicareRecord& own = b.Record(k);
    range.lower = own.lower;
    range.upper = own.upper;
    range.shadeIn = own.shadeIn;
    range.individual = b.Record(TMedSingle).upper;
    return range;
  }
  const MedicareRecord& own = b.Record(category);
  range.shadeIn = own.shadeIn;
  range.lower = own.familyBase + dependants * b.dependants.lower;
  // The last whole dollar at which L x T - D x (income - T) is not negative.
  const double d = own.shadeIn - b.levyRate;
  range.upper = range.lower + std::floor(b.levyRate * range.lower / d + 1e-9);
  range.individual = b.Record(category == TMedFamilySenior ? TMedSingleSenior : TMedSingle).upper;
  return range;
}

class FamilyLevy : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

constexpr int kFamilyKinds[] = {TMedSpouseWithDep, TMedSpouseWithoutDep, TMedSoleParentWithDep,
                                TMedFamilySenior, TMedFamily};

// A married person without children has no dependants; the others one child.
double DependantsOf(int category) { return category == TMedSpouseWithoutDep ? 0 : 1; }

std::string Where(int year, int k, double y, double s) {
  return "year " + std::to_string(year) + ", category " + std::to_string(k) + ", income " +
         std::to_string(y) + ", spouse " + std::to_string(s);
}

// A rise in the spouse's income never lowers what the family pays.
TEST_P(FamilyLevy, TotalNeverFallsAsTheSpouseIncomeRises) {
  const int year = GetParam();
  for (int k : kFamilyKinds) {
    const double n = DependantsOf(k);
    const FamilyRange range = RangeOf(year, k, n);
    ASSERT_GT(range.upper, range.lower) << year << " " << k;
    const double step = std::max(1.0, std::floor((range.upper - range.lower) / 150));
    for (double share : {0.2, 0.45, 0.6, 0.8, 0.95}) {
      const double y = std::round(range.lower * share);
      double previous = -1;
      for (double s = std::max(1.0, range.lower + 1 - y); y + s <= range.upper; s += step) {
        const double total =
            LevyOf(year, k, n, static_cast<std::int32_t>(y), static_cast<std::int32_t>(s)).Total();
        EXPECT_GE(total, previous - 0.005) << Where(year, k, y, s);
        previous = total;
      }
    }
  }
}

// With no spouse income the levy is the shading-in rate on the excess of the
// income over the family threshold.
TEST_P(FamilyLevy, WithoutSpouseIncomeTheExcessIsShadedIn) {
  const int year = GetParam();
  for (int k : kFamilyKinds) {
    const double n = DependantsOf(k);
    // Before 1998 a family kind with no spouse income and a child is a sole parent.
    const bool soleParent = year < 1998 && (k == TMedFamilySenior || k == TMedFamily);
    const FamilyRange range = RangeOf(year, soleParent ? TMedSoleParentWithDep : k, n);
    for (double y = range.lower + 1; y <= range.upper;
         y += std::max(1.0, std::floor((range.upper - range.lower) / 40))) {
      const Levy levy = LevyOf(year, k, n, static_cast<std::int32_t>(y), 0);
      EXPECT_NEAR(levy.own, range.shadeIn * (y - range.lower), 0.01) << Where(year, k, y, 0);
      EXPECT_EQ(levy.spouse, 0) << Where(year, k, y, 0);
    }
  }
}

// Above the family's upper end there is no reduction: a spouse whose own
// income is above the individual upper threshold pays the full levy on it, as
// the taxpayer does.
TEST_P(FamilyLevy, AboveTheFamilyUpperEndEachPaysTheFullLevy) {
  const int year = GetParam();
  const double rate = TaxYearBlockFor(year).levyRate;
  for (int k : kFamilyKinds) {
    const double n = DependantsOf(k);
    const FamilyRange range = RangeOf(year, k, n);
    const double s = range.individual + 1;
    for (double y : {0.0, range.upper, range.upper + 25000}) {
      const double spouse = std::max(s, range.upper + 1 - y);
      const Levy levy = LevyOf(year, k, n, static_cast<std::int32_t>(y), static_cast<std::int32_t>(spouse));
      EXPECT_NEAR(levy.spouse, spouse * rate, 0.005) << Where(year, k, y, spouse);
      // Before 1998 the taxpayer's levy is cut to cents, not rounded.
      EXPECT_NEAR(levy.own, y * rate, 0.01) << Where(year, k, y, spouse);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Years, FamilyLevy, ::testing::Range(1985, kLastTaxYear + 1),
                         [](const ::testing::TestParamInfo<int>& year) {
                           return "y" + std::to_string(year.param);
                         });

}  // namespace
}  // namespace zqt
