#include "common/ui/SystemHelpersUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVariant>
#include <QWidget>

#include "common/dates/IntlSettings.h"
#include "common/system/SystemHelpers.h"
#include "common/ui/adapters/QtDateFormat.h"
#include "common/ui/adapters/Shell.h"

namespace zqt {
namespace {

bool g_menuStateSaved = false;
bool g_menuAnimated = false;
bool g_menuFaded = false;

// A panel: a plain frame or widget that carries a caption.
bool IsPanel(const QWidget* w) {
  const char* cls = w->metaObject()->className();
  return (qstrcmp(cls, "QFrame") == 0 || qstrcmp(cls, "QWidget") == 0) &&
         w->property("caption").isValid();
}

}  // namespace

int LaunchUrl(const std::string& target) {
  ShellOpen(target);
  return 0;
}

void LocaliseForm(QWidget* form, const LocaliseFilter& filter) {
  if (!form) return;
  const std::string dateMask = CenturyDateFormat(ShortDateFormat());
  SetDateDisplayFormat(dateMask);
  const QString qtDateMask = ToQtDateFormat(dateMask);
  const QList<QWidget*> controls = form->findChildren<QWidget*>();
  for (QWidget* w : controls) {
    if (filter && !filter(w)) continue;
    if (auto* dateEdit = qobject_cast<QDateTimeEdit*>(w)) {
      if (!qobject_cast<QTimeEdit*>(w)) dateEdit->setDisplayFormat(qtDateMask);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      if (tabs->count() > 0) tabs->setCurrentIndex(0);
    } else if (IsPanel(w)) {
      if (!w->objectName().startsWith(QLatin1Char('_')) &&
          !w->property("caption").toString().isEmpty()) {
        w->setProperty("caption", QString());
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->setMaxVisibleItems(25);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
      if (stack->count() > 0) stack->setCurrentIndex(0);
    }
  }
}

void SwitchOffMenuAnimation() {
  if (!g_menuStateSaved) {
    g_menuAnimated = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    g_menuFaded = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
    g_menuStateSaved = true;
  }
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
}

void RestoreMenuAnimation() {
  if (!g_menuStateSaved) return;
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, g_menuAnimated);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, g_menuFaded);
  g_menuStateSaved = false;
}

}  // namespace zqt
