#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "calc/tax/TaxObj.h"
#include "calc/tax/TaxYearTable.h"
#include "support/AustralianIntlSettings.h"

namespace zqt {
namespace {

// The family Medicare levy as the levy acts state it for every year: each
// spouse's levy is what he or she would pay as a single person on his or her
// own income (nil to the individual threshold P, the shading-in rate on the
// excess up to Q, the full rate above); while the family's income lies in the
// family's shading range (T, U] the two are reduced by L x T - D x (income - T),
// L the levy rate and D the shading-in rate less L. These properties are checked
// on every year from 1985 (the first with a levy), every family category and 0
// to 3 dependants, with private cover (no surcharge), on incomes around P, Q, T
// and U. The thresholds are read from the year table; the rule is worked here.

struct Levy {
  double own = 0;
  double spouse = 0;
  double Total() const { return own + spouse; }
};

Levy LevyOf(int year, int category, double dependants, double income, double spouse) {
  TTaxObj tax;
  TaxResult r;
  EXPECT_TRUE(tax.Calculate(year, static_cast<std::int32_t>(income), r, 0, true, true, dependants,
                            static_cast<std::int32_t>(spouse), category, 0));
  return {r.medicareLevy, r.spouseMedicareLevy};
}

// The record a calculation of the category uses. Before 1998 the kinds of
// later years (senior family, family) are told apart as the tax return did: a
// spouse with or without children, or a sole parent when there is no spouse
// income. A married person without children counts no dependants.
int KindOf(int year, int category, double n, bool spouseIncome) {
  if (year >= 1998 || (category != TMedFamilySenior && category != TMedFamily)) return category;
  if (spouseIncome) return n > 0 ? TMedSpouseWithDep : TMedSpouseWithoutDep;
  return n > 0 ? TMedSoleParentWithDep : TMedSingle;
}

double DependantsOf(int category, double n) { return category == TMedSpouseWithoutDep ? 0 : n; }

// A family's shading range and the thresholds of each spouse's own levy.
struct Family {
  const MedicareRecord* individual = nullptr;  // P, Q and the shading-in rate of one person
  double lower = 0;                            // T
  double upper = 0;                            // U
  double shadeIn = 0;                          // the family's shading-in rate
};

Family FamilyOf(int year, int category, double dependants, bool spouseIncome) {
  const TaxYearBlock& b = TaxYearBlockFor(year);
  const int k = KindOf(year, category, dependants, spouseIncome);
  const double n = DependantsOf(k, dependants);
  const MedicareRecord& own = b.Record(k);
  Family f;
  f.shadeIn = own.shadeIn;
  if (year < 1998) {
    // The record's thresholds are those of a family with one dependant; each
    // further dependant raises them by the year's increments.
    const double more = std::max(0.0, n - 1);
    f.individual = &b.Record(TMedSingle);
    f.lower = own.lower + more * b.dependants.lower;
    f.upper = own.upper + more * b.dependants.upper;
    return f;
  }
  f.individual = &b.Record(k == TMedFamilySenior ? TMedSingleSenior : TMedSingle);
  f.lower = own.familyBase + n * b.dependants.lower;
  // The last whole dollar at which L x T - D x (income - T) is not negative.
  f.upper = f.lower + std::floor(b.levyRate * f.lower / (own.shadeIn - b.levyRate) + 1e-9);
  return f;
}

// What a single person pays on the income with the thresholds of `individual`:
// cut to cents before 1998, rounded to cents from 1998.
double SingleLevy(int year, const MedicareRecord& individual, double income) {
  const double rate = TaxYearBlockFor(year).levyRate;
  double levy = 0;
  if (income > individual.upper)
    levy = income * rate;
  else if (income > individual.lower)
    levy = (income - individual.lower) * individual.shadeIn;
  const double cents = levy * 100;
  return (year < 1998 ? std::floor(cents + 1e-7) : std::floor(cents + 0.5 + 1e-7)) / 100;
}

constexpr int kFamilyKinds[] = {TMedSpouseWithDep, TMedSpouseWithoutDep, TMedSoleParentWithDep,
                                TMedFamilySenior, TMedFamily};
constexpr double kDependants[] = {0, 1, 2, 3};

std::string Where(int year, int k, double n, double y, double s) {
  return "year " + std::to_string(year) + ", category " + std::to_string(k) + ", dependants " +
         std::to_string(n) + ", income " + std::to_string(y) + ", spouse " + std::to_string(s);
}

// Incomes around the thresholds of each person's own levy.
std::set<double> IncomesAroundTheIndividualThresholds(const MedicareRecord& individual) {
  const double p = individual.lower;
  const double q = individual.upper;
  return {0, 1, p - 1, p, p + 1, std::round((p + q) / 2), q - 1, q, q + 1, q + 60};
}

class FamilyLevy : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

// The family rule only ever reduces a levy: no spouse pays more than a single
// person on the same income in the same year. Before 1998 a family's levies
// are kept to the sixth decimal where a single person's is cut to cents, so
// they may lie less than a cent above it.
TEST_P(FamilyLevy, NoSpousePaysMoreThanASinglePerson) {
  const int year = GetParam();
  const double cent = year < 1998 ? 0.01 : 1e-9;
  for (int k : kFamilyKinds) {
    for (double n : kDependants) {
      const Family f = FamilyOf(year, k, n, true);
      const MedicareRecord& one = *f.individual;
      for (double y : IncomesAroundTheIndividualThresholds(one)) {
        // Spouse incomes around the individual thresholds and those that put
        // the family's income around T and U, also with both spouses inside
        // the individual shading range where the family range allows.
        std::set<double> spouses = IncomesAroundTheIndividualThresholds(one);
        for (double end : {f.lower, f.upper})
          for (double d : {-1.0, 0.0, 1.0}) spouses.insert(end + d - y);
        spouses.insert(std::max(one.lower + 1, f.lower + 1 - y));
        spouses.insert(std::min(one.upper, f.upper - y));
        for (double s : spouses) {
          if (s < 1) continue;
          const Levy levy = LevyOf(year, k, n, y, s);
          EXPECT_LT(levy.own, SingleLevy(year, one, y) + cent) << Where(year, k, n, y, s);
          EXPECT_LT(levy.spouse, SingleLevy(year, one, s) + cent) << Where(year, k, n, y, s);
        }
      }
    }
  }
}

// At the family's upper end the reduction is spent: a dollar more of either
// income raises that spouse's own levy by at most the shading-in rate (20
// cents) and ends a reduction worth about one dollar of its slope D (under 20
// cents; a little more before 1998, where each further dependant's increment
// of the upper end was rounded to a dollar), so the family's total moves by
// cents, and never down.
TEST_P(FamilyLevy, CrossingTheUpperEndMovesTheTotalByCents) {
  const int year = GetParam();
  for (int k : kFamilyKinds) {
    for (double n : kDependants) {
      const Family f = FamilyOf(year, k, n, true);
      const MedicareRecord& one = *f.individual;
      std::set<double> incomes = IncomesAroundTheIndividualThresholds(one);
      incomes.insert(std::round(f.upper / 2));
      for (double y : incomes) {
        const double s = f.upper - y;
        if (s < 1) continue;
        const double atTheEnd = LevyOf(year, k, n, y, s).Total();
        for (const Levy& above : {LevyOf(year, k, n, y + 1, s), LevyOf(year, k, n, y, s + 1)}) {
          EXPECT_GE(above.Total(), atTheEnd - 0.005) << Where(year, k, n, y, s);
          EXPECT_LT(above.Total(), atTheEnd + 0.45) << Where(year, k, n, y, s);
        }
      }
    }
  }
}

// A rise in the spouse's income never lowers what the family pays, inside the
// family's shading range and past its upper end.
TEST_P(FamilyLevy, TotalNeverFallsAsTheSpouseIncomeRises) {
  const int year = GetParam();
  for (int k : kFamilyKinds) {
    for (double n : kDependants) {
      const Family f = FamilyOf(year, k, n, true);
      ASSERT_GT(f.upper, f.lower) << Where(year, k, n, 0, 0);
      const double width = f.upper - f.lower;
      const double step = std::max(1.0, std::floor(width / 80));
      for (double share : {0.2, 0.45, 0.6, 0.8, 0.95}) {
        const double y = std::round(f.lower * share);
        double previous = -1;
        for (double s = std::max(1.0, f.lower + 1 - y); y + s <= f.upper + width / 2; s += step) {
          const double total = LevyOf(year, k, n, y, s).Total();
          EXPECT_GE(total, previous - 0.005) << Where(year, k, n, y, s);
          previous = total;
        }
      }
    }
  }
}

// With no spouse income the levy is the shading-in rate on the excess of the
// income over the family threshold.
TEST_P(FamilyLevy, WithoutSpouseIncomeTheExcessIsShadedIn) {
  const int year = GetParam();
  for (int k : kFamilyKinds) {
    const double n = k == TMedSpouseWithoutDep ? 0 : 1;
    const Family f = FamilyOf(year, k, n, false);
    for (double y = f.lower + 1; y <= f.upper; y += std::max(1.0, std::floor((f.upper - f.lower) / 40))) {
      const Levy levy = LevyOf(year, k, n, y, 0);
      EXPECT_NEAR(levy.own, f.shadeIn * (y - f.lower), 0.01) << Where(year, k, n, y, 0);
      EXPECT_EQ(levy.spouse, 0) << Where(year, k, n, y, 0);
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
    const double n = k == TMedSpouseWithoutDep ? 0 : 1;
    const Family f = FamilyOf(year, k, n, true);
    const double s = f.individual->upper + 1;
    for (double y : {0.0, f.upper, f.upper + 25000}) {
      const double spouse = std::max(s, f.upper + 1 - y);
      const Levy levy = LevyOf(year, k, n, y, spouse);
      // Before 1998 both levies are cut to cents, from 1998 rounded.
      EXPECT_NEAR(levy.spouse, spouse * rate, 0.01) << Where(year, k, n, y, spouse);
      EXPECT_NEAR(levy.own, y * rate, 0.01) << Where(year, k, n, y, spouse);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Years, FamilyLevy, ::testing::Range(1985, kLastTaxYear + 1),
                         [](const ::testing::TestParamInfo<int>& year) {
                           return "y" + std::to_string(year.param);
                         });

}  // namespace
}  // namespace zqt
