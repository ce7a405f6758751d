#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "calc/rateeditor/RateEditor.h"
#include "calc/rateeditor/RateFileNames.h"
#include "tests/support/CalcFixtures.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDates.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;
using test::D;

std::vector<char> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TRunParams_2 Params() {
  TRunParams_2 p;
  p.RatesFolder = (test::TestHome() / "Rates").string();
  fs::create_directories(p.RatesFolder);
  return p;
}

TEST(RateEditor, NewStartsAFreshFileWithChanges) {
  TRateEditor editor(Params());
  editor.Tiers().AddTier(D(2020, 1, 1), 3, "x");
  editor.New();
  EXPECT_EQ(editor.FileName(), "");
  EXPECT_DOUBLE_EQ(editor.Header().defaultRate, 10.0);
  EXPECT_EQ(editor.Header().ShortHint, "Enter description here...");
  EXPECT_EQ(editor.Header().Menu, "");
  EXPECT_EQ(editor.Header().rateRule, 0);
  EXPECT_TRUE(editor.Tiers().Tiers().empty());
  EXPECT_TRUE(editor.Changed());
}

TEST(RateEditor, OpenReadsHeaderAndTiersInDayOrder) {
  const std::string file = test::WriteTestRates({{D(2005, 7, 1), 5.25, "RBA"}, {D(2006, 1, 1), 6.5, ""}}, 4.5,
                                                rrLastDay, "Federal", "fed.ci2");
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0) << message;
  EXPECT_EQ(message, "");
  EXPECT_EQ(editor.FileName(), file);
  EXPECT_EQ(editor.Header().Menu, "Federal");
  EXPECT_DOUBLE_EQ(editor.Header().defaultRate, 4.5);
  EXPECT_EQ(editor.RuleItem(), rrLastDay);
  const auto tiers = editor.Tiers().Tiers();
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_DOUBLE_EQ(tiers[0].Rate, 5.25);
  EXPECT_EQ(tiers[0].Comments, "RBA");
  EXPECT_DOUBLE_EQ(tiers[1].DFrom, D(2006, 1, 1));
  EXPECT_FALSE(editor.Changed());
  const auto& folders = editor.Params().Folders;
  EXPECT_NE(std::find(folders.begin(), folders.end(), fs::path(file).parent_path().string()), folders.end());
}

TEST(RateEditor, OpenWithoutTiersGivesAnEmptyTableAndTheDefault) {
  const std::string file = test::WriteTestRates({}, 7.75, rrFloating, "None", "none.ci2");
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0);
  EXPECT_TRUE(editor.Tiers().Tiers().empty());
  EXPECT_DOUBLE_EQ(editor.Header().defaultRate, 7.75);
}

TEST(RateEditor, OpenOfABadFileLeavesNoCurrentFile) {
  const std::string good = test::WriteTestRates({}, 5, rrFloating, "Good", "good.ci2");
  const std::string bad = (test::TestHome() / "bad.ci2").string();
  std::ofstream(bad, std::ios::binary) << "not a rate file";
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(good, message), 0);
  editor.SetChanged(true);
  EXPECT_EQ(editor.Open(bad, message), -2);
  EXPECT_NE(message, "");
  EXPECT_NE(message.find("bad.ci2"), std::string::npos) << message;
  EXPECT_EQ(editor.FileName(), "");
  EXPECT_FALSE(editor.Changed());
}

TEST(RateEditor, OpenOfAFileWithOverwrittenTiersGivesTheChecksMessage) {
  const std::string good = test::WriteTestRates({{D(2001, 1, 1), 5, "a"}, {D(2002, 1, 1), 7, "b"}}, 4,
                                                rrFloating, "Good", "good.ci2");
  std::vector<char> bytes = FileBytes(good);
  ASSERT_EQ(bytes.size(), 1024u + 2 * 128u);
  std::fill(bytes.begin() + 1024, bytes.end(), '\xFF');
  const std::string damaged = (test::TestHome() / "damaged.ci2").string();
  std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(good, message), 0);
  EXPECT_EQ(editor.Open(damaged, message), -2);
  EXPECT_EQ(message, "Tier 1 date incorrect in:\r\n" + damaged);
  EXPECT_EQ(editor.FileName(), "");
}

TEST(RateEditor, SaveRoundTripsEveryFieldItWrites) {
  TRateEditor editor(Params());
  editor.New();
  editor.SetMenu("Home loans");
  editor.SetDescription("Variable rates");
  editor.SetDefaultRate(6.125);
  editor.ChooseRuleItem(5);
  editor.Tiers().AddTier(D(2010, 3, 3), 7.5, "March");
  const std::string name = editor.ProposedSaveName();
  EXPECT_EQ(name, editor.Params().RatesFolder + "/Home loans.ci2");
  ASSERT_TRUE(editor.Save(name));
  EXPECT_FALSE(editor.Changed());
  EXPECT_EQ(editor.FileName(), name);
  EXPECT_EQ(editor.Caption(), RateEditorCaption(name));

  const TIntFileImagePtr image = LoadRateFile(name, {});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->header.Menu, "Home loans");
  EXPECT_EQ(image->header.ShortHint, "Variable rates");
  EXPECT_DOUBLE_EQ(image->header.defaultRate, 6.125);
  EXPECT_EQ(image->header.rateRule, 5);
  ASSERT_EQ(image->tiers.size(), 1u);
  EXPECT_DOUBLE_EQ(image->tiers[0].DFrom, D(2010, 3, 3));
  EXPECT_EQ(image->tiers[0].Comments, "March");
}

TEST(RateEditor, SavingOverAFileKeepsItsOldContentAsTheBackup) {
  const std::string file =
      test::WriteTestRates({{D(2001, 1, 1), 4, "old"}}, 3, rrFloating, "Old", "keep.ci2");
  const std::vector<char> before = FileBytes(file);
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0);
  editor.SetMenu("New");
  editor.Tiers().AddTier(D(2002, 1, 1), 5, "new");
  ASSERT_TRUE(editor.Save(file));
  const std::string backup = (fs::path(file).parent_path() / "keep.~nt").string();
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(FileBytes(backup), before);
  EXPECT_NE(FileBytes(file), before);
  const TIntFileImagePtr image = LoadRateFile(file, {});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->header.Menu, "New");
  EXPECT_EQ(image->tiers.size(), 2u);
}

TEST(RateEditor, FieldsTheEditorDoesNotShowAreWrittenBackAsRead) {
  InterestFileHeader h;
  h.jurisdiction = -7;
  h.defaultRate = 2;
  h.Menu = "Exported";
  h.LockRvw = true;
  h.Compound = 2;
  h.Dpy = 3;
  h.exportStamp = {1, 2, 3, 4, 5, 6, 7, 8};
  h.exportMark = 1;
  const std::string file = (test::TestHome() / "export.ci2").string();
  ASSERT_TRUE(WriteRateFile(file, h, {{D(2000, 1, 1), 1, ""}}, kRateBackupExt, true));
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0);
  editor.SetDescription("changed");
  ASSERT_TRUE(editor.Save(file));
  const std::vector<char> bytes = FileBytes(file);
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(kRateHeaderSize));
  const InterestFileHeader back = DecodeRateHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  EXPECT_EQ(back.jurisdiction, -7);
  EXPECT_TRUE(back.LockRvw);
  EXPECT_EQ(back.Compound, 2);
  EXPECT_EQ(back.Dpy, 3);
  EXPECT_EQ(back.exportStamp, h.exportStamp);
  EXPECT_EQ(back.exportMark, 1);
  EXPECT_EQ(back.fileName, "");
  EXPECT_EQ(back.ShortHint, "changed");
}

TEST(RateEditor, CommentsAreCutToSixtyFourCharacters) {
  TRateEditor editor(Params());
  editor.New();
  editor.SetMenu("Long");
  // Two-byte characters: a cut by bytes would keep 32 of them.
  std::string comment;
  for (int i = 0; i < 80; ++i) comment += (i < 70 ? "\xc3\xa9" : "z");
  editor.Tiers().AddTier(D(2010, 1, 1), 5, comment);
  ASSERT_EQ(editor.Tiers().Tiers().at(0).Comments.size(), 128u);
  const std::string name = editor.ProposedSaveName();
  ASSERT_TRUE(editor.Save(name));
  const TIntFileImagePtr image = LoadRateFile(name, {});
  ASSERT_TRUE(image);
  std::string expected;
  for (int i = 0; i < 64; ++i) expected += "\xc3\xa9";
  EXPECT_EQ(image->tiers.at(0).Comments, expected);
}

class RuleByteKept : public ::testing::TestWithParam<int> {};

TEST_P(RuleByteKept, OpenAndSaveKeepsIt) {
  const auto rule = static_cast<std::uint8_t>(GetParam());
  const std::string file = test::WriteTestRates({}, 5, rule, "Rule", "rule.ci2");
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0);
  // Choosing the empty item the list shows for it changes nothing either.
  editor.ChooseRuleItem(editor.RuleItem());
  editor.ChooseRuleItem(3);
  editor.ChooseRuleItem(4);
  ASSERT_TRUE(editor.Save(file));
  const TIntFileImagePtr image = LoadRateFile(file, {});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->header.rateRule, rule);
}

INSTANTIATE_TEST_SUITE_P(Bytes, RuleByteKept, ::testing::Values(3, 4, 9),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "Rule" + std::to_string(row.param);
                         });

TEST(RateEditor, ChoosingAListedRuleSetsIt) {
  TRateEditor editor(Params());
  editor.New();
  editor.Header().rateRule = 4;
  editor.ChooseRuleItem(1);
  EXPECT_EQ(editor.Header().rateRule, 1);
  editor.ChooseRuleItem(9);
  EXPECT_EQ(editor.Header().rateRule, 1);
}

TEST(RateEditor, TiersOfTheSameDayAreAllKept) {
  const std::string file = test::WriteTestRates(
      {{D(2003, 1, 1), 4, "a"}, {D(2004, 5, 5), 5, "first"}, {D(2004, 5, 5), 6, "second"}}, 3, rrFloating,
      "Same", "same.ci2");
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0);
  editor.Tiers().AddTier(D(2004, 5, 5), 7, "third");
  ASSERT_TRUE(editor.Save(file));
  const TIntFileImagePtr image = LoadRateFile(file, {});
  ASSERT_TRUE(image);
  ASSERT_EQ(image->tiers.size(), 4u);
  EXPECT_EQ(image->tiers[1].Comments, "first");
  EXPECT_EQ(image->tiers[2].Comments, "second");
  EXPECT_EQ(image->tiers[3].Comments, "third");
}

TEST(RateEditor, TiersAreKeptInDayOrderWhateverTheOrderTheyWereAdded) {
  TRateEditor editor(Params());
  editor.New();
  editor.Tiers().AddTier(D(2012, 1, 1), 3, "late");
  editor.Tiers().AddTier(D(2011, 1, 1), 2, "early");
  const auto tiers = editor.Tiers().Tiers();
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_EQ(tiers[0].Comments, "early");
}

TEST(RateEditor, EditingATierSetsTheChangedFlag) {
  const std::string file = test::WriteTestRates({{D(2005, 1, 1), 5, ""}}, 3, rrFloating, "Edit", "edit.ci2");
  TRateEditor editor(Params());
  std::string message;
  ASSERT_EQ(editor.Open(file, message), 0);
  ASSERT_FALSE(editor.Changed());
  MemTable& t = editor.Tiers().Table();
  t.First();
  t.Edit();
  t.FieldByName("Rate").SetAsFloat(9);
  t.Post();
  EXPECT_TRUE(editor.Changed());
  ASSERT_TRUE(editor.Save(file));
  EXPECT_FALSE(editor.Changed());
  t.Delete();
  EXPECT_TRUE(editor.Changed());
}

TEST(RateEditor, SaveThatCannotWriteChangesNothing) {
  TRateEditor editor(Params());
  editor.New();
  editor.SetMenu("x");
  const std::string where = (test::TestHome() / "missing" / "folder" / "x.ci2").string();
  EXPECT_FALSE(editor.Save(where));
  EXPECT_TRUE(editor.Changed());
  EXPECT_EQ(editor.FileName(), "");
}

TEST(RateEditor, MenuAndDescriptionAreCutToTheirRooms) {
  TRateEditor editor(Params());
  editor.SetMenu(std::string(70, 'm'));
  editor.SetDescription(std::string(300, 'd'));
  EXPECT_EQ(editor.Header().Menu.size(), 64u);
  EXPECT_EQ(editor.Header().ShortHint.size(), 255u);
}

TEST(RateEditor, UnchangedWorkIsLostWithoutAQuestion) {
  TRateEditor editor(Params());
  int saves = 0;
  EXPECT_TRUE(editor.ConfirmLoseChanges([&] { return ++saves > 0; }));
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(test::Boxes().Shown().empty());
}

struct LoseCase {
  const char* name;
  const char* menu;
  ModalResult answer;
  bool saveSucceeds;
  bool expectedResult;
  int expectedSaves;
  bool expectWarning;
};

void PrintTo(const LoseCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.menu, static_cast<int>(c.answer), c.saveSucceeds, c.expectedResult);
}

class ConfirmLoseChangesTest : public ::testing::TestWithParam<LoseCase> {};

TEST_P(ConfirmLoseChangesTest, AsksBeforeLosingWork) {
  const LoseCase& c = GetParam();
  TRateEditor editor(Params());
  editor.New();
  editor.SetMenu(c.menu);
  test::Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", c.answer);
  if (c.expectWarning) test::Boxes().Expect(MsgDlgType::Warning, "You must enter a Menu name before saving.");
  int saves = 0;
  const bool result = editor.ConfirmLoseChanges([&] {
    ++saves;
    return c.saveSucceeds;
  });
  EXPECT_EQ(result, c.expectedResult);
  EXPECT_EQ(saves, c.expectedSaves);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmLoseChangesTest,
                         ::testing::Values(LoseCase{"CancelKeeps", "m", mrCancel, true, false, 0, false},
                                           LoseCase{"NoLoses", "m", mrNo, true, true, 0, false},
                                           LoseCase{"YesSaves", "m", mrYes, true, true, 1, false},
                                           LoseCase{"YesButSaveCancelled", "m", mrYes, false, false, 1,
                                                    false},
                                           LoseCase{"YesWithoutMenuName", "", mrYes, true, false, 0, true}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
