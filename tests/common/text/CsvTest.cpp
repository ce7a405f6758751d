#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/Csv.h"
#include "common/text/MyStringList.h"

namespace zqt {
namespace {

using Items = std::vector<std::string>;

struct SplitCase {
  std::string text;
  bool equals;
  bool keepEmpty;
  Items items;
};

TEST(SplitCsvTest, SplitsAtCommaOrSemicolonOutsideQuotes) {
  const std::vector<SplitCase> cases = {
      {"a;b,c", false, false, {"a", "b", "c"}},
      {"key=value,other", true, false, {"key", "value", "other"}},
      {"key=value,other", false, false, {"key=value", "other"}},
      {"a=b=c", true, false, {"a", "b=c"}},  // only the first '=' splits
      {"", false, true, {""}},
      {"", false, false, {}},
      {"x, ,y", false, false, {"x", "y"}},
      {"x, ,y", false, true, {"x", "", "y"}},
      {"a, \"b;c\" ,,d", false, false, {"a", "b;c", "d"}},
      {"a, \"b;c\" ,,d", false, true, {"a", "b;c", "", "d"}},
      {"  padded  ;\ttab\t", false, false, {"padded", "tab"}},
      {"\"\"", false, true, {""}},  // a pair of quotes is an empty item
      {"\"unclosed;still one", false, false, {"unclosed;still one"}},
      {"a;", false, true, {"a", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCsv(c.text, c.equals, c.keepEmpty), c.items) << c.text;
    Items out = {"stale"};
    SplitCsv(c.text, &out, c.equals, c.keepEmpty);
    EXPECT_EQ(out, c.items) << "the list is cleared first: " << c.text;
  }
}

TEST(SplitCsvTest, MissingListIsLeftAlone) {
  SplitCsv("a;b", static_cast<std::vector<std::string>*>(nullptr), false, false);
  SplitCsvEx("a;b", nullptr, false, nullptr, "", "", false);
}

TEST(SplitCsvTest, FillsStringList) {
  TMyStringlist list;
  SplitCsv("b;A;a;c", &list, false, false);
  EXPECT_EQ(list.Texts(), (Items{"A", "b", "c"}));  // sorted, duplicates ignored
}

TEST(SplitCsvExTest, OwnDelimiterAndEquals) {
  struct Case {
    std::string text, delimiter;
    bool equals;
    Items items;
  };
  const std::vector<Case> cases = {
      {"a,b|c", "|", false, {"a,b", "c"}},
      {"name=x|y", "|", true, {"name", "x", "y"}},
      {"name=x;y", "", true, {"name", "x", "y"}},
      {"a\xC2\xA7"
       "b",
       "\xC2\xA7",
       false,
       {"a", "b"}},  // a delimiter beyond ASCII is one character
  };
  for (const auto& c : cases) {
    Items out;
    SplitCsvEx(c.text, &out, c.equals, nullptr, c.delimiter, "", false);
    EXPECT_EQ(out, c.items) << c.text;
  }
}

TEST(SplitCsvExTest, BracketedPartsAreCutOutFirst) {
  struct Case {
    std::string text, brackets;
    Items items;
    std::string bracketOut;
  };
  const std::vector<Case> cases = {
      {"a;[x;y]b;[z]c", "[]", {"a", "b", "c"}, "[x;y][z]"},
      {"a;b", "[]", {"a", "b"}, ""},
      // A close mark before every open mark delimits nothing, and the work ends.
      {"a]b;[c", "[]", {"a]b", "[c"}, ""},
      {"a;]x[y]", "[]", {"a", "]x"}, "[y]"},
  };
  for (const auto& c : cases) {
    Items out;
    std::string bracketOut;
    SplitCsvEx(c.text, &out, false, &bracketOut, "", c.brackets, false);
    EXPECT_EQ(out, c.items) << c.text;
    EXPECT_EQ(bracketOut, c.bracketOut) << c.text;
  }
}

TEST(CsvFieldTest, ItemAtIndexKeepingEmptyItems) {
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {1, "a,,c", ""}, {2, "a,,c", "c"}, {5, "a,b", ""}, {-1, "a,b", ""}, {0, "\"x;y\";z", "x;y"},
  };
  for (const auto& [i, text, field] : cases) EXPECT_EQ(CsvField(i, text), field) << i << " " << text;
}

TEST(CsvListsIntersectTest, AnyCommonItemWithoutCase) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"A; b", "c,B", true}, {"a", "", false},        {"", "", false},
      {"x,y", "z", false},   {"\"a;b\"", "b", false},  // a quoted item is one item
  };
  for (const auto& [a, b, expected] : cases) EXPECT_EQ(CsvListsIntersect(a, b), expected) << a << " / " << b;
}

TEST(JoinCsvTest, QuotesItemsAndSkipsEmptyOnes) {
  const Items items = {"a", "", "b"};
  EXPECT_EQ(JoinCsv("[", items, "]", ""), "[\"a\";\"b\"]");
  EXPECT_EQ(JoinCsv("", items, "", ","), "\"a\",\"b\"");
  EXPECT_EQ(JoinCsvDefault(items), "\"a\";\"b\"");
  EXPECT_EQ(JoinCsvDefault(Items{}), "");
  EXPECT_EQ(QuoteCsv("say \"hi\""), "\"say \"\"hi\"\"\"");
}

TEST(JoinCsvTest, WrittenFieldsReadBackUnchanged) {
  const std::vector<Items> lists = {
      {"plain", "with;semicolon", "with,comma"},
      {"say \"hi\"", "\"", "a\"\"b", "end\""},
      {"x=y", "tab\tinside"},
  };
  for (const auto& list : lists) {
    EXPECT_EQ(SplitCsv(JoinCsvDefault(list)), list) << JoinCsvDefault(list);
    EXPECT_EQ(SplitCsv(JoinCsv("", list, "", ",")), list);
  }
}

TEST(SplitCsvTest, QuotedPartsKeepBlanksAndControlsAtTheirEnds) {
  struct Case {
    const char* name;
    std::string text;
    Items items;
  };
  const std::vector<Case> cases = {
      {"blanks_inside_quotes", "\" a \"", {" a "}},
      {"blanks_outside_quotes_go", "  \" a \"  ;b", {" a ", "b"}},
      {"tab_and_newline_kept", "\"\tx\r\n\";y", {"\tx\r\n", "y"}},
      {"only_blanks_quoted", "\"   \";z", {"   ", "z"}},
      {"unquoted_tail_trimmed", "\" q \" tail ;w", {" q  tail", "w"}},
      {"unquoted_head_trimmed", " head\" q \";w", {"head q ", "w"}},
      {"two_quoted_parts", "\" a\"-\"b \"", {" a-b "}},
      {"unclosed_quote_keeps_inner_end", "x;\" open \t", {"x", " open"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCsv(c.text), c.items) << c.name;
}

TEST(JoinCsvTest, FieldsWithBlanksAndControlsAtTheEndsReadBackUnchanged) {
  const std::vector<Items> lists = {
      {" a ", "\tb\t", "c\r\n", "  "},
      {"\x01x\x1f", " \"quoted\" "},
  };
  for (const auto& list : lists) {
    EXPECT_EQ(SplitCsv(JoinCsvDefault(list)), list) << JoinCsvDefault(list);
    EXPECT_EQ(SplitCsv(JoinCsv("", list, "", ","), false, true), list);
  }
}

TEST(ListToSemicolonTextTest, EveryLineEndsWithSemicolon) {
  EXPECT_EQ(ListToSemicolonText(Items{"a", "b"}), "a;b;");
  EXPECT_EQ(ListToSemicolonText(Items{}), "");
  EXPECT_EQ(ListToSemicolonText(Items{"two\r\nlines"}), "two;lines;");
  StringList list;
  list.Add("x");
  list.Add("");
  EXPECT_EQ(ListToSemicolonText(list), "x;;");
}

}  // namespace
}  // namespace zqt
