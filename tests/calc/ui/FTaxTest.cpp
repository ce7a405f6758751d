// The income tax form driven as a user drives it: a year picked, amounts
// typed, boxes ticked, and the statement read from the memo. The figures are
// the calculator's, with the published rates of each year; the form's part is
// what it hands the calculator and which controls it shows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "calc/tax/TaxJobRecord.h"
#include "calc/ui/FTax.h"
#include "common/ui/Clipboard.h"
#include "common/ui/FormFieldTransfer.h"
#include "common/ui/NumericField.h"
#include "support/TestNames.h"
#include "ui_FTax.h"

namespace zqt {
namespace {

std::vector<std::string> Lines(const QString& text) {
  std::vector<std::string> lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

// The statement the calculator itself gives for these inputs, as the memo shows it.
std::vector<std::string> CalculatorLines(int year, std::int32_t income, int category, std::int32_t spouseSni,
                                         bool privateHealth) {
  TTaxObj tax;
  TaxResult result;
  result.taxableIncome = income;
  tax.Calculate(year, income, result, 0, true, privateHealth, 0, spouseSni, category, 0);
  return Lines(QString::fromStdString(result.statement1 + result.statement2).replace("\r\n", "\n"));
}

class FTaxTest : public ::testing::Test {
 protected:
  FTaxTest() { form_.show(); }

  Ui::FTax& Form() { return form_.Form(); }
  std::vector<std::string> Memo() { return Lines(Form().meResult->toPlainText()); }

  // Replaces the field's text by keyboard, as a user types it.
  static void Type(TNumericField* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
  }
  void ChooseYear(int year) { Form()._iTaxYearAtx->setCurrentIndex(Form()._iTaxYearAtx->findData(year)); }
  void ChooseType(const QString& caption) {
    Form().edMediTypeAmndAtx->setCurrentIndex(Form().edMediTypeAmndAtx->findText(caption));
  }

  TFAtxTaxCalc form_;
};

TEST_F(FTaxTest, OpensOnTheYearBeforeTheLastAsSingle) {
  EXPECT_EQ(form_.windowTitle().toStdString(), "Australian Income Tax 1976 to 2013");
  QComboBox& years = *Form()._iTaxYearAtx;
  ASSERT_EQ(years.count(), 38);
  for (int i = 0; i < years.count(); ++i) {
    EXPECT_EQ(years.itemData(i).toInt(), 2013 - i);
    EXPECT_EQ(years.itemText(i).toInt(), 2013 - i);
  }
  EXPECT_EQ(years.currentText().toStdString(), "2012");
  EXPECT_EQ(years.maxVisibleItems(), 20);

  QComboBox& types = *Form().edMediTypeAmndAtx;
  const std::vector<std::pair<std::string, int>> expected = {{"Exempt", 1},
                                                             {"Single", 2},
                                                             {"Single Senior's Tax Offset", 6},
                                                             {"Pensioner's Tax Offset", 8},
                                                             {"Family", 9}};
  ASSERT_EQ(types.count(), static_cast<int>(expected.size()));
  for (int i = 0; i < types.count(); ++i) {
    EXPECT_EQ(types.itemText(i).toStdString(), expected[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(types.itemData(i, kMapValueRole).toInt(), expected[static_cast<std::size_t>(i)].second);
  }
  EXPECT_EQ(types.maxVisibleItems(), types.count());
  EXPECT_EQ(types.currentText().toStdString(), "Single");

  EXPECT_FALSE(Form().cbPteHealthAmndAtx->isChecked());
  EXPECT_TRUE(Form().cbFullYearAmndAtx->isChecked());
  EXPECT_FALSE(Form().edSNIAmndAtx->isVisible());
  EXPECT_FALSE(Form().edDaysAmndAtx->isVisible());
  EXPECT_TRUE(Form().edNumDepAmndAtx->isVisible());
  EXPECT_TRUE(Form().lbNumDepAmndAtx->isVisible());
  EXPECT_EQ(Form().edTIAmndAtx->Picture().toStdString(), "$iii,iii,iii");
  EXPECT_EQ(Form().edRebatesAmndAtx->Picture().toStdString(), "$##,###,###.##");
  EXPECT_EQ(Form().edNumDepAmndAtx->Picture().toStdString(), "##.##");
  EXPECT_TRUE(Form().edNumDepAmndAtx->Spinner());
  EXPECT_TRUE(Form().meResult->toPlainText().isEmpty());
}

TEST_F(FTaxTest, StatementOfTheWorkedExample) {
  ChooseYear(2013);
  Type(Form().edTIAmndAtx, "50000");
  Form().cbPteHealthAmndAtx->click();
  // 3572 + 13000 x 0.325 = 7797; levy 50000 x 0.015; offset 445 - 13000 x 0.015 = 250.
  const std::vector<std::string> expected = {
      "Taxable Income $50,000.00",     "Gross Tax $7,797.00",         "Medicare Levy $750.00",
      "Low Income Tax Offset $250.00", "Total liabilities $8,547.00", "Total credits applied $250.00",
      "* Net Assessment $8,297.00",    "($8,547.00 - $250.00)",       "Average Rate of Tax 16.6%",
  };
  EXPECT_EQ(Memo(), expected);
  const TaxJobRecord& job = form_.Job();
  EXPECT_EQ(job.year, 2013);
  EXPECT_EQ(job.result.taxableIncome, 50000);
  EXPECT_EQ(job.category, TMedSingle);
  EXPECT_TRUE(job.privateHealth);
  EXPECT_TRUE(job.fullYear);
  EXPECT_DOUBLE_EQ(job.result.netAssessment, 8297);
}

TEST_F(FTaxTest, OtherCreditsAreGivenAgainOnEveryCalculation) {
  ChooseYear(2013);
  Form().edTIAmndAtx->setAsFloat(50000);
  Form().edRebatesAmndAtx->setAsFloat(10000);
  Form().cbPteHealthAmndAtx->click();  // a second calculation with the same credits
  const std::vector<std::string> memo = Memo();
  ASSERT_GE(memo.size(), 5u);
  EXPECT_EQ(memo[4], "Other Credits allowed $8,297.00 (used, of $10,000.00 available)");
  EXPECT_DOUBLE_EQ(form_.Job().result.credits, 10000);
  EXPECT_DOUBLE_EQ(form_.Job().result.netAssessment, 0);
}

// However the year changes, the statement follows it at once.
enum class YearChange { ListPopup, Keyboard, Wheel, Program };

struct YearCase {
  std::string name;
  YearChange how;
};

void PrintTo(const YearCase& c, std::ostream* os) { test::PrintFields(os, c.name, static_cast<int>(c.how)); }

class FTaxYearChangeTest : public FTaxTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(FTaxYearChangeTest, RecalculatesForTheNewYear) {
  Form().edTIAmndAtx->setAsFloat(50000);
  ASSERT_EQ(Memo(), CalculatorLines(2012, 50000, TMedSingle, 0, false));
  QComboBox& years = *Form()._iTaxYearAtx;
  switch (GetParam().how) {
    case YearChange::ListPopup:
      years.showPopup();
      QTest::keyClick(years.view(), Qt::Key_Up);
      QTest::keyClick(years.view(), Qt::Key_Return);
      break;
    case YearChange::Keyboard:
      years.setFocus();
      QTest::keyClick(&years, Qt::Key_Up);
      break;
    case YearChange::Wheel: {
      years.setFocus();
      QWheelEvent wheel(QPointF(5, 5), years.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&years, &wheel);
      break;
    }
    case YearChange::Program:
      years.setCurrentIndex(0);
      break;
  }
  ASSERT_EQ(years.currentText().toStdString(), "2013");
  EXPECT_EQ(form_.Job().year, 2013);
  EXPECT_EQ(Memo(), CalculatorLines(2013, 50000, TMedSingle, 0, false));
  const std::vector<std::string> memo = Memo();
  ASSERT_GE(memo.size(), 2u);
  EXPECT_EQ(memo[1], "Gross Tax $7,797.00");  // 2012 gave 4650 + 13000 x 0.3 = 8550
}

INSTANTIATE_TEST_SUITE_P(Ways, FTaxYearChangeTest,
                         ::testing::Values(YearCase{"chosen from the list", YearChange::ListPopup},
                                           YearCase{"arrow key", YearChange::Keyboard},
                                           YearCase{"mouse wheel", YearChange::Wheel},
                                           YearCase{"set by the program", YearChange::Program}),
                         test::TestNames());

struct VisibleCase {
  std::string name;
  QString type;
  bool fullYear;
  bool spouse;  // "Spouse SNI" and its label
  bool boxes;   // the private-health and full-year boxes and their labels
  bool days;    // "Medicare Days" and its label
};

void PrintTo(const VisibleCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.type.toStdString(), c.fullYear, c.spouse, c.boxes, c.days);
}

class FTaxVisibleTest : public FTaxTest, public ::testing::WithParamInterface<VisibleCase> {};

TEST_P(FTaxVisibleTest, ControlsFollowTheTypeAndTheFullYearBox) {
  const VisibleCase& c = GetParam();
  if (!c.fullYear) Form().cbFullYearAmndAtx->click();
  ChooseType(c.type);
  ASSERT_EQ(Form().edMediTypeAmndAtx->currentText(), c.type);
  EXPECT_EQ(Form().edSNIAmndAtx->isVisible(), c.spouse);
  EXPECT_EQ(Form().lbSNIAmndAtx->isVisible(), c.spouse);
  EXPECT_EQ(Form().cbPteHealthAmndAtx->isVisible(), c.boxes);
  EXPECT_EQ(Form().lbPteHealthAmndAtx->isVisible(), c.boxes);
  EXPECT_EQ(Form().cbFullYearAmndAtx->isVisible(), c.boxes);
  EXPECT_EQ(Form().lbFullYearAmndAtx->isVisible(), c.boxes);
  EXPECT_EQ(Form().edDaysAmndAtx->isVisible(), c.days);
  EXPECT_EQ(Form().lbDaysAmndAtx->isVisible(), c.days);
  EXPECT_TRUE(Form().edNumDepAmndAtx->isVisible());
  EXPECT_TRUE(Form().lbNumDepAmndAtx->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Types, FTaxVisibleTest,
    ::testing::Values(VisibleCase{"single full year", "Single", true, false, true, false},
                      VisibleCase{"single part year", "Single", false, false, true, true},
                      VisibleCase{"family full year", "Family", true, true, true, false},
                      VisibleCase{"family part year", "Family", false, true, true, true},
                      VisibleCase{"exempt part year", "Exempt", false, false, false, false},
                      VisibleCase{"pensioner part year", "Pensioner's Tax Offset", false, false, true, true},
                      VisibleCase{"senior full year", "Single Senior's Tax Offset", true, false, true,
                                  false}),
    test::TestNames());

TEST_F(FTaxTest, SpouseIncomeCountsOnlyForTheFamily) {
  ChooseYear(2013);
  Form().edTIAmndAtx->setAsFloat(30000);
  ChooseType("Family");
  Type(Form().edSNIAmndAtx, "22000");
  // Family income 52000 is above the family's upper end: each spouse pays on his or her own
  // income, 30000 x 0.015 and (22000 - 20542) x 0.1.
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 450);
  EXPECT_NEAR(form_.Job().result.spouseMedicareLevy, 145.8, 1e-9);
  EXPECT_EQ(Memo(), CalculatorLines(2013, 30000, TMedFamily, 22000, false));

  ChooseType("Single");
  EXPECT_FALSE(Form().edSNIAmndAtx->isVisible());
  EXPECT_EQ(form_.Job().spouseSni, 22000);  // kept, hidden, for a return to Family
  // 30000 x 0.015 and no spouse levy: the statement is that of no spouse income.
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 450);
  EXPECT_DOUBLE_EQ(form_.Job().result.spouseMedicareLevy, 0);
  EXPECT_EQ(Memo(), CalculatorLines(2013, 30000, TMedSingle, 0, false));

  ChooseType("Family");
  EXPECT_NEAR(form_.Job().result.spouseMedicareLevy, 145.8, 1e-9);
}

// The dependants are the dependent children, as the hint says and as the rule of every
// year counts them: in 2013 one child raises the family threshold to 33693 + 3094 = 36787,
// so a family income of 37000 pays (37000 - 36787) x 0.1 = 21.30.
TEST_F(FTaxTest, DependantsAreTheChildrenAsTheHintSays) {
  EXPECT_EQ(Form().edNumDepAmndAtx->toolTip().toStdString(),
            "Count the dependent children only, \nnot the spouse.");
  ChooseYear(2013);
  Form().cbPteHealthAmndAtx->click();
  ChooseType("Family");
  Form().edTIAmndAtx->setAsFloat(37000);
  Form().edNumDepAmndAtx->setAsFloat(1);
  EXPECT_EQ(form_.Job().dependants, 1);
  EXPECT_NEAR(form_.Job().result.medicareLevy, 21.3, 1e-9);
  const std::vector<std::string> memo = Memo();
  ASSERT_GE(memo.size(), 3u);
  EXPECT_EQ(memo[2], "Medicare Levy $21.30");
}

// A spouse income above the single thresholds would give a spouse levy under
// any single kind if it counted.
TEST(TaxJobTest, SpouseIncomeCountsOnlyForFamilyCategories) {
  for (int category : {TMedExempt, TMedSingle, TMedSingleSenior, TMedPensioner}) {
    SCOPED_TRACE(category);
    TTaxObj tax;
    TaxJobRecord job = DefaultTaxJobRecord();
    job.category = static_cast<std::uint8_t>(category);
    job.result.taxableIncome = 50000;
    job.spouseSni = 60000;
    CalculateTaxJob(tax, job);
    TaxJobRecord alone = job;
    alone.spouseSni = 0;
    CalculateTaxJob(tax, alone);
    EXPECT_EQ(job.result.spouseMedicareLevy, 0);
    EXPECT_EQ(job.result.statement1, alone.result.statement1);
    EXPECT_EQ(job.spouseSni, 60000);
  }
  TTaxObj tax;
  TaxJobRecord family = DefaultTaxJobRecord();
  family.category = TMedFamily;
  family.result.taxableIncome = 26000;
  family.dependants = 3;
  family.spouseSni = 24400;
  CalculateTaxJob(tax, family);
  EXPECT_NEAR(family.result.spouseMedicareLevy, 359.46, 1e-9);
}

struct DaysCase {
  std::string name;
  int year;
  std::int32_t days;
  std::int32_t counted;
};

void PrintTo(const DaysCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.year, c.days, c.counted);
}

class TaxJobDaysTest : public ::testing::TestWithParam<DaysCase> {};

// The income year 2012 ends on 30 June 2012 and holds 29 February 2012.
TEST_P(TaxJobDaysTest, MedicareDaysAreAtMostTheDaysOfTheYear) {
  TaxJobRecord job = DefaultTaxJobRecord();
  job.year = GetParam().year;
  job.medicareDays = GetParam().days;
  EXPECT_EQ(JobMedicareDays(job), GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(Years, TaxJobDaysTest,
                         ::testing::Values(DaysCase{"2013 400 days", 2013, 400, 365},
                                           DaysCase{"2013 366 days", 2013, 366, 365},
                                           DaysCase{"2013 183 days", 2013, 183, 183},
                                           DaysCase{"leap 2012 366 days", 2012, 366, 366},
                                           DaysCase{"leap 2012 400 days", 2012, 400, 366},
                                           DaysCase{"1970 is 1976 leap", 1970, 400, 366},
                                           DaysCase{"2020 is 2013", 2020, 400, 365},
                                           DaysCase{"none", 2013, 0, 0}),
                         test::TestNames());

TEST_F(FTaxTest, MedicareDaysAreLimitedToTheYear) {
  ChooseYear(2012);
  Form().edTIAmndAtx->setAsFloat(50000);
  Form().cbFullYearAmndAtx->click();
  ASSERT_TRUE(Form().edDaysAmndAtx->isVisible());
  Form().edDaysAmndAtx->setAsFloat(400);
  EXPECT_EQ(Form().edDaysAmndAtx->AsInteger(), 366);
  EXPECT_EQ(form_.Job().medicareDays, 366);
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 750);

  ChooseYear(2013);
  EXPECT_EQ(Form().edDaysAmndAtx->AsInteger(), 365);
  EXPECT_EQ(form_.Job().medicareDays, 365);
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 750);

  // 183 of 365 days: 750 x 0.501369 = 376.03.
  Type(Form().edDaysAmndAtx, "183");
  EXPECT_EQ(form_.Job().medicareDays, 183);
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 376.03);

  // Typed beyond the year, the count is brought down once the entry ends.
  Type(Form().edDaysAmndAtx, "400");
  QTest::keyClick(Form().edDaysAmndAtx, Qt::Key_Return);
  EXPECT_EQ(Form().edDaysAmndAtx->AsInteger(), 365);
  EXPECT_EQ(form_.Job().medicareDays, 365);
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 750);
}

TEST_F(FTaxTest, NoDaysCountAsTheFullYear) {
  ChooseYear(2013);
  Form().edTIAmndAtx->setAsFloat(50000);
  Form().cbFullYearAmndAtx->click();
  EXPECT_FALSE(form_.Job().fullYear);
  EXPECT_EQ(form_.Job().medicareDays, 0);
  EXPECT_DOUBLE_EQ(form_.Job().result.medicareLevy, 750);
}

TEST_F(FTaxTest, CopyResultPutsTheMemoOnTheClipboard) {
  Form().edTIAmndAtx->setAsFloat(150000);
  const QString memo = Form().meResult->toPlainText();
  ASSERT_TRUE(memo.contains("Flood Levy $750.00"));
  TextToClipboard("something else");
  Form().sbCopyResult->click();
  EXPECT_EQ(ClipboardText(), memo.toStdString());
}

TEST(ShowTaxCalculatorTest, ShowsTheFormModallyAtTheGivenSizeUntilExit) {
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  bool ran = false;
  ShowTaxCalculator(&owner, 460, 580, [&](TFAtxTaxCalc& form) {
    ran = true;
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.parentWidget(), &owner);
    EXPECT_EQ(form.size(), QSize(580, 460));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // not resizable

    form.Form().edTIAmndAtx->setAsFloat(50000);
    form.Form().cbPteHealthAmndAtx->click();
    QDir().mkpath("/tmp/shots");
    EXPECT_TRUE(form.grab().save("/tmp/shots/tax.png"));

    form.Form().sbAccept->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
  });
  EXPECT_TRUE(ran);
}

TEST(ShowTaxCalculatorTest, KeepsTheMinimumHeight) {
  ShowTaxCalculator(nullptr, 200, 580, [](TFAtxTaxCalc& form) { EXPECT_EQ(form.height(), 380); });
}

}  // namespace
}  // namespace zqt
