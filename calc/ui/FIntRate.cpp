#include "calc/ui/FIntRate.h"

namespace zqt {

std::string EditRateFileWizard(TRunParams_2& params, int mode, QWidget* parent) {
  (void)params;
  (void)mode;
  (void)parent;
  return {};
}

}  // namespace zqt
