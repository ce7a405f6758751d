/*
 * Checks that LocaliseForm walks every control on a form and applies the rule for its kind. Date
 * and date-time edits take the program's short-date format with a four-digit year, while time
 * edits keep theirs. Tab and stacked widgets go back to their first page. Widgets with a "caption"
 * property lose it unless their object name starts with an underscore. Combo boxes show 25 items.
 * The fixture builds the form afresh for each test, and the parameterised cases call
 * ApplyDateFormat before localising.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>

#include "common/dates/DateDisplayFormat.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/FormLocalisation.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// A form with one control of each kind the localisation treats.
class LocaliseFormTest : public ::testing::Test {
 protected:
  // Each control starts in a state that localisation should change: a year-first mask, a non-first
  // page, a caption. That way every expectation proves the rule ran.
  void SetUp() override {
    form_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form_.get());
    date_ = new QDateEdit(QDate(2010, 3, 3));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateTime_ = new QDateTimeEdit(QDateTime(QDate(2010, 3, 3), QTime(9, 5)));
    dateTime_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    time_ = new QTimeEdit(QTime(9, 5));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    tabs_ = new QTabWidget;
    for (const char* page : {"one", "two", "three"}) tabs_->addTab(new QWidget, QString::fromLatin1(page));
    // Starting on the last page makes a reset to page 0 visible.
    tabs_->setCurrentIndex(2);
    notebook_ = new QStackedWidget;
    notebook_->addWidget(new QWidget);
    notebook_->addWidget(new QWidget);
    notebook_->setCurrentIndex(1);
    panel_ = new QFrame;
    panel_->setObjectName(QStringLiteral("pnlTop"));
    panel_->setProperty("caption", QStringLiteral("Panel1"));
    keptPanel_ = new QFrame;
    keptPanel_->setObjectName(QStringLiteral("_pnlTitle"));
    keptPanel_->setProperty("caption", QStringLiteral("Interest Rates"));
    unnamedPanel_ = new QWidget;
    unnamedPanel_->setProperty("caption", QStringLiteral("Panel2"));
    group_ = new QGroupBox(QStringLiteral("Rates"));
    combo_ = new QComboBox;
    label_ = new QLabel(QStringLiteral("Label"));
    // Adding the controls to the layout parents them to form_, which owns them all; the member
    // pointers below do not own them.
    for (QWidget* w : std::initializer_list<QWidget*>{date_, dateTime_, time_, tabs_, notebook_, panel_,
                                                      keptPanel_, unnamedPanel_, group_, combo_, label_}) {
      layout->addWidget(w);
    }
  }

  std::unique_ptr<QWidget> form_;
  QDateEdit* date_ = nullptr;
  QDateTimeEdit* dateTime_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QStackedWidget* notebook_ = nullptr;
  QFrame* panel_ = nullptr;
  QFrame* keptPanel_ = nullptr;
  QWidget* unnamedPanel_ = nullptr;
  QGroupBox* group_ = nullptr;
  QComboBox* combo_ = nullptr;
  QLabel* label_ = nullptr;
};

TEST_F(LocaliseFormTest, AppliesTheRuleOfEachControl) {
  const int comboDefault = combo_->maxVisibleItems();
  // If the default were already 25, the later check could not show that localisation set it.
  ASSERT_NE(comboDefault, 25);
  LocaliseForm(form_.get());
  // With no short date applied, the default is dd/mm/yyyy in the program's notation, where
  // lower-case mm is the month. Qt's own mask for the same pattern is dd/MM/yyyy.
  EXPECT_EQ(DateDisplayFormat(), "dd/mm/yyyy");
  EXPECT_EQ(date_->displayFormat(), QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(date_->text(), QStringLiteral("03/03/2010"));
  EXPECT_EQ(dateTime_->displayFormat(), QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(time_->displayFormat(), QStringLiteral("HH:mm")) << "a time edit is no date field";
  EXPECT_EQ(tabs_->currentIndex(), 0);
  EXPECT_EQ(notebook_->currentIndex(), 0);
  EXPECT_EQ(panel_->property("caption").toString(), QString());
  EXPECT_EQ(keptPanel_->property("caption").toString(), QStringLiteral("Interest Rates"));
  EXPECT_EQ(unnamedPanel_->property("caption").toString(), QString());
  EXPECT_EQ(group_->title(), QStringLiteral("Rates")) << "a group box is no panel";
  EXPECT_EQ(combo_->maxVisibleItems(), 25);
  EXPECT_EQ(label_->text(), QStringLiteral("Label"));
}

// The filter answers false for the three controls it protects. Those keep their start state, while
// the rest (notebook, unnamed panel, date-time edit) are still localised.
TEST_F(LocaliseFormTest, TheFilterLeavesControlsAlone) {
  LocaliseForm(form_.get(), [this](QObject* control) {
    return control != tabs_ && control != panel_ && control != date_;
  });
  EXPECT_EQ(tabs_->currentIndex(), 2);
  EXPECT_EQ(panel_->property("caption").toString(), QStringLiteral("Panel1"));
  EXPECT_EQ(date_->displayFormat(), QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(notebook_->currentIndex(), 0);
  EXPECT_EQ(unnamedPanel_->property("caption").toString(), QString());
  EXPECT_EQ(dateTime_->displayFormat(), QStringLiteral("dd/MM/yyyy"));
}

// shortDate is what ApplyDateFormat receives, and displayFormat is what DateDisplayFormat then
// reports. qtFormat is the mask the date edit gets, and shown is the edit's text for 3 March 2010.
struct DateMaskCase {
  const char* name;
  std::string shortDate;
  std::string displayFormat;  // the program's notation
  QString qtFormat;
  QString shown;  // 3 March 2010
};

// Gives gtest a readable dump of a failing case instead of raw bytes.
void PrintTo(const DateMaskCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.shortDate, c.displayFormat, c.qtFormat.toStdString(),
                    c.shown.toStdString());
}

class LocaliseDateMaskTest : public LocaliseFormTest, public ::testing::WithParamInterface<DateMaskCase> {};

TEST_P(LocaliseDateMaskTest, FollowsTheShortDateWithAFourDigitYear) {
  const auto& c = GetParam();
  ApplyDateFormat(c.shortDate);
  LocaliseForm(form_.get());
  EXPECT_EQ(DateDisplayFormat(), c.displayFormat);
  EXPECT_EQ(date_->displayFormat(), c.qtFormat);
  EXPECT_EQ(date_->text(), c.shown);
}

// Each case widens a two-digit year yy to yyyy and maps the program's m to Qt's M. For example,
// "d/mm/yy" becomes "d/mm/yyyy", the Qt mask "d/MM/yyyy", and shows "3/03/2010". With "mmm", the
// Qt mask uses MMM and shows the short month name "Mar".
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaliseDateMaskTest,
    ::testing::Values(DateMaskCase{"DayFirst", "dd/mm/yyyy", "dd/mm/yyyy", "dd/MM/yyyy", "03/03/2010"},
                      DateMaskCase{"ShortYear", "d/mm/yy", "d/mm/yyyy", "d/MM/yyyy", "3/03/2010"},
                      DateMaskCase{"MonthFirst", "m/d/yy", "m/d/yyyy", "M/d/yyyy", "3/3/2010"},
                      DateMaskCase{"YearFirst", "yyyy-mm-dd", "yyyy-mm-dd", "yyyy-MM-dd", "2010-03-03"},
                      DateMaskCase{"MonthName", "dd mmm yy", "dd mmm yyyy", "dd MMM yyyy", "03 Mar 2010"}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
