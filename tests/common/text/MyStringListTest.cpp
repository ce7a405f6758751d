#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/MyStringList.h"

namespace zqt {
namespace {

using Items = std::vector<std::string>;

TEST(TMyStringlistTest, SortedIgnoringDuplicatesWithoutCase) {
  TMyStringlist list = TMyStringlist::Create();
  EXPECT_EQ(list.Add("pear"), 0);
  EXPECT_EQ(list.Add("Apple"), 0);
  EXPECT_EQ(list.AddObject("fig", 7), 1);
  const int before = list.Count();
  EXPECT_EQ(list.AddObject("APPLE", 99), 0);  // index of the existing entry
  EXPECT_EQ(list.Count(), before);
  EXPECT_EQ(list.Texts(), (Items{"Apple", "fig", "pear"}));
  EXPECT_EQ(list.Object(0), 0);  // the existing entry keeps its object
  EXPECT_EQ(list.Object(1), 7);
  EXPECT_EQ(list.IndexOf("FIG"), 1);
  EXPECT_EQ(list.IndexOf("kiwi"), -1);
}

TEST(TMyStringlistTest, DayKeysListedOnceInDateOrder) {
  TMyStringlist days;
  for (const auto& [key, day] : std::vector<std::pair<std::string, int>>{
           {"20240301", 45352}, {"20231231", 45291}, {"20240301", 45352}, {"20240115", 45306}})
    days.AddObject(key, day);
  EXPECT_EQ(days.Texts(), (Items{"20231231", "20240115", "20240301"}));
  EXPECT_EQ(days.Object(2), 45352);
}

TEST(StringListTest, PlainListKeepsOrderAndDuplicates) {
  StringList list;
  list.Add("b");
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.Texts(), (Items{"b", "a", "b"}));
  EXPECT_EQ(list.IndexOf("B"), 0);
  list.Insert(1, "z", 5);
  list.Insert(99, "end");
  EXPECT_EQ(list.Texts(), (Items{"b", "z", "a", "b", "end"}));
  EXPECT_EQ(list.Object(1), 5);
  list.Delete(0);
  list.Delete(42);  // outside: nothing happens
  EXPECT_EQ(list.Texts(), (Items{"z", "a", "b", "end"}));
  list.SetSorted(true);
  EXPECT_EQ(list.Texts(), (Items{"a", "b", "end", "z"}));
  int index = -1;
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(list.Find("END", index));
  EXPECT_EQ(index, 2);
}

TEST(StringListTest, CaseSensitiveListTellsCasesApart) {
  StringList list;
  list.SetCaseSensitive(true);
  list.Add("a");
  EXPECT_EQ(list.IndexOf("A"), -1);
  EXPECT_EQ(list.IndexOf("a"), 0);
}

TEST(StringListTest, TextRoundTrip) {
  StringList list;
  list.SetText("one\r\ntwo\nthree\r\n");
  EXPECT_EQ(list.Texts(), (Items{"one", "two", "three"}));
  EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\n");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
  list.SetText("a\r\n\r\nb");
  EXPECT_EQ(list.Texts(), (Items{"a", "", "b"}));
}

TEST(TextLinesTest, SplitsAtCrLfOrLf) {
  struct Case {
    std::string text;
    Items lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\rb\n", {"a\rb"}},  // a lone CR is no break
  };
  for (const Case& c : cases) EXPECT_EQ(TextLines(c.text), c.lines) << c.text;
}

TEST(CountStringTest, CountsEachTextOnce) {
  StringList pool;
  EXPECT_EQ(CountString(pool, "x"), 0);
  EXPECT_EQ(CountString(pool, "y"), 1);
  EXPECT_EQ(CountString(pool, "x"), 0);
  EXPECT_EQ(CountString(pool, "X"), 0);  // the list's own search ignores case
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.Object(0), 3);
  EXPECT_EQ(pool.Object(1), 1);
}

TEST(SafeListItemTest, OutsideIndexGivesEmpty) {
  StringList list;
  list.Add("a");
  list.Add("b");
  const std::vector<std::pair<int, std::string>> cases = {{-1, ""}, {0, "a"}, {1, "b"}, {2, ""}, {1000, ""}};
  for (const auto& [i, expected] : cases) {
    EXPECT_EQ(SafeListItem(list, i), expected) << i;
    EXPECT_EQ(SafeListItem(list.Texts(), i), expected) << i;
  }
}

}  // namespace
}  // namespace zqt
