/*
 * Moves check states between controls and plain data through the abstract interfaces. The checked
 * item objects of a check list are copied into and out of a counted int32 array. Menu items are
 * checked radio-style within their group index.
 */
#include "common/forms/CheckStates.h"

#include <algorithm>

namespace zqt {
namespace {

// Entries the array can hold beside its count; 0 for an array under 8 bytes.
std::size_t Capacity(std::size_t byteSize) { return byteSize < 8 ? 0 : byteSize / 4 - 1; }

}  // namespace

void CheckListSave(const CheckListItems& list, int32_t* array, std::size_t byteSize) {
  const std::size_t capacity = Capacity(byteSize);
  if (!array || capacity < 1) return;
  array[0] = 0;
  for (int i = 0; i < list.ItemCount(); ++i) {
    if (!list.ItemChecked(i)) continue;
    // Once the array is full, further checked items are dropped: a 12-byte array holds the count
    // and two objects.
    if (static_cast<std::size_t>(array[0]) >= capacity) break;
    ++array[0];
    array[array[0]] = list.ItemObject(i);
  }
}

void CheckListRestore(CheckListItems& list, const int32_t* array, std::size_t byteSize) {
  const std::size_t capacity = Capacity(byteSize);
  if (!array || capacity < 1 || array[0] <= 0) return;
  // A stored count above the capacity is cut to it, so reading never goes past the array.
  const std::size_t n = std::min(capacity, static_cast<std::size_t>(array[0]));
  for (std::size_t k = 1; k <= n; ++k) {
    for (int i = 0; i < list.ItemCount(); ++i) {
      // Only the first item carrying the object is checked; later items with the same object stay
      // as they were.
      if (list.ItemObject(i) == array[k]) {
        list.SetItemChecked(i, true);
        break;
      }
    }
  }
}

void CheckMenuRadio(RadioMenuItem& item) {
  const int group = item.GroupIndex();
  for (RadioMenuItem* other : item.Siblings())
    if (other && other != &item && other->GroupIndex() == group) other->SetChecked(false);
  item.SetChecked(true);
}

}  // namespace zqt
