#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/system/DeveloperMode.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

std::string TestPath(const std::string& name) { return (test::TestHome() / name).string(); }

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// --- Developer mode ---------------------------------------------------------

struct SettingCase {
  const char* name;
  const char* iniText;  // null: no settings file
  bool on;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.iniText ? c.iniText : "(no file)", c.on);
}

class LoadDeveloperModeTest : public ::testing::TestWithParam<SettingCase> {};

// Read from the settings file as a whole number, off unless it is there and not 0.
TEST_P(LoadDeveloperModeTest, ReadsTheSettingsFile) {
  const SettingCase& c = GetParam();
  const std::string ini = TestPath("k8t.ini");
  if (c.iniText) WriteBytes(ini, c.iniText);
  SetDeveloperMode(!c.on);
  LoadDeveloperMode(ini);
  EXPECT_EQ(DevSourcePresent(), c.on);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadDeveloperModeTest,
    ::testing::Values(SettingCase{"no file", nullptr, false},
                      SettingCase{"on", "[Developer]\r\nDeveloperMode=1\r\n", true},
                      SettingCase{"any other number", "[developer]\r\ndevelopermode=2\r\n", true},
                      SettingCase{"off", "[Developer]\r\nDeveloperMode=0\r\n", false},
                      SettingCase{"not a number", "[Developer]\r\nDeveloperMode=yes\r\n", false},
                      SettingCase{"other section", "[Zopal61]\r\nDeveloperMode=1\r\n", false},
                      SettingCase{"no key", "[Developer]\r\nOther=1\r\n", false}),
    test::TestNames());

struct DevCase {
  const char* name;
  bool developerMode;
  const char* iniText;  // null: no switch file
  bool devMachine;
};

void PrintTo(const DevCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.developerMode, c.iniText ? c.iniText : "(no file)", c.devMachine);
}

class DeveloperModeTest : public ::testing::TestWithParam<DevCase> {};

TEST_P(DeveloperModeTest, NeedsTheSettingAndTheSwitchFile) {
  const auto& c = GetParam();
  EXPECT_FALSE(DevSourcePresent()) << "off by default";
  const std::string ini = TestPath("dev.ini");
  if (c.iniText) WriteBytes(ini, c.iniText);
  SetDevIniFile(ini);
  SetDeveloperMode(c.developerMode);
  EXPECT_EQ(DevSourcePresent(), c.developerMode);
  EXPECT_EQ(RunningOnDevMachine(), c.devMachine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeveloperModeTest,
    ::testing::Values(DevCase{"SwitchFileWithoutMode", false, "[Ident]\nIsDevMachine=1\n", false},
                      DevCase{"ModeWithoutSwitchFile", true, nullptr, false},
                      DevCase{"ModeAndSwitch", true, "[Ident]\nIsDevMachine=1\n", true},
                      DevCase{"NamesWithoutRegardToCase", true, "[ident]\nisdevmachine=2\n", true},
                      DevCase{"SwitchOff", true, "[Ident]\nIsDevMachine=0\n", false},
                      DevCase{"SwitchNotANumber", true, "[Ident]\nIsDevMachine=yes\n", false},
                      DevCase{"SwitchInOtherSection", true, "[Other]\nIsDevMachine=1\n", false}),
    test::TestNames{});

TEST(DeveloperModeTest, ResetSwitchesItOffAndForgetsTheSwitchFile) {
  SetDeveloperMode(true);
  SetDevIniFile(TestPath("dev.ini"));
  ResetDeveloperMode();
  EXPECT_FALSE(DevSourcePresent());
  EXPECT_EQ(DevIniFile(), "");
}

// --- Developer switch file --------------------------------------------------

struct DevIniCase {
  const char* name;
  const char* iniText;  // null: no file
  bool defaultValue;
  bool result;
};

void PrintTo(const DevIniCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.iniText ? c.iniText : "(no file)", c.defaultValue, c.result);
}

class DevIniFlagTest : public ::testing::TestWithParam<DevIniCase> {};

TEST_P(DevIniFlagTest, ReadsAWholeNumber) {
  const auto& c = GetParam();
  const std::string ini = TestPath("switch.ini");
  if (c.iniText) WriteBytes(ini, c.iniText);
  SetDevIniFile(ini);
  EXPECT_EQ(DevIniFlag("Ident", "IsDevMachine", c.defaultValue), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevIniFlagTest,
    ::testing::Values(DevIniCase{"MissingFileTrue", nullptr, true, true},
                      DevIniCase{"MissingFileFalse", nullptr, false, false},
                      DevIniCase{"One", "[Ident]\r\nIsDevMachine=1\r\n", false, true},
                      DevIniCase{"Seven", "[Ident]\r\nIsDevMachine=7\r\n", false, true},
                      DevIniCase{"ZeroBeatsDefault", "[Ident]\r\nIsDevMachine=0\r\n", true, false},
                      DevIniCase{"NoKey", "[Ident]\r\nOther=1\r\n", true, true},
                      DevIniCase{"NotANumber", "[Ident]\r\nIsDevMachine=yes\r\n", false, false}),
    test::TestNames{});

TEST(DevIniFlagTest, WithoutASwitchFileGivesTheDefault) {
  ASSERT_EQ(DevIniFile(), "") << "the shipped program has no switch file";
  EXPECT_TRUE(DevIniFlag("Ident", "IsDevMachine", true));
  EXPECT_FALSE(DevIniFlag("Ident", "IsDevMachine", false));
}

}  // namespace
}  // namespace zqt
