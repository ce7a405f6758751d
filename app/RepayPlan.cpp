#include "app/RepayPlan.h"

#include "calc/Narrative.h"
#include "common/dates/FreqDates.h"

namespace zqt {

std::vector<TRepayPlanBinding> TRepayPlan::Bindings() {
  return {
      {"edEachRepayment", TFieldRef(params_.REachRepayment)},
      {"dbcStyle", TFieldRef(params_.RepayStyle)},
      {"dbcRepayFreq", TFieldRef(params_.RepayFreq)},
      {"edUnits", TFieldRef(params_.RepUnits)},
      {"edFirstRepay", TFieldRef(params_.FirstRepay)},
      {"edReduceToAmt", TFieldRef(params_.ReduceToAmt)},
      {"edRepayBy", TFieldRef(params_.RepayBy)},
  };
}

TRepayPlanLayout TRepayPlan::Layout(std::uint8_t style, std::uint8_t frequency) {
  TRepayPlanLayout layout;
  switch (style) {
    case rpFindAmount:
      layout.Page = rppWhatRate;
      break;
    case rpFindEnd:
      layout.Page = rppHowLong;
      break;
    default:
      layout.Page = rppNone;
      break;
  }
  if (frequency >= fqNDay && frequency <= fqNYear) {
    layout.UnitsVisible = true;
    layout.UnitsCaption = NarrativeText(sUnitDays + (frequency - fqNDay));
  }
  return layout;
}

std::vector<TRepayPlanDate> TRepayPlan::DateControls() {
  return {{"edRepayBy", "Repay by date"}, {"edFirstRepay", "First repayment"}};
}

std::vector<std::string> TRepayPlan::StyleItems() {
  return {"", "What rate to repay by a specified date?", "How long to repay at a particular rate?"};
}

}  // namespace zqt
