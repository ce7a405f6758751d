#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FRepay.h"
#include "app/FZopal.h"
#include "app/ZopalInputs.h"
#include "calc/IntRecords.h"
#include "calc/RateFile.h"
#include "calc/RepInt.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/forms/LookupLists.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "common/ui/DateField.h"
#include "common/ui/Dbc1.h"
#include "common/ui/NumericField.h"
#include "common/ui/adapters/QtCursorHook.h"
#include "support/CalcFixtures.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::Boxes;

// The narrative of 1000.00 at 10 % over 2005, both days counted, 365 days a year.
const char* const kYearAtTenPercent =
    "(a) Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 (days per "
    "year) percent per day over 365 days (01/01/2005 - 31/12/2005 inclusive) is $99.99.\n"
    "\n"
    "(b) The total amount owing is $1,099.99 comprising principal $1,000.00 and interest "
    "$99.99. Total interest for the period 01/01/2005 to 31/12/2005 (365 days) is $99.99. "
    "Interest continues to accumulate at $0.27 per day on $1,000.00 on and from 01/01/2006.";

constexpr int kDays365 = 3;  // "365 days/year" in _iDPY

// Answers the repayment-plan dialog once it is up: `fill` sets its controls,
// then Accept or Cancel is clicked. A dialog still open after five seconds is
// closed, so that a test never waits for a person.
void AnswerPlanDialog(const std::function<void(QDialog&)>& fill, bool accept, bool& answered) {
  QTimer::singleShot(0, [fill, accept, &answered] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    fill(*dialog);
    answered = true;
    dialog->findChild<QPushButton*>(accept ? "sbAccept" : "sbCancel")->click();
  });
  QTimer::singleShot(5000, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
}

QAction* CalcMenuItem(TFZopal& window, const QString& text) {
  for (QAction* a : window.CalcMenu()->actions())
    if (a->text() == text) return a;
  return nullptr;
}

class FZopalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetToday(SafeEncodeDate(2024, 3, 15));
    window = std::make_unique<TFZopal>();
  }
  void TearDown() override { window.reset(); }

  template <typename T>
  T* Ctl(const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  QString Memo() { return Ctl<QPlainTextEdit>("me")->toPlainText(); }
  void SetNum(const char* name, double value) { Ctl<TNumericField>(name)->setAsFloat(value); }
  double Num(const char* name) { return Ctl<TNumericField>(name)->AsFloat(); }
  void SetDate(const char* name, QDate date) {
    Ctl<TDateField>(name)->setDate(SafeEncodeDate(date.year(), date.month(), date.day()));
  }
  QDate DateOf(const char* name) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(Ctl<TDateField>(name)->Date()));
  }
  bool Changed() { return window->Inputs().Changed(); }
  void Calculate() { Ctl<QToolButton>("tbRecalc")->click(); }

  // Enters the inputs of the one-year example on the Daily tab.
  void EnterYearAtTenPercent(QDate first = QDate(2005, 1, 1), QDate last = QDate(2005, 12, 31)) {
    SetNum("edPrincipal", 1000);
    SetNum("edIRate", 10);
    Ctl<QComboBox>("_iIntStyle")->setCurrentIndex(rsSingleRate);
    Ctl<QComboBox>("_iCompound")->setCurrentIndex(csNo);
    Ctl<QComboBox>("_iDPY")->setCurrentIndex(kDays365);
    Ctl<QCheckBox>("cbFirstDay")->setChecked(true);
    Ctl<QCheckBox>("cbLastDay")->setChecked(true);
    // The Last day first, so that no step on the way leaves the dates reversed.
    SetDate("cmbDTo", last);
    SetDate("cmbdfrom", first);
  }

  static std::string WriteRates(double defaultRate, const std::string& menu) {
    return test::WriteTestRates({InterestTier{SafeEncodeDate(2000, 1, 1), 10.0, ""}}, defaultRate, rrFloating,
                                menu);
  }

  bool HasPaymentLines() {
    for (const TIntLine* l = window->Engine().Lines.First(); l; l = l->Next)
      if (l->Flags & lfPayment) return true;
    return false;
  }

  std::unique_ptr<TFZopal> window;
};

TEST_F(FZopalTest, OpensOnDailyWithItsInstructionsAndTheChangedFlag) {
  EXPECT_EQ(Ctl<QTabWidget>("pc1")->currentIndex(), kDailyPage);
  EXPECT_EQ(Memo(),
            "Interest is calculated daily with optional compounding.\n\n1. Click [Calculate]\n"
            "2. Click [Report] or down arrow to select output destination.");
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Ctl<QToolButton>("lsbIntRate")->text(), "No Rate Selected");
  EXPECT_EQ(Ctl<QToolButton>("tbRecalc")->menu(), window->CalcMenu());
}

TEST_F(FZopalTest, OneYearAtTenPercentShowsTheLetteredNarrative) {
  EnterYearAtTenPercent();
  SetNum("edPrincipal", 1000);  // an input changed since
  ASSERT_TRUE(Changed());
  Calculate();
  EXPECT_EQ(Memo(), kYearAtTenPercent);
  EXPECT_FALSE(Changed());
  const TIntInput& in = window->Inputs().IntInput();
  EXPECT_DOUBLE_EQ(in.StartPrincipal, 1000);
  EXPECT_DOUBLE_EQ(in.SingleIntRate, 0.1);
  EXPECT_EQ(in.DPY, yd365);
  EXPECT_FALSE(in.FreqMode);
  EXPECT_EQ(in.Repay.RepayStyle, rpNone);
}

TEST_F(FZopalTest, F9RecalculatesFromAnyControl) {
  EnterYearAtTenPercent();
  SetNum("edIRate", 10);
  window->Inputs().ClearOutputs();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* field = Ctl<TNumericField>("edPrincipal");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_F9);
  EXPECT_EQ(Memo(), kYearAtTenPercent);
  EXPECT_FALSE(Changed());
}

struct DateOrderCase {
  QDate first;
  QDate last;
  bool swapped;
};

void PrintTo(const DateOrderCase& c, std::ostream* os) {
  test::PrintFields(os, c.first.toString(Qt::ISODate).toStdString(),
                    c.last.toString(Qt::ISODate).toStdString(), c.swapped);
}

class FZopalDateOrderTest : public FZopalTest, public ::testing::WithParamInterface<DateOrderCase> {};

TEST_P(FZopalDateOrderTest, ReversedDatesAreSwappedWithTheMessage) {
  const DateOrderCase& c = GetParam();
  SetNum("edPrincipal", 1000);
  SetNum("edIRate", 10);
  Ctl<QComboBox>("_iDPY")->setCurrentIndex(kDays365);
  Ctl<QCheckBox>("cbFirstDay")->setChecked(true);
  Ctl<QCheckBox>("cbLastDay")->setChecked(true);
  SetDate("cmbDTo", c.last);
  SetDate("cmbdfrom", c.first);
  if (c.swapped) Boxes().Expect(MsgDlgType::Information, "swapped", mrOk);
  Calculate();
  if (c.swapped) {
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text,
              "First day and Last day have been swapped\r\nbecause they were reversed.");
  }
  EXPECT_EQ(DateOf("cmbdfrom"), c.swapped ? c.last : c.first);
  EXPECT_EQ(DateOf("cmbDTo"), c.swapped ? c.first : c.last);
  EXPECT_EQ(Memo(), kYearAtTenPercent);
}

INSTANTIATE_TEST_SUITE_P(Orders, FZopalDateOrderTest,
                         ::testing::Values(DateOrderCase{QDate(2005, 1, 1), QDate(2005, 12, 31), false},
                                           DateOrderCase{QDate(2005, 12, 31), QDate(2005, 1, 1), true}),
                         [](const auto& row) {
                           return std::string(row.param.swapped ? "swapped" : "in_order");
                         });

TEST_F(FZopalTest, EqualDatesAreNeitherSwappedNorReported) {
  SetDate("cmbDTo", QDate(2005, 6, 1));
  SetDate("cmbdfrom", QDate(2005, 6, 1));
  SetNum("edPrincipal", 365);
  Calculate();  // an unexpected box would fail the test
  EXPECT_TRUE(Boxes().Shown().empty());
  EXPECT_NE(Memo().indexOf("over 1 day (01/06/2005)"), -1) << Memo().toStdString();
}

struct RateStyleCase {
  int style;
  double adjust;
  std::uint8_t kind;
  bool adjustShown;
  const char* rateText;  // as the narrative states it
};

void PrintTo(const RateStyleCase& c, std::ostream* os) {
  test::PrintFields(os, c.style, c.adjust, c.kind, c.adjustShown, c.rateText);
}

class FZopalRateStyleTest : public FZopalTest, public ::testing::WithParamInterface<RateStyleCase> {};

TEST_P(FZopalRateStyleTest, AdjustmentIsAddedOnlyForAdjFileRate) {
  const RateStyleCase& c = GetParam();
  window->Inputs().SetCurrentRateFile(LoadRateFile(WriteRates(10, "Test rates"), ""));
  ASSERT_NE(window->Inputs().CurrentRateFile(), nullptr);
  EXPECT_EQ(Ctl<QToolButton>("lsbIntRate")->text(), "Test rates");
  EnterYearAtTenPercent();
  SetNum("edIRate", 7);
  Ctl<QComboBox>("_iIntStyle")->setCurrentIndex(c.style);
  SetNum("edFileAdj", c.adjust);
  EXPECT_EQ(!Ctl<TNumericField>("edFileAdj")->isHidden(), c.adjustShown);
  EXPECT_EQ(!Ctl<QLabel>("laFileAdj")->isHidden(), c.adjustShown);
  EXPECT_EQ(Ctl<QStackedWidget>("nbIrate")->currentIndex(),
            c.style == rsSingleRate ? kRateSinglePage : kRateMultiplePage);

  window->Inputs().GatherInputs();
  const TIntInput& in = window->Inputs().IntInput();
  EXPECT_EQ(in.RateStyle, c.style);
  EXPECT_EQ(in.RateAdjust.kind, c.kind);
  EXPECT_DOUBLE_EQ(in.RateAdjust.amount, c.adjust);
  EXPECT_EQ(in.IntRateFilename, window->Inputs().CurrentRateFile()->header.fileName);

  Calculate();
  EXPECT_NE(Memo().indexOf(QString::fromUtf8(c.rateText)), -1) << Memo().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FZopalRateStyleTest,
    ::testing::Values(RateStyleCase{rsAdjFileRate, 1.5, raAdd, true, "at 11.5% per annum"},
                      RateStyleCase{rsFileRate, 1.5, raNone, false, "at 10% per annum"},
                      RateStyleCase{rsSingleRate, 1.5, raNone, false, "at 7% per annum"}),
    [](const auto& row) { return test::CaseName(row.param.rateText); });

TEST_F(FZopalTest, FileRateWithoutAFileShowsOnlyTheEngineMessage) {
  EnterYearAtTenPercent();
  Ctl<QComboBox>("_iIntStyle")->setCurrentIndex(rsFileRate);
  Boxes().Expect(MsgDlgType::Warning, "No Rate Selected", mrOk);
  Calculate();
  EXPECT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_FALSE(Changed());
}

struct FrequencyCase {
  int frequency;
  bool unitsShown;
  const char* caption;
};

void PrintTo(const FrequencyCase& c, std::ostream* os) {
  test::PrintFields(os, c.frequency, c.unitsShown, c.caption);
}

class FZopalFrequencyTest : public FZopalTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(FZopalFrequencyTest, UnitsPageFollowsTheFrequencyWithoutCalculating) {
  const FrequencyCase& c = GetParam();
  Ctl<QTabWidget>("pc1")->setCurrentIndex(kOtherPage);
  const QString instructions = Memo();
  struct Side {
    const char* list;
    const char* book;
    const char* label;
  };
  for (const Side& s : {Side{"_iIntFreq", "nbInt", "laIntDays"}, Side{"_iComFreq", "nbCom", "laComDays"}}) {
    SCOPED_TRACE(s.list);
    QComboBox* list = Ctl<QComboBox>(s.list);
    // Start from a frequency with units, so that the caption has a known value.
    list->setCurrentIndex(c.frequency == 2 ? 3 : 2);
    const QString before = Ctl<QLabel>(s.label)->text();
    window->Inputs().SetChanged(false);
    list->setCurrentIndex(c.frequency);
    QStackedWidget* book = Ctl<QStackedWidget>(s.book);
    EXPECT_EQ(book->currentIndex(), c.unitsShown ? kUnitsDaysPage : kUnitsNonePage);
    EXPECT_EQ(Ctl<QLabel>(s.label)->text(), c.unitsShown ? QString(c.caption) : before);
    EXPECT_TRUE(Changed());
    EXPECT_EQ(Memo(), instructions);
  }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, FZopalFrequencyTest,
                         ::testing::Values(FrequencyCase{0, false, ""}, FrequencyCase{1, true, "Days"},
                                           FrequencyCase{2, true, "Weeks"}, FrequencyCase{3, true, "Months"},
                                           FrequencyCase{4, true, "Years"}, FrequencyCase{5, false, ""},
                                           FrequencyCase{6, false, ""}, FrequencyCase{7, false, ""},
                                           FrequencyCase{8, false, ""}, FrequencyCase{9, false, ""},
                                           FrequencyCase{10, false, ""}),
                         [](const auto& row) { return test::CaseName("frequency", row.param.frequency); });

TEST_F(FZopalTest, HiddenUnitsStillGoIntoTheRecord) {
  Ctl<QTabWidget>("pc1")->setCurrentIndex(kOtherPage);
  Ctl<QComboBox>("_iIntFreq")->setCurrentIndex(3);
  SetNum("edIntDays", 4);
  SetDate("edIntSynch", QDate(2005, 2, 28));
  Ctl<QComboBox>("_iIntFreq")->setCurrentIndex(5);  // "End of Calendar Month(s)"
  ASSERT_EQ(Ctl<QStackedWidget>("nbInt")->currentIndex(), kUnitsNonePage);
  Ctl<QComboBox>("_iComFreq")->setCurrentIndex(9);
  SetNum("edComDays", 2);
  Ctl<QCheckBox>("cbAlwaysFirstDay")->setChecked(true);
  window->Inputs().GatherInputs();
  const TIntInput& in = window->Inputs().IntInput();
  EXPECT_TRUE(in.FreqMode);
  EXPECT_EQ(in.IntFreq, 5);
  EXPECT_EQ(in.IntUnits, 4);
  EXPECT_DOUBLE_EQ(in.IntSynchDate, SafeEncodeDate(2005, 2, 28));
  EXPECT_EQ(in.ComFreq, 9);
  EXPECT_EQ(in.ComUnits, 2);
  EXPECT_TRUE(in.IntAlwaysStartdate);
  EXPECT_FALSE(in.IntAlwaysEndDate);
  EXPECT_FALSE(in.ComAlwaysStartdate);
  EXPECT_FALSE(in.ComAlwaysEndDate);
}

TEST_F(FZopalTest, OtherTabCalculatesOnlyWhenAsked) {
  Ctl<QComboBox>("_iDPY")->setCurrentIndex(kDays365);
  Ctl<QTabWidget>("pc1")->setCurrentIndex(kOtherPage);
  EXPECT_EQ(Memo(),
            "Use this method when you need to specify\nperiodic timing of interest and/or "
            "compound interest.\n\n1. Click [Calculate]\n2. Click [Report] or down arrow to "
            "select output destination.");
  EXPECT_TRUE(Changed());
  SetDate("cmbDTo", QDate(2005, 12, 31));
  SetDate("cmbdfrom", QDate(2005, 1, 1));
  SetNum("edPrincipal", 1000);
  Ctl<QComboBox>("_iIntFreq")->setCurrentIndex(4);  // "Year(s) apart"
  SetNum("edIntDays", 1);
  SetDate("edIntSynch", QDate(2005, 12, 31));
  EXPECT_TRUE(Memo().startsWith("Use this method"));
  Calculate();
  EXPECT_TRUE(window->Inputs().IntInput().FreqMode);
  EXPECT_NE(Memo().indexOf("over 365 days (01/01/2005 - 31/12/2005 inclusive) is $99.99."), -1)
      << Memo().toStdString();
}

struct ChangeCase {
  const char* name;
  void (*change)(QWidget*);
};

void PrintTo(const ChangeCase& c, std::ostream* os) { test::PrintFields(os, c.name); }

class FZopalChangeTest : public FZopalTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FZopalChangeTest, AnInputChangeSetsTheFlag) {
  Calculate();
  ASSERT_FALSE(Changed());
  QWidget* control = window->findChild<QWidget*>(GetParam().name);
  ASSERT_NE(control, nullptr);
  GetParam().change(control);
  EXPECT_TRUE(Changed());
}

void StepNumber(QWidget* w) {
  auto* f = static_cast<TNumericField*>(w);
  f->setAsFloat(f->AsFloat() + 1);
}
void StepDate(QWidget* w) {
  auto* f = static_cast<TDateField*>(w);
  f->setDate(f->Date() > 0 ? f->Date() - 1 : SafeEncodeDate(2005, 1, 1));
}
void Toggle(QWidget* w) { static_cast<QCheckBox*>(w)->toggle(); }
void NextItem(QWidget* w) {
  auto* c = static_cast<QComboBox*>(w);
  c->setCurrentIndex(c->currentIndex() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FZopalChangeTest,
    ::testing::Values(ChangeCase{"edPrincipal", StepNumber}, ChangeCase{"edIRate", StepNumber},
                      ChangeCase{"edFileAdj", StepNumber}, ChangeCase{"cmbdfrom", StepDate},
                      ChangeCase{"cmbDTo", StepDate}, ChangeCase{"edIntSynch", StepDate},
                      ChangeCase{"edComSynch", StepDate}, ChangeCase{"edIntDays", StepNumber},
                      ChangeCase{"edComDays", StepNumber}, ChangeCase{"cbAlwaysFirstDay", Toggle},
                      ChangeCase{"cbAlwaysLastDay", Toggle}, ChangeCase{"_iIntFreq", NextItem},
                      ChangeCase{"_iComFreq", NextItem}, ChangeCase{"_iIntStyle", NextItem}),
    test::TestNames());

TEST_F(FZopalTest, ChoosingARateFileCountsAsAChange) {
  Calculate();
  ASSERT_FALSE(Changed());
  window->Inputs().SetCurrentRateFile(LoadRateFile(WriteRates(8, "Eight"), ""));
  EXPECT_TRUE(Changed());
  window->Inputs().SetCurrentRateFile(nullptr);
  EXPECT_EQ(Ctl<QToolButton>("lsbIntRate")->text(), "No Rate Selected");
}

TEST_F(FZopalTest, DailyChoicesRecalculateAtOnce) {
  EnterYearAtTenPercent();
  Ctl<QComboBox>("_iDPY")->setCurrentIndex(4);  // "360 days/year"
  EXPECT_NE(Memo().indexOf("÷ 360 (days per year)"), -1) << Memo().toStdString();
  EXPECT_FALSE(Changed());
  Ctl<QComboBox>("_iCompound")->setCurrentIndex(csRounded);
  EXPECT_NE(Memo().indexOf("because of daily compounding of interest"), -1);
  EXPECT_NE(Memo().indexOf("adjusted for interest being rounded each day to whole cents"), -1);
  Ctl<QComboBox>("_iCompound")->setCurrentIndex(csNotRounded);
  EXPECT_NE(Memo().indexOf("because of daily compounding of interest"), -1);
  EXPECT_EQ(Memo().indexOf("rounded each day"), -1);
}

TEST_F(FZopalTest, ClearInputsShowsInterestOnNoPrincipalAndLeavesTheFlagSet) {
  EnterYearAtTenPercent();
  SetNum("edPrincipal", 5000);
  Ctl<QCheckBox>("cbFirstDay")->setChecked(false);
  Ctl<QComboBox>("_iIntStyle")->setCurrentIndex(rsAdjFileRate);
  Ctl<QCheckBox>("cbAlwaysLastDay")->setChecked(false);
  Ctl<QCheckBox>("cbAlwaysFirstDay")->setChecked(true);
  Ctl<QComboBox>("_iComFreq")->setCurrentIndex(3);
  SetDate("edComSynch", QDate(2005, 3, 1));

  QAction* clear = CalcMenuItem(*window, "&Clear Inputs");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->shortcut(), QKeySequence("Ctrl+N"));
  clear->trigger();

  EXPECT_DOUBLE_EQ(Num("edPrincipal"), 0);
  EXPECT_EQ(DateOf("cmbdfrom"), QDate(2024, 3, 8));
  EXPECT_EQ(DateOf("cmbDTo"), QDate(2024, 3, 15));
  EXPECT_EQ(Ctl<QComboBox>("_iIntStyle")->currentIndex(), rsSingleRate);
  EXPECT_DOUBLE_EQ(Num("edIRate"), 10);
  EXPECT_TRUE(Ctl<QCheckBox>("cbFirstDay")->isChecked());
  EXPECT_FALSE(Ctl<QCheckBox>("cbLastDay")->isChecked());
  EXPECT_EQ(Ctl<QComboBox>("_iIntFreq")->currentIndex(), 3);
  EXPECT_EQ(Num("edIntDays"), 1);
  EXPECT_EQ(Ctl<QComboBox>("_iComFreq")->currentIndex(), 0);
  EXPECT_EQ(Num("edComDays"), 1);
  EXPECT_FALSE(Ctl<QCheckBox>("cbAlwaysFirstDay")->isChecked());
  EXPECT_TRUE(Ctl<QCheckBox>("cbAlwaysLastDay")->isChecked());
  EXPECT_TRUE(Ctl<TNumericField>("edFileAdj")->isHidden());
  // The synchronising dates are "none".
  window->Inputs().GatherInputs();
  EXPECT_DOUBLE_EQ(window->Inputs().IntInput().IntSynchDate, 0);
  EXPECT_DOUBLE_EQ(window->Inputs().IntInput().ComSynchDate, 0);

  EXPECT_TRUE(Memo().startsWith("(a) Interest on $0.00 (principal) at 10% per annum"))
      << Memo().toStdString();
  EXPECT_NE(Memo().indexOf("over 7 days (08/03/2024 - 14/03/2024 inclusive) is $0.00."), -1)
      << Memo().toStdString();
  EXPECT_TRUE(Changed());
}

TEST_F(FZopalTest, ClearSettingsButtonClearsToo) {
  SetNum("edPrincipal", 250);
  Ctl<QToolButton>("sbClr")->click();
  EXPECT_DOUBLE_EQ(Num("edPrincipal"), 0);
  EXPECT_TRUE(Memo().startsWith("(a) Interest on $0.00"));
}

TEST_F(FZopalTest, PlainCalculateAfterARepaymentPlanRunsWithoutThePlan) {
  EnterYearAtTenPercent();
  Calculate();
  ASSERT_EQ(Memo(), kYearAtTenPercent);

  QAction* plan = CalcMenuItem(*window, "&Repayment Plan...");
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->isEnabled());
  bool answered = false;
  AnswerPlanDialog(
      [](QDialog& d) {
        d.findChild<TDbc1*>("dbcStyle")->setValue(rpFindEnd);
        d.findChild<TNumericField*>("edEachRepayment")->setAsFloat(300);
        d.findChild<TDbc1*>("dbcRepayFreq")->setValue(fqNMonth);
        d.findChild<TNumericField*>("edUnits")->setAsFloat(1);
        d.findChild<TDateField*>("edFirstRepay")->setDate(SafeEncodeDate(2005, 1, 15));
        d.findChild<TNumericField*>("edReduceToAmt")->setAsFloat(0);
      },
      true, answered);
  Boxes().Expect(MsgDlgType::Information, "must first apply interest on every repayment date", mrOk);
  plan->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(window->Inputs().IntInput().Repay.RepayStyle, rpFindEnd);
  EXPECT_TRUE(HasPaymentLines());
  EXPECT_NE(Memo().indexOf("Payment $300.00"), -1) << Memo().toStdString();

  Calculate();
  EXPECT_EQ(window->Inputs().IntInput().Repay.RepayStyle, rpNone);
  EXPECT_FALSE(HasPaymentLines());
  EXPECT_EQ(Memo(), kYearAtTenPercent);
}

TEST_F(FZopalTest, CancelledRepaymentPlanLeavesTheResults) {
  EnterYearAtTenPercent();
  Calculate();
  bool answered = false;
  AnswerPlanDialog([](QDialog& d) { d.findChild<TDbc1*>("dbcStyle")->setValue(rpFindAmount); }, false,
                   answered);
  CalcMenuItem(*window, "&Repayment Plan...")->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(window->Inputs().IntInput().Repay.RepayStyle, rpNone);
  EXPECT_EQ(Memo(), kYearAtTenPercent);
}

// ---- Dates the window cannot read ----

struct UnreadableDateCase {
  const char* name;
  bool otherTab;
  const char* field;
  const char* keys;  // typed into the emptied field; empty: the field is left empty
  const char* message;
};

void PrintTo(const UnreadableDateCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.otherTab, c.field, c.keys, c.message);
}

class FZopalUnreadableDateTest : public FZopalTest,
                                 public ::testing::WithParamInterface<UnreadableDateCase> {};

TEST_P(FZopalUnreadableDateTest, CalculateRefusesNamingTheFieldAndClearsTheResult) {
  const UnreadableDateCase& c = GetParam();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  if (c.otherTab) {
    Ctl<QTabWidget>("pc1")->setCurrentIndex(kOtherPage);
    Ctl<QComboBox>("_iIntFreq")->setCurrentIndex(3);  // "Month(s) apart": the date is shown
  }
  EnterYearAtTenPercent();
  Calculate();
  ASSERT_NE(Memo().indexOf("The total amount owing is"), -1) << Memo().toStdString();

  auto* field = Ctl<TDateField>(c.field);
  field->clear();
  field->home(false);
  QTest::keyClicks(field, c.keys);
  ASSERT_FALSE(field->HasValidDate() && field->Date() != 0) << field->text().toStdString();
  Ctl<QWidget>("edPrincipal")->setFocus();
  Boxes().Expect(MsgDlgType::Warning, c.message, mrOk);
  Calculate();

  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, c.message);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(Memo(), "");
  EXPECT_EQ(window->Engine().Lines.Count(), 0);
  EXPECT_TRUE(Changed());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FZopalUnreadableDateTest,
    ::testing::Values(UnreadableDateCase{"day that does not exist", false, "cmbdfrom", "31022025",
                                         "First day is not a valid date."},
                      UnreadableDateCase{"short year the mask leaves open", false, "cmbDTo", "1/7/24",
                                         "Last day is not a valid date."},
                      UnreadableDateCase{"empty first day", false, "cmbdfrom", "",
                                         "First day is not a valid date."},
                      UnreadableDateCase{"interest date cut short", true, "edIntSynch", "3112",
                                         "Apply Interest date is not a valid date."}),
    test::TestNames());

TEST_F(FZopalTest, AnEmptySynchronisingDateStaysAllowed) {
  Ctl<QTabWidget>("pc1")->setCurrentIndex(kOtherPage);
  Ctl<QComboBox>("_iIntFreq")->setCurrentIndex(3);
  Ctl<QComboBox>("_iComFreq")->setCurrentIndex(3);
  EnterYearAtTenPercent();
  Ctl<TDateField>("edIntSynch")->clear();
  Ctl<TDateField>("edComSynch")->clear();
  Calculate();  // an unexpected box would fail the test
  EXPECT_NE(Memo().indexOf("The total amount owing is"), -1) << Memo().toStdString();
  EXPECT_FALSE(Changed());
}

// ---- The busy cursor ----

TEST_F(FZopalTest, EveryCalculationRunsUnderTheBusyCursor) {
  // The cursor stack's screen as Qt shows it: the application's override cursor.
  InstallQtCursorHook();
  std::vector<Qt::CursorShape> whileShowing;
  QObject::connect(Ctl<QPlainTextEdit>("me"), &QPlainTextEdit::textChanged, window.get(),
                   [this, &whileShowing] {
                     if (Memo().isEmpty()) return;  // the previous result cleared
                     const QCursor* c = QApplication::overrideCursor();
                     whileShowing.push_back(c ? c->shape() : Qt::ArrowCursor);
                   });
  EnterYearAtTenPercent();
  whileShowing.clear();
  Calculate();
  ASSERT_EQ(Memo(), kYearAtTenPercent);
  ASSERT_FALSE(whileShowing.empty());
  for (Qt::CursorShape shape : whileShowing) EXPECT_EQ(shape, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A calculation the engine refuses shows its message with the ordinary
  // cursor, and the busy cursor goes when it ends.
  Ctl<QComboBox>("_iIntStyle")->setCurrentIndex(rsFileRate);
  Boxes().Expect(MsgDlgType::Warning, "No Rate Selected", mrOk);
  Calculate();
  EXPECT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  SetCursorHook(nullptr);
}

// ---- Repayment plan defaults ----

TEST_F(FZopalTest, TheRepaymentPlanOpensOnTheDefaultsWithInterestOnPaymentDays) {
  // 1,000.00 at 10 % from today, repaid by the default day.
  SetNum("edPrincipal", 1000);
  SetNum("edIRate", 10);
  Ctl<QComboBox>("_iDPY")->setCurrentIndex(kDays365);
  SetDate("cmbDTo", QDate(2024, 7, 5));
  SetDate("cmbdfrom", QDate(2024, 3, 15));
  struct Shown {
    QString amount, units, first, by;
    int frequency = -1;
  } shown;
  bool answered = false;
  AnswerPlanDialog(
      [&shown](QDialog& d) {
        shown.amount = d.findChild<TNumericField*>("edEachRepayment")->text();
        shown.frequency = static_cast<int>(d.findChild<TDbc1*>("dbcRepayFreq")->Value());
        shown.units = d.findChild<TNumericField*>("edUnits")->text();
        shown.first = d.findChild<TDateField*>("edFirstRepay")->text();
        shown.by = d.findChild<TDateField*>("edRepayBy")->text();
        d.findChild<TDbc1*>("dbcStyle")->setValue(rpFindAmount);
      },
      true, answered);
  Boxes().Expect(MsgDlgType::Information, "must first apply interest on every repayment date", mrOk);
  CalcMenuItem(*window, "&Repayment Plan...")->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(shown.amount, "$100.00");
  EXPECT_EQ(shown.frequency, fqNWeek);
  EXPECT_EQ(shown.units, "2");
  EXPECT_EQ(shown.first, "22/03/2024");  // a week after today
  EXPECT_EQ(shown.by, "05/07/2024");     // sixteen weeks after today

  const TRepayParams& plan = window->Inputs().IntInput().Repay;
  EXPECT_EQ(plan.RepayStyle, rpFindAmount);
  EXPECT_TRUE(plan.RCalcIntOnRepayDates);
  // Interest is worked out on every payment day: each payment line follows an
  // interest line of the same day.
  int payments = 0;
  for (const TIntLine* l = window->Engine().Lines.First(); l; l = l->Next) {
    if (!(l->Flags & lfPayment)) continue;
    ++payments;
    bool interestThatDay = false;
    for (const TIntLine* i = window->Engine().Lines.First(); i != l; i = i->Next)
      if (i->Day == l->Day && !(i->Flags & lfPayment) && i->Days > 0) interestThatDay = true;
    EXPECT_TRUE(interestThatDay) << "payment line " << l->LineNo;
  }
  EXPECT_GE(payments, 8);  // fortnightly for sixteen weeks
}

// ---- Placement ----

// The window opens centred on the screen and wholly on it, at its own size
// and at one Qt leaves to the desktop's placement (over eight-ninths of the
// screen); shown again later, it stays where the user put it.
TEST_F(FZopalTest, OpensCentredAndWhollyOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize designed = window->size();
  for (const QSize& size : {designed, QSize(area.width() - 10, area.height() - 10)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    window = std::make_unique<TFZopal>();
    window->resize(size);
    window->show();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.left() - area.left(), (area.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top() - area.top(), (area.height() - frame.height()) / 2);
  }
  window->move(area.topLeft() + QPoint(7, 9));
  window->hide();
  window->show();
  EXPECT_EQ(window->frameGeometry().topLeft(), area.topLeft() + QPoint(7, 9));
}

// ---- Frequency captions ----

struct QuarterCaptionCase {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
  const char* quarters;  // the expected caption of "End of" the quarters; null: the locale's own
};

void PrintTo(const QuarterCaptionCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.quarters); }

class FZopalQuarterCaptionTest : public FZopalTest,
                                 public ::testing::WithParamInterface<QuarterCaptionCase> {};

TEST_P(FZopalQuarterCaptionTest, WindowAndRepaymentPlanSpellTheMonthsAlike) {
  const QuarterCaptionCase& c = GetParam();
  StartLookupLists(QLocale(c.language, c.territory));
  window = std::make_unique<TFZopal>();
  QComboBox* interest = Ctl<QComboBox>("_iIntFreq");
  QComboBox* compounding = Ctl<QComboBox>("_iComFreq");
  ASSERT_EQ(interest->count(), 11);
  if (c.quarters) {
    EXPECT_EQ(interest->itemText(fqQuarter), c.quarters);
    EXPECT_EQ(interest->itemText(fq2Month), "End of Feb,Apr,Jun,Aug,Oct,Dec");
    EXPECT_EQ(interest->itemText(fqHalfYear), "June 30, December 31");
  }
  // The window's own captions before the month-named ones stay.
  EXPECT_EQ(interest->itemText(fqCalMonth), "End of Calendar Month(s)");

  TRepayParams params;
  TFRepInp dialog(params);
  TDbc1* repayEvery = dialog.findChild<TDbc1*>("dbcRepayFreq");
  ASSERT_NE(repayEvery, nullptr);
  repayEvery->Value();  // loads the items
  for (int ordinal = fqQuarter; ordinal <= fqFinYear; ++ordinal) {
    SCOPED_TRACE(ordinal);
    const int item = repayEvery->findData(ordinal);
    ASSERT_GE(item, 0);
    EXPECT_EQ(repayEvery->itemText(item), interest->itemText(ordinal));
    EXPECT_EQ(compounding->itemText(ordinal), interest->itemText(ordinal));
  }
  ResetLookupLists();
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FZopalQuarterCaptionTest,
    ::testing::Values(QuarterCaptionCase{"Australian English", QLocale::English, QLocale::Australia,
                                         "End of Mar,Jun,Sep,Dec"},
                      QuarterCaptionCase{"British English", QLocale::English, QLocale::UnitedKingdom,
                                         "End of Mar,Jun,Sep,Dec"},
                      QuarterCaptionCase{"American English", QLocale::English, QLocale::UnitedStates,
                                         "End of Mar,Jun,Sep,Dec"},
                      QuarterCaptionCase{"German", QLocale::German, QLocale::Germany, nullptr}),
    test::TestNames());

}  // namespace
}  // namespace zqt
