// The wizard page controller of a guided form: it loads the page of the
// current step (a rich-text file named by the step's page number in the page
// folder) into the form's page text, saves an edited page back, and keeps the
// step counter and its progress bar. A page is read into a hidden work editor
// first, where an after-load call-back may rework it before it is shown.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "calc/rateeditor/WizardSteps.h"

class QLabel;
class QProgressBar;

namespace zqt {

class TMyRed;

class TWizCtrl {
 public:
  using PageNumberCallback = std::function<int()>;
  using AfterLoadCallback = std::function<void(TMyRed& work)>;

  // `target` shows the pages; `progress` and `stepLabel` the counter (each may
  // be null). Pages are read from and saved to `pageFolder`.
  TWizCtrl(TMyRed* target, QProgressBar* progress, QLabel* stepLabel, PageNumberCallback pageNumber,
           std::string pageFolder, AfterLoadCallback afterLoad = {});
  ~TWizCtrl();
  TWizCtrl(const TWizCtrl&) = delete;
  TWizCtrl& operator=(const TWizCtrl&) = delete;

  // Shows the page of the current step and puts the caret at its start.
  void ShowStep();
  // Loads the current step's page file into the target; a missing file empties it.
  void ShowPage();
  // Saves the target's text as the current step's page file, making its folder.
  bool SavePage();
  // Progress and label over the steps 0 to `last` that are not skipped; not re-entrant.
  void SetStepCounter(const TSkippedSteps& skipped, int current, int last);

  // Where the pages of a number are, and the source of the page last shown ("RTF.").
  std::string PageFile(int pageNumber) const;
  const std::string& SourceLabel() const { return sourceLabel_; }
  const std::string& PageFolder() const { return pageFolder_; }
  TMyRed* Work() const { return work_.get(); }

 private:
  int PageNumber() const;

  TMyRed* target_;
  QProgressBar* progress_;
  QLabel* stepLabel_;
  PageNumberCallback pageNumber_;
  std::string pageFolder_;
  AfterLoadCallback afterLoad_;
  std::unique_ptr<TMyRed> work_;
  std::string sourceLabel_;
  bool countingSteps_ = false;
};

}  // namespace zqt
