// What the repayment plan dialog decides, apart from its window: the dialog
// works on its own copy of the caller's repayment settings, binds each of its
// controls to one field of that copy (and takes them back in a fixed order
// when the user accepts), and shows the page of the chosen repayment style and
// the units field only for the frequencies counted in days, weeks, months or
// years. The style list offers an empty item for "no plan", so a plan the
// user did not ask for is never switched on; the units accept 1 to 9999. The
// dialog itself is app/FRepay.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/IntRecords.h"
#include "common/forms/FieldTransfer.h"

namespace zqt {

// The pages of the notebook nb0, by repayment style.
enum TRepayPlanPage : int {
  rppNone = 0,      // "None"
  rppWhatRate = 1,  // "What Rate?": the day to repay by
  rppHowLong = 2,   // "How Long?": each repayment
};

// The range of the units field.
inline constexpr int kRepayUnitsMin = 1;
inline constexpr int kRepayUnitsMax = 9999;

// One control of the dialog and the field of the settings it shows.
struct TRepayPlanBinding {
  std::string Control;  // the control's name
  TFieldRef Field;
};

// A date control of the dialog and the caption a message names it by.
struct TRepayPlanDate {
  std::string Control;
  std::string Caption;
};

// What the dialog shows for a style and a frequency.
struct TRepayPlanLayout {
  int Page = rppNone;
  bool UnitsVisible = false;  // laUnits, edUnits and its spinner
  std::string UnitsCaption;   // laUnits; empty while hidden
};

class TRepayPlan {
 public:
  explicit TRepayPlan(const TRepayParams& params) : params_(params) {}

  // The dialog's own copy of the settings.
  const TRepayParams& Params() const { return params_; }
  TRepayParams& Params() { return params_; }

  // The controls and their fields, in the order the dialog takes them back:
  // edEachRepayment, dbcStyle, dbcRepayFreq, edUnits, edFirstRepay,
  // edReduceToAmt, edRepayBy.
  std::vector<TRepayPlanBinding> Bindings();

  // The page of a style (an unknown style shows "None") and the units field
  // of a frequency.
  static TRepayPlanLayout Layout(std::uint8_t style, std::uint8_t frequency);

  // The date controls, in the order Accept checks them: a date that is shown
  // but cannot be read is refused (an empty one is "no date").
  static std::vector<TRepayPlanDate> DateControls();

  // The items of the style list, their positions being the styles: an empty
  // item (no plan), "What rate to repay by a specified date?", "How long to
  // repay at a particular rate?".
  static std::vector<std::string> StyleItems();

 private:
  TRepayParams params_;
};

}  // namespace zqt
