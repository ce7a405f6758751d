#include "common/ui/WizardNavigate.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QVariant>

#include "common/forms/WizardNavigation.h"

namespace zqt {

void WizardNavigate(const QObject* sender, QAbstractButton* backButton, QAbstractButton* nextButton,
                    const QString& lastPageCaption, const QString& firstPageCaption,
                    const WizardPageCallback& pageCallback, bool alwaysEnable, const QIcon& backGlyph,
                    QStackedWidget* notebook) {
  if (notebook == nullptr) return;
  const int tag = sender != nullptr ? sender->property("tag").toInt() : 0;
  std::function<int(bool)> choose;
  if (pageCallback) choose = [&](bool back) { return pageCallback(back, notebook); };
  const WizardStep step =
      WizardNavigate(notebook->currentIndex(), notebook->count(), tag, lastPageCaption.toStdString(),
                     firstPageCaption.toStdString(), choose, alwaysEnable);
  if (notebook->count() == 0) return;
  notebook->setCurrentIndex(step.page);
  if (nextButton != nullptr) {
    nextButton->setText(QString::fromStdString(step.nextCaption));
    nextButton->setEnabled(step.nextEnabled);
  }
  if (backButton != nullptr) {
    backButton->setText(QString::fromStdString(step.backCaption));
    if (step.setBackGlyph) backButton->setIcon(backGlyph);
    backButton->setEnabled(step.backEnabled);
  }
}

}  // namespace zqt
