#include "calc/tax/TaxObj.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/dates/Dates.h"
#include "common/system/Waypoints.h"
#include "common/text/Html.h"
#include "common/text/Numbers.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

// Inputs beyond these give amounts no statement can show; the form allows far less.
constexpr double kMaxDependants = 1e6;
constexpr double kMaxCredits = 1e13;

struct Levies {
  double levy = 0;
  double spouse = 0;
};

// The levy rate L and the rate difference D of the family reduction L x T - D x (income - T).
// D is the shading-in rate less L, so the reduction is spent where the shaded family levy
// reaches the full levy. Each version of the levy act's family formula has that shape: 0.1875
// beside 1.25 %, 0.18855 beside 1.145 % (1986-87), 0.183 beside 1.7 % (1996-97).
struct ReductionRates {
  double levy;
  double difference;
};

ReductionRates ReductionRatesOf(double levyRate, double shadeIn) { return {levyRate, shadeIn - levyRate}; }

bool IsSingleKind(int category) {
  return category == TMedSingle || category == TMedSingleSenior || category == TMedPensioner;
}

class Calculation {
 public:
  Calculation(const TaxYearBlock& block, int places) : b_(block), places_(places) {}

  double Cut(double value) const { return CutDecimals(places_, value); }

  double GrossTax(double y) const {
    const int searched = b_.year <= 2004 ? kMaxTaxBrackets : 7;
    for (int i = 0; i < searched; ++i) {
      const TaxBracket& bracket = b_.scale[static_cast<std::size_t>(i)];
      if (bracket.threshold <= y) {
        BumpCounter(1);
        return Cut((y - bracket.threshold) * bracket.rate) + bracket.taxAtThreshold;
      }
    }
    return 0;
  }

  double FloodLevy(double y) const {
    if (b_.year < 2012 || b_.flood[0].threshold <= 0) return 0;
    for (auto tier = b_.flood.rbegin(); tier != b_.flood.rend(); ++tier) {
      if (tier->threshold > 0 && tier->threshold <= y)
        return Cut((y - tier->threshold) * tier->rate) + tier->levyAtThreshold;
    }
    return 0;
  }

  double Offset(double y) const {
    const LowIncomeOffset& o = b_.offset;
    if (o.largest <= 0 || y > o.cutOut) return 0;
    if (y <= o.shadeOutStart) return o.largest;
    // The cut-out income is where the shading reaches 0; a cent below it is no offset.
    return std::max(0.0, CutDecimals(2, o.largest - (y - o.shadeOutStart) * o.shadeOutRate));
  }

  // The levy rate with the surcharge of a person without private hospital cover.
  // For a family `y` is the family's income, which the family thresholds are set against.
  double LevyRate(int k, bool privateHealth, double n, double y) const {
    double r = b_.levyRate;
    if (privateHealth) return r;
    // The family surcharge threshold covers the first dependent child; it rises only for each
    // child after the first (Medicare Levy Act 1986, s 3A).
    const double childRaise = b_.surcharge.familyIncrement * std::max(0.0, n - 1);
    if (IsSingleKind(k)) {
      if (b_.year >= 2013) {
        for (const SurchargeTier& tier : b_.surchargeTiers) {
          const double threshold = n != 0 ? tier.family + childRaise : tier.single;
          if (threshold >= y) {
            r += tier.rate;
            break;
          }
        }
      } else if (b_.surcharge.single > 0) {
        const double threshold = n != 0 ? b_.surcharge.family + childRaise : b_.surcharge.single;
        if (y > threshold) r = b_.levyRate + 0.01;
      }
    } else if (IsFamilyCategory(k)) {
      if (b_.year >= 2013) {
        for (const SurchargeTier& tier : b_.surchargeTiers) {
          if (tier.family + childRaise >= y) {
            r += tier.rate;
            break;
          }
        }
      } else if (b_.surcharge.family > 0 && y > b_.surcharge.family + childRaise) {
        r = b_.levyRate + 0.01;
      }
    }
    return r;
  }

  // Everything of a family's levy that differs between the years before 1998 and later.
  struct FamilyTerms {
    double lower = 0;                            // T, the family income at which the levy starts
    double upper = 0;                            // U, the last family income with a reduction
    const MedicareRecord* individual = nullptr;  // the thresholds P, Q of each spouse's own levy
    double shadeIn = 0;                          // the family's shading-in rate
    double rate = 0;                             // the levy rate on the whole income, with any surcharge
    bool cut = false;                            // before 1998: amounts cut, not rounded
  };

  // The levy of a person on his or her own income as a single person: nil up
  // to the lower threshold, shaded in up to the upper, the full rate above.
  double OwnLevy(const MedicareRecord& individual, double income, double r, bool cut) const {
    double levy = income * r;
    if (income <= individual.lower)
      levy = 0;
    else if (income <= individual.upper)
      levy = (income - individual.lower) * individual.shadeIn;
    return cut ? Cut(levy) : levy;
  }

  // Amounts kept to the cut's decimals add and subtract to amounts of as many
  // decimals; rounding there takes off only the binary noise of the arithmetic,
  // which a later cut would otherwise turn into a whole unit less.
  double Kept(double value) const { return RoundToPlaces(value, places_); }

  // The levy act reduces "the levy payable ... but for this section": each
  // spouse's own levy as a single person. While the family income lies in the
  // family's shading range (T, U] the two are reduced by L x T - D x (income - T),
  // shared in proportion to the incomes; a share larger than its spouse's levy
  // passes to the other. One rule for every year: only the family's ends, the
  // surcharge and whether amounts are cut or rounded differ (FamilyTerms).
  Levies FamilyLevies(double y, double s, const FamilyTerms& f) const {
    Levies out;
    const double fi = y + s;
    if (fi <= f.lower) return out;
    double fy = OwnLevy(*f.individual, y, f.rate, f.cut);
    double fs = OwnLevy(*f.individual, s, f.rate, f.cut);
    if (fi <= f.upper) {
      const ReductionRates lr = ReductionRatesOf(b_.levyRate, f.shadeIn);
      double w = std::max(0.0, lr.levy * f.lower - lr.difference * (fi - f.lower));
      if (f.cut) w = Cut(w);
      double wy = f.cut ? Cut(y / fi * w) : RoundMoney(y / fi * w);
      double ws = w - wy;
      SettleShares(fy, fs, wy, ws);
      fy -= wy;
      fs -= ws;
      if (f.cut) {
        fy = Kept(fy);
        fs = Kept(fs);
      }
    } else if (f.cut) {
      // Above the family's upper end a levy before 1998 is a single person's, cut to cents.
      fy = CutDecimals(2, fy);
      fs = CutDecimals(2, fs);
    }
    out.levy = fy;
    out.spouse = fs;
    return out;
  }

  Levies From1998(int k, bool privateHealth, double n, double s, double y) const {
    const MedicareRecord& own = b_.Record(k);
    if (IsSingleKind(k)) {
      // A senior's or a pensioner's thresholds are those of the category's record.
      const double r = LevyRate(k, privateHealth, n, y);
      return {OwnLevy(own, y, r, false), OwnLevy(own, s, r, false)};
    }
    if (!IsFamilyCategory(k)) return {};
    // A family record holds the family base; each spouse's own thresholds are
    // a single person's, or a senior's in a senior family.
    FamilyTerms f;
    f.individual = &b_.Record(k == TMedFamilySenior ? TMedSingleSenior : TMedSingle);
    f.shadeIn = own.shadeIn;
    f.lower = own.familyBase + n * b_.dependants.lower;
    f.upper = FamilyShadingUpperEnd(b_.levyRate, own.shadeIn, f.lower);
    f.rate = LevyRate(k, privateHealth, n, y + s);
    return FamilyLevies(y, s, f);
  }

  Levies Before1998(int k, std::int32_t days, double n, double s, double y) const {
    Levies out;
    if (b_.year < 1985) return out;
    if (k >= TMedSingleSenior) k = ResolveMedicareCategory(b_.year, TMedAuto, s, n);
    if (k == TMedExempt || days < 0) return out;
    const MedicareRecord& own = b_.Record(k);
    double lower = own.lower;
    double upper = own.upper;
    if (n > 1) {
      BumpCounter(1);
      lower += (n - 1) * b_.dependants.lower;
      upper += (n - 1) * b_.dependants.upper;
    }
    if (IsFamilyCategory(k)) {
      // The family's ends are the category's record's, raised for each
      // dependant after the first; each spouse's own levy is a single person's.
      FamilyTerms f;
      f.individual = &b_.Record(TMedSingle);
      f.shadeIn = own.shadeIn;
      f.lower = lower;
      f.upper = upper;
      f.rate = b_.levyRate;
      f.cut = true;
      return FamilyLevies(y, s, f);
    }
    // A person who is not of a family kind has no spouse income.
    if (y > upper)
      out.levy = CutDecimals(2, y * b_.levyRate);
    else if (y > lower)
      out.levy = CutDecimals(2, (y - lower) * own.shadeIn);
    return out;
  }

  // A share of the reduction never exceeds that spouse's levy: the excess goes to the other.
  // Nor is a share below 0, which only the rounding of the other share to cents can
  // make: it would charge that spouse a cent more and the other a cent less, also a
  // spouse with no income at all.
  static void SettleShares(double fy, double fs, double& wy, double& ws) {
    if (ws < 0) {
      wy += ws;
      ws = 0;
    }
    if (wy < 0) {
      ws += wy;
      wy = 0;
    }
    if (wy > fy) {
      ws += std::fabs(fy - wy);
      wy = fy;
    }
    if (ws > fs) {
      wy += std::fabs(fs - ws);
      ws = fs;
    }
  }

  // The share of the year a part-year levy covers, never more than the whole year.
  double PartYear(std::int32_t days) const {
    return std::min(1.0, Cut(static_cast<double>(days) / FinYearDays(b_.year)));
  }

 private:
  const TaxYearBlock& b_;
  int places_;
};

using StatementLine = std::pair<std::string, std::string>;

std::string StatementText(const std::vector<StatementLine>& lines, bool html) {
  std::string out;
  for (const StatementLine& line : lines) {
    if (!out.empty() && !html) out += CrLf;
    if (html) {
      std::string label = line.first;
      while (!label.empty() && label.back() == ' ') label.pop_back();
      out += HtmlTrIf("", HtmlTdIf("", label, true) + HtmlTdRightIf(line.second, true), true);
    } else {
      out += line.first;
      out += line.second;
    }
  }
  return out;
}

double RatePercent(double remainder, double y) {
  return y == 0 ? 0.0 : RoundToPlaces(remainder * 100 / y, 5);
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::string MedicareCategoryName(int category) {
  // The names are the captions of the Medicare category lookup list.
  const std::vector<std::string> names = BuiltInCaptions(ltMedCat);
  if (category < 0 || static_cast<std::size_t>(category) >= names.size()) return "";
  return names[static_cast<std::size_t>(category)];
}

bool IsFamilyCategory(int category) {
  return category == TMedSpouseWithDep || category == TMedSpouseWithoutDep ||
         category == TMedSoleParentWithDep || category == TMedFamilySenior || category == TMedFamily;
}

int ResolveMedicareCategory(int year, int category, double spouseSni, double& dependants) {
  if (category != TMedAuto) {
    if ((category == TMedSingle || category == TMedSpouseWithoutDep) && dependants > 0) {
      BumpCounter(1);
      dependants = 0;
    }
    return category;
  }
  if (year >= 1998) return dependants > 0 || spouseSni > 0 ? TMedFamily : TMedSingle;
  if (dependants > 0 && spouseSni > 0) return TMedSpouseWithDep;
  if (dependants > 0) return TMedSoleParentWithDep;
  if (spouseSni > 0) return TMedSpouseWithoutDep;
  return TMedSingle;
}

double FamilyShadingUpperEnd(double levyRate, double shadeIn, double lowerEnd) {
  // The reduction falls as the income rises, so stepping up by 100, 10 and 1
  // from T + 1 ends on the last whole dollar T + 1 + j where it is not
  // negative; j is found directly and settled against the same test.
  const ReductionRates lr = ReductionRatesOf(levyRate, shadeIn);
  const double t = lowerEnd;
  auto passes = [&](double candidate) { return lr.levy * t - lr.difference * (candidate - t) >= 0; };
  // A shading-in rate not above the levy rate leaves no range to end.
  if (!std::isfinite(t) || !(lr.difference > 0) || !passes(t + 1)) return t;
  double j = std::floor((lr.levy * t) / lr.difference - 1);
  if (j < 0) j = 0;
  while (j > 0 && !passes(t + 1 + j)) --j;
  while (passes(t + 2 + j)) ++j;
  return t + 1 + j;
}

TTaxObj::TTaxObj() : block_(&TaxYearBlockFor(kLastTaxYear)) {}

void TTaxObj::SelectYear(int year) { block_ = &TaxYearBlockFor(year); }

bool TTaxObj::Calculate(int year, std::int32_t taxableIncome, TaxResult& result, std::int32_t medicareDays,
                        bool fullYear, bool privateHealth, double dependants, std::int32_t spouseSni,
                        int category, double otherCredits) {
  SelectYear(year);
  const double keptCredits = result.credits;
  result = TaxResult{};
  result.taxableIncome = taxableIncome;
  result.credits = keptCredits;
  auto fail = [&result]() {
    result.statement1 = kTaxCheckInputs;
    result.statement2.clear();
    return false;
  };
  // Counts and amounts below 0 mean nothing here; the form never gives them.
  if (!std::isfinite(dependants) || dependants < 0 || dependants > kMaxDependants ||
      !std::isfinite(otherCredits) || otherCredits < 0 || otherCredits > kMaxCredits || medicareDays < 0 ||
      spouseSni < 0)
    return fail();

  const Calculation calc(*block_, CutPlaces);
  const int yearOfBlock = block_->year;
  double n = dependants;
  const int k = ResolveMedicareCategory(yearOfBlock, category, spouseSni, n);
  const std::int32_t days = fullYear ? 0 : medicareDays;
  const double y = taxableIncome;
  const double s = spouseSni;

  const double gross = calc.GrossTax(y);
  const double flood = calc.FloodLevy(y);
  const double offset = calc.Offset(y);
  Levies levies;
  if (yearOfBlock >= 1998) {
    levies = calc.From1998(k, privateHealth, n, s, y);
    if (days > 0) {
      const double share = calc.PartYear(days);
      levies.levy *= share;
      levies.spouse *= share;
    }
    levies.levy = RoundMoney(levies.levy);
    levies.spouse = RoundMoney(levies.spouse);
  } else {
    levies = calc.Before1998(k, days, n, s, y);
    if (days > 0) {
      const double share = calc.PartYear(days);
      levies.levy *= share;
      levies.spouse *= share;
    }
    levies.levy = calc.Cut(levies.levy);
    levies.spouse = calc.Cut(levies.spouse);
  }
  levies.levy = std::max(0.0, levies.levy);
  levies.spouse = std::max(0.0, levies.spouse);

  // The net assessment: the offset first, then the other credits, each up to what is left.
  const double c = otherCredits;
  const double liabilities = gross + flood + levies.levy;
  const double offsetUsed = std::min(offset, liabilities);
  double remainder = std::max(liabilities - offsetUsed, 0.0);
  const double rateBefore = RatePercent(remainder, y);
  const double creditsUsed = std::min(c, remainder);
  remainder -= creditsUsed;
  const double rateAfter = RatePercent(remainder, y);
  const double applied = offsetUsed + creditsUsed;

  if (!AllFinite({gross, flood, offset, levies.levy, levies.spouse, liabilities, remainder, rateBefore,
                  rateAfter, applied}) ||
      !MoneyFits(liabilities) || !MoneyFits(c) || !MoneyFits(s))
    return fail();

  result.grossTax = gross;
  result.floodLevy = flood;
  result.lowIncomeOffset = offset;
  result.medicareLevy = levies.levy;
  result.spouseMedicareLevy = levies.spouse;
  result.totalCredits = offset + c;
  result.creditsApplied = std::min(result.totalCredits, liabilities);
  result.netAssessment = remainder;

  std::vector<StatementLine> lines;
  lines.reserve(16);
  lines.emplace_back("Taxable Income ", FormatMoney(y));
  lines.emplace_back("Gross Tax ", FormatMoney(gross));
  if (flood > 0) lines.emplace_back("Flood Levy ", FormatMoney(flood));
  lines.emplace_back("Medicare Levy ", FormatMoney(levies.levy));
  if (offset != 0) {
    std::string used = FormatMoney(offsetUsed);
    if (offset > offsetUsed) used += " (used, of " + FormatMoney(offset) + " available)";
    lines.emplace_back("Low Income Tax Offset ", used);
    if (c > 0) {
      std::string allowed = FormatMoney(creditsUsed);
      if (creditsUsed < c) allowed += " (used, of " + FormatMoney(c) + " available)";
      lines.emplace_back("Other Credits allowed ", allowed);
    }
  } else if (c != 0) {
    lines.emplace_back("Credits allowed ", FormatMoney(c));
  }
  lines.emplace_back("Total liabilities ", FormatMoney(liabilities));
  lines.emplace_back("Total credits applied ", FormatMoney(applied));
  lines.emplace_back("* Net Assessment ", FormatMoney(remainder));
  lines.emplace_back("", "(" + FormatMoney(liabilities) + " - " + FormatMoney(applied) + ")");
  // The rate is the assessment over the whole taxable income: an average, not
  // the rate on the next dollar, and labelled so.
  lines.emplace_back(std::string("Average Rate of Tax") + (c > 0 ? " (before Credits)" : "") + " ",
                     FloatToGroupedText(1, rateBefore) + "%");
  if (creditsUsed > 0)
    lines.emplace_back("Average Rate of Tax (after Credits) ", FloatToGroupedText(1, rateAfter) + "%");
  if (levies.spouse > 0) {
    lines.emplace_back("Spouse SNI ", FormatMoney(s));
    lines.emplace_back("Spouse Medicare Levy ", FormatMoney(levies.spouse));
  }

  // The two texts hold 255 characters each (never a split character); the rest is cut.
  const std::string text = StatementText(lines, Html);
  const std::size_t first = Utf8PrefixSize(text, kTaxStatementPart);
  result.statement1 = text.substr(0, first);
  const std::string rest = text.substr(first);
  result.statement2 = rest.substr(0, Utf8PrefixSize(rest, kTaxStatementPart));
  return true;
}

}  // namespace zqt
