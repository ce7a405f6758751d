#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zqt::test::InstallTestEnvironment();
  return RUN_ALL_TESTS();
}
