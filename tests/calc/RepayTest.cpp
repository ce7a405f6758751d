#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/IntObj.h"
#include "calc/RepInt.h"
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

// The final balance of a plan that a search has solved (its repayment dates
// cut and its working days set) with every payment `cents`: one walk over the
// ranges a pass of the search covers, without the search.
double BalanceWithPayment(const TIntInput& solved, std::int64_t cents) {
  TIntInput in = solved;
  in.Repay.REachRepayment = static_cast<double>(cents) / 100;
  TIntObj engine;
  engine.Input = &in;
  if (engine.UsesRateFile() && !engine.LoadEngineRateFile()) {
    ADD_FAILURE() << "rates not loaded";
    return 0;
  }
  engine.EventFirst = engine.ComFirst = in.Startdate;
  engine.EventLast = engine.ComLast = in.FreqMode ? in.Repay.RepayBy : in.EndDate;
  engine.WalkFirst = std::min(in.Startdate, in.Repay.FirstRepay);
  engine.WalkLast = std::max(in.EndDate, in.Repay.RepayBy);
  engine.ClearEventLists();
  engine.BuildEvents();
  engine.Walk();
  return engine.Balance;
}

// A money text as the report prints it ("$1,234.56", "-$0.11") in cents.
std::int64_t PrintedCents(std::string_view text) {
  std::int64_t cents = 0;
  bool negative = false;
  for (char c : text) {
    if (c == '-' || c == '(') negative = true;
    if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
  }
  EXPECT_NE(text.find('.'), std::string_view::npos) << text;
  return negative ? -cents : cents;
}

// The money texts in a line's description, in order ("Payment $100.00
// (Interest $12.30 Principal $87.70)" gives 10000, 1230, 8770).
std::vector<std::int64_t> AmountsIn(const std::string& text) {
  std::vector<std::int64_t> out;
  for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ',' || text[end] == '.'))
      ++end;
    std::string_view money(text.data() + at, end - at);
    const bool negative = at > 0 && text[at - 1] == '-';
    out.push_back(negative ? -PrintedCents(money) : PrintedCents(money));
  }
  return out;
}

// Every calculation row of the table adds up at the cent as printed: opening
// balance + interest - payment = closing balance, a row opens with the balance
// the row before closed with, a payment's parts make up the payment, and the
// total's closing balance and interest are those of the rows.
void ExpectRowsAddUp(TRepInt& engine, double startPrincipal) {
  std::int64_t closing = std::llround(startPrincipal * 100);
  std::int64_t interest = 0;
  const TIntLine* total = nullptr;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    if (l->Flags & lfTotal) {
      total = l;
      continue;
    }
    if (l->Kind != kCalcLine) continue;
    const std::string description = engine.CellText(*l, rcDescription);
    SCOPED_TRACE(engine.CellText(*l, rcDate) + " " + description);
    const std::int64_t opening = PrintedCents(engine.CellText(*l, rcOpBal));
    const std::int64_t amount = PrintedCents(engine.CellText(*l, rcInterest));
    std::int64_t paid = 0;
    if (l->Flags & lfPayment) {
      const std::vector<std::int64_t> parts = AmountsIn(description);
      ASSERT_GE(parts.size(), 2u);
      paid = parts[0];
      std::int64_t sum = 0;
      for (std::size_t i = 1; i < parts.size(); ++i) sum += parts[i];
      EXPECT_EQ(sum, paid) << "the parts make up the payment";
    }
    EXPECT_EQ(opening, closing) << "opens with the balance the row before closed with";
    closing = PrintedCents(engine.CellText(*l, rcClBal));
    EXPECT_EQ(opening + amount - paid, closing);
    interest += amount;
  }
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(PrintedCents(engine.CellText(*total, rcClBal)), closing) << "the total's balance";
  EXPECT_EQ(PrintedCents(engine.CellText(*total, rcInterest)), interest) << "the total's interest";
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
    EXPECT_LE(engine.Balance, 0.01);
    const auto payments = PaymentLines(engine);
    ASSERT_EQ(payments.size(), c.payments);
    for (const TIntLine* l : payments) EXPECT_EQ(l->Payment, amount);
    EXPECT_GT(amount * static_cast<double>(c.payments), c.principal);  // interest is paid too

    // The same plan, asked for its end day: a cent more per payment clears the
    // debt by the day, a cent less does not.
    struct Probe {
      double each;
      bool clearedByTheDay;
    };
    for (const Probe& p : {Probe{amount + 0.01, true}, Probe{amount - 0.01, false}}) {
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

TEST_F(RepayTest, ALongPlanPaysTheFirstCentThatClearsTheDebt) {
  // 30 years of fortnightly payments on 250,000.00 at 7.25 %: 783 payments,
  // the last on 31/12/2024. Worked out apart from the program in exact decimal
  // arithmetic (a daily rate of 0.0725 / 365 cut to 10 places, interest cut to
  // cents on each payment day, paid before principal): 784.52 a fortnight
  // leaves 9.91 owing, 784.53 overpays 17.72. The 17.72 is what paying a cent
  // a fortnight too much for 30 years comes to, and it shows.
  TIntInput in = Plan(250000, 0.0725, D(1995, 1, 1), D(1995, 1, 1), rpFindAmount, D(1995, 1, 15),
                      D(2024, 12, 31), fqNWeek, 2);
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(in.Repay.REachRepayment, 784.53);
  EXPECT_EQ(engine.Balance, -17.72);
  EXPECT_LE(engine.Passes(), 20);
  EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), "Total (Payments: 783 x $784.53)");
  EXPECT_EQ(BalanceWithPayment(in, 78452), 9.91);
}

TEST_F(RepayTest, TheFoundAmountIsWholeCentsAndEveryRowAddsUp) {
  // 10,000.00 from 01/07/2023 to 30/06/2024 at 8.5 %, basis 365, paid at each
  // month end from 31/07/2023, interest on payment days. Worked out apart from
  // the program in exact decimal arithmetic (a daily rate of 0.085 / 365 cut to
  // 10 places, interest cut to cents on each payment day, paid before
  // principal): 872.42 a month leaves 0.02 owing, 872.43 overpays 0.11.
  TIntInput in = Plan(10000, 0.085, D(2023, 7, 1), D(2024, 6, 30), rpFindAmount, D(2023, 7, 31),
                      D(2024, 6, 30), fqCalMonth, 1);
  TRepInt engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  EXPECT_EQ(in.Repay.REachRepayment, 872.43);
  EXPECT_EQ(engine.Balance, -0.11);
  EXPECT_EQ(engine.Principal, -0.11);
  EXPECT_EQ(engine.Accrued, 0.0);
  EXPECT_EQ(BalanceWithPayment(in, 87242), 0.02);
  ExpectRowsAddUp(engine, 10000);

  // The rows of 30/09/2023 as the exact working has them.
  engine.ArrangeColumns(TRepInput{});
  std::vector<std::string> september;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
    if (l->Day == static_cast<std::int32_t>(D(2023, 9, 30)))
      september.push_back(engine.LineToText(*l, kTabMode));
  const std::vector<std::string> expected = {
      "30/09/2023\tInterest ($8,393.74 x 8.5% \xC3\xB7 365 x 30 days )\t$8,393.74\t30\t$58.64\t$8,452.38",
      "30/09/2023\tPayment $872.43 (Interest $58.64 Principal $813.79)\t$8,452.38\t\t\t$7,579.95",
  };
  EXPECT_EQ(september, expected);
  const TIntLine* total = engine.Lines.Last();
  EXPECT_EQ(engine.LineToText(*total, kTabMode), "\tTotal (Payments: 12 x $872.43)\t\t366\t$469.05\t-$0.11");

  // The text report tells the same cents, and its closing adds up.
  const std::string told = engine.ReportNarrative();
  EXPECT_NE(told.find("30/09/2023 Payment $872.43 (Interest $58.64 Principal $813.79)"), std::string::npos)
      << told;
  EXPECT_NE(told.find("The total amount owing is -$0.11 comprising principal -$0.11 and interest $0.00."),
            std::string::npos)
      << told;
}

// The repayment help tells the user that "What rate to repay by a specified
// date?" pays the debt off and does not use Reduce to, which belongs to "How
// long to repay at a particular rate?". A Reduce to set from an earlier end
// search finds the same whole-cent amount and final balance as none, and is
// left as the user set it.
TEST_F(RepayTest, FindAmountLeavesReduceToAlone) {
  // The plan worked out above: 872.43 a month overpays 0.11.
  auto plan = [] {
    return Plan(10000, 0.085, D(2023, 7, 1), D(2024, 6, 30), rpFindAmount, D(2023, 7, 31), D(2024, 6, 30),
                fqCalMonth, 1);
  };
  TIntInput plain = plan();
  TIntObj reference;
  ASSERT_EQ(reference.Calculate(&plain), 0);
  ASSERT_EQ(plain.Repay.REachRepayment, 872.43);
  ASSERT_EQ(reference.Balance, -0.11);

  for (double reduceTo : {500.0, 20000.0}) {
    SCOPED_TRACE(reduceTo);
    TIntInput in = plan();
    in.Repay.ReduceToAmt = reduceTo;
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    EXPECT_EQ(in.Repay.REachRepayment, plain.Repay.REachRepayment);
    EXPECT_EQ(engine.Balance, reference.Balance);
    EXPECT_EQ(PaymentLines(engine).size(), 12u);
    EXPECT_EQ(in.Repay.ReduceToAmt, reduceTo);
    for (const TIntLine* l : LinesOf(engine)) EXPECT_FALSE(l->Flags & lfPaidOff) << l->Day;
  }
}

TEST_F(RepayTest, FindAmountNeedsNoPaymentWhenNothingIsOwed) {
  // A debt already paid, or a credit, needs no repayment: the amount is 0 and
  // the balance stands as it is, instead of a search for negative payments.
  for (double principal : {0.0, -1000.0}) {
    SCOPED_TRACE(principal);
    TIntInput in = Plan(principal, 0.05, D(2024, 1, 1), D(2024, 3, 31), rpFindAmount, D(2024, 1, 8),
                        D(2024, 3, 11), fqNWeek, 1);
    TIntObj engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    EXPECT_EQ(in.Repay.REachRepayment, 0.0);
    EXPECT_EQ(engine.Balance, principal);
    EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), "Total (Payments: 10 x $0.00)");
  }
}

TEST_F(RepayTest, AFixedPaymentDeductsTheCentsItShows) {
  // A payment read from a settings file need not be in cents: it is paid as the
  // amount its line shows.
  TIntInput in = Plan(1000, 0, D(2024, 1, 1), D(2024, 12, 31), rpFindEnd, D(2024, 1, 15), 0, fqNMonth, 1);
  in.Repay.REachRepayment = 100.006;
  TRepInt engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  const auto payments = PaymentLines(engine);
  ASSERT_EQ(payments.size(), 10u);
  EXPECT_EQ(engine.Pool.Text(payments[0]->Text), "Payment $100.01 (Principal $100.01)");
  EXPECT_EQ(payments[0]->Balance, 899.99);
  EXPECT_EQ(engine.Pool.Text(payments[9]->Text), "Payment $99.91 (Principal $99.91)");
  EXPECT_EQ(engine.Pool.Text(engine.Lines.Last()->Text), "Total (Payments: 9 x $100.01, 1 x $99.91)");
  ExpectRowsAddUp(engine, 1000);
}

// Random plans of both styles, every payment frequency, with and without
// interest (and compounding) on payment days, on the Daily page with each
// compound style and on the Other page, at single rates and from a rate file.
// For each plan every row adds up at the cent; for the amount search the
// amount is whole cents and, walked cent by cent around it, it is the first
// whose final balance is at most 0.01.
TEST_F(RepayTest, RandomPlansPayWholeCentsThatAddUp) {
  std::vector<InterestTier> tiers;
  for (double day = D(1999, 3, 1); day < D(2045, 1, 1); day += 97)
    tiers.push_back({day, 2 + std::fmod(day * 7, 130) / 10, "Tier"});
  const std::string rates = test::WriteTestRates(tiers, 6);

  std::mt19937 rng(20240611);
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  constexpr int kPlans = 396;
  constexpr std::int64_t kCentsBelow = 4;
  int searched = 0;
  for (int i = 0; i < kPlans; ++i) {
    const std::uint8_t style = i % 3 == 2 ? rpFindEnd : rpFindAmount;
    const auto freq = static_cast<std::uint8_t>(fqNDay + i % (fqHalfYearStart - fqNDay + 1));
    const double principal = pick(10'000, 50'000'000) / 100.0;
    const double rate = (i % 7 == 0) ? 0 : pick(1, 2000) / 10000.0;
    const double first = D(2000, 1, 1) + pick(0, 9000);
    const double last = first + pick(0, 1500);
    const double firstRepay = first + pick(0, 90);
    // Daily payments over a year or so; the others over up to five years.
    const double repayBy = firstRepay + (freq == fqNDay ? pick(10, 400) : pick(30, 1826));
    const std::int32_t units = freq <= fqNMonth ? pick(1, 3) : 1;
    TIntInput in = Plan(principal, rate, first, last, style, firstRepay, repayBy, freq, units);
    in.DPY = static_cast<std::uint8_t>(pick(ydCalYr, yd360));
    in.Repay.RCalcIntOnRepayDates = (i / 3) % 2 == 0;
    in.Repay.RCalcComOnRepayDates = pick(0, 3) == 0;
    if (pick(0, 3) == 0) {
      in.RateStyle = rsFileRate;
      in.IntRateFilename = rates;
    }
    if (pick(0, 2) == 0) {
      in.FreqMode = true;
      in.IntFreq = static_cast<std::uint8_t>(pick(fqNDay, fqHalfYearStart));
      in.IntUnits = pick(1, 3);
      in.IntSynchDate = first;
      in.ComFreq = static_cast<std::uint8_t>(pick(fqNone, fqHalfYearStart));
      in.ComUnits = pick(1, 3);
      in.ComSynchDate = first;
      in.IntAlwaysEndDate = pick(0, 1) == 1;
    } else {
      in.CompoundStyle = static_cast<std::uint8_t>(pick(csNo, csNotRounded));
    }
    if (style == rpFindEnd) {
      // Enough to clear the debt well within the fifty years the search tries:
      // a share of the principal plus more than a year's interest at 20 %.
      in.Repay.REachRepayment = std::ceil(principal * (0.3 + 1.0 / pick(2, 40)));
      in.Repay.ReduceToAmt = pick(0, 1) ? 0 : std::floor(principal * pick(0, 50)) / 100;
    }
    const std::string name =
        "plan " + std::to_string(i) + ": style " + std::to_string(style) + ", " + std::to_string(principal) +
        " at " + std::to_string(rate) + " from " + DateStrCentury(first) + " to " + DateStrCentury(last) +
        ", frequency " + std::to_string(freq) + " x" + std::to_string(units) + " from " +
        DateStrCentury(firstRepay) + " to " + DateStrCentury(repayBy) +
        (in.FreqMode ? ", Other page" : ", compound style " + std::to_string(in.CompoundStyle)) +
        (in.RateStyle == rsFileRate ? ", rate file" : "") +
        (in.Repay.RCalcIntOnRepayDates ? ", interest on payment days" : "");
    SCOPED_TRACE(name);
    TRepInt engine;
    ASSERT_EQ(engine.Calculate(&in), 0);
    ExpectRowsAddUp(engine, principal);
    if (style != rpFindAmount) continue;

    const double amount = in.Repay.REachRepayment;
    const std::int64_t cents = std::llround(amount * 100);
    ASSERT_EQ(amount, static_cast<double>(cents) / 100) << "whole cents";
    for (const TIntLine* l : PaymentLines(engine)) ASSERT_EQ(l->Payment, amount);
    if (engine.PaymentDays.Count() == 0) continue;
    ++searched;
    EXPECT_EQ(BalanceWithPayment(in, cents), engine.Balance);
    for (std::int64_t c = std::max<std::int64_t>(0, cents - kCentsBelow); c <= cents + 1; ++c)
      EXPECT_EQ(BalanceWithPayment(in, c) <= 0.01, c >= cents) << c << " cents";
  }
  EXPECT_GT(searched, kPlans / 2);
}

}  // namespace
}  // namespace zqt
