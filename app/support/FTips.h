// The tips dialog: one tip of the tips file at a time, with Previous and Next
// and the choice to show tips at start-up.
#pragma once

#include <string>

class QWidget;

namespace zqt {

// Shows the tips of `tipsFile` modally, centred on `centreOn`, beginning with
// the tip after `lastTip`; on closing, `lastTip` holds the tip shown last and
// `showTips` the state of "Show tips at startup". A missing file shows an
// empty dialog.
void ShowTipsDialog(bool& showTips, int& lastTip, const std::string& tipsFile, QWidget* centreOn);

}  // namespace zqt
