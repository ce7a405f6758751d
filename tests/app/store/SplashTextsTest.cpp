// The splash's own texts and the agreement put together from the product's
// snippets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/store/SplashTexts.h"
#include "app/store/SysEdRun.h"

namespace zqt {
namespace {

struct TextCase {
  const char* name;
  const char* text;
  const char* expected;
};
std::string CaseName(const testing::TestParamInfo<TextCase>& info) { return info.param.name; }

class DoubleAmpersandsTest : public testing::TestWithParam<TextCase> {};

TEST_P(DoubleAmpersandsTest, DoublesEachAmpersandThatAnotherCharacterFollows) {
  EXPECT_EQ(DoubleAmpersands(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DoubleAmpersandsTest,
                         testing::Values(TextCase{"Words", "Terms & Conditions", "Terms && Conditions"},
                                         TextCase{"Single", "A&B", "A&&B"},
                                         TextCase{"PairStepsToItsSecond", "A&&B", "A&&&B"},
                                         TextCase{"FinalStaysSingle", "R&", "R&"},
                                         TextCase{"Leading", "&File", "&&File"},
                                         TextCase{"Two", "a&b&c", "a&&b&&c"},
                                         TextCase{"None", "plain", "plain"}, TextCase{"Empty", "", ""}),
                         CaseName);

class SplashStatusTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SplashStatusTextTest, AddsThreeDotsToAnyTextButAnEmptyOne) {
  EXPECT_EQ(SplashStatusText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplashStatusTextTest,
                         testing::Values(TextCase{"Starting", "Starting program...",
                                                  "Starting program......"},
                                         TextCase{"Plain", "Creating Main Form.", "Creating Main Form...."},
                                         TextCase{"Empty", "", ""}),
                         CaseName);

// A store holding one product row and its snippets, without a system file.
class AgreementSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    MemTable& prd = store.Table(SystemTableId::Prd);
    prd.Append();
    prd.FieldByName("AppCode").SetAsString("ZQT");
    prd.FieldByName("UKey").SetAsInteger(1);
    prd.FieldByName("ilfNormal").SetAsInteger(10);
    prd.FieldByName("ilfPurpose").SetAsInteger(11);
    prd.Post();
  }
  void AddSnippet(std::int64_t key, const std::string& name, const std::string& memo) {
    MemTable& kev = store.Table(SystemTableId::Kev);
    kev.Append();
    kev.FieldByName("Ukey").SetAsInteger(key);
    kev.FieldByName("sKey").SetAsString(name);
    kev.FieldByName("sMemo").SetAsString(memo);
    kev.Post();
  }
  TSysEdRun store;
};

TEST_F(AgreementSourceTest, TheNormalSnippetTakesThePurposeAndPrivacySnippets) {
  AddSnippet(10, "agreement", "Why: %PURPOSE%. Data: %Privacy%. Again %PURPOSE%.");
  AddSnippet(11, "purpose", "to calculate");
  AddSnippet(12, "privacy", "kept here");
  EXPECT_EQ(AgreementSource(store), "Why: to calculate. Data: kept here. Again to calculate.");
}

TEST_F(AgreementSourceTest, PlaceholdersWithoutTheirSnippetStay) {
  AddSnippet(10, "agreement", "Why: %PURPOSE%. Data: %Privacy%.");
  EXPECT_EQ(AgreementSource(store), "Why: %PURPOSE%. Data: %Privacy%.");
}

TEST_F(AgreementSourceTest, NoNormalSnippetGivesNoAgreement) {
  AddSnippet(11, "purpose", "to calculate");
  EXPECT_EQ(AgreementSource(store), "");
  TSysEdRun empty;
  EXPECT_EQ(AgreementSource(empty), "");
}

TEST(AgreementPlaceholdersTest, EachPlaceholderIsReplacedWhereverItOccurs) {
  AgreementValues values;
  values.exeDate = "30/11/2026";
  values.formalName = "Zopal";
  values.longFormalName = "Zopal Interest Calculator";
  const std::string text = FillAgreementPlaceholders(
      "%FORMALNAME% (%LONGFORMALNAME%) of %EXEDATE% by %MAKER%; %FORMALNAME% again; %formalname% kept",
      values);
  EXPECT_EQ(text,
            "Zopal (Zopal Interest Calculator) of 30/11/2026 by Brenmor; Zopal again; %formalname% kept");
  EXPECT_EQ(FillAgreementPlaceholders("dated %EXEDATE%.", AgreementValues{}), "dated .");
}

}  // namespace
}  // namespace zqt
