#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/IntObj.h"
#include "calc/Narrative.h"
#include "calc/RateFile.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "common/files/PathMacros.h"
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

// What a result line should hold; day 0 stands for the total line.
struct ExpectedLine {
  std::uint16_t flags;
  double day;
  std::int32_t days;
  double amount;
  std::string text;
};

class IntObjTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }

  static std::vector<const TIntLine*> LinesOf(const TIntObj& engine) {
    std::vector<const TIntLine*> out;
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) out.push_back(l);
    return out;
  }

  static void ExpectLines(const TIntObj& engine, const std::vector<ExpectedLine>& expected) {
    const auto lines = LinesOf(engine);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TIntLine& l = *lines[i];
      const ExpectedLine& e = expected[i];
      SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + e.text);
      EXPECT_EQ(l.LineNo, static_cast<std::int32_t>(i + 1));
      EXPECT_EQ(l.Flags, e.flags);
      EXPECT_EQ(l.Kind, (e.flags & lfTotal) ? kTextLine : kCalcLine);
      EXPECT_EQ(l.Day, static_cast<std::int32_t>(e.day));
      EXPECT_EQ(l.Days, e.days);
      EXPECT_NEAR(l.Amount, e.amount, 1e-9);
      EXPECT_EQ(engine.Pool.Text(l.Text), e.text);
    }
  }
};

TEST_F(IntObjTest, OneYearAtTenPercentIsCutTo99_99OnEitherBasis) {
  // 1000 x 0.0002739726 x 365 = 99.999999, cut (not rounded) to cents.
  for (std::uint8_t dpy : {std::uint8_t{yd365}, std::uint8_t{ydCalYr}}) {
    SCOPED_TRACE(static_cast<int>(dpy));
    TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), dpy);
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    ExpectLines(engine,
                {
                    {lfInterest, D(2005, 12, 31), 365, 99.99, "Interest ($1,000.00 x 10% ÷ 365 x 365 days )"},
                    {lfTotal, 0, 365, 99.99, "Total"},
                });
    EXPECT_EQ(engine.YearEndDays.Count(), 0);
    EXPECT_NEAR(engine.Balance, 1099.99, 1e-9);
    EXPECT_EQ(engine.Principal, 1000.0);
    EXPECT_EQ(engine.RangeDays, 365);
    EXPECT_EQ(engine.InclusionText, "inclusive");
  }
}

TEST_F(IntObjTest, CalendarBasisSplitsInterestAtYearEnds) {
  struct Case {
    double first, last;
    std::vector<ExpectedLine> lines;
  };
  const std::vector<Case> cases = {
      {D(2004, 1, 1),
       D(2005, 6, 30),
       {
           {lfInterest | lfWholeYear, D(2004, 12, 31), 366, 100.00, "Interest ($1,000.00 x 10% x one year)"},
           {lfDpyChanged, D(2005, 1, 1), 0, 0, "Days per year changed to 365"},
           {lfInterest, D(2005, 6, 30), 181, 49.58, "Interest ($1,000.00 x 10% ÷ 365 x 181 days )"},
           {lfTotal, 0, 547, 149.58, "Total"},
       }},
      {D(2003, 7, 1),
       D(2004, 6, 30),
       {
           {lfInterest, D(2003, 12, 31), 184, 50.41, "Interest ($1,000.00 x 10% ÷ 365 x 184 days )"},
           {lfDpyChanged, D(2004, 1, 1), 0, 0, "Days per year changed to 366"},
           {lfInterest, D(2004, 6, 30), 182, 49.72, "Interest ($1,000.00 x 10% ÷ 366 x 182 days )"},
           {lfTotal, 0, 366, 100.13, "Total"},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateStrCentury(c.first));
    TIntInput in = SingleRateInput(1000, 0.1, c.first, c.last, ydCalYr);
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    ExpectLines(engine, c.lines);
    EXPECT_EQ(engine.RateDays.Count(), 0) << "a single rate has no rate line";
  }
}

TEST_F(IntObjTest, AddYearEndsListsDecembersBeforeAChangeOfYearLength) {
  struct Case {
    int first, last;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {2003, 2005, {"20031231", "20041231"}}, {2005, 2007, {}}, {2004, 2004, {}},
      {2007, 2009, {"20071231", "20081231"}}, {1899, 1901, {}},  // 1900 is not a leap year
  };
  for (const Case& c : cases) {
    TEventList list;
    AddYearEnds(list, c.first, c.last);
    std::vector<std::string> keys;
    for (std::int32_t i = 0; i < list.Count(); ++i) keys.push_back(list.Key(i));
    EXPECT_EQ(keys, c.keys) << c.first << "-" << c.last;
  }
}

TEST_F(IntObjTest, TierChangeSplitsInterestAtTheOldRate) {
  const std::string file =
      WriteTestRates({{D(2000, 1, 1), 5, "Old"}, {D(2005, 7, 1), 6, "New"}}, 4, rrFloating);
  struct Case {
    TRateAdjust adjust;
    std::vector<ExpectedLine> lines;
    std::vector<std::string> rates;
  };
  // A rate line's text has two blanks before the comment: the template's own
  // and the one %c++% brings with it.
  const std::vector<Case> cases = {
      {{raAdd, 2},  // "Adj File Rate": two points added to every rate of the file
       {
           {lfRate, D(2005, 1, 1), 0, 0, "Interest rate started at 7%  (Old)"},
           {lfInterest, D(2005, 6, 30), 181, 34.71, "Interest ($1,000.00 x 7% ÷ 365 x 181 days )"},
           {lfRate, D(2005, 7, 1), 0, 0, "Interest rate change to 8%  (New)"},
           {lfInterest, D(2005, 12, 31), 184, 40.32, "Interest ($1,000.00 x 8% ÷ 365 x 184 days )"},
           {lfTotal, 0, 365, 75.03, "Total"},
       },
       {"0.070000", "0.080000"}},
      {{raNone, 0},
       {
           {lfRate, D(2005, 1, 1), 0, 0, "Interest rate started at 5%  (Old)"},
           {lfInterest, D(2005, 6, 30), 181, 24.79, "Interest ($1,000.00 x 5% ÷ 365 x 181 days )"},
           {lfRate, D(2005, 7, 1), 0, 0, "Interest rate change to 6%  (New)"},
           {lfInterest, D(2005, 12, 31), 184, 30.24, "Interest ($1,000.00 x 6% ÷ 365 x 184 days )"},
           {lfTotal, 0, 365, 55.03, "Total"},
       },
       {"0.050000", "0.060000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adjust.kind);
    TIntInput in = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31), yd365);
    in.RateStyle = c.adjust.kind == raNone ? rsFileRate : rsAdjFileRate;
    in.RateAdjust = c.adjust;
    in.IntRateFilename = file;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    ExpectLines(engine, c.lines);
    std::vector<std::string> rates;
    for (std::int32_t i = 0; i < engine.RateTexts.Count(); ++i) rates.push_back(engine.RateTexts.Text(i));
    EXPECT_EQ(rates, c.rates);
    EXPECT_EQ(engine.Pool.Text(engine.Lines.First()->Comment), "Old");
  }
}

TEST_F(IntObjTest, RateReviewRuleDecidesTheRateDays) {
  const std::vector<InterestTier> tiers = {
      {D(2003, 1, 1), 5, ""}, {D(2004, 6, 1), 6, ""}, {D(2005, 3, 1), 7, ""}};
  struct Case {
    std::uint8_t storedRule;
    std::vector<std::string> rateDays;
    std::vector<std::string> interestDays;
  };
  const std::vector<Case> cases = {
      {0, {"20030115", "20040601", "20050301"}, {"20040531", "20050228", "20060301"}},
      {3, {"20030115", "20040601", "20050301"}, {"20040531", "20050228", "20060301"}},
      {9, {"20030115", "20040601", "20050301"}, {"20040531", "20050228", "20060301"}},
      {1, {"20030115"}, {"20060301"}},
      {2, {"20030115"}, {"20060301"}},
      {4, {"20030115", "20040115", "20050115", "20060115"}, {"20040114", "20050114", "20060114", "20060301"}},
      {5, {"20030115", "20040115", "20050115", "20060115"}, {"20040114", "20050114", "20060114", "20060301"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.storedRule));
    const std::string file = WriteTestRates(tiers, 4, c.storedRule);
    TIntInput in = SingleRateInput(1000, 0, D(2003, 1, 15), D(2006, 3, 1), yd365);
    in.RateStyle = rsFileRate;
    in.IntRateFilename = file;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    std::vector<std::string> rateDays, interestDays;
    for (std::int32_t i = 0; i < engine.RateDays.Count(); ++i) rateDays.push_back(engine.RateDays.Key(i));
    for (std::int32_t i = 0; i < engine.InterestDays.Count(); ++i)
      interestDays.push_back(engine.InterestDays.Key(i));
    EXPECT_EQ(rateDays, c.rateDays);
    EXPECT_EQ(interestDays, c.interestDays);
    // Every rate day makes one rate line, the first a start, the others changes.
    int rateLines = 0;
    for (const TIntLine* l : LinesOf(engine))
      if (l->Flags & lfRate) {
        EXPECT_EQ(engine.Pool.Text(l->Text).rfind(
                      rateLines == 0 ? "Interest rate started at" : "Interest rate change to", 0),
                  0u);
        ++rateLines;
      }
    EXPECT_EQ(rateLines, engine.RateDays.Count());
  }
}

// Interest of 0.0001 a day per dollar (3.65 % on 365 days), so the accrued
// interest is easy to set: principal x days / 10000.
TEST_F(IntObjTest, PaymentsPayInterestFirstThenPrincipal) {
  struct Case {
    double principal;
    std::uint8_t repayStyle;
    bool interestOnPaymentDays;
    double payment;
    std::string text;
    double accruedAfter, principalAfter;
  };
  const std::vector<Case> cases = {
      {1230, rpFindAmount, true, 100, "Payment $100.00 (Interest $12.30 Principal $87.70)", 0, 1142.30},
      {15000, rpFindAmount, true, 100, "Payment $100.00 (Interest $100.00)", 50, 15000},
      {1230, rpFindAmount, false, 100, "Payment $100.00 (Principal $100.00)", 0, 1130},
      {50, rpFindEnd, false, 100, "Payment $50.00 (Principal $50.00)", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TIntInput in = SingleRateInput(c.principal, 0.0365, D(2005, 1, 1), D(2005, 7, 19), yd365);
    const double payDay = D(2005, 4, 10);  // the 100th day
    in.Repay.RepayStyle = c.repayStyle;
    in.Repay.REachRepayment = c.payment;
    in.Repay.FirstRepay = payDay;
    in.Repay.RepayFirstDay = payDay;
    in.Repay.RepayLastDay = payDay;
    in.Repay.RepayFreq = fqNWeek;
    in.Repay.RepUnits = 2;
    in.Repay.RCalcIntOnRepayDates = c.interestOnPaymentDays;

    TIntObj engine;
    test::WalkOnce(engine, in);

    const TIntLine* paymentLine = nullptr;
    for (const TIntLine* l : LinesOf(engine))
      if (l->Flags & lfPayment) paymentLine = l;
    ASSERT_NE(paymentLine, nullptr);
    EXPECT_EQ(engine.Pool.Text(paymentLine->Text), c.text);
    EXPECT_EQ(paymentLine->Day, static_cast<std::int32_t>(payDay));
    EXPECT_NEAR(paymentLine->Accrued, c.accruedAfter, 1e-9);
    EXPECT_NEAR(paymentLine->Principal, c.principalAfter, 1e-9);
    EXPECT_NEAR(paymentLine->Balance, c.accruedAfter + c.principalAfter, 1e-9);
    EXPECT_EQ(paymentLine->Days, c.interestOnPaymentDays ? 0 : 100);
    EXPECT_EQ(paymentLine->Amount, 0.0);
    // The days of the total are the days of the walk: a payment line does not
    // add its days a second time.
    EXPECT_EQ(engine.Lines.Last()->Days, 200);
    EXPECT_EQ(engine.DaysCounted, 200);
  }
}

TEST_F(IntObjTest, PaymentOnAnInterestFreeDayFindsOnlyEarlierAccrual) {
  // Interest on day 100 (12.30) and day 200; the payment on day 150 is not an
  // interest day, so it pays the 12.30 accrued by day 100 and then principal.
  TIntInput in = SingleRateInput(1230, 0.0365, D(2005, 1, 1), D(2005, 7, 19), yd365);
  in.FreqMode = true;
  in.IntFreq = fqNDay;
  in.IntUnits = 100;
  in.IntSynchDate = D(2005, 4, 10);  // interest on days 100 and 200
  in.Repay.RepayStyle = rpFindAmount;
  in.Repay.REachRepayment = 100;
  in.Repay.FirstRepay = in.Repay.RepayFirstDay = in.Repay.RepayLastDay = D(2005, 5, 30);
  in.Repay.RepayFreq = fqNWeek;
  in.Repay.RepUnits = 2;
  TIntObj engine;
  test::WalkOnce(engine, in);
  std::vector<std::string> texts;
  for (const TIntLine* l : LinesOf(engine)) texts.push_back(engine.Pool.Text(l->Text));
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[1], "Payment $100.00 (Interest $12.30 Principal $87.70)");
}

TEST_F(IntObjTest, DailyCompoundingRoundedAndNotRounded) {
  struct Case {
    std::uint8_t style;
    double interest, principal;
    std::vector<std::string> principals;  // as shown in the daily list
  };
  const std::vector<Case> cases = {
      {csRounded,
       10.00,
       1010.00,
       {"1,000.00", "1,001.00", "1,002.00", "1,003.00", "1,004.00", "1,005.00", "1,006.00", "1,007.00",
        "1,008.00", "1,009.00"}},
      {csNotRounded,
       10.04,
       1010.04,
       {"1,000.00", "1,001.00", "1,002.00", "1,003.00", "1,004.01", "1,005.01", "1,006.02", "1,007.02",
        "1,008.03", "1,009.04"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // 36.5 % on 365 days: 0.001 a day.
    TIntInput in = SingleRateInput(1000, 0.365, D(2005, 1, 1), D(2005, 1, 10), yd365);
    in.CompoundStyle = c.style;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    ExpectLines(engine, {
                            {lfDailyCompound, D(2005, 1, 10), 10, c.interest,
                             "Daily compound interest at 36.5% ÷ 365 for 10 days."},
                            {lfTotal, 0, 10, c.interest, "Total"},
                        });
    const TIntLine& l = *engine.Lines.First();
    EXPECT_EQ(l.OpenPrincipal, 1000.0);
    EXPECT_NEAR(l.Principal, c.principal, 1e-9);
    EXPECT_NEAR(l.Balance, c.principal, 1e-9) << "the balance is the principal carried on";
    EXPECT_EQ(l.Accrued, 0.0);
    EXPECT_EQ(l.IntFootnote, 1);
    std::string list;
    for (std::size_t k = 0; k < c.principals.size(); ++k) {
      if (k) list += "; ";
      list += DateStr(D(2005, 1, 1) + static_cast<double>(k)) + " $" + c.principals[k];
    }
    EXPECT_EQ(engine.Pool.Text(l.IntFootnoteText), list);
    EXPECT_NEAR(engine.Principal, c.principal, 1e-9);
    EXPECT_EQ(engine.DaysCounted, 10);
  }
}

TEST_F(IntObjTest, DailyCompoundingStretchesEndBeforeATierAndAtTheEnd) {
  const std::string file = WriteTestRates({{D(2005, 1, 6), 73, "Up"}}, 36.5, rrFloating);
  TIntInput in = SingleRateInput(1000, 0, D(2005, 1, 1), D(2005, 1, 10), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file;
  in.CompoundStyle = csRounded;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  // 5 days at 0.001 a day (5.00, principal 1005), then 5 days at 0.002 a day:
  // 2.01, 2.01, 2.01, 2.02, 2.02 = 10.07.
  ExpectLines(
      engine,
      {
          {lfRate, D(2005, 1, 1), 0, 0, "Interest rate started at 36.5% "},
          {lfDailyCompound, D(2005, 1, 5), 5, 5.00, "Daily compound interest at 36.5% ÷ 365 for 5 days."},
          {lfRate, D(2005, 1, 6), 0, 0, "Interest rate change to 73%  (Up)"},
          {lfDailyCompound, D(2005, 1, 10), 5, 10.07, "Daily compound interest at 73% ÷ 365 for 5 days."},
          {lfTotal, 0, 10, 15.07, "Total"},
      });
  EXPECT_EQ(engine.Lines.First()->Next->Next->Next->IntFootnote, 2);
  EXPECT_EQ(engine.InterestDays.Count(), 0);
}

TEST_F(IntObjTest, ZeroOrNegativePrincipalEarnsNothing) {
  for (double principal : {0.0, -1000.0}) {
    for (std::uint8_t style : {std::uint8_t{csNo}, std::uint8_t{csRounded}}) {
      SCOPED_TRACE(std::to_string(principal) + " style " + std::to_string(style));
      TIntInput in = SingleRateInput(principal, 0.1, D(2004, 7, 1), D(2005, 6, 30), ydCalYr);
      in.CompoundStyle = style;
      TIntObj engine;
      ASSERT_EQ(engine.Calculate(&in), 0);
      int bearing = 0;
      for (const TIntLine* l : LinesOf(engine)) {
        EXPECT_EQ(l->Amount, 0.0);
        if (l->Flags & (lfInterest | lfDailyCompound)) ++bearing;
      }
      EXPECT_EQ(bearing, 2);
      EXPECT_EQ(engine.TotalInterest, 0.0);
      EXPECT_EQ(engine.Principal, principal);
    }
  }
}

TEST_F(IntObjTest, InclusionFlagsDecideTheEffectiveDays) {
  struct Case {
    double first, last;
    bool includeFirst, includeLast;
    double effectiveFirst, effectiveLast;
    std::int32_t days;
    double interest;
  };
  const double day = D(2005, 3, 1);
  const std::vector<Case> cases = {
      // A single day is one day long whatever the flags say.
      {day, day, true, true, day, day, 1, 0.27},
      {day, day, false, true, day, day, 1, 0.27},
      {day, day, true, false, day, day, 1, 0.27},
      {day, day, false, false, day, day, 1, 0.27},
      {D(2005, 1, 1), D(2005, 1, 10), false, true, D(2005, 1, 2), D(2005, 1, 10), 9, 2.46},
      {D(2005, 1, 1), D(2005, 1, 10), true, false, D(2005, 1, 1), D(2005, 1, 9), 9, 2.46},
      {D(2005, 1, 1), D(2005, 1, 10), false, false, D(2005, 1, 2), D(2005, 1, 9), 8, 2.19},
      // Reversed dates are put in order; a time of day is dropped.
      {D(2005, 1, 10) + 0.6, D(2005, 1, 1), true, true, D(2005, 1, 1), D(2005, 1, 10), 10, 2.73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateStrCentury(c.first) + " " + std::to_string(c.includeFirst) +
                 std::to_string(c.includeLast));
    TIntInput in = SingleRateInput(1000, 0.1, c.first, c.last, yd365);
    in.IncludeStartDate = c.includeFirst;
    in.IncludeEndDate = c.includeLast;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    EXPECT_EQ(in.Startdate, c.effectiveFirst);
    EXPECT_EQ(in.EndDate, c.effectiveLast);
    EXPECT_EQ(engine.RangeDays, c.days);
    ExpectLines(engine, {
                            {lfInterest, c.effectiveLast, c.days, c.interest,
                             "Interest ($1,000.00 x 10% ÷ 365 x " + DayCountText(c.days) + " )"},
                            {lfTotal, 0, c.days, c.interest, "Total"},
                        });
  }
  EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(IntObjTest, FrequencyModeCountsBothEnds) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 1, 10), yd365);
  in.IncludeStartDate = false;
  in.IncludeEndDate = false;
  in.FreqMode = true;
  in.IntFreq = fqNDay;
  in.IntUnits = 5;
  in.IntSynchDate = D(2005, 1, 1);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(in.Startdate, D(2005, 1, 1));
  EXPECT_EQ(in.EndDate, D(2005, 1, 10));
  std::vector<std::string> keys;
  for (std::int32_t i = 0; i < engine.InterestDays.Count(); ++i) keys.push_back(engine.InterestDays.Key(i));
  EXPECT_EQ(keys, (std::vector<std::string>{"20050101", "20050106"}));
}

TEST_F(IntObjTest, NoDayLeftGivesOnlyTheTotal) {
  Boxes().Expect(MsgDlgType::Error, "Dates must be in sequential order.");
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 5, 5), D(2005, 5, 6), yd365);
  in.IncludeStartDate = false;
  in.IncludeEndDate = false;
  TIntObj engine;
  EXPECT_EQ(engine.Calculate(&in), 0);
  ExpectLines(engine, {{lfTotal, 0, 0, 0, "Total"}});
  EXPECT_EQ(engine.RangeDays, 0);
  EXPECT_FALSE(engine.RangeMessage.empty());
}

TEST_F(IntObjTest, QuarterlyInterestAndCompounding) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.FreqMode = true;
  in.IntFreq = fqQuarter;
  in.IntUnits = 1;
  in.ComFreq = fqQuarter;
  in.ComUnits = 1;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  ExpectLines(engine,
              {
                  {lfInterest, D(2005, 3, 31), 90, 24.65, "Interest ($1,000.00 x 10% ÷ 365 x 90 days )"},
                  {lfCompounded, D(2005, 3, 31), 0, 0, "Interest compounded"},
                  {lfInterest, D(2005, 6, 30), 91, 25.54, "Interest ($1,024.65 x 10% ÷ 365 x 91 days )"},
                  {lfCompounded, D(2005, 6, 30), 0, 0, "Interest compounded"},
                  {lfInterest, D(2005, 9, 30), 92, 26.47, "Interest ($1,050.19 x 10% ÷ 365 x 92 days )"},
                  {lfCompounded, D(2005, 9, 30), 0, 0, "Interest compounded"},
                  {lfInterest, D(2005, 12, 31), 92, 27.13, "Interest ($1,076.66 x 10% ÷ 365 x 92 days )"},
                  {lfCompounded, D(2005, 12, 31), 0, 0, "Interest compounded"},
                  {lfTotal, 0, 365, 103.79, "Total"},
              });
  EXPECT_NEAR(engine.Principal, 1103.79, 1e-9);
  EXPECT_EQ(engine.Accrued, 0.0);
  EXPECT_EQ(engine.Pool.Text(engine.Lines.First()->Next->RateText), "0.000000");
}

TEST_F(IntObjTest, OtherPageIgnoresTheDailyCompoundingChoice) {
  // The compound style belongs to the Daily page: on the Other page a tier
  // change ends an ordinary interest stretch, never a daily-compound one.
  const std::string file = WriteTestRates({{D(2005, 2, 1), 6, ""}}, 5, rrFloating);
  TIntInput in = SingleRateInput(1000, 0, D(2005, 1, 1), D(2005, 3, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file;
  in.FreqMode = true;
  in.IntFreq = fqQuarter;
  in.IntUnits = 1;
  in.CompoundStyle = csRounded;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.DailyCompoundDays.Count(), 0);
  std::vector<std::string> keys;
  for (std::int32_t i = 0; i < engine.InterestDays.Count(); ++i) keys.push_back(engine.InterestDays.Key(i));
  EXPECT_EQ(keys, (std::vector<std::string>{"20050131", "20050331"}));
}

TEST_F(IntObjTest, NoInterestFrequencyWarnsAndAppliesNoInterest) {
  Boxes().Expect(MsgDlgType::Warning, "You have specified No Interest.");
  const std::string file = WriteTestRates({{D(2005, 2, 1), 6, ""}}, 5, rrFloating);
  TIntInput in = SingleRateInput(1000, 0, D(2004, 6, 1), D(2005, 6, 30), ydCalYr);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file;
  in.FreqMode = true;
  in.IntFreq = fqNone;
  in.ComFreq = fqQuarter;
  in.ComUnits = 1;
  TIntObj engine;
  EXPECT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.InterestDays.Count(), 0);
  EXPECT_EQ(engine.CompoundDays.Count(), 0);
  EXPECT_EQ(engine.TotalInterest, 0.0);
  EXPECT_EQ(engine.Lines.Last()->Flags, lfTotal);
}

TEST_F(IntObjTest, RefusedCalculations) {
  const std::string bad = (test::TestHome() / "bad.ci2").string();
  std::ofstream(bad) << "not a rate file";
  struct Case {
    std::string name;
    std::uint8_t rateStyle;
    std::string file;
    std::uint8_t dpy;
    std::string box;  // expected warning; empty: none
  };
  const std::vector<Case> cases = {
      {"no file", rsFileRate, "", yd365,
       "Cannot calculate because Multiple Interest\r\nRates specified but No Rate Selected."},
      {"no file adjusted", rsAdjFileRate, "", yd365,
       "Cannot calculate because Multiple Interest\r\nRates specified but No Rate Selected."},
      {"invalid file", rsFileRate, bad, yd365, "Invalid file: <" + bad + ">"},
      {"missing file", rsFileRate, bad + "x", yd365, "Invalid file: <" + bad + "x>"},
      {"basis", rsSingleRate, "", 5, "DPY out of bounds."},
  };
  TIntObj engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntInput good = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
    ASSERT_EQ(engine.Calculate(&good), 0);
    Boxes().Expect(MsgDlgType::Warning, c.box);
    TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), c.dpy);
    in.RateStyle = c.rateStyle;
    in.IntRateFilename = c.file;
    EXPECT_EQ(engine.Calculate(&in), -1);
    EXPECT_EQ(engine.Lines.Count(), 0) << "no line of the calculation before may stay";
    EXPECT_EQ(engine.Image, nullptr);
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Shown().back().text, c.box);
  }
  EXPECT_EQ(engine.Calculate(nullptr), -1);
}

TEST_F(IntObjTest, RepaymentPlansAreSolvedByAFreshEngine) {
  // No set-up step: a new engine in a program that did nothing else solves
  // both styles, on the period Calculate has cut and swapped.
  struct Case {
    const char* name;
    std::uint8_t style;
    double payment;
    std::string total;
  };
  const std::vector<Case> cases = {
      {"find the amount", rpFindAmount, 0, "Total (Payments: 10 x $100.00)"},
      {"find the end", rpFindEnd, 250, "Total (Payments: 4 x $250.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntInput in = SingleRateInput(1000, 0, D(2024, 3, 31), D(2024, 1, 1), yd365);
    in.IncludeStartDate = false;
    in.Repay.RepayStyle = c.style;
    in.Repay.REachRepayment = c.payment;
    in.Repay.FirstRepay = D(2024, 1, 8);
    in.Repay.RepayBy = D(2024, 3, 11);
    in.Repay.RepayFreq = fqNWeek;
    in.Repay.RepUnits = 1;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    EXPECT_EQ(in.Startdate, D(2024, 1, 2)) << "the dates were swapped and the first left out";
    EXPECT_EQ(engine.WalkFirst, D(2024, 1, 2));
    EXPECT_NEAR(engine.Balance, 0.0, 1e-9);
    ASSERT_NE(engine.Lines.Last(), nullptr);
    EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), c.total);
  }
}

TEST_F(IntObjTest, TextLinesAndClearing) {
  TIntObj engine;
  TIntLine* text = engine.AddTextLine(10, "Interest is calculated daily.\r\n\r\n1. Click [Calculate]");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Kind, kTextLine);
  EXPECT_EQ(text->Flags, lfText);
  EXPECT_EQ(text->LineNo, 1);
  EXPECT_EQ(engine.Pool.Text(text->Text), "Interest is calculated daily.\r\n\r\n1. Click [Calculate]");

  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.Lines.First()->LineNo, 1) << "a calculation starts the lines afresh";
  TIntLine* added = engine.AddTextLine(9, "Principal %sp%");
  EXPECT_EQ(added->LineNo, 3);
  EXPECT_EQ(added->Flags, lfNarrativeText);
  EXPECT_EQ(engine.Pool.Text(added->Text), "Principal $1,000.00");

  engine.ClearLines();
  EXPECT_EQ(engine.Lines.Count(), 0);
  EXPECT_EQ(engine.Lines.First(), nullptr);
  EXPECT_EQ(engine.Pool.Count(), 1);
  engine.ReleaseLists();
  EXPECT_EQ(engine.InterestDays.Count(), 0);
  EXPECT_EQ(engine.RateTexts.Count(), 0);
}

TEST_F(IntObjTest, EngineRateFollowsTheRateStyle) {
  const std::string file = WriteTestRates({{D(2005, 7, 1), 6, "Six"}}, 5, rrFloating);
  TIntInput in = SingleRateInput(1000, 0.0425, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.IntRateFilename = file;
  TIntObj engine;
  engine.Input = &in;
  engine.EventFirst = in.Startdate;
  engine.EventLast = in.EndDate;
  EXPECT_DOUBLE_EQ(engine.EngineRate(D(2005, 8, 1)).rate, 0.0425);
  in.RateStyle = rsAdjFileRate;
  in.RateAdjust = {raMultiply, 2};
  ASSERT_TRUE(engine.LoadEngineRateFile());
  const DayRate before = engine.EngineRate(D(2005, 6, 30));
  const DayRate after = engine.EngineRate(D(2005, 7, 1));
  EXPECT_DOUBLE_EQ(before.rate, 0.10);
  EXPECT_EQ(before.comment, "");
  EXPECT_DOUBLE_EQ(after.rate, 0.12);
  EXPECT_EQ(after.comment, "Six");
  std::vector<std::string> rates;
  for (std::int32_t i = 0; i < engine.RateTexts.Count(); ++i) rates.push_back(engine.RateTexts.Text(i));
  EXPECT_EQ(rates, (std::vector<std::string>{"0.042500", "0.100000", "0.120000"}));
  in.RateStyle = rsSingleRate;
  EXPECT_FALSE(engine.LoadEngineRateFile());
  EXPECT_EQ(engine.Image, nullptr);
}

TEST_F(IntObjTest, AnAmountTooLargeToShowStopsTheCalculation) {
  // Without the stop the principal grew to infinity and showed as $0.
  struct Case {
    const char* name;
    double principal, rate;
    std::uint8_t compound;
    double first, last;
  };
  const std::vector<Case> cases = {
      {"daily compounding at 1000% for a century", 1000, 10, csNotRounded, D(1900, 1, 1), D(2025, 12, 31)},
      {"the same rounded each day", 1000, 10, csRounded, D(1900, 1, 1), D(2025, 12, 31)},
      {"a principal beyond the money text", 1e300, 0.1, csNo, D(2005, 1, 1), D(2005, 12, 31)},
      {"a principal that is not a number", std::numeric_limits<double>::infinity(), 0.1, csNo, D(2005, 1, 1),
       D(2005, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntObj engine;
    TIntInput good = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
    ASSERT_EQ(engine.Calculate(&good), 0);
    TIntInput in = SingleRateInput(c.principal, c.rate, c.first, c.last, yd365);
    in.CompoundStyle = c.compound;
    Boxes().Expect(MsgDlgType::Warning, "The result is too large to show.");
    EXPECT_EQ(engine.Calculate(&in), -1);
    EXPECT_EQ(engine.WalkStopped(), wsTooLarge);
    EXPECT_EQ(engine.Lines.Count(), 0) << "no line of this or the calculation before stays";
    EXPECT_EQ(engine.Pool.Count(), 1);
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Shown().back().text, "The result is too large to show.");
  }
}

TEST_F(IntObjTest, AResultBeyondItsBoundsStopsWithTheOutOfMemoryMessage) {
  struct Case {
    const char* name;
    std::int32_t maxLines;
    std::size_t maxText;
    std::uint8_t compound;
    std::string box;
  };
  // Other page, monthly interest over 2005: twelve interest lines. Daily
  // compounding over 2005: one line with 365 footnote entries (about 8 KB).
  const std::vector<Case> cases = {
      {"more lines than allowed", 5, TIntObj::kDefaultMaxTextBytes, csNo, "Out of memory after 5 lines."},
      {"more text than allowed", TIntObj::kDefaultMaxLines, 4096, csRounded, "Out of memory after 0 lines."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntObj engine;
    engine.MaxLines = c.maxLines;
    engine.MaxTextBytes = c.maxText;
    TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
    in.CompoundStyle = c.compound;
    if (c.compound == csNo) {
      in.FreqMode = true;
      in.IntFreq = fqCalMonth;
      in.IntUnits = 1;
    }
    Boxes().Expect(MsgDlgType::Warning, c.box);
    EXPECT_EQ(engine.Calculate(&in), -1);
    EXPECT_EQ(engine.WalkStopped(), wsOutOfMemory);
    EXPECT_EQ(engine.Lines.Count(), 0) << "the lines are freed";
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Shown().back().text, c.box);
  }
  // The default bounds leave room for a century of daily compounding.
  TIntObj engine;
  TIntInput in = SingleRateInput(1000, 0.05, D(1925, 1, 1), D(2024, 12, 31), yd365);
  in.CompoundStyle = csNotRounded;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.WalkStopped(), wsNone);
  EXPECT_LT(engine.Pool.Bytes(), engine.MaxTextBytes / 8);
}

// Calculations whose lines show every token of the program's line texts:
// rate lines with and without a comment, interest lines on a calendar and a
// 365.25 basis, whole years, daily compounding, compounding and payments.
struct TextCase {
  const char* name;
  TIntInput (*input)(const std::string& rates);
};

const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {"rate file, Other page, months, 365.25",
       [](const std::string& rates) {
         TIntInput in = SingleRateInput(123456.78, 0, D(2003, 7, 1), D(2006, 6, 30), yd36525);
         in.RateStyle = rsFileRate;
         in.IntRateFilename = rates;
         in.FreqMode = true;
         in.IntFreq = fqCalMonth;
         in.IntUnits = 1;
         in.ComFreq = fqQuarter;
         in.ComUnits = 1;
         return in;
       }},
      {"calendar basis with whole years",
       [](const std::string&) { return SingleRateInput(1000, 0.1, D(2003, 7, 1), D(2006, 6, 30), ydCalYr); }},
      {"daily compounding from a rate file",
       [](const std::string& rates) {
         TIntInput in = SingleRateInput(5000, 0, D(2004, 12, 1), D(2005, 8, 31), yd365);
         in.RateStyle = rsAdjFileRate;
         in.RateAdjust = {raAdd, 0.125};
         in.IntRateFilename = rates;
         in.CompoundStyle = csRounded;
         return in;
       }},
      {"payments",
       [](const std::string&) {
         TIntInput in = SingleRateInput(1000, 0.1, D(2024, 1, 1), D(2024, 1, 1), yd365);
         in.Repay.RepayStyle = rpFindEnd;
         in.Repay.REachRepayment = 200;
         in.Repay.FirstRepay = D(2024, 1, 1);
         in.Repay.RepayBy = D(2024, 6, 30);
         in.Repay.RepayFreq = fqNMonth;
         in.Repay.RepUnits = 1;
         in.Repay.RCalcIntOnRepayDates = true;
         return in;
       }},
  };
  return cases;
}

std::string TextRates() {
  return WriteTestRates(
      {{D(2004, 1, 1), 5.25, ""}, {D(2005, 1, 1), 6.5, "Cash rate"}, {D(2005, 7, 1), 6.75, ""}}, 4.125,
      rrFloating);
}

TEST_F(IntObjTest, LineTextsAreThoseTheTokenReplacementGivesTheLine) {
  const std::string rates = TextRates();
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.name);
    TIntInput in = c.input(rates);
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    bool firstRate = true;
    int told = 0;
    for (const TIntLine* l : LinesOf(engine)) {
      int id = 0;
      if (l->Flags & lfRate) id = std::exchange(firstRate, false) ? sRateStartedLine : sRateChangeLine;
      if (l->Flags & lfInterest) id = (l->Flags & lfWholeYear) ? sWholeYearLine : sInterestLine;
      if (l->Flags & lfDailyCompound) id = sDailyCompoundLine;
      if (id == 0) continue;
      ++told;
      EXPECT_EQ(engine.Pool.Text(l->Text), ReplaceTokens(engine, NarrativeText(id), l))
          << "line " << l->LineNo;
    }
    EXPECT_GT(told, 0);
  }
}

TEST_F(IntObjTest, LineTextsReadAfterALocaleChangeAreThoseOfTheCalculation) {
  const std::string rates = TextRates();
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.name);
    TIntInput first = c.input(rates);
    TIntObj readAtOnce;
    ASSERT_EQ(readAtOnce.Calculate(&first), 0);
    std::vector<std::string> expected;
    for (const TIntLine* l : LinesOf(readAtOnce)) expected.push_back(readAtOnce.Pool.Text(l->Text));

    TIntInput second = c.input(rates);
    TIntObj readLater;
    ASSERT_EQ(readLater.Calculate(&second), 0);
    TIntlSettings& intl = IntlSettings();
    intl.CurrencySymbol = "EUR";
    intl.DecimalSeparator = ",";
    intl.ThousandSeparator = ".";
    intl.CurrDigits = 3;
    std::vector<std::string> texts;
    for (const TIntLine* l : LinesOf(readLater)) texts.push_back(readLater.Pool.Text(l->Text));
    test::InstallAustralianIntlSettings();
    EXPECT_EQ(texts, expected);
    ASSERT_FALSE(texts.empty());
  }
}

TEST_F(IntObjTest, TheTextBoundStopsAtTheLineItStoppedAtWhenTextsWereMadeAtOnce) {
  // The bytes of the distinct texts after each line, in the order the lines
  // store them: comment, rate text, daily list, line text.
  const std::string rates = TextRates();
  TIntInput full = TextCases()[0].input(rates);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&full), 0);
  std::vector<std::size_t> bytesAfter;  // bytesAfter[k]: after k lines
  std::set<std::string> held;
  std::size_t bytes = 0;
  bytesAfter.push_back(0);
  for (const TIntLine* l : LinesOf(engine)) {
    for (std::int32_t index : {l->Comment, l->RateText, l->IntFootnoteText, l->Text})
      if (held.insert(engine.Pool.Text(index)).second) bytes += engine.Pool.Text(index).size();
    bytesAfter.push_back(bytes);
  }
  const std::size_t made = bytesAfter.size() - 1;
  ASSERT_GT(made, 40u);
  ASSERT_EQ(engine.Pool.Bytes(), bytes);
  // A bound of exactly the bytes after line m lets every line be made until
  // one finds more bytes stored: the walk stops before the line after it.
  auto stopAfter = [&](std::size_t m) {
    std::size_t stop = m + 1;
    while (stop < made && bytesAfter[stop] == bytesAfter[m]) ++stop;
    return stop;
  };
  std::size_t lastThatStops = made - 1;
  while (stopAfter(lastThatStops) >= made) --lastThatStops;
  for (std::size_t m : {std::size_t{3}, made / 2, lastThatStops}) {
    SCOPED_TRACE(m);
    const std::size_t stop = stopAfter(m);
    ASSERT_LT(stop, made) << "a line after m stores a new text and another line follows";
    TIntInput in = TextCases()[0].input(rates);
    TIntObj bounded;
    bounded.MaxTextBytes = bytesAfter[m];
    const std::string box = "Out of memory after " + std::to_string(stop) + " lines.";
    Boxes().Expect(MsgDlgType::Warning, box);
    EXPECT_EQ(bounded.Calculate(&in), -1);
    EXPECT_EQ(bounded.WalkStopped(), wsOutOfMemory);
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Shown().back().text, box);
  }
}

TEST_F(IntObjTest, TheTotalCountsEveryReportedDayOnce) {
  // Interest lines report the days since the last interest day, and so do
  // payment lines (the counter is not reset by them). So the total's days
  // run from the walk's first day to the last day an interest, daily-compound
  // or payment line reports; days after it that no line reports stay out.
  struct Case {
    const char* name;
    std::uint8_t style;
    double rate, payment;
    std::uint8_t freq;
    bool interestOnPayments, otherPage;
    std::int32_t expectedDays;  // 0: only the property is checked
  };
  const std::vector<Case> cases = {
      {"paid off on the second payment", rpFindEnd, 0, 500, fqNWeek, false, false, 8},
      {"amount found, interest at the end only", rpFindAmount, 0.1, 0, fqNWeek, false, false, 0},
      {"amount found, interest on payment days", rpFindAmount, 0.1, 0, fqNWeek, true, false, 0},
      {"end found, monthly payments", rpFindEnd, 0.1, 200, fqNMonth, false, false, 0},
      {"end found on the Other page", rpFindEnd, 0.1, 200, fqNMonth, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntInput in = SingleRateInput(1000, c.rate, D(2024, 1, 1), D(2024, 1, 1), yd365);
    in.Repay.RepayStyle = c.style;
    in.Repay.REachRepayment = c.payment;
    in.Repay.FirstRepay = D(2024, 1, 1);
    in.Repay.RepayBy = D(2024, 6, 30);
    in.Repay.RepayFreq = c.freq;
    in.Repay.RepUnits = 1;
    in.Repay.RCalcIntOnRepayDates = c.interestOnPayments;
    if (c.otherPage) {
      in.FreqMode = true;
      in.IntFreq = fqCalMonth;
      in.IntUnits = 1;
      in.EndDate = D(2024, 3, 31);
    }
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    std::int32_t lastReported = 0;
    const TIntLine* total = nullptr;
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
      if (l->Kind == kCalcLine && (l->Flags & (lfInterest | lfDailyCompound | lfPayment)))
        lastReported = l->Day;
      if (l->Flags & lfTotal) total = l;
    }
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->Days, lastReported - static_cast<std::int32_t>(engine.WalkFirst) + 1);
    EXPECT_EQ(engine.DaysCounted, total->Days);
    if (c.expectedDays) {
      EXPECT_EQ(total->Days, c.expectedDays);
    }
  }
}

TEST_F(IntObjTest, DailyFootnotesFollowAChangeOfDateFormat) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 1, 2), yd365);
  in.CompoundStyle = csRounded;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.Pool.Text(engine.Lines.First()->IntFootnoteText),
            "01/01/2005 $1,000.00; 02/01/2005 $1,000.27");
  ApplyDateFormat("yyyy-mm-dd");
  in = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 1, 2), yd365);
  in.CompoundStyle = csRounded;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.Pool.Text(engine.Lines.First()->IntFootnoteText),
            "2005-01-01 $1,000.00; 2005-01-02 $1,000.27");
}

// The engine keeps the image of the rate file between calculations; a file
// rewritten in between, to the same size, must give its new rates.
TEST_F(IntObjTest, ARateFileRewrittenBetweenCalculationsGivesItsNewRates) {
  enum class Rewrite { Replaced, InPlaceAtOnce, InPlaceWhenSettled };
  struct Case {
    const char* name;
    Rewrite how;
  };
  const std::vector<Case> cases = {
      {"replaced by a new file", Rewrite::Replaced},
      {"rewritten in place at once", Rewrite::InPlaceAtOnce},
      {"rewritten in place an hour after its last change", Rewrite::InPlaceWhenSettled},
  };
  InterestFileHeader header;
  header.defaultRate = 4;
  header.rateRule = rrFloating;
  header.Menu = "Test rates";
  const std::vector<InterestTier> before = {{D(2000, 1, 1), 5, "Five"}};
  const std::vector<InterestTier> after = {{D(2000, 1, 1), 7, "Nine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = WriteTestRates(before, 4, rrFloating, "Test rates", "rewritten.ci2");
    if (c.how == Rewrite::InPlaceWhenSettled) {
      // Times of an hour ago: the engine takes the file as settled and keeps its image.
      struct timespec times[2];
      ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
      times[0].tv_sec -= 3600;
      times[1] = times[0];
      ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    TIntInput in = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31), yd365);
    in.RateStyle = rsFileRate;
    in.IntRateFilename = file;
    TIntObj engine;
    // A year's interest is cut a cent short, as at any rate on this basis.
    ASSERT_EQ(engine.Calculate(&in), 0);
    EXPECT_NEAR(engine.TotalInterest, 49.99, 1e-9);
    ASSERT_EQ(engine.Calculate(&in), 0);  // the kept image gives the same result
    EXPECT_NEAR(engine.TotalInterest, 49.99, 1e-9);

    struct stat old {};
    ASSERT_EQ(::stat(file.c_str(), &old), 0);
    if (c.how == Rewrite::Replaced) {
      WriteTestRates(after, 4, rrFloating, "Test rates", "rewritten.ci2");
    } else {
      const std::vector<std::uint8_t> bytes = RateFileBytes(header, after);
      std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
      ASSERT_TRUE(out.is_open());
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      out.close();
      struct stat now {};
      ASSERT_EQ(::stat(file.c_str(), &now), 0);
      ASSERT_EQ(now.st_ino, old.st_ino) << "the same file, rewritten";
      ASSERT_EQ(now.st_size, old.st_size);
    }
    ASSERT_EQ(engine.Calculate(&in), 0);
    EXPECT_NEAR(engine.TotalInterest, 69.99, 1e-9);
    EXPECT_EQ(engine.Pool.Text(engine.Lines.First()->Comment), "Nine");
  }
}

// A rate file named through a path macro is expanded once: a folder that the
// macro leads to may itself carry a name that reads like another macro.
TEST_F(IntObjTest, ARateFileNameIsExpandedOnce) {
  const std::string file =
      WriteTestRates({{D(2000, 1, 1), 5, "Five"}}, 4, rrFloating, "Test rates", "once.ci2");
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::filesystem::create_directory(folder / "<B>");
  std::filesystem::rename(file, folder / "<B>" / "once.ci2");
  const std::string oldList = MacroList();
  SetMacroList("<A>=" + folder.string() + ";<B>=/nonexistent-rates");
  TIntInput in = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = "<A>/<B>/once.ci2";
  TIntObj engine;
  EXPECT_EQ(engine.Calculate(&in), 0);
  EXPECT_NEAR(engine.TotalInterest, 49.99, 1e-9);
  SetMacroList(oldList);
}

}  // namespace
}  // namespace zqt
