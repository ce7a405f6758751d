// The step logic of the guided forms: which page file belongs to a step, the
// step counter ("Step k of n") over steps some of which may be skipped, and
// which of Back, Next and Home a step enables. The window controller
// (calc/ui/WizCtrl.h) applies it to its controls.
#pragma once

#include <bitset>
#include <string>

namespace zqt {

using TSkippedSteps = std::bitset<256>;

// The rate editor's page number of a step 1 to 4: 400000 + 1000 x n with n
// 1, 2, 3 and 5 (0 for other steps).
int RateEditorPageNumber(int step);

// The page folder with one trailing separator, the page number and ".rtf"
// (".html" for the browser form).
std::string WizardPageFile(const std::string& folder, int pageNumber, bool html = false);

// folder + number + ".html" when the folder ends with a separator, else the folder itself.
std::string WizardPageUrl(const std::string& folder, int pageNumber);

struct TStepCounter {
  int position = 0;   // the current step among those not skipped, counting from 1
  int total = 0;      // steps not skipped; 0 when every step is skipped
  std::string label;  // "Step <position> of <total>", empty when total is 0
};

// Over the step indices 0 to `last`: total counts those not skipped, position
// those not skipped up to `current`.
TStepCounter StepCounter(const TSkippedSteps& skipped, int current, int last);

// The page a move leads to: one forward (1) or back (-1) when there is such a
// page, else the page stays.
int StepPage(int page, int pageCount, int direction);

struct TStepButtons {
  bool back = false;
  bool next = false;
  bool home = false;
};

// Back everywhere but on the first page, Home on the last page only, Next
// wherever Home is not.
TStepButtons StepButtons(int page, int pageCount);

}  // namespace zqt
