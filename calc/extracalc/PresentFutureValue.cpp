#include "calc/extracalc/PresentFutureValue.h"

#include <cmath>

#include "calc/extracalc/Loans.h"
#include "common/dates/Dates.h"
#include "common/text/Html.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

constexpr int kLabelWidth = 27;
// A growth factor beyond this leaves no future value worth showing.
constexpr double kMaxGrowth = 1e16;

std::string Line(const std::string& label, const std::string& value) {
  return PadRight(label, kLabelWidth) + value + CrLf;
}

std::string UnitsText(std::uint16_t units, std::uint8_t periodKind) {
  const char* unit = nullptr;
  switch (periodKind) {
    case pvpWeeks:
      unit = " Week";
      break;
    case pvpMonths:
      unit = " Month";
      break;
    case pvpYears:
      unit = " Year";
      break;
    case pvpDays:
      unit = " Day";
      break;
    default:
      return "Generic period";
  }
  return std::to_string(units) + unit + (units == 1 ? "" : "s");
}

}  // namespace

TPvFvInputs PvFvInputsOf(const TExtraCalcState& s) {
  TPvFvInputs in;
  in.Kind = s.PvFvKind;
  in.Base = s.PvFvBase;
  in.Rate = s.PvFvRate;
  in.Periods = s.PvFvPeriods;
  in.Payment = s.PvFvPayment;
  in.Timing = s.PvFvTiming;
  in.Entry = s.PvFvEntry;
  in.Units = s.PvFvUnits;
  in.First = s.PvFvFirst;
  in.Last = s.PvFvLast;
  in.PeriodKind = s.PvFvPeriodKind;
  return in;
}

std::string PvFvBaseLabel(std::uint8_t kind) {
  return kind == pvkPresentValue ? "Future Value" : "Starting Balance (PV)";
}

std::string PvFvRateLabel(std::uint8_t periodKind) {
  return periodKind == pvpGeneric ? "Percent interest Per Period" : "Percent interest per year";
}

TPvFvResult PresentFutureValue(const TPvFvInputs& in) {
  TPvFvResult r;
  std::string checks;
  if (in.Entry == pveNumberOfPeriods && in.Periods < 1)
    checks += std::string("Number of periods must be >= 1") + CrLf;
  if (in.Entry == pveDateRange && in.Units == 0)
    checks += std::string("Must be at least 1 unit of time") + CrLf;
  if (in.Payment < 0) checks += std::string("Each Payment must be >= 0") + CrLf;
  if (!checks.empty()) {
    r.Text = checks;
    return r;
  }

  const double units = in.Units;
  switch (in.PeriodKind) {
    case pvpWeeks:
      r.RatePerPeriod = in.Rate * units * 7 / 365.25;
      break;
    case pvpMonths:
      r.RatePerPeriod = in.Rate * units / 12;
      break;
    case pvpYears:
      r.RatePerPeriod = in.Rate * units;
      break;
    case pvpDays:
      r.RatePerPeriod = in.Rate * units / 365.25;
      break;
    default:
      r.RatePerPeriod = in.Rate;
  }
  const double i = r.RatePerPeriod / 100;

  if (in.Entry == pveNumberOfPeriods || in.PeriodKind == pvpGeneric) {
    r.Periods = in.Periods;
  }
  if (in.Entry == pveDateRange) {
    // The range counts its days in order, whichever date was entered first.
    double first = in.First, last = in.Last;
    OrderDates(first, last);
    r.Days = DayDiff(true, first, last);
    double perPeriod = 0;
    switch (in.PeriodKind) {
      case pvpWeeks:
        perPeriod = 7 * units;
        break;
      case pvpMonths:
        perPeriod = 30.4375 * units;
        break;
      case pvpYears:
        perPeriod = 365.25 * units;
        break;
      case pvpDays:
        perPeriod = units;
        break;
      default:
        break;
    }
    if (perPeriod > 0) r.Periods = static_cast<std::int64_t>(std::trunc(r.Days / perPeriod));
  }

  const auto n = static_cast<double>(r.Periods);
  const bool future = in.Kind == pvkFutureValue;
  // Growth G = (1 + i)^N and the payments' sum (G - 1) / i for the future
  // value; for the present value the discount 1 / G and the payments'
  // present sum (1 - 1 / G) / i, which stay small where G itself would pass
  // any bound (a century of monthly payments).
  double factor = 1, annuity = n;
  if (i != 0) {
    if (!(i > -1) || !std::isfinite(i)) {
      r.Text = std::string(kCheckInputs) + CrLf;
      return r;
    }
    const double exponent = (future ? n : -n) * std::log1p(i);
    factor = std::exp(exponent);
    annuity = (future ? std::expm1(exponent) : -std::expm1(exponent)) / i;
  }
  if (in.Timing == pvtStartOfPeriod) annuity *= 1 + i;
  r.Value = in.Payment * annuity + in.Base * factor;
  // Growth beyond the bound leaves no future value worth showing; a present
  // value is refused only when it does not fit an amount (a discount too
  // small to hold is no discount left: the payments' sum alone).
  const bool growthOutOfRange = future && !(factor <= kMaxGrowth && factor > 0);
  if (growthOutOfRange || !MoneyFits(r.Value)) {
    r.Value = 0;
    r.Text = std::string(kCheckInputs) + CrLf;
    return r;
  }

  r.Worked = true;
  std::string& t = r.Text;
  t = Line(in.Kind == pvkFutureValue ? "Future Value" : "Present Value", FormatMoney(r.Value));
  t += Line(PvFvBaseLabel(in.Kind), FormatMoney(in.Base));
  t += Line("Period between investments", UnitsText(in.Units, in.PeriodKind));
  if (in.PeriodKind != pvpGeneric) t += Line("Rate per year", PercentText(in.Rate));
  t += Line("Rate per period", PercentText(r.RatePerPeriod));
  if (in.Entry == pveDateRange) {
    double first = in.First, last = in.Last;
    OrderDates(first, last);
    t += Line("Period (" + std::to_string(r.Days) + (r.Days == 1 ? " day)" : " days)"),
              DateStrCentury(first) + " to ");
    t += std::string(kLabelWidth, ' ') + DateStrCentury(last) + CrLf;
  }
  t += Line("Periods/Payments", std::to_string(r.Periods));
  return r;
}

}  // namespace zqt
