// The system helpers that need the windowing system: opening a URL or document
// with the desktop's handler, preparing a form's controls for the locale, and
// the menu animation that the program switches off while it runs. The plain
// logic (generation code, checksum, developer switch, date texts) is in
// common/system/SystemHelpers.h.
#pragma once

#include <functional>
#include <string>

class QObject;
class QWidget;

namespace zqt {

// Hands a URL or document path to the desktop's open action (http, https,
// mailto and local files only); returns 0 whatever the desktop does with it.
int LaunchUrl(const std::string& target);

// Returns false to leave a control alone.
using LocaliseFilter = std::function<bool(QObject* control)>;

// Prepares every control of the form for the locale. The date mask is the
// program's short date format with a four-digit year; it becomes the date
// display format (DateDisplayFormat, cut to 20 characters). Then each control
// the form holds, in order, unless the filter declines it, gets the first rule
// that fits:
//   date or date-and-time edit  its display format := the date mask
//   tab widget, stacked widget  the first page is shown
//   panel (a plain QFrame or QWidget with a "caption" property)
//                               its caption is cleared unless its name begins with "_"
//   combo box                   up to 25 items are shown in its drop-down list
void LocaliseForm(QWidget* form, const LocaliseFilter& filter = {});

// Start-up: remembers whether menus are animated and switches menu animation
// and fading off for this program. Exit: puts the remembered state back.
void SwitchOffMenuAnimation();
void RestoreMenuAnimation();

}  // namespace zqt
