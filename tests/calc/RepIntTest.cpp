/*
 * Tests the TRepInt report engine from calculated lines to finished output. The usual order is
 * Calculate on an input, a request built as the main window builds it, SetRequest, ArrangeColumns,
 * and then one of LineToText, TextToStrings, ReportNarrative or Render. The engine keeps the last
 * value shown in each column so that a repeat can print as a quote mark. ClearRemembered or
 * StartRendering must reset that memory before each rendering, and several tests check that this
 * happens. Rendering is checked on a canvas with fixed metrics that records every row, line, rule
 * and footer together with its page and position. Produce is checked with fake handlers that
 * record where each destination went.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calc/Narrative.h"
#include "calc/RateFile.h"
#include "calc/RepInt.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "common/table/MemTable.h"
#include "common/text/MyStringList.h"
#include "common/text/Strings.h"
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

// Empty fields are kept, so "\ta" gives {"", "a"} and an empty text gives one empty string. The
// leading empty cell of a tab-separated row therefore stays visible.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// The request the main window makes for a calculation.
TRepInput RequestFor(const TIntInput& in, bool abbreviate) {
  // InitRepInput runs first so that every field not set below keeps its reset value.
  TRepInput rq;
  TRepInt::InitRepInput(rq);
  rq.Abbreviate = abbreviate;
  // The Rate column appears only when rates come from a file, plain or adjusted.
  rq.RateColumn = in.RateStyle == rsFileRate || in.RateStyle == rsAdjFileRate;
  // Principal and interest balance columns appear when compounding is set in frequency mode, or
  // when any repayment style is chosen.
  rq.PrincipalColumns = (in.FreqMode && in.ComFreq != fqNone) || in.Repay.RepayStyle != rpNone;
  rq.PrintTitle = true;
  rq.Title = "Calculation Result";
  // The render tests look for these exact title and footer texts.
  rq.ProducedBy = "Produced by ZQT - 4.0";
  return rq;
}

std::vector<std::string> Rendered(TRepInt& engine, int mode) {
  // Remembered values are cleared before the walk, so the first line never shows a repeat mark
  // left over from an earlier rendering. Lines is a singly linked list followed through Next.
  engine.ClearRemembered();
  std::vector<std::string> out;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) out.push_back(engine.LineToText(*l, mode));
  return out;
}

class RepIntTest : public ::testing::Test {
 protected:
  // The settings are reinstalled before every test, so each test starts from the same date and
  // currency formats and the same list separator, even after an earlier test has changed the
  // separator.
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

// ---- Columns ----

TEST_F(RepIntTest, BlankColumnsFollowTheLineFlags) {
  // Builds a column mask from column indices; for example, {2, 3} gives 4 + 8 = 12.
  auto set = [](std::initializer_list<int> cols) {
    std::uint16_t b = 0;
    for (int c : cols) b = static_cast<std::uint16_t>(b | (1u << c));
    return b;
  };
  struct Case {
    std::uint16_t flags;
    std::uint16_t blank;
  };
  // For flags that are combined, the blank columns are the union of each flag's own blanks. For
  // example, lfPayment gives {2,4,6,7} and lfTotal gives {0,3,6,7,8,9}, so together they give
  // {0,2,3,4,6,7,8,9}.
  const std::vector<Case> cases = {
      {lfRate, set({2, 3, 4, 5, 7, 8, 9})},
      {lfCompounded, set({2, 3, 4, 6})},
      {lfPayment, set({2, 4, 6, 7})},
      {lfPaidOff, set({2, 4, 6, 7})},
      {lfTotal, set({0, 3, 6, 7, 8, 9})},
      {128, set({0, 2, 3, 4, 5, 6, 7, 8, 9})},
      {lfNarrativeText, set({2, 3, 4, 5, 6, 7, 8, 9})},
      {lfText, set({2, 3, 4, 5, 6, 7, 8, 9})},
      {lfInterest, 0},
      {lfDailyCompound, 0},
      {256, 0},
      {lfDpyChanged, 0},
      {lfWholeYear | lfInterest, 0},
      {lfRate | lfCompounded, set({2, 3, 4, 5, 6, 7, 8, 9})},
      {lfPayment | lfTotal, set({0, 2, 3, 4, 6, 7, 8, 9})},
  };
  for (const Case& c : cases) EXPECT_EQ(BlankColumns(c.flags), c.blank) << "flags " << c.flags;
}

TEST_F(RepIntTest, ColumnOrderDropsTheColumnsTheRequestLeavesOut) {
  struct Case {
    bool bulk, rate, principal;
    std::vector<int> order;
    double width;
    std::string heading;
  };
  // Each width is the sum of the chosen columns' widths. The plain layout is 19+80+29+10+20+29 =
  // 187, adding Rate's 12 gives 199, and the two principal columns add 58 more. The bulk layout
  // uses only columns 10 to 13.
  const std::vector<Case> cases = {
      {false,
       true,
       true,
       {0, 1, 3, 2, 6, 4, 5, 8, 9},
       257,
       "Date\tDescription\tOp Bal\tDays\tRate\tInterest\tCl Bal\tCl Bal Principal\tCl Bal Interest"},
      {false, false, false, {0, 1, 3, 2, 4, 5}, 187, "Date\tDescription\tOp Bal\tDays\tInterest\tCl Bal"},
      {false,
       true,
       false,
       {0, 1, 3, 2, 6, 4, 5},
       199,
       "Date\tDescription\tOp Bal\tDays\tRate\tInterest\tCl Bal"},
      {false,
       false,
       true,
       {0, 1, 3, 2, 4, 5, 8, 9},
       245,
       "Date\tDescription\tOp Bal\tDays\tInterest\tCl Bal\tCl Bal Principal\tCl Bal Interest"},
      {true,
       false,
       false,
       {10, 11, 12, 13},
       267,
       "First Day\tLast Day\tPrincipal\tResult (Dates are Inclusive)"},
  };
  for (const Case& c : cases) {
    // The request is default-constructed here, with only the three switches that decide the
    // columns set.
    TRepInput rq;
    rq.Bulk = c.bulk;
    rq.RateColumn = c.rate;
    rq.PrincipalColumns = c.principal;
    TRepInt engine;
    engine.ArrangeColumns(rq);
    EXPECT_EQ(engine.ColumnOrder, c.order);
    EXPECT_DOUBLE_EQ(engine.ColumnsWidth(), c.width);
    EXPECT_EQ(engine.HeadingText(kTabMode), c.heading);
  }
}

TEST_F(RepIntTest, HeadingTextUsesTheListSeparatorInCsvModeAndNeverQuotes) {
  struct Case {
    std::string listSep;
    std::string heading;
  };
  const std::vector<Case> cases = {
      {",", "Date,Description,Op Bal,Days,Interest,Cl Bal"},
      {";", "Date;Description;Op Bal;Days;Interest;Cl Bal"},
  };
  for (const Case& c : cases) {
    // IntlSettings() hands back the shared settings, so this change holds until the next test's
    // SetUp reinstalls them.
    IntlSettings().ListSeparator = c.listSep;
    TRepInt engine;
    engine.ArrangeColumns(TRepInput{});
    EXPECT_EQ(engine.HeadingText(kCsvMode), c.heading);
  }
}

TEST_F(RepIntTest, InitRepInputClearsEverythingButShading) {
  TRepInput rq;
  // Every field is set away from its reset value first, so the checks below show each one was
  // reset.
  rq.Style = 7;
  rq.Bulk = rq.OnlySelected = rq.Abbreviate = rq.PrincipalColumns = rq.RateColumn = rq.PrintTitle = true;
  rq.Shaded = false;
  rq.ShadePercent = 80;
  rq.Title = rq.ProducedBy = rq.WebPage = rq.TableTemplate = rq.MemoTemplate = rq.EmailTemplate = "x";
  TRepInt::InitRepInput(rq);
  EXPECT_EQ(rq.DataSet, nullptr);
  EXPECT_EQ(rq.Style, 0);
  EXPECT_FALSE(rq.Bulk || rq.OnlySelected || rq.Abbreviate || rq.PrincipalColumns || rq.RateColumn ||
               rq.PrintTitle);
  EXPECT_TRUE(rq.Shaded);
  EXPECT_EQ(rq.ShadePercent, 15);
  for (const std::string* s :
       {&rq.Title, &rq.ProducedBy, &rq.WebPage, &rq.TableTemplate, &rq.MemoTemplate, &rq.EmailTemplate})
    EXPECT_TRUE(s->empty());
}

// ---- Line texts of the engine's worked examples ----

struct LineTextCase {
  std::string name;
  TIntInput input;
  std::vector<InterestTier> tiers;  // a rate file when not empty
  bool abbreviate;
  int mode;
  std::vector<std::string> lines;
};

TEST_F(RepIntTest, LineTextsOfWorkedExamples) {
  // Quarterly interest with quarterly compounding. Each quarter's closing balance becomes the next
  // quarter's base: for example, 1,024.65 x 10% ÷ 365 x 91 gives $25.54 for the second quarter.
  TIntInput quarterly = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  quarterly.FreqMode = true;
  quarterly.IntFreq = fqQuarter;
  quarterly.IntUnits = 1;
  quarterly.ComFreq = fqQuarter;
  quarterly.ComUnits = 1;

  // The 0.99 given here does not appear in any expected line, because the file style takes its
  // rates from the tiers.
  TIntInput tiered = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31), yd365);
  tiered.RateStyle = rsFileRate;
  // 5% until the 6% tier starts on 1 July 2005, so the year splits into 181 + 184 = 365 days.
  const std::vector<InterestTier> tiers = {{D(2000, 1, 1), 5, "Old"}, {D(2005, 7, 1), 6, "New"}};

  // In the rate-file cases the interest stays on the $1,000.00 principal, not on the opening
  // balance. For example, 1,000 x 6% ÷ 365 x 184 = $30.24 for the second period, even though that
  // line's opening balance is $1,024.79.
  const std::vector<LineTextCase> cases = {
      {"one year, single rate",
       SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365),
       {},
       true,
       kTabMode,
       {"31/12/2005\tInterest ($1,000.00 x 10% ÷ 365 x 365 days )\t$1,000.00\t365\t$99.99\t$1,099.99",
        "\tTotal\t\t365\t$99.99\t$1,099.99"}},
      {"calendar basis across a year end",
       SingleRateInput(1000, 0.1, D(2004, 1, 1), D(2005, 6, 30), ydCalYr),
       {},
       true,
       kTabMode,
       {"31/12/2004\tInterest ($1,000.00 x 10% x one year)\t$1,000.00\t366\t$100.00\t$1,100.00",
        "01/01/2005\tDays per year changed to 365\t$1,100.00\t0\t$0.00\t$1,100.00",
        "30/06/2005\tInterest ($1,000.00 x 10% ÷ 365 x 181 days )\t$1,100.00\t181\t$49.58\t$1,149.58",
        "\tTotal\t\t547\t$149.58\t$1,149.58"}},
      // The rate shows on each rate line and becomes a quote sign on the lines
      // of its period; the total leaves it empty.
      {"rate file, abbreviated",
       tiered,
       tiers,
       true,
       kTabMode,
       {"01/01/2005\tInterest rate started at 5%  (Old)\t\t\t5.00%\t\t",
        "30/06/2005\tInterest ($1,000.00 x 5% ÷ 365 x 181 days )\t$1,000.00\t181\t\"\t$24.79\t$1,024.79",
        "01/07/2005\tInterest rate change to 6%  (New)\t\t\t6.00%\t\t",
        "31/12/2005\tInterest ($1,000.00 x 6% ÷ 365 x 184 days )\t$1,024.79\t184\t\"\t$30.24\t$1,055.03",
        "\tTotal\t\t365\t\t$55.03\t$1,055.03"}},
      {"rate file, not abbreviated",
       tiered,
       tiers,
       false,
       kTabMode,
       {"01/01/2005\tInterest rate started at 5%  (Old)\t\t\t5.00%\t\t",
        "30/06/2005\tInterest ($1,000.00 x 5% ÷ 365 x 181 days )\t$1,000.00\t181\t5.00%\t$24.79\t$1,024.79",
        "01/07/2005\tInterest rate change to 6%  (New)\t\t\t6.00%\t\t",
        "31/12/2005\tInterest ($1,000.00 x 6% ÷ 365 x 184 days )\t$1,024.79\t184\t6.00%\t$30.24\t$1,055.03",
        "\tTotal\t\t365\t\t$55.03\t$1,055.03"}},
      // Same-day lines show the date once; a value that returns after blank
      // cells of its column (the compounding lines' rate) is still a repeat.
      {"quarterly compounding, abbreviated",
       quarterly,
       {},
       true,
       kTabMode,
       {"31/03/2005\tInterest ($1,000.00 x 10% ÷ 365 x 90 days "
        ")\t$1,000.00\t90\t$24.65\t$1,024.65\t$1,000.00\t$24.65",
        "\"\tInterest compounded\t\t\t\t$1,024.65\t$1,024.65\t$0.00",
        "30/06/2005\tInterest ($1,024.65 x 10% ÷ 365 x 91 days "
        ")\t$1,024.65\t91\t$25.54\t$1,050.19\t\"\t$25.54",
        "\"\tInterest compounded\t\t\t\t$1,050.19\t$1,050.19\t$0.00",
        "30/09/2005\tInterest ($1,050.19 x 10% ÷ 365 x 92 days "
        ")\t$1,050.19\t92\t$26.47\t$1,076.66\t\"\t$26.47",
        "\"\tInterest compounded\t\t\t\t$1,076.66\t$1,076.66\t$0.00",
        "31/12/2005\tInterest ($1,076.66 x 10% ÷ 365 x 92 days "
        ")\t$1,076.66\t92\t$27.13\t$1,103.79\t\"\t$27.13",
        "\"\tInterest compounded\t\t\t\t$1,103.79\t$1,103.79\t$0.00",
        "\tTotal\t\t365\t$103.79\t$1,103.79\t\t"}},
      // Comma-separated: never a quote sign; cells holding the list separator
      // (a thousands comma, also inside a description) are quoted.
      {"rate file, comma-separated",
       tiered,
       tiers,
       true,
       kCsvMode,
       {"01/01/2005,Interest rate started at 5%  (Old),,,5.00%,,",
        "30/06/2005,\"Interest ($1,000.00 x 5% ÷ 365 x 181 days "
        ")\",\"$1,000.00\",181,5.00%,$24.79,\"$1,024.79\"",
        "01/07/2005,Interest rate change to 6%  (New),,,6.00%,,",
        "31/12/2005,\"Interest ($1,000.00 x 6% ÷ 365 x 184 days "
        ")\",\"$1,024.79\",184,6.00%,$30.24,\"$1,055.03\"",
        ",Total,,365,,$55.03,\"$1,055.03\""}},
  };
  for (const LineTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    TIntInput in = c.input;
    // A rate file is written only for cases that supply tiers, and its path goes into the input
    // before Calculate reads it.
    if (!c.tiers.empty()) in.IntRateFilename = WriteTestRates(c.tiers, 4);
    TRepInt engine;
    // Calculate returns 0 when the calculation succeeded, so the lines exist before the request
    // and columns are set.
    ASSERT_EQ(engine.Calculate(&in), 0);
    TRepInput rq = RequestFor(in, c.abbreviate);
    engine.SetRequest(&rq);
    engine.ArrangeColumns(rq);
    EXPECT_EQ(Rendered(engine, c.mode), c.lines);
  }
}

TEST_F(RepIntTest, CsvCellsAreQuotedByTheListSeparatorInForce) {
  // The description's comma is no separator under ";"; a quote inside a
  // quoted cell is doubled so the row reads back whole.
  TIntInput in = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 3, 31), yd365);
  in.RateStyle = rsFileRate;
  // The comment holds both a quote and a comma. Under "," the cell is quoted for both reasons;
  // under ";" it is quoted for the quote alone, which is doubled inside.
  in.IntRateFilename = WriteTestRates({{D(2000, 1, 1), 5, "Rule \"A\", varied"}}, 4);
  TRepInt engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  TRepInput rq = RequestFor(in, true);
  engine.SetRequest(&rq);
  engine.ArrangeColumns(rq);
  struct Case {
    std::string listSep;
    std::string rateLine;
  };
  const std::vector<Case> cases = {
      {",", "01/01/2005,\"Interest rate started at 5%  (Rule \"\"A\"\", varied)\",,,5.00%,,"},
      {";", "01/01/2005;\"Interest rate started at 5%  (Rule \"\"A\"\", varied)\";;;5.00%;;"},
  };
  for (const Case& c : cases) {
    IntlSettings().ListSeparator = c.listSep;
    const std::vector<std::string> lines = Rendered(engine, kCsvMode);
    // A single tier over one period gives three lines: the rate line, one interest line and the
    // total.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front(), c.rateLine);
    if (c.listSep == ";")
      EXPECT_EQ(lines[1].find('"'), std::string::npos) << "amounts hold no ';' to quote: " << lines[1];
    else
      EXPECT_NE(lines[1].find("\"$1,000.00\""), std::string::npos) << lines[1];
  }
}

TEST_F(RepIntTest, EveryRenderingStartsWithoutRememberedValues) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TRepInt engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  TRepInput rq = RequestFor(in, true);
  // Setting the column switch here does not change the check below, which looks only at the first
  // cell.
  rq.RateColumn = true;
  engine.SetRequest(&rq);
  engine.ArrangeColumns(rq);
  const TIntLine& first = *engine.Lines.First();
  // The first rendering after Calculate is the fresh text. The same line rendered again shows the
  // repeat mark in its Date cell.
  const std::string fresh = engine.LineToText(first, kTabMode);
  EXPECT_EQ(Split(engine.LineToText(first, kTabMode), '\t')[0], "\"") << "the same line again is a repeat";
  engine.StartRendering();
  EXPECT_EQ(engine.LineToText(first, kTabMode), fresh);
  StringList list;
  // TextToStrings replaces the list (the "old line" test below shows this), so list[0] comes from
  // the second call. It can equal the fresh text only if that call reset the remembered values
  // too.
  engine.TextToStrings(list, false);
  engine.TextToStrings(list, false);
  ASSERT_GE(list.Count(), 1);
  EXPECT_EQ(list[0], fresh);
}

TEST_F(RepIntTest, DateCellsAgainstTheLastRememberedDate) {
  // Lines of a given day and kind in turn; the "Date" cell each gives.
  struct Row {
    int day;  // 0: no date (a text line's)
    std::uint16_t flags;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::string> dates;
  };
  // A date serial taken as an int, which is the form TIntLine::Day holds; a Day of 0 stands for a
  // line without a date.
  const int day = static_cast<int>(D(2005, 6, 30));
  const std::string date = DateStrCentury(day);
  const std::string mark = kRepeatMark;
  // A narrative line's flags do not blank the Date column, so its empty cell is rendered and
  // replaces the remembered date. The total line's flags blank column 0, so the cell is skipped
  // and the earlier date stays remembered.
  const std::vector<Case> cases = {
      {"same day twice", {{day, 0}, {day, 0}}, {date, mark}},
      {"an empty date is no repeat", {{0, lfNarrativeText}, {0, lfNarrativeText}}, {"", ""}},
      {"the date after an empty one shows again",
       {{day, 0}, {0, lfNarrativeText}, {day, 0}},
       {date, "", date}},
      {"a blank date cell keeps the remembered date", {{day, 0}, {0, lfTotal}, {day, 0}}, {date, "", mark}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRepInt engine;
    TRepInput rq;
    TRepInt::InitRepInput(rq);
    rq.Abbreviate = true;
    engine.SetRequest(&rq);
    // With only the Date column, each rendered line is exactly its Date cell.
    engine.ColumnOrder = {rcDate};
    engine.StartRendering();
    std::vector<std::string> got;
    for (const Row& r : c.rows) {
      TIntLine line;
      line.Day = r.day;
      line.Flags = r.flags;
      got.push_back(engine.LineToText(line, kTabMode));
    }
    EXPECT_EQ(got, c.dates);
  }
}

TEST_F(RepIntTest, TextToStringsDropsLeadingTabsAndSplitsLineBreaks) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TRepInt engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  engine.ArrangeColumns(TRepInput{});
  StringList list;
  list.Add("old line");
  // With true, the heading comes first and the earlier content of the list is dropped. The total
  // row's leading tab, from its empty Date cell, is removed.
  engine.TextToStrings(list, true);
  EXPECT_EQ(list.Texts(),
            (std::vector<std::string>{
                "Date\tDescription\tOp Bal\tDays\tInterest\tCl Bal",
                "31/12/2005\tInterest ($1,000.00 x 10% ÷ 365 x 365 days )\t$1,000.00\t365\t$99.99\t$1,099.99",
                "Total\t\t365\t$99.99\t$1,099.99",
            }));

  // The main window's instructions: only the description column.
  engine.ClearLines();
  engine.ColumnOrder = {rcDescription};
  // "\r\n\r\n" splits into three strings, and the blank paragraph between them is kept as an empty
  // string.
  engine.AddTextLine(10, "Interest is calculated daily.\r\n\r\n1. Click [Calculate]");
  engine.TextToStrings(list, false);
  EXPECT_EQ(list.Texts(),
            (std::vector<std::string>{"Interest is calculated daily.", "", "1. Click [Calculate]"}));
}

TEST_F(RepIntTest, NarrativeIsLetteredForTheTextStyle) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  TRepInt engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // Paragraphs are lettered (a), (b), separated by a blank line and ended by a line break. The
  // daily figure is 1,000 x 10% ÷ 365 = 0.2739, shown as $0.27.
  EXPECT_EQ(engine.ReportNarrative(),
            "(a) Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 (days per "
            "year) percent per day over 365 days (01/01/2005 - 31/12/2005 inclusive) is $99.99.\r\n\r\n"
            "(b) The total amount owing is $1,099.99 comprising principal $1,000.00 and interest $99.99. "
            "Total interest for the period 01/01/2005 to 31/12/2005 (365 days) is $99.99. Interest "
            "continues to accumulate at $0.27 per day on $1,000.00 on and from 01/01/2006.\r\n");
}

// ---- Page set-up ----

TEST_F(RepIntTest, PageSetUpByStyleAndWidth) {
  // Page geometry as width, height, then the left, top, right and bottom margins.
  const TPageGeometry a4p{210, 297, 0, 0, 0, 0};
  const TPageGeometry a4l{297, 210, 0, 0, 0, 0};
  const TPageGeometry tightP{210, 297, 25, 15, 22, 12};
  const TPageGeometry tightL{297, 210, 15, 25, 12, 22};
  struct Case {
    std::string name;
    std::uint8_t style;
    double width;
    TPageGeometry portrait, landscape;
    TPagePlan plan;
  };
  using O = TOrientation;
  // The table style (0) goes landscape and centres the table: (297 − 187) / 2 = 55 on each side,
  // so the section runs from 55 to 242. Zero margins come out as 20 at the sides and 10 at top and
  // bottom in these cases. The text style and any other style go portrait, and the section is the
  // page less its margins, for example 297 − 12 = 285.
  const std::vector<Case> cases = {
      {"six columns centred", 0, 187, a4p, a4l, {O::Landscape, 297, 210, 55, 10, 55, 10, 55, 10, 242, 200}},
      {"all columns centred", 0, 257, a4p, a4l, {O::Landscape, 297, 210, 20, 10, 20, 10, 20, 10, 277, 200}},
      {"description only",
       0,
       80,
       a4p,
       a4l,
       {O::Landscape, 297, 210, 108.5, 10, 108.5, 10, 108.5, 10, 188.5, 200}},
      {"table keeps the landscape edges",
       0,
       257,
       tightP,
       tightL,
       {O::Landscape, 297, 210, 20, 25, 20, 22, 20, 25, 277, 188}},
      {"text style", 1, 257, a4p, a4l, {O::Portrait, 210, 297, 20, 10, 20, 10, 20, 10, 190, 287}},
      {"text style keeps the portrait edges",
       1,
       257,
       tightP,
       tightL,
       {O::Portrait, 210, 297, 25, 15, 22, 12, 25, 15, 188, 285}},
      {"any other style", 5, 187, a4p, a4l, {O::Portrait, 210, 297, 20, 10, 20, 10, 20, 10, 190, 287}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPagePlan p = PlanPage(c.style, c.width, c.portrait, c.landscape);
    EXPECT_EQ(p.Orientation, c.plan.Orientation);
    const double got[] = {p.PageWidth,    p.PageHeight,  p.MarginLeft, p.MarginTop,    p.MarginRight,
                          p.MarginBottom, p.SectionLeft, p.SectionTop, p.SectionRight, p.SectionBottom};
    const double want[] = {c.plan.PageWidth,    c.plan.PageHeight,   c.plan.MarginLeft,  c.plan.MarginTop,
                           c.plan.MarginRight,  c.plan.MarginBottom, c.plan.SectionLeft, c.plan.SectionTop,
                           c.plan.SectionRight, c.plan.SectionBottom};
    // Compares the ten numbers field by field so a failure names the field that differs.
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << "field " << i;
  }
}

TEST_F(RepIntTest, WrapTextLinesBreaksAtBlanksAndCutsLongWords) {
  // Width is counted in UTF-8 characters, so "÷" counts as one.
  const auto chars = [](std::string_view s) { return static_cast<double>(Utf8Length(s)); };
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  // A break at a blank drops that blank, and a word longer than the width is cut at the width.
  // Blank lines are kept, but a trailing line break adds no line, and an empty text gives no
  // lines. A width of 0 still takes one character per line.
  const std::vector<Case> cases = {
      {"hello world", 20, {"hello world"}},
      {"hello world", 5, {"hello", "world"}},
      {"hello world", 8, {"hello", "world"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a\r\n\r\nb\r\n", 10, {"a", "", "b"}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {"", 10, {}},
      {"x ÷ y z", 3, {"x ÷", "y z"}},
      {"ab", 0, {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapTextLines(c.text, c.width, chars), c.lines) << c.text;
}

TEST_F(RepIntTest, ReportStyleChoiceKeepsThePercentInRange) {
  struct Case {
    std::uint8_t style;
    bool shaded;
    int percent;
    int stored;
  };
  const std::vector<Case> cases = {
      {0, true, 15, 15}, {1, false, 0, 0}, {0, true, 100, 100}, {1, true, 250, 100}, {0, true, -5, 0}};
  for (const Case& c : cases) {
    TRepInput rq;
    TRepInt::InitRepInput(rq);
    rq.Title = "kept";
    ApplyReportStyleChoice(rq, c.style, c.shaded, c.percent);
    EXPECT_EQ(rq.Style, c.style);
    EXPECT_EQ(rq.Shaded, c.shaded);
    EXPECT_EQ(rq.ShadePercent, c.stored);
    // A style choice must leave the rest of the request untouched.
    EXPECT_EQ(rq.Title, "kept");
  }
}

// ---- Rendering on a recording canvas ----

// A canvas with fixed metrics that records what is drawn on it.
class RecordingCanvas : public TReportCanvas {
 public:
  struct Tab {
    double left, width;
    TJustify justify;
    int shade;
    bool box;
  };
  struct Row {
    int page;
    std::string style;
    double y;
    std::vector<Tab> tabs;
    std::vector<std::string> cells;
  };
  struct Line {
    int page;
    std::string style;
    double y;
    std::string text;
    TJustify justify;
  };
  struct Rule {
    int page;
    std::string style;
    double pen, y;
  };
  struct Foot {
    int page;
    std::string style;
    std::string text;
    TJustify justify;
  };

  RecordingCanvas(double top, double bottom) : top_(top), bottom_(bottom), y_(top) {}

  double SectionLeft() const override { return 20; }
  double SectionRight() const override { return 190; }
  double SectionTop() const override { return top_; }
  double SectionBottom() const override { return bottom_; }
  void SetFooterReserve(double height) override { reserve_ = height; }
  double YPos() const override { return y_; }
  void SetYPos(double y) override { y_ = y; }
  int LinesLeft() const override {
    // The 1e-9 keeps an exact fit from being lost to rounding. For example, with bottom 40,
    // reserve 3, y 21 and height 4, (40 − 3 − 21) / 4 gives 4 lines.
    return static_cast<int>(std::floor((bottom_ - reserve_ - y_) / LineHeight() + 1e-9));
  }
  double LineHeight() const override { return heights_.at(style_); }
  double FontHeight() const override { return LineHeight() * 0.8; }
  double TextWidth(std::string_view text) const override {
    return 2.0 * static_cast<double>(Utf8Length(text));
  }
  void ApplyStyle(std::string_view style) override {
    // An unknown style name is ignored, so style_ always stays a key that heights_.at can find.
    if (heights_.count(std::string(style))) style_ = style;
  }
  void SaveFont() override { saved_.push_back(style_); }
  void RestoreFont() override {
    style_ = saved_.back();
    saved_.pop_back();
  }
  void SetPen(double widthInch) override { pen_ = widthInch; }
  void ClearTabs() override { tabs_.clear(); }
  void SetTab(double left, double width, TJustify justify, int shade, bool box) override {
    tabs_.push_back({left, width, justify, shade, box});
  }
  void PrintTabbedLine(std::string_view text) override {
    std::vector<std::string> parts = Split(std::string(text), '\t');
    // The engine starts every row with a tab, so dropping the first, empty part lines each cell up
    // with the tab stop of the same index.
    EXPECT_TRUE(parts.front().empty()) << "a row starts with a tab";
    parts.erase(parts.begin());
    rows.push_back({page_, style_, y_, tabs_, parts});
    CheckInBody();
    y_ += LineHeight();
  }
  void PrintLine(std::string_view text, double left, double right, TJustify justify) override {
    // Each printed line must fit between its left and right edges under the canvas's
    // 2-per-character width.
    EXPECT_LE(TextWidth(text), right - left + 1e-9) << text;
    lines.push_back({page_, style_, y_, std::string(text), justify});
    CheckInBody();
    y_ += LineHeight();
  }
  void PrintFooterText(std::string_view text, TJustify justify) override {
    // Footer texts are only recorded. They do not move y, since they sit in the reserved footer
    // space.
    foots.push_back({page_, style_, std::string(text), justify});
  }
  // A rule records the pen and style in force when it is drawn, which the footer and title rule
  // checks rely on.
  void DrawRule(double, double, double y) override { rules.push_back({page_, style_, pen_, y}); }
  void NextSheet() override {
    ++page_;
    y_ = top_;
  }
  int PageNumber() const override { return page_; }

  std::vector<Row> rows;
  std::vector<Line> lines;
  std::vector<Rule> rules;
  std::vector<Foot> foots;

 private:
  // Nothing of the body may reach into the footer's line.
  void CheckInBody() const {
    // The bottom edge of each printed row or line must stay above the section bottom less the
    // footer reserve.
    EXPECT_LE(y_ + LineHeight(), bottom_ - reserve_ + 1e-9) << "page " << page_ << " at " << y_;
  }

  const std::map<std::string, double> heights_ = {{"Default", 4},        {"Report Title", 6},
                                                  {"Column Heading", 3}, {"Grid Text", 4},
                                                  {"Body Text", 5},      {"Footer", 3}};
  double top_, bottom_, reserve_ = 0, y_, pen_ = 0;
  int page_ = 1;
  std::string style_ = "Default";
  std::vector<std::string> saved_;
  std::vector<Tab> tabs_;
};

// A calculation with quarterly interest and compounding and the Rate column shown: four interest
// lines, four compounding lines and a total, so nine data rows.
class RenderTest : public RepIntTest {
 protected:
  void SetUp() override {
    RepIntTest::SetUp();
    in_ = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
    in_.FreqMode = true;
    in_.IntFreq = fqQuarter;
    in_.IntUnits = 1;
    in_.ComFreq = fqQuarter;
    in_.ComUnits = 1;
    ASSERT_EQ(engine_.Calculate(&in_), 0);
    rq_ = RequestFor(in_, true);
    rq_.RateColumn = true;
    engine_.ArrangeColumns(rq_);
    engine_.SetRequest(&rq_);
  }

  // Each call renders the same engine onto a fresh canvas with a top of 10 and the given bottom.
  RecordingCanvas Render(double bottom) {
    RecordingCanvas canvas(10, bottom);
    engine_.Render(canvas);
    return canvas;
  }

  // Leaves out the column heading rows, which repeat on each page.
  std::vector<RecordingCanvas::Row> DataRows(const RecordingCanvas& c) const {
    std::vector<RecordingCanvas::Row> out;
    for (const auto& r : c.rows)
      if (r.style != "Column Heading") out.push_back(r);
    return out;
  }

  TIntInput in_;
  TRepInt engine_;
  TRepInput rq_;
};

TEST_F(RenderTest, TableRowsAreShadedInTurnAndTheTotalIsRuled) {
  rq_.ShadePercent = 20;
  for (bool shaded : {true, false}) {
    SCOPED_TRACE(shaded);
    rq_.Shaded = shaded;
    const RecordingCanvas c = Render(200);
    // One heading row plus the nine data rows.
    ASSERT_EQ(c.rows.size(), 10u);
    // The heading is shaded and ruled whatever "Use shaded rows" says.
    const auto& heading = c.rows.front();
    EXPECT_EQ(heading.style, "Column Heading");
    EXPECT_EQ(heading.cells, Split(engine_.HeadingText(kTabMode), '\t'));
    for (const auto& t : heading.tabs) {
      EXPECT_EQ(t.shade, 20);
      EXPECT_TRUE(t.box);
    }
    const auto rows = DataRows(c);
    ASSERT_EQ(rows.size(), 9u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool total = i + 1 == rows.size();
      EXPECT_EQ(rows[i].style, "Grid Text");
      ASSERT_EQ(rows[i].tabs.size(), engine_.ColumnOrder.size());
      double x = c.SectionLeft();
      for (std::size_t k = 0; k < rows[i].tabs.size(); ++k) {
        const auto& t = rows[i].tabs[k];
        const TReportColumn& col = kReportColumns[static_cast<std::size_t>(engine_.ColumnOrder[k])];
        EXPECT_DOUBLE_EQ(t.left, x);
        EXPECT_DOUBLE_EQ(t.width, col.Width);
        EXPECT_EQ(t.justify, col.Justify);
        // Odd-indexed data rows (1, 3, 5, 7) are shaded at the chosen percent only when shading is
        // on. The total row is never shaded but is boxed.
        EXPECT_EQ(t.shade, shaded && !total && i % 2 == 1 ? 20 : 0) << "row " << i;
        EXPECT_EQ(t.box, total) << "row " << i;
        x += col.Width;
      }
    }
    EXPECT_EQ(rows.back().cells[1], "Total");
  }
}

TEST_F(RenderTest, PageHeadAndFooterOnEveryPage) {
  const RecordingCanvas c = Render(60);
  // The page count comes from the last footer, since each page ends with its footers.
  const int pages = c.foots.empty() ? 0 : c.foots.back().page;
  ASSERT_GT(pages, 1) << "the small section breaks the table";
  for (int p = 1; p <= pages; ++p) {
    SCOPED_TRACE(p);
    std::vector<RecordingCanvas::Line> titles;
    for (const auto& l : c.lines)
      if (l.page == p && l.style == "Report Title") titles.push_back(l);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].text, "Calculation Result");
    EXPECT_EQ(titles[0].justify, TJustify::Center);
    EXPECT_DOUBLE_EQ(titles[0].y, c.SectionTop());
    std::vector<RecordingCanvas::Foot> foots;
    for (const auto& f : c.foots)
      if (f.page == p) foots.push_back(f);
    ASSERT_EQ(foots.size(), 2u);
    EXPECT_EQ(foots[0].text, "Produced by ZQT - 4.0");
    EXPECT_EQ(foots[0].justify, TJustify::Left);
    EXPECT_EQ(foots[1].text, "Page " + std::to_string(p));
    EXPECT_EQ(foots[1].justify, TJustify::Right);
    EXPECT_EQ(foots[1].style, "Footer");
    int headings = 0;
    for (const auto& r : c.rows) headings += r.page == p && r.style == "Column Heading";
    EXPECT_EQ(headings, 1);
    bool footRule = false;
    for (const auto& r : c.rules)
      footRule |= r.page == p && r.style == "Footer" && r.pen == 0.02 &&
                  std::abs(r.y - (c.SectionBottom() - 3)) < 1e-9;
    EXPECT_TRUE(footRule);
  }
}

TEST_F(RenderTest, PageBreaksDoNotChangeTheCells) {
  // Remembered values run on across a page break, so the first row of a
  // page may be a repeat mark, and the cells equal those of one long page.
  const RecordingCanvas tall = Render(200);
  const RecordingCanvas small = Render(40);
  const auto a = DataRows(tall), b = DataRows(small);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].cells, b[i].cells) << "row " << i;
  bool markOnTop = false;
  for (std::size_t i = 1; i < b.size(); ++i)
    if (b[i].page != b[i - 1].page) markOnTop |= b[i].cells[0] == "\"" || b[i].cells[4] == "\"";
  EXPECT_TRUE(markOnTop) << "a page starts with a repeat mark in this layout";
  // A new page starts only when fewer than two rows are left.
  for (std::size_t i = 1; i < b.size(); ++i) {
    if (b[i].page != b[i - 1].page) {
      // Checks that no break comes too early: there is a break only if the previous row's bottom
      // plus two more 4-unit rows would pass 40 − 3. For example, a previous row at y 26 gives 26
      // + 4 + 8 = 38 > 37.
      EXPECT_GT(b[i - 1].y + 4 + 2 * 4, 40 - 3 + 1e-9);
    }
  }
}

TEST_F(RenderTest, RateRepeatsAcrossCompoundingLines) {
  // Compounding and total lines leave "Rate" empty and do not break the repeat.
  const auto rows = DataRows(Render(200));
  std::vector<std::string> rates;
  for (const auto& r : rows) rates.push_back(r.cells[4]);
  // The first interest line shows 10.00%, the compounding lines are empty, the later interest
  // lines show the mark, and the last two empty cells are the final compounding line and the
  // total.
  EXPECT_EQ(rates, (std::vector<std::string>{"10.00%", "", "\"", "", "\"", "", "\"", "", ""}));
}

// A rate comment is the user's own text and may hold a tab. On paper a cell
// is one line, so the tab shows as a blank inside its cell, and every later
// cell stays in its own column: the rate under "Rate", the amounts under
// theirs, none pushed past the table's edge.
TEST_F(RenderTest, ATabInARateCommentStaysInItsColumn) {
  in_ = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in_.RateStyle = rsFileRate;
  // Both comments hold tabs, the second one also at its end. They are expected to show with blanks
  // in their place, as "Old style" and "tab at end ".
  in_.IntRateFilename =
      WriteTestRates({{D(2000, 1, 1), 5, "Old\tstyle"}, {D(2005, 7, 1), 6, "tab\tat\tend\t"}}, 4);
  ASSERT_EQ(engine_.Calculate(&in_), 0);
  rq_ = RequestFor(in_, true);
  engine_.ArrangeColumns(rq_);
  ASSERT_EQ(engine_.ColumnOrder,
            (std::vector<int>{rcDate, rcDescription, rcOpBal, rcDays, rcRate, rcInterest, rcClBal}));

  // The left edge of each column: the section's left plus the widths of the
  // columns before it (Date 19, Description 80, Op Bal 29, Days 10, Rate 12,
  // Interest 20, Cl Bal 29).
  const std::vector<double> left = {20, 39, 119, 148, 158, 170, 190};
  // The worked example of rates from a file (5% to 30 June, 6% from 1 July),
  // repeated rates abbreviated.
  const std::vector<std::vector<std::string>> expected = {
      {"01/01/2005", "Interest rate started at 5%  (Old style)", "", "", "5.00%", "", ""},
      {"30/06/2005", "Interest ($1,000.00 x 5% ÷ 365 x 181 days )", "$1,000.00", "181", "\"", "$24.79",
       "$1,024.79"},
      {"01/07/2005", "Interest rate change to 6%  (tab at end )", "", "", "6.00%", "", ""},
      {"31/12/2005", "Interest ($1,000.00 x 6% ÷ 365 x 184 days )", "$1,024.79", "184", "\"", "$30.24",
       "$1,055.03"},
      {"", "Total", "", "365", "", "$55.03", "$1,055.03"},
  };

  using Placed = std::pair<std::string, double>;  // a cell's text and the left edge it is drawn at
  const auto rows = DataRows(Render(200));
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<Placed> drawn, wanted;
    // A part with no tab stop left is not drawn by the canvas at all.
    for (std::size_t k = 0; k < rows[i].cells.size(); ++k)
      drawn.emplace_back(rows[i].cells[k], k < rows[i].tabs.size() ? rows[i].tabs[k].left : -1);
    for (std::size_t k = 0; k < expected[i].size(); ++k) wanted.emplace_back(expected[i][k], left[k]);
    EXPECT_EQ(drawn, wanted) << "row " << i;
  }
}

TEST_F(RenderTest, AReportMadeTwiceStartsWithoutRepeatMarks) {
  const RecordingCanvas first = Render(200);
  const RecordingCanvas second = Render(200);
  const auto a = DataRows(first), b = DataRows(second);
  ASSERT_FALSE(b.empty());
  // The second rendering of the same engine must not carry repeat marks over from the first.
  for (const std::string& cell : b.front().cells) EXPECT_NE(cell, "\"");
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].cells, b[i].cells);
}

TEST_F(RenderTest, OtherStylesPrintTheTitleAlone) {
  for (bool title : {true, false}) {
    rq_.Style = 4;
    rq_.PrintTitle = title;
    const RecordingCanvas c = Render(200);
    // Style 4 draws no table, footers or rules, and draws the title only when PrintTitle is set.
    EXPECT_TRUE(c.rows.empty());
    EXPECT_TRUE(c.foots.empty());
    EXPECT_TRUE(c.rules.empty());
    ASSERT_EQ(c.lines.size(), title ? 1u : 0u);
    if (title) {
      EXPECT_EQ(c.lines[0].text, "Calculation Result");
    }
  }
}

TEST_F(RenderTest, TextStyleLettersTheNarrativeUnderARule) {
  rq_.Style = kTextStyle;
  for (double bottom : {280.0, 60.0}) {
    SCOPED_TRACE(bottom);
    const RecordingCanvas c = Render(bottom);
    EXPECT_TRUE(c.rows.empty());
    std::string body;
    std::vector<std::string> bodyLines;
    for (const auto& l : c.lines)
      if (l.style == "Body Text" && !l.text.empty()) bodyLines.push_back(l.text);
    const std::vector<std::string> expected =
        WrapTextLines(engine_.ReportNarrative(), c.SectionRight() - c.SectionLeft(),
                      [&c](std::string_view s) { return c.TextWidth(s); });
    std::vector<std::string> expectedText;
    for (const auto& s : expected)
      if (!s.empty()) expectedText.push_back(s);
    EXPECT_EQ(bodyLines, expectedText);
    ASSERT_FALSE(bodyLines.empty());
    EXPECT_EQ(bodyLines.front().substr(0, 4), "(a) ");
    const int pages = c.foots.back().page;
    if (bottom < 100) {
      EXPECT_GT(pages, 1);
    }
    // Each page: the title rule in the "Footer" style at the top, the footer's rule at the bottom.
    for (int p = 1; p <= pages; ++p) {
      int top = 0, foot = 0;
      for (const auto& r : c.rules) {
        if (r.page != p) continue;
        EXPECT_EQ(r.style, "Footer");
        // Rules above y 40 are taken as the title rule, drawn with a 0.01 pen. Every other rule on
        // the page counts as the footer's rule.
        if (r.y < 40) {
          ++top;
          EXPECT_EQ(r.pen, 0.01);
        } else {
          ++foot;
        }
      }
      EXPECT_EQ(top, 1) << "page " << p;
      EXPECT_EQ(foot, 1) << "page " << p;
    }
  }
}

TEST_F(RenderTest, InstructionLinesPrintAsWrappedBodyText) {
  engine_.ClearLines();
  // 94 characters at 2 units each make 188, wider than the section's 170, so the text wraps once
  // at a blank.
  const std::string text =
      "Use this method when you need to specify periodic timing of interest and/or compound interest.";
  engine_.AddTextLine(10, text);
  const RecordingCanvas c = Render(200);
  EXPECT_TRUE(DataRows(c).empty());
  std::vector<std::string> body;
  for (const auto& l : c.lines)
    if (l.style == "Body Text") body.push_back(l.text);
  ASSERT_EQ(body.size(), 2u) << "wrapped across the section, no tabs";
  EXPECT_EQ(body[0] + " " + body[1], text);
}

TEST_F(RenderTest, AnInstructionTextRunsOnOverPagesInBodyText) {
  // Short paragraphs, each one line, on pages too small for all of them.
  const std::vector<std::string> paragraphs = {"one", "two", "three", "four", "five", "six"};
  std::string text;
  // The paragraphs are joined with "\r\n", so each one becomes its own body line.
  for (const std::string& p : paragraphs) text += (text.empty() ? "" : "\r\n") + p;
  // Section bottoms that leave room for two and for three body lines a page.
  for (double bottom : {40.0, 45.0}) {
    SCOPED_TRACE(bottom);
    engine_.ClearLines();
    engine_.AddTextLine(10, text);
    const RecordingCanvas c = Render(bottom);
    std::vector<std::string> printed;
    for (const auto& l : c.lines) {
      // Titles repeat on every page, and blank lines come from spacing, so both are left out of
      // the check on the paragraphs.
      if (l.style == "Report Title" || l.text.empty()) continue;
      EXPECT_EQ(l.style, "Body Text") << l.text << " on page " << l.page;
      printed.push_back(l.text);
    }
    EXPECT_EQ(printed, paragraphs);
    EXPECT_GT(c.lines.back().page, 1) << "the text needs more than one page";
  }
}

TEST_F(RenderTest, BulkReportHasOneRowPerRecord) {
  MemTable bulk("taInt");
  bulk.AddField("FirstDay", FieldKind::Date);
  bulk.AddField("LastDay", FieldKind::Date);
  bulk.AddField("Principal", FieldKind::Float);
  bulk.AddField("Interest", FieldKind::String, 100);
  // A table with four fields, in the order the bulk columns show them.
  bulk.Open();
  struct Record {
    double first, last, principal;
    std::string result;
  };
  const std::vector<Record> records = {{D(2005, 1, 1), D(2005, 12, 31), 1000, "Interest $99.99"},
                                       {D(2006, 2, 1), D(2006, 3, 1), 2500.5, "Interest $19.18"}};
  for (const Record& r : records) {
    bulk.Append();
    bulk.FieldByName("FirstDay").SetAsDateTime(r.first);
    bulk.FieldByName("LastDay").SetAsDateTime(r.last);
    bulk.FieldByName("Principal").SetAsFloat(r.principal);
    bulk.FieldByName("Interest").SetAsString(r.result);
    bulk.Post();
  }
  rq_.Bulk = true;
  rq_.DataSet = &bulk;
  engine_.ArrangeColumns(rq_);
  const RecordingCanvas c = Render(200);
  ASSERT_FALSE(c.rows.empty());
  EXPECT_EQ(c.rows.front().cells,
            (std::vector<std::string>{"First Day", "Last Day", "Principal", "Result (Dates are Inclusive)"}));
  const auto rows = DataRows(c);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells,
            (std::vector<std::string>{"01/01/2005", "31/12/2005", "$1,000.00", "Interest $99.99"}));
  // Each record becomes one row: dates as dd/mm/yyyy, the principal as currency (2500.5 shows as
  // $2,500.50) and the result text as it stands.
  EXPECT_EQ(rows[1].cells,
            (std::vector<std::string>{"01/02/2006", "01/03/2006", "$2,500.50", "Interest $19.18"}));
}

// ---- Produce ----

class FakeSystem : public TReportSystem {
 public:
  void Run(TRepInt& engine, std::uint8_t destination) override {
    calls.push_back(destination);
    order = engine.ColumnOrder;
    request = engine.Request();
    if (fail) throw std::runtime_error("printer jammed");
  }
  std::vector<int> calls;
  std::vector<int> order;
  TRepInput* request = nullptr;
  bool fail = false;
};

// Records in the test's own vector each destination passed to the file handler.
class FakeDestinations : public TReportDestinations {
 public:
  explicit FakeDestinations(std::vector<int>& calls) : calls_(calls) {}
  void Produce(TRepInt&, std::uint8_t destination) override { calls_.push_back(destination); }

 private:
  std::vector<int>& calls_;
};

TEST_F(RepIntTest, ProduceSendsEachDestinationToItsHandler) {
  struct Case {
    int destination;
    bool system, files;
  };
  // Destinations 1 to 3 go to the report system and 4 to 8 to the file handler; 0, 9 and 255 go to
  // neither.
  const std::vector<Case> cases = {{0, false, false}, {1, true, false},  {2, true, false},   {3, true, false},
                                   {4, false, true},  {5, false, true},  {6, false, true},   {7, false, true},
                                   {8, false, true},  {9, false, false}, {255, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    TRepInt engine;
    auto system = std::make_unique<FakeSystem>();
    FakeSystem* sys = system.get();
    engine.SetReportSystem(std::move(system));
    std::vector<int> fileCalls;
    engine.SetDestinations(std::make_unique<FakeDestinations>(fileCalls));
    // Set only so the check below can show that Produce arranged the columns again from the
    // request.
    engine.ColumnOrder = {rcDescription};
    TRepInput rq;
    TRepInt::InitRepInput(rq);
    rq.RateColumn = true;
    engine.Produce(rq, static_cast<std::uint8_t>(c.destination));
    EXPECT_EQ(sys->calls, c.system ? std::vector<int>{c.destination} : std::vector<int>{});
    EXPECT_EQ(fileCalls, c.files ? std::vector<int>{c.destination} : std::vector<int>{});
    if (c.system) {
      EXPECT_EQ(sys->request, &rq);
      // The order includes Rate (6) because the request turns on its column, so Produce arranged
      // the columns before calling the system.
      EXPECT_EQ(sys->order, (std::vector<int>{0, 1, 3, 2, 6, 4, 5}));
    }
    // The request is cleared once Produce returns, whichever way it went.
    EXPECT_EQ(engine.Request(), nullptr);
  }
}

TEST_F(RepIntTest, ProduceShowsWhatWentWrong) {
  TRepInt engine;
  TRepInput rq;
  TRepInt::InitRepInput(rq);
  // With no report system installed, Produce shows this error box. Boxes() takes each expected
  // message before the call that shows it.
  Boxes().Expect(MsgDlgType::Error, "Printing is not available.");
  engine.Produce(rq, rdPreview);

  auto system = std::make_unique<FakeSystem>();
  system->fail = true;
  engine.SetReportSystem(std::move(system));
  // An exception from the report system is shown as an error box holding its message, and the
  // request is still cleared.
  Boxes().Expect(MsgDlgType::Error, "printer jammed");
  engine.Produce(rq, rdPrinter);
  EXPECT_EQ(engine.Request(), nullptr);
}

}  // namespace
}  // namespace zqt
