#include "common/forms/WizardNavigation.h"

namespace zqt {

WizardStep WizardNavigate(int currentPage, int pageCount, int senderTag, std::string_view lastPageCaption,
                          std::string_view firstPageCaption,
                          const std::function<int(bool back)>& pageCallback, bool alwaysEnable) {
  WizardStep step;
  if (pageCount <= 0) return step;
  int page = currentPage;
  if (pageCallback) {
    const int answer = pageCallback(senderTag == -1);
    if (answer >= 0 && answer < pageCount) page = answer;
  } else if (senderTag == -1) {
    if (page > 0) --page;
  } else if (senderTag == 1) {
    if (page < pageCount - 1) ++page;
  }
  if (page < 0) page = 0;
  if (page > pageCount - 1) page = pageCount - 1;
  step.page = page;

  const int last = pageCount - 1;
  if (page == last)
    step.nextCaption = std::string(lastPageCaption);
  else if (page == last - 1)
    step.nextCaption = "Finish";
  else
    step.nextCaption = "Next";
  step.backCaption = page == 0 ? std::string(firstPageCaption) : std::string("Back");
  step.setBackGlyph = page >= 2;
  step.nextEnabled = alwaysEnable || page < last;
  step.backEnabled = alwaysEnable || page > 0;
  return step;
}

}  // namespace zqt
