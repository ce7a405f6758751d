#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../destinations/ReportExamples.h"
#include "calc/destinations/HtmlPage.h"
#include "calc/destinations/TableFile.h"
#include "calc/ui/ReportDestinationsQt.h"
#include "common/files/Paths.h"
#include "common/ui/Clipboard.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "support/DesktopRecorder.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::Boxes;
using test::ReportExample;
using test::ReportFixture;

std::string Home(const std::string& name) { return (test::TestHome() / name).string(); }

std::string ShippedTemplate(const std::string& name) { return ZQT_SOURCE_DIR "/resources/rsc/eng/" + name; }

// A text as a browser shows it: no-break spaces as blanks, every run of
// blanks one blank.
std::string Shown(const std::string& text) {
  std::string spaced = text;
  for (std::size_t at = spaced.find("\u00A0"); at != std::string::npos; at = spaced.find("\u00A0", at))
    spaced.replace(at, 2, " ");
  std::string out;
  for (char c : spaced)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The first table of an HTML page as Qt's rich-text reader lays it out.
std::vector<std::vector<std::string>> QtTableCells(const std::string& html) {
  QTextDocument doc;
  doc.setHtml(QString::fromStdString(html));
  std::vector<std::vector<std::string>> rows;
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    for (int r = 0; r < table->rows(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        QTextCursor from = cell.firstCursorPosition();
        from.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        row.push_back(Shown(from.selectedText().toStdString()));
      }
      rows.push_back(row);
    }
    break;
  }
  return rows;
}

class ReportDestinationsQtTest : public ::testing::Test {
 protected:
  void Produce(ReportFixture& fx, std::uint8_t destination, QtDestinationHost::Opener opener = {}) {
    fx.Engine().SetDestinations(MakeReportDestinations(
        nullptr, std::move(opener), [this](const std::string& defaultFile, const std::string& filter) {
          asked_.push_back(defaultFile + "|" + filter);
          return answer_;
        }));
    fx.Engine().Produce(fx.Request(), destination);
    fx.Engine().SetRequest(&fx.Request());
  }

  std::string answer_;
  std::vector<std::string> asked_;
};

TEST(QtFileFilterTest, TakesThePartBeforeTheBar) {
  EXPECT_EQ(QtFileFilter(kSpreadsheetFilter), QStringLiteral("Comma Separated Variables (*.csv)"));
  EXPECT_EQ(QtFileFilter(kDocumentFilter), QStringLiteral("Document Files (*.doc)"));
  EXPECT_EQ(QtFileFilter("All (*)"), QStringLiteral("All (*)"));
  EXPECT_EQ(QtFileFilter(""), QString());
}

// The page goes to the desktop's browser through the shell layer, and the
// page Qt reads back holds the report's cells.
TEST_F(ReportDestinationsQtTest, WebPageIsHandedToTheDesktop) {
  const test::DesktopRecorder desktop{"file", "http", "https", "mailto"};
  ReportFixture fx(ReportExample::RateFile, true, "<script>&\"", "New");
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  Produce(fx, rdWebPage);
  const std::string page = GetProductDataFolder() + "/webpage.html";
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(QString::fromStdString(page)));

  std::string html;
  ASSERT_TRUE(ReadFileBytes(page, html));
  const auto cells = QtTableCells(html);
  const auto expected = fx.ExpectedCells();
  ASSERT_EQ(cells.size(), expected.size() + 1);
  EXPECT_EQ(cells[0], fx.Captions());
  EXPECT_EQ(cells[1][1], "Interest rate started at 5% (<script>&\")");
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      if (cells[r + 1][c] != "\"") {
        EXPECT_EQ(cells[r + 1][c], Shown(expected[r][c])) << "row " << r << " column " << c;
      }
    }
  }
}

TEST_F(ReportDestinationsQtTest, UnsavedWebPageOpensNothing) {
  const test::DesktopRecorder desktop{"file", "http", "https", "mailto"};
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().WebPage = Home("webpage.html");
  ASSERT_TRUE(WriteFileAtomic(fx.Request().WebPage, "<p>old</p>"));
  const ScopedAtomicFault fault(
      [](AtomicStep step, const std::filesystem::path&) { return step == AtomicStep::Create; });
  Boxes().Expect(MsgDlgType::Error, "The web page could not be saved.");
  Produce(fx, rdWebPage);
  EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(ReportDestinationsQtTest, ClipboardHoldsTheReport) {
  ReportFixture fx(ReportExample::OneYear);
  Boxes().Expect(MsgDlgType::Information, "Copied report to the Clipboard.");
  Produce(fx, rdClipboard);
  EXPECT_EQ(ClipboardText(), ClipboardReportText(fx.Engine()));
}

// With an opener of the test's own, nothing reaches the desktop.
TEST_F(ReportDestinationsQtTest, InjectedOpenerReceivesTheFile) {
  const test::DesktopRecorder desktop{"file", "http", "https", "mailto"};
  ReportFixture fx(ReportExample::OneYear);
  answer_ = Home("out/interest.csv");
  std::vector<std::string> opened;
  Produce(fx, rdSpreadsheet, [&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  EXPECT_EQ(asked_, std::vector<std::string>{DocumentsFolder() + "/interest.csv|" + kSpreadsheetFilter});
  EXPECT_EQ(opened, std::vector<std::string>{answer_});
  EXPECT_TRUE(desktop.opened.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(answer_));
}

// A file or page written but not opened by the desktop (no opener there) is
// named in an error box and left on the clipboard; the e-mail draft keeps its
// own fallback and no such box.
TEST_F(ReportDestinationsQtTest, WrittenFilesThatNothingOpensAreNamed) {
  struct Case {
    const char* name;
    std::uint8_t destination;
    std::string file;  // the file written and named
  };
  const std::vector<Case> cases = {
      {"web page", rdWebPage, Home("pages/webpage.html")},
      {"spreadsheet file", rdSpreadsheet, Home("out/interest.csv")},
      {"document file", rdDocument, Home("out/interest.doc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportFixture fx(ReportExample::OneYear);
    fx.Request().WebPage = c.file;
    answer_ = c.file;
    std::vector<std::string> tried;
    Boxes().Expect(MsgDlgType::Error, c.file);
    Produce(fx, c.destination, [&tried](const std::string& target) {
      tried.push_back(target);
      return false;
    });
    Boxes().VerifyAllShown();
    EXPECT_EQ(tried, std::vector<std::string>{c.file});
    EXPECT_TRUE(std::filesystem::is_regular_file(c.file));
    EXPECT_EQ(ClipboardText(), c.file);
  }

  ReportFixture fx(ReportExample::OneYear);
  Boxes().Expect(MsgDlgType::Error, "copied to the clipboard\r\nso that you can use Ctrl+V");
  Produce(fx, rdEmail, [](const std::string&) { return false; });
  EXPECT_EQ(Boxes().Shown().size(), 4u);
}

// The draft file goes to the desktop's mail handler as a local document.
TEST_F(ReportDestinationsQtTest, EmailDraftIsHandedToTheDesktop) {
  const test::DesktopRecorder desktop{"file", "http", "https", "mailto"};
  ReportFixture fx(ReportExample::OneYear);
  fx.Request().TableTemplate = ShippedTemplate(kTableTemplateName);
  Boxes().Expect(MsgDlgType::Information, "A draft email has been opened");
  Produce(fx, rdEmail);
  ASSERT_EQ(desktop.opened.size(), 1u);
  ASSERT_TRUE(desktop.opened[0].isLocalFile());
  std::string draft;
  ASSERT_TRUE(ReadFileBytes(desktop.opened[0].toLocalFile().toStdString(), draft));
  EXPECT_NE(draft.find("Subject: Interest Calculation\r\n"), std::string::npos);
  EXPECT_NE(draft.find("\r\nX-Unsent: 1\r\n"), std::string::npos);
  EXPECT_NE(draft.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace zqt
