#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/tax/TaxObj.h"
#include "common/dates/IntlSettings.h"
#include "platform/Utf8.h"
#include "support/AustralianIntlSettings.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// One calculation and the figures the published tables give for it.
struct TaxCase {
  const char* name;
  int year;
  std::int32_t income;
  int category;
  double dependants;
  std::int32_t spouse;
  bool privateHealth;
  std::int32_t days;  // part-year Medicare days; 0 is the full year
  double credits;     // other credits
  double gross;
  double flood;
  double offset;
  double levy;
  double spouseLevy;
  double net;
};

void PrintTo(const TaxCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.year, c.income, c.category, c.dependants, c.spouse, c.privateHealth, c.days,
                    c.credits, c.gross, c.flood, c.offset, c.levy, c.spouseLevy, c.net);
}

TaxResult Calculated(const TaxCase& c) {
  TTaxObj tax;
  TaxResult result;
  result.taxableIncome = c.income;
  result.credits = c.credits;
  EXPECT_TRUE(tax.Calculate(c.year, c.income, result, c.days, c.days == 0, c.privateHealth, c.dependants,
                            c.spouse, c.category, c.credits));
  return result;
}

std::vector<std::string> Lines(const TaxResult& r) {
  const std::string text = r.statement1 + r.statement2;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

const TaxCase& Case(const std::string& name);

class TaxTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

class TaxCases : public ::testing::TestWithParam<TaxCase> {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

// Every figure of the row, and the properties every calculation keeps: the
// liabilities less the credits used are the net assessment, the credits used
// never exceed the liabilities, and the caller's inputs come back unchanged.
TEST_P(TaxCases, FiguresAsPublished) {
  const TaxCase& c = GetParam();
  const TaxResult r = Calculated(c);
  EXPECT_NEAR(r.grossTax, c.gross, 1e-6);
  EXPECT_NEAR(r.floodLevy, c.flood, 1e-6);
  EXPECT_NEAR(r.lowIncomeOffset, c.offset, 1e-6);
  EXPECT_NEAR(r.medicareLevy, c.levy, 1e-6);
  EXPECT_NEAR(r.spouseMedicareLevy, c.spouseLevy, 1e-6);
  EXPECT_NEAR(r.netAssessment, c.net, 1e-6);

  const double liabilities = r.grossTax + r.floodLevy + r.medicareLevy;
  EXPECT_NEAR(r.totalCredits, c.offset + c.credits, 1e-6);
  EXPECT_NEAR(r.creditsApplied, std::min(r.totalCredits, liabilities), 1e-6);
  EXPECT_NEAR(r.netAssessment, std::max(0.0, liabilities - r.creditsApplied), 1e-6);
  EXPECT_EQ(r.taxableIncome, c.income);
  EXPECT_EQ(r.credits, c.credits);
}

// clang-format off
const TaxCase kCases[] = {
    // The calculator's worked examples, with the published figures.
    // 3572 + (50000 - 37000) x 0.325 = 7797; levy 50000 x 0.015 = 750 (above 24167);
    // offset 445 - 13000 x 0.015 = 250; net 7797 + 750 - 250 = 8297.
    {"example_2013_single_50000", 2013, 50000, 2, 0, 0, true, 0, 0, 7797, 0, 250, 750, 0, 8297},
    // (22000 - 18200) x 0.19 = 722; levy (22000 - 20542) x 0.1 = 145.80; offset 445; net 867.80 - 445.
    {"example_2013_shading_in_22000", 2013, 22000, 2, 0, 0, true, 0, 0, 722, 0, 445, 145.8, 0, 422.8},
    // 17550 + 70000 x 0.37 = 43450; flood 250 + 50000 x 0.01 = 750; levy 2250; no offset above 67500.
    {"example_2012_flood_levy_150000", 2012, 150000, 2, 0, 0, true, 0, 0, 43450, 750, 0, 2250, 0, 46450},
    // Dependants of a Single become 0: the single surcharge threshold 84000 is passed, the
    // 97000 tier adds 0.00999999: 90000 x 0.02499999 = 2249.9991 -> 2250.00 (with the two
    // dependants the family threshold 169500 would leave 1350). 17547 + 10000 x 0.37 = 21247.
    {"example_2013_single_two_dependants_no_cover", 2013, 90000, 2, 2, 0, false, 0, 0, 21247, 0, 0, 2250, 0,
     23497},
    // 183 of 365 days: 750 x cut(183 / 365 = 0.501369...) = 750 x 0.501369 = 376.02675 -> 376.03.
    {"example_2013_part_year_183_days", 2013, 50000, 2, 0, 0, true, 183, 0, 7797, 0, 250, 376.03, 0, 7923.03},
    // Liabilities 8547 less the offset 250 leave 8297, all taken by the 10000 of credits.
    {"example_2013_credits_above_the_tax", 2013, 50000, 2, 0, 0, true, 0, 10000, 7797, 0, 250, 750, 0, 0},
    // The 1976 scale: 2960 + (12000 - 10000) x 0.45 = 3860; no levy before 1985.
    {"example_1976_12000", 1976, 12000, 2, 0, 0, true, 0, 0, 3860, 0, 0, 0, 0, 3860},
    {"example_1970_is_1976", 1970, 12000, 2, 0, 0, true, 0, 0, 3860, 0, 0, 0, 0, 3860},
    {"example_2020_is_2013", 2020, 50000, 2, 0, 0, true, 0, 0, 7797, 0, 250, 750, 0, 8297},

    // The rows where the published figures differ from what the table held before.
    // 1990: nil up to 5100 (a 20 % step from 0 would give 1019.80).
    {"published_1990_nil_up_to_5100", 1990, 5099, 2, 0, 0, true, 0, 0, 0, 0, 0, 0, 0, 0},
    // 1990 married without children, family income 18000 in (17400, 18559]; code YNYN:
    // w = 17400 x 0.0125 - 600 x 0.1875 = 105; levy 17000 x 0.0125 - 105 = 107.50.
    // Tax (17000 - 5100) x 0.21 = 2499. (The swapped record, from 19500, gave no levy.)
    {"published_1990_family_without_children", 1990, 17000, 4, 0, 1000, true, 0, 0, 2499, 0, 0, 107.5, 0,
     2606.5},
    // 1990 married with one child, family income 20000 in (19500, 20799]; code YNYN:
    // w = 19500 x 0.0125 - 500 x 0.1875 = 150; levy 19000 x 0.0125 - 150 = 87.50.
    // Tax 2635.5 + 1350 x 0.29 = 3027. (The swapped record, to 18559, gave the full 237.50.)
    {"published_1990_family_with_children", 1990, 19000, 3, 1, 1000, true, 0, 0, 3027, 0, 0, 87.5, 0, 3114.5},
    // 2000: offset 150 - (22000 - 20700) x 0.04 = 98.00 (0.0399 gave 98.13).
    // Tax 3060 + 1300 x 0.34 = 3502; levy 330.
    {"published_2000_offset_withdrawal", 2000, 22000, 2, 0, 0, true, 0, 0, 3502, 0, 98, 330, 0, 3734},
    // 2000: no levy up to 13550 (13391 gave 31.80). Tax 8150 x 0.2 = 1630; offset 150.
    {"published_2000_single_threshold", 2000, 13550, 2, 0, 0, true, 0, 0, 1630, 0, 150, 0, 0, 1480},
    // 2012: offset 1500 - 20000 x 0.04 = 700 (0.0399 gave 702). Tax 4650 + 13000 x 0.3 = 8550;
    // the flood levy's first tier starts at 50000 with 0.
    {"published_2012_offset_withdrawal", 2012, 50000, 2, 0, 0, true, 0, 0, 8550, 0, 700, 750, 0, 8600},
    // 2013: 3572 + 43000 x 0.325 = 17547, the published tax at 80000 (0.32 gave 17332).
    {"published_2013_rate_above_37000", 2013, 80000, 2, 0, 0, true, 0, 0, 17547, 0, 0, 1200, 0, 18747},
    // 2013: offset 445 - 3000 x 0.015 = 400 (0.0149 gave 400.30). Tax 3572 + 3000 x 0.325 = 4547.
    {"published_2013_offset_withdrawal", 2013, 40000, 2, 0, 0, true, 0, 0, 4547, 0, 400, 600, 0, 4747},
    // 2013 pensioner: no levy up to 32279 (30439 gave (31000 - 30439) x 0.1 = 56.10).
    // Tax 12800 x 0.19 = 2432; offset 445.
    {"published_2013_pensioner_threshold", 2013, 31000, 8, 0, 0, true, 0, 0, 2432, 0, 445, 0, 0, 1987},
    // 2013 family base 33693, upper end 39638: (34000 - 33693) x 0.1 = 30.70 (37398 gave none).
    // Tax 15800 x 0.19 = 3002.
    {"published_2013_family_base", 2013, 34000, 9, 0, 0, true, 0, 0, 3002, 0, 445, 30.7, 0, 2587.7},
    // One dependant: T = 33693 + 3094 = 36787: (37000 - 36787) x 0.1 = 21.30 (37398 + 3434 gave none).
    {"published_2013_family_per_dependant", 2013, 37000, 9, 1, 0, true, 0, 0, 3572, 0, 445, 21.3, 0, 3148.3},

    // Senior and pensioner thresholds from the person's own record.
    // A senior's 30000 is below 32279: no levy (the Single record's thresholds gave 450.00).
    {"own_record_2013_senior_30000", 2013, 30000, 6, 0, 0, true, 0, 0, 2242, 0, 445, 0, 0, 1797},
    // Shading in above 32279: (35000 - 32279) x 0.1 = 272.10. Tax 16800 x 0.19 = 3192.
    {"own_record_2013_senior_35000", 2013, 35000, 6, 0, 0, true, 0, 0, 3192, 0, 445, 272.1, 0, 3019.1},
    // Medicare days beyond the year count as the whole year: 750, not 750 x 2.7369...
    {"days_2013_999_is_a_full_year", 2013, 50000, 2, 0, 0, true, 999, 0, 7797, 0, 250, 750, 0, 8297},
    // Before 1998 likewise: 20000 x 0.0125 = 250. Tax 2635.5 + 2350 x 0.29 = 3317.
    {"days_1990_999_is_a_full_year", 1990, 20000, 2, 0, 0, true, 999, 0, 3317, 0, 0, 250, 0, 3567},
    // 73 of 365 days: 250 x 0.2 = 50.
    {"days_1990_73", 1990, 20000, 2, 0, 0, true, 73, 0, 3317, 0, 0, 50, 0, 3367},

    // Family levies from 1998 (2013: T 33693, L 0.015, D 0.085).
    // FI 35000; the spouse below 20542: W = 505.395 - 0.085 x 1307 = 394.30; 30000 x 0.015 - 394.30.
    {"family_2013_spouse_below_threshold", 2013, 30000, 9, 0, 5000, true, 0, 0, 2242, 0, 445, 55.7, 0,
     1852.7},
    // Three dependants: T = 33693 + 3 x 3094 = 42975, U = 50558. FI 47000; 26000 above 24167,
    // 21000 in (20542, 24167]: W = 644.625 - 0.085 x 4025 = 302.50; Wy = 26000 / 47000 x 302.50
    // = 167.34, Ws = 135.16; Fy = 390, Fs = 458 x 0.1 = 45.80; Ws > Fs so Wy = 167.34 + 89.36
    // = 256.70 and Ws = 45.80: levy 390 - 256.70 = 133.30, spouse 0. Tax 7800 x 0.19 = 1482.
    {"family_2013_split_reduction", 2013, 26000, 9, 3, 21000, true, 0, 0, 1482, 0, 445, 133.3, 0, 1170.3},
    // Both above 24167, FI 50400: R = (50400 - 42975) x 0.1 = 742.50; levy 26000 / 50400 x 742.50
    // = 383.04; spouse 742.50 - 383.04 = 359.46.
    {"family_2013_both_above_single_upper", 2013, 26000, 9, 3, 24400, true, 0, 0, 1482, 0, 445, 383.04,
     359.46, 1420.04},
    // One child: T = 36787, U = 43279; FI 52000 above U: no family reduction, each spouse pays
    // on his or her own income: 30000 x 0.015 = 450 and (22000 - 20542) x 0.1 = 145.80 (the
    // family's 52000 x 0.015 = 780 was once charged to the taxpayer).
    {"family_2013_above_upper_end", 2013, 30000, 9, 1, 22000, true, 0, 0, 2242, 0, 445, 450, 145.8, 2247},
    // The split reduction with the spouse earning more mirrors family_2013_split_reduction:
    // Fy = 458 x 0.1 = 45.80, Fs = 390; Wy = 21000 / 47000 x 302.50 = 135.16 > Fy, so Ws =
    // 167.34 + 89.36 = 256.70 and Wy = 45.80: levy 0, spouse 390 - 256.70 = 133.30 (the levies
    // were once swapped: 179.84 and 378.46). Tax 2800 x 0.19 = 532, less the offset 445.
    {"family_2013_spouse_earns_more", 2013, 21000, 9, 3, 26000, true, 0, 0, 532, 0, 445, 0, 133.3, 87},
    // No private cover, FI 200000: the family's tier is chosen on the family's income against
    // the family thresholds: above 194000, not above 260000: 1.25 %. Each spouse pays
    // 100000 x (0.015 + 0.0125) = 2750 (once 200000 x 0.015 = 3000 on the taxpayer).
    // Tax 17547 + 20000 x 0.37 = 24947; no offset above 66667.
    {"family_2013_surcharge_tier_of_the_family", 2013, 100000, 9, 0, 100000, false, 0, 0, 24947, 0, 0, 2750,
     2750, 27697},
    // 2009-10, no private cover, FI 160000 above the family threshold 146000: 1 % surcharge on
    // each spouse's own income: 80000 x 0.025 = 2000 each. Tax 17850; no offset above 63750.
    {"family_2010_surcharge_above_the_family_threshold", 2010, 80000, 9, 0, 80000, false, 0, 0, 17850, 0, 0,
     2000, 2000, 19850},
    // The family surcharge threshold covers the first dependent child and rises by 1500 only for
    // each child after the first (Medicare Levy Act 1986, s 3A; ATO: "increased by $1,500 for each
    // dependent child after the first"). One child, FI 169000 above 168000: the 97000/194000 tier
    // adds 0.00999999: 85000 x 0.02499999 = 2124.99915 -> 2125.00 and 84000 x 0.02499999 ->
    // 2100.00 (once 168000 + 1500 = 169500 left the family without surcharge: 1275 and 1260).
    // Tax 17547 + 5000 x 0.37 = 19397; no offset above 66667.
    {"family_2013_surcharge_threshold_covers_the_first_child", 2013, 85000, 9, 1, 84000, false, 0, 0, 19397, 0,
     0, 2125, 2100, 21522},
    // Two children: 168000 + 1500 = 169500, FI 170000 above it: 85000 x 0.02499999 -> 2125.00
    // each (once 168000 + 2 x 1500 = 171000: 1275 each).
    {"family_2013_surcharge_threshold_rises_from_the_second_child", 2013, 85000, 9, 2, 85000, false, 0, 0,
     19397, 0, 0, 2125, 2125, 21522},
    // 2009-10, the same rule: two children, FI 148000 above 146000 + 1500 = 147500: 1 % surcharge,
    // 74000 x 0.025 = 1850 each (once 146000 + 2 x 1500 = 149000: 74000 x 0.015 = 1110 each).
    // Tax 4350 + 39000 x 0.30 = 16050; the offset is spent by 63750.
    {"family_2010_surcharge_threshold_rises_from_the_second_child", 2010, 74000, 9, 2, 74000, false, 0, 0,
     16050, 0, 0, 1850, 1850, 17900},
    // 1990 married with children, 3 dependants: lower 19500 + 2 x 2100 = 23700, upper 20799 + 2 x 2240
    // = 25279; FI 24500, both above Q 11018: own levies 150 and 156.25; w = 296.25 - 0.1875 x 800 =
    // 146.25, the taxpayer's share cut(12000 / 24500 x 146.25) = 71.632653: levy 78.367347, spouse
    // 156.25 - 74.617347 = 81.632653 (together 0.2 x 800 = 160). Tax 6900 x 0.21 = 1449.
    {"family_1990_both_above_single_upper", 1990, 12000, 3, 3, 12500, true, 0, 0, 1449, 0, 0, 78.367347,
     81.632653, 1527.367347},
    // The family reduction with the year's own rates (the levy act's A - D x (B - C), A the levy
    // rate of the family threshold C, D the shading-in rate less the levy rate).
    // 1984-85, 1 % shaded in at 20 %: married without children, T 11803, FI 12000; code YNYN:
    // w = 118.03 - 0.19 x 197 = 80.60; levy 120 - 80.60 = 39.40 = 0.2 x 197 (1.25 % and 0.1875
    // gave 9.40). Tax 7405 x 0.2667 = 1974.9135.
    {"family_1985_no_spouse_income", 1985, 12000, 4, 0, 0, true, 0, 0, 1974.9135, 0, 0, 39.4, 0, 2014.3135},
    // Spouse income 100, FI 12100: w = 118.03 - 0.19 x 297 = 61.60; levy 120 - 61.60 = 58.40 (once 28.15).
    {"family_1985_spouse_income_100", 1985, 12000, 4, 0, 100, true, 0, 0, 1974.9135, 0, 0, 58.4, 0,
     2033.3135},
    // 1986-87, the Act as made (1.145 % and 0.18855): T 13370, FI 14100: w = 153.0865 - 0.18855 x 730
    // = 15.445; levy 160.30 - 15.445 = 144.855 (once 130.05). Tax 1884.862 + 1400 x
    // 0.2942 = 2296.742.
    {"family_1987_spouse_income_100", 1987, 14000, 4, 0, 100, true, 0, 0, 2296.742, 0, 0, 144.855, 0,
     2441.597},
    // 1996-97, 1.7 % and 0.183 (Medicare Levy Amendment Act 1996, s 8(2)): T 22152, FI 23000:
    // w = 376.584 - 0.183 x 848 = 221.40; levy 391 - 221.40 = 169.60 = 0.2 x 848 (once 273.10).
    // Tax 3060 + 2300 x 0.34 = 3842; offset 150 - 2300 x 0.04 = 58.
    {"family_1997_no_spouse_income", 1997, 23000, 4, 0, 0, true, 0, 0, 3842, 0, 58, 169.6, 0, 3953.6},
    // 1994-95, FI 40000 above the family's upper end 22974: no reduction, each spouse pays as a
    // single person at 20000: 20000 x 0.014 = 280 each (the family thresholds gave none).
    // Tax 14600 x 0.2 = 2920; offset 150.
    {"family_1995_above_upper_end", 1995, 20000, 4, 0, 20000, true, 0, 0, 2920, 0, 150, 280, 280, 3050},
    // The levy reduced is "the levy payable ... but for this section": each spouse's own levy as a
    // single person, shaded in between the individual thresholds (P 13127, Q 14346 in 1996-97).
    // 13200 + 11000, FI 24200 within 22152 to 24209: own levies (13200 - 13127) x 0.2 = 14.60
    // and nil; w = 376.584 - 0.183 x 2048 = 1.80, all of it the taxpayer's: 12.80 (once the full
    // rate less w, 222.60). Tax 7800 x 0.2 = 1560; offset 150.
    {"family_1997_earner_in_the_individual_range", 1997, 13200, 4, 0, 11000, true, 0, 0, 1560, 0, 150, 12.8, 0,
     1422.8},
    // Ten dollars more of spouse income, FI 24210, is above the upper end: the single levy 14.60.
    {"family_1997_earner_in_the_individual_range_above_upper_end", 1997, 13200, 4, 0, 11010, true, 0, 0, 1560,
     0, 150, 14.6, 0, 1424.6},
    // 1994-95, married with 2 children: T 23466 + 2100 = 25566, U 25232 + 2258 = 27490. Both on
    // 13643 (P 12688, Q 13643), FI 27286: own levies 955 x 0.2 = 191.00 each; w = 357.924 - 0.186
    // x 1720 = 38.004, halved: 171.998 each (once none at all). Tax 8243 x 0.2 = 1648.60; offset 150.
    {"family_1995_both_in_the_individual_range", 1995, 13643, 3, 2, 13643, true, 0, 0, 1648.6, 0, 150, 171.998,
     171.998, 1670.598},
    // 1986-87, both on 10300, FI 20600 above the upper end 14181: 10300 x 0.01145 = 117.935 each,
    // both cut to cents (the spouse's was once left uncut, showing 117.94). Tax 5410 x 0.2442.
    {"family_1987_both_above_upper_end_cut_alike", 1987, 10300, 4, 0, 10300, true, 0, 0, 1321.122, 0, 0, 117.93,
     117.93, 1439.052},
    // 2012-13, married without children, FI 50000 above the upper end 39638: 25000 x 0.015 = 375
    // each, as "Family" gives (the married kinds once paid no levy from 1998). Tax 6800 x 0.19 = 1292.
    {"family_2013_married_no_children", 2013, 25000, 4, 0, 25000, true, 0, 0, 1292, 0, 445, 375, 375, 1222},
    // No spouse income, FI 33697: W = 505.395 - 0.085 x 4 = 505.055, whose rounding to cents
    // (505.06) once left -0.005 as the spouse's share: the spouse with no income paid 0.01 and the
    // taxpayer a cent less. Levy 505.455 - 505.055 = 0.40 = 0.1 x 4. Tax 15497 x 0.19 = 2944.43.
    {"family_2013_no_cent_for_a_spouse_without_income", 2013, 33697, 9, 0, 0, true, 0, 0, 2944.43, 0, 445, 0.4,
     0, 2499.83},
    // A senior family, T 46000: 47000 x 0.015 - (690 - 0.085 x 1000) = 100 = 0.1 x 1000 above the
    // senior individual's 37975. Tax 3572 + 10000 x 0.325 = 6822; offset 445 - 10000 x 0.015 = 295.
    {"family_2013_senior_family", 2013, 47000, 7, 0, 0, true, 0, 0, 6822, 0, 295, 100, 0, 6627},

    // Other years checked by hand against the published tables.
    // 1976-77, the 1975-76 steps raised by 13 %: 2260 x 0.2 + 3390 x 0.27 + 5650 x 0.35 + 700 x 0.45
    // = 452 + 915.30 + 1977.50 + 315 = 3659.80.
    {"published_1977_12000", 1977, 12000, 2, 0, 0, true, 0, 0, 3659.8, 0, 0, 0, 0, 3659.8},
    // 1978-79: 12715 x 0.335 + 3392 x 0.475 = 4259.525 + 1611.20 = 5870.725.
    {"published_1979_20000", 1979, 20000, 2, 0, 0, true, 0, 0, 5870.725, 0, 0, 0, 0, 5870.725},
    // 1979-80, the surcharge included: 12715 x 0.3307 + 3392 x 0.4707 = 4204.8505 + 1596.6144
    // = 5801.4649, published as $5,801.46 (5629.12 without it).
    {"published_1980_20000", 1980, 20000, 2, 0, 0, true, 0, 0, 5801.4649, 0, 0, 0, 0, 5801.4649},
    // 1981-82: 13699 x 0.32 + 2106 x 0.46 = 4383.68 + 968.76 = 5352.44.
    {"published_1982_20000", 1982, 20000, 2, 0, 0, true, 0, 0, 5352.44, 0, 0, 0, 0, 5352.44},
    // 1982-83, four months of 32 % and eight of 30 %, nil up to 4462: 13432 x 0.3067 + 1606 x 0.3533
    // + 500 x 0.46 = 4119.5944 + 567.3998 + 230 = 4916.9942.
    {"published_1983_20000", 1983, 20000, 2, 0, 0, true, 0, 0, 4916.9942, 0, 0, 0, 0, 4916.9942},
    // 4461 is below the year's tax-free threshold: nil (a blended scale from 4195 gave 28.38).
    {"published_1983_4461", 1983, 4461, 2, 0, 0, true, 0, 0, 0, 0, 0, 0, 0, 0},
    // 1985-86: 7905 x 0.25 + 7000 x 0.3 + 500 x 0.46 = 4306.25; levy 1 % = 200.
    {"published_1986_20000", 1986, 20000, 2, 0, 0, true, 0, 0, 4306.25, 0, 0, 200, 0, 4506.25},
    // 1988-89: 1800 + 2001 + 5500 x 0.4 = 6001; levy 1.25 % = 312.50.
    {"published_1989_25000", 1989, 25000, 2, 0, 0, true, 0, 0, 6001, 0, 0, 312.5, 0, 6313.5},
    // 1994-95: 3060 + 9300 x 0.34 = 6222; levy 1.4 % = 420; no offset above 24450.
    {"published_1995_30000", 1995, 30000, 2, 0, 0, true, 0, 0, 6222, 0, 0, 420, 0, 6642},
    // 1996-97: 8942 + 2000 x 0.43 = 9802; levy 1.7 % = 680.
    {"published_1997_40000", 1997, 40000, 2, 0, 0, true, 0, 0, 9802, 0, 0, 680, 0, 10482},
    // 2000-01: 14000 x 0.17 = 2380; offset 150; levy 300.
    {"published_2001_20000", 2001, 20000, 2, 0, 0, true, 0, 0, 2380, 0, 150, 300, 0, 2530},
    // 2003-04: 2652 + 3400 x 0.3 = 3672; offset 235 - 3400 x 0.04 = 99; levy 375.
    {"published_2004_25000", 2004, 25000, 2, 0, 0, true, 0, 0, 3672, 0, 99, 375, 0, 3948},
    // 2006-07: 11500 x 0.15 = 1725; offset 600; levy (17500 - 16740) x 0.1 = 76.
    {"published_2007_17500", 2007, 17500, 2, 0, 0, true, 0, 0, 1725, 0, 600, 76, 0, 1201},
    // 2008-09 without cover: 18000 + 20000 x 0.4 = 26000; above 70000, levy 2.5 % = 2500.
    {"published_2009_100000_no_cover", 2009, 100000, 2, 0, 0, false, 0, 0, 26000, 0, 0, 2500, 0, 28500},
    // 2010-11: 4650 + 8000 x 0.3 = 7050; offset 1500 - 15000 x 0.04 = 900; levy 675.
    {"published_2011_45000", 2011, 45000, 2, 0, 0, true, 0, 0, 7050, 0, 900, 675, 0, 6825},

    // Years read again against their published figures, each row with its source.
    // 1977-78, the ATO's averaged scale (nil to 3401; from 3402 27 %, from 3750 93.96 + 29.085 %,
    // from 6266 825.7386 + 33.749 %, ..., from 18798 5583.8183 + 51.247 %): the published checks.
    // 3401 is below the tax-free threshold (a scale fitted to $10,000 gave 39.00).
    {"published_1978_3401", 1978, 3401, 2, 0, 0, true, 0, 0, 0, 0, 0, 0, 0, 0},
    // 93.96 + 1 x 0.29085 = 94.25085, published $94.25.
    {"published_1978_3751", 1978, 3751, 2, 0, 0, true, 0, 0, 94.25085, 0, 0, 0, 0, 94.25085},
    // 825.7386 + 3734 x 0.33749 = 825.7386 + 1260.18766 = 2085.92626, published $2,085.93.
    {"published_1978_10000", 1978, 10000, 2, 0, 0, true, 0, 0, 2085.92626, 0, 0, 0, 0, 2085.92626},
    // 5583.8183 + 1202 x 0.51247 = 5583.8183 + 615.98894 = 6199.80724, published $6,199.81.
    {"published_1978_20000", 1978, 20000, 2, 0, 0, true, 0, 0, 6199.80724, 0, 0, 0, 0, 6199.80724},
    // 1984-85 (shaded in at 20 %, full levy from 7485): (7300 - 7110) x 0.2 = 38.00; 25 % gave 47.50.
    // Tax 2705 x 0.2667 = 721.4235.
    {"published_1985_7300", 1985, 7300, 2, 0, 0, true, 0, 0, 721.4235, 0, 0, 38, 0, 759.4235},
    // 1985-86 (20 %, full levy from 7923): (7700 - 7526) x 0.2 = 34.80; 25 % gave 43.50.
    // Tax 3105 x 0.25 = 776.25.
    {"published_1986_7700", 1986, 7700, 2, 0, 0, true, 0, 0, 776.25, 0, 0, 34.8, 0, 811.05},
    // 1986-87 (Medicare Levy Act 1986 as made: 1.145 %): 28000 x 0.01145 = 320.60; 1.25 % gave 350.
    // Tax 7676.092 at the 28000 step.
    {"published_1987_28000", 1987, 28000, 2, 0, 0, true, 0, 0, 7676.092, 0, 0, 320.6, 0, 7996.692},
    // 2001-02 (release of 14 May 2002: nil up to 14539): (14540 - 14539) x 0.2 = 0.20; 14540 gave
    // none. Tax 8540 x 0.17 = 1451.80; offset 150.
    {"published_2002_14540", 2002, 14540, 2, 0, 0, true, 0, 0, 1451.8, 0, 150, 0.2, 0, 1302},
    // 2001-02 pensioner below age pension age (same release: 16570): (17000 - 16570) x 0.2 = 86.00;
    // the Single thresholds gave 17000 x 0.015 = 255. Tax 11000 x 0.17 = 1870; offset 150.
    {"published_2002_pensioner_17000", 2002, 17000, 8, 0, 0, true, 0, 0, 1870, 0, 150, 86, 0, 1806},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, TaxCases, ::testing::ValuesIn(kCases), test::TestNames());

const TaxCase& Case(const std::string& name) {
  for (const TaxCase& c : kCases)
    if (name == c.name) return c;
  ADD_FAILURE() << "no case " << name;
  return kCases[0];
}

TEST_F(TaxTest, StatementOfThe2013Example) {
  const TaxResult r = Calculated(Case("example_2013_single_50000"));
  const std::vector<std::string> expected = {
      "Taxable Income $50,000.00",     "Gross Tax $7,797.00",         "Medicare Levy $750.00",
      "Low Income Tax Offset $250.00", "Total liabilities $8,547.00", "Total credits applied $250.00",
      "* Net Assessment $8,297.00",    "($8,547.00 - $250.00)",
      "Average Rate of Tax 16.6%",  // 8297 x 100 / 50000 = 16.594
  };
  EXPECT_EQ(Lines(r), expected);
  EXPECT_TRUE(r.statement2.empty());
}

TEST_F(TaxTest, StatementWithCreditsAboveTheTax) {
  const TaxResult r = Calculated(Case("example_2013_credits_above_the_tax"));
  const std::vector<std::string> expected = {
      "Taxable Income $50,000.00",
      "Gross Tax $7,797.00",
      "Medicare Levy $750.00",
      "Low Income Tax Offset $250.00",
      "Other Credits allowed $8,297.00 (used, of $10,000.00 available)",
      "Total liabilities $8,547.00",
      "Total credits applied $8,547.00",
      "* Net Assessment $0.00",
      "($8,547.00 - $8,547.00)",
      "Average Rate of Tax (before Credits) 16.6%",
      "Average Rate of Tax (after Credits) 0.0%",
  };
  EXPECT_EQ(Lines(r), expected);
}

// 19000 in 2013: tax 800 x 0.19 = 152 takes only 152 of the 445 offset; no levy below 20542.
TEST_F(TaxTest, StatementOfAnOffsetNotWhollyUsed) {
  const TaxResult r = Calculated({"offset", 2013, 19000, 2, 0, 0, true, 0, 0, 152, 0, 445, 0, 0, 0});
  const std::vector<std::string> lines = Lines(r);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], "Low Income Tax Offset $152.00 (used, of $445.00 available)");
  EXPECT_EQ(lines[5], "Total credits applied $152.00");
  EXPECT_EQ(lines[8], "Average Rate of Tax 0.0%");
}

// The statement shows the 1977-78 tax as the published checks give it.
TEST_F(TaxTest, StatementOf1978ShowsThePublishedTax) {
  for (const auto& [name, shown] : {std::pair<const char*, const char*>{"published_1978_3401", "$0.00"},
                                    {"published_1978_3751", "$94.25"},
                                    {"published_1978_10000", "$2,085.93"},
                                    {"published_1978_20000", "$6,199.81"}}) {
    const std::vector<std::string> lines = Lines(Calculated(Case(name)));
    ASSERT_GE(lines.size(), 2u) << name;
    EXPECT_EQ(lines[1], std::string("Gross Tax ") + shown) << name;
  }
}

TEST_F(TaxTest, StatementShowsTheFloodLevyOnlyWhenThereIsOne) {
  const std::vector<std::string> with = Lines(Calculated(Case("example_2012_flood_levy_150000")));
  ASSERT_GE(with.size(), 3u);
  EXPECT_EQ(with[2], "Flood Levy $750.00");
  for (const std::string& line : Lines(Calculated(Case("example_2013_single_50000"))))
    EXPECT_EQ(line.find("Flood"), std::string::npos);
}

// 1990 has no offset: the credits are shown whole. 3567 x 100 / 20000 = 17.835 before them,
// 3467 x 100 / 20000 = 17.335 after.
TEST_F(TaxTest, StatementOfCreditsWithoutAnOffset) {
  const TaxResult r = Calculated({"credits", 1990, 20000, 2, 0, 0, true, 0, 100, 3317, 0, 0, 250, 0, 3467});
  const std::vector<std::string> lines = Lines(r);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "Credits allowed $100.00");
  EXPECT_EQ(lines[4], "Total liabilities $3,567.00");
  EXPECT_EQ(lines[5], "Total credits applied $100.00");
  EXPECT_EQ(lines[8], "Average Rate of Tax (before Credits) 17.8%");
  EXPECT_EQ(lines[9], "Average Rate of Tax (after Credits) 17.3%");
}

TEST_F(TaxTest, StatementEndsWithTheSpouseLevy) {
  const std::vector<std::string> lines = Lines(Calculated(Case("family_2013_both_above_single_upper")));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Spouse SNI $24,400.00");
  EXPECT_EQ(lines.back(), "Spouse Medicare Levy $359.46");
}

// The levies as the statement shows them: a family's levy of the years before
// 1998 kept to the sixth decimal is shown rounded (171.998 as $172.00); a levy
// above the family's upper end is cut to cents, the spouse's as the taxpayer's.
TEST_F(TaxTest, StatementShowsBothSpousesLeviesAlike) {
  const struct {
    const char* name;
    const char* levy;
  } cases[] = {{"family_1995_both_in_the_individual_range", "$172.00"},
               {"family_1987_both_above_upper_end_cut_alike", "$117.93"}};
  for (const auto& c : cases) {
    const std::vector<std::string> lines = Lines(Calculated(Case(c.name)));
    ASSERT_GE(lines.size(), 4u) << c.name;
    EXPECT_EQ(lines[2], std::string("Medicare Levy ") + c.levy) << c.name;
    EXPECT_EQ(lines.back(), std::string("Spouse Medicare Levy ") + c.levy) << c.name;
  }
}

TEST_F(TaxTest, StatementAsHtmlRows) {
  TTaxObj tax;
  tax.Html = true;
  TaxResult r;
  ASSERT_TRUE(tax.Calculate(2013, 50000, r, 0, true, true, 0, 0, TMedSingle, 0));
  const std::string text = r.statement1 + r.statement2;
  EXPECT_EQ(text.rfind("<tr><td>Taxable Income</td><td align=right>$50,000.00</td></tr>", 0), 0u) << text;
  EXPECT_EQ(text.find("\r\n"), std::string::npos);
}

// A taxable income of 0 gives rates of 0, not a division by zero.
TEST_F(TaxTest, NoIncomeGivesRatesOfZero) {
  const TaxResult r = Calculated({"none", 2013, 0, 2, 0, 0, true, 0, 50, 0, 0, 445, 0, 0, 0});
  const std::vector<std::string> lines = Lines(r);
  EXPECT_EQ(lines.back(), "Average Rate of Tax (before Credits) 0.0%");
  EXPECT_EQ(r.statement1.find("nan"), std::string::npos);
}

// The caller's other credits stay the caller's: a second calculation of the
// same record gives the same figures, the offset counted once.
TEST_F(TaxTest, CalculatingAgainKeepsTheOtherCredits) {
  TTaxObj tax;
  TaxResult r;
  r.taxableIncome = 50000;
  r.credits = 100;
  ASSERT_TRUE(tax.Calculate(2013, r.taxableIncome, r, 0, true, true, 0, 0, TMedSingle, r.credits));
  const TaxResult first = r;
  ASSERT_TRUE(tax.Calculate(2013, r.taxableIncome, r, 0, true, true, 0, 0, TMedSingle, r.credits));
  EXPECT_EQ(r.credits, 100);
  EXPECT_EQ(r.totalCredits, 350);
  EXPECT_EQ(r.netAssessment, 8197);  // 8547 - 250 - 100
  EXPECT_EQ(r.netAssessment, first.netAssessment);
  EXPECT_EQ(r.statement1, first.statement1);
}

// The two statement texts hold 255 characters each, counted as characters: a
// currency symbol of several bytes neither shortens them nor is split.
TEST_F(TaxTest, StatementIsCutByCharacters) {
  IntlSettings().CurrencySymbol =
      "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";  // 5 x U+20AC
  TTaxObj tax;
  TaxResult r;
  ASSERT_TRUE(tax.Calculate(2013, 26000, r, 0, true, true, 3, 24400, TMedFamily, 1000));
  const std::string plain = r.statement1 + r.statement2;
  ASSERT_GT(plain.size(), 510u) << "the test needs a statement longer than 510 bytes";
  ASSERT_LT(Utf8Length(plain), 510u);
  EXPECT_EQ(Utf8Length(r.statement1), 255u);
  EXPECT_TRUE(IsValidUtf8(r.statement1));
  EXPECT_TRUE(IsValidUtf8(r.statement2));
  const std::string euro5 = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";
  EXPECT_EQ(plain.substr(plain.size() - std::string("Spouse Medicare Levy 359.46").size() - euro5.size()),
            "Spouse Medicare Levy " + euro5 + "359.46");

  // As HTML the statement passes 510 characters: both texts are full, cut between characters.
  tax.Html = true;
  ASSERT_TRUE(tax.Calculate(2013, 26000, r, 0, true, true, 3, 24400, TMedFamily, 1000));
  EXPECT_EQ(Utf8Length(r.statement1), 255u);
  EXPECT_EQ(Utf8Length(r.statement2), 255u);
  EXPECT_TRUE(IsValidUtf8(r.statement1));
  EXPECT_TRUE(IsValidUtf8(r.statement2));
}

// Inputs that are not finite numbers give the failure message, never figures of 0 shown as a result.
TEST_F(TaxTest, InvalidInputsGiveTheFailureMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Bad {
    const char* name;
    double dependants;
    double credits;
    std::int32_t days;
    bool fullYear;
    std::int32_t spouse;
  };
  // Below 0 only code can give them: the form's fields start at 0.
  for (const Bad& bad :
       {Bad{"nan_credits", 0, nan, 0, true, 0}, Bad{"infinite_credits", 0, inf, 0, true, 0},
        Bad{"nan_dependants", nan, 0, 0, true, 0}, Bad{"huge_dependants", 1e300, 0, 0, true, 0},
        Bad{"negative_credits", 0, -100, 0, true, 0}, Bad{"negative_dependants", -1, 0, 0, true, 0},
        Bad{"negative_days", 0, 0, -30, false, 0}, Bad{"negative_days_full_year", 0, 0, -30, true, 0},
        Bad{"negative_spouse_income", 0, 0, 0, true, -20000}}) {
    SCOPED_TRACE(bad.name);
    TTaxObj tax;
    TaxResult r;
    EXPECT_FALSE(tax.Calculate(2013, 50000, r, bad.days, bad.fullYear, true, bad.dependants, bad.spouse,
                               TMedFamily, bad.credits));
    EXPECT_EQ(r.statement1, kTaxCheckInputs);
    EXPECT_TRUE(r.statement2.empty());
    EXPECT_EQ(r.grossTax, 0);
    EXPECT_EQ(r.netAssessment, 0);
  }
}

// The upper end of the family shading-in range, by the stepping the rule
// describes: from T + 1 in steps of 100 while the reduction stays not
// negative, then 10, then 1, from the last candidate that passed; T when the
// first candidate fails. L is the levy rate, D the shading-in rate less L.
double SteppedUpperEnd(double l, double shadeIn, double t) {
  const double d = shadeIn - l;
  auto passes = [&](double c) { return l * t - d * (c - t) >= 0; };
  if (!passes(t + 1)) return t;
  double last = t + 1;
  for (double step : {100.0, 10.0, 1.0}) {
    while (passes(last + step)) last += step;
  }
  return last;
}

TEST(FamilyShadingUpperEnd, KnownYears) {
  // 2013: 0.015 x 33693 = 505.395; 505.395 / 0.085 = 5945.8: the last whole dollar is 33693 + 5945.
  EXPECT_EQ(FamilyShadingUpperEnd(0.015, 0.1, 33693), 39638);
  // 2000: 0.015 x 22865 / 0.185 = 1853.9: 22865 + 1853 = 24718, the published upper end.
  EXPECT_EQ(FamilyShadingUpperEnd(0.015, 0.2, 22865), 24718);
  // 1996-97 at 1.7 %: 0.017 x 22152 / 0.183 = 2057.8: 24209 (at 1.5 % it would be 23948).
  EXPECT_EQ(FamilyShadingUpperEnd(0.017, 0.2, 22152), 24209);
}

// Without a family base the first candidate already fails: the upper end is
// the lower end, never an unset value; so does a shading-in rate that is not
// above the levy rate, which would leave the reduction never spent.
TEST(FamilyShadingUpperEnd, NoFamilyBaseGivesTheLowerEnd) {
  EXPECT_EQ(FamilyShadingUpperEnd(0.015, 0.1, 0), 0);
  EXPECT_EQ(FamilyShadingUpperEnd(0.015, 0.2, 0), 0);
  EXPECT_EQ(FamilyShadingUpperEnd(0.015, 0.1, 5), 5);  // 0.075 - 0.085 < 0
  EXPECT_EQ(FamilyShadingUpperEnd(0.015, 0.015, 30000), 30000);
}

TEST(FamilyShadingUpperEnd, AgreesWithTheSteppingOverASweep) {
  for (const auto& [l, shadeIn] : {std::pair{0.01, 0.2}, std::pair{0.01145, 0.2}, std::pair{0.0125, 0.2},
                                   std::pair{0.014, 0.2}, std::pair{0.017, 0.2}, std::pair{0.015, 0.1}}) {
    for (double t = 0; t < 120000; t += 997) {
      EXPECT_EQ(FamilyShadingUpperEnd(l, shadeIn, t), SteppedUpperEnd(l, shadeIn, t)) << l << " " << t;
    }
  }
}

struct ResolveCase {
  const char* name;
  int year;
  int category;
  double spouse;
  double dependants;
  int expected;
  double dependantsAfter;
};

void PrintTo(const ResolveCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.year, c.category, c.spouse, c.dependants, c.expected, c.dependantsAfter);
}

class ResolveCategory : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveCategory, AsTheRuleSays) {
  const ResolveCase& c = GetParam();
  double dependants = c.dependants;
  EXPECT_EQ(ResolveMedicareCategory(c.year, c.category, c.spouse, dependants), c.expected);
  EXPECT_EQ(dependants, c.dependantsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveCategory,
    ::testing::Values(ResolveCase{"single_drops_dependants", 2013, 2, 0, 2, 2, 0},
                      ResolveCase{"married_no_children_drops_dependants", 1990, 4, 5000, 1.5, 4, 0},
                      ResolveCase{"family_keeps_dependants", 2013, 9, 0, 2, 9, 2},
                      ResolveCase{"senior_keeps_dependants", 2013, 6, 0, 1, 6, 1},
                      ResolveCase{"auto_1998_dependants_family", 1998, 0, 0, 1, 9, 1},
                      ResolveCase{"auto_1998_spouse_family", 1998, 0, 100, 0, 9, 0},
                      ResolveCase{"auto_1998_single", 1998, 0, 0, 0, 2, 0},
                      ResolveCase{"auto_1997_both_married_with_children", 1997, 0, 100, 1, 3, 1},
                      ResolveCase{"auto_1997_dependants_sole_parent", 1997, 0, 0, 2, 5, 2},
                      ResolveCase{"auto_1997_spouse_married_without_children", 1997, 0, 100, 0, 4, 0},
                      ResolveCase{"auto_1997_single", 1997, 0, 0, 0, 2, 0}),
    test::TestNames());

TEST(MedicareCategory, NamesAndFamilyKinds) {
  EXPECT_EQ(MedicareCategoryName(0), "Auto-detect");
  EXPECT_EQ(MedicareCategoryName(7), "Family Senior' Tax Offset");
  EXPECT_EQ(MedicareCategoryName(9), "Family");
  EXPECT_EQ(MedicareCategoryName(10), "");
  for (int k = 0; k <= 9; ++k) {
    EXPECT_EQ(IsFamilyCategory(k), k == 3 || k == 4 || k == 5 || k == 7 || k == 9) << k;
  }
}

// An exempt person pays no levy in any year.
TEST_F(TaxTest, ExemptPaysNoLevy) {
  for (int year : {1990, 2013}) {
    TTaxObj tax;
    TaxResult r;
    ASSERT_TRUE(tax.Calculate(year, 50000, r, 0, true, true, 1, 20000, TMedExempt, 0));
    EXPECT_EQ(r.medicareLevy, 0) << year;
    EXPECT_EQ(r.spouseMedicareLevy, 0) << year;
  }
}

// From 1998 the married kinds of the earlier years pay as a family: their
// records hold the family's thresholds, so they pay what "Family" pays.
TEST_F(TaxTest, MarriedKindsPayAsAFamilyFrom1998) {
  for (int year : {1998, 2005, 2013}) {
    for (double n : {0.0, 2.0}) {
      for (std::int32_t spouse : {0, 5000, 20000}) {
        TTaxObj tax;
        TaxResult family;
        ASSERT_TRUE(tax.Calculate(year, 30000, family, 0, true, true, n, spouse, TMedFamily, 0));
        for (int k : {TMedSpouseWithDep, TMedSpouseWithoutDep, TMedSoleParentWithDep}) {
          if (k == TMedSpouseWithoutDep && n > 0) continue;  // its dependants become 0
          TaxResult r;
          ASSERT_TRUE(tax.Calculate(year, 30000, r, 0, true, true, n, spouse, k, 0));
          EXPECT_EQ(r.medicareLevy, family.medicareLevy) << year << " " << n << " " << spouse << " " << k;
          EXPECT_EQ(r.spouseMedicareLevy, family.spouseMedicareLevy)
              << year << " " << n << " " << spouse << " " << k;
        }
      }
    }
  }
}

TEST_F(TaxTest, SelectYearClamps) {
  TTaxObj tax;
  EXPECT_EQ(tax.Block().year, 2013);
  tax.SelectYear(1900);
  EXPECT_EQ(tax.Block().year, 1976);
  tax.SelectYear(2000);
  EXPECT_EQ(tax.Block().year, 2000);
}

}  // namespace
}  // namespace zqt
