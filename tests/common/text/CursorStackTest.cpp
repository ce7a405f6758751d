#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "common/text/CursorStack.h"

namespace zqt {
namespace {

class FakeScreen : public CursorHook {
 public:
  explicit FakeScreen(TCursor start) : cursor(start) {}
  TCursor ScreenCursor() const override { return cursor; }
  void SetScreenCursor(TCursor c) override {
    cursor = c;
    history.push_back(c);
  }
  TCursor cursor;
  std::vector<TCursor> history;
};

class CursorStackTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCursorHook(screen); }
  void TearDown() override { SetCursorHook(nullptr); }
  std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>(crHandPoint);
};

TEST_F(CursorStackTest, PopsRestoreWhatPushesSaved) {
  struct Case {
    int pushes, pops;
    TCursor expected;
  };
  const std::vector<Case> cases = {
      {1, 1, crHandPoint},     {2, 3, crDefault},  // one pop too many: the default cursor
      {129, 129, crDefault},  // the 129th push saved nothing, so the last pop finds the stack empty
      {129, 128, crHandPoint}, {128, 128, crHandPoint}, {0, 1, crDefault}, {3, 0, crHourGlass},
  };
  for (const auto& c : cases) {
    ResetCursorStack();
    screen->cursor = crHandPoint;
    for (int i = 0; i < c.pushes; ++i) PushHourglass();
    for (int i = 0; i < c.pops; ++i) PopCursor();
    EXPECT_EQ(screen->cursor, c.expected) << c.pushes << " pushes, " << c.pops << " pops";
  }
}

TEST_F(CursorStackTest, NestedWorkRestoresItsCallersCursor) {
  PushCursor(crIBeam);
  PushHourglass();
  EXPECT_EQ(screen->cursor, crHourGlass);
  PopCursor();
  EXPECT_EQ(screen->cursor, crIBeam);
  PopCursor();
  EXPECT_EQ(screen->cursor, crHandPoint);
}

TEST_F(CursorStackTest, FullStackStillSetsTheCursor) {
  for (int i = 0; i < kCursorStackSize; ++i) PushHourglass();
  PushCursor(crCross);
  EXPECT_EQ(screen->cursor, crCross);
  PopCursor();  // the cross was never saved: the top entry is the hourglass
  EXPECT_EQ(screen->cursor, crHourGlass);
}

TEST_F(CursorStackTest, GuardPopsOnScopeExit) {
  {
    CursorGuard busy;
    EXPECT_EQ(screen->cursor, crHourGlass);
    {
      CursorGuard hand(crArrow);
      EXPECT_EQ(screen->cursor, crArrow);
    }
    EXPECT_EQ(screen->cursor, crHourGlass);
  }
  EXPECT_EQ(screen->cursor, crHandPoint);
}

TEST(CursorStackNoScreenTest, WithoutHookTheScreenCountsAsDefault) {
  auto screen = std::make_shared<FakeScreen>(crHelp);
  PushHourglass();  // no hook: saves the default cursor
  SetCursorHook(screen);
  PopCursor();
  EXPECT_EQ(screen->cursor, crDefault);
  SetCursorHook(nullptr);
}

class ThrowingScreen : public CursorHook {
 public:
  TCursor ScreenCursor() const override { throw std::runtime_error("no screen"); }
  void SetScreenCursor(TCursor) override { throw std::runtime_error("no screen"); }
};

TEST(CursorStackNoScreenTest, FailingScreenDoesNotReachTheCaller) {
  SetCursorHook(std::make_shared<ThrowingScreen>());
  EXPECT_NO_THROW(PushHourglass());
  EXPECT_NO_THROW(PopCursor());
  auto screen = std::make_shared<FakeScreen>(crArrow);
  SetCursorHook(screen);
  PopCursor();  // the failed push still counted: nothing left, so the default cursor
  EXPECT_EQ(screen->cursor, crDefault);
  SetCursorHook(nullptr);
}

}  // namespace
}  // namespace zqt
