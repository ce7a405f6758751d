#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
  // Widgets are created without a display; nothing may wait for a person.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  zqt::test::InstallTestEnvironment();
  return RUN_ALL_TESTS();
}
