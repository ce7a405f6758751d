/*
 * Tests the narrative made from a calculation's lines: the engine's `Calculate` builds the lines,
 * then `BuildNarrative`, `NarrativeToStrings`, `ReplaceTokens` and `FootnotesText` turn them and
 * their templates into text that is compared word for word. Every test first installs the
 * Australian settings, so the expected texts use dollar amounts with comma grouping and
 * day/month/year dates. `Paragraphs` splits a narrative at its blank lines and `CountOf` counts
 * repeated sentences. `MemoTarget` stands in for the place a narrative is shown, refusing text
 * over a set length so the engine's fallback can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/IntObj.h"
#include "calc/Narrative.h"
#include "calc/RateFile.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::Boxes;
using test::D;
using test::SingleRateInput;
using test::WriteTestRates;

// Always returns at least one piece: text without a blank line comes back whole, and a trailing
// separator gives an empty last piece; "a\r\n\r\nb\r\n" gives {"a", "b\r\n"}.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n\r\n", pos);
    out.push_back(text.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
    if (at == std::string::npos) break;
    // Skips the four characters of the separator so the next piece starts at its first real
    // character.
    pos = at + 4;
  }
  return out;
}

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class NarrativeTest : public ::testing::Test {
 protected:
  // The settings are global and the bounds tests overwrite them, so each test must reinstall them
  // before its expected texts can hold.
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

// A narrative target with a length limit; the refusal test reads what the engine leaves in `text`
// after `SetText` returns false.
class MemoTarget : public TNarrativeTarget {
 public:
  explicit MemoTarget(std::size_t limit) : limit_(limit) {}
  // The empty-narrative test relies on this to turn a preset "old" into "".
  void Clear() override { text.clear(); }
  bool SetText(const std::string& t) override {
    // Only text strictly longer than the limit is refused; text of exactly the limit is kept.
    if (t.size() > limit_) return false;
    text = t;
    return true;
  }
  // Public so tests can preset it and read it back.
  std::string text;

 private:
  std::size_t limit_;
};

TEST_F(NarrativeTest, OneYearAtTenPercentReadsWordForWord) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // The limit is far above this narrative's length, so nothing is refused here.
  MemoTarget memo(4096000);
  const std::string text = engine.NarrativeToStrings(&memo, StandardNarrativeTemplates(csNo));
  const std::string expected =
      "(a) Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 (days per "
      "year) percent per day over 365 days (01/01/2005 - 31/12/2005 inclusive) is $99.99.\r\n"
      "\r\n"
      "(b) The total amount owing is $1,099.99 comprising principal $1,000.00 and interest "
      "$99.99. Total interest for the period 01/01/2005 to 31/12/2005 (365 days) is $99.99. "
      "Interest continues to accumulate at $0.27 per day on $1,000.00 on and from "
      "01/01/2006.\r\n";
  // The returned text and the text given to the target must be the same string; $0.27 per day is
  // 1000 x 0.1 / 365 = 0.2739, cut to cents.
  EXPECT_EQ(text, expected);
  EXPECT_EQ(memo.text, expected);
}

TEST_F(NarrativeTest, ClosingParagraphFirstOrLast) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  const auto t = StandardNarrativeTemplates(csNo);
  for (bool closingLast : {false, true}) {
    // The third argument is false, so no message box is expected from these two builds.
    const auto paras = Paragraphs(engine.BuildNarrative(t, closingLast, false));
    ASSERT_EQ(paras.size(), 2u);
    // `rfind(x, 0) == 0` is a starts-with test: it only looks for a match at position 0.
    EXPECT_EQ(paras[closingLast ? 1 : 0].rfind("The total amount owing is $1,099.99", 0), 0u);
    EXPECT_EQ(paras[closingLast ? 0 : 1].rfind("Interest on $1,000.00", 0), 0u);
  }
  // Scripts the error box this build must show; with the closing paragraph last, the shown text is
  // checked whole below.
  Boxes().Expect(MsgDlgType::Error, "The total amount owing");
  const std::string shown = engine.BuildNarrative(t, true, true);
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  // Exactly one box is shown, and its text is the narrative that was returned.
  EXPECT_EQ(Boxes().Shown()[0].text, shown);
}

TEST_F(NarrativeTest, SentencesOfEachKindOfLine) {
  struct Case {
    std::string name;
    TIntInput input;
    bool useFile;
    std::vector<std::string> paragraphs;  // the closing paragraph left out
  };
  // Under the calendar-year basis the whole leap year 2004 is told as "x one year", then 2005 is
  // told at 365 days per year.
  TIntInput wholeYear = SingleRateInput(1000, 0.1, D(2004, 1, 1), D(2005, 6, 30), ydCalYr);
  // A span across a year end splits into a 365-day part for 2003 and a 366-day part for 2004.
  TIntInput yearEnd = SingleRateInput(1000, 0.1, D(2003, 7, 1), D(2004, 6, 30), ydCalYr);
  TIntInput oneDay = SingleRateInput(1000, 0.1, D(2005, 3, 1), D(2005, 3, 1), yd365);
  // Even with the start day left out, a same-day span is told as one day, with a single date.
  oneDay.IncludeStartDate = false;
  TIntInput tiers = SingleRateInput(1000, 0, D(2005, 1, 1), D(2005, 12, 31), yd365);
  tiers.RateStyle = rsFileRate;
  // 36.5% over 365 days is 0.1% a day, so $1,000.00 earns $1.00 on the first day.
  TIntInput daily = SingleRateInput(1000, 0.365, D(2005, 1, 1), D(2005, 1, 10), yd365);
  // Rounded each day, 1001 x 0.001 = 1.001 is still $1.00, so ten days give exactly $10.00.
  daily.CompoundStyle = csRounded;
  TIntInput dailyNotRounded = daily;
  // Without rounding, 1000 x (1.001^10 - 1) = 10.045..., told as $10.04.
  dailyNotRounded.CompoundStyle = csNotRounded;
  const std::vector<Case> cases = {
      {"whole year",
       wholeYear,
       false,
       {"Calculated interest ahead of change in days per year used to convert annual to daily "
        "interest rate. Interest on $1,000.00 (principal) at 10% per annum (interest rate) x one "
        "year (01/01/2004 - 31/12/2004 inclusive) is $100.00.",
        "Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 (days per "
        "year) percent per day over 181 days (01/01/2005 - 30/06/2005 inclusive) is $49.58."}},
      {"year end",
       yearEnd,
       false,
       {"Calculated interest ahead of change in days per year used to convert annual to daily "
        "interest rate. Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 "
        "(days per year) percent per day over 184 days (01/07/2003 - 31/12/2003 inclusive) is "
        "$50.41.",
        "Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 366 (days per "
        "year) percent per day over 182 days (01/01/2004 - 30/06/2004 inclusive) is $49.72."}},
      {"one day",
       oneDay,
       false,
       {"Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 (days per "
        "year) percent per day over 1 day (01/03/2005) is $0.27."}},
      {"rate file",
       tiers,
       true,
       {"The interest rate started at 5% per annum.",
        "Interest on $1,000.00 (principal) at 5% per annum (interest rate) ÷ 365 (days per "
        "year) percent per day over 181 days (01/01/2005 - 30/06/2005 inclusive) is $24.79.",
        "The interest rate changed on 01/07/2005 (New) to 6% per annum.",
        "Interest on $1,000.00 (principal) at 6% per annum (New) ÷ 365 (days per year) percent "
        "per day over 184 days (01/07/2005 - 31/12/2005 inclusive) is $30.24."}},
      {"daily rounded",
       daily,
       false,
       {"From 01/01/2005 - 10/01/2005 inclusive, principal increased from $1,000.00 to "
        "$1,010.00 because of daily compounding of interest. Interest at 36.5% per annum "
        "(interest rate) ÷ 365 (days per year) percent per day and compounded daily for 10 days "
        "amounted to $10.00. That equals ($1,000.00 x ((1.0 + (36.5/100)/365)^10)-1.0), except "
        "that it is adjusted for interest being rounded each day to whole cents."}},
      {"daily not rounded",
       dailyNotRounded,
       false,
       {"From 01/01/2005 - 10/01/2005 inclusive, principal increased from $1,000.00 to "
        "$1,010.04 because of daily compounding of interest. Interest at 36.5% per annum "
        "(interest rate) ÷ 365 (days per year) percent per day and compounded daily for 10 days "
        "amounted to $10.04. That equals ($1,000.00 x ((1.0 + (36.5/100)/365)^10)-1.0)."}},
  };
  // Taken by value so the rate file name can be set on this case's own input.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument is the opening rate, 5%; the file adds one change to 6% on 1 July with
    // the comment "New".
    if (c.useFile) c.input.IntRateFilename = WriteTestRates({{D(2005, 7, 1), 6, "New"}}, 5);
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&c.input), 0);
    auto paras =
        Paragraphs(engine.BuildNarrative(StandardNarrativeTemplates(c.input.CompoundStyle), true, false));
    ASSERT_FALSE(paras.empty());
    EXPECT_EQ(paras.back().rfind("The total amount owing is", 0), 0u);
    // The closing paragraph is checked only by its opening words and then dropped, so each case
    // compares only its own sentences.
    paras.pop_back();
    EXPECT_EQ(paras, c.paragraphs);
  }
}

TEST_F(NarrativeTest, ARateLineWithoutCommentEndsInABlank) {
  TIntInput in = SingleRateInput(1000, 0, D(2005, 1, 1), D(2005, 1, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = WriteTestRates({}, 5.25);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  const TIntLine* rate = engine.Lines.First();
  ASSERT_EQ(rate->Flags, lfRate);
  // The template ends in "%r%% %c++%"; with no comment, only the blank before the empty comment
  // token is left.
  EXPECT_EQ(engine.Pool.Text(rate->Text), "Interest rate started at 5.25% ");
  // With no comment, %c% and %c++% give nothing, but %c+% falls back to the words "interest rate".
  EXPECT_EQ(ReplaceTokens(engine, "[%c%|%c+%|%c++%]", rate), "[|interest rate|]");
}

TEST_F(NarrativeTest, PaymentSentenceIsTheDateAndTheLineText) {
  TIntInput in = SingleRateInput(1230, 0.0365, D(2005, 1, 1), D(2005, 4, 10), yd365);
  in.Repay.RepayStyle = rpFindAmount;
  in.Repay.REachRepayment = 100;
  in.Repay.FirstRepay = in.Repay.RepayFirstDay = in.Repay.RepayLastDay = D(2005, 4, 10);
  in.Repay.RepayFreq = fqNWeek;
  in.Repay.RepUnits = 2;
  in.Repay.RCalcIntOnRepayDates = true;
  TIntObj engine;
  test::WalkOnce(engine, in);
  const auto paras = Paragraphs(engine.BuildNarrative(StandardNarrativeTemplates(csNo), true, false));
  ASSERT_EQ(paras.size(), 3u);
  // Interest is 1230 x 0.0365 x 100 / 365 = $12.30 over the 100 days to 10 April, leaving 100 -
  // 12.30 = $87.70 for principal.
  EXPECT_EQ(paras[1], "10/04/2005 Payment $100.00 (Interest $12.30 Principal $87.70)");
  // Engine-wide tokens give the payment amount and the number of payments.
  EXPECT_EQ(ReplaceTokens(engine, "%erepay% x %repayc%", nullptr), "$100.00 x 1");
}

TEST_F(NarrativeTest, CompoundingIsToldOnlyWhenThePrincipalMoved) {
  // Monthly compounding, quarterly interest: the compounding lines of the
  // months without interest leave the principal where it was.
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.FreqMode = true;
  in.IntFreq = fqQuarter;
  in.IntUnits = 1;
  in.ComFreq = fqCalMonth;
  in.ComUnits = 1;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  int compoundingLines = 0;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
    if (l->Flags & lfCompounded) ++compoundingLines;
  // One compounding line per month, whether or not interest was added before it.
  EXPECT_EQ(compoundingLines, 12);
  const std::string text = engine.BuildNarrative(StandardNarrativeTemplates(csNo), true, false);
  // The first (nothing noted yet) and the four after each quarter's interest.
  EXPECT_EQ(CountOf(text, "due to compounding."), 5);
  EXPECT_EQ(CountOf(text, "Principal changed to $1,000.00 on 31/01/2005 due to compounding."), 1);
  // 90 days at 10% on $1,000.00 is 24.657..., so the principal after the first quarter is
  // $1,024.65.
  EXPECT_EQ(CountOf(text, "Principal changed to $1,024.65 on 31/03/2005 due to compounding."), 1);
  EXPECT_EQ(CountOf(text, "The interest rate"), 0) << "a single rate has no rate sentence";
}

TEST_F(NarrativeTest, TokensOfTheEngineAndOfALine) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2004, 1, 1), D(2005, 6, 30), ydCalYr);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // The first line is the whole year 2004 and the last is the total; 366 + 181 = 547 days in all.
  const TIntLine* wholeYear = engine.Lines.First();
  const TIntLine* total = engine.Lines.Last();
  struct Case {
    std::string tmpl;
    const TIntLine* line;
    std::string expected;
  };
  // A null line gives engine-wide values; a line gives that line's values. Footnote tokens on a
  // line without footnotes, unknown tokens and an unclosed "%r" are left as written.
  const std::vector<Case> cases = {
      {"%start%..%end% %af%", nullptr, "01/01/2004..30/06/2005 01/07/2005"},
      {"%td%|%tdays%|%ti%|%sp%|%clb%", nullptr, "547|547 days|$149.58|$1,000.00|$1,149.58"},
      {"%dyrs%", nullptr, "1.496"},  // 547 / 365.5, cut
      {"%air%", nullptr, "10.0%"},
      {"%cp% %ib% %dpy%", nullptr, "$1,000.00 $149.58 365.25"},
      {"%apd%", nullptr, "$0.27"},
      {"%coms%|%icoms%", nullptr, "|"},
      {"%dpy%|%days%|%y%|%w%|%date%", wholeYear, "366|366 days|366|1|31/12/2004"},
      {"%dft%", wholeYear, "01/01/2004 - 31/12/2004 inclusive"},
      {"%df% %dt%", wholeYear, "01/01/2004 31/12/2004"},
      {"%r%|%op%|%cp%|%ib%|%i%", wholeYear, "10|$1,000.00|$1,000.00|$100.00|$100.00"},
      {"%d%", wholeYear, "Interest ($1,000.00 x 10% x one year)"},
      {"%apd%", wholeYear, "$0.27"},  // 1000 x 0.1 / 366 = 0.273...
      {"%cno%%com%%icno%%icom%", wholeYear, "%cno%%com%%icno%%icom%"},
      {"%d% %i% %days%", total, "Total $149.58 547 days"},
      {"no tokens at all", nullptr, "no tokens at all"},
      {"%unknown% %r", wholeYear, "%unknown% %r"},
  };
  // The template is attached to a failure so the failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(ReplaceTokens(engine, c.tmpl, c.line), c.expected) << c.tmpl;
}

// Line texts are filled from templates taken apart once; these rows hold the
// awkward joins where the order of replacement decides.
TEST_F(NarrativeTest, LineTokensNextToEachOtherAndValuesBringingTokens) {
  TIntInput in = SingleRateInput(1000, 0, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.RateStyle = rsFileRate;
  // One comment is itself a token and the other holds a bare percent sign, so replacement order
  // shows in the output.
  in.IntRateFilename = WriteTestRates({{D(2005, 7, 1), 6, "%cp%"}, {D(2005, 9, 1), 7, "cap 5%"}}, 5);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  const TIntLine* tokenComment = nullptr;
  const TIntLine* percentComment = nullptr;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    if (!(l->Flags & lfRate)) continue;
    if (engine.Pool.Text(l->Comment) == "%cp%") tokenComment = l;
    if (engine.Pool.Text(l->Comment) == "cap 5%") percentComment = l;
  }
  ASSERT_NE(tokenComment, nullptr);
  ASSERT_NE(percentComment, nullptr);
  // The rate lines' own texts, made as the lines were added.
  EXPECT_EQ(engine.Pool.Text(tokenComment->Text), "Interest rate change to 6%  ($1,000.00)");
  EXPECT_EQ(engine.Pool.Text(percentComment->Text), "Interest rate change to 7%  (cap 5%)");
  struct Case {
    const char* name;
    std::string tmpl;
    const TIntLine* line;
    std::string expected;
  };
  // %r% is replaced before %c%: "%c%r%" becomes "%c7", and "%r%%c%" becomes "7%c%", whose last
  // three characters then form the comment token.
  const std::vector<Case> cases = {
      // %c% comes before %cp%: the comment's own token is filled after it.
      {"comment_brings_token", "%c% = %cp%", tokenComment, "$1,000.00 = $1,000.00"},
      {"comment_with_percent", "%r%%|%c%|%c+%", percentComment, "7%|cap 5%|cap 5%"},
      {"tokens_side_by_side", "%r%%c%", percentComment, "7cap 5%"},
      {"rate_before_comment", "%c%r%", percentComment, "%c7"},
      {"token_twice", "%op%/%op% %y%", percentComment, "$1,000.00/$1,000.00 0"},
      {"plain_comment_side_by_side", "%r%%c%", engine.Lines.First(), "5"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceTokens(engine, c.tmpl, c.line), c.expected) << c.name;
}

TEST_F(NarrativeTest, AverageRateOverSeveralRates) {
  TIntInput in = SingleRateInput(1000, 0, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = WriteTestRates({{D(2005, 7, 1), 6, "New"}}, 5);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // 55.03 / 1000 / (364 / 365) x 100 = 5.518..., rounded to 5.52, shown with one decimal.
  EXPECT_EQ(ReplaceTokens(engine, "%air%", nullptr), "5.5%");
  TIntInput none = SingleRateInput(0, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  // The same engine runs again with no principal; %air% then reflects only this run and gives "0%"
  // instead of dividing by zero.
  ASSERT_EQ(engine.Calculate(&none), 0);
  EXPECT_EQ(ReplaceTokens(engine, "%air%", nullptr), "0%");
}

TEST_F(NarrativeTest, FootnotesOfDailyLists) {
  TIntInput in = SingleRateInput(1000, 0.365, D(2005, 1, 1), D(2005, 1, 3), yd365);
  in.CompoundStyle = csRounded;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // Each day's principal after rounded daily compounding at 0.1% a day: $1.00 is added on each
  // day.
  const std::string list = "01/01/2005 $1,000.00; 02/01/2005 $1,001.00; 03/01/2005 $1,002.00";
  EXPECT_EQ(FootnotesText(engine, " | ", 1), "Footnote 1. " + list);
  EXPECT_EQ(FootnotesText(engine, " | ", 0), "");
  // On a line with daily compounding, the footnote tokens give the number and the list.
  EXPECT_EQ(ReplaceTokens(engine, "%icno%: %icom%", engine.Lines.First()), "1: " + list);
  EXPECT_EQ(ReplaceTokens(engine, "%icoms%", nullptr), "Footnote 1. " + list);

  // Comment footnotes are numbered by whoever sets them; the engine sets none.
  TIntLine* line = engine.Lines.First();
  // Numbers and texts of comment footnotes are set here by hand, since the engine sets none.
  line->CommentFootnote = 4;
  line->Comment = engine.Pool.CountString("See the order");
  EXPECT_EQ(FootnotesText(engine, " | ", 0), "4. See the order");
  EXPECT_EQ(ReplaceTokens(engine, "%cno% %com%", line), "4 See the order");
}

TEST_F(NarrativeTest, BasisOutOfBoundsWarnsAndGoesOn) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // The basis is changed after calculating, and `ReplaceTokens` still sees the change, so it
  // warns.
  in.DPY = 6;
  Boxes().Expect(MsgDlgType::Warning, "DPY out of bounds.");
  const std::string text = ReplaceTokens(engine, "%dyrs% %td%", nullptr);
  // Only the text after the first blank is checked: the day count, still 365 after the warning.
  EXPECT_EQ(text.substr(text.find(' ')), " 365");
}

TEST_F(NarrativeTest, ATargetThatRefusesGetsTheNotice) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // A limit of 100 is shorter than this narrative, so the target refuses it.
  MemoTarget small(100);
  small.text = "old";
  const std::string text = engine.NarrativeToStrings(&small, StandardNarrativeTemplates(csNo));
  // After a refusal the target holds the notice, not the old text or part of the narrative.
  EXPECT_EQ(small.text, kTooMuchText);
  EXPECT_EQ(text.rfind("(a) Interest on $1,000.00", 0), 0u);
  // A null target is allowed and the same narrative is returned.
  EXPECT_EQ(engine.NarrativeToStrings(nullptr, StandardNarrativeTemplates(csNo)), text);

  // Nothing to tell: the target is emptied and stays empty.
  engine.ClearLines();
  MemoTarget memo(4096000);
  memo.text = "old";
  EXPECT_EQ(engine.NarrativeToStrings(&memo, StandardNarrativeTemplates(csNo)), "");
  EXPECT_EQ(memo.text, "");
}

TEST_F(NarrativeTest, TextsByNumber) {
  struct Case {
    int id;
    std::string text;
  };
  const std::vector<Case> cases = {
      {63968, "Interest rate started at %r%% %c++%"},
      {63999, "Interest rate change to %r%% %c++%"},
      {63969, "Interest compounded"},
      {63970, "Cannot calculate because Multiple Interest\r\nRates specified but No Rate Selected."},
      {63985, "Total interest claimed is %ti%."},
      {63989, "%date% %d%"},
      {63991, "Total"},
      {63992, "Interest (%op% x %r%% ÷ %dpy% x %days% )"},
      {63994, "Interest (%op% x %r%% ÷ %dpy% x %days% )"},
      {63993, "Daily compound interest at %r%% ÷ %dpy% for %days%."},
      {63996, "Daily compound interest at %r%% ÷ %dpy% for %days%."},
      {63995, "Interest (%op% x %r%% x one year)"},
      {64002, "Days"},
      {64005, "Years"},
      {64006, "interest rate"},
      {64010, "Payments"},
      {64011, "day"},
      {64012, "days"},
      {64013, "You have specified No Interest."},
      {64000, "First day and Last day have been swapped\r\nbecause they were reversed."},
      {64001, ""},
      {0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NarrativeText(c.id), c.text) << c.id;
  const std::string rounded = NarrativeText(63997);
  const std::string notRounded = NarrativeText(63998);
  // The rounded text repeats the not-rounded text up to its last character, the full stop, and
  // then goes on with the rounding clause.
  EXPECT_EQ(rounded.substr(0, notRounded.size() - 1), notRounded.substr(0, notRounded.size() - 1));
  EXPECT_EQ(notRounded.substr(notRounded.size() - 6), "-1.0).");
  // There is no daily-compound template when nothing is compounded.
  EXPECT_TRUE(StandardNarrativeTemplates(csNo).DailyCompound.empty());
  EXPECT_EQ(StandardNarrativeTemplates(csNotRounded).DailyCompound, notRounded);
  EXPECT_EQ(DayCountText(1), "1 day");
  // Only a count of one takes the singular; zero is plural.
  EXPECT_EQ(DayCountText(0), "0 days");
  EXPECT_EQ(DayCountText(366), "366 days");
}

}  // namespace
}  // namespace zqt
