#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/BrowserPages.h"
#include "common/ui/Clipboard.h"
#include "platform/Folders.h"
#include "support/DesktopRecorder.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WebBrowserCopyAllTest, CopiesTheWholeShownPage) {
  QTextBrowser browser;
  browser.setHtml(QStringLiteral("<table><tr><td>Payment</td><td>$470.73</td></tr></table><p>Total</p>"));
  TextToClipboard("old");
  WebBrowserCopyAll(&browser);
  const std::string copied = ClipboardText();
  EXPECT_NE(copied.find("Payment"), std::string::npos) << copied;
  EXPECT_NE(copied.find("$470.73"), std::string::npos) << copied;
  EXPECT_NE(copied.find("Total"), std::string::npos) << copied;
}

class ShowHtmlTest : public ::testing::Test {
 protected:
  test::DesktopRecorder desktop_{"http", "https", "mailto", "file"};
};

TEST_F(ShowHtmlTest, SavesThePageAndShowsItInTheBrowserControl) {
  QTextBrowser browser;
  const std::string file = (test::TestHome() / "data" / "temp" / "mortgage1.html").string();
  EXPECT_EQ(ShowHtmlInBrowser(&browser, "<html><body>\n<p>First run</p>\n</body></html>", file), file);
  EXPECT_EQ(ReadBytes(file), "<html><body>\r\n<p>First run</p>\r\n</body></html>\r\n");
  EXPECT_EQ(browser.source(), QUrl::fromLocalFile(QString::fromStdString(file)));
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("First run")));
  // The next calculation shows its page under the same name.
  ShowHtmlInBrowser(&browser, "<p>Second run</p>", file);
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Second run")));
  EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("First run")));
  EXPECT_TRUE(desktop_.opened.empty()) << "the page stays inside the program";
}

TEST_F(ShowHtmlTest, WithoutANameMakesANewPageAndOpensItInTheDesktopBrowser) {
  const std::string first = ShowHtmlInBrowser(nullptr, "<p>a</p>", "");
  const std::string second = ShowHtmlInBrowser(nullptr, "<p>b</p>", "");
  EXPECT_NE(first, second);
  for (const std::string& f : {first, second}) {
    EXPECT_EQ(fs::path(f).parent_path(), fs::path(PrivateTempFolder()));
    EXPECT_EQ(fs::path(f).extension(), ".html");
  }
  EXPECT_EQ(ReadBytes(first), "<p>a</p>\r\n");
  EXPECT_EQ(desktop_.opened, (std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(first)),
                                                QUrl::fromLocalFile(QString::fromStdString(second))}));
}

}  // namespace
}  // namespace zqt
