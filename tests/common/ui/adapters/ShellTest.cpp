#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QUrl>

#include <string>
#include <vector>

#include "common/ui/adapters/Shell.h"
#include "support/DesktopRecorder.h"

namespace zqt {
namespace {

struct UrlCase {
  const char* name;
  std::string target;
  QUrl url;  // empty: refused
};

class ShellUrlForTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ShellUrlForTest, AcceptsOnlyWebMailAndLocalFiles) {
  EXPECT_EQ(ShellUrlFor(GetParam().target), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellUrlForTest,
    ::testing::Values(
        UrlCase{"Http", "http://www.example.com/a?b=1", QUrl("http://www.example.com/a?b=1")},
        UrlCase{"HttpsUpper", "HTTPS://example.org/x", QUrl("https://example.org/x")},
        UrlCase{"Mailto", "mailto:help@example.com?subject=Hi",
                QUrl("mailto:help@example.com?subject=Hi")},
        UrlCase{"FileUrl", "file:///tmp/page.html", QUrl("file:///tmp/page.html")},
        UrlCase{"AbsolutePath", "/tmp/My Docs/Manual.pdf",
                QUrl::fromLocalFile("/tmp/My Docs/Manual.pdf")},
        UrlCase{"BlanksAround", "  /tmp/a.html ", QUrl::fromLocalFile("/tmp/a.html")},
        UrlCase{"RelativePath", "docs/a.pdf",
                QUrl::fromLocalFile(QDir::current().absoluteFilePath("docs/a.pdf"))},
        UrlCase{"Empty", "", QUrl()}, UrlCase{"Blank", "   ", QUrl()},
        UrlCase{"Ftp", "ftp://example.com/f", QUrl()},
        UrlCase{"Script", "javascript:alert(1)", QUrl()},
        UrlCase{"Data", "data:text/html,<b>x</b>", QUrl()},
        UrlCase{"Smb", "smb://server/share", QUrl()},
        UrlCase{"DriveLetter", "C:\\Docs\\a.pdf", QUrl()}),
    [](const auto& info) { return std::string(info.param.name); });

class ShellOpenTest : public ::testing::Test {
 protected:
  test::DesktopRecorder recorder_{"http", "https", "mailto", "file", "ftp", "javascript"};
};

TEST_F(ShellOpenTest, HandsAcceptedTargetsToTheDesktop) {
  EXPECT_TRUE(ShellOpen("https://example.org/page"));
  EXPECT_TRUE(ShellOpen("/tmp/report.html"));
  EXPECT_EQ(recorder_.opened,
            (std::vector<QUrl>{QUrl("https://example.org/page"), QUrl::fromLocalFile("/tmp/report.html")}));
}

TEST_F(ShellOpenTest, RefusedTargetsNeverReachAHandler) {
  EXPECT_FALSE(ShellOpen("ftp://example.com/f"));
  EXPECT_FALSE(ShellOpen("javascript:alert(1)"));
  EXPECT_FALSE(ShellOpen(""));
  EXPECT_TRUE(recorder_.opened.empty());
}

}  // namespace
}  // namespace zqt
