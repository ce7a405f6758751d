#include "app/support/FOptions.h"

namespace zqt {

bool ShowOptionsDialog(QWidget* parent) {
  (void)parent;
  return false;
}

}  // namespace zqt
