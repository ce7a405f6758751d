#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/FRepay.h"
#include "app/RepayPlan.h"
#include "calc/IntRecords.h"
#include "common/dates/Dates.h"
#include "common/text/Messages.h"
#include "common/ui/DateField.h"
#include "common/ui/Dbc1.h"
#include "common/ui/NumericField.h"
#include "support/ScriptedMessages.h"

namespace zqt {
namespace {

using test::Boxes;

TRepayParams SampleParams() {
  TRepayParams p;
  p.FirstRepay = SafeEncodeDate(2024, 3, 22);
  p.RepayBy = SafeEncodeDate(2024, 7, 5);
  p.RepayStyle = rpNone;
  p.REachRepayment = 100.0;
  p.RepayFreq = fqNWeek;
  p.RepUnits = 2;
  p.ReduceToAmt = 0;
  p.RCalcIntOnRepayDates = true;
  p.RCalcComOnRepayDates = false;
  p.RepayFirstDay = 45001;
  p.RepayLastDay = 45100;
  return p;
}

// ---- The decisions, without a window ----

TEST(RepayPlanTest, EachControlIsBoundToItsFieldWithItsWidthInGatheringOrder) {
  struct Expected {
    const char* control;
    int width;
    std::function<bool(const TRepayParams&)> changed;  // the field the binding writes
  };
  const Expected expected[] = {
      {"edEachRepayment", 8, [](const TRepayParams& p) { return p.REachRepayment != 100.0; }},
      {"dbcStyle", 1, [](const TRepayParams& p) { return p.RepayStyle != rpNone; }},
      {"dbcRepayFreq", 1, [](const TRepayParams& p) { return p.RepayFreq != fqNWeek; }},
      {"edUnits", 4, [](const TRepayParams& p) { return p.RepUnits != 2; }},
      {"edFirstRepay", 8, [](const TRepayParams& p) { return p.FirstRepay != SampleParams().FirstRepay; }},
      {"edReduceToAmt", 8, [](const TRepayParams& p) { return p.ReduceToAmt != 0; }},
      {"edRepayBy", 8, [](const TRepayParams& p) { return p.RepayBy != SampleParams().RepayBy; }},
  };
  TRepayPlan plan(SampleParams());
  auto bindings = plan.Bindings();
  ASSERT_EQ(bindings.size(), std::size(expected));
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    SCOPED_TRACE(expected[i].control);
    EXPECT_EQ(bindings[i].Control, expected[i].control);
    EXPECT_EQ(bindings[i].Field.Width(), expected[i].width);
    // Writing through the binding changes its own field and no other.
    TRepayPlan fresh(SampleParams());
    auto freshBindings = fresh.Bindings();
    TFieldRef field = freshBindings[i].Field;
    if (field.kind() == TFieldRef::Kind::Float)
      ASSERT_TRUE(field.WriteFloat(12345.0));
    else
      ASSERT_TRUE(field.WriteInt(7));
    for (std::size_t j = 0; j < bindings.size(); ++j)
      EXPECT_EQ(expected[j].changed(fresh.Params()), i == j) << expected[j].control;
    EXPECT_TRUE(fresh.Params().RCalcIntOnRepayDates);
    EXPECT_FALSE(fresh.Params().RCalcComOnRepayDates);
  }
}

TEST(RepayPlanTest, LayoutShowsThePageOfTheStyleAndTheUnitsOfCountedFrequencies) {
  struct Case {
    std::uint8_t style;
    std::uint8_t frequency;
    int page;
    bool unitsVisible;
    const char* caption;
  };
  const Case cases[] = {
      {rpNone, fqNDay, rppNone, true, "Days"},
      {rpFindAmount, fqNWeek, rppWhatRate, true, "Weeks"},
      {rpFindEnd, fqNMonth, rppHowLong, true, "Months"},
      {rpNone, fqNYear, rppNone, true, "Years"},
      {rpFindAmount, fqCalMonth, rppWhatRate, false, ""},
      {rpFindEnd, fqNone, rppHowLong, false, ""},
      {rpNone, fqEndApril, rppNone, false, ""},
      {7, fqNWeek, rppNone, true, "Weeks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.frequency));
    const TRepayPlanLayout layout = TRepayPlan::Layout(c.style, c.frequency);
    EXPECT_EQ(layout.Page, c.page);
    EXPECT_EQ(layout.UnitsVisible, c.unitsVisible);
    EXPECT_EQ(layout.UnitsCaption, c.caption);
  }
}

// ---- The dialog ----

class FRepayTest : public ::testing::Test {
 protected:
  template <class W>
  W* Control(TFRepInp& dialog, const char* name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  TDbc1* Style(TFRepInp& d) { return Control<TDbc1>(d, "dbcStyle"); }
  TDbc1* Freq(TFRepInp& d) { return Control<TDbc1>(d, "dbcRepayFreq"); }
  TNumericField* Units(TFRepInp& d) { return Control<TNumericField>(d, "edUnits"); }
  QStackedWidget* Pages(TFRepInp& d) { return Control<QStackedWidget>(d, "nb0"); }
};

TEST_F(FRepayTest, OpensAsTheFixedDialogWithoutTitleBarButtons) {
  TFRepInp dialog(SampleParams());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Repayment Plan");
  EXPECT_EQ(dialog.size(), QSize(327, 231));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
  EXPECT_EQ(Control<QPushButton>(dialog, "sbAccept")->text().toStdString(), "Accept");
  EXPECT_EQ(Control<QPushButton>(dialog, "sbCancel")->text().toStdString(), "Cancel");
  EXPECT_EQ(Pages(dialog)->count(), 3);
  EXPECT_EQ(Freq(dialog)->toolTip().toStdString(), "Interest frequency");
  EXPECT_EQ(Freq(dialog)->statusTip().toStdString(), "How often and when should interest be calculated?");
  EXPECT_EQ(Units(dialog)->toolTip().toStdString(), "Number between calculations");
}

TEST_F(FRepayTest, ShowsTheSettingsInItsControls) {
  TRepayParams p = SampleParams();
  p.RepayStyle = rpFindEnd;
  p.REachRepayment = 250.5;
  p.ReduceToAmt = 1000;
  p.RepayFreq = fqNMonth;
  p.RepUnits = 3;
  TFRepInp dialog(p);
  EXPECT_EQ(Style(dialog)->currentText().toStdString(), "How long to repay at a particular rate?");
  EXPECT_EQ(Pages(dialog)->currentIndex(), rppHowLong);
  EXPECT_EQ(Pages(dialog)->currentWidget()->accessibleName().toStdString(), "How Long?");
  EXPECT_EQ(Freq(dialog)->Value(), fqNMonth);
  EXPECT_EQ(Units(dialog)->AsInteger(), 3);
  EXPECT_EQ(Control<QLabel>(dialog, "laUnits")->text().toStdString(), "Months");
  EXPECT_EQ(Control<TNumericField>(dialog, "edEachRepayment")->text().toStdString(), "$250.50");
  EXPECT_EQ(Control<TNumericField>(dialog, "edReduceToAmt")->text().toStdString(), "$1,000.00");
  EXPECT_EQ(Control<TDateField>(dialog, "edFirstRepay")->text().toStdString(), "22/03/2024");
  EXPECT_EQ(Control<TDateField>(dialog, "edRepayBy")->text().toStdString(), "05/07/2024");
}

TEST_F(FRepayTest, TheEmptyStyleIsOfferedAndKept) {
  struct Case {
    const char* what;
    std::uint8_t opened;
    int chosenIndex;  // -1: the user leaves the list alone
    std::uint8_t stored;
  };
  const Case cases[] = {
      {"opened without a plan and accepted", rpNone, -1, rpNone},
      {"plan switched off by choosing the empty item", rpFindAmount, 0, rpNone},
      {"plan chosen", rpNone, 1, rpFindAmount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRepayParams p = SampleParams();
    p.RepayStyle = c.opened;
    TFRepInp dialog(p);
    EXPECT_EQ(Style(dialog)->count(), 3);
    if (c.chosenIndex >= 0) Style(dialog)->setCurrentIndex(c.chosenIndex);
    dialog.accept();
    EXPECT_EQ(dialog.Params().RepayStyle, c.stored);
    EXPECT_EQ(Pages(dialog)->currentIndex(), c.stored);
  }
}

TEST_F(FRepayTest, FrequencyChoiceShowsOrHidesTheUnits) {
  TFRepInp dialog(SampleParams());
  dialog.show();
  auto* label = Control<QLabel>(dialog, "laUnits");
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(Units(dialog)->isVisible());
  EXPECT_EQ(label->text().toStdString(), "Weeks");
  Freq(dialog)->setValue(fqCalMonth);  // "End of each Calendar Month"
  EXPECT_FALSE(label->isVisible());
  EXPECT_FALSE(Units(dialog)->isVisible());
  Freq(dialog)->setValue(fqNDay);
  EXPECT_TRUE(Units(dialog)->isVisible());
  EXPECT_EQ(label->text().toStdString(), "Days");
}

TEST_F(FRepayTest, AcceptTakesEveryControlAndKeepsTheSettingsWithoutOne) {
  TFRepInp dialog(SampleParams());
  Style(dialog)->setCurrentIndex(2);
  Control<TNumericField>(dialog, "edEachRepayment")->setAsFloat(321.45);
  Freq(dialog)->setValue(fqNYear);
  Units(dialog)->setAsInteger(4);
  Control<TDateField>(dialog, "edFirstRepay")->setDate(SafeEncodeDate(2024, 4, 1));
  Control<TNumericField>(dialog, "edReduceToAmt")->setAsFloat(50);
  Control<TDateField>(dialog, "edRepayBy")->setDate(SafeEncodeDate(2025, 1, 31));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const TRepayParams& p = dialog.Params();
  EXPECT_EQ(p.RepayStyle, rpFindEnd);
  EXPECT_DOUBLE_EQ(p.REachRepayment, 321.45);
  EXPECT_EQ(p.RepayFreq, fqNYear);
  EXPECT_EQ(p.RepUnits, 4);
  EXPECT_EQ(p.FirstRepay, SafeEncodeDate(2024, 4, 1));
  EXPECT_DOUBLE_EQ(p.ReduceToAmt, 50);
  EXPECT_EQ(p.RepayBy, SafeEncodeDate(2025, 1, 31));
  EXPECT_TRUE(p.RCalcIntOnRepayDates);
  EXPECT_FALSE(p.RCalcComOnRepayDates);
  EXPECT_EQ(p.RepayFirstDay, 45001);
  EXPECT_EQ(p.RepayLastDay, 45100);
}

TEST_F(FRepayTest, UnitsAreKeptBetweenOneAnd9999) {
  struct Case {
    std::int32_t opened;
    std::int32_t stored;
  };
  const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {9999, 9999}, {20000, 9999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    TRepayParams p = SampleParams();
    p.RepUnits = c.opened;
    TFRepInp dialog(p);
    dialog.accept();
    EXPECT_EQ(dialog.Params().RepUnits, c.stored);
  }
}

TEST_F(FRepayTest, EditsSurviveAMessageBoxAndAnotherActivation) {
  TFRepInp dialog(SampleParams());
  dialog.show();
  auto* amount = Control<TNumericField>(dialog, "edEachRepayment");
  amount->setAsFloat(75);
  Freq(dialog)->setValue(fqNMonth);
  Boxes().Expect("elsewhere", mrOk);
  MsgInfo("A box from elsewhere");
  dialog.hide();
  dialog.show();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&dialog, &activate);
  EXPECT_DOUBLE_EQ(amount->AsFloat(), 75);
  EXPECT_EQ(Freq(dialog)->Value(), fqNMonth);
  dialog.accept();
  EXPECT_DOUBLE_EQ(dialog.Params().REachRepayment, 75);
  EXPECT_EQ(dialog.Params().RepayFreq, fqNMonth);
}

TEST_F(FRepayTest, AcceptRefusesADateItCannotReadAndKeepsAnEmptyOne) {
  struct Case {
    const char* what;
    std::uint8_t style;
    const char* field;
    const char* keys;     // typed into the emptied field
    const char* refusal;  // null: accepted
  };
  const Case cases[] = {
      {"first repayment on a day that does not exist", rpFindEnd, "edFirstRepay", "31022025",
       "First repayment is not a valid date."},
      {"repay-by date with a short year", rpFindAmount, "edRepayBy", "1/7/24",
       "Repay by date is not a valid date."},
      {"empty first repayment", rpFindEnd, "edFirstRepay", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRepayParams p = SampleParams();
    p.RepayStyle = c.style;
    TFRepInp dialog(p);
    dialog.show();
    auto* field = Control<TDateField>(dialog, c.field);
    field->clear();
    field->home(false);
    QTest::keyClicks(field, c.keys);
    if (c.refusal) Boxes().Expect(MsgDlgType::Warning, c.refusal, mrOk);
    Control<QPushButton>(dialog, "sbAccept")->click();
    if (c.refusal) {
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_TRUE(dialog.isVisible());
      ASSERT_FALSE(Boxes().Shown().empty());
      EXPECT_EQ(Boxes().Shown().back().text, c.refusal);
      // The settings are untouched until the dates read.
      EXPECT_EQ(dialog.Params().FirstRepay, SampleParams().FirstRepay);
      EXPECT_EQ(dialog.Params().RepayBy, SampleParams().RepayBy);
    } else {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Params().FirstRepay, 0);
    }
  }
}

// Runs `action` on the repayment dialog once it is open, and closes any modal
// window still open after that, so the test never waits for a person. The
// timers go with `context`, so none of them reaches a later test.
void WhenDialogOpens(QObject* context, const std::function<void(TFRepInp&)>& action) {
  QTimer::singleShot(0, context, [action] {
    if (auto* dialog = qobject_cast<TFRepInp*>(QApplication::activeModalWidget())) action(*dialog);
  });
  QTimer::singleShot(2000, context, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

TEST_F(FRepayTest, ShowRepayPlanCopiesBackOnlyOnAccept) {
  struct Case {
    const char* button;
    ModalResult result;
    std::uint8_t style;
    double amount;
  };
  const Case cases[] = {
      {"sbAccept", mrOk, rpFindEnd, 80.0},
      {"sbCancel", mrCancel, rpNone, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TRepayParams caller = SampleParams();
    QObject timers;
    WhenDialogOpens(&timers, [&c](TFRepInp& dialog) {
      dialog.findChild<TDbc1*>("dbcStyle")->setCurrentIndex(2);
      dialog.findChild<TNumericField*>("edEachRepayment")->setAsFloat(80);
      dialog.findChild<QPushButton*>(c.button)->click();
    });
    EXPECT_EQ(ShowRepayPlan(caller), c.result);
    EXPECT_EQ(caller.RepayStyle, c.style);
    EXPECT_DOUBLE_EQ(caller.REachRepayment, c.amount);
    EXPECT_EQ(caller.RepayFirstDay, 45001);
  }
}

// The help page says what each choice of the plan finds, as the solvers do:
// "What rate..." pays the debt off in whole cents and leaves Reduce to alone;
// Reduce to is the target of "How long..." only.
TEST(RepayHelpPageTest, ReduceToBelongsToHowLongOnly) {
  std::ifstream in(std::filesystem::path(ZQT_SOURCE_DIR) / "resources" / "help" / "repayment-plan.html",
                   std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string page = read.str();
  auto item = [&page](const std::string& caption) {
    const std::size_t start = page.find("<li><b>" + caption + "</b>");
    EXPECT_NE(start, std::string::npos) << caption;
    if (start == std::string::npos) return std::string();
    return page.substr(start, page.find("</li>", start) - start);
  };
  const std::string rate = item("What rate to repay by a specified date?");
  const std::string time = item("How long to repay at a particular rate?");
  EXPECT_NE(rate.find("pays the debt off"), std::string::npos) << rate;
  EXPECT_NE(rate.find("whole cents"), std::string::npos) << rate;
  EXPECT_NE(rate.find("credit"), std::string::npos) << rate;
  EXPECT_NE(rate.find("does not use <b>Reduce to</b>"), std::string::npos) << rate;
  EXPECT_NE(time.find("<b>Reduce to</b>"), std::string::npos) << time;
  // Wherever else the page names Reduce to, it names the choice it belongs to.
  constexpr std::size_t npos = std::string::npos;
  for (std::size_t at = page.find("<b>Reduce to</b>"); at != npos;
       at = page.find("<b>Reduce to</b>", at + 1)) {
    const std::size_t open = page.rfind("<li>", at);
    const std::size_t close = page.rfind("</li>", at);
    if (open != npos && (close == npos || open > close)) continue;  // an item says whose it is
    const std::size_t sentence = page.rfind(". ", at);
    const std::string before =
        page.substr(sentence == npos ? 0 : sentence, at - (sentence == npos ? 0 : sentence));
    EXPECT_NE(before.find("How long to repay at a particular rate?"), npos) << before;
  }
}

}  // namespace
}  // namespace zqt
