#include "calc/Repay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/files/IniHelpers.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "common/text/Numbers.h"

namespace zqt {
namespace {

constexpr double kTolerance = 0.01;
constexpr int kMaxAdjustments = 50;
constexpr int kEndTries = 10;
constexpr double kDaysPerTry = 1826.25;  // five years

// Sets the ranges of a pass: the event (and compounding) range ends on the
// repayment end in frequency mode, and the walk covers both the period and the
// payments.
void SetPassRanges(TIntObj& engine, double repayEnd) {
  const TIntInput& in = *engine.Input;
  engine.EventFirst = engine.ComFirst = in.Startdate;
  if (in.FreqMode) {
    engine.EventLast = engine.ComLast = repayEnd;
  } else {
    engine.EventLast = in.EndDate;
  }
  engine.WalkFirst = std::min(in.Startdate, in.Repay.FirstRepay);
  engine.WalkLast = std::max(in.EndDate, repayEnd);
}

void RunPass(TIntObj& engine, double repayEnd) {
  engine.ClearLines();
  engine.ClearEventLists();
  SetPassRanges(engine, repayEnd);
  engine.BuildEvents();
  engine.Walk();
}

// The total line gets the payments behind its text; without payments the
// brackets stand empty.
void AddSummaryToTotal(TIntObj& engine) {
  const std::string summary = PaymentsSummary(engine);
  TIntLine* total = nullptr;
  for (TIntLine* l = engine.Lines.First(); l; l = l->Next)
    if (l->Flags & lfTotal) total = l;
  if (!total) return;
  total->Text = engine.Pool.CountString(engine.Pool.Text(total->Text) + " (" + summary + ")");
}

}  // namespace

void ResetRepaySettings(TRepayParams& params) {
  params = TRepayParams{};
  const double today = Today();
  params.FirstRepay = today + 7;
  params.RepayBy = today + 112;
  params.RepayStyle = rpNone;
  params.REachRepayment = 100.0;
  params.RepayFreq = fqNWeek;
  params.RepUnits = 2;
  params.ReduceToAmt = 0;
  params.RCalcIntOnRepayDates = true;
  params.RCalcComOnRepayDates = false;
}

bool RWRepaySettings(IniFile& ini, std::string_view section, TIntInput& input, bool reading) {
  TRepayParams& p = input.Repay;
  if (reading) ResetRepaySettings(p);
  // When reading, every key's default is the value the reset gave.
  const TRepayParams d = p;
  bool ok = true;
  ok = IniRWDate(ini, section, "FirstRepay", reading, d.FirstRepay, p.FirstRepay) && ok;
  ok = IniRWDate(ini, section, "RepayBy", reading, d.RepayBy, p.RepayBy) && ok;
  ok = IniRWByteInRange(ini, section, "RepayStyle", reading, d.RepayStyle, p.RepayStyle, rpNone, rpFindEnd) &&
       ok;
  ok = IniRWFloat(ini, section, "REachRepayment", reading, d.REachRepayment, p.REachRepayment) && ok;
  ok = IniRWFloat(ini, section, "ReduceToAmt", reading, d.ReduceToAmt, p.ReduceToAmt) && ok;
  ok = IniRWByteInRange(ini, section, "RepayFreq", reading, d.RepayFreq, p.RepayFreq, fqNone, fqEndApril) &&
       ok;
  ok = IniRWInt(ini, section, "RepUnits", reading, d.RepUnits, p.RepUnits) && ok;
  ok = IniRWBool(ini, section, "RCalcIntOnRepayDates", reading, d.RCalcIntOnRepayDates,
                 p.RCalcIntOnRepayDates) &&
       ok;
  ok = IniRWBool(ini, section, "RCalcComOnRepayDates", reading, d.RCalcComOnRepayDates,
                 p.RCalcComOnRepayDates) &&
       ok;
  return ok;
}

double RepayStep(const TIntObj& engine) {
  const std::int32_t days = engine.PaymentDays.Count();
  if (days <= 0) return 0;
  return CutDecimals(2, engine.Balance / days);
}

bool TrimAfterPaidOff(TIntObj& engine) {
  if (!engine.Input) return false;
  const double target = engine.Input->Repay.ReduceToAmt;
  for (TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    if (l->Kind == kCalcLine && l->Balance <= target) {
      l->Flags |= lfPaidOff;
      engine.FreeLinesAfter(l);
      return true;
    }
  }
  return false;
}

std::string PaymentsSummary(const TIntObj& engine) {
  std::vector<std::pair<double, int>> amounts;  // in order of first appearance
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    if (!(l->Flags & lfPayment)) continue;
    auto it =
        std::find_if(amounts.begin(), amounts.end(), [l](const auto& a) { return a.first == l->Payment; });
    if (it == amounts.end())
      amounts.emplace_back(l->Payment, 1);
    else
      ++it->second;
  }
  if (amounts.empty()) return {};
  std::string text = "Payments: ";
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(amounts[i].second) + " x " + FormatMoney(amounts[i].first);
  }
  return text;
}

int SolveRepayAmount(TIntObj& engine) {
  if (!engine.Input) return -1;
  TIntInput& in = *engine.Input;
  TRepayParams& r = in.Repay;
  CursorGuard hourglass;
  engine.ClearLines();
  // Without its rates no pass can run; saying so beats an empty result.
  if (engine.UsesRateFile() && !engine.LoadEngineRateFile()) return -1;

  r.REachRepayment = 0;
  if (!(r.FirstRepay > 0)) r.FirstRepay = Today();
  r.RepayLastDay = r.RepayBy;
  const bool bothEnds = in.FreqMode;
  bool firstPass = true;
  std::int64_t passed = 0;  // the amount of the last pass, in cents
  // A pass with every payment `cents`; false when the walk stopped short.
  auto passAt = [&](std::int64_t cents) {
    r.REachRepayment = static_cast<double>(cents) / 100;
    passed = cents;
    engine.ClearLines();
    // The repayment dates are checked in every pass, but a warning about them
    // is shown once, not once per adjustment.
    std::string inclusion;
    std::string message;
    DateRangeDays(r.FirstRepay, r.RepayBy, bothEnds || in.IncludeStartDate, bothEnds || in.IncludeEndDate,
                  firstPass, r.RepayFirstDay, r.RepayLastDay, inclusion, message);
    firstPass = false;
    RunPass(engine, r.RepayBy);
    return !engine.ReportStop();
  };

  if (!passAt(0)) return -1;
  // Nothing is owed on the last day without payments, or there are no
  // payment days to share the debt: no amount is needed, or none can help.
  if (engine.Balance <= kTolerance || engine.PaymentDays.Count() <= 0) {
    AddSummaryToTotal(engine);
    return 0;
  }

  // A payment is money, so the amount searched for is a whole number of
  // cents: the smallest one whose final balance (the balance the pass ends
  // with, which the total line shows) is at most the tolerance. The debt is
  // then cleared, and what the last cent overpays shows as a negative final
  // balance instead of being hidden in a fraction of a cent.
  //
  // Why bracketing finds that smallest cent: let B(c) be the final balance of
  // a pass in which every payment is c cents. A payment takes accrued interest
  // first and then principal, so a larger one leaves neither more accrued
  // interest nor more principal behind it; every later amount of interest is
  // cut from a principal no larger, compounding adds accrued interest no
  // larger, and a cut never reverses the order of two amounts. So B never
  // rises as c rises (at rates of 0 or more), and the cents whose B is within
  // the tolerance are every cent from the answer on. Any pair lo < hi with
  // B(lo) above the tolerance and B(hi) within it holds the answer in
  // (lo, hi]; each adjustment tries a cent strictly between them and keeps it
  // as the new lo or hi, until hi = lo + 1 and hi is the answer.
  //
  // The cent to try: first the step (the balance shared over the payment
  // days). After a try found too low, the amount where the line through the
  // last two too-low balances reaches the tolerance: while every payment is
  // owed in full the balance is straight in the amount, and the too-low side
  // is where the answer's neighbour lies. Before anything clears the debt
  // that line may reach at most four times as far on as the last move;
  // afterwards it is kept between the bounds. After a try found an amount
  // that clears, the amount where the line through the two bounds' balances
  // reaches the tolerance, the balance of a bound kept twice in a row
  // counting half (so that both bounds close in: the Illinois rule).
  constexpr std::int64_t kMaxCents = 100'000'000'000'000'000;  // far beyond what can be shown
  struct Probe {
    std::int64_t cents;
    double balance;
  };
  Probe lo{0, engine.Balance};
  std::optional<Probe> below;  // the too-low amount before lo, while nothing clears
  std::optional<Probe> hi;
  double loWeight = 1;
  double hiWeight = 1;
  int loKept = 0;
  int hiKept = 0;
  bool lastLow = true;
  // Three tries in a row that did not halve the bounds' distance are followed
  // by the middle, so that the search ends within a few tries per halving
  // however the balance bends.
  std::int64_t halvedWidth = 0;
  int sinceHalved = 0;
  for (int i = 0; i < kMaxAdjustments && !(hi && hi->cents - lo.cents <= 1); ++i) {
    const auto low = static_cast<double>(lo.cents);
    const double fall =
        below && lastLow ? (below->balance - lo.balance) / (low - static_cast<double>(below->cents)) : 0;
    double aim = 0;
    double top = static_cast<double>(kMaxCents);
    if (hi) {
      top = static_cast<double>(hi->cents - 1);
      const double over = (lo.balance - kTolerance) * loWeight;
      const double under = (hi->balance - kTolerance) * hiWeight;
      if (sinceHalved >= 3)
        aim = low + static_cast<double>((hi->cents - lo.cents) / 2);
      else if (fall > 0)
        aim = low + (lo.balance - kTolerance) / fall;
      else
        aim = low + static_cast<double>(hi->cents - lo.cents) * over / (over - under);
    } else if (below) {
      top = low + 4 * (low - static_cast<double>(below->cents));
      aim = fall > 0 ? low + (lo.balance - kTolerance) / fall : top;
    } else {
      aim = low + std::max(1.0, std::round(RepayStep(engine) * 100));
    }
    aim = std::clamp(std::ceil(aim), low + 1, std::max(low + 1, top));
    const std::int64_t next =
        aim >= static_cast<double>(kMaxCents) ? kMaxCents : static_cast<std::int64_t>(aim);
    if (next <= lo.cents) break;  // as far as amounts go
    if (!passAt(next)) return -1;
    const Probe tried{next, engine.Balance};
    lastLow = tried.balance > kTolerance;
    if (lastLow) {
      below = lo;
      lo = tried;
      loWeight = 1;
      loKept = 0;
      if (hi && ++hiKept >= 2) hiWeight /= 2;
    } else {
      hi = tried;
      hiWeight = 1;
      hiKept = 0;
      if (++loKept >= 2) loWeight /= 2;
    }
    if (hi) {
      const std::int64_t width = hi->cents - lo.cents;
      if (halvedWidth == 0 || width * 2 <= halvedWidth) {
        halvedWidth = width;
        sinceHalved = 0;
      } else {
        ++sinceHalved;
      }
    }
  }
  // The lines that stand are those of the answer; when the adjustments ran
  // out before any amount cleared the debt, those of the last pass.
  if (hi && passed != hi->cents && !passAt(hi->cents)) return -1;
  AddSummaryToTotal(engine);
  return 0;
}

int SolveRepayEnd(TIntObj& engine) {
  if (!engine.Input) return -1;
  TIntInput& in = *engine.Input;
  TRepayParams& r = in.Repay;
  // The lines of an earlier calculation must not stand beside these parameters.
  engine.ClearLines();
  if (engine.UsesRateFile() && !engine.LoadEngineRateFile()) return -1;

  r.RepayFirstDay = r.FirstRepay;
  bool found = false;
  for (int n = 1; n <= kEndTries && !found; ++n) {
    CursorGuard hourglass;
    r.RepayLastDay = r.FirstRepay + std::trunc(n * kDaysPerTry);
    if (in.EndDate > r.RepayLastDay) r.RepayLastDay = in.EndDate;
    RunPass(engine, r.RepayLastDay);
    if (engine.ReportStop()) return -1;
    found = TrimAfterPaidOff(engine);
  }
  if (!found) {
    MsgWarning("Stopped calculating.\r\nNo end even after 50 years.");
    return -1;
  }
  engine.Totals();
  AddSummaryToTotal(engine);
  return 0;
}

}  // namespace zqt
