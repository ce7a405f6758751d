/*
 * Checks how a check list's checked items are saved to and restored from an int32 array, and how
 * menu items are checked radio-style. The fakes hold their state in plain vectors. A save stores a
 * count and then the objects of the checked items, as many as the byte size allows. A restore
 * checks the items whose objects it finds.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/forms/CheckStates.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// Stands in for a check-list control: item i holds an object value and a checked flag, and Checks
// reads every flag back in order.
class FakeCheckList : public CheckListItems {
 public:
  struct Item {
    int32_t object;
    bool checked;
  };
  explicit FakeCheckList(std::vector<Item> list) : items(std::move(list)) {}
  int ItemCount() const override { return static_cast<int>(items.size()); }
  bool ItemChecked(int i) const override { return items[static_cast<std::size_t>(i)].checked; }
  void SetItemChecked(int i, bool c) override { items[static_cast<std::size_t>(i)].checked = c; }
  int32_t ItemObject(int i) const override { return items[static_cast<std::size_t>(i)].object; }
  std::vector<bool> Checks() const {
    std::vector<bool> out;
    for (const Item& it : items) out.push_back(it.checked);
    return out;
  }
  std::vector<Item> items;
};

struct CheckSaveCase {
  std::size_t bytes;
  std::vector<int32_t> expected;  // the array after saving; -7 marks untouched
};

void PrintTo(const CheckSaveCase& c, std::ostream* os) { test::PrintFields(os, c.bytes, c.expected); }

class CheckListSaveTest : public ::testing::TestWithParam<CheckSaveCase> {};

TEST_P(CheckListSaveTest, KeepsAsManyAsFit) {
  FakeCheckList list({{10, true}, {11, false}, {12, true}, {13, true}, {14, true}, {15, true}});
  std::vector<int32_t> array(8, -7);
  CheckListSave(list, array.data(), GetParam().bytes);
  EXPECT_EQ(array, GetParam().expected);
}

// With 4 or 7 bytes there is no room for a count plus one object, so nothing is written. 8 bytes
// hold count 1 and object 10, and 16 bytes hold count 3 and three objects. 32 bytes hold all five
// checked objects with two slots to spare. The count is the number stored, not the number checked.
INSTANTIATE_TEST_SUITE_P(Table, CheckListSaveTest,
                         ::testing::Values(CheckSaveCase{4, {-7, -7, -7, -7, -7, -7, -7, -7}},
                                           CheckSaveCase{7, {-7, -7, -7, -7, -7, -7, -7, -7}},
                                           CheckSaveCase{8, {1, 10, -7, -7, -7, -7, -7, -7}},
                                           CheckSaveCase{16, {3, 10, 12, 13, -7, -7, -7, -7}},
                                           CheckSaveCase{32, {5, 10, 12, 13, 14, 15, -7, -7}}),
                         [](const auto& row) { return test::CaseName(row.param.bytes, "bytes"); });

TEST(CheckListRestore, ChecksTheStoredObjectsOnly) {
  FakeCheckList list({{10, false}, {11, true}, {12, false}, {12, false}, {13, false}});
  const int32_t array[] = {3, 12, 99, 13};
  // Count 3 with objects 12, 99 and 13: only the first item with object 12 is checked, and 99
  // matches nothing. Item 11 keeps its check, since restore does not clear items.
  CheckListRestore(list, array, sizeof(array));
  EXPECT_EQ(list.Checks(), (std::vector<bool>{false, true, true, false, true}));

  FakeCheckList small({{10, false}, {12, false}});
  CheckListRestore(small, array, 8);  // room for one entry only
  EXPECT_EQ(small.Checks(), (std::vector<bool>{false, true}));
  const int32_t bogus[] = {-3, 10};
  // A negative count restores nothing, so the checks from the previous restore stay.
  CheckListRestore(small, bogus, sizeof(bogus));
  EXPECT_EQ(small.Checks(), (std::vector<bool>{false, true}));
}

TEST(CheckListState, SaveThenRestoreGivesTheSameChecks) {
  FakeCheckList list({{1, true}, {2, false}, {3, true}});
  int32_t array[4] = {};
  CheckListSave(list, array, sizeof(array));
  FakeCheckList fresh({{1, false}, {2, false}, {3, false}});
  // The zeroed four-slot array holds the count 2 and objects 1 and 3 after the save.
  CheckListRestore(fresh, array, sizeof(array));
  EXPECT_EQ(fresh.Checks(), list.Checks());
}

class FakeRadioItem : public RadioMenuItem {
 public:
  FakeRadioItem(int group, bool isChecked, std::vector<FakeRadioItem*>* siblings)
      : group_(group), checked(isChecked), siblings_(siblings) {}
  int GroupIndex() const override { return group_; }
  void SetChecked(bool c) override { checked = c; }
  std::vector<RadioMenuItem*> Siblings() override {
    return std::vector<RadioMenuItem*>(siblings_->begin(), siblings_->end());
  }
  int group_;
  bool checked;
  std::vector<FakeRadioItem*>* siblings_;
};

TEST(CheckMenuRadio, UnchecksOnlyTheSameGroup) {
  std::vector<FakeRadioItem*> menu;
  FakeRadioItem a(1, true, &menu), b(1, false, &menu), c(2, true, &menu), d(1, true, &menu);
  menu = {&a, &b, &c, &d};
  // b is in group 1, so a and d lose their checks while c, in group 2, keeps its own.
  CheckMenuRadio(b);
  EXPECT_FALSE(a.checked);
  EXPECT_TRUE(b.checked);
  EXPECT_TRUE(c.checked);
  EXPECT_FALSE(d.checked);
}

}  // namespace
}  // namespace zqt
