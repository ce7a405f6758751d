/*
 * Checks TDbc1, a combo box that fills its items from the source named by LookupType: CSV text,
 * built-in lists, design items, a handler or a table. Each item carries an integer value under
 * kItemObjectRole. Items load lazily, once EnsureItems or LoadItems is called, the combo is shown,
 * or Value is read. Changing the CSV text, lookup type, override list, exclusions or design items
 * reloads them. In list styles Value is the chosen item's value, and in editable styles it is the
 * typed whole number. TDbc, the data-aware form, is bound to a MemTable field. It follows the
 * current record, writes the user's choice into the field, and undoes choices that a read-only
 * table, a read-only control or a vetoed edit refuses.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "common/ui/Dbc1.h"
#include "support/ScriptedMessages.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// Forces loading first, because count() alone does not load the items, then collects each item's
// value.
std::vector<int> ItemValues(const TDbc1& c) {
  c.EnsureItems();
  std::vector<int> v;
  for (int i = 0; i < c.count(); ++i) v.push_back(c.itemData(i, kItemObjectRole).toInt());
  return v;
}

// Like ItemValues, but collects the captions.
QStringList ItemTexts(const TDbc1& c) {
  c.EnsureItems();
  QStringList v;
  for (int i = 0; i < c.count(); ++i) v << c.itemText(i);
  return v;
}

TEST(Dbc1Test, ANewComboIsACsvDropDownList) {
  TDbc1 c;
  EXPECT_EQ(c.LookupType(), ltCSV);
  EXPECT_EQ(c.ComboStyle(), csDropDownList);
  EXPECT_FALSE(c.isEditable());
  EXPECT_EQ(c.Exclusions(), TLookupExclusions{});
  EXPECT_EQ(c.Value(), 0);
  EXPECT_EQ(c.count(), 0);
}

TEST(Dbc1Test, LeadingEmptyCsvItemAndValueZeroChoosesTheFirstItem) {
  TDbc1 c;
  // The leading empty item uses up position 0 but is not listed, so the two captions get the
  // values 1 and 2.
  c.setCsvItems(";What rate to repay by a specified date?;How long to repay at a particular rate?");
  EXPECT_EQ(ItemValues(c), (std::vector<int>{1, 2}));
  // Loading chose the first item's value.
  EXPECT_EQ(c.currentIndex(), 0);
  EXPECT_EQ(c.Value(), 1);
  c.setValue(2);
  EXPECT_EQ(c.Value(), 2);
  // No item has the value 0, so the choice falls back to the first item, which has the value 1.
  c.setValue(0);
  EXPECT_EQ(c.currentIndex(), 0);
  EXPECT_EQ(c.Value(), 1);
  EXPECT_EQ(c.ValueString(), "What rate to repay by a specified date?");
}

TEST(Dbc1Test, EmptyCsvItemsKeepTheirPositions) {
  TDbc1 c;
  c.setCsvItems(
      "Default (Floating);Always use rate on first day;Always use rate on last day;;;USA Federal "
      "Post-Judgment "
      "Algorithm");
  // Positions 3 and 4 are empty and left out, so the last caption keeps the value 5.
  EXPECT_EQ(ItemValues(c), (std::vector<int>{0, 1, 2, 5}));
  c.setValue(5);
  EXPECT_EQ(c.currentText(), "USA Federal Post-Judgment Algorithm");
  EXPECT_EQ(c.ValueString(), "USA Federal Post-Judgment Algorithm");
}

TEST(Dbc1Test, QuotedCommasStayInOneItem) {
  TDbc1 c;
  // Commas split items as semicolons do, and the quotes keep "Smith, John" as one caption.
  c.setCsvItems("\"Smith, John\",Jones");
  EXPECT_EQ(ItemTexts(c), (QStringList{"Smith, John", "Jones"}));
}

// The value given to setValue, then the index and Value expected afterwards.
struct SetValueCase {
  int value;
  int expectedIndex;
  int expectedValue;
};

void PrintTo(const SetValueCase& c, std::ostream* os) {
  test::PrintFields(os, c.value, c.expectedIndex, c.expectedValue);
}

class Dbc1SetValueTest : public ::testing::TestWithParam<SetValueCase> {};

TEST_P(Dbc1SetValueTest, ChoosesByValue) {
  TDbc1 c;
  c.setCsvItems(";a;b;;c");  // values 1, 2, 4
  // Choosing value 4 (index 2) first shows that a value no item has clears the earlier choice
  // instead of keeping it.
  c.setValue(4);
  c.setValue(GetParam().value);
  EXPECT_EQ(c.currentIndex(), GetParam().expectedIndex);
  EXPECT_EQ(c.Value(), GetParam().expectedValue);
}

INSTANTIATE_TEST_SUITE_P(Values, Dbc1SetValueTest,
                         ::testing::Values(SetValueCase{1, 0, 1}, SetValueCase{2, 1, 2},
                                           SetValueCase{4, 2, 4},
                                           // -1 chooses the first item.
                                           SetValueCase{-1, 0, 1},
                                           // No item has 0: the first item.
                                           SetValueCase{0, 0, 1},
                                           // No item has 3 or 99: no choice, read as 0.
                                           SetValueCase{3, -1, 0}, SetValueCase{99, -1, 0}),
                         [](const auto& row) { return test::CaseName("value", row.param.value); });

TEST(Dbc1Test, ValueOfAnEmptyListClearsTheChoice) {
  TDbc1 c;
  // With no items, both -1 and 0 leave no choice.
  c.setValue(-1);
  EXPECT_EQ(c.currentIndex(), -1);
  c.setValue(0);
  EXPECT_EQ(c.currentIndex(), -1);
  EXPECT_EQ(c.Value(), 0);
}

// Edit text to type, and the whole number Value should give for it.
struct EditableCase {
  QString text;
  int value;
};

void PrintTo(const EditableCase& c, std::ostream* os) {
  test::PrintFields(os, c.text.toStdString(), c.value);
}

class Dbc1EditableTest : public ::testing::TestWithParam<EditableCase> {};

TEST_P(Dbc1EditableTest, TextReadAsAWholeNumber) {
  TDbc1 c;
  // csDropDown makes the combo editable, so Value comes from the edit text instead of the chosen
  // item.
  c.setComboStyle(csDropDown);
  c.setCsvItems("a;b");
  c.EnsureItems();
  c.setEditText(GetParam().text);
  EXPECT_EQ(c.Value(), GetParam().value);
}

// "$ff" reads as hexadecimal 255, and surrounding spaces and leading zeros are accepted. Trailing
// letters, or a caption such as "b", give 0. The largest accepted reading is 2147483647; anything
// larger gives -1.
INSTANTIATE_TEST_SUITE_P(Texts, Dbc1EditableTest,
                         ::testing::Values(EditableCase{"", 0}, EditableCase{" 42 ", 42},
                                           EditableCase{"-7", -7}, EditableCase{"$ff", 255},
                                           EditableCase{"0012", 12}, EditableCase{"12a", 0},
                                           EditableCase{"b", 0}, EditableCase{"2147483647", 2147483647},
                                           // Beyond 32 bits the reading fails.
                                           EditableCase{"2147483648", -1}, EditableCase{"99999999999", -1}),
                         [](const auto& row) { return test::CaseName(row.param.text.toStdString()); });

TEST(Dbc1Test, EditableStylesShowTheValueInDigits) {
  TDbc1 drop;
  drop.setComboStyle(csDropDown);
  drop.setCsvItems("a;b;c");
  drop.setValue(2);
  // The plain drop-down only writes the digits.
  EXPECT_EQ(drop.currentText(), "2");
  EXPECT_EQ(drop.Value(), 2);

  TDbc1 simple;
  // csSimple also shows the digits, while still choosing the item at index 1 for value 1, since
  // items a, b and c have the values 0, 1 and 2.
  simple.setComboStyle(csSimple);
  simple.setCsvItems("a;b;c");
  simple.setValue(1);
  EXPECT_EQ(simple.currentIndex(), 1);
  EXPECT_EQ(simple.currentText(), "1");
}

// The number of visible rows follows the item count up to a cap. A new combo starts at 8; 12 items
// show 12 rows, but 40 items show only 30.
TEST(Dbc1Test, LoadingSetsTheDropDownCount) {
  TDbc1 twelve;
  ASSERT_EQ(twelve.maxVisibleItems(), 8);
  twelve.setLookupType(ltRelDate);  // 16 captions, 14 listed by default
  twelve.setExclusions(TLookupExclusions{.XRelDate = {rdSpecificSing, rdSpecificMult, rdToday, rdTomorrow}});
  twelve.LoadItems();
  EXPECT_EQ(twelve.count(), 12);
  EXPECT_EQ(twelve.maxVisibleItems(), 12);

  QString csv;
  // Each caption ends with ';', and the empty item after the last one is not listed, so the list
  // holds exactly 40 items.
  for (int i = 0; i < 40; ++i) csv += QString("i%1;").arg(i);
  TDbc1 forty;
  forty.setCsvItems(csv);
  forty.LoadItems();
  EXPECT_EQ(forty.count(), 40);
  EXPECT_EQ(forty.maxVisibleItems(), 30);
}

TEST(Dbc1Test, ItemsLoadWhenFirstNeeded) {
  TDbc1 c;
  c.setLookupType(ltYesNo);
  EXPECT_FALSE(c.ItemsLoaded());
  EXPECT_EQ(c.count(), 0);
  // Showing the combo is enough to load its items.
  c.show();
  EXPECT_TRUE(c.ItemsLoaded());
  EXPECT_EQ(ItemTexts(c), (QStringList{"No", "Yes"}));
}

TEST(Dbc1Test, SourceChangesReloadTheItems) {
  TDbc1 c;
  c.setCsvItems("a;b");
  c.LoadItems();
  c.setCsvItems("x;y;z");
  EXPECT_EQ(ItemTexts(c), (QStringList{"x", "y", "z"}));
  c.setLookupType(ltIntType);
  EXPECT_EQ(ItemTexts(c), (QStringList{"No Interest", "Fixed Rate", "Variable Rate"}));
  // "2=Floating" replaces only the caption of value 2 and keeps the others.
  c.setOverideList("2=Floating");
  EXPECT_EQ(ItemTexts(c), (QStringList{"No Interest", "Fixed Rate", "Floating"}));
  TLookupExclusions x;
  x.XIntType = {itNone};
  c.setExclusions(x);
  // Excluding itNone drops the first item, so the values start at 1 and the choice moves to value
  // 1.
  EXPECT_EQ(ItemValues(c), (std::vector<int>{1, 2}));
  EXPECT_EQ(c.Value(), 1);
  EXPECT_EQ(c.ValueString(), "");  // only CSV combos have one
}

TEST(Dbc1Test, LoadingTellsNobody) {
  TDbc1 c;
  // Loading fills the list without emitting currentIndexChanged or activated, so slots connected
  // to them do not react to a load.
  QSignalSpy index(&c, &QComboBox::currentIndexChanged);
  QSignalSpy activated(&c, &QComboBox::activated);
  c.setLookupType(ltGender);
  c.LoadItems();
  EXPECT_EQ(c.count(), 4);
  EXPECT_EQ(index.count(), 0);
  EXPECT_EQ(activated.count(), 0);
}

TEST(Dbc1Test, DateSourceComboListsItsFirstThreeCaptions) {
  TDbc1 c;
  c.setLookupType(ltDateSource);
  EXPECT_EQ(ItemTexts(c), (QStringList{"Relative eg \"Today\" or \"Tomorrow\"", "One Date eg \"3/3/2003\"",
                                       "Multiple Dates eg \"3/3/2003;5/5/2002\""}));
}

TEST(Dbc1Test, FrequencyComboWithExclusions) {
  TDbc1 c;
  c.setLookupType(ltFrequency);
  // ltFrequency lists 13 captions; with fqNone and fqEndApril excluded, the eleven values 1 to 11
  // remain.
  EXPECT_EQ(ItemTexts(c).size(), 13);
  TLookupExclusions x;
  x.XFrequency = {fqNone, fqEndApril};
  c.setExclusions(x);
  EXPECT_EQ(ItemValues(c), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  c.setValue(8);
  EXPECT_EQ(c.currentText(), "June 30, December 31");
}

TEST(Dbc1Test, FrequencyCaptionsFromTheLocale) {
  // The locale given to StartLookupLists shapes the frequency captions, so it is set before the
  // combo loads; value 10 shows the German name of June followed by 30.
  StartLookupLists(QLocale(QLocale::German, QLocale::Germany));
  TDbc1 c;
  c.setLookupType(ltFrequency);
  c.setValue(10);
  EXPECT_EQ(c.currentText(), QLocale(QLocale::German).monthName(6) + " 30");
  // Going back to the C locale only changes the captions once LoadItems rebuilds them.
  StartLookupLists(QLocale::c());
  c.LoadItems();
  c.setValue(6);
  EXPECT_EQ(c.currentText(), "End of Mar,Jun,Sep,Dec");
}

TEST(Dbc1Test, DesignItemsAddedBeforeLoadingAreValuedByPosition) {
  TDbc1 c;
  c.setLookupType(ltItems);
  // As a form file fills a combo before it is shown.
  c.addItem("Monthly");
  c.addItem("Quarterly");
  c.addItem("Yearly");
  // Items added with addItem before loading are kept, valued by their position 0, 1 and 2, and are
  // reported back by DesignItems; setDesignItems then replaces them.
  EXPECT_EQ(c.Value(), 0);
  EXPECT_EQ(ItemValues(c), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(c.DesignItems(), (QStringList{"Monthly", "Quarterly", "Yearly"}));
  c.setDesignItems({"A", "B"});
  EXPECT_EQ(ItemTexts(c), (QStringList{"A", "B"}));
}

TEST(Dbc1Test, GeneralItemsComeFromTheHandler) {
  TDbc1 c;
  c.setLookupType(ltGeneral);
  int calls = 0;
  // The handler fills the list it is given with caption and value pairs. Reading Value triggers
  // the load, and the count of 1 shows that the later setValue and currentText do not run the
  // handler again.
  c.setOnLoadItems([&](TLookupItems& items) {
    ++calls;
    items.push_back({"Ten", 10});
    items.push_back({"Twenty", 20});
  });
  EXPECT_EQ(c.Value(), 10);
  c.setValue(20);
  EXPECT_EQ(c.currentText(), "Twenty");
  EXPECT_EQ(calls, 1);
  // A handler that throws is expected to leave the combo empty, without the exception escaping
  // from count().
  c.setOnLoadItems([](TLookupItems&) { throw std::runtime_error("broken handler"); });
  EXPECT_EQ(c.count(), 0);
}

TEST(Dbc1Test, TableItemsAndATableThatGoes) {
  // A two-row table: the menu field gives the captions and the value field gives the item values,
  // 11 and 22.
  auto table = std::make_unique<MemTable>("Kinds");
  table->AddField("Caption", FieldKind::String, 20);
  table->AddField("Id", FieldKind::Integer);
  table->Open();
  for (auto [caption, id] : std::vector<std::pair<const char*, int>>{{"Loan", 11}, {"Deposit", 22}}) {
    table->Append();
    table->FieldByName("Caption").SetAsString(caption);
    table->FieldByName("Id").SetAsInteger(id);
    table->Post();
  }
  TDbc1 c;
  c.setLookupType(ltTable);
  c.setLookupTable(table.get());
  c.setLookupTableMenuField("Caption");
  c.setLookupTableValueField("Id");
  EXPECT_EQ(ItemTexts(c), (QStringList{"Loan", "Deposit"}));
  EXPECT_EQ(c.Value(), 11);
  c.setValue(22);
  EXPECT_EQ(c.currentText(), "Deposit");
  // Once the table is destroyed, the combo's pointer to it is cleared and a later load finds no
  // items.
  table.reset();
  EXPECT_EQ(c.LookupTable(), nullptr);
  c.LoadItems();
  EXPECT_EQ(c.count(), 0);
}

// ---- Data-aware ----

class DbcTest : public ::testing::Test {
 protected:
  // table is declared before dbc, so dbc, which points at it, is destroyed first.
  MemTable table{"Plans"};
  TDbc dbc;
  // Two records with Freq 3 and 6; First() makes the first record current before binding, so the
  // combo starts on 3.
  void SetUp() override {
    table.AddField("Freq", FieldKind::Integer);
    table.AddField("Note", FieldKind::String, 10);
    table.Open();
    for (int f : {3, 6}) {
      table.Append();
      table.FieldByName("Freq").SetAsInteger(f);
      table.Post();
    }
    table.First();
    dbc.setLookupType(ltFrequency);
    dbc.setDataSource(&table);
    dbc.setDataField("Freq");
  }
  int64_t Freq() { return table.FieldByName("Freq").AsInteger(); }
};

TEST_F(DbcTest, ShowsTheFieldOfTheCurrentRecord) {
  EXPECT_EQ(dbc.Value(), 3);
  EXPECT_EQ(dbc.currentText(), "Month(s) apart");
  table.Next();
  EXPECT_EQ(dbc.Value(), 6);
  // While the record is being edited, a change to the field shows in the combo at once, and Cancel
  // brings back the stored 6.
  table.Edit();
  table.FieldByName("Freq").SetAsInteger(9);
  EXPECT_EQ(dbc.Value(), 9);
  table.Cancel();
  EXPECT_EQ(dbc.Value(), 6);
}

TEST_F(DbcTest, WithoutAFieldItShowsZero) {
  // A field name the table does not have reads as 0, which lists as "None".
  dbc.setDataField("Missing");
  EXPECT_EQ(dbc.Value(), 0);
  EXPECT_EQ(dbc.currentText(), "None");
}

TEST_F(DbcTest, TheUsersChoiceGoesIntoTheField) {
  // Key_Down moves from value 3 to the next item, value 4. That puts the table into Edit and
  // writes 4 to the field, and Post keeps it in the record.
  QTest::keyClick(&dbc, Qt::Key_Down);
  EXPECT_EQ(dbc.Value(), 4);
  EXPECT_EQ(table.State(), DataSetState::Edit);
  EXPECT_EQ(Freq(), 4);
  table.Post();
  table.First();
  EXPECT_EQ(Freq(), 4);
}

TEST_F(DbcTest, AReadOnlyTableKeepsItsValue) {
  // A read-only table refuses the change, so neither the key nor an activated choice reaches the
  // field.
  table.SetReadOnly(true);
  QTest::keyClick(&dbc, Qt::Key_Down);
  EXPECT_EQ(dbc.Value(), 3);
  EXPECT_EQ(table.State(), DataSetState::Browse);
  // A choice made some other way is undone.
  dbc.setCurrentIndex(7);
  // Setting the index and emitting activated imitates a user choice made without the keyboard.
  emit dbc.activated(7);
  EXPECT_EQ(dbc.Value(), 3);
  EXPECT_EQ(Freq(), 3);
}

TEST_F(DbcTest, AReadOnlyControlKeepsTheFieldsValue) {
  dbc.setReadOnly(true);
  QTest::keyClick(&dbc, Qt::Key_Down);
  EXPECT_EQ(dbc.Value(), 3);
  EXPECT_EQ(Freq(), 3);
}

TEST_F(DbcTest, ARefusedEditIsReportedAndUndone) {
  // BeforeEdit throws a veto; the test expects its message in an error box and both the combo and
  // the field back on 3.
  table.Events().BeforeEdit = [](MemTable&) { throw MemTableVeto("Plans are locked"); };
  test::Boxes().Expect(MsgDlgType::Error, "Plans are locked");
  dbc.setCurrentIndex(5);
  emit dbc.activated(5);
  EXPECT_EQ(dbc.Value(), 3);
  EXPECT_EQ(table.State(), DataSetState::Browse);
  EXPECT_EQ(Freq(), 3);
}

TEST_F(DbcTest, EditableStyleTakesOnlyDigits) {
  // In the editable style the line edit stays read-only until an edit begins. A letter is refused
  // without starting one, while a digit puts the table into Edit and writes 7 to the field as it
  // is typed.
  dbc.setComboStyle(csDropDown);
  dbc.show();
  dbc.activateWindow();
  dbc.setFocus();
  // Key clicks need the combo's window to be active, so the test waits for that first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dbc));
  ASSERT_TRUE(dbc.lineEdit()->isReadOnly());  // not editing yet
  dbc.lineEdit()->selectAll();
  QTest::keyClicks(&dbc, "x");
  EXPECT_EQ(dbc.currentText(), "3");
  EXPECT_EQ(table.State(), DataSetState::Browse);
  QTest::keyClicks(&dbc, "7");
  EXPECT_EQ(table.State(), DataSetState::Edit);
  EXPECT_FALSE(dbc.lineEdit()->isReadOnly());
  EXPECT_EQ(dbc.currentText(), "7");
  EXPECT_EQ(Freq(), 7);
  // Escape shows the field again; here the field already holds the typed value.
  QTest::keyClick(&dbc, Qt::Key_Escape);
  EXPECT_EQ(dbc.currentText(), "7");
}

TEST_F(DbcTest, DesignItemsShowTheFieldAgain) {
  // Switching to design items reloads the list and shows the field's 3 as the fourth caption.
  dbc.setLookupType(ltItems);
  dbc.setDesignItems({"zero", "one", "two", "three"});
  EXPECT_EQ(dbc.currentText(), "three");
}

TEST_F(DbcTest, ATableThatGoesIsForgotten) {
  auto other = std::make_unique<MemTable>("Other");
  other->AddField("Freq", FieldKind::Integer);
  other->Open();
  // Binding to a second table and then destroying it is expected to clear the data source and
  // field and stop editing.
  dbc.setDataSource(other.get());
  other.reset();
  EXPECT_EQ(dbc.DataSource(), nullptr);
  EXPECT_EQ(dbc.Field(), nullptr);
  EXPECT_FALSE(dbc.CanEdit());
}

}  // namespace
}  // namespace zqt
