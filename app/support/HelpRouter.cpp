#include "app/support/HelpRouter.h"

namespace zqt {

int SetupHelpFile(const std::string& hlp, const std::string& chm) {
  (void)hlp;
  (void)chm;
  return 254;
}

bool ShowHelpTopic(int context) {
  (void)context;
  return false;
}

}  // namespace zqt
