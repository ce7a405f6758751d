#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/system/Versions.h"
#include "platform/Folders.h"
#include "platform/Version.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct PackCase {
  int64_t major, minor, release, build;
  int32_t packed;
};

void PrintTo(const PackCase& c, std::ostream* os) {
  test::PrintFields(os, c.major, c.minor, c.release, c.build, c.packed);
}

class PackVersionTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackVersionTest, PacksAndSplits) {
  const auto& c = GetParam();
  EXPECT_EQ(PackVersion(c.major, c.minor, c.release, c.build), c.packed);
  const VersionParts v = SplitVersion(c.packed);
  EXPECT_EQ(v.major, c.major);
  EXPECT_EQ(v.minor, c.minor);
  EXPECT_EQ(v.release, c.release);
  EXPECT_EQ(v.build, c.build);
}

// Each row is named after its version, "4_0_2_15" for 4.0.2.15.
INSTANTIATE_TEST_SUITE_P(Cases, PackVersionTest,
                         ::testing::Values(PackCase{4, 0, 2, 15, 4000215}, PackCase{0, 0, 0, 0, 0},
                                           PackCase{5, 29, 0, 1, 5290001}, PackCase{99, 99, 99, 99, 99999999},
                                           PackCase{2147, 48, 36, 47, 2147483647}),
                         [](const ::testing::TestParamInfo<PackCase>& row) {
                           const PackCase& c = row.param;
                           return test::CaseName(c.major, c.minor, c.release, c.build);
                         });

struct FormatCase {
  int code;
  int64_t major, minor, release, build;
  std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  test::PrintFields(os, c.code, c.major, c.minor, c.release, c.build, c.text);
}

class FormatVersionTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatVersionTest, WritesTheCodesForm) {
  const auto& c = GetParam();
  EXPECT_EQ(FormatVersion(c.code, c.major, c.minor, c.release, c.build), c.text);
}

// Each row is named after its code and version, "Code6_12_3_4_5".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatVersionTest,
    ::testing::Values(FormatCase{0, 4, 0, 2, 15, "4.0.2.15"}, FormatCase{1, 4, 0, 2, 15, "4.0.15"},
                      FormatCase{2, 4, 0, 2, 15, "4.0"}, FormatCase{3, 4, 0, 2, 15, "4.0.2"},
                      FormatCase{4, 4, 0, 2, 15, "4000215"}, FormatCase{5, 4, 0, 2, 15, "4,0,2,15"},
                      FormatCase{6, 4, 0, 2, 15, "4020"}, FormatCase{6, 12, 3, 4, 5, "1234"},
                      FormatCase{6, 1, 0, 0, 7, "1000"}, FormatCase{7, 4, 0, 2, 15, "4.0.2 Build 15"},
                      FormatCase{7, 4, 0, 2, 0, "4.0.2"}, FormatCase{8, 4, 0, 2, 15, "15"},
                      FormatCase{9, 4, 0, 2, 15, "4"}, FormatCase{10, 4, 0, 2, 15, "0"},
                      FormatCase{11, 4, 0, 2, 15, "2"}, FormatCase{12, 4, 0, 2, 15, ""},
                      FormatCase{-1, 4, 0, 2, 15, ""}),
    [](const ::testing::TestParamInfo<FormatCase>& row) {
      const FormatCase& c = row.param;
      return "Code" + test::CaseName(c.code, c.major, c.minor, c.release, c.build);
    });

struct PackTextCase {
  const char* name;
  std::string in;
  std::string out;
};

void PrintTo(const PackTextCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.in, c.out); }

class PackVersionTextTest : public ::testing::TestWithParam<PackTextCase> {};

TEST_P(PackVersionTextTest, PacksTheDottedText) { EXPECT_EQ(PackVersionText(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(Cases, PackVersionTextTest,
                         ::testing::Values(PackTextCase{"ThreeParts", "4.0.2", "4000200"},
                                           PackTextCase{"FourParts", "4.0.2.15", "4000215"},
                                           PackTextCase{"FifthPartIgnored", "1.2.3.4.5", "1020304"},
                                           PackTextCase{"LetterReadsAsZero", "4.x.2", "4000200"},
                                           PackTextCase{"Empty", "", "0"},
                                           PackTextCase{"Blanks", " 5 . 29 ", "5290000"}),
                         test::TestNames{});

struct InfoCase {
  const char* name;
  std::string text;
  int code;
  std::string out;
};

void PrintTo(const InfoCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.text, c.code, c.out); }

class FormatVersionInfoTextTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(FormatVersionInfoTextTest, ReadsFourParts) {
  const auto& c = GetParam();
  EXPECT_EQ(FormatVersionInfoText(c.text, c.code), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatVersionInfoTextTest,
                         ::testing::Values(InfoCase{"CommentDropped", "4.0.2.15 (beta)", 0, "4.0.2.15"},
                                           InfoCase{"BlanksIgnored", "4. 0 .2", 0, "4.0.2.0"},
                                           InfoCase{"TwoParts", "5.29", 2, "5.29"},
                                           InfoCase{"EmptyPartIsZero", "4..2.15", 0, "4.0.2.15"},
                                           InfoCase{"Empty", "", 0, "0.0.0.0"},
                                           InfoCase{"OnlyAComment", "(built by hand)", 7, "0.0.0"},
                                           InfoCase{"FifthPartIgnored", "4.1.3.7.9", 7, "4.1.3 Build 7"}),
                         test::TestNames{});

TEST(VersionOfFileTest, OnlyTheProgramCarriesAVersion) {
  const std::string missing = (test::TestHome() / "missing.bin").string();
  EXPECT_EQ(VersionOfFile(missing, 0), "");
  const std::string other = (test::TestHome() / "other.bin").string();
  std::ofstream(other, std::ios::binary) << "x";
  EXPECT_EQ(VersionOfFile(other, 0), "0.0.0.0");
  ASSERT_FALSE(ProgramFile().empty());
  EXPECT_EQ(VersionOfFile(ProgramFile(), 3), ZQT_VERSION_TEXT);
  EXPECT_EQ(ExeVersionStr(0), std::string(ZQT_VERSION_TEXT) + ".0");
  EXPECT_EQ(ExeVersionStr(7), ZQT_VERSION_TEXT);
}

}  // namespace
}  // namespace zqt
