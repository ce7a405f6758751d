// Check states of controls kept as plain data: the checked items of a check
// list as an array of 32-bit integers (the first element the number of
// entries, the others the integer objects of the checked items; the capacity
// is the array's byte size / 4 less 1, and an array of fewer than 8 bytes holds
// nothing), and radio-style checking of menu items that share a group index.
// Controls are reached through small interfaces that the Qt layer implements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zqt {

// A check-list box whose items carry integer objects.
class CheckListItems {
 public:
  virtual ~CheckListItems() = default;
  virtual int ItemCount() const = 0;
  virtual bool ItemChecked(int index) const = 0;
  virtual void SetItemChecked(int index, bool checked) = 0;
  virtual int32_t ItemObject(int index) const = 0;
};

// Stores the objects of the checked items, in item order, as many as fit.
void CheckListSave(const CheckListItems& list, int32_t* array, std::size_t byteSize);
// Checks the first item carrying each stored object (never clears a check).
void CheckListRestore(CheckListItems& list, const int32_t* array, std::size_t byteSize);

// A menu item that takes part in radio-style checking.
class RadioMenuItem {
 public:
  virtual ~RadioMenuItem() = default;
  virtual int GroupIndex() const = 0;
  virtual void SetChecked(bool checked) = 0;
  // Every item under the same parent, this one included.
  virtual std::vector<RadioMenuItem*> Siblings() = 0;
};

// Checks the item and unchecks every other item under the same parent with the
// same group index; items of other group indexes are left alone.
void CheckMenuRadio(RadioMenuItem& item);

}  // namespace zqt
