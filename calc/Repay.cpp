#include "calc/Repay.h"

#include <algorithm>
#include <cmath>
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
  auto pass = [&] {
    // The repayment dates are checked in every pass, but a warning about them
    // is shown once, not once per adjustment.
    std::string inclusion;
    std::string message;
    DateRangeDays(r.FirstRepay, r.RepayBy, bothEnds || in.IncludeStartDate, bothEnds || in.IncludeEndDate,
                  firstPass, r.RepayFirstDay, r.RepayLastDay, inclusion, message);
    firstPass = false;
    RunPass(engine, r.RepayBy);
  };

  pass();
  if (engine.ReportStop()) return -1;
  // The search keeps the amounts known to be too low and too high with their
  // balances. Until both are known it steps by RepayStep; then it takes the
  // amount where the straight line through the two balances reaches 0 (the
  // balance is nearly straight in the amount), halving the balance of a bound
  // that stays put twice in a row so that the bounds close in from both
  // sides, and the mean when that amount is not strictly between them.
  std::optional<double> tooLow, tooHigh;
  double lowBalance = 0, highBalance = 0;
  int lowKept = 0, highKept = 0;
  for (int i = 0; i < kMaxAdjustments && std::fabs(engine.Balance) > kTolerance; ++i) {
    const double amount = r.REachRepayment;
    const bool under = engine.Balance > kTolerance;
    if (under) {
      tooLow = amount;
      lowBalance = engine.Balance;
      lowKept = 0;
      if (++highKept >= 2) highBalance /= 2;
    } else {
      tooHigh = amount;
      highBalance = engine.Balance;
      highKept = 0;
      if (++lowKept >= 2) lowBalance /= 2;
    }
    // The bounds show as the same cent, so every amount between them does
    // too, and they lie so close that the payments between them differ by
    // less than half a cent all told: the balance does not settle within the
    // tolerance here (it jumps across it between two amounts), and no further
    // adjustment can change the amount found. The last pass stands, as it
    // does when the adjustments run out.
    if (tooLow && tooHigh && RoundMoney(*tooLow) == RoundMoney(*tooHigh) &&
        (*tooHigh - *tooLow) * std::max(1, engine.PaymentDays.Count()) < kTolerance / 2)
      break;
    double next = 0;
    if (tooLow && tooHigh) {
      next = *tooLow + (*tooHigh - *tooLow) * lowBalance / (lowBalance - highBalance);
      if (!(next > *tooLow && next < *tooHigh)) next = (*tooLow + *tooHigh) / 2;
    } else {
      next = amount + RepayStep(engine);
    }
    r.REachRepayment = next;
    engine.ClearLines();
    pass();
    if (engine.ReportStop()) return -1;
  }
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
