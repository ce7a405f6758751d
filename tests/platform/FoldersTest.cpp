#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Folders.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

std::string Home() { return zqt::test::TestHome().string(); }

struct XdgCase {
  const char* name;
  const char* variable;
  std::string (*getter)();
  const char* fallback;  // under the home folder
};

void PrintTo(const XdgCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.variable, c.fallback); }

class XdgFolders : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgFolders, UsesTheVariableAndCreatesTheFolder) {
  const auto& c = GetParam();
  const std::string custom = Home() + "/custom/" + c.name;
  setenv(c.variable, (custom + "/").c_str(), 1);
  EXPECT_EQ(c.getter(), custom);
  EXPECT_TRUE(fs::is_directory(custom));
}

TEST_P(XdgFolders, FallsBackUnderHomeWhenUnsetOrRelative) {
  const auto& c = GetParam();
  const std::string expected = Home() + "/" + c.fallback;
  unsetenv(c.variable);
  EXPECT_EQ(c.getter(), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  setenv(c.variable, "relative/path", 1);
  EXPECT_EQ(c.getter(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, XdgFolders,
    ::testing::Values(XdgCase{"data", "XDG_DATA_HOME", &CommonAppDataFolder, ".local/share"},
                      XdgCase{"config", "XDG_CONFIG_HOME", &UserAppDataFolder, ".config"},
                      XdgCase{"state", "XDG_STATE_HOME", &LocalAppDataFolder, ".local/state"}),
    test::TestNames());

void WriteUserDirs(const std::string& text) {
  const std::string cfg = std::getenv("XDG_CONFIG_HOME");
  fs::create_directories(cfg);
  std::ofstream(cfg + "/user-dirs.dirs") << text;
}

TEST(UserFolders, ReadTheUserDirsFile) {
  WriteUserDirs(
      "# written by the desktop\n"
      "#XDG_DESKTOP_DIR=\"$HOME/Commented\"\n"
      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
      "XDG_DOCUMENTS_DIR=\"" +
      Home() + "/Docs Abs\"\n");
  EXPECT_EQ(DesktopFolder(), Home() + "/Schreibtisch");
  EXPECT_EQ(DocumentsFolder(), Home() + "/Docs Abs");
  EXPECT_TRUE(fs::is_directory(Home() + "/Schreibtisch"));
  EXPECT_TRUE(fs::is_directory(Home() + "/Docs Abs"));
}

TEST(UserFolders, FallBackWhenTheFileOrEntryIsMissingOrUnusable) {
  EXPECT_EQ(DesktopFolder(), Home() + "/Desktop");
  EXPECT_EQ(DocumentsFolder(), Home() + "/Documents");
  WriteUserDirs("XDG_DESKTOP_DIR=relative/desk\nXDG_DOCUMENTS_DIR=\"$HOMEX/d\"\n");
  EXPECT_EQ(DesktopFolder(), Home() + "/Desktop");
  EXPECT_EQ(DocumentsFolder(), Home() + "/Documents");
}

TEST(PrivateTemp, IsAPrivateFolderUnderTmpdirKeptForTheProcess) {
  const std::string tmp = std::getenv("TMPDIR");
  const std::string folder = PrivateTempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(fs::path(folder).parent_path().string(), tmp);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(PrivateTempFolder(), folder);

  // A folder removed behind our back is made again.
  fs::remove_all(folder);
  const std::string again = PrivateTempFolder();
  EXPECT_TRUE(fs::is_directory(again));

  RemovePrivateTempFolder();
  EXPECT_FALSE(fs::exists(again));
}

TEST(PrivateTemp, FollowsAChangedTmpdir) {
  const std::string first = PrivateTempFolder();
  const std::string other = Home() + "/othertmp";
  setenv("TMPDIR", other.c_str(), 1);
  const std::string second = PrivateTempFolder();
  EXPECT_NE(second, first);
  EXPECT_EQ(fs::path(second).parent_path().string(), other);
  RemovePrivateTempFolder();
}

TEST(ProgramFolder, IsTheFolderOfTheRunningTestProgram) {
  const std::string exe = ProgramFile();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(fs::path(exe).filename().string(), "test_platform");
  EXPECT_EQ(ProgramFolder(), fs::path(exe).parent_path().string());
  EXPECT_TRUE(fs::is_directory(ProgramFolder()));
}

TEST(HomeFolder, ComesFromHome) {
  setenv("HOME", (Home() + "/").c_str(), 1);
  EXPECT_EQ(HomeFolder(), Home());
}

}  // namespace
}  // namespace zqt
