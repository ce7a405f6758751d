#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ZopalInputs.h"
#include "calc/IntRecords.h"
#include "calc/Narrative.h"
#include "calc/RateFile.h"
#include "calc/RepInt.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/text/Messages.h"
#include "support/ScriptedMessages.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct LayoutCase {
  int mode;
  std::uint8_t intStyle;
  std::uint8_t intFreq;
  std::uint8_t comFreq;
  bool datesVisible;
  bool adjustVisible;
  int ratePage;
  bool reportTitleVisible;
  bool recalcEnabled;
  bool calcItemsEnabled;
  bool dailyBoxes;
  int intPage;
  const char* intCaption;
  int comPage;
  const char* comCaption;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  test::PrintFields(os, c.mode, c.intStyle, c.intFreq, c.comFreq, c.datesVisible, c.adjustVisible, c.ratePage,
                    c.reportTitleVisible, c.recalcEnabled, c.calcItemsEnabled, c.dailyBoxes, c.intPage,
                    c.intCaption, c.comPage, c.comCaption);
}

// Names a layout row after its mode, its rate style and its two frequencies.
std::string LayoutName(const ::testing::TestParamInfo<LayoutCase>& row) {
  static const char* const kModes[] = {"None", "Daily", "Other", "Adv", "Bulk", "Cpi"};
  static const char* const kStyles[] = {"SingleRate", "FileRate", "AdjFileRate"};
  const LayoutCase& c = row.param;
  return test::CaseName(kModes[static_cast<std::size_t>(c.mode)], kStyles[c.intStyle], "int", c.intFreq,
                        "com", c.comFreq);
}

class HvIntLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HvIntLayoutTest, FollowsModeRateStyleAndFrequencies) {
  const LayoutCase& c = GetParam();
  const TZopalLayout l = HvIntLayout(c.mode, c.intStyle, c.intFreq, c.comFreq);
  EXPECT_EQ(l.DatesVisible, c.datesVisible);
  EXPECT_EQ(l.RateBookVisible, c.datesVisible);
  EXPECT_EQ(l.AdjustVisible, c.adjustVisible);
  EXPECT_EQ(l.RatePage, c.ratePage);
  EXPECT_EQ(l.ReportTitleVisible, c.reportTitleVisible);
  EXPECT_EQ(l.RecalcEnabled, c.recalcEnabled);
  EXPECT_TRUE(l.CalcItemsVisible);
  EXPECT_TRUE(l.CalcDropDown);
  EXPECT_EQ(l.CalcItemsEnabled, c.calcItemsEnabled);
  EXPECT_EQ(l.DailyBoxesVisible, c.dailyBoxes);
  EXPECT_EQ(l.IntUnitsPage, c.intPage);
  EXPECT_EQ(l.IntUnitsCaption, c.intCaption);
  EXPECT_EQ(l.ComUnitsPage, c.comPage);
  EXPECT_EQ(l.ComUnitsCaption, c.comCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HvIntLayoutTest,
    ::testing::Values(
        // Daily tab: the single rate, no adjustment, the inclusion boxes.
        LayoutCase{cmDaily, rsSingleRate, 1, 0, true, false, kRateSinglePage, true, true, true, true,
                   kUnitsDaysPage, "Days", kUnitsNonePage, ""},
        // The adjustment shows only with "Adj File Rate"; both file styles show the button.
        LayoutCase{cmDaily, rsFileRate, 2, 3, true, false, kRateMultiplePage, true, true, true, true,
                   kUnitsDaysPage, "Weeks", kUnitsDaysPage, "Months"},
        LayoutCase{cmOther, rsAdjFileRate, 4, 4, true, true, kRateMultiplePage, true, true, true, false,
                   kUnitsDaysPage, "Years", kUnitsDaysPage, "Years"},
        // Frequencies without units show the empty page.
        LayoutCase{cmOther, rsSingleRate, 0, 5, true, false, kRateSinglePage, true, true, true, false,
                   kUnitsNonePage, "", kUnitsNonePage, ""},
        LayoutCase{cmOther, rsSingleRate, 10, 1, true, false, kRateSinglePage, true, true, true, false,
                   kUnitsNonePage, "", kUnitsDaysPage, "Days"},
        // Modes that are not dated hide the period and disable the calculate items.
        LayoutCase{cmAdv, rsAdjFileRate, 3, 0, false, false, kRateMultiplePage, false, false, false, false,
                   kUnitsDaysPage, "Months", kUnitsNonePage, ""},
        LayoutCase{cmBulk, rsSingleRate, 0, 0, false, false, kRateSinglePage, true, true, false, false,
                   kUnitsNonePage, "", kUnitsNonePage, ""},
        LayoutCase{cmNone, rsSingleRate, 0, 0, false, false, kRateSinglePage, true, false, false, false,
                   kUnitsNonePage, "", kUnitsNonePage, ""}),
    LayoutName);

struct UnitsCase {
  std::uint8_t frequency;
  int page;
  const char* caption;
};

void PrintTo(const UnitsCase& c, std::ostream* os) { test::PrintFields(os, c.frequency, c.page, c.caption); }

class UnitsTest : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(UnitsTest, OnlyCountedFrequenciesHaveUnits) {
  const UnitsCase& c = GetParam();
  EXPECT_EQ(UnitsPageOf(c.frequency), c.page);
  EXPECT_EQ(UnitsCaptionOf(c.frequency), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, UnitsTest,
    ::testing::Values(UnitsCase{0, kUnitsNonePage, ""}, UnitsCase{1, kUnitsDaysPage, "Days"},
                      UnitsCase{2, kUnitsDaysPage, "Weeks"}, UnitsCase{3, kUnitsDaysPage, "Months"},
                      UnitsCase{4, kUnitsDaysPage, "Years"}, UnitsCase{5, kUnitsNonePage, ""},
                      UnitsCase{8, kUnitsNonePage, ""}, UnitsCase{10, kUnitsNonePage, ""},
                      UnitsCase{255, kUnitsNonePage, ""}),
    [](const auto& row) { return test::CaseName("frequency", row.param.frequency); });

TEST(RateButtonCaptionTest, MenuNameOrNoRate) {
  EXPECT_EQ(RateButtonCaption(nullptr), "No Rate Selected");
  TIntFileImage image;
  image.header.Menu = "Court rates";
  EXPECT_EQ(RateButtonCaption(&image), "Court rates");
}

// The window as plain values: what the logic reads and sets, and what it shows.
class PlainView : public TZopalView {
 public:
  TZopalControls controls;
  int page = kDailyPage;
  std::string memo;
  TZopalLayout layout;
  std::string rateCaption;
  bool acceptPlan = false;
  TRepayParams plan;
  int planDialogs = 0;
  std::set<TZopalDate> unreadable;  // date inputs holding text that is not a date
  std::vector<TZopalDate> focused;

  TZopalControls Controls() const override { return controls; }
  void SetControls(const TZopalControls& c) override { controls = c; }
  int PageIndex() const override { return page; }
  void SetPageIndex(int p) override { page = p; }
  void ClearOutputTexts() override { memo.clear(); }
  TNarrativeTarget& Memo() override { return target_; }
  void ApplyLayout(const TZopalLayout& l) override { layout = l; }
  void ShowRateCaption(const std::string& caption) override { rateCaption = caption; }
  void FocusPrincipal() override {}
  bool DateUnreadable(TZopalDate date) const override { return unreadable.count(date) > 0; }
  void FocusDate(TZopalDate date) override { focused.push_back(date); }
  bool EditRepayPlan(TRepayParams& params) override {
    ++planDialogs;
    if (acceptPlan) params = plan;
    return acceptPlan;
  }

 private:
  class Target : public TNarrativeTarget {
   public:
    explicit Target(std::string& text) : text_(text) {}
    void Clear() override { text_.clear(); }
    bool SetText(const std::string& text) override {
      text_ = text;
      return true;
    }

   private:
    std::string& text_;
  };
  Target target_{memo};
};

class ZopalInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1000.00 at 10 % over 2005, both days counted, 365 days a year.
    view.controls.Principal = 1000;
    view.controls.Rate = 10;
    view.controls.FirstDay = SafeEncodeDate(2005, 1, 1);
    view.controls.LastDay = SafeEncodeDate(2005, 12, 31);
    view.controls.DPY = yd365;
    view.controls.FirstDayIncluded = true;
    view.controls.LastDayIncluded = true;
  }

  bool HasPaymentLines() const {
    for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
      if (l->Flags & lfPayment) return true;
    return false;
  }

  // Calculate after a change of dates: with `refusal` the warning names the
  // field, which gets the focus, nothing is calculated and the previous result
  // is gone; without, the narrative holds `shown` and the inputs are settled.
  void ExpectDatesCheckedAtCalculate(const char* refusal, TZopalDate focused, const std::string& shown) {
    inputs.LogModifyPlain();
    if (refusal) test::Boxes().Expect(MsgDlgType::Warning, refusal, mrOk);
    inputs.Recalculate();
    if (refusal) {
      ASSERT_EQ(test::Boxes().Shown().size(), 1u);
      EXPECT_EQ(test::Boxes().Shown()[0].text, refusal);
      EXPECT_EQ(view.focused, std::vector<TZopalDate>{focused});
      EXPECT_TRUE(view.memo.empty());
      EXPECT_EQ(engine.Lines.Count(), 0);
      EXPECT_TRUE(inputs.Changed());
    } else {
      EXPECT_TRUE(view.focused.empty());
      EXPECT_NE(view.memo.find(shown), std::string::npos) << view.memo;
      EXPECT_FALSE(inputs.Changed());
    }
  }

  PlainView view;
  TRepInt engine;
  TZopalInputs inputs{view, engine};
};

TEST_F(ZopalInputsTest, GatheringReordersOnlyThePickers) {
  std::swap(view.controls.FirstDay, view.controls.LastDay);
  test::Boxes().Expect(MsgDlgType::Information, "have been swapped", mrOk);
  inputs.GatherInputs();
  EXPECT_DOUBLE_EQ(view.controls.FirstDay, SafeEncodeDate(2005, 1, 1));
  EXPECT_DOUBLE_EQ(view.controls.LastDay, SafeEncodeDate(2005, 12, 31));
  // The record keeps the dates as they were shown; the engine orders them.
  EXPECT_DOUBLE_EQ(inputs.IntInput().Startdate, SafeEncodeDate(2005, 12, 31));
  EXPECT_DOUBLE_EQ(inputs.IntInput().EndDate, SafeEncodeDate(2005, 1, 1));
}

TEST_F(ZopalInputsTest, PlainCalculationAfterARepaymentPlanRunsWithoutIt) {
  inputs.Recalculate();
  const std::string plain = view.memo;
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(HasPaymentLines());

  view.acceptPlan = true;
  view.plan.RepayStyle = rpFindEnd;
  view.plan.REachRepayment = 300;
  view.plan.RepayFreq = fqNMonth;
  view.plan.RepUnits = 1;
  view.plan.FirstRepay = SafeEncodeDate(2005, 1, 15);
  view.plan.RCalcIntOnRepayDates = true;
  test::Boxes().Expect(MsgDlgType::Information, "", mrOk);
  inputs.LogModifyPlain();
  inputs.RecalculateRepay();
  EXPECT_EQ(view.planDialogs, 1);
  ASSERT_EQ(test::Boxes().Shown().size(), 1u);
  EXPECT_EQ(test::Boxes().Shown()[0].text,
            "Please note that the formula needed to calculate the exact repayment after "
            "allowing for interest must first apply interest on every repayment date.\r\n\r\n"
            "This has the effect that more frequent payments attract more frequent interest "
            "calculations. As a result more frequent payments will not result in shorter "
            "repayment times.");
  EXPECT_EQ(inputs.IntInput().Repay.RepayStyle, rpFindEnd);
  EXPECT_DOUBLE_EQ(inputs.IntInput().Repay.REachRepayment, 300);
  EXPECT_TRUE(HasPaymentLines());
  EXPECT_NE(view.memo.find("Payment $300.00"), std::string::npos) << view.memo;
  EXPECT_FALSE(inputs.Changed());

  inputs.Recalculate();
  EXPECT_EQ(inputs.IntInput().Repay.RepayStyle, rpNone);
  EXPECT_FALSE(HasPaymentLines());
  EXPECT_EQ(view.memo, plain);
  // The plan's other settings stay for the next plan.
  EXPECT_DOUBLE_EQ(inputs.IntInput().Repay.REachRepayment, 300);
}

TEST_F(ZopalInputsTest, CancelledRepaymentPlanChangesNothing) {
  inputs.Recalculate();
  const std::string shown = view.memo;
  inputs.LogModifyPlain();
  view.acceptPlan = false;
  view.plan.RepayStyle = rpFindAmount;
  inputs.RecalculateRepay();  // no notice: an unexpected box fails the test
  EXPECT_EQ(view.planDialogs, 1);
  EXPECT_EQ(inputs.IntInput().Repay.RepayStyle, rpNone);
  EXPECT_EQ(view.memo, shown);
  EXPECT_TRUE(inputs.Changed());
}

struct DateCheckCase {
  const char* name;
  int page;
  std::uint8_t intFreq;
  std::uint8_t comFreq;
  std::set<TZopalDate> unreadable;
  bool lastDayEmpty;
  const char* refusal;  // the warning; null: the calculation runs
  TZopalDate focused;
};

void PrintTo(const DateCheckCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.page, c.intFreq, c.comFreq, c.lastDayEmpty, c.refusal);
}

class ZopalDateCheckTest : public ZopalInputsTest, public ::testing::WithParamInterface<DateCheckCase> {};

TEST_P(ZopalDateCheckTest, UnreadableDatesAreRefusedWhereTheyCount) {
  const DateCheckCase& c = GetParam();
  inputs.Recalculate();
  ASSERT_FALSE(view.memo.empty());
  ASSERT_GT(engine.Lines.Count(), 0);

  view.page = c.page;
  view.controls.IntFreq = c.intFreq;
  view.controls.IntUnits = 1;
  view.controls.ComFreq = c.comFreq;
  view.controls.ComUnits = 1;
  view.unreadable = c.unreadable;
  if (c.lastDayEmpty) view.controls.LastDay = 0;
  ExpectDatesCheckedAtCalculate(c.refusal, c.focused, "The total amount owing is");
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ZopalDateCheckTest,
    ::testing::Values(
        DateCheckCase{"readable dates calculate", kDailyPage, 3, 3, {}, false, nullptr, zdFirstDay},
        DateCheckCase{"unreadable first day",
                      kDailyPage,
                      0,
                      0,
                      {zdFirstDay},
                      false,
                      "First day is not a valid date.",
                      zdFirstDay},
        DateCheckCase{"unreadable last day",
                      kOtherPage,
                      0,
                      0,
                      {zdLastDay},
                      false,
                      "Last day is not a valid date.",
                      zdLastDay},
        DateCheckCase{
            "empty last day", kDailyPage, 0, 0, {}, true, "Last day is not a valid date.", zdLastDay},
        DateCheckCase{"first of two unreadable days named",
                      kDailyPage,
                      0,
                      0,
                      {zdFirstDay, zdLastDay},
                      false,
                      "First day is not a valid date.",
                      zdFirstDay},
        DateCheckCase{"interest date shown on Other",
                      kOtherPage,
                      3,
                      0,
                      {zdIntSynch},
                      false,
                      "Apply Interest date is not a valid date.",
                      zdIntSynch},
        DateCheckCase{"compounding date shown on Other",
                      kOtherPage,
                      0,
                      2,
                      {zdComSynch},
                      false,
                      "Apply Compounding date is not a valid date.",
                      zdComSynch},
        DateCheckCase{"interest date hidden by its frequency",
                      kOtherPage,
                      5,
                      0,
                      {zdIntSynch},
                      false,
                      nullptr,
                      zdFirstDay},
        DateCheckCase{"synchronising dates unused on Daily",
                      kDailyPage,
                      3,
                      3,
                      {zdIntSynch, zdComSynch},
                      false,
                      nullptr,
                      zdFirstDay}),
    test::TestNames());

TEST_F(ZopalInputsTest, TheCalendarsFirstDayIsWrittenInTheNarrative) {
  view.controls.FirstDay = SafeEncodeDate(1, 1, 1);
  view.controls.LastDay = SafeEncodeDate(2024, 6, 30);
  inputs.Recalculate();
  EXPECT_TRUE(test::Boxes().Shown().empty());
  EXPECT_NE(view.memo.find("(01/01/0001 - 30/06/2024 inclusive)"), std::string::npos) << view.memo;
  EXPECT_NE(view.memo.find("for the period 01/01/0001 to 30/06/2024 "), std::string::npos) << view.memo;
  EXPECT_NE(view.memo.find("on and from 01/07/2024."), std::string::npos) << view.memo;
}

struct LateDateCase {
  const char* name;
  double firstDay, lastDay;
  const char* refusal;  // the warning; null: the calculation runs
  TZopalDate focused;
  const char* closing;  // the end of the narrative when it runs
};

void PrintTo(const LateDateCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.firstDay, c.lastDay, c.refusal, c.closing);
}

class ZopalLateDateTest : public ZopalInputsTest, public ::testing::WithParamInterface<LateDateCase> {};

TEST_P(ZopalLateDateTest, NoDayAfterThePeriodIsRefusedByName) {
  const LateDateCase& c = GetParam();
  inputs.Recalculate();
  ASSERT_FALSE(view.memo.empty());
  view.controls.FirstDay = c.firstDay;
  view.controls.LastDay = c.lastDay;
  ExpectDatesCheckedAtCalculate(c.refusal, c.focused, c.closing ? c.closing : "");
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ZopalLateDateTest,
    ::testing::Values(
        LateDateCase{"last day on the calendar's last day", SafeEncodeDate(2024, 7, 1),
                     SafeEncodeDate(9999, 12, 31), "Last day must be before 31/12/9999.", zdLastDay, nullptr},
        LateDateCase{"reversed, first day on the calendar's last day", SafeEncodeDate(9999, 12, 31),
                     SafeEncodeDate(2024, 7, 1), "First day must be before 31/12/9999.", zdFirstDay, nullptr},
        LateDateCase{"the day before it", SafeEncodeDate(9999, 12, 1), SafeEncodeDate(9999, 12, 30), nullptr,
                     zdFirstDay, "on and from 31/12/9999."}),
    test::TestNames());

TEST_F(ZopalInputsTest, RepaymentSettingsStartAtTheirDefaults) {
  TRepayParams expected;
  ResetRepaySettings(expected);
  const TRepayParams& p = inputs.IntInput().Repay;
  EXPECT_TRUE(p.RCalcIntOnRepayDates);
  EXPECT_DOUBLE_EQ(p.REachRepayment, expected.REachRepayment);
  EXPECT_EQ(p.RepayFreq, expected.RepayFreq);
  EXPECT_EQ(p.RepUnits, expected.RepUnits);
  EXPECT_DOUBLE_EQ(p.FirstRepay, expected.FirstRepay);
  EXPECT_DOUBLE_EQ(p.RepayBy, expected.RepayBy);
  EXPECT_EQ(p.RepayStyle, rpNone);
}

}  // namespace
}  // namespace zqt
