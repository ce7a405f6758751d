#include "calc/IntObj.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "calc/Narrative.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/files/PathMacros.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "common/text/Numbers.h"

namespace zqt {
namespace {

constexpr std::uint8_t kHighestFrequency = fqHalfYearStart;
constexpr std::uint8_t kHighestBasis = yd360;

// A frequency that moves dates; anything else makes no series.
bool MovesDates(std::uint8_t kind) { return kind >= fqNDay && kind <= kHighestFrequency; }

std::string IntText(std::int64_t value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Running amounts (principal, accrued interest, balance) are sums and
// differences of decimal amounts of at most 8 places: cents, and the daily
// interest cut to 8. Binary arithmetic leaves a residue where the decimal
// result is round (37.02 less three payments of 12.34 is 3.6e-15 in binary; a
// last payment of 872.43 on a balance of 872.32 leaves -0.11 less 2e-14), and
// a paid-off debt must not show a balance or draw another payment, nor a
// remainder of -0.10999999 stand for -0.11. So the two amounts are added as
// the whole numbers of cents, or else of 1e-8 units, they stand for, which is
// exact; an amount that is no such decimal (or too large for its units to be
// told apart) falls back to the engine's cut of the binary sum, which drops
// the residue where the result is not far smaller than the amounts.
double Settled(double a, double b) {
  constexpr double kExact = 0x1p52;  // whole numbers below it add exactly
  for (const double units : {100.0, 1e8}) {
    const double ua = std::round(a * units);
    const double ub = std::round(b * units);
    if (std::fabs(ua) < kExact && std::fabs(ub) < kExact && ua / units == a && ub / units == b)
      return (ua + ub) / units;
  }
  return CutDecimals(8, a + b);
}

// Walks a sorted day list alongside the day-by-day walk: each question is
// answered by moving forward, so a whole walk costs one pass over the list.
class DayCursor {
 public:
  explicit DayCursor(const TEventList& list) : days_(list.Days()) {}
  bool At(std::int32_t day) {
    while (pos_ < days_.size() && days_[pos_] < day) ++pos_;
    return pos_ < days_.size() && days_[pos_] == day;
  }
  // The first listed day at or after `day`; past every day when none is left.
  std::int64_t Next(std::int64_t day) {
    while (pos_ < days_.size() && days_[pos_] < day) ++pos_;
    return pos_ < days_.size() ? days_[pos_] : INT64_MAX;
  }

 private:
  const std::vector<std::int32_t>& days_;
  std::size_t pos_ = 0;
};

// Adds every series date inside [first, last] to the list, plus the edge days.
void CollectSeries(TEventList& list, std::uint8_t kind, std::int32_t units, double first, double last,
                   double sync, std::uint8_t firstMode, std::uint8_t lastMode) {
  if (!MovesDates(kind)) return;
  ForEachFrequencyDate(
      kind, units, first, last, sync,
      [&list](double date, double rangeFirst, double rangeLast) {
        if (date >= rangeFirst && date <= rangeLast) list.Add(date);
      },
      firstMode, lastMode);
}

}  // namespace

void AddYearEnds(TEventList& list, int firstYear, int lastYear) {
  for (int y = firstYear; y < lastYear; ++y)
    if (YearLength(y) != YearLength(y + 1)) list.Add(SafeEncodeDate(y, 12, 31));
}

TIntObj::TIntObj() : lineTexts_(std::make_unique<TLineTexts>(Pool)) {}
TIntObj::~TIntObj() = default;

int TIntObj::Calculate(TIntInput* input) {
  if (!input) return -1;
  Input = input;
  passes_ = 0;
  // A basis outside the list would divide every rate by 0 days. The lines of
  // an earlier calculation go too: they do not belong to these parameters.
  if (input->DPY > kHighestBasis) {
    ClearLines();
    MsgWarning("DPY out of bounds.");
    return -1;
  }

  const bool includeFirst = input->FreqMode || input->IncludeStartDate;
  const bool includeLast = input->FreqMode || input->IncludeEndDate;
  // The dates and the effective days are kept apart, so that a single-day
  // period keeps its day whatever the inclusion flags say.
  double first = input->Startdate;
  double last = input->EndDate;
  double effectiveFirst = 0;
  double effectiveLast = 0;
  RangeDays = DateRangeDays(first, last, includeFirst, includeLast, true, effectiveFirst, effectiveLast,
                            InclusionText, RangeMessage);
  input->Startdate = effectiveFirst;
  input->EndDate = effectiveLast;
  WalkFirst = EventFirst = ComFirst = effectiveFirst;
  WalkLast = EventLast = ComLast = effectiveLast;

  if (input->Repay.RepayStyle == rpFindAmount) return SolveRepayAmount(*this);
  if (input->Repay.RepayStyle == rpFindEnd) return SolveRepayEnd(*this);

  CursorGuard hourglass;
  ClearLines();
  if (UsesRateFile() && !LoadEngineRateFile()) return -1;
  ClearEventLists();
  BuildEvents();
  Walk();
  if (ReportStop()) return -1;
  return 0;
}

bool TIntObj::Stop(TWalkStop why) {
  if (stop_ == wsNone) {
    stop_ = why;
    linesAtStop_ = Lines.Count();
  }
  return false;
}

bool TIntObj::WithinBounds(std::initializer_list<double> amounts, std::size_t moreText) {
  for (double a : amounts)
    if (!(std::fabs(a) < 1e50) && !MoneyFits(a)) return Stop(wsTooLarge);  // far below, all fit
  if (Lines.Count() >= MaxLines || !Pool.Within(moreText, MaxTextBytes)) return Stop(wsOutOfMemory);
  return true;
}

bool TIntObj::ReportStop() {
  if (stop_ == wsNone) return false;
  const std::int32_t made = linesAtStop_;
  ClearLines();
  if (stop_ == wsTooLarge)
    MsgWarning("The result is too large to show.");
  else
    MsgWarning("Out of memory after " + IntText(made) + " lines.");
  return true;
}

TIntLine* TIntObj::AddTextLine(int flagBit, std::string_view text) {
  const auto flags =
      (flagBit >= 0 && flagBit < 16) ? static_cast<std::uint16_t>(1u << flagBit) : std::uint16_t{0};
  return AddLine(kTextLine, 0, {}, 0, 0, 0, text, flags, 0);
}

void TIntObj::ClearLines() {
  Lines.Clear();
  Pool.Clear();
  lineTexts_->Clear();
  FootnoteCount = 0;
}

void TIntObj::ReleaseLists() {
  Lines.Release();
  Pool.Release();
  lineTexts_->Release();
  FootnoteCount = 0;
  RateTexts.Release();
  InterestDays.Release();
  YearEndDays.Release();
  DailyCompoundDays.Release();
  CompoundDays.Release();
  RateDays.Release();
  PaymentDays.Release();
  std::string().swap(dailyList_);
}

void TIntObj::ClearEventLists() {
  RateTexts.Clear();
  InterestDays.Clear();
  YearEndDays.Clear();
  DailyCompoundDays.Clear();
  CompoundDays.Clear();
  RateDays.Clear();
  PaymentDays.Clear();
}

void TIntObj::FreeLinesAfter(TIntLine* line) { Lines.FreeAfter(line); }

bool TIntObj::UsesRateFile() const {
  return Input && (Input->RateStyle == rsFileRate || Input->RateStyle == rsAdjFileRate);
}

bool TIntObj::LoadEngineRateFile() {
  const bool wanted = UsesRateFile() && !Input->IntRateFilename.empty();
  // The check looks at the file the loader will open, so a name that holds a
  // path macro is expanded first, and only here: a folder a macro leads to may
  // carry a name that reads like another macro.
  const std::string expanded = wanted ? ExpandPathMacros(MacroList(), Input->IntRateFilename) : std::string();
  // Calculation after calculation reads the same file: the image in hand is
  // kept while the file is the one it was read from, unchanged.
  TRateFileStamp stamp;
  const bool stamped = wanted && stamp.Take(expanded);
  if (stamped && Image && expanded == imageName_ && imageStamp_.StillHolds(stamp)) return true;

  // A new image may take the old one's memory: the ordered tiers go with it.
  rateIndex_ = TRateIndex();
  FreeRateFile(Image);
  imageName_.clear();
  imageStamp_ = TRateFileStamp();
  if (!UsesRateFile()) return false;
  const std::string& name = Input->IntRateFilename;
  if (name.empty()) {
    MsgWarning(NarrativeText(sNoRateSelected));
    return false;
  }
  if (!CheckRateFile(expanded).empty() || !(Image = LoadRateFile(expanded, std::string()))) {
    MsgWarning("Invalid file: <" + name + ">");
    return false;
  }
  // Taken before the file was read: a change made while it was read shows in
  // the next stamp, and the file is read again.
  if (stamped) {
    imageName_ = expanded;
    imageStamp_ = stamp;
  }
  return true;
}

DayRate TIntObj::EngineRate(double day) {
  DayRate r;
  if (UsesRateFile() && Image) {
    if (!rateIndex_.Covers(Image.get())) rateIndex_ = TRateIndex(Image.get());
    r = rateIndex_.RateForDay(Input->RateAdjust, EventFirst, EventLast, day);
  } else if (Input)
    r.rate = Input->SingleIntRate;
  RateTextEntry& entry = RateTextOf(r.rate);
  // A rate is listed once: texts already listed are not looked up again.
  if (!entry.listed || entry.listGeneration != RateTexts.Generation()) {
    RateTexts.Add(entry.text);
    entry.listed = true;
    entry.listGeneration = RateTexts.Generation();
  }
  return r;
}

TIntObj::RateTextEntry& TIntObj::RateTextOf(double rate) {
  // A rate file holds a few distinct rates, met again and again; the texts
  // are kept by the rate's bits (so -0 and 0 stay apart, as their texts do).
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof rate);
  std::memcpy(&bits, &rate, sizeof bits);
  // A line asks for the rate its day's look-up asked for just before.
  for (int i = 0; i < 2; ++i)
    if (lastRateTextOf_[i] && bits == lastRateBits_[i]) return *lastRateTextOf_[i];
  auto it = rateTexts_.find(bits);
  if (it == rateTexts_.end()) {
    if (rateTexts_.size() >= 4096) {
      rateTexts_.clear();
      lastRateTextOf_[0] = lastRateTextOf_[1] = nullptr;
    }
    it = rateTexts_.emplace(bits, RateTextEntry{FloatToGroupedText(6, rate)}).first;
  }
  lastRateBits_[1] = lastRateBits_[0];
  lastRateTextOf_[1] = lastRateTextOf_[0];
  lastRateBits_[0] = bits;
  lastRateTextOf_[0] = &it->second;
  return it->second;
}

TIntLine* TIntObj::AddLine(std::uint8_t kind, std::int32_t days, std::string_view comment, double payment,
                           double rate, double amount, std::string_view tmpl, std::uint16_t flags,
                           double day) {
  return MakeLine(kind, days, comment, payment, rate, amount, tmpl, 0, flags, day, nullptr, nullptr);
}

TIntLine* TIntObj::AddTextIdLine(std::uint8_t kind, std::int32_t days, std::string_view comment, double rate,
                                 double amount, int textId, std::uint16_t flags, double day) {
  return MakeLine(kind, days, comment, 0, rate, amount, NarrativeText(textId), textId, flags, day, nullptr,
                  nullptr);
}

TIntLine* TIntObj::MakeLine(std::uint8_t kind, std::int32_t days, std::string_view comment, double payment,
                            double rate, double amount, std::string_view tmpl, int textId,
                            std::uint16_t flags, double day, const double* openPrincipal,
                            const std::string* footnoteText) {
  // A line is made only when every amount on it can be shown and the result
  // stays within its bounds; otherwise the walk stops here.
  if (!WithinBounds({amount, payment, Balance, PrevBalance, Accrued, Principal,
                     openPrincipal ? *openPrincipal : OpenPrincipal},
                    footnoteText ? footnoteText->size() : 0))
    return nullptr;
  TIntLine* line = nullptr;
  try {
    line = Lines.Make();
    line->Kind = kind;
    line->Flags = flags;
    line->LineNo = Lines.Count();
    line->Day = DateToInt(day);
    line->Days = days;
    line->Comment = lastComment_ = Pool.CountString(comment, lastComment_);
    line->PrevBalance = PrevBalance;
    line->Payment = payment;
    // The rate's text is counted again at the index it was given in this pool.
    RateTextEntry& rateText = RateTextOf(rate);
    if (rateText.poolIndex >= 0 && rateText.poolGeneration == Pool.Generation()) {
      Pool.CountAgain(rateText.poolIndex);
    } else {
      rateText.poolIndex = Pool.CountString(rateText.text);
      rateText.poolGeneration = Pool.Generation();
    }
    line->RateText = rateText.poolIndex;
    line->Amount = amount;
    line->Balance = Balance;
    line->Accrued = Accrued;
    line->OpenPrincipal = openPrincipal ? *openPrincipal : OpenPrincipal;
    line->Principal = Principal;
    if (footnoteText) {
      line->IntFootnote = ++FootnoteCount;
      line->IntFootnoteText = Pool.CountString(*footnoteText);
    }
  } catch (const std::bad_alloc&) {
    if (line) Lines.DropUnlinked(line);
    MsgWarning("Out of memory after " + IntText(Lines.Count()) + " lines.");
    return nullptr;
  }
  PrevBalance = Balance;
  try {
    // Within a walk the program's line texts are made when first read.
    const std::int32_t later = walking_ && textId != 0 && Input
                                   ? lineTexts_->Defer(Pool, textId, DaysPerYearOf(line->Day), *line)
                                   : -1;
    if (later >= 0) {
      line->Text = later;
    } else {
      ReplaceTokensInto(lineText_, *this, tmpl, line);
      line->Text = lastLineText_ = Pool.CountString(lineText_, lastLineText_);
    }
  } catch (...) {
    MsgWarning("GetTextIndex...");
  }
  Lines.LinkLast(line);
  return line;
}

void TIntObj::Totals() {
  DaysCounted = 0;
  TotalInterest = 0;
  Balance = 0;
  // A payment line reports the days since the last interest day, which the
  // next interest line reports again: those days count once, with the
  // interest line, or with the last payment line when no interest line
  // follows (a walk that ends on payments).
  std::int32_t daysAfterInterest = 0;
  for (const TIntLine* l = Lines.First(); l; l = l->Next) {
    if (l->Kind != kCalcLine) continue;
    if (l->Flags & (lfInterest | lfDailyCompound)) {
      DaysCounted += l->Days;
      daysAfterInterest = 0;
    } else if (l->Flags & lfPayment) {
      daysAfterInterest = l->Days;
    }
    TotalInterest += l->Amount;
    Balance = l->Balance;
  }
  DaysCounted += daysAfterInterest;
  AddLine(kTextLine, DaysCounted, {}, 0, 0, TotalInterest, NarrativeText(sTotalLine), lfTotal, 0);
}

void TIntObj::BuildEvents() {
  if (!Input) return;
  const TIntInput& in = *Input;
  const bool dailyCompounding = !in.FreqMode && in.CompoundStyle != csNo;
  // The list a stretch ends in: interest days, or the days that end a stretch
  // of daily compounding. The compound style belongs to the Daily page; on
  // the Other page stretches always end in interest days. With "No Interest"
  // nothing makes interest days but the repayment plan.
  TEventList* stretchEnds = dailyCompounding ? &DailyCompoundDays : &InterestDays;

  if (in.FreqMode) {
    if (MovesDates(in.IntFreq)) {
      CollectSeries(InterestDays, in.IntFreq, in.IntUnits, EventFirst, EventLast, in.IntSynchDate,
                    in.IntAlwaysStartdate ? kEdgeRangeDay : kEdgeNothing,
                    in.IntAlwaysEndDate ? kEdgeRangeDay : kEdgeNothing);
      CollectSeries(CompoundDays, in.ComFreq, in.ComUnits, ComFirst, ComLast, in.ComSynchDate,
                    in.ComAlwaysStartdate ? kEdgeRangeDay : kEdgeNothing,
                    in.ComAlwaysEndDate ? kEdgeRangeDay : kEdgeNothing);
    } else {
      MsgWarning(NarrativeText(sNoInterest));
      stretchEnds = nullptr;
    }
  } else {
    stretchEnds->Add(EventLast);
  }

  if (in.DPY == ydCalYr) {
    const int firstYear = YearOfDate(EventFirst);
    const int lastYear = YearOfDate(EventLast);
    if (stretchEnds) AddYearEnds(*stretchEnds, firstYear, lastYear);
    AddYearEnds(YearEndDays, firstYear, lastYear);
  }

  const std::uint8_t repayStyle = in.Repay.RepayStyle;
  if (repayStyle == rpFindAmount || repayStyle == rpFindEnd) {
    CollectSeries(PaymentDays, in.Repay.RepayFreq, in.Repay.RepUnits, in.Repay.RepayFirstDay,
                  in.Repay.RepayLastDay, in.Repay.FirstRepay, kEdgeRangeDay, kEdgeRangeDay);
    for (std::int32_t day : PaymentDays.Days()) {
      if (in.Repay.RCalcIntOnRepayDates) InterestDays.Add(day);
      if (in.Repay.RCalcComOnRepayDates) CompoundDays.Add(day);
    }
  }

  if (UsesRateFile() && Image) {
    const double first = std::trunc(EventFirst);
    const double last = std::trunc(EventLast);
    RateDays.Add(first);
    const TRateRule rule = RateRuleOf(Image->header.rateRule);
    if (rule.kind == rrFloating) {
      // Interest is worked out at the old rate up to the day before a tier.
      for (const InterestTier& tier : Image->tiers) {
        if (!std::isfinite(tier.DFrom)) continue;
        const double from = std::trunc(tier.DFrom);
        const double before = from - 1;
        if (before >= first && before < last) {
          if (stretchEnds) stretchEnds->Add(before);
          RateDays.Add(from);
        }
      }
    } else if (rule.kind == rrYearlyFriday) {
      double step = first;
      for (;;) {
        const double next = AddYears(step, 1);
        if (next <= step || next > last) break;
        RateDays.Add(next);
        if (stretchEnds) stretchEnds->Add(next - 1);
        step = next;
      }
    }
  }
}

double TIntObj::Walk() {
  const double start = Input ? Input->StartPrincipal : 0.0;
  Principal = OpenPrincipal = Balance = PrevBalance = start;
  Accrued = TotalInterest = InterestPaid = TotalPaid = 0;
  DaysCounted = 0;
  walkDays_ = 0;
  firstRateLine_ = true;
  stop_ = wsNone;
  ++passes_;
  CurRate = 0;
  CurComment.clear();
  lineTexts_->StartWalk();
  // Lines made outside a walk have their texts made at once.
  struct Walking {
    bool& flag;
    explicit Walking(bool& f) : flag(f) { flag = true; }
    ~Walking() { flag = false; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
  } walking(walking_);

  if (Input && std::isfinite(WalkFirst) && std::isfinite(WalkLast)) {
    const std::int32_t first = DateToInt(WalkFirst);
    const std::int32_t last = DateToInt(WalkLast);
    DayCursor rateDays(RateDays), yearEnds(YearEndDays), interestDays(InterestDays),
        compoundDays(CompoundDays), dailyDays(DailyCompoundDays), paymentDays(PaymentDays);
    const std::string& compounded = NarrativeText(sCompoundedLine);

    for (std::int32_t day = first; day <= last && day >= first; ++day) {
      // Days without an event only count: the walk goes straight to the next
      // day that has one (a year end's event falls on the day after it).
      std::int64_t next = std::min({rateDays.Next(day), interestDays.Next(day), compoundDays.Next(day),
                                    dailyDays.Next(day), paymentDays.Next(day)});
      const std::int64_t yearEnd = yearEnds.Next(std::int64_t{day} - 1);
      if (yearEnd != INT64_MAX) next = std::min(next, yearEnd + 1);
      if (next > day) {
        const std::int64_t until = std::min(next, std::int64_t{last} + 1);
        walkDays_ += static_cast<std::int32_t>(until - day);
        Principal = OpenPrincipal;
        if (until > last) break;
        day = static_cast<std::int32_t>(until);
      }
      ++walkDays_;
      Principal = OpenPrincipal;

      if (rateDays.At(day)) {
        TakeRateOf(day);
        AddTextIdLine(kCalcLine, 0, CurComment, CurRate, 0,
                      firstRateLine_ ? sRateStartedLine : sRateChangeLine, lfRate, day);
        firstRateLine_ = false;
      }
      if (yearEnds.At(day - 1)) {
        AddLine(kCalcLine, 0, CurComment, 0, CurRate, 0,
                "Days per year changed to " + IntText(YearLength(YearOfDate(day))), lfDpyChanged, day);
      }
      if (interestDays.At(day)) ApplyInterest(day);
      if (compoundDays.At(day)) {
        Principal = Settled(Principal, Accrued);
        Accrued = 0;
        AddLine(kCalcLine, 0, {}, 0, 0, 0, compounded, lfCompounded, day);
      }
      if (dailyDays.At(day)) CompoundDaily(day);
      if (paymentDays.At(day)) ApplyPayment(day);

      OpenPrincipal = Principal;
      if (day == INT32_MAX || stop_ != wsNone) break;
    }
  }
  if (stop_ != wsNone) return TotalInterest;
  Totals();
  return TotalInterest;
}

void TIntObj::TakeRateOf(std::int32_t day) {
  DayRate r = EngineRate(day);
  CurRate = r.rate;
  CurComment = std::move(r.comment);
}

double TIntObj::DaysPerYearOf(std::int32_t day) {
  const auto basis = static_cast<TY2D>(Input->DPY);
  if (basis != ydCalYr) return DaysPerYearOn(basis, day);
  if (day >= yearFirst_ && day <= yearLast_) return yearDays_;
  const double days = DaysPerYearOn(basis, day);
  // The year's first and last day hold the year in which its length holds.
  const int year = YearOfDate(day);
  const double first = SafeEncodeDate(year, 1, 1);
  const double last = SafeEncodeDate(year, 12, 31);
  if (first <= day && day <= last && days == YearLength(year)) {
    yearFirst_ = first;
    yearLast_ = last;
    yearDays_ = days;
  }
  return days;
}

double TIntObj::CurrentDailyRate(std::int32_t day) { return CutQuotient(DaysPerYearOf(day), CurRate); }

void TIntObj::ApplyInterest(std::int32_t day) {
  const std::int32_t n = walkDays_;
  TakeRateOf(day);
  const double dailyRate = CurrentDailyRate(day);

  double interest = 0;
  int tmpl = sInterestLine;
  std::uint16_t flags = lfInterest;
  if (OpenPrincipal > 0) {
    interest = CutDecimals(2, OpenPrincipal * dailyRate * n);
    if (YearEndDays.Contains(day) && n == YearLength(YearOfDate(day))) {
      // A whole calendar year since the last application: a year's interest.
      interest = CutDecimals(2, OpenPrincipal * CurRate);
      tmpl = sWholeYearLine;
      flags |= lfWholeYear;
    }
  }
  Accrued = Settled(Accrued, interest);
  DaysCounted += n;
  TotalInterest += interest;
  Balance = Settled(Accrued, Principal);
  AddTextIdLine(kCalcLine, n, CurComment, CurRate, interest, tmpl, flags, day);
  walkDays_ = 0;
}

void TIntObj::CompoundDaily(std::int32_t day) {
  const std::int32_t n = walkDays_;
  TakeRateOf(day);
  const double dailyRate = CurrentDailyRate(day);
  const double principalBefore = Principal;
  const bool rounded = Input->CompoundStyle == csRounded;

  // A day's interest is cut to 8 decimals (to cents in the rounded style), so
  // it is a whole number of 1e-8 units. Added up as binary fractions those
  // amounts drift below their decimal value over a stretch, and cutting a
  // drifted sum to cents would lose a cent (30 days of $0.27 would give $8.09).
  // The stretch counts whole units instead, which add exactly, and
  // the principal is formed from that count: the first day's step adds the
  // interest accrued before the stretch, every step adds the day's interest.
  constexpr double kUnitsPerDollar = 1e8;
  const double base = Principal + Accrued;
  double units = 0;  // whole numbers, exact in a double up to 2^53
  dailyList_.clear();
  // An entry is a date, a blank and an amount, with "; " between entries.
  if (n > 0) dailyList_.reserve(static_cast<std::size_t>(n) * 26);
  for (std::int32_t k = 0; k < n; ++k) {
    double dayInterest = OpenPrincipal > 0 ? CutDecimals(8, dailyRate * OpenPrincipal) : 0.0;
    if (rounded) dayInterest = CutDecimals(2, dayInterest);
    if (dayInterest != 0) {
      if (!MoneyFits(OpenPrincipal)) {
        Stop(wsTooLarge);
        break;
      }
      if (!Pool.Within(dailyList_.size(), MaxTextBytes)) {
        Stop(wsOutOfMemory);
        break;
      }
      if (!dailyList_.empty()) dailyList_ += "; ";
      AppendDateStr(dailyList_, static_cast<double>(day) - n + 1 + k);
      dailyList_ += ' ';
      AppendMoney(dailyList_, OpenPrincipal);
    }
    // Reads back the whole number of units the cut amount stands for; the
    // amount itself is not changed.
    units += std::round(dayInterest * kUnitsPerDollar);
    Principal = base + units / kUnitsPerDollar;
    OpenPrincipal = Principal;
    DaysCounted += 1;
  }
  if (stop_ != wsNone) {
    walkDays_ = 0;
    return;
  }
  if (n > 0) Accrued = 0;
  const double interest = CutDecimals(2, units / kUnitsPerDollar);
  TotalInterest += interest;
  Principal = CutDecimals(2, Principal);
  OpenPrincipal = Principal;
  // The balance is the principal carried forward, so that the amount owing is
  // always principal plus interest to the cent.
  Balance = Settled(Principal, Accrued);
  MakeLine(kCalcLine, n, CurComment, 0, CurRate, interest, NarrativeText(sDailyCompoundLine),
           sDailyCompoundLine, lfDailyCompound, day, &principalBefore, &dailyList_);
  walkDays_ = 0;
}

void TIntObj::ApplyPayment(std::int32_t day) {
  const TRepayParams& repay = Input->Repay;
  // A payment is money: it deducts the cents its line shows.
  double payment = RoundMoney(repay.REachRepayment);
  if (repay.RepayStyle == rpFindEnd && payment > Balance) payment = Balance;

  const std::string& paymentWord = NarrativeText(sPaymentWord);
  const std::string& interestWord = NarrativeText(sInterestWord);
  const std::string& principalWord = NarrativeText(sPrincipalWord);
  double interestPart = 0;
  double principalPart = 0;
  std::string text = paymentWord + " " + FormatMoney(payment) + " (";
  if (Accrued > 0 && Accrued >= payment) {
    interestPart = payment;
    text += interestWord + " " + FormatMoney(payment) + ")";
  } else if (Accrued > 0) {
    interestPart = Accrued;
    principalPart = Settled(payment, -Accrued);
    text += interestWord + " " + FormatMoney(interestPart) + " " + principalWord + " " +
            FormatMoney(principalPart) + ")";
  } else {
    principalPart = payment;
    text += principalWord + " " + FormatMoney(payment) + ")";
  }
  Accrued = Settled(Accrued, -interestPart);
  InterestPaid += interestPart;
  Principal = Settled(Principal, -principalPart);
  TotalPaid += payment;
  Balance = Settled(Accrued, Principal);
  AddLine(kCalcLine, walkDays_, CurComment, payment, CurRate, 0, text, lfPayment, day);
}

}  // namespace zqt
