// Engine results checked against figures worked out by hand from the
// calculation rules: cases where the arithmetic of a long run is easy to get
// subtly wrong.
#include "calc/IntObj.h"

#include "calc/Narrative.h"
#include "calc/Repay.h"
#include "common/Dates.h"
#include "common/FreqDates.h"
#include "common/IntlSettings.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqt {
namespace {

double D(int y, int m, int d) { return SafeEncodeDate(y, m, d); }

class IntObjReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTestIntlSettings();
    SetRepaySolvers(nullptr, nullptr);
  }

  // A Daily-page calculation at one rate with both ends counting.
  static TIntInput Single(double principal, double rate, double first, double last,
                          std::uint8_t dpy) {
    TIntInput in;
    in.StartPrincipal = principal;
    in.SingleIntRate = rate;
    in.Startdate = first;
    in.EndDate = last;
    in.IncludeStartDate = true;
    in.IncludeEndDate = true;
    in.DPY = dpy;
    return in;
  }
};

TEST_F(IntObjReviewTest, RoundedDailyCompoundingKeepsEveryCent) {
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
    TIntInput in = Single(c.principal, c.rate, D(2005, 1, 1), D(2005, 1, 1) + c.days - 1, yd365);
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
    EXPECT_EQ(ReplaceTokens(engine, "%op% + %i% = %cp%", &line),
              FormatMoney(c.principal) + " + " + FormatMoney(c.interest) + " = " +
                  FormatMoney(c.principal_after));
  }
}

TEST_F(IntObjReviewTest, ADebtPaidOffToTheCentShowsNoBalanceLeft) {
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
  RegisterRepaySolvers();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.payments) + " x " + std::to_string(c.payment));
    TIntInput in = Single(c.principal, 0, D(2005, 1, 1), D(2005, 1, 31), yd365);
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
              "Total (Payments: " + std::to_string(c.payments) + " x " + FormatMoney(c.payment) +
                  ")");
  }
  SetRepaySolvers(nullptr, nullptr);
}

}  // namespace
}  // namespace zqt
