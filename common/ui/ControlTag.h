// The tag of a control: a whole number that a form's designer gives a control
// or action in its "tag" property, so that one handler serving several senders
// can tell them apart by number.
#pragma once

#include <cstdint>

class QObject;

namespace zqt {

// The "tag" property of a control or action (an event's sender); 0 for a
// missing object or one without a whole-number tag.
int32_t TagOf(const QObject* object);

}  // namespace zqt
