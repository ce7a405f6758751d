#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "common/ui/Dbc1.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TagItemsByIndex.h"

namespace zqt {
namespace {

TEST(TagItemsByIndexTest, ComboItemsGetTheirPositionsAndTheFirstIsChosen) {
  QComboBox combo;
  combo.addItem("Calendar Year", 40);
  combo.addItem("365.25 days/year", 41);
  combo.addItem("366 days/year");
  combo.setCurrentIndex(2);
  TagItemsByIndex(&combo);
  for (int i = 0; i < combo.count(); ++i) EXPECT_EQ(combo.itemData(i, kItemObjectRole).toInt(), i);
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(TagItemsByIndexTest, EditableComboToo) {
  QComboBox combo;
  combo.setEditable(true);
  combo.addItems({"a", "b"});
  combo.setCurrentIndex(1);
  TagItemsByIndex(&combo);
  EXPECT_EQ(combo.itemData(1, kItemObjectRole).toInt(), 1);
  EXPECT_EQ(combo.currentText(), "a");
}

TEST(TagItemsByIndexTest, RadioGroupItemsGetTheirPositions) {
  TRadioGroup group;
  group.setItems({"No", "Yes, Rounded", "Yes, not Rounded"});
  group.setItemObject(0, 9);
  group.setItemObject(2, 7);
  TagItemsByIndex(&group);
  for (int i = 0; i < group.Count(); ++i) EXPECT_EQ(group.ItemObject(i), i);
  EXPECT_EQ(group.ItemIndex(), 0);
}

TEST(TagItemsByIndexTest, LookupCombosAndOtherControlsAreLeftAlone) {
  TDbc1 dbc;
  dbc.setCsvItems(";x;y");
  dbc.setValue(2);
  TagItemsByIndex(&dbc);
  EXPECT_EQ(dbc.itemData(0, kItemObjectRole).toInt(), 1);
  EXPECT_EQ(dbc.Value(), 2);

  QLineEdit edit("text");
  TagItemsByIndex(&edit);
  EXPECT_EQ(edit.text(), "text");
  TagItemsByIndex(nullptr);
}

TEST(TagItemsByIndexTest, EmptyComboHasNoChoice) {
  QComboBox combo;
  TagItemsByIndex(&combo);
  EXPECT_EQ(combo.currentIndex(), -1);
}

}  // namespace
}  // namespace zqt
