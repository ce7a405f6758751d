#include "calc/Repay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "common/text/CursorStack.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/files/IniHelpers.h"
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
  ok = IniRWByteInRange(ini, section, "RepayStyle", reading, d.RepayStyle, p.RepayStyle, rpNone,
                        rpFindEnd) && ok;
  ok = IniRWFloat(ini, section, "REachRepayment", reading, d.REachRepayment, p.REachRepayment) && ok;
  ok = IniRWFloat(ini, section, "ReduceToAmt", reading, d.ReduceToAmt, p.ReduceToAmt) && ok;
  ok = IniRWByteInRange(ini, section, "RepayFreq", reading, d.RepayFreq, p.RepayFreq, fqNone,
                        fqEndApril) && ok;
  ok = IniRWInt(ini, section, "RepUnits", reading, d.RepUnits, p.RepUnits) && ok;
  ok = IniRWBool(ini, section, "RCalcIntOnRepayDates", reading, d.RCalcIntOnRepayDates,
                 p.RCalcIntOnRepayDates) && ok;
  ok = IniRWBool(ini, section, "RCalcComOnRepayDates", reading, d.RCalcComOnRepayDates,
                 p.RCalcComOnRepayDates) && ok;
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
    auto it = std::find_if(amounts.begin(), amounts.end(),
                           [l](const auto& a) { return a.first == l->Payment; });
    if (it == amounts.end()) amounts.emplace_back(l->Payment, 1);
    else ++it->second;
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
    DateRangeDays(r.FirstRepay, r.RepayBy, bothEnds || in.IncludeStartDate,
                  bothEnds || in.IncludeEndDate, firstPass, r.RepayFirstDay, r.RepayLastDay,
                  inclusion, message);
    firstPass = false;
    RunPass(engine, r.RepayBy);
  };

  pass();
  std::optional<double> tooLow;
  std::optional<double> tooHigh;
  for (int i = 0; i < kMaxAdjustments && std::fabs(engine.Balance) > kTolerance; ++i) {
    double amount = r.REachRepayment;
    if (engine.Balance > kTolerance) {
      tooLow = amount;
      amount = tooHigh ? (*tooLow + *tooHigh) / 2 : amount + RepayStep(engine);
    } else {
      tooHigh = amount;
      amount = tooLow ? (*tooLow + *tooHigh) / 2 : amount + RepayStep(engine);
    }
    r.REachRepayment = amount;
    engine.ClearLines();
    pass();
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

void RegisterRepaySolvers() { SetRepaySolvers(&SolveRepayAmount, &SolveRepayEnd); }

}  // namespace zqt
