// Engine results checked against figures worked out by hand from the
// calculation rules: cases where the arithmetic of a long run is easy to get
// subtly wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/IntObj.h"
#include "calc/Narrative.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::D;
using test::SingleRateInput;

class IntObjLongRunTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

TEST_F(IntObjLongRunTest, RoundedDailyCompoundingKeepsEveryCent) {
  // In each case the day's interest stays in the same cent for the whole
  // stretch, so the stretch's interest is days x that cent and the principal
  // grows by exactly that much.
  struct Case {
    double principal, rate;
    int days;
    double interest, principal_after;
  };
  const std::vector<Case> cases = {
      // 0.1 / 365 cut to 10 decimals = 0.0002739726. Day 1: 1000.00 x 0.0002739726
      // = 0.2739726 -> 0.27; day 30 opens at 1007.83: 0.27611... -> 0.27.
      // 30 x 0.27 = 8.10.
      {1000.00, 0.10, 30, 8.10, 1008.10},
      // 0.0365 / 365 = 0.0001. Day 1: 1230.00 x 0.0001 = 0.123 -> 0.12; day 48
      // opens at 1235.64: 0.123564 -> 0.12. 48 x 0.12 = 5.76.
      {1230.00, 0.0365, 48, 5.76, 1235.76},
      // 0.05 / 365 cut = 0.0001369863. Day 1: 2000.00 x 0.0001369863 = 0.2739726
      // -> 0.27; day 37 opens at 2009.72: 0.27530... -> 0.27. 37 x 0.27 = 9.99.
      {2000.00, 0.05, 37, 9.99, 2009.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.principal) + " for " + std::to_string(c.days) + " days");
    TIntInput in = SingleRateInput(c.principal, c.rate, D(2005, 1, 1), D(2005, 1, 1) + c.days - 1, yd365);
    in.CompoundStyle = csRounded;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    const TIntLine& line = *engine.Lines.First();
    ASSERT_EQ(line.Flags, lfDailyCompound);
    EXPECT_EQ(line.Days, c.days);
    EXPECT_DOUBLE_EQ(line.Amount, c.interest);
    EXPECT_DOUBLE_EQ(line.Principal, c.principal_after);
    EXPECT_DOUBLE_EQ(line.Balance, c.principal_after);
    EXPECT_DOUBLE_EQ(engine.TotalInterest, c.interest);
    EXPECT_EQ(
        ReplaceTokens(engine, "%op% + %i% = %cp%", &line),
        FormatMoney(c.principal) + " + " + FormatMoney(c.interest) + " = " + FormatMoney(c.principal_after));
  }
}

TEST_F(IntObjLongRunTest, ADebtPaidOffToTheCentShowsNoBalanceLeft) {
  // At 0 % the balance after payment k is the principal less k payments; the
  // payment that brings it to 0 is where the debt is paid off, and the plan
  // stops there.
  struct Case {
    double principal, payment;
    int payments;  // principal / payment
  };
  const std::vector<Case> cases = {
      {37.02, 12.34, 3},    // 37.02 - 12.34 - 12.34 - 12.34 = 0
      {233.31, 33.33, 7},   // 7 x 33.33 = 233.31
      {466.62, 33.33, 14},  // 14 x 33.33 = 466.62
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.payments) + " x " + std::to_string(c.payment));
    TIntInput in = SingleRateInput(c.principal, 0, D(2005, 1, 1), D(2005, 1, 31), yd365);
    in.Repay.RepayStyle = rpFindEnd;
    in.Repay.REachRepayment = c.payment;
    in.Repay.FirstRepay = D(2005, 2, 1);
    in.Repay.RepayFreq = fqNMonth;
    in.Repay.RepUnits = 1;
    in.Repay.ReduceToAmt = 0;
    in.Repay.RCalcIntOnRepayDates = false;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);

    std::vector<const TIntLine*> paymentLines;
    const TIntLine* paidOff = nullptr;
    const TIntLine* lastCalc = nullptr;
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
      if (l->Flags & lfPayment) paymentLines.push_back(l);
      if (l->Flags & lfPaidOff) paidOff = l;
      if (l->Kind == kCalcLine) lastCalc = l;
    }
    ASSERT_EQ(paymentLines.size(), static_cast<std::size_t>(c.payments));
    for (int k = 1; k <= c.payments; ++k) {
      const TIntLine& l = *paymentLines[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(l.Day, static_cast<std::int32_t>(AddMonths(0, k - 1, D(2005, 2, 1))));
      EXPECT_DOUBLE_EQ(l.Balance, CutDecimals(2, c.principal - k * c.payment)) << "payment " << k;
    }
    EXPECT_EQ(paymentLines.back()->Balance, 0.0);
    EXPECT_EQ(paidOff, paymentLines.back());
    EXPECT_EQ(lastCalc, paymentLines.back());
    EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text),
              "Total (Payments: " + std::to_string(c.payments) + " x " + FormatMoney(c.payment) + ")");
  }
}

TEST_F(IntObjLongRunTest, OtherPageInterestDaysFollowUnitsSyncAndAlwaysFlags) {
  // 1000.00 at 3.65 % on 365 days: 0.0001 a day, so n days earn n x 0.10.
  // Every 2 months from 01/01/2005 to 30/06/2005 (181 days).
  struct Interest {
    double day;
    std::int32_t days;
    double amount;
  };
  struct Case {
    std::string name;
    double sync;
    bool alwaysFirst, alwaysLast;
    std::vector<Interest> lines;
  };
  const double feb15 = D(2005, 2, 15), apr15 = D(2005, 4, 15), jun15 = D(2005, 6, 15);
  const std::vector<Case> cases = {
      // On the 15th: 15/12/2004 starts the series, 15/08/2005 ends it.
      // 31 + 15 = 46, 13 + 31 + 15 = 59, 15 + 31 + 15 = 61 days.
      {"15th", D(2005, 2, 15), false, false, {{feb15, 46, 4.60}, {apr15, 59, 5.90}, {jun15, 61, 6.10}}},
      // The last day added: 16/06 - 30/06 = 15 days.
      {"15th, last day",
       D(2005, 2, 15),
       false,
       true,
       {{feb15, 46, 4.60}, {apr15, 59, 5.90}, {jun15, 61, 6.10}, {D(2005, 6, 30), 15, 1.50}}},
      // The first day added: 1 day, then 15/02 covers 45.
      {"15th, first day",
       D(2005, 2, 15),
       true,
       false,
       {{D(2005, 1, 1), 1, 0.10}, {feb15, 45, 4.50}, {apr15, 59, 5.90}, {jun15, 61, 6.10}}},
      {"15th, both days",
       D(2005, 2, 15),
       true,
       true,
       {{D(2005, 1, 1), 1, 0.10},
        {feb15, 45, 4.50},
        {apr15, 59, 5.90},
        {jun15, 61, 6.10},
        {D(2005, 6, 30), 15, 1.50}}},
      // On the 30th: 30 February is cut to the 28th; the series meets the
      // last day, which is then not added twice. 31 + 28 = 59, 31 + 30 = 61,
      // 31 + 30 = 61 days.
      {"30th, last day",
       D(2005, 6, 30),
       false,
       true,
       {{D(2005, 2, 28), 59, 5.90}, {D(2005, 4, 30), 61, 6.10}, {D(2005, 6, 30), 61, 6.10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntInput in = SingleRateInput(1000, 0.0365, D(2005, 1, 1), D(2005, 6, 30), yd365);
    in.FreqMode = true;
    in.IntFreq = fqNMonth;
    in.IntUnits = 2;
    in.IntSynchDate = c.sync;
    in.IntAlwaysStartdate = c.alwaysFirst;
    in.IntAlwaysEndDate = c.alwaysLast;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    std::vector<const TIntLine*> lines;
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) lines.push_back(l);
    ASSERT_EQ(lines.size(), c.lines.size() + 1);
    std::int32_t days = 0;
    double interest = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(lines[i]->Flags, lfInterest);
      EXPECT_EQ(lines[i]->Day, static_cast<std::int32_t>(c.lines[i].day));
      EXPECT_EQ(lines[i]->Days, c.lines[i].days);
      EXPECT_DOUBLE_EQ(lines[i]->Amount, c.lines[i].amount);
      days += c.lines[i].days;
      interest += c.lines[i].amount;
    }
    EXPECT_EQ(lines.back()->Flags, lfTotal);
    EXPECT_EQ(lines.back()->Days, days);
    EXPECT_NEAR(lines.back()->Amount, interest, 1e-9);
  }
}

TEST_F(IntObjLongRunTest, OtherPageCompoundingDaysFollowTheirOwnFlags) {
  // Interest at each month end, compounding at each quarter end; the
  // compounding flags add the first and the last day as compounding days.
  struct Case {
    bool alwaysFirst, alwaysLast;
    std::vector<double> days;
  };
  const std::vector<Case> cases = {
      {false, false, {D(2005, 3, 31)}},
      {true, false, {D(2005, 1, 10), D(2005, 3, 31)}},
      {false, true, {D(2005, 3, 31), D(2005, 5, 20)}},
      {true, true, {D(2005, 1, 10), D(2005, 3, 31), D(2005, 5, 20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.alwaysFirst) + std::to_string(c.alwaysLast));
    TIntInput in = SingleRateInput(1000, 0.0365, D(2005, 1, 10), D(2005, 5, 20), yd365);
    in.FreqMode = true;
    in.IntFreq = fqCalMonth;
    in.IntUnits = 1;
    in.ComFreq = fqQuarter;
    in.ComUnits = 1;
    in.ComAlwaysStartdate = c.alwaysFirst;
    in.ComAlwaysEndDate = c.alwaysLast;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    std::vector<double> days;
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
      if (l->Flags & lfCompounded) days.push_back(l->Day);
    EXPECT_EQ(days, c.days);
    // 10/01 - 31/01 is 22 days (2.20), February 28 (2.80), March 31 (3.10):
    // 8.10 compounded on 31/03; April then earns 1008.10 x 0.0001 x 30 =
    // 3.0243 -> 3.02.
    const TIntLine* april = nullptr;
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
      if ((l->Flags & lfInterest) && l->Day == static_cast<std::int32_t>(D(2005, 4, 30))) april = l;
    ASSERT_NE(april, nullptr);
    EXPECT_DOUBLE_EQ(april->OpenPrincipal, 1008.10);
    EXPECT_DOUBLE_EQ(april->Amount, 3.02);
  }
}

TEST_F(IntObjLongRunTest, OtherPageSplitsInterestAtAChangeOfYearLength) {
  // Every 6 months on the 15th (15/11/2003, then 15/05/2004 beyond the end),
  // the last day always; on the calendar basis 31/12/2003 ends a stretch too.
  // 0.1 / 365 cut = 0.0002739726, 0.1 / 366 cut = 0.0002732240.
  TIntInput in = SingleRateInput(1000, 0.1, D(2003, 10, 1), D(2004, 3, 31), ydCalYr);
  in.FreqMode = true;
  in.IntFreq = fqNMonth;
  in.IntUnits = 6;
  in.IntSynchDate = D(2003, 11, 15);
  in.IntAlwaysEndDate = true;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  struct Expected {
    std::uint16_t flags;
    double day;
    std::int32_t days;
    double amount;
    std::string text;
  };
  const std::vector<Expected> expected = {
      // 31 + 15 = 46 days: 1000 x 0.0002739726 x 46 = 12.6027... -> 12.60
      {lfInterest, D(2003, 11, 15), 46, 12.60, "Interest ($1,000.00 x 10% ÷ 365 x 46 days )"},
      // 15 + 31 = 46 days, the same
      {lfInterest, D(2003, 12, 31), 46, 12.60, "Interest ($1,000.00 x 10% ÷ 365 x 46 days )"},
      {lfDpyChanged, D(2004, 1, 1), 0, 0, "Days per year changed to 366"},
      // 31 + 29 + 31 = 91 days: 1000 x 0.0002732240 x 91 = 24.8633... -> 24.86
      {lfInterest, D(2004, 3, 31), 91, 24.86, "Interest ($1,000.00 x 10% ÷ 366 x 91 days )"},
      {lfTotal, 0, 183, 50.06, "Total"},
  };
  std::vector<const TIntLine*> lines;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) lines.push_back(l);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(lines[i]->Flags, expected[i].flags);
    EXPECT_EQ(lines[i]->Day, static_cast<std::int32_t>(expected[i].day));
    EXPECT_EQ(lines[i]->Days, expected[i].days);
    EXPECT_NEAR(lines[i]->Amount, expected[i].amount, 1e-9);
    EXPECT_EQ(engine.Pool.Text(lines[i]->Text), expected[i].text);
  }
}

}  // namespace
}  // namespace zqt
