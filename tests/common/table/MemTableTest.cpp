#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/dates/Dates.h"
#include "common/table/MemTable.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// A small table: Name (string 10), Num (integer), Amt (float), Flag (Boolean).
class MemTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddField("Name", FieldKind::String, 10);
    t.AddField("Num", FieldKind::Integer);
    t.AddField("Amt", FieldKind::Float);
    t.AddField("Flag", FieldKind::Boolean);
    t.Open();
  }

  void Add(const std::string& name, std::int64_t num, double amt = 0, bool flag = false) {
    t.Append();
    t.FieldByName("Name").SetAsString(name);
    t.FieldByName("Num").SetAsInteger(num);
    t.FieldByName("Amt").SetAsFloat(amt);
    t.FieldByName("Flag").SetAsBoolean(flag);
    t.Post();
  }

  // Names of the rows in view order, read through the cursor-free access.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    const int f = t.FieldIndex("Name");
    for (int i = 0; i < t.RecordCount(); ++i) {
      const auto* s = std::get_if<std::string>(&t.ValueAt(i, f));
      out.push_back(s ? *s : "<null>");
    }
    return out;
  }

  // Names by walking the cursor, checking Bof/Eof and RecNo as it goes.
  std::vector<std::string> Walk() {
    std::vector<std::string> out;
    t.First();
    int expectedRecNo = 1;
    while (!t.Eof()) {
      EXPECT_EQ(t.RecNo(), expectedRecNo++);
      out.push_back(t.FieldByName("Name").AsString());
      t.Next();
    }
    return out;
  }

  std::string Current() const { return t.FieldByName("Name").AsString(); }

  // Every view row knows its position and every bookmark finds its row.
  void ExpectViewConsistent() const {
    for (int i = 0; i < t.RecordCount(); ++i) {
      const Bookmark b = t.BookmarkAt(i);
      EXPECT_TRUE(t.IsValidBookmark(b));
      EXPECT_EQ(t.ViewRowOf(b), i);
    }
  }

  MemTable t{"taTest"};
};

// ---------------------------------------------------------------------------
// Fields

TEST_F(MemTableTest, RecIdIsFieldZeroAndNumbersRowsFromOne) {
  EXPECT_EQ(t.Field(0).FieldName(), "RecId");
  EXPECT_TRUE(t.Field(0).ReadOnly());
  Add("a", 1);
  Add("b", 2);
  Add("c", 3);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "b", "c"}));
  t.First();
  std::vector<std::int64_t> ids;
  while (!t.Eof()) {
    ids.push_back(t.RecIdField().AsInteger());
    t.Next();
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
  t.Edit();
  EXPECT_THROW(t.RecIdField().SetAsInteger(7), MemTableError);
  t.Cancel();
}

TEST_F(MemTableTest, FieldLookupIgnoresCaseAndNamesTheTableInItsError) {
  EXPECT_EQ(&t.FieldByName("nAmE"), &t.FieldByName("Name"));
  EXPECT_EQ(t.FieldIndex("AMT"), 3);
  EXPECT_EQ(t.FindField("Missing"), nullptr);
  try {
    t.FieldByName("Missing");
    FAIL() << "no error";
  } catch (const MemTableError& e) {
    EXPECT_STREQ(e.what(), "taTest: Field 'Missing' not found");
  }
}

TEST(MemTableFields, StructureChangesOnlyWhileClosed) {
  MemTable t;
  const MemField& s = t.AddField("S", FieldKind::String);
  EXPECT_EQ(s.Size(), 20);                                           // the default size of a text field
  EXPECT_THROW(t.AddField("s", FieldKind::Integer), MemTableError);  // same name, other case
  EXPECT_THROW(t.AddField("", FieldKind::Integer), MemTableError);
  t.Open();
  EXPECT_THROW(t.AddField("T", FieldKind::Integer), MemTableError);
  EXPECT_THROW(t.ClearFields(), MemTableError);
  t.Close();
  t.ClearFields();
  EXPECT_EQ(t.FieldCount(), 1);
  EXPECT_TRUE(t.FieldDefs().empty());
}

TEST(MemTableFields, FieldDefsCarryEveryAttributeButRecId) {
  MemTable t;
  MemFieldDef d;
  d.name = "dDate";
  d.kind = FieldKind::Date;
  d.displayLabel = "Date That~It Started";
  d.displayFormat = "dd/mm/yyyy";
  d.editMask = "!99/99/0000;1;_";
  d.displayWidth = 12;
  d.visible = false;
  d.componentName = "taIntDFrom";
  t.AddField(d);
  t.AddField("Calc", FieldKind::String, 40, FieldRole::Calculated);
  const auto defs = t.FieldDefs();
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0].name, "dDate");
  EXPECT_EQ(defs[0].displayLabel, "Date That~It Started");
  EXPECT_EQ(defs[0].displayFormat, "dd/mm/yyyy");
  EXPECT_EQ(defs[0].editMask, "!99/99/0000;1;_");
  EXPECT_EQ(defs[0].displayWidth, 12);
  EXPECT_FALSE(defs[0].visible);
  EXPECT_EQ(defs[0].componentName, "taIntDFrom");
  EXPECT_EQ(defs[1].role, FieldRole::Calculated);
  EXPECT_EQ(defs[1].size, 40);
  EXPECT_EQ(t.FieldByName("Calc").DisplayLabel(), "Calc");  // no label: the name
}

// ---------------------------------------------------------------------------
// Values: what a write keeps and what it refuses

struct WriteCase {
  const char* what;
  FieldKind kind;
  int size;
  MemValue input;
  MemValue expected;  // ignored when an error is expected
  bool error;
};

// A text printed as it is, not quoted again.
struct Shown {
  std::string text;
};
void PrintTo(const Shown& shown, std::ostream* os) { *os << shown.text; }

// A field value as a failing case prints it.
Shown ValueText(const MemValue& value) {
  return std::visit(
      [](const auto& v) -> Shown {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return {"null"};
        } else if constexpr (std::is_same_v<V, MemDate>) {
          return {"date " + ::testing::PrintToString(v.days)};
        } else if constexpr (std::is_same_v<V, MemBlob>) {
          return {"blob of " + std::to_string(v.size()) + " bytes"};
        } else {
          return {::testing::PrintToString(v)};
        }
      },
      value);
}

void PrintTo(const WriteCase& c, std::ostream* os) {
  test::PrintFields(os, c.what, static_cast<int>(c.kind), c.size, ValueText(c.input), ValueText(c.expected),
                    c.error);
}

class MemTableWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MemTableWrite, ConvertsOrRefusesAndKeepsTheOldValue) {
  const WriteCase& c = GetParam();
  MemTable t;
  t.AddField("F", FieldKind::String, 5);
  t.AddField("V", c.kind, c.size);
  t.Open();
  t.Append();
  MemField& f = t.FieldByName("V");
  if (c.error) {
    // A refused write leaves the value it found.
    MemValue before = f.Value();
    EXPECT_THROW(f.SetValue(c.input), MemTableError) << c.what;
    EXPECT_EQ(f.Value(), before) << c.what;
  } else {
    f.SetValue(c.input);
    EXPECT_EQ(f.Value(), c.expected) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MemTableWrite,
    ::testing::Values(
        WriteCase{"text cut to its size", FieldKind::String, 5, std::string("abcdefg"), std::string("abcde"),
                  false},
        WriteCase{"cut counts characters", FieldKind::String, 3,
                  std::string("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), std::string("\xC3\xA9\xC3\xA9\xC3\xA9"),
                  false},
        WriteCase{"empty text is null", FieldKind::String, 5, std::string(""), MemValue{}, false},
        WriteCase{"memo is not cut", FieldKind::Memo, 0, std::string(300, 'x'), std::string(300, 'x'), false},
        WriteCase{"number into text", FieldKind::String, 10, std::int64_t{42}, std::string("42"), false},
        WriteCase{"small int top", FieldKind::SmallInt, 0, std::int64_t{32767}, std::int64_t{32767}, false},
        WriteCase{"small int over", FieldKind::SmallInt, 0, std::int64_t{32768}, {}, true},
        WriteCase{"small int under", FieldKind::SmallInt, 0, std::int64_t{-32769}, {}, true},
        WriteCase{"word negative", FieldKind::Word, 0, std::int64_t{-1}, {}, true},
        WriteCase{"word top", FieldKind::Word, 0, std::int64_t{65535}, std::int64_t{65535}, false},
        WriteCase{"integer over 32 bits", FieldKind::Integer, 0, std::int64_t{2147483648LL}, {}, true},
        WriteCase{"large int", FieldKind::LargeInt, 0, std::int64_t{1LL << 40}, std::int64_t{1LL << 40},
                  false},
        WriteCase{"integer from text", FieldKind::Integer, 0, std::string(" 42 "), std::int64_t{42}, false},
        WriteCase{"integer from bad text", FieldKind::Integer, 0, std::string("4x"), {}, true},
        WriteCase{"integer from 2.5 rounds to even", FieldKind::Integer, 0, 2.5, std::int64_t{2}, false},
        WriteCase{"integer from 3.5 rounds to even", FieldKind::Integer, 0, 3.5, std::int64_t{4}, false},
        WriteCase{"float from text", FieldKind::Float, 0, std::string("1.5e3"), 1500.0, false},
        WriteCase{"float from bad text", FieldKind::Float, 0, std::string("abc"), {}, true},
        WriteCase{
            "float refuses infinity", FieldKind::Float, 0, std::numeric_limits<double>::infinity(), {}, true},
        WriteCase{
            "float refuses NaN", FieldKind::Currency, 0, std::numeric_limits<double>::quiet_NaN(), {}, true},
        WriteCase{"empty text into float is null", FieldKind::Float, 0, std::string("  "), MemValue{}, false},
        WriteCase{"boolean from Yes", FieldKind::Boolean, 0, std::string("Yes"), true, false},
        WriteCase{"boolean from 0", FieldKind::Boolean, 0, std::string("0"), false, false},
        WriteCase{"boolean from bad text", FieldKind::Boolean, 0, std::string("maybe"), {}, true},
        WriteCase{"date drops the time", FieldKind::Date, 0, 45000.75, MemDate{45000}, false},
        WriteCase{"date-time keeps the time", FieldKind::DateTime, 0, 45000.75, MemDate{45000.75}, false},
        WriteCase{"date from bad text", FieldKind::Date, 0, std::string("32/13/2005"), {}, true},
        WriteCase{"time from text", FieldKind::Time, 0, std::string("18:00"), MemDate{0.75}, false},
        WriteCase{"blob from text", FieldKind::Blob, 0, std::string("ab"), MemBlob{'a', 'b'}, false},
        WriteCase{"empty blob is null", FieldKind::Blob, 0, MemBlob{}, MemValue{}, false},
        WriteCase{"blob refuses a number", FieldKind::Blob, 0, std::int64_t{1}, {}, true}),
    [](const auto& row) { return test::CaseName(row.param.what); });

TEST(MemTableValues, RefusedWriteKeepsAnEarlierValue) {
  MemTable t;
  t.AddField("N", FieldKind::SmallInt);
  t.Open();
  t.Append();
  t.FieldByName("N").SetAsInteger(12);
  EXPECT_THROW(t.FieldByName("N").SetAsInteger(99999), MemTableError);
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 12);
}

TEST(MemTableValues, DateTextsFollowTheShortDateForm) {
  MemTable t;
  t.AddField("D", FieldKind::Date);
  t.AddField("DT", FieldKind::DateTime);
  t.Open();
  t.Append();
  t.FieldByName("D").SetAsString("01/07/2005");
  EXPECT_EQ(t.FieldByName("D").AsDateTime(), SafeEncodeDate(2005, 7, 1));
  EXPECT_EQ(t.FieldByName("D").AsString(), "01/07/2005");
  t.FieldByName("DT").SetAsDateTime(SafeEncodeDate(2005, 7, 1) + 0.5);
  EXPECT_EQ(t.FieldByName("DT").AsString(), "01/07/2005 12:00:00");
  t.FieldByName("DT").SetAsDateTime(SafeEncodeDate(2005, 7, 1));
  EXPECT_EQ(t.FieldByName("DT").AsString(), "01/07/2005");
}

struct ReadCase {
  const char* what;
  FieldKind kind;
  MemValue stored;
  std::string asString;
  std::int64_t asInteger;
  bool asBoolean;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  test::PrintFields(os, c.what, static_cast<int>(c.kind), ValueText(c.stored), c.asString, c.asInteger,
                    c.asBoolean);
}

class MemTableRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MemTableRead, ConvertsForReading) {
  const ReadCase& c = GetParam();
  MemTable t;
  t.AddField("V", c.kind, 20);
  t.Open();
  t.AppendRow({MemValue{}, c.stored});
  const MemField& f = t.FieldByName("V");
  EXPECT_EQ(f.AsString(), c.asString) << c.what;
  EXPECT_EQ(f.AsInteger(), c.asInteger) << c.what;
  EXPECT_EQ(f.AsBoolean(), c.asBoolean) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MemTableRead,
    ::testing::Values(ReadCase{"null", FieldKind::Integer, MemValue{}, "", 0, false},
                      ReadCase{"integer", FieldKind::Integer, std::int64_t{-42}, "-42", -42, true},
                      ReadCase{"noise of a sum", FieldKind::Float, 0.1 + 0.2, "0.3", 0, true},
                      ReadCase{"small float", FieldKind::Float, 1e-5, "1E-5", 0, true},
                      ReadCase{"2.5 rounds to even", FieldKind::Float, 2.5, "2.5", 2, true},
                      ReadCase{"boolean", FieldKind::Boolean, true, "True", 1, true},
                      ReadCase{"text number", FieldKind::String, std::string("17"), "17", 17, false},
                      ReadCase{"text with blanks", FieldKind::String, std::string(" -3 "), " -3 ", -3,
                               false}),
    [](const auto& row) { return test::CaseName(row.param.what); });

TEST(MemTableValues, ReadingATextThatIsNoNumberFails) {
  MemTable t;
  t.AddField("S", FieldKind::String);
  t.Open();
  t.AppendRow({MemValue{}, std::string("abc")});
  EXPECT_THROW(t.FieldByName("S").AsInteger(), MemTableError);
  EXPECT_THROW(t.FieldByName("S").AsFloat(), MemTableError);
  EXPECT_FALSE(t.FieldByName("S").AsBoolean());
  t.Edit();
  t.FieldByName("S").SetAsString("yes");
  EXPECT_TRUE(t.FieldByName("S").AsBoolean());
  t.FieldByName("S").SetAsString("Nope");
  EXPECT_FALSE(t.FieldByName("S").AsBoolean());
}

TEST(MemTableValues, LargeFloatHasNoIntegerValueButReadsAsText) {
  MemTable t;
  t.AddField("F", FieldKind::Float);
  t.Open();
  t.AppendRow({MemValue{}, 1e20});
  EXPECT_EQ(t.FieldByName("F").AsString(), "1E20");
  EXPECT_THROW(t.FieldByName("F").AsInteger(), MemTableError);
}

struct DisplayCase {
  const char* what;
  FieldKind kind;
  const char* format;
  MemValue value;
  std::string expected;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
  test::PrintFields(os, c.what, static_cast<int>(c.kind), c.format, ValueText(c.value), c.expected);
}

class MemTableDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(MemTableDisplay, ShowsTheValueByItsDisplayFormat) {
  const DisplayCase& c = GetParam();
  MemTable t;
  MemField& f = t.AddField("V", c.kind, 20);
  f.SetDisplayFormat(c.format);
  t.Open();
  t.AppendRow({MemValue{}, c.value});
  EXPECT_EQ(t.FieldByName("V").DisplayText(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MemTableDisplay,
    ::testing::Values(
        DisplayCase{"standard float format", FieldKind::Float, "###0.0000", 5.25, "5.2500"},
        DisplayCase{"rounded at four places", FieldKind::Float, "###0.0000", 1234.56789, "1234.5679"},
        DisplayCase{"grouped", FieldKind::Float, "#,##0.00", 1234567.891, "1,234,567.89"},
        DisplayCase{"half away from zero on the stored value", FieldKind::Float, "#,##0.00", 1.125, "1.13"},
        DisplayCase{"stored just below the half", FieldKind::Float, "#,##0.00", 1.005, "1.00"},
        DisplayCase{"whole number rounds up", FieldKind::Float, "0", 2.5, "3"},
        DisplayCase{"negative rounds away from zero", FieldKind::Float, "0", -2.5, "-3"},
        DisplayCase{"optional decimals", FieldKind::Float, "0.##", 2.5, "2.5"},
        DisplayCase{"optional decimals of a whole number", FieldKind::Float, "0.##", 2.0, "2"},
        DisplayCase{"no minus before zero", FieldKind::Float, "0.00", -0.004, "0.00"},
        DisplayCase{"negative section", FieldKind::Float, "#,##0.00;(#,##0.00);Nil", -1234.5, "(1,234.50)"},
        DisplayCase{"zero section", FieldKind::Float, "#,##0.00;(#,##0.00);Nil", 0.0, "Nil"},
        DisplayCase{"literal after the number", FieldKind::Float, "###.####%", 5.25, "5.25%"},
        DisplayCase{"quoted literal before", FieldKind::Float, "'Rate '0.0", 4.56, "Rate 4.6"},
        DisplayCase{"integer with leading zeros", FieldKind::Integer, "000", std::int64_t{7}, "007"},
        DisplayCase{"float without format", FieldKind::Float, "", 0.1 + 0.2, "0.3"},
        DisplayCase{"currency without format", FieldKind::Currency, "", -1234.5, "-$1,234.50"},
        DisplayCase{"date by notation", FieldKind::Date, "dd/mm/yyyy", MemDate{38534}, "01/07/2005"},
        DisplayCase{"date with day name", FieldKind::DateTime, "ddd dd/mm/yyyy", MemDate{38534},
                    "Fri 01/07/2005"},
        DisplayCase{"date without format", FieldKind::Date, "", MemDate{38534}, "01/07/2005"},
        DisplayCase{"Boolean", FieldKind::Boolean, "", true, "True"},
        DisplayCase{"null", FieldKind::Float, "0.00", MemValue{}, ""},
        DisplayCase{"blob", FieldKind::Blob, "", MemBlob{1, 2}, ""}),
    [](const auto& row) { return test::CaseName(row.param.what); });

// ---------------------------------------------------------------------------
// States and their events

TEST_F(MemTableTest, EditPostAndCancelWorkOnABuffer) {
  Add("a", 1);
  t.Edit();
  EXPECT_EQ(t.State(), DataSetState::Edit);
  t.FieldByName("Num").SetAsInteger(5);
  EXPECT_TRUE(t.Modified());
  EXPECT_EQ(t.ValueAt(0, t.FieldIndex("Num")), MemValue{std::int64_t{1}});  // stored row untouched
  t.Cancel();
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_EQ(t.FieldByName("Num").AsInteger(), 1);
  t.Edit();
  t.FieldByName("Num").SetAsInteger(5);
  t.Post();
  EXPECT_EQ(t.FieldByName("Num").AsInteger(), 5);
  EXPECT_FALSE(t.Modified());
}

TEST_F(MemTableTest, WritesAndPostsNeedTheEditState) {
  Add("a", 1);
  EXPECT_THROW(t.FieldByName("Num").SetAsInteger(2), MemTableError);
  EXPECT_THROW(t.Post(), MemTableError);
  t.Close();
  EXPECT_THROW(t.First(), MemTableError);
  EXPECT_THROW(t.Append(), MemTableError);
}

TEST_F(MemTableTest, EditOfAnEmptyTableInsertsAndDeleteWhileInsertingCancels) {
  t.Edit();
  EXPECT_EQ(t.State(), DataSetState::Insert);
  t.Delete();
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_THROW(t.Delete(), MemTableError);  // nothing to delete
}

TEST_F(MemTableTest, MovingPostsAChangedBufferAndDropsAnUnchangedOne) {
  Add("a", 1);
  Add("b", 2);
  t.First();
  t.Edit();
  t.FieldByName("Num").SetAsInteger(10);
  t.Next();  // posts
  EXPECT_EQ(t.ValueAt(0, 2), MemValue{std::int64_t{10}});
  // Defaults set by OnNewRecord do not count as changes: moving drops the record.
  t.Events().OnNewRecord = [](MemTable& m) { m.FieldByName("Num").SetAsInteger(77); };
  t.Append();
  EXPECT_FALSE(t.Modified());
  t.First();
  EXPECT_EQ(t.RecordCount(), 2);
  t.Append();
  t.FieldByName("Name").SetAsString("typed");
  t.First();  // posts the changed new record with its default
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_TRUE(t.Locate("Num", std::int64_t{77}));
  EXPECT_EQ(Current(), "typed");
}

struct EventCase {
  const char* what;
  std::function<void(MemTable&)> action;
  std::vector<std::string> expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { test::PrintFields(os, c.what, c.expected); }

class MemTableEventOrder : public ::testing::TestWithParam<EventCase> {};

TEST_P(MemTableEventOrder, FireInOrder) {
  const EventCase& c = GetParam();
  MemTable t;
  t.AddField("N", FieldKind::Integer);
  t.Open();
  for (int i = 1; i <= 3; ++i) t.AppendRow({MemValue{}, std::int64_t{i}});
  t.First();
  std::vector<std::string> log;
  auto& e = t.Events();
  auto rec = [&log](const char* name) { return [&log, name](MemTable&) { log.push_back(name); }; };
  e.BeforeInsert = rec("BeforeInsert");
  e.OnNewRecord = rec("OnNewRecord");
  e.AfterInsert = rec("AfterInsert");
  e.BeforeEdit = rec("BeforeEdit");
  e.AfterEdit = rec("AfterEdit");
  e.BeforePost = rec("BeforePost");
  e.AfterPost = rec("AfterPost");
  e.BeforeCancel = rec("BeforeCancel");
  e.AfterCancel = rec("AfterCancel");
  e.BeforeDelete = rec("BeforeDelete");
  e.AfterDelete = rec("AfterDelete");
  e.BeforeScroll = rec("BeforeScroll");
  e.AfterScroll = rec("AfterScroll");
  c.action(t);
  EXPECT_EQ(log, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, MemTableEventOrder,
    ::testing::Values(
        EventCase{"append and post",
                  [](MemTable& table) {
                    table.Append();
                    table.FieldByName("N").SetAsInteger(9);
                    table.Post();
                  },
                  {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
                   "AfterPost"}},
        EventCase{"insert and cancel",
                  [](MemTable& table) {
                    table.Insert();
                    table.Cancel();
                  },
                  {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                   "BeforeCancel", "AfterCancel", "AfterScroll"}},
        EventCase{"edit and post",
                  [](MemTable& table) {
                    table.Edit();
                    table.FieldByName("N").SetAsInteger(9);
                    table.Post();
                  },
                  {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
        EventCase{"edit and cancel",
                  [](MemTable& table) {
                    table.Edit();
                    table.Cancel();
                  },
                  {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        EventCase{"delete",
                  [](MemTable& table) { table.Delete(); },
                  {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        EventCase{"next", [](MemTable& table) { table.Next(); }, {"BeforeScroll", "AfterScroll"}},
        EventCase{"prior at the first row does nothing", [](MemTable& table) { table.Prior(); }, {}},
        EventCase{"edited then moved: post before the scroll",
                  [](MemTable& table) {
                    table.Edit();
                    table.FieldByName("N").SetAsInteger(9);
                    table.Next();
                  },
                  {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}}),
    [](const auto& row) { return test::CaseName(row.param.what); });

// ---------------------------------------------------------------------------
// Vetoes leave the table as it was

struct Snapshot {
  DataSetState state;
  int recNo;
  bool modified;
  std::vector<std::vector<MemValue>> rows;
  std::vector<MemValue> active;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const MemTable& t) {
  Snapshot s{t.State(), t.RecNo(), t.Modified(), {}, {}};
  for (int r = 0; r < t.RecordCount(); ++r) {
    std::vector<MemValue> row;
    for (int f = 0; f < t.FieldCount(); ++f) row.push_back(t.ValueAt(r, f));
    s.rows.push_back(row);
  }
  for (int f = 0; f < t.FieldCount(); ++f) s.active.push_back(t.Field(f).Value());
  return s;
}

struct VetoCase {
  const char* what;
  TableEvent MemTableEvents::*event;
  std::function<void(MemTable&)> prepare;  // brings the table to the state under test
  std::function<void(MemTable&)> action;
  DataSetState stateAfter;
};

void PrintTo(const VetoCase& c, std::ostream* os) {
  test::PrintFields(os, c.what, static_cast<int>(c.stateAfter));
}

class MemTableVetoTest : public ::testing::TestWithParam<VetoCase> {};

TEST_P(MemTableVetoTest, LeavesRowsCursorAndStateUnchanged) {
  const VetoCase& c = GetParam();
  MemTable t("taVeto");
  t.AddField("N", FieldKind::Integer);
  t.Open();
  for (int i = 1; i <= 3; ++i) t.AppendRow({MemValue{}, std::int64_t{i}});
  t.First();
  t.Next();
  c.prepare(t);
  const Snapshot before = Take(t);
  t.Events().*c.event = [](MemTable&) { throw MemTableVeto("You must delete the detail records first!"); };
  try {
    c.action(t);
    FAIL() << c.what << ": no veto";
  } catch (const MemTableVeto& v) {
    EXPECT_STREQ(v.what(), "You must delete the detail records first!");
    EXPECT_FALSE(v.IsSilent());
  }
  EXPECT_EQ(Take(t), before) << c.what;
  EXPECT_EQ(t.State(), c.stateAfter) << c.what;
  // The table still works once the handler lets go.
  t.Events().*c.event = nullptr;
  t.CheckBrowseMode();
  t.Last();
  EXPECT_EQ(t.RecNo(), t.RecordCount());
}

void Nothing(MemTable&) {}
void EditToNine(MemTable& t) {
  t.Edit();
  t.FieldByName("N").SetAsInteger(9);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, MemTableVetoTest,
    ::testing::Values(VetoCase{"before insert", &MemTableEvents::BeforeInsert, Nothing,
                               [](MemTable& table) { table.Insert(); }, DataSetState::Browse},
                      VetoCase{"new record", &MemTableEvents::OnNewRecord, Nothing,
                               [](MemTable& table) { table.Append(); }, DataSetState::Browse},
                      VetoCase{"before edit", &MemTableEvents::BeforeEdit, Nothing,
                               [](MemTable& table) { table.Edit(); }, DataSetState::Browse},
                      VetoCase{"before delete", &MemTableEvents::BeforeDelete, Nothing,
                               [](MemTable& table) { table.Delete(); }, DataSetState::Browse},
                      VetoCase{"before scroll", &MemTableEvents::BeforeScroll, Nothing,
                               [](MemTable& table) { table.Next(); }, DataSetState::Browse},
                      VetoCase{"before scroll of a locate", &MemTableEvents::BeforeScroll, Nothing,
                               [](MemTable& table) { table.Locate("N", std::int64_t{3}); },
                               DataSetState::Browse},
                      VetoCase{"before post keeps the edit pending", &MemTableEvents::BeforePost, EditToNine,
                               [](MemTable& table) { table.Post(); }, DataSetState::Edit},
                      VetoCase{"before post when moving", &MemTableEvents::BeforePost, EditToNine,
                               [](MemTable& table) { table.Next(); }, DataSetState::Edit},
                      VetoCase{"before cancel", &MemTableEvents::BeforeCancel, EditToNine,
                               [](MemTable& table) { table.Cancel(); }, DataSetState::Edit},
                      VetoCase{"before delete while editing", &MemTableEvents::BeforeDelete, EditToNine,
                               [](MemTable& table) { table.Delete(); }, DataSetState::Edit}),
    [](const auto& row) { return test::CaseName(row.param.what); });

TEST(MemTableVeto, SilentVetoCarriesNoMessageToShow) {
  const MemTableVeto v = MemTableVeto::Silent();
  EXPECT_TRUE(v.IsSilent());
}

TEST(MemTableVeto, FilterHandlerFailureLeavesTheViewAsItWas) {
  MemTable t;
  t.AddField("N", FieldKind::Integer);
  t.Open();
  for (int i = 1; i <= 4; ++i) t.AppendRow({MemValue{}, std::int64_t{i}});
  t.SetRecNo(3);
  t.SetOnFilterRecord([](MemTable& m) {
    if (m.FieldByName("N").AsInteger() == 4) throw MemTableError("bad row");
    return true;
  });
  EXPECT_THROW(t.SetFiltered(true), MemTableError);
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(t.RecNo(), 3);
}

// ---------------------------------------------------------------------------
// Sort

TEST_F(MemTableTest, SortsOnSeveralFieldsKeepingStorageOrderForTies) {
  Add("b", 2, 1.0);
  Add("a", 2, 2.0);
  Add("c", 1, 3.0);
  Add("d", 2, 1.0);
  t.SetSortedField("Num;Amt");
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "b", "d", "a"}));
  EXPECT_EQ(Walk(), Names());
  t.SetSortOptions({true, true});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "d", "c"}));  // descending; ties still b before d
  t.SetSortedField("");
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c", "d"}));
  ExpectViewConsistent();
}

TEST_F(MemTableTest, TextSortWithAndWithoutCase) {
  for (const char* n : {"beta", "Alpha", "alpha", "Beta"}) Add(n, 0);
  t.SetSortedField("Name");
  t.SetSortOptions({false, true});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "alpha", "beta", "Beta"}));
  t.SetSortOptions({false, false});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta", "alpha", "beta"}));
}

TEST_F(MemTableTest, NullsSortFirst) {
  Add("b", 2);
  t.Append();
  t.FieldByName("Name").SetAsString("n");
  t.Post();  // Num stays null
  Add("a", 1);
  t.SetSortedField("Num");
  EXPECT_EQ(Names(), (std::vector<std::string>{"n", "a", "b"}));
}

TEST_F(MemTableTest, PostedRowsTakeTheirSortedPlaceAndTheCursorFollows) {
  t.SetSortedField("Num");
  Add("c", 30);
  Add("a", 10);
  Add("b", 20);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Current(), "b");
  t.First();
  t.Edit();
  t.FieldByName("Num").SetAsInteger(40);
  t.Post();
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(t.RecNo(), 3);
  ExpectViewConsistent();
}

TEST_F(MemTableTest, SortChangeKeepsTheCurrentRow) {
  Add("c", 1);
  Add("a", 3);
  Add("b", 2);
  t.SetRecNo(2);
  EXPECT_EQ(Current(), "a");
  t.SetSortedField("Name");
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(t.RecNo(), 1);
  t.SetSortedField("Num");
  EXPECT_EQ(t.RecNo(), 3);
}

TEST_F(MemTableTest, UnknownOrCalculatedSortFieldIsRefusedOnAnOpenTable) {
  Add("a", 1);
  t.SetSortedField("Num");
  EXPECT_THROW(t.SetSortedField("Num;Nope"), MemTableError);
  EXPECT_EQ(t.SortedField(), "Num");
}

TEST(MemTableSort, NameSetBeforeTheFieldsExistIsResolvedOnOpen) {
  MemTable t;
  t.SetSortedField("Menu");
  t.AddField("Menu", FieldKind::String);
  t.Open();
  for (const char* m : {"z", "x", "y"}) t.AppendRow({MemValue{}, std::string(m)});
  std::vector<std::string> order;
  for (int i = 0; i < t.RecordCount(); ++i) order.push_back(std::get<std::string>(t.ValueAt(i, 1)));
  EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRowInAnUnsortedTable) {
  Add("a", 1);
  Add("c", 3);
  t.Last();
  t.Insert();
  t.FieldByName("Name").SetAsString("b");
  t.Post();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Current(), "b");
  // Storage order is the same order.
  std::vector<std::string> stored;
  for (std::size_t i = 0; i < t.StoredRowCount(); ++i)
    stored.push_back(std::get<std::string>(t.StoredValue(i, 1)));
  EXPECT_EQ(stored, Names());
  ExpectViewConsistent();
}

TEST_F(MemTableTest, ManyInsertsAtOnePlaceKeepTheirOrder) {
  Add("first", 0);
  Add("last", 0);
  t.Last();
  std::vector<std::string> expected{"first"};
  for (int i = 0; i < 40; ++i) {  // each goes before the one inserted before it
    t.Insert();
    t.FieldByName("Name").SetAsString(std::to_string(i));
    t.Post();
    expected.insert(expected.begin() + 1, std::to_string(i));
  }
  expected.push_back("last");
  EXPECT_EQ(Names(), expected);
  std::vector<std::string> stored;
  for (std::size_t i = 0; i < t.StoredRowCount(); ++i)
    stored.push_back(std::get<std::string>(t.StoredValue(i, 1)));
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(Walk(), expected);
  ExpectViewConsistent();
}

// ---------------------------------------------------------------------------
// Filter

TEST_F(MemTableTest, FilterShowsPassingRowsAndTheHandlerReadsTheRowUnderTest) {
  Add("a", 1, 0, true);
  Add("b", 2, 0, false);
  Add("c", 3, 0, true);
  std::vector<DataSetState> seen;
  t.SetOnFilterRecord([&seen](MemTable& m) {
    seen.push_back(m.State());
    return m.FieldByName("Flag").AsBoolean();
  });
  EXPECT_EQ(t.RecordCount(), 3);  // not filtered yet
  t.SetFiltered(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(seen, std::vector<DataSetState>(3, DataSetState::Filter));
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_EQ(t.StoredRowCount(), 3u);
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(MemTableTest, APostedRowThatFailsTheFilterLeavesTheView) {
  Add("a", 1, 0, true);
  Add("b", 2, 0, true);
  Add("c", 3, 0, true);
  t.SetOnFilterRecord([](MemTable& m) { return m.FieldByName("Flag").AsBoolean(); });
  t.SetFiltered(true);
  t.SetRecNo(2);
  t.Edit();
  t.FieldByName("Flag").SetAsBoolean(false);
  t.Post();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Current(), "c");  // the row that took its place
  t.Append();
  t.FieldByName("Name").SetAsString("hidden");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.StoredRowCount(), 4u);
  ExpectViewConsistent();
}

TEST_F(MemTableTest, RefilterKeepsTheCurrentRowWhenItStaysVisible) {
  for (int i = 1; i <= 5; ++i) Add(std::string(1, static_cast<char>('a' + i - 1)), i);
  int limit = 5;
  t.SetOnFilterRecord([&limit](MemTable& m) { return m.FieldByName("Num").AsInteger() <= limit; });
  t.SetFiltered(true);
  t.SetRecNo(3);
  limit = 4;
  t.Refilter();
  EXPECT_EQ(Current(), "c");
  limit = 2;
  t.Refilter();
  EXPECT_EQ(Current(), "a");  // c is hidden: the first row
  EXPECT_TRUE(t.Bof());
}

// ---------------------------------------------------------------------------
// Bookmarks and Locate

TEST_F(MemTableTest, BookmarksSurviveSortAndFilterButNotDeletion) {
  Add("a", 3, 0, true);
  Add("b", 2, 0, false);
  Add("c", 1, 0, true);
  t.SetRecNo(2);
  const Bookmark b = t.GetBookmark();
  t.SetSortedField("Num");
  t.First();
  ASSERT_TRUE(t.GotoBookmark(b));
  EXPECT_EQ(Current(), "b");
  t.SetOnFilterRecord([](MemTable& m) { return m.FieldByName("Flag").AsBoolean(); });
  t.SetFiltered(true);
  EXPECT_TRUE(t.IsValidBookmark(b));
  EXPECT_FALSE(t.GotoBookmark(b));  // hidden: no move
  EXPECT_EQ(t.ViewRowOf(b), -1);
  t.SetFiltered(false);
  ASSERT_TRUE(t.GotoBookmark(b));
  t.Delete();
  EXPECT_FALSE(t.IsValidBookmark(b));
  EXPECT_FALSE(t.GotoBookmark(b));
  EXPECT_FALSE(t.IsValidBookmark(kNoBookmark));
  const Bookmark other = t.GetBookmark();
  t.Close();
  t.Open();
  EXPECT_FALSE(t.IsValidBookmark(other));
}

struct LocateCase {
  const char* what;
  std::string fields;
  std::vector<MemValue> values;
  LocateOptions options;
  std::string found;  // empty: not found
};

void PrintTo(const LocateCase& c, std::ostream* os) {
  std::vector<Shown> values;
  for (const MemValue& v : c.values) values.push_back(ValueText(v));
  test::PrintFields(os, c.what, c.fields, values, c.options.caseInsensitive, c.options.partialKey, c.found);
}

class MemTableLocate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(MemTableLocate, FindsTheFirstMatchingRowInViewOrder) {
  const LocateCase& c = GetParam();
  MemTable t;
  t.AddField("Name", FieldKind::String, 20);
  t.AddField("Num", FieldKind::Integer);
  t.Open();
  const std::vector<std::pair<std::string, int>> rows = {
      {"Zeta", 1}, {"alpha", 2}, {"Alphabet", 2}, {"beta", 3}};
  for (const auto& [n, v] : rows) t.AppendRow({MemValue{}, n, std::int64_t{v}});
  t.SetSortedField("Name");
  t.Last();
  const bool ok = t.Locate(c.fields, c.values, c.options);
  EXPECT_EQ(ok, !c.found.empty()) << c.what;
  EXPECT_EQ(t.FieldByName("Name").AsString(), c.found.empty() ? "Zeta" : c.found) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Searches, MemTableLocate,
    ::testing::Values(
        LocateCase{"integer", "Num", {std::int64_t{2}}, {}, "alpha"},
        LocateCase{"integer given as text", "Num", {std::string("3")}, {}, "beta"},
        LocateCase{"exact text", "Name", {std::string("Alphabet")}, {}, "Alphabet"},
        LocateCase{"case matters by default", "Name", {std::string("ZETA")}, {}, ""},
        LocateCase{"case ignored", "Name", {std::string("ZETA")}, {true, false}, "Zeta"},
        LocateCase{"partial key", "Name", {std::string("Alph")}, {false, true}, "Alphabet"},
        LocateCase{"partial key without case", "Name", {std::string("ALPH")}, {true, true}, "alpha"},
        LocateCase{
            "two fields", "Name;Num", {std::string("alphabet"), std::int64_t{2}}, {true, false}, "Alphabet"},
        LocateCase{
            "two fields, no row has both", "Name;Num", {std::string("beta"), std::int64_t{2}}, {}, ""}),
    [](const auto& row) { return test::CaseName(row.param.what); });

TEST_F(MemTableTest, LocateOfAMissingFieldFailsWithoutMoving) {
  Add("a", 1);
  Add("b", 2);
  t.First();
  EXPECT_THROW(t.Locate("Nope", std::int64_t{1}), MemTableError);
  EXPECT_THROW(t.Locate("Num", std::string("x")), MemTableError);  // not an integer
  EXPECT_EQ(Current(), "a");
}

// ---------------------------------------------------------------------------
// The cursor

TEST_F(MemTableTest, BofAndEofFollowTheDatasetRules) {
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 0);
  Add("a", 1);
  Add("b", 2);
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Next();
  EXPECT_FALSE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Next();  // past the end: stays on the last row
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(Current(), "b");
  t.Prior();
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(t.MoveBy(5), 1);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.MoveBy(-5), -1);
  EXPECT_TRUE(t.Bof());
}

TEST_F(MemTableTest, DeletingWhileWalkingVisitsEveryRowOnce) {
  for (int i = 1; i <= 10; ++i) Add(std::to_string(i), i);
  std::vector<std::string> kept;
  t.First();
  while (!t.Eof()) {
    if (t.FieldByName("Num").AsInteger() % 2 == 0 || t.FieldByName("Num").AsInteger() == 9) {
      t.Delete();
    } else {
      kept.push_back(Current());
      t.Next();
    }
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"1", "3", "5", "7"}));
  EXPECT_EQ(Names(), kept);
  ExpectViewConsistent();
}

TEST_F(MemTableTest, EditingTheSortKeyDuringAWalkMovesTheRowAndTheCursorWithIt) {
  t.SetSortedField("Num");
  for (int i = 1; i <= 3; ++i) Add(std::to_string(i), i);
  t.First();
  t.Edit();
  t.FieldByName("Num").SetAsInteger(10);
  t.Post();
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_EQ(Current(), "1");
}

// ---------------------------------------------------------------------------
// Calculated fields

TEST(MemTableCalc, CalculatedFieldsFollowTheActiveRecord) {
  MemTable t;
  t.AddField("A", FieldKind::Integer);
  t.AddField("Twice", FieldKind::Integer, 0, FieldRole::Calculated);
  t.Open();
  int calls = 0;
  t.SetOnCalcFields([&calls](MemTable& m) {
    ++calls;
    EXPECT_EQ(m.State(), DataSetState::CalcFields);
    m.FieldByName("Twice").SetAsInteger(m.FieldByName("A").AsInteger() * 2);
  });
  t.AppendRow({MemValue{}, std::int64_t{1}});
  t.AppendRow({MemValue{}, std::int64_t{5}});
  t.First();
  EXPECT_EQ(t.FieldByName("Twice").AsInteger(), 2);
  t.Next();
  EXPECT_EQ(t.FieldByName("Twice").AsInteger(), 10);
  t.Edit();
  t.FieldByName("A").SetAsInteger(7);
  EXPECT_EQ(t.FieldByName("Twice").AsInteger(), 14);  // worked out again on the change
  t.Post();
  EXPECT_EQ(t.FieldByName("Twice").AsInteger(), 14);
  EXPECT_GT(calls, 0);
  // A calculated field takes no writes outside the calculation or an edit.
  EXPECT_THROW(t.FieldByName("Twice").SetAsInteger(1), MemTableError);
  EXPECT_THROW(t.SetSortedField("Twice"), MemTableError);
}

TEST(MemTableCalc, RefreshWorksOutEveryRowAgain) {
  MemTable t;
  t.AddField("A", FieldKind::Integer);
  t.AddField("Scaled", FieldKind::Integer, 0, FieldRole::Calculated);
  t.Open();
  std::int64_t factor = 2;
  t.SetOnCalcFields([&factor](MemTable& m) {
    m.FieldByName("Scaled").SetAsInteger(m.FieldByName("A").AsInteger() * factor);
  });
  for (int a : {1, 2, 3}) t.AppendRow({MemValue{}, std::int64_t{a}});
  t.Refresh();
  factor = 10;
  t.Refresh();
  for (int r = 0; r < 3; ++r) EXPECT_EQ(t.ValueAt(r, 2), MemValue{std::int64_t{(r + 1) * 10}});
}

TEST(MemTableCalc, HandlersCannotMoveTheTableTheyCalculateOrFilter) {
  MemTable t;
  t.AddField("A", FieldKind::Integer);
  t.AddField("C", FieldKind::Integer, 0, FieldRole::Calculated);
  t.Open();
  t.AppendRow({MemValue{}, std::int64_t{1}});
  t.AppendRow({MemValue{}, std::int64_t{2}});
  bool refused = false;
  t.SetOnCalcFields([&refused](MemTable& m) {
    try {
      m.Next();
    } catch (const MemTableError&) {
      refused = true;
    }
  });
  t.Last();
  EXPECT_TRUE(refused);
  EXPECT_EQ(t.RecNo(), 2);
}

// ---------------------------------------------------------------------------
// Loading and cursor-free access

TEST(MemTableLoad, BulkLoadNumbersRowsFiresNoEventsAndStartsOnTheFirstRow) {
  MemTable t;
  t.AddField("K", FieldKind::Integer);
  t.SetSortedField("K");
  t.Open();
  int events = 0;
  bool loadingSeen = false;
  auto count = [&events](MemTable&) { ++events; };
  t.Events().BeforeInsert = count;
  t.Events().BeforePost = count;
  t.Events().AfterScroll = count;
  t.SetOnFilterRecord([&loadingSeen](MemTable& m) {
    loadingSeen = loadingSeen || m.IsLoading();
    return true;
  });
  t.SetFiltered(true);
  t.BeginLoad();
  EXPECT_TRUE(t.IsLoading());
  for (int k : {30, 10, 20}) t.AppendRow({std::int64_t{99}, std::int64_t{k}});
  EXPECT_EQ(t.RecordCount(), 0);  // the view waits for EndLoad
  t.EndLoad();
  EXPECT_FALSE(t.IsLoading());
  EXPECT_FALSE(loadingSeen);  // the filter ran once the load was over
  EXPECT_EQ(events, 0);
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_EQ(t.FieldByName("K").AsInteger(), 10);
  // Storage order is the load order, RecIds 1, 2, 3 in it.
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(t.StoredValue(i, 0), MemValue{static_cast<std::int64_t>(i + 1)});
  EXPECT_EQ(t.StoredValue(0, 1), MemValue{std::int64_t{30}});
  t.EmptyTable();
  t.AppendRow({MemValue{}, std::int64_t{1}});
  EXPECT_EQ(t.StoredValue(0, 0), MemValue{std::int64_t{1}});  // numbering starts again
}

TEST(MemTableLoad, AppendRowRefusesAValueItsFieldCannotHold) {
  MemTable t;
  t.AddField("S", FieldKind::SmallInt);
  t.Open();
  EXPECT_THROW(t.AppendRow({MemValue{}, std::int64_t{100000}}), MemTableError);
  EXPECT_EQ(t.StoredRowCount(), 0u);
  EXPECT_THROW(t.ValueAt(0, 1), MemTableError);
}

TEST(MemTableReadOnly, ReadOnlyTableRefusesChanges) {
  MemTable t;
  t.AddField("N", FieldKind::Integer);
  t.Open();
  t.AppendRow({MemValue{}, std::int64_t{1}});
  t.SetReadOnly(true);
  EXPECT_THROW(t.Edit(), MemTableError);
  EXPECT_THROW(t.Append(), MemTableError);
  EXPECT_THROW(t.Delete(), MemTableError);
  EXPECT_EQ(t.RecordCount(), 1);
  t.SetReadOnly(false);
  t.Delete();
  EXPECT_TRUE(t.IsEmpty());
}

// ---------------------------------------------------------------------------
// Listeners

class Recorder : public MemTableListener {
 public:
  std::vector<std::string> log;
  void TableAboutToReset(MemTable&) override { log.push_back("about-reset"); }
  void TableReset(MemTable&) override { log.push_back("reset"); }
  void RowAboutToBeInserted(MemTable&, int r) override { log.push_back("about-insert " + std::to_string(r)); }
  void RowInserted(MemTable&, int r) override { log.push_back("insert " + std::to_string(r)); }
  void RowAboutToBeRemoved(MemTable&, int r) override { log.push_back("about-remove " + std::to_string(r)); }
  void RowRemoved(MemTable&, int r) override { log.push_back("remove " + std::to_string(r)); }
  void RowChanged(MemTable&, int r) override { log.push_back("changed " + std::to_string(r)); }
};

TEST_F(MemTableTest, ListenersHearRowChangesInPairsAndNothingWhileControlsAreOff) {
  t.SetSortedField("Num");
  Add("b", 2);
  Add("c", 3);
  Recorder rec;
  t.AddListener(&rec);
  Add("a", 1);
  t.SetRecNo(2);
  t.Edit();
  t.FieldByName("Amt").SetAsFloat(1);
  t.Post();
  t.Delete();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"about-insert 0", "insert 0", "changed 1", "about-remove 1",
                                               "remove 1"}));
  rec.log.clear();
  t.DisableControls();
  t.DisableControls();
  Add("z", 9);
  t.Last();
  t.EnableControls();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"about-reset"}));
  t.EnableControls();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"about-reset", "reset"}));
  t.RemoveListener(&rec);
  Add("y", 8);
  EXPECT_EQ(rec.log.size(), 2u);
}

}  // namespace
}  // namespace zqt
