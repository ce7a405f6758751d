#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "common/table/DataSetPos.h"
#include "common/table/MemTable.h"
#include "common/table/TableKeys.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct MaxCase {
  std::string name;
  std::vector<int> keys;
  std::int32_t expected;
};

void PrintTo(const MaxCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.keys, c.expected); }

class MaxFieldValueTest : public ::testing::TestWithParam<MaxCase> {};

TEST_P(MaxFieldValueTest, LargestKeyFromZeroAndTheTableAsItWas) {
  const MaxCase& c = GetParam();
  MemTable t;
  t.AddField("iKey", FieldKind::Integer);
  t.AddField("sName", FieldKind::String, 5);
  t.SetSortedField("sName");
  t.Open();
  char name = 'e';
  for (int k : c.keys) t.AppendRow({{}, std::int64_t{k}, std::string(1, name--)});
  if (!c.keys.empty()) t.SetRecNo(2 <= t.RecordCount() ? 2 : 1);
  const Bookmark before = t.GetBookmark();
  EXPECT_EQ(MaxFieldValue(t, "IKEY"), c.expected);
  EXPECT_EQ(t.GetBookmark(), before);
  EXPECT_EQ(t.SortedField(), "sName");
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, MaxFieldValueTest,
                         ::testing::Values(MaxCase{"empty table", {}, 0},
                                           MaxCase{"all negative", {-3, -1}, 0},
                                           MaxCase{"mixed", {4, 9, 2}, 9}, MaxCase{"one", {7}, 7},
                                           MaxCase{"zeros", {0, 0}, 0}),
                         test::TestNames());

TEST(MaxFieldValue, SeesOnlyTheViewAndFailsForAMissingField) {
  MemTable t;
  t.AddField("iKey", FieldKind::Integer);
  t.Open();
  for (int k : {3, 40, 5}) t.AppendRow({{}, std::int64_t{k}});
  t.SetOnFilterRecord([](MemTable& m) { return m.FieldByName("iKey").AsInteger() < 10; });
  t.SetFiltered(true);
  EXPECT_EQ(MaxFieldValue(t, "iKey"), 5);
  EXPECT_THROW(MaxFieldValue(t, "nope"), MemTableError);
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

class LocateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddField("iKey", FieldKind::Integer);
    t.AddField("sName", FieldKind::String, 10);
    t.Open();
    t.AppendRow({{}, std::int64_t{10}, std::string("Alpha")});
    t.AppendRow({{}, std::int64_t{20}, std::string("Beta")});
    t.AppendRow({{}, std::int64_t{30}, std::string("Gamma")});
  }
  std::int64_t Key() const { return t.FieldByName("iKey").AsInteger(); }
  MemTable t;
};

TEST_F(LocateTest, IntValueFindsTheRowOrStaysOnTheCurrentOne) {
  t.SetRecNo(3);
  int scrolls = 0;
  t.Events().AfterScroll = [&scrolls](MemTable&) { ++scrolls; };
  EXPECT_TRUE(LocateIntValue(&t, "iKey", 30));
  EXPECT_EQ(scrolls, 0);  // the current row passed: no move
  EXPECT_TRUE(LocateIntValue(&t, "ikey", 20));
  EXPECT_EQ(Key(), 20);
  EXPECT_FALSE(LocateIntValue(&t, "iKey", 99));
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(Key(), 30);
}

TEST_F(LocateTest, IntValueWithoutTheFieldEndsAtTheEnd) {
  t.First();
  EXPECT_FALSE(LocateIntValue(&t, "Missing", 10));
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(LocateIntValue(nullptr, "iKey", 10));
}

TEST_F(LocateTest, IntValueOnAnEmptyTableIsFalse) {
  t.EmptyTable();
  EXPECT_FALSE(LocateIntValue(&t, "iKey", 0));
}

TEST_F(LocateTest, LowerTextMatchesTheLowerCasedText) {
  t.First();
  EXPECT_TRUE(LocateLowerText(&t, "sName", "gamma"));
  EXPECT_EQ(Key(), 30);
  EXPECT_FALSE(LocateLowerText(&t, "sName", "Beta"));  // the caller lower-cases
  EXPECT_TRUE(t.Eof());
  EXPECT_THROW(LocateLowerText(&t, "Missing", "x"), MemTableError);
  EXPECT_FALSE(LocateLowerText(nullptr, "sName", "beta"));
}

TEST_F(LocateTest, SearchIsNotSeenByListeners) {
  struct Ears : MemTableListener {
    int records = 0;
    void RecordChanged(MemTable&, const MemField*) override { ++records; }
  } ears;
  t.First();
  t.AddListener(&ears);
  EXPECT_TRUE(LocateIntValue(&t, "iKey", 30));
  t.RemoveListener(&ears);
  EXPECT_EQ(ears.records, 1);  // once, when the controls came back
}

}  // namespace
}  // namespace zqt
