#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HtmlTags.h"
#include "ReportExamples.h"
#include "calc/RepInt.h"
#include "calc/destinations/HtmlPage.h"
#include "common/files/Paths.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::ReportExample;
using test::ReportFixture;
using test::ScanTableRows;
using test::SplitAt;

std::string Home(const std::string& name) { return (test::TestHome() / name).string(); }

std::string ShippedTemplate(const std::string& name) { return ZQT_SOURCE_DIR "/resources/rsc/eng/" + name; }

std::string ReadAll(const std::string& file) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
  return bytes;
}

struct PageCase {
  std::string name;
  ReportExample example;
  bool shaded;
  bool abbreviate;
};
void PrintTo(const PageCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.shaded, c.abbreviate); }

class HtmlTablePageTest : public ::testing::TestWithParam<PageCase> {};

// The page made from the shipped table template, scanned for its table: the
// heading row holds the captions, then one row per result line whose cells
// are the line's cells (repeat marks as the tab text has them), aligned by
// column, the rows' classes alternating only when shading is on.
TEST_P(HtmlTablePageTest, CellsAreTheReportLines) {
  const PageCase& c = GetParam();
  ReportFixture fx(c.example, c.abbreviate);
  fx.Request().Shaded = c.shaded;
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  const std::string page = HtmlPageText(fx.Engine());

  EXPECT_NE(page.find("<title>Calculation Result</title>"), std::string::npos);
  EXPECT_EQ(page.find("<!---%"), std::string::npos) << "a marker was left in the page";
  const std::vector<test::HtmlRow> rows = ScanTableRows(page);
  fx.Engine().ClearRemembered();
  std::vector<std::string> lines;
  for (const TIntLine* l = fx.Engine().Lines.First(); l; l = l->Next)
    lines.push_back(fx.Engine().LineToText(*l, kTabMode));
  ASSERT_EQ(rows.size(), lines.size() + 1);

  EXPECT_EQ(rows[0].tag, "<tr class=heading>");
  std::vector<std::string> captions;
  for (const test::HtmlCell& cell : rows[0].cells) captions.push_back(cell.text);
  EXPECT_EQ(captions, fx.Captions());

  const auto expected = fx.ExpectedCells();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const test::HtmlRow& row = rows[i + 1];
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(row.tag, (i % 2 == 1 && c.shaded) ? "<tr class=row2>" : "<tr class=row1>");
    const std::vector<std::string> cells = SplitAt(lines[i], '\t');
    ASSERT_EQ(row.cells.size(), cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
      EXPECT_EQ(row.cells[k].text, cells[k]);
      // Abbreviation aside, the cell is the engine's own cell text.
      if (row.cells[k].text != "\"") {
        EXPECT_EQ(row.cells[k].text, expected[i][k]);
      }
      const int code = fx.Engine().ColumnOrder[k];
      const char* align = code <= rcDescription              ? "<td align=\"left\">"
                          : code == rcDays || code == rcRate ? "<td align=\"center\">"
                                                             : "<td align=\"right\">";
      EXPECT_EQ(row.cells[k].tag, align) << "column " << code;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, HtmlTablePageTest,
    ::testing::Values(PageCase{"one year shaded", ReportExample::OneYear, true, false},
                      PageCase{"rate file abbreviated", ReportExample::RateFile, true, true},
                      PageCase{"rate file unshaded", ReportExample::RateFile, false, false},
                      PageCase{"quarterly abbreviated", ReportExample::Quarterly, true, true}),
    test::TestNames());

class HtmlPageTest : public ::testing::Test {};

// The body bytes of the one-year example: no table element, a CR LF before
// each row and before each cell, "÷" as its entity.
TEST_F(HtmlPageTest, TableBodyBytes) {
  ReportFixture fx(ReportExample::OneYear);
  EXPECT_EQ(HtmlBody(fx.Engine()),
            "\r\n<tr class=row1>\r\n"
            "\r\n<td align=\"left\">31/12/2005</td>"
            "\r\n<td align=\"left\">Interest ($1,000.00 x 10% &divide; 365 x 365 days )</td>"
            "\r\n<td align=\"right\">$1,000.00</td>"
            "\r\n<td align=\"center\">365</td>"
            "\r\n<td align=\"right\">$99.99</td>"
            "\r\n<td align=\"right\">$1,099.99</td></tr>"
            "\r\n<tr class=row2>\r\n"
            "\r\n<td align=\"left\"></td>"
            "\r\n<td align=\"left\">Total</td>"
            "\r\n<td align=\"right\"></td>"
            "\r\n<td align=\"center\">365</td>"
            "\r\n<td align=\"right\">$99.99</td>"
            "\r\n<td align=\"right\">$1,099.99</td></tr>");
}

// A rate comment holding markup shows as text: it is escaped before the
// entity replacements, which leave the escapes alone.
TEST_F(HtmlPageTest, MarkupInACellIsEscaped) {
  ReportFixture fx(ReportExample::RateFile, false, "<script>&\"", "± 1'");
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  const std::string page = HtmlPageText(fx.Engine());
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("(&lt;script&gt;&amp;&quot;)"), std::string::npos) << page;
  EXPECT_NE(page.find("(&plusmn; 1&#39;)"), std::string::npos) << page;
  const std::vector<test::HtmlRow> rows = ScanTableRows(page);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[1].cells[1].text, "Interest rate started at 5%  (<script>&\")");
  EXPECT_EQ(rows[3].cells[1].text, "Interest rate change to 6%  (± 1')");
}

// A rate comment holding a tab stays in its own cell: the later cells keep
// their columns and the last one is not dropped.
TEST_F(HtmlPageTest, ATabInACommentStaysInItsCell) {
  ReportFixture fx(ReportExample::RateFile, false, "Old\tstyle", "tab\tat\tend\t");
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  const std::vector<test::HtmlRow> rows = ScanTableRows(HtmlPageText(fx.Engine()));
  const auto expected = fx.ExpectedCells();
  ASSERT_EQ(rows.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::vector<std::string> cells;
    for (const test::HtmlCell& cell : rows[i + 1].cells) cells.push_back(cell.text);
    EXPECT_EQ(cells, expected[i]) << "row " << i;
  }
  EXPECT_EQ(rows[1].cells[1].text, "Interest rate started at 5%  (Old\tstyle)");
}

TEST_F(HtmlPageTest, MarkersAreFoundWithoutRegardToCase) {
  struct Case {
    std::string name, text, expected;
  };
  const std::vector<Case> cases = {
      {"as spelt", "<p><!---%BodyAsHtml%---></p>", "<p>BODY</p>"},
      {"other case, twice", "<!---%bodyashtml%--->|<!---%BODYASHTML%--->", "BODY|BODY"},
      {"none", "<p>no marker</p>", "<p>no marker</p>"},
      {"marker cut short", "<!---%BodyAsHtml%--", "<!---%BodyAsHtml%--"},
      {"beside UTF-8 text", "Ä<!---%BodyAsHtml%--->÷", "ÄBODY÷"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillTemplate(c.text, kBodyMarker, "BODY"), c.expected) << c.name;
  // A body that holds the marker's text is put in once, not searched again.
  EXPECT_EQ(FillTemplate("[<!---%HtmlBody%--->]", kMailBodyMarker, "<!---%HtmlBody%--->"),
            "[<!---%HtmlBody%--->]");
}

// A missing template is the normal case: the page is the body alone.
TEST_F(HtmlPageTest, WithoutTemplateThePageIsTheBody) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().TableTemplate = Home("rsc/eng/TableTemplate.html");
  EXPECT_EQ(HtmlPageText(fx.Engine()), HtmlBody(fx.Engine()));
  fx.Request().TableTemplate.clear();
  EXPECT_EQ(HtmlPageText(fx.Engine()), HtmlBody(fx.Engine()));
}

// The text style's page is the narrative without letters; in a plain
// installation (no MemoTemplate) it has no markup at all.
TEST_F(HtmlPageTest, TextStyleIsTheNarrative) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().Style = kTextStyle;
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  fx.Request().MemoTemplate = Home("missing/MemoTemplate.html");
  const std::string plain = HtmlPageText(fx.Engine());
  EXPECT_EQ(plain,
            "Interest on $1,000.00 (principal) at 10% per annum (interest rate) &divide; 365 (days per "
            "year) percent per day over 365 days (01/01/2005 - 31/12/2005 inclusive) is $99.99.\r\n\r\n"
            "The total amount owing is $1,099.99 comprising principal $1,000.00 and interest $99.99. "
            "Total interest for the period 01/01/2005 to 31/12/2005 (365 days) is $99.99. Interest "
            "continues to accumulate at $0.27 per day on $1,000.00 on and from 01/01/2006.");
  EXPECT_EQ(plain.find('<'), std::string::npos);

  fx.Request().MemoTemplate = ShippedTemplate(kMemoTemplateName);
  const std::string page = HtmlPageText(fx.Engine());
  EXPECT_NE(page.find("<div class=\"narrative\">" + plain + "</div>"), std::string::npos) << page;
  EXPECT_EQ(ScanTableRows(page).size(), 0u);
}

TEST_F(HtmlPageTest, OtherStylesHaveAnEmptyBody) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().Style = 2;
  EXPECT_EQ(HtmlBody(fx.Engine()), "");
  EXPECT_EQ(PageTemplateOf(fx.Request()), "");
}

TEST_F(HtmlPageTest, TemplateAndPageFilesOfARequest) {
  TRepInput rq;
  TRepInt::InitRepInput(rq);
  rq.TableTemplate = "/t.html";
  rq.MemoTemplate = "/m.html";
  EXPECT_EQ(PageTemplateOf(rq), "/t.html");
  rq.Style = kTextStyle;
  EXPECT_EQ(PageTemplateOf(rq), "/m.html");
  EXPECT_EQ(WebPageFileOf(rq), GetProductDataFolder() + "/webpage.html");
  rq.WebPage = "/somewhere/page.html";
  EXPECT_EQ(WebPageFileOf(rq), "/somewhere/page.html");
  EXPECT_EQ(std::filesystem::path(ReportTemplateFile(kTableTemplateName)).filename(), "TableTemplate.html");
}

TEST_F(HtmlPageTest, APageReplacesAnOldOneOnlyWhenWritten) {
  const std::string file = Home("data/pages/webpage.html");
  std::string error;
  ASSERT_TRUE(WriteHtmlPage("<p>first</p>", file, error)) << error;
  EXPECT_EQ(ReadAll(file), "<p>first</p>");
  {
    const ScopedAtomicFault fault(
        [](AtomicStep step, const std::filesystem::path&) { return step == AtomicStep::Replace; });
    EXPECT_FALSE(WriteHtmlPage("<p>second</p>", file, error));
    EXPECT_NE(error.find("webpage.html"), std::string::npos) << error;
  }
  // The old page is still there, and the call said it was not saved.
  EXPECT_EQ(ReadAll(file), "<p>first</p>");
  EXPECT_FALSE(WriteHtmlPage("<p>x</p>", "", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zqt
