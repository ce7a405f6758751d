#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/text/Html.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct SnippetCase {
  const char* name;
  std::function<std::string(bool)> make;
  std::string withHtml;
  std::string withoutHtml;
};

void PrintTo(const SnippetCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.withHtml, c.withoutHtml);
}

class HtmlSnippetTest : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(HtmlSnippetTest, FollowsTheFlag) {
  const auto& c = GetParam();
  EXPECT_EQ(c.make(true), c.withHtml);
  EXPECT_EQ(c.make(false), c.withoutHtml);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlSnippetTest,
    ::testing::Values(
        SnippetCase{"TdWithAttributes", [](bool h) { return HtmlTdIf("class=x", "5", h); },
                    "<td class=x>5</td>", "5"},
        SnippetCase{"TdEmptyText", [](bool h) { return HtmlTdIf("class=x", "", h); }, "", ""},
        SnippetCase{"TdNoAttributes", [](bool h) { return HtmlTdIf("", "a b", h); }, "<td>a b</td>", "a b"},
        SnippetCase{"TdRight", [](bool h) { return HtmlTdRightIf("$1.00", h); }, "<td align=right>$1.00</td>",
                    "$1.00"},
        SnippetCase{"TdRightEmpty", [](bool h) { return HtmlTdRightIf("", h); }, "", ""},
        SnippetCase{"Tr", [](bool h) { return HtmlTrIf("class=rowodd", "<td>1</td>", h); },
                    "<tr class=rowodd><td>1</td></tr>", "<td>1</td>"},
        SnippetCase{"Th", [](bool h) { return HtmlThIf("", "Payment<br>Number", h); },
                    "<th>Payment<br>Number</th>", "Payment<br>Number"},
        SnippetCase{"Table", [](bool h) { return HtmlTableIf("class=\"mortgage\"", "<tr></tr>", h); },
                    "<table class=\"mortgage\"><tbody><tr></tr></tbody></table>", "<tr></tr>"},
        SnippetCase{"TableNoAttributes", [](bool h) { return HtmlTableIf("", "x", h); },
                    "<table><tbody>x</tbody></table>", "x"},
        SnippetCase{"TableEmptyBody", [](bool h) { return HtmlTableIf("a=b", "", h); }, "", ""},
        SnippetCase{"LineBreak", [](bool h) { return LineBreak(h); }, "<br>", "\r\n"}),
    test::TestNames{});

TEST(HtmlOutputTest, UnflaggedSnippetsFollowTheProgramSwitch) {
  ASSERT_FALSE(HtmlOutput) << "the switch is off at start";
  EXPECT_EQ(HtmlTd("class=x", "5"), "5");
  EXPECT_EQ(HtmlTr("", "r"), "r");
  EXPECT_EQ(HtmlTh("", "h"), "h");
  EXPECT_EQ(HtmlTable("", "t"), "t");
  HtmlOutput = true;
  EXPECT_EQ(HtmlTd("class=x", "5"), "<td class=x>5</td>");
  EXPECT_EQ(HtmlTr("", "r"), "<tr>r</tr>");
  EXPECT_EQ(HtmlTh("", "h"), "<th>h</th>");
  EXPECT_EQ(HtmlTable("", "t"), "<table><tbody>t</tbody></table>");
  ResetHtmlOutput();
  EXPECT_FALSE(HtmlOutput);
  EXPECT_EQ(HtmlTd("class=x", "5"), "5");
}

TEST(EscapeHtmlTest, WritesEveryMarkupCharacterAsAnEntity) {
  EXPECT_EQ(EscapeHtml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
  EXPECT_EQ(EscapeHtml("&amp;"), "&amp;amp;");
  EXPECT_EQ(EscapeHtml("÷ plain"), "÷ plain");
  EXPECT_EQ(EscapeHtml(""), "");
}

}  // namespace
}  // namespace zqt
