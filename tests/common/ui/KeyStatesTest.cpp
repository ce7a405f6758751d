#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "common/system/DeveloperMode.h"
#include "common/ui/KeyStates.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool developerMode;
  bool ctrl, alt, devAlt;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, static_cast<int>(c.key), c.modifiers.toInt(), c.developerMode, c.ctrl, c.alt,
                    c.devAlt);
}

class KeyStateTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStateTest, ReportsTheHeldKeys) {
  const auto& c = GetParam();
  QWidget window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SetDeveloperMode(c.developerMode);
  QTest::keyPress(&window, c.key, c.modifiers);
  EXPECT_EQ(CtrlDown(), c.ctrl);
  EXPECT_EQ(AltDown(), c.alt);
  EXPECT_EQ(DevAltDown(), c.devAlt);
  QTest::keyRelease(&window, c.key, Qt::NoModifier);
  EXPECT_FALSE(CtrlDown());
  EXPECT_FALSE(AltDown());
  EXPECT_FALSE(DevAltDown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateTest,
    ::testing::Values(KeyCase{"Alt", Qt::Key_Alt, Qt::AltModifier, false, false, true, false},
                      KeyCase{"AltInDeveloperMode", Qt::Key_Alt, Qt::AltModifier, true, false, true, true},
                      KeyCase{"Ctrl", Qt::Key_Control, Qt::ControlModifier, true, true, false, false},
                      KeyCase{"CtrlAlt", Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier, true, true, true,
                              true},
                      KeyCase{"Shift", Qt::Key_Shift, Qt::ShiftModifier, true, false, false, false}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
