/*
 * Each call asks the window system for the modifiers held now, rather than using the last input
 * event's state.
 */
#include "common/ui/KeyStates.h"

#include <QGuiApplication>

#include "common/system/DeveloperMode.h"

namespace zqt {

bool CtrlDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

bool AltDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

bool DevAltDown() { return DevSourcePresent() && AltDown(); }

}  // namespace zqt
