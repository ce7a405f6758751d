// The facts of a path come from stat(); when it fails they say so, with the
// system's reason, so that a caller can refuse the path and tell the user why.
// The failures used here are ones that stop root too.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PathFacts.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

struct FailedCase {
  const char* name;
  std::string path;  // under the test's home unless empty
  int error;
};
void PrintTo(const FailedCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.path, c.error); }

class StatPathFails : public ::testing::TestWithParam<FailedCase> {};

TEST_P(StatPathFails, GivesNoFactsAndTheReason) {
  const FailedCase& c = GetParam();
  const fs::path home = test::TestHome();
  // A link that leads to itself, and a file to go through as if a folder.
  fs::create_symlink(home / "loop", home / "loop");
  std::ofstream(home / "file") << "x";
  const std::string path = c.path.empty() ? std::string() : (home / c.path).string();
  const PathFacts facts = StatPath(path);
  EXPECT_FALSE(facts.exists);
  EXPECT_EQ(facts.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatPathFails,
                         ::testing::Values(FailedCase{"missing", "none", ENOENT},
                                           FailedCase{"empty path", "", ENOENT},
                                           FailedCase{"link loop", "loop", ELOOP},
                                           FailedCase{"file as a folder", "file/keys.ini", ENOTDIR}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
