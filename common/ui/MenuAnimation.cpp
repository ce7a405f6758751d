#include "common/ui/MenuAnimation.h"

#include <QApplication>

namespace zqt {
namespace {

bool g_menuStateSaved = false;
bool g_menuAnimated = false;
bool g_menuFaded = false;

}  // namespace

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
