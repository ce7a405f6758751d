/*
 * Checks TDateField, a line edit that holds a day number as a double. The tests cover setting a
 * date and reading it back, 0 as the empty field, typing digits into the entry mask, and switching
 * to a new program date format. They also cover the calendar button's icon, which all fields
 * share, and picking a date from the calendar popup. DateChanged is expected only once the typed
 * digits make a complete date. The expected texts use day/month/year order until ApplyDateFormat
 * changes it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/DateField.h"
#include "support/FixedClock.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(DateFieldTest, ShowsADateAndReadsItBack) {
  TDateField f;
  const double d = SafeEncodeDate(2024, 3, 15);
  f.setDate(d + 0.75);  // the time of day is dropped
  EXPECT_EQ(f.text(), "15/03/2024");
  EXPECT_EQ(f.Date(), d);
  EXPECT_FALSE(f.IsEmpty());
  EXPECT_TRUE(f.HasValidDate());
}

TEST(DateFieldTest, ZeroIsAnEmptyField) {
  TDateField f;
  f.setDate(SafeEncodeDate(2020, 1, 2));
  // The spy is attached after the first setDate, so only the change to 0 is counted.
  QSignalSpy changed(&f, &TDateField::DateChanged);
  f.setDate(0);
  EXPECT_TRUE(f.IsEmpty());
  EXPECT_EQ(f.Date(), 0);
  // An empty field still counts as holding a valid date; only a malformed entry is invalid.
  EXPECT_TRUE(f.HasValidDate());
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toDouble(), 0);
}

// keys are typed from the start of the field; valid says whether HasValidDate should then be true.
struct TypedCase {
  const char* keys;
  double expected;  // 0: no date
  bool valid;
};

void PrintTo(const TypedCase& c, std::ostream* os) { test::PrintFields(os, c.keys, c.expected, c.valid); }

class DateFieldTypingTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DateFieldTypingTest, TypedDigits) {
  TDateField f;
  f.setFocus();
  // home(false) puts the caret at the start without selecting anything, so the digits fill the
  // day, month and year in order.
  f.home(false);
  QTest::keyClicks(&f, GetParam().keys);
  EXPECT_EQ(f.Date(), GetParam().expected) << f.text().toStdString();
  EXPECT_EQ(f.HasValidDate(), GetParam().valid) << f.text().toStdString();
}

// 29022023 is 29 February of a year that is not a leap year, and 3112 leaves the year unfilled, so
// both read as 0 and are invalid; typing nothing leaves a valid empty field.
INSTANTIATE_TEST_SUITE_P(Keys, DateFieldTypingTest,
                         ::testing::Values(TypedCase{"29022024", SafeEncodeDate(2024, 2, 29), true},
                                           TypedCase{"01011900", SafeEncodeDate(1900, 1, 1), true},
                                           TypedCase{"29022023", 0, false}, TypedCase{"3112", 0, false},
                                           TypedCase{"", 0, true}),
                         [](const auto& row) { return test::CaseName(row.param.keys); });

TEST(DateFieldTest, TypingAWholeDateIsReported) {
  TDateField f;
  QSignalSpy changed(&f, &TDateField::DateChanged);
  f.home(false);
  // Seven digits leave the year one digit short, so no change is reported until the eighth digit.
  QTest::keyClicks(&f, "0107202");
  EXPECT_EQ(changed.count(), 0);
  QTest::keyClicks(&f, "5");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toDouble(), SafeEncodeDate(2025, 7, 1));
}

TEST(DateFieldTest, FollowsTheProgramsDateFormat) {
  TDateField f;
  const double d = SafeEncodeDate(2024, 3, 15);
  f.setDate(d);
  // ApplyDateFormat changes the program-wide format; the existing field only picks it up when
  // RefreshFormat is called.
  ApplyDateFormat("mm/dd/yyyy");
  f.RefreshFormat();
  EXPECT_EQ(f.text(), "03/15/2024");
  EXPECT_EQ(f.Date(), d);
  // A format the entry mask does not fit is shown without the mask.
  ApplyDateFormat("yyyy-mm-dd");
  f.RefreshFormat();
  EXPECT_EQ(f.inputMask(), "");
  EXPECT_EQ(f.Date(), d);
}

// The calendar button's arrow is drawn once and shared by every date field of
// the program, instead of each field looking the style's icon up again.
TEST(DateFieldTest, EveryFieldSharesOneCalendarArrow) {
  TDateField first;
  TDateField second;
  // Each field carries exactly one action, its calendar button.
  ASSERT_EQ(first.actions().size(), 1);
  ASSERT_EQ(second.actions().size(), 1);
  const QIcon a = first.actions().front()->icon();
  const QIcon b = second.actions().front()->icon();
  EXPECT_FALSE(a.isNull());
  EXPECT_FALSE(a.pixmap(16, 16).toImage().isNull());
  // Equal cache keys show that both fields use the same icon data and not two separately drawn
  // copies.
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
  EXPECT_EQ(first.actions().front()->toolTip(), "Calendar");
}

TEST(DateFieldTest, PickingFromTheCalendar) {
  TDateField f;
  f.setDate(SafeEncodeDate(2011, 6, 30));
  // Calendar() is checked only after ShowCalendar, and the popup is expected to open on the
  // field's date.
  f.ShowCalendar();
  ASSERT_NE(f.Calendar(), nullptr);
  EXPECT_EQ(f.Calendar()->selectedDate(), QDate(2011, 6, 30));
  QSignalSpy finished(&f, &QLineEdit::editingFinished);
  // Emitting the calendar's clicked signal is expected to set the field's date, hide the popup and
  // emit editingFinished exactly once.
  emit f.Calendar()->clicked(QDate(2012, 2, 29));
  EXPECT_EQ(f.Date(), SafeEncodeDate(2012, 2, 29));
  EXPECT_FALSE(f.Calendar()->isVisible());
  EXPECT_EQ(finished.count(), 1);
}

TEST(DateFieldTest, AnEmptyFieldOpensTheCalendarAtToday) {
  // Fixes the day the program treats as today, so the empty field's calendar has a known date to
  // open on.
  test::SetToday(SafeEncodeDate(2013, 5, 6));
  TDateField f;
  f.ShowCalendar();
  EXPECT_EQ(f.Calendar()->selectedDate(), QDate(2013, 5, 6));
}

}  // namespace
}  // namespace zqt
