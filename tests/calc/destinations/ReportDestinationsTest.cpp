#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HtmlTags.h"
#include "MimeMessage.h"
#include "ReportExamples.h"
#include "calc/destinations/HtmlPage.h"
#include "calc/destinations/ReportDestinations.h"
#include "calc/destinations/ReportMail.h"
#include "calc/destinations/TableFile.h"
#include "common/files/Paths.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::Boxes;
using test::ReportExample;
using test::ReportFixture;

std::string Home(const std::string& name) { return (test::TestHome() / name).string(); }

std::string ShippedTemplate(const std::string& name) { return ZQT_SOURCE_DIR "/resources/rsc/eng/" + name; }

std::string ReadAll(const std::string& file) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
  return bytes;
}

// The desktop as a test sees it: the save dialog answers with a chosen file,
// opening records the target and succeeds for the kinds the test allows, the
// clipboard is a text. What an opened file held is kept at the time it was
// opened, as the program handed it over.
struct FakeDesktop {
  std::string answer;  // the save dialog's answer ("" = Cancel)
  std::vector<std::string> asked;
  std::vector<std::string> opened;
  std::vector<std::string> openedContents;
  bool openFiles = true;
  bool openMailto = true;
  std::string clipboard;
};

class FakeHost : public TDestinationHost {
 public:
  explicit FakeHost(FakeDesktop& d) : d_(d) {}
  std::string AskSaveFile(const std::string& defaultFile, const std::string& filter) override {
    d_.asked.push_back(defaultFile + "|" + filter);
    return d_.answer;
  }
  bool Open(const std::string& target) override {
    d_.opened.push_back(target);
    const bool mailto = target.rfind("mailto:", 0) == 0;
    std::string content;
    if (!mailto) ReadFileBytes(target, content);
    d_.openedContents.push_back(content);
    return mailto ? d_.openMailto : d_.openFiles;
  }
  void SetClipboard(const std::string& text) override { d_.clipboard = text; }

 private:
  FakeDesktop& d_;
};

class ReportDestinationsTest : public ::testing::Test {
 protected:
  // Produce as the engine runs it, with the fake desktop behind the destinations.
  void Produce(ReportFixture& fx, std::uint8_t destination) {
    fx.Engine().SetDestinations(
        std::make_unique<TReportFileDestinations>(std::make_unique<FakeHost>(desktop_)));
    fx.Engine().Produce(fx.Request(), destination);
    // Produce lets go of the request; the test's own renderings need it back.
    fx.Engine().SetRequest(&fx.Request());
  }
  // The private temporary folder's files of a kind.
  static std::vector<std::string> TempFilesEndingIn(const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(PrivateTempFolder()))
      if (e.path().extension() == ext) out.push_back(e.path().string());
    return out;
  }

  FakeDesktop desktop_;
};

// ---- Spreadsheet and document files ----

TEST_F(ReportDestinationsTest, SpreadsheetFileIsWrittenThenOpened) {
  ReportFixture fx(ReportExample::OneYear);
  desktop_.answer = Home("chosen/report.CSV");
  Produce(fx, rdSpreadsheet);
  EXPECT_EQ(desktop_.asked,
            std::vector<std::string>{DocumentsFolder() + "/interest.csv|" + kSpreadsheetFilter});
  ASSERT_EQ(desktop_.opened, std::vector<std::string>{desktop_.answer});
  EXPECT_EQ(desktop_.openedContents[0], TableFileText(fx.Engine(), true));
  EXPECT_EQ(desktop_.openedContents[0].rfind("Date,Description,", 0), 0u);
}

// The document destination under a ".csv" name makes a comma-separated file,
// and the spreadsheet destination under ".txt" a tab file with the title.
TEST_F(ReportDestinationsTest, TheNameDecidesTheKind) {
  ReportFixture fx(ReportExample::OneYear);
  desktop_.answer = Home("doc-as.csv");
  Produce(fx, rdDocument);
  EXPECT_EQ(desktop_.asked.back(), DocumentsFolder() + "/interest.doc|" + kDocumentFilter);
  EXPECT_EQ(ReadAll(desktop_.answer), TableFileText(fx.Engine(), true));

  desktop_.answer = Home("sheet-as.txt");
  Produce(fx, rdSpreadsheet);
  EXPECT_EQ(ReadAll(desktop_.answer).rfind("Calculation Result\r\nDate\tDescription\t", 0), 0u);
}

TEST_F(ReportDestinationsTest, CancelledSaveDialogDoesNothing) {
  ReportFixture fx(ReportExample::OneYear);
  desktop_.answer.clear();
  Produce(fx, rdDocument);
  EXPECT_EQ(desktop_.asked.size(), 1u);
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_TRUE(Boxes().Shown().empty());
}

// A file that cannot be written is reported (the engine shows the error) and
// nothing is opened; the old file stays as it was.
TEST_F(ReportDestinationsTest, UnwritableTableFileIsReportedAndNotOpened) {
  ReportFixture fx(ReportExample::OneYear);
  desktop_.answer = Home("interest.csv");
  std::ofstream(desktop_.answer, std::ios::binary) << "old";
  const ScopedAtomicFault fault(
      [](AtomicStep step, const std::filesystem::path&) { return step == AtomicStep::Create; });
  Boxes().Expect(MsgDlgType::Error, "interest.csv");
  Produce(fx, rdSpreadsheet);
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_EQ(ReadAll(desktop_.answer), "old");
}

// ---- Clipboard ----

TEST_F(ReportDestinationsTest, ClipboardGetsTheTableAndTheUserIsTold) {
  ReportFixture fx(ReportExample::RateFile, true);
  Boxes().Expect(MsgDlgType::Information,
                 "Copied report to the Clipboard.\r\nUse Ctrl+V to Paste into other document.");
  Produce(fx, rdClipboard);
  EXPECT_EQ(desktop_.clipboard, ClipboardReportText(fx.Engine()));
  EXPECT_EQ(desktop_.clipboard.rfind("Date\tDescription\tOp Bal\tDays\tRate\tInterest\tCl Bal\r\n", 0), 0u);
  EXPECT_NE(desktop_.clipboard.find("\r\n\tTotal\t"), std::string::npos);
}

// ---- Web page ----

TEST_F(ReportDestinationsTest, WebPageGoesToTheDataFolderAndIsShown) {
  ReportFixture fx(ReportExample::RateFile);
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  Produce(fx, rdWebPage);
  const std::string page = GetProductDataFolder() + "/webpage.html";
  ASSERT_EQ(desktop_.opened, std::vector<std::string>{page});
  EXPECT_EQ(fx.Request().WebPage, page);
  EXPECT_EQ(desktop_.openedContents[0], HtmlPageText(fx.Engine()));
  const auto rows = test::ScanTableRows(desktop_.openedContents[0]);
  EXPECT_EQ(rows.size(), fx.ExpectedCells().size() + 1);
}

TEST_F(ReportDestinationsTest, WebPageOfTheRequestIsUsedAndItsFolderMade) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().WebPage = Home("new/folder/result.html");
  Produce(fx, rdWebPage);
  EXPECT_EQ(desktop_.opened, std::vector<std::string>{fx.Request().WebPage});
  // No template named: the page is the body alone.
  EXPECT_EQ(ReadAll(fx.Request().WebPage), HtmlBody(fx.Engine()));
}

// An old page is never shown as the new report: when the new one cannot be
// saved the user is told and the browser is not opened.
TEST_F(ReportDestinationsTest, UnsavedWebPageIsReportedAndTheOldOneNotShown) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().WebPage = Home("webpage.html");
  std::ofstream(fx.Request().WebPage, std::ios::binary) << "<p>an old report</p>";
  const ScopedAtomicFault fault(
      [](AtomicStep step, const std::filesystem::path&) { return step == AtomicStep::Write; });
  Boxes().Expect(MsgDlgType::Error, "The web page could not be saved.\r\n");
  Produce(fx, rdWebPage);
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_EQ(ReadAll(fx.Request().WebPage), "<p>an old report</p>");
}

// ---- E-mail draft ----

TEST_F(ReportDestinationsTest, EmailDraftIsOpenedWithBothParts) {
  ReportFixture fx(ReportExample::Quarterly, true);
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  fx.Request().EmailTemplate = Home("no/EmailTemplate.html");
  Boxes().Expect(MsgDlgType::Information, "A draft email has been opened in your email program.");
  Produce(fx, rdEmail);
  ASSERT_EQ(desktop_.opened.size(), 1u);
  const std::string draftFile = desktop_.opened[0];
  EXPECT_EQ(std::filesystem::path(draftFile).parent_path(), std::filesystem::path(PrivateTempFolder()));
  EXPECT_EQ(std::filesystem::path(draftFile).extension(), ".eml");

  const test::MimeEntity mail = test::ParseMime(desktop_.openedContents[0]);
  EXPECT_EQ(mail.Header("subject"), kReportMailSubject);
  EXPECT_EQ(mail.Header("x-unsent"), "1");
  const auto parts = test::MultipartParts(mail);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(test::DecodeQuotedPrintable(parts[0].body), ClipboardReportText(fx.Engine()));
  const std::string html = test::DecodeQuotedPrintable(parts[1].body);
  const auto rows = test::ScanTableRows(html);
  const auto expected = fx.ExpectedCells();
  ASSERT_EQ(rows.size(), expected.size() + 1);
  EXPECT_EQ(rows[1].cells[1].text, expected[0][1]);
  // The temporary page is gone; the draft stays for the mail program.
  EXPECT_TRUE(TempFilesEndingIn(".html").empty());
  EXPECT_TRUE(TempFilesEndingIn(".tmp").empty());
  EXPECT_TRUE(std::filesystem::exists(draftFile));
}

// Each draft gets a name of its own.
TEST_F(ReportDestinationsTest, EveryDraftHasAUniqueName) {
  ReportFixture fx(ReportExample::OneYear);
  Boxes().Expect("draft email").Expect("draft email");
  Produce(fx, rdEmail);
  Produce(fx, rdEmail);
  ASSERT_EQ(desktop_.opened.size(), 2u);
  EXPECT_NE(desktop_.opened[0], desktop_.opened[1]);
}

// Without a program for draft files the mail handler gets a mailto: address.
TEST_F(ReportDestinationsTest, EmailFallsBackToAMailtoAddress) {
  ReportFixture fx(ReportExample::OneYear);
  desktop_.openFiles = false;
  Boxes().Expect(MsgDlgType::Information, "A draft email has been opened");
  Produce(fx, rdEmail);
  ASSERT_EQ(desktop_.opened.size(), 2u);
  EXPECT_EQ(desktop_.opened[1].rfind("mailto:?subject=Interest%20Calculation", 0), 0u) << desktop_.opened[1];
  EXPECT_TRUE(desktop_.clipboard.empty());
}

// When no draft can be opened at all the mail's body goes to the clipboard.
TEST_F(ReportDestinationsTest, EmailThatCannotBeOpenedGoesToTheClipboard) {
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  desktop_.openFiles = false;
  desktop_.openMailto = false;
  Boxes().Expect(
      MsgDlgType::Error,
      "There was a problem creating an email draft automatically.\r\n\r\nThe report has instead been "
      "copied to the clipboard\r\nso that you can use Ctrl+V to paste it into your own email.");
  Produce(fx, rdEmail);
  EXPECT_EQ(desktop_.clipboard, HtmlPageText(fx.Engine()));
  EXPECT_TRUE(TempFilesEndingIn(".html").empty());
}

// The page for the mail cannot be saved: the short message, no draft, and
// nothing left behind.
TEST_F(ReportDestinationsTest, EmailPageThatCannotBeSavedIsReported) {
  ReportFixture fx(ReportExample::OneYear);
  const ScopedAtomicFault fault([](AtomicStep step, const std::filesystem::path& target) {
    return step == AtomicStep::Write && target.extension() == ".html";
  });
  Boxes().Expect(MsgDlgType::Error, "There was a problem creating an email draft automatically.");
  Produce(fx, rdEmail);
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_TRUE(desktop_.clipboard.empty());
  EXPECT_TRUE(TempFilesEndingIn(".html").empty());
  EXPECT_TRUE(TempFilesEndingIn(".tmp").empty());
  EXPECT_TRUE(TempFilesEndingIn(".eml").empty());
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, kEmailProblemText);
}

// ---- Codes ----

TEST_F(ReportDestinationsTest, OtherCodesAndNoRequestDoNothing) {
  ReportFixture fx(ReportExample::OneYear);
  TReportFileDestinations destinations(std::make_unique<FakeHost>(desktop_));
  for (int code : {0, 1, 2, 3, 9, 255}) destinations.Produce(fx.Engine(), static_cast<std::uint8_t>(code));
  fx.Engine().SetRequest(nullptr);
  for (int code = 4; code <= 8; ++code) destinations.Produce(fx.Engine(), static_cast<std::uint8_t>(code));
  EXPECT_TRUE(desktop_.asked.empty());
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_TRUE(desktop_.clipboard.empty());
}

}  // namespace
}  // namespace zqt
