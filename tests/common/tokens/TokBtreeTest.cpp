#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tokens/TokBtree.h"
#include "platform/Utf8.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

TEST(TokBtreeTest, TokensCompareByTableThenNameWithoutCase) {
  EXPECT_EQ(CompareTokens(TToken{0, "TAX", "Rate", "", 0}, TToken{0, "tax", "rATE", "", 0}), 0);
  EXPECT_LT(CompareTokens(TToken{0, "Alt", "Rate", "", 0}, TToken{0, "Tax", "Rate", "", 0}), 0);
  EXPECT_GT(CompareTokens(TToken{0, "Tax", "Alpha", "", 0}, TToken{0, "Alt", "Zulu", "", 0}), 0)
      << "the table code decides before the name";

  TTokBtree tree;
  EXPECT_TRUE(tree.AddToken("Tax", "Rate", "30%"));
  EXPECT_FALSE(tree.AddToken("TAX", "rate", "other")) << "equal without regard to case";
  EXPECT_TRUE(tree.AddToken("Alt", "Rate", "15%"));
  EXPECT_TRUE(tree.AddToken("Taxes", "Zed", "cut")) << "the code is cut to Tax";
  ASSERT_NE(tree.FindToken("tax", "RATE"), nullptr);
  EXPECT_EQ(tree.ValueText(tree.FindToken("tax", "RATE")), "30%");
  EXPECT_EQ(tree.FindToken("Tax", "Zed")->tableCode, "Tax");
  EXPECT_EQ(tree.FindToken("Wrd", "Rate"), nullptr);
  EXPECT_EQ(tree.ValueText(nullptr), "");
  EXPECT_EQ(tree.CurrentTable(), "tok");
}

struct FilterCase {
  const char* name;
  const char* code;
  const char* filter;
  bool exclude;
  bool passes;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.code, c.filter, c.exclude, c.passes);
}

class TokenFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TokenFilter, PassesByTheListedCodes) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(TokenPassesFilter(c.code, c.filter, c.exclude), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenFilter,
    ::testing::Values(FilterCase{"empty filter lets all through", "Tax", "", false, true},
                      FilterCase{"empty filter even when excluding", "Tax", "", true, true},
                      FilterCase{"named code listed", "Tax", ";tax;", false, true},
                      FilterCase{"other code not listed", "Alt", ";tax;", false, false},
                      FilterCase{"named code excluded", "Tax", ";tax;", true, false},
                      FilterCase{"other code when excluding", "Alt", ";tax;", true, true},
                      FilterCase{"one of several", "Wrd", ";tax;wrd;", false, true},
                      FilterCase{"upper case in the list never matches", "Tax", ";TAX;", false, false},
                      FilterCase{"part of a code is not the code", "Ta", ";tax;", false, false}),
    test::TestNames());

TEST(TokBtreeTest, ListsNamesAndValuesInOrderSeparatedByABlankLine) {
  TTokBtree tree;
  tree.AddToken("Tax", "Rate", "30%");
  tree.AddToken("Alt", "Name", "Smith");
  tree.AddToken("Wrd", "Due", "1 July");
  TTokListContext context;
  EXPECT_EQ(tree.ListTokens(context),
            "[Alt.Name] \"Smith\"\r\n\r\n[Tax.Rate] \"30%\"\r\n\r\n[Wrd.Due] \"1 July\"");
  context.filter = ";tax;";
  EXPECT_EQ(tree.ListTokens(context), "[Tax.Rate] \"30%\"");
  context.exclude = true;
  EXPECT_EQ(tree.ListTokens(context), "[Alt.Name] \"Smith\"\r\n\r\n[Wrd.Due] \"1 July\"");
}

TEST(TokBtreeTest, OtherModesListTheTokensAsADocumentWritesThem) {
  TTokBtree tree;
  tree.AddToken("Tax", "Rate", "30%");
  TTokListContext context;
  context.mode = 2;
  context.openChar = "\xC2\xAB";
  context.closeChar = "\xC2\xBB";
  EXPECT_EQ(tree.ListTokens(context),
            "[Tax.Rate]\r\n\xC2\xAB"
            "TaxRate\xC2\xBB");
}

TEST(TokBtreeTest, LongEntriesGoOnSeveralLines) {
  const std::string name40(40, 'n');
  TTokListContext context;
  const TToken token{0, "Tax", name40, "", 0};
  const std::string value35(35, 'v');
  const std::string value36(36, 'v');
  EXPECT_EQ(Lines(TokenListEntry(token, value35, context)).size(), 1u);
  EXPECT_EQ(TokenListEntry(token, value36, context), "[Tax." + name40 + "]\r\n\"" + value36 + "\"");

  // A long value breaks after blanks, dashes and full stops, within 80 columns.
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word-" + std::to_string(i) + (i % 2 ? ". " : " ");
  const std::string entry = TokenListEntry(TToken{0, "Wrd", "Text", "", 0}, words, context);
  const auto lines = Lines(entry);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[Wrd.Text]");
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(Utf8Length(line), 80u) << line;
    const char last = line.back();
    if (&line != &lines.back() && &line != &lines.front()) {
      EXPECT_TRUE(last == ' ' || last == '-' || last == '.') << line;
    }
    if (&line != &lines.front()) joined += line;
  }
  EXPECT_EQ(joined, "\"" + words + "\"") << "nothing lost or added but the breaks";

  // A value without break characters stays whole on its line.
  const std::string solid(120, 'x');
  EXPECT_EQ(TokenListEntry(token, solid, context), "[Tax." + name40 + "]\r\n\"" + solid + "\"");
}

TEST(TokBtreeTest, BytesInUseFollowTheTokens) {
  TTokBtree tree;
  tree.AddToken("Tax", "Rate", "30%");    // 4 + 16 + 3 + 5
  tree.AddToken("Alt", "Name", "Smith");  // 4 + 16 + 5 + 5
  EXPECT_EQ(tree.BytesInUse(), 28 + 30);
  TToken key{0, "tax", "rate", "", 0};
  EXPECT_TRUE(tree.Tree().Erase(&key));
  EXPECT_EQ(tree.BytesInUse(), 30);
  EXPECT_EQ(tree.PeakBytes(), 58);
}

TEST(TokBtreeTest, APoolingTreeKeepsValuesInItsPool) {
  TTokBtree tree(true);
  EXPECT_TRUE(tree.UsesPool());
  EXPECT_TRUE(tree.AddToken("Tax", "Rate", "30%"));
  EXPECT_TRUE(tree.AddToken("Tax", "Other", "30%"));
  EXPECT_FALSE(tree.AddToken("tax", "rate", "x"));
  const TToken* rate = tree.FindToken("Tax", "Rate");
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(rate->value.empty());
  EXPECT_EQ(rate->valueNumber, tree.FindToken("Tax", "Other")->valueNumber) << "one text for both";
  EXPECT_EQ(tree.ValueText(rate), "30%");
  EXPECT_EQ(tree.BytesInUse(), (4 + 16) + (5 + 16)) << "pooled values are the pool's bytes";
  TTokListContext context;
  EXPECT_EQ(tree.ListTokens(context), "[Tax.Other] \"30%\"\r\n\r\n[Tax.Rate] \"30%\"");
}

}  // namespace
}  // namespace zqt
