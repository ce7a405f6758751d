#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/system/OperatingSystem.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// --- Windows generation -----------------------------------------------------

struct GenerationCase {
  const char* name;
  OsVersionInfo info;
  uint8_t code;
};

void PrintTo(const GenerationCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, static_cast<int>(c.info.platform), c.info.major, c.info.minor, c.info.build,
                    c.info.servicePack, c.info.managementText.value_or("(none)"), static_cast<int>(c.code));
}

OsVersionInfo Nt(int major, int minor, int build, std::optional<std::string> wmi) {
  OsVersionInfo v;
  v.platform = OsPlatform::WinNT;
  v.major = major;
  v.minor = minor;
  v.build = build;
  v.managementText = std::move(wmi);
  return v;
}

OsVersionInfo Nine(int minor, std::string servicePack) {
  OsVersionInfo v;
  v.platform = OsPlatform::Win9x;
  v.major = 4;
  v.minor = minor;
  v.servicePack = std::move(servicePack);
  return v;
}

class ClassifyWindowsVersionTest : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(ClassifyWindowsVersionTest, GivesTheGenerationCode) {
  EXPECT_EQ(ClassifyWindowsVersion(GetParam().info), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyWindowsVersionTest,
    ::testing::Values(GenerationCase{"Win95", Nine(0, ""), 1}, GenerationCase{"Win98", Nine(10, ""), 2},
                      GenerationCase{"Win98SE", Nine(10, " A "), 3}, GenerationCase{"WinMe", Nine(90, ""), 5},
                      GenerationCase{"Unknown9x", Nine(50, ""), 0},
                      GenerationCase{"NT351", Nt(3, 51, 1057, std::nullopt), 4},
                      GenerationCase{"NT4", Nt(4, 0, 1381, std::nullopt), 4},
                      GenerationCase{"Win2000", Nt(5, 0, 2195, "5.0.2195"), 6},
                      GenerationCase{"XP", Nt(5, 1, 2600, "5.1.2600"), 7},
                      GenerationCase{"Server2003", Nt(5, 2, 3790, "5.2.3790"), 0},
                      GenerationCase{"Vista", Nt(6, 0, 6002, "6.0.6002"), 8},
                      GenerationCase{"Win7", Nt(6, 1, 7601, "6.1.7601"), 9},
                      // Without a compatibility manifest the version call says 6.2.
                      GenerationCase{"Win10", Nt(6, 2, 9200, "10.0.19045"), 10},
                      GenerationCase{"ManagementSays7", Nt(6, 2, 9200, "6.1.7601"), 9},
                      GenerationCase{"ManagementSaysVista", Nt(6, 2, 9200, "6.0.6002"), 8},
                      GenerationCase{"NoManagementObject", Nt(6, 1, 7601, ""), 10},
                      GenerationCase{"Win81NoService", Nt(6, 3, 9600, std::nullopt), 10},
                      GenerationCase{"OtherSystem", OsVersionInfo{}, 0}),
    test::TestNames{});

TEST(WindowsGenerationTest, ThisSystemIsNotRecognisedAndNeverCached) {
  EXPECT_EQ(WindowsGeneration(), ClassifyWindowsVersion(OsVersionInfo{}));
  EXPECT_EQ(WindowsGeneration(), 0);
  FixWin7Locale();  // only Windows 7 needs the fix
  EXPECT_EQ(WindowsGeneration(), 0);
  OperatingSystemStart();
  EXPECT_EQ(WindowsGeneration(), 0);
}

// --- Ending the process -----------------------------------------------------

void SayExitHandlerRan() { std::fputs("exit handler ran", stderr); }

TEST(TerminateNowDeathTest, EndsAtOnceWithoutExitHandlers) {
  EXPECT_EXIT(
      {
        std::atexit(SayExitHandlerRan);
        TerminateNow();
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("exit handler ran")));
}

// --- The user's locale -----------------------------------------------------

struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  bool us;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  test::PrintFields(os, c.lcAll, c.lcMessages, c.lang, c.us);
}

class IsEnglishUSLocaleTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
      saved_.emplace_back(v, std::getenv(v) ? std::getenv(v) : "");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(IsEnglishUSLocaleTest, ReadsTheUsersLocale) {
  const LocaleCase& c = GetParam();
  setenv("LC_ALL", c.lcAll, 1);
  setenv("LC_MESSAGES", c.lcMessages, 1);
  setenv("LANG", c.lang, 1);
  EXPECT_EQ(IsEnglishUSLocale(), c.us) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsEnglishUSLocaleTest,
    ::testing::Values(LocaleCase{"", "", "en_US.UTF-8", true}, LocaleCase{"", "", "en_US", true},
                      LocaleCase{"", "", "en_AU.UTF-8", false}, LocaleCase{"", "", "es_US.UTF-8", false},
                      LocaleCase{"en_AU.UTF-8", "", "en_US.UTF-8", false},
                      LocaleCase{"", "en_US.UTF-8", "de_DE", true}, LocaleCase{"", "", "en_USX", false},
                      LocaleCase{"", "", "C", false}),
    [](const auto& row) { return test::CaseName(row.param.lcAll, row.param.lcMessages, row.param.lang); });

}  // namespace
}  // namespace zqt
