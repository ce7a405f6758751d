/*
 * Walks every widget under the form at any depth, once. The date mask is built and made the
 * program's display format before the walk, so it is set even on a form with no date field. The
 * else-if chain gives each control only the first rule it matches.
 */
#include "common/ui/FormLocalisation.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVariant>
#include <QWidget>

#include "common/dates/DateDisplayFormat.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/adapters/QtDateFormat.h"

namespace zqt {
namespace {

// A panel: a plain frame or widget that carries a caption.
bool IsPanel(const QWidget* w) {
  // The exact runtime class name is compared, so subclasses such as QLabel, itself a QFrame, never
  // count as panels.
  const char* cls = w->metaObject()->className();
  return (qstrcmp(cls, "QFrame") == 0 || qstrcmp(cls, "QWidget") == 0) && w->property("caption").isValid();
}

}  // namespace

void LocaliseForm(QWidget* form, const LocaliseFilter& filter) {
  if (!form) return;
  const std::string dateMask = CenturyDateFormat(ShortDateFormat());
  SetDateDisplayFormat(dateMask);
  const QString qtDateMask = ToQtDateFormat(dateMask);
  const QList<QWidget*> controls = form->findChildren<QWidget*>();
  for (QWidget* w : controls) {
    if (filter && !filter(w)) continue;
    if (auto* dateEdit = qobject_cast<QDateTimeEdit*>(w)) {
      // QTimeEdit derives from QDateTimeEdit, so this test keeps time-only edits on their own
      // format.
      if (!qobject_cast<QTimeEdit*>(w)) dateEdit->setDisplayFormat(qtDateMask);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      if (tabs->count() > 0) tabs->setCurrentIndex(0);
    } else if (IsPanel(w)) {
      if (!w->objectName().startsWith(QLatin1Char('_')) && !w->property("caption").toString().isEmpty()) {
        w->setProperty("caption", QString());
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->setMaxVisibleItems(25);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
      if (stack->count() > 0) stack->setCurrentIndex(0);
    }
  }
}

}  // namespace zqt
