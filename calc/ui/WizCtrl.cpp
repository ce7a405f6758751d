#include "calc/ui/WizCtrl.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTextCursor>
#include <filesystem>

#include "common/ui/MyRed.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

QString FromPath(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

TWizCtrl::TWizCtrl(TMyRed* target, QProgressBar* progress, QLabel* stepLabel, PageNumberCallback pageNumber,
                   std::string pageFolder, AfterLoadCallback afterLoad)
    : target_(target),
      progress_(progress),
      stepLabel_(stepLabel),
      pageNumber_(std::move(pageNumber)),
      pageFolder_(std::move(pageFolder)),
      afterLoad_(std::move(afterLoad)),
      work_(std::make_unique<TMyRed>()) {
  // The work editor takes the target's settings, so a page reworked there
  // looks as it will in the target.
  work_->hide();
  if (target_ != nullptr) {
    work_->setMaxLength(target_->MaxLength());
    work_->setFont(target_->font());
    work_->setProperty("tag", target_->property("tag"));
  }
}

TWizCtrl::~TWizCtrl() = default;

int TWizCtrl::PageNumber() const { return pageNumber_ ? pageNumber_() : 0; }

std::string TWizCtrl::PageFile(int pageNumber) const { return WizardPageFile(pageFolder_, pageNumber); }

void TWizCtrl::ShowStep() {
  if (!pageNumber_ || target_ == nullptr) return;
  QCoreApplication::processEvents();
  ShowPage();
  target_->moveCursor(QTextCursor::Start);
  QCoreApplication::processEvents();
}

void TWizCtrl::ShowPage() {
  if (target_ == nullptr) return;
  const int n = PageNumber();
  sourceLabel_ = "RTF.";
  QFile file(FromPath(PageFile(n)));
  if (file.exists() && file.open(QIODevice::ReadOnly)) {
    work_->LoadRtf(file.readAll());
    if (afterLoad_) afterLoad_(*work_);
    target_->SetDocument(work_->Document());
    target_->moveCursor(QTextCursor::Start);
  } else {
    target_->clear();
  }
  target_->setProperty("tag", n);
}

bool TWizCtrl::SavePage() {
  if (target_ == nullptr) return false;
  const std::string name = PageFile(PageNumber());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ec);
  const QByteArray bytes = target_->SaveRtf();
  return WriteFileAtomic(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TWizCtrl::SetStepCounter(const TSkippedSteps& skipped, int current, int last) {
  if (countingSteps_) return;
  countingSteps_ = true;
  const TStepCounter counter = StepCounter(skipped, current, last);
  if (counter.total != 0) {
    if (progress_ != nullptr) {
      progress_->setRange(0, counter.total);
      progress_->setValue(counter.position);
    }
    if (stepLabel_ != nullptr) stepLabel_->setText(QString::fromStdString(counter.label));
  } else if (stepLabel_ != nullptr) {
    stepLabel_->clear();
  }
  countingSteps_ = false;
}

}  // namespace zqt
