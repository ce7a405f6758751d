#include "common/ui/ControlTag.h"

#include <QObject>
#include <QVariant>

namespace zqt {

int32_t TagOf(const QObject* object) {
  if (!object) return 0;
  const QVariant tag = object->property("tag");
  if (!tag.isValid()) return 0;
  bool ok = false;
  const int value = tag.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace zqt
