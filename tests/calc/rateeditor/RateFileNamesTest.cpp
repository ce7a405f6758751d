#include <gtest/gtest.h>

#include "calc/rateeditor/RateFileNames.h"
#include "tests/support/TestNames.h"

namespace zqt {
namespace {

struct ProposalCase {
  const char* name;
  const char* folder;
  const char* menu;
  const char* expected;
};

void PrintTo(const ProposalCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.folder, c.menu, c.expected);
}

class ProposedRateFileNameTest : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(ProposedRateFileNameTest, StaysUnderTheRatesFolder) {
  const ProposalCase& c = GetParam();
  EXPECT_EQ(ProposedRateFileName(c.folder, c.menu), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProposedRateFileNameTest,
    ::testing::Values(
        ProposalCase{"PlainName", "/data/Rates", "Home loans", "/data/Rates/Home loans.ci2"},
        ProposalCase{"FolderWithTrailingSlash", "/data/Rates/", "Home loans", "/data/Rates/Home loans.ci2"},
        ProposalCase{"ParentFolderEscape", "/data/Rates", "../x", ""},
        ProposalCase{"ParentItself", "/data/Rates", "..", ""},
        ProposalCase{"SubFolder", "/data/Rates", "a/b", ""},
        ProposalCase{"Backslash", "/data/Rates", "a\\b", ""},
        ProposalCase{"AbsoluteName", "/data/Rates", "/etc/passwd", ""},
        ProposalCase{"EmptyName", "/data/Rates", "", ""}, ProposalCase{"NoRatesFolder", "", "Home loans", ""},
        ProposalCase{"DotsInsideName", "/data/Rates", "v1.2 rates", "/data/Rates/v1.2 rates.ci2"}),
    test::TestNames());

TEST(RateFileNames, OpenPatternHasOneSeparator) {
  EXPECT_EQ(ProposedOpenPattern("/data/Rates"), "/data/Rates/*.ci2");
  EXPECT_EQ(ProposedOpenPattern("/data/Rates//"), "/data/Rates/*.ci2");
}

TEST(RateFileNames, BackupReplacesTheExtension) {
  EXPECT_EQ(EditorBackupName("/r/rates.ci2"), "/r/rates.~nt");
  EXPECT_EQ(EditorBackupName("/r.d/rates"), "/r.d/rates.~nt");
}

TEST(RateFileNames, CaptionShowsTheFileNameInItsOwnCase) {
  // /R/Home.CI2 and /r/home.ci2 are two different files.
  EXPECT_EQ(RateEditorCaption("/R/Home.CI2"), "Interest Rates (/R/Home.CI2)");
  EXPECT_EQ(RateEditorCaption(""), "Interest Rates ()");
}

TEST(RateFileNames, FolderOfAFile) {
  EXPECT_EQ(RateFileFolder("/r/s/rates.ci2"), "/r/s");
  EXPECT_EQ(RateFileFolder("/rates.ci2"), "/");
  EXPECT_EQ(RateFileFolder("rates.ci2"), "");
}

}  // namespace
}  // namespace zqt
