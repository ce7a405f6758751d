#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "calc/IntObj.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"
#include "platform/IniFile.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::Boxes;
using test::D;

std::vector<const TIntLine*> LinesOf(const TIntObj& engine) {
  std::vector<const TIntLine*> out;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) out.push_back(l);
  return out;
}

std::vector<const TIntLine*> PaymentLines(const TIntObj& engine) {
  std::vector<const TIntLine*> out;
  for (const TIntLine* l : LinesOf(engine))
    if (l->Flags & lfPayment) out.push_back(l);
  return out;
}

class RepayTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }

  // A Daily-page calculation at one rate, both ends counting, basis 365, with
  // payments every `units` periods of `freq` from `firstRepay`.
  static TIntInput Plan(double principal, double rate, double first, double last, std::uint8_t style,
                        double firstRepay, double repayBy, std::uint8_t freq, std::int32_t units) {
    TIntInput in = test::SingleRateInput(principal, rate, first, last, yd365);
    in.Repay.RepayStyle = style;
    in.Repay.FirstRepay = firstRepay;
    in.Repay.RepayBy = repayBy;
    in.Repay.RepayFreq = freq;
    in.Repay.RepUnits = units;
    in.Repay.RCalcIntOnRepayDates = true;
    return in;
  }
};

TEST_F(RepayTest, ResetGivesTheDefaultsAroundToday) {
  const double today = D(2024, 3, 1);
  test::SetToday(today + 0.6);  // the time of day does not count
  TRepayParams p;
  p.RepayFirstDay = 5;
  p.RepayLastDay = 6;
  p.RCalcComOnRepayDates = true;
  ResetRepaySettings(p);
  EXPECT_EQ(p.FirstRepay, today + 7);
  EXPECT_EQ(p.RepayBy, today + 112);
  EXPECT_EQ(p.RepayStyle, rpNone);
  EXPECT_EQ(p.REachRepayment, 100.0);
  EXPECT_EQ(p.RepayFreq, fqNWeek);
  EXPECT_EQ(p.RepUnits, 2);
  EXPECT_EQ(p.ReduceToAmt, 0.0);
  EXPECT_TRUE(p.RCalcIntOnRepayDates);
  EXPECT_FALSE(p.RCalcComOnRepayDates);
  EXPECT_EQ(p.RepayFirstDay, 0.0);
  EXPECT_EQ(p.RepayLastDay, 0.0);
}

TEST_F(RepayTest, SettingsRoundTripThroughTheIniFile) {
  test::SetToday(D(2024, 3, 1));
  const std::string file = (test::TestHome() / "k8t.ini").string();
  TIntInput written;
  TRepayParams& w = written.Repay;
  w.FirstRepay = D(2025, 2, 3);
  w.RepayBy = D(2026, 11, 30);
  w.RepayStyle = rpFindEnd;
  w.REachRepayment = 1234.56;
  w.ReduceToAmt = 10.5;
  w.RepayFreq = fqQuarter;
  w.RepUnits = 3;
  w.RCalcIntOnRepayDates = false;
  w.RCalcComOnRepayDates = true;
  w.RepayFirstDay = D(2025, 2, 3);  // working values: never stored
  w.RepayLastDay = D(2026, 1, 1);
  {
    IniFile ini(file);
    ASSERT_TRUE(RWRepaySettings(ini, "ZQT Australia", written, false));
  }

  IniFile ini(file);
  TIntInput read;
  ASSERT_TRUE(RWRepaySettings(ini, "ZQT Australia", read, true));
  const TRepayParams& r = read.Repay;
  EXPECT_EQ(r.FirstRepay, w.FirstRepay);
  EXPECT_EQ(r.RepayBy, w.RepayBy);
  EXPECT_EQ(r.RepayStyle, w.RepayStyle);
  EXPECT_EQ(r.REachRepayment, w.REachRepayment);
  EXPECT_EQ(r.ReduceToAmt, w.ReduceToAmt);
  EXPECT_EQ(r.RepayFreq, w.RepayFreq);
  EXPECT_EQ(r.RepUnits, w.RepUnits);
  EXPECT_EQ(r.RCalcIntOnRepayDates, w.RCalcIntOnRepayDates);
  EXPECT_EQ(r.RCalcComOnRepayDates, w.RCalcComOnRepayDates);
  EXPECT_EQ(r.RepayFirstDay, 0.0);
  EXPECT_EQ(r.RepayLastDay, 0.0);

  const char* keys[] = {"FirstRepay",          "RepayBy",   "RepayStyle", "REachRepayment",
                        "ReduceToAmt",         "RepayFreq", "RepUnits",   "RCalcIntOnRepayDates",
                        "RCalcComOnRepayDates"};
  for (const char* key : keys) EXPECT_TRUE(ini.ValueExists("ZQT Australia", key)) << key;
  EXPECT_EQ(ini.ReadString("ZQT Australia", "REachRepayment", ""), "1,234.5600000000");
  EXPECT_EQ(ini.ReadString("ZQT Australia", "RepayStyle", ""), "2");
}

TEST_F(RepayTest, MissingOrImpossibleSettingsReadAsDefaults) {
  const double today = D(2024, 3, 1);
  test::SetToday(today);
  struct Case {
    const char* text;
    std::uint8_t style;
    std::uint8_t freq;
    std::int32_t units;
    double each;
  };
  const Case cases[] = {
      {"", rpNone, fqNWeek, 2, 100.0},
      {"RepayStyle=1\nRepayFreq=6\nRepUnits=4\n", rpFindAmount, fqQuarter, 4, 100.0},
      {"RepayStyle=7\nRepayFreq=13\n", rpNone, fqNWeek, 2, 100.0},
      {"RepayStyle=-1\nRepayFreq=200\nREachRepayment=abc\n", rpNone, fqNWeek, 2, 0.0},
      {"RepayFreq=12\nREachRepayment=55.5\n", rpNone, fqEndApril, 2, 55.5},
  };
  for (const auto& c : cases) {
    const std::string file = (test::TestHome() / "r.ini").string();
    {
      std::ofstream out(file, std::ios::trunc);
      out << "[S]\n" << c.text;
    }
    IniFile ini(file);
    TIntInput in;
    in.Repay.RepayStyle = 99;
    ASSERT_TRUE(RWRepaySettings(ini, "S", in, true));
    EXPECT_EQ(in.Repay.RepayStyle, c.style) << c.text;
    EXPECT_EQ(in.Repay.RepayFreq, c.freq) << c.text;
    EXPECT_EQ(in.Repay.RepUnits, c.units) << c.text;
    EXPECT_EQ(in.Repay.REachRepayment, c.each) << c.text;
    EXPECT_EQ(in.Repay.FirstRepay, today + 7) << c.text;
    EXPECT_EQ(in.Repay.RepayBy, today + 112) << c.text;
  }
}

TEST_F(RepayTest, FindAmountAtZeroRateTakesOneStep) {
  // 1000.00 at 0 % with 10 weekly payment days: the first pass leaves 1000.00,
  // the step makes the amount 100.00 and the second pass clears the debt.
  TIntInput in =
      Plan(1000, 0, D(2024, 1, 1), D(2024, 3, 31), rpFindAmount, D(2024, 1, 8), D(2024, 3, 11), fqNWeek, 1);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(in.Repay.REachRepayment, 100.0);
  EXPECT_EQ(engine.PaymentDays.Count(), 10);
  EXPECT_NEAR(engine.Balance, 0.0, 1e-9);
  const auto payments = PaymentLines(engine);
  ASSERT_EQ(payments.size(), 10u);
  EXPECT_EQ(payments.front()->Day, static_cast<std::int32_t>(D(2024, 1, 8)));
  EXPECT_EQ(payments.back()->Day, static_cast<std::int32_t>(D(2024, 3, 11)));
  const TIntLine* total = engine.Lines.Last();
  ASSERT_TRUE(total->Flags & lfTotal);
  EXPECT_EQ(engine.Pool.Text(total->Text), "Total (Payments: 10 x $100.00)");
  EXPECT_EQ(in.Repay.RepayFirstDay, D(2024, 1, 8));
  EXPECT_EQ(in.Repay.RepayLastDay, D(2024, 3, 11));
}

TEST_F(RepayTest, FoundAmountIsTheOneThatClearsTheDebtByTheDay) {
  // Repayment ends on a date of the payment series, so the end-day search
  // below pays on the same days.
  struct Case {
    double principal;
    double rate;
    std::uint8_t freq;
    std::int32_t units;
    double repayBy;
    std::size_t payments;
  };
  const Case cases[] = {
      {10000, 0.08, fqNMonth, 1, D(2024, 12, 31), 12},
      {2500, 0.15, fqNWeek, 2, D(2024, 12, 18), 24},
      {50000, 0.065, fqQuarter, 1, D(2024, 12, 31), 5},  // quarter ends, plus the first repayment day
  };
  const double first = D(2024, 1, 1);
  const double last = D(2024, 12, 31);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.principal);
    TIntInput in =
        Plan(c.principal, c.rate, first, last, rpFindAmount, D(2024, 1, 31), c.repayBy, c.freq, c.units);
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    const double amount = in.Repay.REachRepayment;
    EXPECT_LE(std::fabs(engine.Balance), 0.01);
    const auto payments = PaymentLines(engine);
    ASSERT_EQ(payments.size(), c.payments);
    for (const TIntLine* l : payments) EXPECT_EQ(l->Payment, amount);
    EXPECT_GT(amount * static_cast<double>(c.payments), c.principal);  // interest is paid too

    // The same plan, asked for its end day: a cent more per payment clears the
    // debt by the day, a dollar less does not.
    struct Probe {
      double each;
      bool clearedByTheDay;
    };
    for (const Probe& p : {Probe{amount + 0.01, true}, Probe{amount - 1.0, false}}) {
      TIntInput end = Plan(c.principal, c.rate, first, last, rpFindEnd, D(2024, 1, 31), 0, c.freq, c.units);
      end.Repay.REachRepayment = p.each;
      TIntObj other;
      ASSERT_EQ(other.Calculate(&end), 0);
      const TIntLine* paidOff = nullptr;
      for (const TIntLine* l : LinesOf(other))
        if (l->Flags & lfPaidOff) paidOff = l;
      ASSERT_NE(paidOff, nullptr);
      EXPECT_EQ(paidOff->Day <= static_cast<std::int32_t>(c.repayBy), p.clearedByTheDay) << p.each;
    }
  }
}

TEST_F(RepayTest, FindAmountWithoutPaymentDaysGivesUpWithTheBalance) {
  TIntInput in =
      Plan(1000, 0, D(2024, 1, 1), D(2024, 3, 31), rpFindAmount, D(2024, 1, 8), D(2024, 3, 11), fqNone, 1);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(in.Repay.REachRepayment, 0.0);
  EXPECT_EQ(RepayStep(engine), 0.0);
  EXPECT_TRUE(PaymentLines(engine).empty());
  EXPECT_EQ(PaymentsSummary(engine), "");
  EXPECT_EQ(engine.Balance, 1000.0);
  EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), "Total ()");
}

TEST_F(RepayTest, TheTotalLineCarriesTheSummaryAlsoWithoutPayments) {
  struct Case {
    const char* what;
    std::uint8_t style;
    std::uint8_t freq;
    double reduceTo;
    std::string total;
  };
  const Case cases[] = {
      {"amount search without payment days", rpFindAmount, fqNone, 0, "Total ()"},
      {"end search cleared before the first payment", rpFindEnd, fqNMonth, 6000, "Total ()"},
      {"end search with payments", rpFindEnd, fqNMonth, 4500, "Total (Payments: 5 x $100.00)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TIntInput in =
        Plan(5000, 0, D(2024, 1, 1), D(2024, 12, 31), c.style, D(2024, 1, 15), D(2024, 6, 15), c.freq, 1);
    in.Repay.REachRepayment = 100;
    in.Repay.ReduceToAmt = c.reduceTo;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    const TIntLine* total = engine.Lines.Last();
    ASSERT_TRUE(total->Flags & lfTotal);
    EXPECT_EQ(engine.Pool.Text(total->Text), c.total);
  }
}

TEST_F(RepayTest, FindAmountStartsTodayWithoutAFirstRepaymentDay) {
  test::SetToday(D(2024, 1, 10));
  TIntInput in = Plan(700, 0, D(2024, 1, 1), D(2024, 3, 31), rpFindAmount, 0, D(2024, 2, 21), fqNWeek, 1);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(in.Repay.FirstRepay, D(2024, 1, 10));
  const auto payments = PaymentLines(engine);
  ASSERT_EQ(payments.size(), 7u);  // 10 January to 21 February, weekly
  EXPECT_EQ(payments.front()->Day, static_cast<std::int32_t>(D(2024, 1, 10)));
  EXPECT_EQ(in.Repay.REachRepayment, 100.0);
}

TEST_F(RepayTest, FindEndStopsAtThePaidOffLine) {
  struct Case {
    double each;
    double paidOffDay;
    std::string total;
  };
  const Case cases[] = {
      {200, D(2026, 1, 15), "Total (Payments: 25 x $200.00)"},               // cleared in the third year
      {300, D(2025, 5, 15), "Total (Payments: 16 x $300.00, 1 x $200.00)"},  // last payment capped
      {5000, D(2024, 1, 15), "Total (Payments: 1 x $5,000.00)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.each);
    TIntInput in = Plan(5000, 0, D(2024, 1, 1), D(2024, 12, 31), rpFindEnd, D(2024, 1, 15), 0, fqNMonth, 1);
    in.Repay.REachRepayment = c.each;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    const auto lines = LinesOf(engine);
    ASSERT_GE(lines.size(), 2u);
    const TIntLine* paidOff = lines[lines.size() - 2];
    EXPECT_EQ(paidOff->Flags, lfPayment | lfPaidOff);
    EXPECT_EQ(paidOff->Day, static_cast<std::int32_t>(c.paidOffDay));
    EXPECT_NEAR(paidOff->Balance, 0.0, 1e-9);
    EXPECT_EQ(lines.back()->Flags, lfTotal);
    EXPECT_EQ(engine.Pool.Text(lines.back()->Text), c.total);
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) EXPECT_FALSE(lines[i]->Flags & lfPaidOff);
    // One try of five years was enough.
    EXPECT_EQ(in.Repay.RepayLastDay, D(2024, 1, 15) + 1826);
  }
}

TEST_F(RepayTest, FindEndReducesToTheGivenAmount) {
  TIntInput in = Plan(5000, 0, D(2024, 1, 1), D(2024, 12, 31), rpFindEnd, D(2024, 1, 15), 0, fqNMonth, 1);
  in.Repay.REachRepayment = 1000;
  in.Repay.ReduceToAmt = 2000;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  const auto lines = LinesOf(engine);
  const TIntLine* paidOff = lines[lines.size() - 2];
  EXPECT_TRUE(paidOff->Flags & lfPaidOff);
  EXPECT_EQ(paidOff->Day, static_cast<std::int32_t>(D(2024, 3, 15)));
  EXPECT_EQ(paidOff->Balance, 2000.0);
}

TEST_F(RepayTest, FindEndWithAFirstRepaymentAfterThePeriodWalksOnToTheRepaymentEnd) {
  TIntInput in = Plan(1200, 0, D(2024, 1, 1), D(2024, 6, 30), rpFindEnd, D(2025, 1, 1), 0, fqNMonth, 1);
  in.Repay.REachRepayment = 100;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(engine.WalkFirst, D(2024, 1, 1));
  EXPECT_EQ(engine.WalkLast, D(2025, 1, 1) + 1826);
  const auto payments = PaymentLines(engine);
  ASSERT_EQ(payments.size(), 12u);
  EXPECT_EQ(payments.back()->Day, static_cast<std::int32_t>(D(2025, 12, 1)));
}

TEST_F(RepayTest, FindEndWithoutAnEndWarnsAfterFiftyYears) {
  TIntInput in = Plan(5000, 0, D(2024, 1, 1), D(2024, 12, 31), rpFindEnd, D(2024, 1, 15), 0, fqNMonth, 1);
  in.Repay.REachRepayment = 0;
  Boxes().Expect(MsgDlgType::Warning, "Stopped calculating.\r\nNo end even after 50 years.");
  TIntObj engine;
  EXPECT_EQ(engine.Calculate(&in), -1);
  EXPECT_EQ(in.Repay.RepayLastDay, D(2024, 1, 15) + 18262);
}

TEST_F(RepayTest, SolversFailWhenTheRateFileCannotBeLoaded) {
  for (std::uint8_t style : {rpFindAmount, rpFindEnd}) {
    TIntInput in =
        Plan(1000, 0, D(2024, 1, 1), D(2024, 3, 31), style, D(2024, 1, 8), D(2024, 3, 11), fqNWeek, 1);
    in.RateStyle = rsFileRate;
    in.IntRateFilename = (test::TestHome() / "missing.ci2").string();
    Boxes().Expect(MsgDlgType::Warning, "Invalid file: <");
    TIntObj engine;
    EXPECT_EQ(engine.Calculate(&in), -1) << int(style);
    EXPECT_TRUE(PaymentLines(engine).empty());
  }
}

TEST_F(RepayTest, ARefusedPlanLeavesNoLinesOfTheCalculationBefore) {
  for (std::uint8_t style : {rpFindAmount, rpFindEnd}) {
    SCOPED_TRACE(int(style));
    TIntObj engine;
    TIntInput good =
        Plan(1000, 0, D(2024, 1, 1), D(2024, 3, 31), style, D(2024, 1, 8), D(2024, 3, 11), fqNWeek, 1);
    good.Repay.REachRepayment = 100;
    ASSERT_EQ(engine.Calculate(&good), 0);
    ASSERT_FALSE(PaymentLines(engine).empty());

    TIntInput bad =
        Plan(1000, 0, D(2024, 1, 1), D(2024, 3, 31), style, D(2024, 1, 8), D(2024, 3, 11), fqNWeek, 1);
    bad.RateStyle = rsFileRate;
    bad.IntRateFilename = (test::TestHome() / "missing.ci2").string();
    Boxes().Expect(MsgDlgType::Warning, "Invalid file: <");
    EXPECT_EQ(engine.Calculate(&bad), -1);
    EXPECT_TRUE(LinesOf(engine).empty());
  }
}

TEST_F(RepayTest, FindEndUsesTheRatesOfAFile) {
  // 365 % a year on a 365-day basis is 10.00 a day on 1000.00: by the first
  // repayment day two days' interest is due, and the payment is capped at the
  // balance.
  InterestFileHeader header;
  header.defaultRate = 365;
  const std::string file = (test::TestHome() / "r.ci2").string();
  ASSERT_TRUE(WriteRateFile(file, header, {}, kRateBackupExt, true));
  TIntInput in = Plan(1000, 0, D(2024, 1, 1), D(2024, 1, 31), rpFindEnd, D(2024, 1, 2), 0, fqNMonth, 1);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file;
  in.Repay.REachRepayment = 2000;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  const auto payments = PaymentLines(engine);
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_TRUE(payments[0]->Flags & lfPaidOff);
  EXPECT_EQ(engine.Pool.Text(payments[0]->Text), "Payment $1,020.00 (Interest $20.00 Principal $1,000.00)");
  EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), "Total (Payments: 1 x $1,020.00)");
  EXPECT_EQ(engine.Lines.Last()->Amount, 20.0);
}

TEST_F(RepayTest, StepTrimAndSummaryOnAFinishedWalk) {
  TIntInput in =
      Plan(1000, 0, D(2024, 1, 1), D(2024, 1, 31), rpFindEnd, D(2024, 1, 10), D(2024, 1, 24), fqNWeek, 1);
  in.Repay.REachRepayment = 250;
  in.Repay.RepayFirstDay = D(2024, 1, 10);
  in.Repay.RepayLastDay = D(2024, 1, 24);
  TIntObj engine;
  test::WalkOnce(engine, in);
  ASSERT_EQ(engine.PaymentDays.Count(), 3);
  EXPECT_EQ(engine.Balance, 250.0);
  EXPECT_EQ(RepayStep(engine), 83.33);  // 250 / 3 cut, not rounded
  EXPECT_EQ(PaymentsSummary(engine), "Payments: 3 x $250.00");
  EXPECT_FALSE(TrimAfterPaidOff(engine));
  in.Repay.ReduceToAmt = 500;
  EXPECT_TRUE(TrimAfterPaidOff(engine));
  EXPECT_EQ(engine.Lines.Last()->Flags, lfPayment | lfPaidOff);
  EXPECT_EQ(engine.Lines.Last()->Day, static_cast<std::int32_t>(D(2024, 1, 17)));
  EXPECT_EQ(PaymentsSummary(engine), "Payments: 2 x $250.00");
}

TEST_F(RepayTest, ASearchThatCannotSettleStopsOnceTheCentIsFound) {
  // 30 years of fortnightly payments on 250,000.00 at 7.25 %: between two
  // amounts a hair apart the balance jumps from above the tolerance to below
  // it, so halving never lands within it and used to spend every adjustment.
  // The search stops as soon as no adjustment can change the amount in cents.
  TIntInput in = Plan(250000, 0.0725, D(1995, 1, 1), D(1995, 1, 1), rpFindAmount, D(1995, 1, 15),
                      D(2024, 12, 31), fqNWeek, 2);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(RoundMoney(in.Repay.REachRepayment), 784.52);
  EXPECT_LE(engine.Passes(), 20);
  EXPECT_LT(std::fabs(engine.Balance), 0.05) << "the balance stays at the jump";
  EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), "Total (Payments: 783 x $784.52)");
}

}  // namespace
}  // namespace zqt
