#include <gtest/gtest.h>

#include "app/sysfile/MergeFields.h"
#include "app/sysfile/SystemTables.h"
#include "common/dates/Dates.h"
#include "support/FixedClock.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

class MergeFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetToday(SafeEncodeDate(2026, 12, 14));
    MemTable& prd = tables.Prd();
    prd.Append();
    prd.FieldByName("Name").SetAsString("Zopal Interest Calculator");
    prd.FieldByName("AppCode").SetAsString("ZQT");
    prd.FieldByName("ExeVer4").SetAsString("4010203");
    prd.FieldByName("ExeVer0").SetAsString("4.1");
    prd.FieldByName("InstallBuild").SetAsInteger(77);
    prd.FieldByName("InstallBuildDev").SetAsInteger(78);
    prd.FieldByName("InstallDate").SetAsDateTime(SafeEncodeDate(2011, 3, 7));
    prd.Post();
    MemTable& pkg = tables.Table(SystemTableId::Pkg);
    pkg.Append();
    pkg.FieldByName("Code").SetAsString("AU");
    pkg.Post();
    AddToken("Company", "Brenmor");
    sources.prd = &prd;
    sources.pkg = &pkg;
    sources.tok = &tables.Table(SystemTableId::Tok);
    sources.hasFileRecord = true;
    sources.folderTokens = {{"<LUF>", "/srv/luf"}, {"<APPDATA>", ""}};
  }
  void AddToken(const std::string& token, const std::string& value) {
    MemTable& tok = tables.Table(SystemTableId::Tok);
    tok.Append();
    tok.FieldByName("Token").SetAsString(token);
    tok.FieldByName("Value").SetAsString(value);
    tok.Post();
  }
  SystemTableSet tables;
  MergeFieldSources sources;
};

struct MergeCase {
  const char* name;
  const char* text;
  const char* expected;
};
void PrintTo(const MergeCase& c, std::ostream* os) { test::PrintFields(os, c.text); }

class MergeFieldsCases : public MergeFieldsTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeFieldsCases, Expands) {
  EXPECT_EQ(ExpandSysTokens(GetParam().text, sources), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeFieldsCases,
    ::testing::Values(
        MergeCase{"version parts",
                  "Build %ExeVerBld% of \xC2\xAB"
                  "ExeVerMaj\xC2\xBB.\xC2\xAB"
                  "ExeVerMin\xC2\xBB",
                  "Build 3 of 4.1"},
        MergeCase{"names without case", "%exevermaj%.%EXEVERREV%", "4.2"},
        MergeCase{"packed and texts", "%ExeVer4% %ExeVer0% [%ExeVer6%]", "4010203 4.1 []"},
        MergeCase{"single percent unchanged", "100% sure", "100% sure"},
        MergeCase{"today", "%CurrYYYY%-%CurrMM% %CurrMMMM% %CurrYY%", "2026-12 December 26"},
        MergeCase{"install fields", "%InstallBuild%/%InstallBuildDev% %InstallDate% %InstallDateNum%",
                  "77/78 7-Mar-2011 40609"},
        MergeCase{"install date parts", "%InstallDateYYYY%%InstallDateMM%%InstallDateDD%", "20110307"},
        MergeCase{"product row fields", "%prdAppCode% \xC2\xABPrdName\xC2\xBB %prdAppCode%",
                  "ZQT Zopal Interest Calculator ZQT"},
        MergeCase{"package row fields", "%PkgCode%", "AU"},
        MergeCase{"user tokens", "(c) %Company%", "(c) Brenmor"},
        MergeCase{"unknown field stays", "%NoSuchField% %Company%", "%NoSuchField% Brenmor"},
        MergeCase{"folder token", "<luf>/rates.htm", "/srv/luf/rates.htm"},
        MergeCase{"folder without folder stays", "<APPDATA>/x", "<APPDATA>/x"}, MergeCase{"empty", "", ""}),
    test::TestNames{});

TEST_F(MergeFieldsTest, WithoutTheSystemFileTextsStayAsTheyAre) {
  sources.hasFileRecord = false;
  EXPECT_EQ(ExpandSysTokens("%ExeVerMaj% <LUF>", sources), "%ExeVerMaj% <LUF>");
}

TEST_F(MergeFieldsTest, ProductFieldsAreLeftAloneWhileTheProductIsWorkedOut) {
  sources.productFieldsBusy = true;
  EXPECT_EQ(ExpandSysTokens("%prdAppCode% %ExeVerMaj%", sources), "%prdAppCode% 4");
}

// An install date that cannot be formatted ends the product fields' step
// there: the fields before it are replaced, the ones from it on stay.
TEST_F(MergeFieldsTest, AnUnformattableDateLeavesTheRestOfTheStep) {
  tables.Prd().Edit();
  tables.Prd().FieldByName("InstallDate").Clear();
  tables.Prd().Post();
  EXPECT_EQ(ExpandSysTokens("%InstallBuild% %InstallDate% %InstallDateYYYY% %Company%", sources),
            "77 %InstallDate% %InstallDateYYYY% Brenmor");
}

TEST_F(MergeFieldsTest, ValuesThatFormNewFieldsStopAfterFourRounds) {
  AddToken("Again", "%Again%x");
  EXPECT_EQ(ExpandSysTokens("%Again%", sources), "%Again%xxxx");
}

TEST_F(MergeFieldsTest, BracketsLeftAfterTheFolderTokensGoToTheFolderExpansion) {
  std::string seen;
  sources.expandFolder = [&seen](const std::string& text) {
    seen = text;
    return std::string("/opt/zqt/bin/zqt.ini");
  };
  EXPECT_EQ(ExpandSysTokens("<BIN>/zqt.ini", sources), "/opt/zqt/bin/zqt.ini");
  EXPECT_EQ(seen, "<BIN>/zqt.ini");
  seen.clear();
  EXPECT_EQ(ExpandSysTokens("<LUF>/a", sources), "/srv/luf/a");
  EXPECT_EQ(seen, "") << "nothing left for the folder expansion";
}

}  // namespace
}  // namespace zqt
