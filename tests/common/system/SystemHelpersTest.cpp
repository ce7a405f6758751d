#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/system/GeneralHelpers.h"
#include "common/system/SystemHelpers.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

std::string TestPath(const std::string& name) { return (test::TestHome() / name).string(); }

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// --- Windows generation -----------------------------------------------------

struct GenerationCase {
  const char* name;
  OsVersionInfo info;
  uint8_t code;
};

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
    ::testing::Values(
        GenerationCase{"Win95", Nine(0, ""), 1}, GenerationCase{"Win98", Nine(10, ""), 2},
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
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsGenerationTest, ThisSystemIsNotRecognisedAndNeverCached) {
  EXPECT_EQ(WindowsGeneration(), ClassifyWindowsVersion(OsVersionInfo{}));
  EXPECT_EQ(WindowsGeneration(), 0);
  FixWin7Locale();  // only Windows 7 needs the fix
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

// --- Developer switch file --------------------------------------------------

struct DevIniCase {
  const char* name;
  const char* iniText;  // null: no file
  bool defaultValue;
  bool result;
};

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
    [](const auto& info) { return std::string(info.param.name); });

TEST(DevIniFlagTest, WithoutASwitchFileGivesTheDefault) {
  ASSERT_EQ(DevIniFile(), "") << "the shipped program has no switch file";
  EXPECT_TRUE(DevIniFlag("Ident", "IsDevMachine", true));
  EXPECT_FALSE(DevIniFlag("Ident", "IsDevMachine", false));
}

// --- File checksum ----------------------------------------------------------

struct ChecksumCase {
  const char* name;
  std::string bytes;
  uint32_t crc;
};

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

class FileChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(FileChecksumTest, IsTheStandardCrc32) {
  const std::string file = TestPath("data.bin");
  WriteBytes(file, GetParam().bytes);
  EXPECT_EQ(FileChecksum(file), GetParam().crc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChecksumTest,
    ::testing::Values(ChecksumCase{"Empty", "", 0}, ChecksumCase{"Abc", "abc", 0x352441C2u},
                      ChecksumCase{"CheckValue", "123456789", 0xCBF43926u},
                      ChecksumCase{"OneFullBlock", std::string(4096, 'a'), 0x9C99DC73u},
                      ChecksumCase{"SeveralBlocks", Pattern(10000), 0xA5BB3071u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileChecksumTest, AFileThatCannotBeOpenedGivesZero) {
  EXPECT_EQ(FileChecksum(TestPath("missing.bin")), 0u);
  EXPECT_EQ(FileChecksum(""), 0u);
}

// --- Date texts of form localisation ----------------------------------------

struct FormatCase {
  std::string in;
  std::string out;
};

class CenturyDateFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CenturyDateFormatTest, ForcesAFourDigitYear) {
  EXPECT_EQ(CenturyDateFormat(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, CenturyDateFormatTest,
                         ::testing::Values(FormatCase{"d/mm/yy", "d/mm/yyyy"},
                                           FormatCase{"dd/mm/yyyy", "dd/mm/yyyy"},
                                           FormatCase{"yyyy-mm-dd", "yyyy-mm-dd"},
                                           FormatCase{"M/d/YY", "M/d/yyyy"},
                                           FormatCase{"d. m. y", "d. m. yyyy"},
                                           FormatCase{"dd/mm", "dd/mm"},
                                           FormatCase{"dd 'yy' yy", "dd 'yy' yyyy"}));

TEST(DateDisplayFormatTest, StartsDayFirstAndIsCutTo20Characters) {
  EXPECT_EQ(DateDisplayFormat(), "dd/mm/yyyy");
  EXPECT_STREQ(DateEditMask, "!90/90/0000;1;_");
  SetDateDisplayFormat("mm/dd/yyyy");
  EXPECT_EQ(DateDisplayFormat(), "mm/dd/yyyy");
  SetDateDisplayFormat("dddd, d mmmm yyyy 'AD'");
  EXPECT_EQ(DateDisplayFormat(), "dddd, d mmmm yyyy 'A");
  ResetSystemHelpers();
  EXPECT_EQ(DateDisplayFormat(), "dd/mm/yyyy");
}

}  // namespace
}  // namespace zqt
