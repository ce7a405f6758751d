#include "app/ZopalInputs.h"

#include <utility>

#include "calc/IntObj.h"
#include "calc/RepInt.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "common/text/MyStringList.h"

namespace zqt {
namespace {

// Re-entry guard of ChangePageState, one for the process as the page control's
// own change events may arrive while the handler is still running.
bool g_pageChanging = false;

// Sets a flag for the lifetime of the guard.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

constexpr const char* kDailyInstructions =
    "Interest is calculated daily with optional compounding.\r\n\r\n"
    "1. Click [Calculate]\r\n"
    "2. Click [Report] or down arrow to select output destination.";

constexpr const char* kOtherInstructions =
    "Use this method when you need to specify\r\n"
    "periodic timing of interest and/or compound interest.\r\n\r\n"
    "1. Click [Calculate]\r\n"
    "2. Click [Report] or down arrow to select output destination.";

constexpr const char* kNoRateSelected = "No Rate Selected";

// Flag bit of the window's own text lines in the engine.
constexpr int kTextLineBit = 10;

bool HasUnits(std::uint8_t frequency) { return frequency >= 1 && frequency <= 4; }

}  // namespace

const char kRepayPlanNotice[] =
    "Please note that the formula needed to calculate the exact repayment after allowing for "
    "interest must first apply interest on every repayment date.\r\n\r\n"
    "This has the effect that more frequent payments attract more frequent interest "
    "calculations. As a result more frequent payments will not result in shorter repayment "
    "times.";

std::string DateCaption(TZopalDate date) {
  switch (date) {
    case zdFirstDay:
      return "First day";
    case zdLastDay:
      return "Last day";
    case zdIntSynch:
      return "Apply Interest date";
    case zdComSynch:
      return "Apply Compounding date";
  }
  return {};
}

std::string InvalidDateMessage(std::string_view caption) {
  return std::string(caption) + " is not a valid date.";
}

std::string LateDateMessage(std::string_view caption) {
  return std::string(caption) + " must be before " + DateStrCentury(SafeEncodeDate(9999, 12, 31)) + ".";
}

int UnitsPageOf(std::uint8_t frequency) { return HasUnits(frequency) ? kUnitsDaysPage : kUnitsNonePage; }

std::string UnitsCaptionOf(std::uint8_t frequency) {
  if (!HasUnits(frequency)) return {};
  return NarrativeText(sUnitDays + frequency - 1);
}

TZopalLayout HvIntLayout(int mode, std::uint8_t intStyle, std::uint8_t intFreq, std::uint8_t comFreq) {
  TZopalLayout l;
  const bool dated = mode == cmDaily || mode == cmOther;
  l.DatesVisible = dated;
  l.AdjustVisible = dated && intStyle == rsAdjFileRate;
  l.RateBookVisible = dated;
  l.RatePage = (intStyle == rsFileRate || intStyle == rsAdjFileRate) ? kRateMultiplePage : kRateSinglePage;
  l.ReportTitleVisible = mode != cmAdv;
  l.CalcItemsVisible = true;
  l.CalcDropDown = l.CalcItemsVisible;
  l.CalcItemsEnabled = dated;
  l.RecalcEnabled = mode == cmDaily || mode == cmOther || mode == cmBulk;
  l.DailyBoxesVisible = mode == cmDaily;
  l.IntUnitsPage = UnitsPageOf(intFreq);
  l.IntUnitsCaption = UnitsCaptionOf(intFreq);
  l.ComUnitsPage = UnitsPageOf(comFreq);
  l.ComUnitsCaption = UnitsCaptionOf(comFreq);
  return l;
}

std::string PageInstructions(int page) {
  if (page == kDailyPage) return kDailyInstructions;
  if (page == kOtherPage) return kOtherInstructions;
  return {};
}

std::string RateButtonCaption(const TIntFileImage* image) {
  return image ? image->header.Menu : std::string(kNoRateSelected);
}

TZopalInputs::TZopalInputs(TZopalView& view, TRepInt& engine) : view_(view), engine_(engine) {
  // Until the settings keep them, repayment plans start from the defaults,
  // interest on payment days included, rather than from all zero.
  ResetRepaySettings(intInput_.Repay);
}

int TZopalInputs::CalcMode() const {
  switch (view_.PageIndex()) {
    case kDailyPage:
      return cmDaily;
    case kOtherPage:
      return cmOther;
    default:
      return cmNone;
  }
}

void ControlsToIntInput(const TZopalControls& c, const std::string& rateFile, TIntInput& in) {
  in.Startdate = c.FirstDay;
  in.EndDate = c.LastDay;
  in.IncludeStartDate = c.FirstDayIncluded;
  in.IncludeEndDate = c.LastDayIncluded;
  in.StartPrincipal = c.Principal;
  in.DPY = c.DPY;
  in.SingleIntRate = c.Rate / 100;
  in.IntRateFilename = rateFile;
  in.IntFreq = c.IntFreq;
  in.IntUnits = c.IntUnits;
  in.IntSynchDate = c.IntSynch;
  in.ComFreq = c.ComFreq;
  in.ComUnits = c.ComUnits;
  in.ComSynchDate = c.ComSynch;
  in.IntAlwaysStartdate = c.AlwaysFirstDay;
  in.IntAlwaysEndDate = c.AlwaysLastDay;
}

void TZopalInputs::GatherInputs() {
  if (gathering_) return;
  FlagGuard guard(gathering_);
  const TZopalControls c = view_.Controls();
  TIntInput& in = intInput_;
  in.RateStyle = c.IntStyle;
  // The window only ever adds the adjustment; multiplying is the rate file's business.
  in.RateAdjust.amount = c.FileAdj;
  in.RateAdjust.kind = c.IntStyle == rsAdjFileRate ? raAdd : raNone;
  in.FreqMode = CalcMode() == cmOther;
  // The record keeps the dates as shown; the engine orders them itself.
  ControlsToIntInput(c, rateFile_ ? rateFile_->header.fileName : std::string(), in);
  SwapReversedDates(true);
  in.ComAlwaysStartdate = false;
  in.ComAlwaysEndDate = false;
  in.CompoundStyle = c.Compound;
}

void TZopalInputs::SwapReversedDates(bool showMessage) {
  TZopalControls c = view_.Controls();
  if (!(c.LastDay < c.FirstDay)) return;
  std::swap(c.FirstDay, c.LastDay);
  view_.SetControls(c);
  if (showMessage) MsgInfo(NarrativeText(sDatesSwapped));
}

void TZopalInputs::ClearOutputs() {
  view_.ClearOutputTexts();
  engine_.ClearLines();
}

bool TZopalInputs::CheckDates() {
  const TZopalControls c = view_.Controls();
  auto refuse = [this](TZopalDate date, std::string (*message)(std::string_view) = InvalidDateMessage) {
    ClearOutputs();
    MsgWarning(message(DateCaption(date)));
    view_.FocusDate(date);
    return false;
  };
  // An unreadable or empty First day or Last day would be taken for day 0,
  // 30 December 1899.
  if (view_.DateUnreadable(zdFirstDay) || c.FirstDay == 0) return refuse(zdFirstDay);
  if (view_.DateUnreadable(zdLastDay) || c.LastDay == 0) return refuse(zdLastDay);
  // Interest goes on "on and from" the day after the period: the calendar's
  // last day leaves none, whichever of the two days holds it.
  const double lastCalendarDay = SafeEncodeDate(9999, 12, 31);
  if (c.FirstDay >= lastCalendarDay) return refuse(zdFirstDay, LateDateMessage);
  if (c.LastDay >= lastCalendarDay) return refuse(zdLastDay, LateDateMessage);
  // The synchronising dates count only where they are shown; empty is "none".
  if (CalcMode() == cmOther) {
    if (HasUnits(c.IntFreq) && view_.DateUnreadable(zdIntSynch)) return refuse(zdIntSynch);
    if (HasUnits(c.ComFreq) && view_.DateUnreadable(zdComSynch)) return refuse(zdComSynch);
  }
  return true;
}

void TZopalInputs::CalculateSingle(std::uint8_t repayStyle) {
  if (!CheckDates()) {
    changed_ = true;
    return;
  }
  // However the calculation ends, its inputs count as calculated.
  struct ClearChanged {
    bool& flag;
    ~ClearChanged() { flag = false; }
  } clearChanged{changed_};

  intInput_.Repay.RepayStyle = repayStyle;
  GatherInputs();
  ClearOutputs();
  const CursorGuard busy(crHourGlass);
  // The engine reports its own refusals in message boxes; whatever lines it
  // made are told all the same.
  engine_.Calculate(&intInput_);
  engine_.NarrativeToStrings(&view_.Memo(), StandardNarrativeTemplates(intInput_.CompoundStyle));
}

void TZopalInputs::Recalculate() {
  switch (CalcMode()) {
    case cmDaily:
    case cmOther:
    case cmAdv:
      CalculateSingle(rpNone);
      break;
    default:
      // The bulk table and the price-index face are not offered.
      break;
  }
}

void TZopalInputs::LogModifyPlain() { changed_ = true; }

void TZopalInputs::ConditionalRecalculate() {
  changed_ = true;
  HvInt();
}

void TZopalInputs::IntStyleChange() {
  HvInt();
  changed_ = true;
}

void TZopalInputs::ChangePageState() {
  if (g_pageChanging) return;
  FlagGuard guard(g_pageChanging);
  changed_ = true;
  ClearOutputs();
  ShowInstructions(view_.PageIndex());
  HvInt();
}

void TZopalInputs::SelectPage(int page) {
  ShowInstructions(page);
  view_.SetPageIndex(page);
  HvInt();
}

void TZopalInputs::ShowInstructions(int page) {
  ClearOutputs();
  engine_.ColumnOrder = {rcDescription};
  engine_.AddTextLine(kTextLineBit, PageInstructions(page));
  StringList lines;
  engine_.TextToStrings(lines, false);
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  view_.Memo().SetText(text);
}

void TZopalInputs::HvInt() {
  const TZopalControls c = view_.Controls();
  view_.ApplyLayout(HvIntLayout(CalcMode(), c.IntStyle, c.IntFreq, c.ComFreq));
}

void TZopalInputs::ClearInputs() {
  // A step that fails leaves the rest undone, without a message.
  try {
    TZopalControls c = view_.Controls();
    c.Principal = 0;
    c.FirstDay = Today() - 7;
    c.LastDay = Today();
    view_.SetControls(c);
    SwapReversedDates(false);

    c = view_.Controls();
    c.IntStyle = rsSingleRate;
    c.Rate = 10.0;
    view_.SetControls(c);

    // Each inclusion box recalculates when it is set, so the memo then shows
    // the partly cleared inputs.
    c.FirstDayIncluded = true;
    view_.SetControls(c);
    Recalculate();
    c = view_.Controls();
    c.LastDayIncluded = false;
    view_.SetControls(c);
    Recalculate();

    c = view_.Controls();
    c.IntFreq = 3;
    c.IntUnits = 1;
    c.IntSynch = 0;
    c.ComFreq = 0;
    c.ComUnits = 1;
    c.ComSynch = 0;
    view_.SetControls(c);

    c.AlwaysFirstDay = false;
    c.AlwaysLastDay = true;
    view_.SetControls(c);
    ConditionalRecalculate();

    HvInt();
  } catch (...) {
    return;
  }
  try {
    view_.FocusPrincipal();
  } catch (...) {
  }
}

void TZopalInputs::RecalculateRepay() {
  if (!view_.EditRepayPlan(intInput_.Repay)) return;
  MsgInfo(kRepayPlanNotice);
  CalculateSingle(intInput_.Repay.RepayStyle);
}

void TZopalInputs::SetCurrentRateFile(TIntFileImagePtr image) {
  rateFile_ = std::move(image);
  view_.ShowRateCaption(RateButtonCaption(rateFile_.get()));
  changed_ = true;
}

}  // namespace zqt
