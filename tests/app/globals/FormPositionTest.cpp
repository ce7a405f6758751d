#include <gtest/gtest.h>

#include <ostream>

#include "app/globals/FormPosition.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct PlacementCase {
  const char* name;
  int left, top;
  bool minimised;
  int wantLeft, wantTop;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.left, c.top, c.minimised, c.wantLeft, c.wantTop);
}

class FixMainFormPositionTest : public ::testing::TestWithParam<PlacementCase> {};

// A 1920 x 1080 screen: the corner may lie up to 1870 across and 1030 down.
TEST_P(FixMainFormPositionTest, BringsTheWindowBackOnScreen) {
  const PlacementCase& c = GetParam();
  const TFormPlacement fixed = FixMainFormPosition({c.left, c.top, c.minimised}, 1920, 1080);
  EXPECT_EQ(fixed.left, c.wantLeft);
  EXPECT_EQ(fixed.top, c.wantTop);
  EXPECT_FALSE(fixed.minimised);
}

INSTANTIATE_TEST_SUITE_P(Placements, FixMainFormPositionTest,
                         ::testing::Values(PlacementCase{"OnScreen", 100, 200, false, 100, 200},
                                           PlacementCase{"Minimised", 100, 200, true, 100, 200},
                                           PlacementCase{"LeftNegative", -5, 200, false, 0, 200},
                                           PlacementCase{"TopNegative", 100, -1, false, 100, 0},
                                           PlacementCase{"RightEdge", 1870, 1030, false, 1870, 1030},
                                           PlacementCase{"PastRightEdge", 1871, 200, false, 0, 200},
                                           PlacementCase{"PastBottomEdge", 100, 1031, false, 100, 0},
                                           PlacementCase{"BothOff", 5000, -300, true, 0, 0}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
