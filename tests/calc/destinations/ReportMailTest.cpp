#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MimeMessage.h"
#include "ReportExamples.h"
#include "calc/destinations/HtmlPage.h"
#include "calc/destinations/ReportMail.h"
#include "calc/destinations/TableFile.h"
#include "platform/MailDraft.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::DecodeQuotedPrintable;
using test::MimeEntity;
using test::ReportExample;
using test::ReportFixture;

std::string Home(const std::string& name) { return (test::TestHome() / name).string(); }

std::string ShippedTemplate(const std::string& name) { return ZQT_SOURCE_DIR "/resources/rsc/eng/" + name; }

class ReportMailTest : public ::testing::Test {};

// The table style with the shipped table template: the draft parsed back is
// an unsent message with the subject, a text part holding the report's tab
// text and an HTML part holding the filled page, both decoding unchanged.
TEST_F(ReportMailTest, TableDraftParsesBackWithBothParts) {
  ReportFixture fx(ReportExample::RateFile, true, "Old & <b>", "New");
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  const std::string page = HtmlPageText(fx.Engine());
  const std::string body = ReportMailBody(page, Home("missing/EmailTemplate.html"));
  EXPECT_EQ(body, page);
  const std::string plain = ReportPlainText(fx.Engine());
  EXPECT_EQ(plain, ClipboardReportText(fx.Engine()));

  const MimeEntity mail = test::ParseMime(MailDraftText(ReportMailDraft(body, plain)));
  EXPECT_EQ(mail.Header("subject"), "Interest Calculation");
  EXPECT_EQ(mail.Header("x-unsent"), "1");
  EXPECT_EQ(mail.Header("mime-version"), "1.0");
  EXPECT_EQ(mail.Header("to"), "");
  EXPECT_EQ(mail.Header("content-type").rfind("multipart/alternative;", 0), 0u)
      << mail.Header("content-type");
  const std::vector<MimeEntity> parts = test::MultipartParts(mail);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].Header("content-type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(parts[0].Header("content-transfer-encoding"), "quoted-printable");
  EXPECT_EQ(DecodeQuotedPrintable(parts[0].body), plain);
  EXPECT_EQ(parts[1].Header("content-type"), "text/html; charset=UTF-8");
  // The template's own lines end in LF; the message carries every line break as CR LF.
  std::string expectedHtml;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\n' && (i == 0 || page[i - 1] != '\r')) expectedHtml += '\r';
    expectedHtml += page[i];
  }
  EXPECT_EQ(DecodeQuotedPrintable(parts[1].body), expectedHtml);
  EXPECT_NE(expectedHtml.find("(Old &amp; &lt;b&gt;)"), std::string::npos);
}

// A body without markup (the text style without a memo template) goes in as
// the text alone, and the text part is the narrative without entities.
TEST_F(ReportMailTest, PlainNarrativeDraftHasOnlyATextPart) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().Style = kTextStyle;
  const std::string body = ReportMailBody(HtmlPageText(fx.Engine()), "");
  EXPECT_FALSE(IsHtmlBody(body));
  EXPECT_NE(body.find("&divide;"), std::string::npos);
  const std::string plain = ReportPlainText(fx.Engine());
  EXPECT_EQ(plain.rfind("Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365", 0), 0u)
      << plain;

  const TMailDraft draft = ReportMailDraft(body, plain);
  EXPECT_EQ(draft.Html, "");
  const MimeEntity mail = test::ParseMime(MailDraftText(draft));
  EXPECT_EQ(mail.Header("x-unsent"), "1");
  EXPECT_EQ(mail.Header("content-type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(DecodeQuotedPrintable(mail.body.substr(0, mail.body.size() - 2)), plain);
}

TEST_F(ReportMailTest, EmailTemplateWrapsThePage) {
  const std::string tpl = Home("rsc/EmailTemplate.html");
  std::filesystem::create_directories(std::filesystem::path(tpl).parent_path());
  std::ofstream(tpl, std::ios::binary) << "<div>Hello</div><!---%htmlbody%---><div>Bye</div>";
  EXPECT_EQ(ReportMailBody("<p>page</p>", tpl), "<div>Hello</div><p>page</p><div>Bye</div>");
  EXPECT_EQ(ReportMailBody("<p>page</p>", ""), "<p>page</p>");
}

TEST_F(ReportMailTest, HtmlBodyNeedsBothAngleBrackets) {
  struct Case {
    std::string body;
    bool html;
  };
  for (const Case& c : {Case{"<p>x</p>", true}, Case{"a > b", false}, Case{"a < b", false}, Case{"", false},
                        Case{"> then <", true}})
    EXPECT_EQ(IsHtmlBody(c.body), c.html) << c.body;
}

TEST_F(ReportMailTest, OtherStylesHaveNoPlainText) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().Style = 5;
  EXPECT_EQ(ReportPlainText(fx.Engine()), "");
}

}  // namespace
}  // namespace zqt
