// Preparing a form's controls for the user's locale when the form is created:
// date fields get the locale's short date with a four-digit year (which also
// becomes the program's date display format), multi-page controls open on
// their first page, panels lose the captions they carry from design time, and
// combo boxes show more items in their drop-down lists.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace zqt {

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

}  // namespace zqt
