#include <gtest/gtest.h>

#include <QGridLayout>
#include <QRadioButton>
#include <QSignalSpy>

#include "common/ui/RadioGroup.h"

namespace zqt {
namespace {

TEST(RadioGroupTest, ChoosesOneItemOrNone) {
  TRadioGroup g;
  g.setItems({"Single Rate", "File Rate", "Adj File Rate"});
  EXPECT_EQ(g.ItemIndex(), -1);
  g.setItemIndex(1);
  EXPECT_TRUE(g.Button(1)->isChecked());
  EXPECT_FALSE(g.Button(0)->isChecked());
  g.setItemIndex(2);
  EXPECT_FALSE(g.Button(1)->isChecked());
  EXPECT_TRUE(g.Button(2)->isChecked());
  for (int outside : {-1, 3, 100}) {
    g.setItemIndex(outside);
    EXPECT_EQ(g.ItemIndex(), -1);
    for (int i = 0; i < g.Count(); ++i) EXPECT_FALSE(g.Button(i)->isChecked());
  }
}

TEST(RadioGroupTest, AClickChoosesAndIsReported) {
  TRadioGroup g;
  g.setItems({"a", "b", "c"});
  QSignalSpy clicked(&g, &TRadioGroup::ItemClicked);
  QSignalSpy changed(&g, &TRadioGroup::ItemIndexChanged);
  g.Button(2)->click();
  EXPECT_EQ(g.ItemIndex(), 2);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
  EXPECT_EQ(changed.count(), 1);
  // Clicking the chosen button keeps it chosen.
  g.Button(2)->click();
  EXPECT_EQ(g.ItemIndex(), 2);
  EXPECT_TRUE(g.Button(2)->isChecked());
  EXPECT_EQ(changed.count(), 1);
  g.Button(0)->click();
  EXPECT_EQ(g.ItemIndex(), 0);
  EXPECT_FALSE(g.Button(2)->isChecked());
}

TEST(RadioGroupTest, ObjectsBelongToTheirItems) {
  TRadioGroup g;
  g.setItems({"a", "b"});
  EXPECT_EQ(g.ItemObject(1), 0);
  g.setItemObject(1, 365);
  g.setItemObject(5, 1);  // no such item
  EXPECT_EQ(g.ItemObject(1), 365);
  EXPECT_EQ(g.ItemObject(5), 0);
  EXPECT_EQ(g.ItemObject(-1), 0);
  g.setItems({"x", "y", "z"});
  EXPECT_EQ(g.ItemObject(1), 0);
  EXPECT_EQ(g.Button(3), nullptr);
}

TEST(RadioGroupTest, ColumnsAreFilledTopToBottom) {
  TRadioGroup g;
  g.setColumns(2);
  g.setItems({"a", "b", "c", "d", "e"});
  g.setItemIndex(4);
  auto* grid = qobject_cast<QGridLayout*>(g.layout());
  ASSERT_NE(grid, nullptr);
  const int expected[5][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 5; ++i) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(g.Button(i)), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, expected[i][0]) << i;
    EXPECT_EQ(column, expected[i][1]) << i;
  }
  // Laying out again keeps the choice.
  g.setColumns(0);
  EXPECT_EQ(g.Columns(), 1);
  EXPECT_TRUE(g.Button(4)->isChecked());
}

}  // namespace
}  // namespace zqt
