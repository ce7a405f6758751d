#include "app/support/FTips.h"

namespace zqt {

void ShowTipsDialog(bool& showTips, int& lastTip, const std::string& tipsFile, QWidget* centreOn) {
  (void)showTips;
  (void)lastTip;
  (void)tipsFile;
  (void)centreOn;
}

}  // namespace zqt
