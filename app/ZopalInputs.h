// The main window's Interest face without the widgets: what the window decides
// when the user works its inputs. TZopalInputs gathers the input controls into
// the calculation parameters (TIntInput) it owns, keeps the inputs in order
// (reversed dates are swapped), runs a calculation on the report engine and
// renders its narrative into the result memo, keeps the changed flag that the
// report command consults, shows the page instructions, lays the face out
// (which inputs show for the chosen page, rate style and frequencies), clears
// the inputs and runs a repayment-plan calculation. The window itself is
// reached through TZopalView, an interface the Qt window implements over its
// controls; tests drive the same logic with a plain view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/IntRecords.h"
#include "calc/Narrative.h"
#include "calc/RateFile.h"

namespace zqt {

class TRepInt;

// What is in front of the window (TFZopal.CalcMode). In use the window is
// always in mode 1 or 2; the others belong to faces this program does not offer.
enum TCalcMode : int {
  cmNone = 0,   // neither the interest nor the price-index face
  cmDaily = 1,  // Interest face, tab "Daily"
  cmOther = 2,  // Interest face, tab "Other"
  cmAdv = 3,    // tab "Adv." (not offered)
  cmBulk = 4,   // tab "Bulk" (not offered)
  cmCpi = 5,    // the price-index face (not offered)
};

// The tabs of the input page control.
inline constexpr int kDailyPage = 0;
inline constexpr int kOtherPage = 1;

// The values of the input controls, as the controls show them: amounts and
// percents as entered, dates as day numbers (0: no date), lists as the ordinal
// of their item.
struct TZopalControls {
  double Principal = 0;           // edPrincipal
  double FirstDay = 0;            // cmbdfrom
  double LastDay = 0;             // cmbDTo
  std::uint8_t IntStyle = 0;      // _iIntStyle: TRateStyle
  double Rate = 0;                // edIRate, percent
  double FileAdj = 0;             // edFileAdj, percent points
  std::uint8_t DPY = 0;           // _iDPY: TY2D
  std::uint8_t Compound = 0;      // _iCompound: TCompoundStyle
  bool FirstDayIncluded = false;  // cbFirstDay
  bool LastDayIncluded = false;   // cbLastDay
  std::uint8_t IntFreq = 0;       // _iIntFreq: TFrequency
  std::int32_t IntUnits = 1;      // edIntDays
  double IntSynch = 0;            // edIntSynch
  std::uint8_t ComFreq = 0;       // _iComFreq: TFrequency
  std::int32_t ComUnits = 1;      // edComDays
  double ComSynch = 0;            // edComSynch
  bool AlwaysFirstDay = false;    // cbAlwaysFirstDay
  bool AlwaysLastDay = false;     // cbAlwaysLastDay
};

// Pages of the units notebooks nbInt and nbCom.
inline constexpr int kUnitsNonePage = 0;  // empty
inline constexpr int kUnitsDaysPage = 1;  // the units field and the synchronising date

// Pages of the rate notebook nbIrate.
inline constexpr int kRateSinglePage = 0;    // the rate field
inline constexpr int kRateMultiplePage = 1;  // the rate-file button

// How the Interest face is laid out (HvInt).
struct TZopalLayout {
  bool DatesVisible = false;       // edPrincipal, cmbdfrom, cmbDTo, their labels, sbClr
  bool AdjustVisible = false;      // edFileAdj with its spinner, laFileAdj
  bool RateBookVisible = false;    // nbIrate, laRateStyle (_iIntStyle always shows)
  int RatePage = kRateSinglePage;  // nbIrate's page
  bool ReportTitleVisible = true;  // the report-title panel
  bool CalcItemsVisible = true;    // "&Clear Inputs", "&Repayment Plan..."
  bool CalcItemsEnabled = false;   // the same two items
  bool CalcDropDown = true;        // tbRecalc carries pumCalc
  bool RecalcEnabled = true;       // tbRecalc
  bool DailyBoxesVisible = false;  // cbFirstDay, cbLastDay (and _iDPY on the Daily tab)
  int IntUnitsPage = kUnitsNonePage;
  std::string IntUnitsCaption;  // laIntDays
  int ComUnitsPage = kUnitsNonePage;
  std::string ComUnitsCaption;  // laComDays
};

// The units page and caption of a frequency: "Days", "Weeks", "Months" or
// "Years" on the units page for frequencies 1 to 4, the empty page otherwise
// (the caption is then left as it was, so it comes back empty here).
int UnitsPageOf(std::uint8_t frequency);
std::string UnitsCaptionOf(std::uint8_t frequency);

// The layout of the Interest face for a mode, rate style and the two frequencies.
TZopalLayout HvIntLayout(int mode, std::uint8_t intStyle, std::uint8_t intFreq, std::uint8_t comFreq);

// The instruction text of a tab ("Daily" or "Other"); empty for any other page.
std::string PageInstructions(int page);

// The rate button's caption: the rate file's menu name, or "No Rate Selected".
std::string RateButtonCaption(const TIntFileImage* image);

// Copies the input controls' values into the calculation parameters (the
// dates as shown, the rate as a fraction); the fields the controls do not
// hold are left as they are.
void ControlsToIntInput(const TZopalControls& controls, const std::string& rateFile, TIntInput& in);

// The information box shown before a repayment-plan calculation.
extern const char kRepayPlanNotice[];

// The date inputs of the face, in the order a calculation checks them.
enum TZopalDate : int {
  zdFirstDay,  // cmbdfrom
  zdLastDay,   // cmbDTo
  zdIntSynch,  // edIntSynch
  zdComSynch,  // edComSynch
};

// The caption a message names a date input by: "First day", "Last day", and
// the synchronising dates by the frequency they belong to.
std::string DateCaption(TZopalDate date);

// The refusal of a date input whose text is not a real date:
// "<caption> is not a valid date."
std::string InvalidDateMessage(std::string_view caption);
// The refusal of a First day or Last day on the calendar's last day, which
// leaves no day after the period: "<caption> must be before 31/12/9999."
// (the date in the short date format).
std::string LateDateMessage(std::string_view caption);

// What TZopalInputs needs of the window.
class TZopalView {
 public:
  virtual ~TZopalView() = default;

  // The values of the input controls.
  virtual TZopalControls Controls() const = 0;
  // Sets the input controls without running their change handlers.
  virtual void SetControls(const TZopalControls& controls) = 0;
  // The tab of the input page control (kDailyPage, kOtherPage).
  virtual int PageIndex() const = 0;
  // Selects a tab without running the page-change handler.
  virtual void SetPageIndex(int page) = 0;

  // Empties the result memo, the hidden rich edit and the result label.
  virtual void ClearOutputTexts() = 0;
  // The result memo as the narrative's target.
  virtual TNarrativeTarget& Memo() = 0;
  // Shows the face as laid out.
  virtual void ApplyLayout(const TZopalLayout& layout) = 0;
  // Shows the rate button's caption.
  virtual void ShowRateCaption(const std::string& caption) = 0;
  // Gives the principal field the focus (may fail quietly).
  virtual void FocusPrincipal() = 0;
  // True when the date input holds text that is not a real date (an empty
  // input is readable: it holds no date).
  virtual bool DateUnreadable(TZopalDate date) const = 0;
  // Gives the date input the focus (may fail quietly).
  virtual void FocusDate(TZopalDate date) = 0;
  // The repayment-plan dialog on the settings; true when it ended with OK.
  virtual bool EditRepayPlan(TRepayParams& params) = 0;
};

class TZopalInputs {
 public:
  // The repayment settings start at their defaults (ResetRepaySettings).
  TZopalInputs(TZopalView& view, TRepInt& engine);
  TZopalInputs(const TZopalInputs&) = delete;
  TZopalInputs& operator=(const TZopalInputs&) = delete;

  // The calculation parameters (the engine keeps a reference to them).
  TIntInput& IntInput() { return intInput_; }
  const TIntInput& IntInput() const { return intInput_; }
  TRepInt& Engine() { return engine_; }

  // True when an input changed since the last calculation; true at start.
  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // The mode of what is in front: 1 on the "Daily" tab, 2 on "Other".
  int CalcMode() const;

  // Fills the parameters from the controls (does nothing when it is already running).
  void GatherInputs();
  // Puts the two date pickers in order; with the message an information box
  // says so. Equal dates are left alone.
  void SwapReversedDates(bool showMessage);
  // Empties the memo, the hidden rich edit and the result label, and the
  // engine's result lines.
  void ClearOutputs();
  // The date inputs a calculation needs: First day and Last day must hold
  // real dates before the calendar's last day; a synchronising date that is
  // shown may be empty but not unreadable. The first that fails is named in
  // a warning and gets the focus, and the previous result is cleared. True
  // when all are fine.
  bool CheckDates();
  // One calculation with the given repayment style, under the busy cursor;
  // the changed flag is clear afterwards. Refused (nothing calculated, the
  // flag left set) when CheckDates fails.
  void CalculateSingle(std::uint8_t repayStyle);
  // "Calculate", and the inputs that recalculate at once.
  void Recalculate();

  // Change handlers.
  void LogModifyPlain();          // an input changed
  void ConditionalRecalculate();  // a frequency, date picker or "Always" box: flag and layout
  void IntStyleChange();          // _iIntStyle: layout, then flag
  void ChangePageState();         // pc1's tab changed
  // Selects a tab by command ("Daily" 0, "Other" 1) with its instructions.
  void SelectPage(int page);
  // Shows a tab's instructions in the memo through the engine.
  void ShowInstructions(int page);
  // Lays out the Interest face.
  void HvInt();
  // "&Clear Inputs".
  void ClearInputs();
  // "&Repayment Plan...".
  void RecalculateRepay();

  // The rate file behind "File Rate" and "Adj File Rate" (none: null). Choosing
  // one shows its menu name on the rate button and counts as a change.
  void SetCurrentRateFile(TIntFileImagePtr image);
  const TIntFileImage* CurrentRateFile() const { return rateFile_.get(); }

 private:
  TZopalView& view_;
  TRepInt& engine_;
  TIntInput intInput_;
  TIntFileImagePtr rateFile_;
  bool changed_ = true;
  bool gathering_ = false;
};

}  // namespace zqt
