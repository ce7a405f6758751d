#include <gtest/gtest.h>

#include "common/system/Waypoints.h"

namespace zqt {
namespace {

TEST(BumpCounterTest, AddsToTheRunningTotal) {
  EXPECT_EQ(BumpCounter(1), 1);
  EXPECT_EQ(BumpCounter(5), 6);
  EXPECT_EQ(BumpCounter(-2), 4);
  ResetWaypoints();
  EXPECT_EQ(BumpCounter(3), 3);
}

}  // namespace
}  // namespace zqt
