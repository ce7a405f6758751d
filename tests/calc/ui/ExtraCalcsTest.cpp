// The extra calculators' window driven as a user drives it: inputs typed into
// the fields, Calculate pressed, the result read from the page; the state the
// caller keeps; the mortgage page shown from its saved file; the wish-list
// draft handed to the desktop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "calc/ui/ExtraCalcs.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/Clipboard.h"
#include "common/ui/DateField.h"
#include "common/ui/NumericField.h"
#include "common/ui/datamodules/Dmc.h"
#include "platform/Folders.h"
#include "support/DesktopRecorder.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"
#include "ui_ExtraCalcs.h"

namespace zqt {
namespace {

using test::Boxes;
using test::D;

class ExtraCalcsTest : public ::testing::Test {
 protected:
  ExtraCalcsTest() {
    test::SetToday(D(2024, 7, 1));
    InitExtraCalcState(state_);
    context_.ResourceFolder = ZQT_SOURCE_DIR "/resources/rsc/eng";
    context_.Sender.ProductTitle = "Zopal Interest Calculator";
    context_.Sender.UserName = "Ann Lee";
    context_.Sender.UserEmail = "ann@example.org";
    window_ = std::make_unique<TFExtraCalcs>(state_, context_);
    window_->show();
  }

  Ui::FExtraCalcs& Form() { return window_->Form(); }
  void Calculate(int page) {
    Form().PageControl1->setCurrentIndex(page);
    Form().btnCalculate->click();
  }

  TExtraCalcState state_;
  TExtraCalcContext context_;
  std::unique_ptr<TFExtraCalcs> window_;
};

TEST_F(ExtraCalcsTest, DateCalculator) {
  Form().edDateFrom->setDate(D(2023, 1, 1));
  Form().edDateTo->setDate(D(2023, 1, 10));
  Form().cbIncludeFirst->setChecked(true);
  Form().cbIncludeLast->setChecked(false);
  Calculate(xpDate);
  EXPECT_EQ(Form().laDateResult->text().toStdString(),
            "= 0 Years, 0 Months, 9 Days\n= 9 days\n= 1.28 Weeks\n= 0.024 years");
  EXPECT_EQ(state_.DayCount, 9);
  // A box ticked recalculates at once: the last day now counts too.
  Form().cbIncludeLast->click();
  EXPECT_EQ(Form().laDateResult->text().toStdString(),
            "= 0 Years, 0 Months, 10 Days\n= 10 days\n= 1.42 Weeks\n= 0.027 years");
  EXPECT_TRUE(state_.IncludeLast);
  EXPECT_EQ(state_.DayCount, 10);
  // An emptied date counts nothing: the last result stays.
  Form().edDateTo->setDate(0);
  EXPECT_EQ(state_.DayCount, 10);
  EXPECT_EQ(Form().laDateResult->text().toStdString(),
            "= 0 Years, 0 Months, 10 Days\n= 10 days\n= 1.42 Weeks\n= 0.027 years");
}

TEST_F(ExtraCalcsTest, Loans) {
  Form().edLoanPrincipal->setAsFloat(10000);
  Form().edLoanRate->setAsFloat(12);
  Form().edLoanCount->setAsInteger(12);
  Form().edLoanPerYear->setAsInteger(12);
  Calculate(xpLoans);
  EXPECT_EQ(Form().laLoanResult->text().toStdString(),
            "Principal      : $10,000.00\n"
            "Interest Rate  : 12% per year\n"
            "Instalments    : 12 (12 per year)\n"
            "Each Instalment: $888.49\n"
            "Total Interest : $661.85\n"
            "Total Debt     : $10,661.85");
  EXPECT_EQ(state_.LoanPrincipal, 10000);
  Form().edLoanPerYear->setAsInteger(0);
  Form().btnCalculate->click();
  EXPECT_EQ(Form().laLoanResult->text().toStdString(), "Check inputs...");
  // Copy Result puts the page's result on the clipboard.
  Form().btnCopy->click();
  EXPECT_EQ(ClipboardText(), "Check inputs...");
}

TEST_F(ExtraCalcsTest, MortgagePageShownFromItsOwnFile) {
  Form().edMortPrincipal->setAsFloat(1000);
  Form().edMortRate->setAsFloat(12);
  Form().edMortMonths->setAsInteger(2);
  Form().cbMortPerMonth->setCurrentIndex(0);
  Calculate(xpMortgage);
  const std::string file = window_->MortgageFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::filesystem::path(file).parent_path().string(), PrivateTempFolder());
  const std::string shown = Form().wbMortgage->toPlainText().toStdString();
  EXPECT_NE(shown.find("MORTGAGE - loan repayment detail"), std::string::npos) << shown;
  EXPECT_NE(shown.find("$507.51"), std::string::npos) << shown;
  EXPECT_NE(shown.find("$15.02"), std::string::npos) << shown;
  // "Select Years" sets the term in whole years and shows the page again, in the same file.
  QMenu* years = Form().btnSelectYears->menu();
  emit years->aboutToShow();
  ASSERT_EQ(years->actions().size(), 30);
  years->actions().at(2)->trigger();
  EXPECT_EQ(state_.MortgageMonths, 36);
  EXPECT_EQ(window_->MortgageFile(), file);
  EXPECT_NE(Form().wbMortgage->toPlainText().toStdString().find("\n36\n"), std::string::npos);
}

TEST_F(ExtraCalcsTest, MortgageCheckShowsItsBox) {
  Form().edMortPrincipal->setAsFloat(0);
  Boxes().Expect(MsgDlgType::Information, "Invalid Principal Value");
  Calculate(xpMortgage);
  EXPECT_EQ(Form().wbMortgage->toPlainText().toStdString().find("MORTGAGE"), std::string::npos);
}

TEST_F(ExtraCalcsTest, PresentAndFutureValue) {
  Form().PageControl1->setCurrentIndex(xpPvFv);
  Form().dbcPvFvKind->setCurrentIndex(1);        // Future Value
  Form().dbcPvFvPeriodKind->setCurrentIndex(0);  // Generic
  Form().dbcPvFvEntry->setCurrentIndex(0);       // Enter number of periods
  EXPECT_EQ(Form().laPvFvBase->text(), "Starting Balance (PV)");
  EXPECT_EQ(Form().laPvFvRate->text(), "Percent interest Per Period");
  EXPECT_FALSE(Form().edPvFvUnits->isVisibleTo(window_.get()));
  EXPECT_TRUE(Form().edPvFvPeriods->isVisibleTo(window_.get()));
  EXPECT_FALSE(Form().edPvFvFirst->isVisibleTo(window_.get()));
  Form().edPvFvBase->setAsFloat(1000);
  Form().edPvFvRate->setAsFloat(1);
  Form().edPvFvPeriods->setAsInteger(12);
  Form().edPvFvPayment->setAsFloat(0);
  Calculate(xpPvFv);
  EXPECT_EQ(Form().laPvFvResult->text().toStdString(),
            "Future Value               $1,126.83\n"
            "Starting Balance (PV)      $1,000.00\n"
            "Period between investments Generic period\n"
            "Rate per period            1%\n"
            "Periods/Payments           12\n");
  Form().edPvFvPayment->setAsFloat(-1);
  Form().btnCalculate->click();
  EXPECT_EQ(Form().laPvFvResult->text().toStdString(), "Each Payment must be >= 0\n");
  // Weeks over a date range: the units and the dates show, the rate is a year's.
  Form().edPvFvPayment->setAsFloat(0);
  Form().dbcPvFvPeriodKind->setCurrentIndex(1);
  Form().dbcPvFvEntry->setCurrentIndex(1);
  EXPECT_EQ(Form().laPvFvRate->text(), "Percent interest per year");
  EXPECT_TRUE(Form().edPvFvUnits->isVisibleTo(window_.get()));
  EXPECT_TRUE(Form().edPvFvFirst->isVisibleTo(window_.get()));
  EXPECT_EQ(state_.PvFvPeriodKind, pvpWeeks);
  EXPECT_EQ(state_.PvFvEntry, pveDateRange);
  EXPECT_NE(Form().laPvFvResult->text().toStdString().find("Periods/Payments           52\n"),
            std::string::npos)
      << Form().laPvFvResult->text().toStdString();
}

TEST_F(ExtraCalcsTest, ButtonsOfEachPage) {
  for (int page = xpDate; page <= xpOther; ++page) {
    Form().PageControl1->setCurrentIndex(page);
    EXPECT_EQ(Form().btnCalculate->isVisibleTo(window_.get()), page <= xpPvFv) << page;
    EXPECT_EQ(Form().btnSend->isVisibleTo(window_.get()), page == xpOther) << page;
    EXPECT_TRUE(Form().btnCopy->isVisibleTo(window_.get()));
  }
}

TEST_F(ExtraCalcsTest, WishListBecomesADraft) {
  test::DesktopRecorder desktop{"file", "mailto"};
  Form().PageControl1->setCurrentIndex(xpOther);
  Form().meWish->setPlainText("A leap-year calculator, please");
  Boxes().Expect(MsgDlgType::Information, "opened as a draft");
  Form().btnSend->click();
  ASSERT_EQ(desktop.opened.size(), 1u);
  const std::string draft = desktop.opened[0].toLocalFile().toStdString();
  EXPECT_EQ(std::filesystem::path(draft).extension(), ".eml");
  std::ifstream in(draft, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\r\nSubject: QZ Wishlist\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nX-Unsent: 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nCc: ann@example.org\r\n"), std::string::npos);
  EXPECT_NE(text.find("A leap-year calculator, please"), std::string::npos);
  EXPECT_EQ(window_->result(), QDialog::Rejected);
}

// Labels name the format the date fields show, whichever the user chose.
TEST(ExtraCalcsFormTest, DateLabelsFollowTheDateFormat) {
  struct Case {
    const char* format;
    const char* from;
    const char* to;
    const char* shown;  // 5 March 2023 in the field
  };
  const Case cases[] = {
      {"dd/mm/yyyy", "Date From (dd/mm/yyyy)", "Date To (dd/mm/yyyy)", "05/03/2023"},
      {"mm/dd/yyyy", "Date From (mm/dd/yyyy)", "Date To (mm/dd/yyyy)", "03/05/2023"},
      {"yyyy/mm/dd", "Date From (yyyy/mm/dd)", "Date To (yyyy/mm/dd)", "2023/03/05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ApplyDateFormat(c.format);
    TExtraCalcState state;
    InitExtraCalcState(state);
    state.DateFirst = D(2023, 3, 5);
    TFExtraCalcs window(state, {});
    EXPECT_EQ(window.Form().laDateFrom->text().toStdString(), c.from);
    EXPECT_EQ(window.Form().laDateTo->text().toStdString(), c.to);
    EXPECT_EQ(window.Form().edDateFrom->text().toStdString(), c.shown);
  }
}

TEST(ExtraCalcsFormTest, CommonFormSettingsApply) {
  Tdmc dmc;
  TExtraCalcState state;
  InitExtraCalcState(state);
  TFExtraCalcs window(state, {});
  const QList<QComboBox*> lists = window.findChildren<QComboBox*>();
  ASSERT_EQ(lists.size(), 5);
  for (const QComboBox* list : lists)
    EXPECT_EQ(list->maxVisibleItems(), 25) << list->objectName().toStdString();
  const QList<TDateField*> dates = window.findChildren<TDateField*>();
  ASSERT_EQ(dates.size(), 4);
  for (const TDateField* date : dates)
    EXPECT_EQ(date->toolTip().toStdString(), "Enter as: dd/mm/yyyy") << date->objectName().toStdString();
  EXPECT_EQ(window.Form().PageControl1->currentIndex(), xpMortgage);  // the designed page
}

TEST(ExtraCalcsFormTest, PvFvCalendarsListYearsFromTheFinancialYear) {
  struct Case {
    double today;
    int first, last;  // the first year each calendar lists
  };
  const Case cases[] = {
      {D(2024, 6, 30), 2022, 2024},  // financial year ending 30 June 2024
      {D(2024, 7, 1), 2023, 2025},   // the next one
  };
  for (const Case& c : cases) {
    test::SetToday(c.today);
    TExtraCalcState state;
    InitExtraCalcState(state);
    TFExtraCalcs window(state, {});
    EXPECT_EQ(window.Form().edPvFvFirst->property("firstListedYear").toInt(), c.first) << c.today;
    EXPECT_EQ(window.Form().edPvFvLast->property("firstListedYear").toInt(), c.last) << c.today;
  }
}

TEST(ShowExtraCalculatorsTest, ExitKeepsTheInputs) {
  TExtraCalcState state;
  InitExtraCalcState(state);
  const bool ok = ShowExtraCalculators(state, 2, {}, nullptr, [](TFExtraCalcs& w) {
    EXPECT_EQ(w.Form().PageControl1->currentIndex(), xpLoans);
    w.Form().edLoanPrincipal->setAsFloat(2500);
    w.Form().btnExit->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(state.LoanPrincipal, 2500);
}

TEST(ShowExtraCalculatorsTest, ClosedWithoutExitKeepsWhatWasCalculated) {
  TExtraCalcState state;
  InitExtraCalcState(state);
  const bool ok = ShowExtraCalculators(state, 9, {}, nullptr, [](TFExtraCalcs& w) {
    EXPECT_EQ(w.Form().PageControl1->currentIndex(), xpMortgage);  // the designed page
    w.Form().PageControl1->setCurrentIndex(xpLoans);
    w.Form().edLoanRate->setAsFloat(7.5);
    w.Form().btnCalculate->click();
    w.Form().edLoanPrincipal->setAsFloat(999);  // not calculated: not kept
    w.reject();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(state.LoanRate, 7.5);
  EXPECT_EQ(state.LoanPrincipal, 0);
}

TEST(ShowExtraCalculatorsTest, StateIntoTheControls) {
  TExtraCalcState state;
  InitExtraCalcState(state);
  state.MortgagePerMonth = 2;
  state.PvFvKind = pvkFutureValue;
  state.PvFvPeriodKind = pvpMonths;
  state.PvFvUnits = 3;
  state.LoanCount = 48;
  ShowExtraCalculators(state, 4, {}, nullptr, [](TFExtraCalcs& w) {
    EXPECT_EQ(w.Form().PageControl1->currentIndex(), xpPvFv);
    EXPECT_EQ(w.Form().cbMortPerMonth->currentText(), "2");
    EXPECT_EQ(w.Form().dbcPvFvKind->currentText(), "Future Value");
    EXPECT_EQ(w.Form().dbcPvFvPeriodKind->currentText(), "Month(s)");
    EXPECT_EQ(w.Form().dbcPvFvEntry->currentText(), "Enter date range");
    EXPECT_EQ(w.Form().edPvFvUnits->AsInteger(), 3);
    EXPECT_EQ(w.Form().edLoanCount->AsInteger(), 48);
    EXPECT_EQ(w.Form().laPvFvBase->text(), "Starting Balance (PV)");
    w.reject();
  });
}

}  // namespace
}  // namespace zqt
