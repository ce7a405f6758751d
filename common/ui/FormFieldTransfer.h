// The value-binding engine on Qt controls: one routine moves a record field to
// its control (put) or the control's value back into the field (get). A form
// calls it once per control from a routine of its own that it runs with Put
// when it shows its record and with Get when it keeps the user's input. What
// the control's value is depends on the control's class, the field's kind and
// width (common/forms/FieldTransfer.h) and the control's name prefix: "obj" or "_i"
// on a combo box or radio group binds the items' integer objects,
// "cb1"/"cb2"/"cb4" on a check box, "rb1"/"rb2"/"rb4" on a radio button and
// "mi1"/"mi2" on a menu action bind one bit of a set. The controls known are
// the font and file dialogs, line edits, the program's date and numeric
// fields, combo boxes (lookup combos, plain, editable, and those whose items
// map to stored values), radio groups and buttons, tool buttons (their
// "tag"), spin boxes, date edits, check boxes, check groups, list widgets
// (lines or check marks), menu actions, the rich editor and the plain and
// rich text edits used as memos. A value that the control cannot take or give
// for the field's kind leaves both sides as they were; a control of no known
// class is "not handled".
#pragma once

#include <QStringList>
#include <Qt>
#include <cstdint>
#include <functional>

#include "common/forms/FieldTransfer.h"

class QComboBox;
class QObject;

namespace zqt {

// The item data role that holds the stored value of a combo item whose combo
// maps its captions to values (see LoadMapList).
inline constexpr int kMapValueRole = Qt::UserRole + 1;

// Moves the value one way; true when the control was handled (false for no
// control or a control of no known class).
bool FormFieldTransfer(QObject* control, TFieldRef var, TTransferOp op);

// A hook of FormFieldTransferEx; returns true when it handled the control.
using TTransferHook = std::function<bool(QObject* control, TFieldRef var, TTransferOp op)>;

// FormFieldTransfer with a bias and two hooks: the pre-hook is asked first
// and, when it answers true, takes the control over; the fallback answers for
// a control that the engine did not handle. The bias is subtracted from the
// value on put and added on get, for lookup combo boxes and radio groups.
bool FormFieldTransferEx(QObject* control, TFieldRef var, TTransferOp op, std::int32_t bias,
                         const TTransferHook& preHook = {}, const TTransferHook& fallback = {});

// Fills a combo box from a map list: each entry is a caption, a tab and the
// value the caption stands for (an entry without a tab stands for itself).
// The combo shows the captions; the binding stores the values.
void LoadMapList(QComboBox* combo, const QStringList& entries);

}  // namespace zqt
