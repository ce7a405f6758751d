// Page navigation of a notebook wizard with Back and Next buttons: which page
// comes next, what the two buttons say, whether the Back button takes its arrow
// glyph, and which button is enabled. The decision is here; common/ui/
// WizardNavigate.h applies it to a stacked widget and two buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zqt {

struct WizardStep {
  int page = 0;
  std::string nextCaption;
  std::string backCaption;
  bool setBackGlyph = false;  // from the third page on
  bool nextEnabled = false;
  bool backEnabled = false;
};

// `senderTag` -1 goes one page back (not below the first), 1 one page forward
// (not past the last), any other value stays. A page call-back, when given,
// chooses the page instead (it is told whether the direction is back); an
// answer outside the pages keeps the current page. With `alwaysEnable` both
// buttons are enabled, else Next before the last page and Back after the first.
WizardStep WizardNavigate(int currentPage, int pageCount, int senderTag, std::string_view lastPageCaption,
                          std::string_view firstPageCaption,
                          const std::function<int(bool back)>& pageCallback, bool alwaysEnable);

}  // namespace zqt
