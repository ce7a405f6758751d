#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/MenuAnimation.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct AnimationCase {
  const char* name;
  bool animated, faded;
};

void PrintTo(const AnimationCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.animated, c.faded); }

class MenuAnimationTest : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(MenuAnimationTest, IsOffWhileTheProgramRunsAndPutBackAtExit) {
  const auto& c = GetParam();
  QApplication::setEffectEnabled(Qt::UI_General, true);
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, c.animated);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, c.faded);
  ASSERT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), c.animated);
  ASSERT_EQ(QApplication::isEffectEnabled(Qt::UI_FadeMenu), c.faded);
  SwitchOffMenuAnimation();
  EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
  EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
  RestoreMenuAnimation();
  EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), c.animated);
  EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_FadeMenu), c.faded);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuAnimationTest,
                         // Qt's menus fade only when they animate.
                         ::testing::Values(AnimationCase{"Animated", true, false},
                                           AnimationCase{"AnimatedAndFaded", true, true},
                                           AnimationCase{"Neither", false, false}),
                         test::TestNames{});

}  // namespace
}  // namespace zqt
