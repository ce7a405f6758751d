#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>

#include "common/ui/CheckGroup.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct BitsCase {
  int32_t value;
  std::vector<bool> checked;
  int32_t readBack;
};

void PrintTo(const BitsCase& c, std::ostream* os) { test::PrintFields(os, c.value, c.checked, c.readBack); }

class CheckGroupBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(CheckGroupBitsTest, ValueIsABitPerItem) {
  TCheckGroup g;
  g.setItems({"a", "b", "c", "d"});
  g.setValue(GetParam().value);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Checked(i), GetParam().checked[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(g.Value(), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Bits, CheckGroupBitsTest,
                         ::testing::Values(BitsCase{0, {false, false, false, false}, 0},
                                           BitsCase{5, {true, false, true, false}, 5},
                                           BitsCase{15, {true, true, true, true}, 15},
                                           // Bits beyond the items are dropped.
                                           BitsCase{0x38, {false, false, false, true}, 8},
                                           BitsCase{-1, {true, true, true, true}, 15}),
                         [](const auto& row) { return test::CaseName("value", row.param.value); });

TEST(CheckGroupTest, ThirtyTwoItemsUseTheSignBit) {
  TCheckGroup g;
  QStringList items;
  for (int i = 0; i < 33; ++i) items << QString::number(i);
  g.setItems(items);
  g.setChecked(31, true);
  g.setChecked(32, true);  // beyond the value
  EXPECT_EQ(g.Value(), INT32_MIN);
  EXPECT_TRUE(g.Checked(32));
}

TEST(CheckGroupTest, ClicksChangeTheValue) {
  TCheckGroup g;
  g.setItems({"a", "b", "c"});
  QSignalSpy changed(&g, &TCheckGroup::ValueChanged);
  QSignalSpy clicked(&g, &TCheckGroup::ItemClicked);
  g.Box(1)->click();
  EXPECT_EQ(g.Value(), 2);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
  g.setChecked(1, false);
  EXPECT_EQ(g.Value(), 0);
  EXPECT_EQ(changed.count(), 2);
  g.setValue(0);  // no change, no signal
  EXPECT_EQ(changed.count(), 2);
}

TEST(CheckGroupTest, ColumnsKeepTheChecks) {
  TCheckGroup g;
  g.setItems({"a", "b", "c"});
  g.setValue(6);
  g.setColumns(3);
  EXPECT_EQ(g.Value(), 6);
  EXPECT_FALSE(g.Checked(-1));
  EXPECT_EQ(g.Box(3), nullptr);
}

}  // namespace
}  // namespace zqt
