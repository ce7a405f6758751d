#include "common/ui/TagItemsByIndex.h"

#include <QComboBox>

#include "common/ui/Dbc1.h"
#include "common/ui/RadioGroup.h"

namespace zqt {

void TagItemsByIndex(QWidget* control) {
  if (control == nullptr) return;
  if (qobject_cast<TDbc1*>(control) != nullptr) return;
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    for (int i = 0; i < combo->count(); ++i) combo->setItemData(i, i, kItemObjectRole);
    combo->setCurrentIndex(0);
    return;
  }
  if (auto* group = qobject_cast<TRadioGroup*>(control)) {
    for (int i = 0; i < group->Count(); ++i) group->setItemObject(i, i);
    group->setItemIndex(0);
  }
}

}  // namespace zqt
