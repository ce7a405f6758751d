#include "calc/rateeditor/WizardSteps.h"

namespace zqt {
namespace {

bool EndsWithSeparator(const std::string& folder) {
  return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

}  // namespace

int RateEditorPageNumber(int step) {
  static const int kPage[] = {1, 2, 3, 5};
  if (step < 1 || step > 4) return 0;
  return 400000 + 1000 * kPage[step - 1];
}

std::string WizardPageFile(const std::string& folder, int pageNumber, bool html) {
  std::string file = folder;
  while (file.size() > 1 && EndsWithSeparator(file) &&
         (file[file.size() - 2] == '/' || file[file.size() - 2] == '\\')) {
    file.pop_back();
  }
  if (!EndsWithSeparator(file)) file += '/';
  return file + std::to_string(pageNumber) + (html ? ".html" : ".rtf");
}

std::string WizardPageUrl(const std::string& folder, int pageNumber) {
  if (!EndsWithSeparator(folder)) return folder;
  return folder + std::to_string(pageNumber) + ".html";
}

TStepCounter StepCounter(const TSkippedSteps& skipped, int current, int last) {
  TStepCounter counter;
  for (int i = 0; i <= last && i < static_cast<int>(skipped.size()); ++i) {
    if (skipped.test(static_cast<std::size_t>(i))) continue;
    ++counter.total;
    if (i <= current) ++counter.position;
  }
  if (counter.total != 0) {
    counter.label = "Step " + std::to_string(counter.position) + " of " + std::to_string(counter.total);
  }
  return counter;
}

int StepPage(int page, int pageCount, int direction) {
  const int next = page + (direction > 0 ? 1 : direction < 0 ? -1 : 0);
  return next >= 0 && next < pageCount ? next : page;
}

TStepButtons StepButtons(int page, int pageCount) {
  TStepButtons buttons;
  buttons.back = page > 0;
  buttons.home = pageCount > 0 && page == pageCount - 1;
  buttons.next = !buttons.home;
  return buttons;
}

}  // namespace zqt
