#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ui/adapters/Shell.h"
#include "support/DesktopRecorder.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
  const char* name;
  std::string target;
  QUrl url;  // empty: refused
};

void PrintTo(const UrlCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.target, c.url.toString().toStdString());
}

class ShellUrlForTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ShellUrlForTest, AcceptsOnlyWebMailAndLocalFiles) {
  EXPECT_EQ(ShellUrlFor(GetParam().target), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellUrlForTest,
    ::testing::Values(
        UrlCase{"Http", "http://www.example.com/a?b=1", QUrl("http://www.example.com/a?b=1")},
        UrlCase{"HttpsUpper", "HTTPS://example.org/x", QUrl("https://example.org/x")},
        UrlCase{"Mailto", "mailto:help@example.com?subject=Hi", QUrl("mailto:help@example.com?subject=Hi")},
        UrlCase{"MailtoFieldsKept",
                "mailto:a@example.com?to=b@example.com&cc=c@example.com&subject=Rates&body=Hi%20there",
                QUrl("mailto:a@example.com?to=b@example.com&cc=c@example.com&subject=Rates&body=Hi%20there")},
        UrlCase{"MailtoAttachmentDropped", "mailto:a@example.com?subject=Hi&attach=/home/u/.ssh/id_rsa",
                QUrl("mailto:a@example.com?subject=Hi")},
        UrlCase{"MailtoOnlyUnknownFields",
                "mailto:a@example.com?ATTACHMENT=%2Fetc%2Fpasswd&bcc=x@example.com",
                QUrl("mailto:a@example.com")},
        UrlCase{"MailtoFieldNamesIgnoreCase", "mailto:a@example.com?Subject=Hi&Attach=x",
                QUrl("mailto:a@example.com?Subject=Hi")},
        UrlCase{"FileUrlWithHost", "file://server/share/page.html", QUrl()},
        UrlCase{"FileUrlWithLocalhost", "file://localhost/tmp/page.html", QUrl()},
        UrlCase{"MissingLocalFile", "/no/such/folder/Manual.pdf", QUrl()},
        UrlCase{"MissingFileUrl", "file:///no/such/folder/page.html", QUrl()}, UrlCase{"Empty", "", QUrl()},
        UrlCase{"Blank", "   ", QUrl()}, UrlCase{"Ftp", "ftp://example.com/f", QUrl()},
        UrlCase{"Script", "javascript:alert(1)", QUrl()}, UrlCase{"Data", "data:text/html,<b>x</b>", QUrl()},
        UrlCase{"Smb", "smb://server/share", QUrl()}, UrlCase{"DriveLetter", "C:\\Docs\\a.pdf", QUrl()}),
    test::TestNames());

// Local files: each row makes one entry in a fresh folder and names how the
// link spells it ("<dir>" stands for the folder).
struct LocalCase {
  const char* name;
  std::string entry;   // the file made in the folder
  char kind;           // 'f' file, 'x' executable file, 'd' folder, 'l' link to "target.<ext>" of `linkTo`
  std::string linkTo;  // for 'l': the name of the file the link leads to
  std::string target;  // the text handed to ShellUrlFor
  bool accepted;
};

void PrintTo(const LocalCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.entry, c.kind, c.linkTo, c.target, c.accepted);
}

class ShellLocalFileTest : public ::testing::TestWithParam<LocalCase> {};

TEST_P(ShellLocalFileTest, OnlyExistingDocumentsAreHandedOn) {
  const LocalCase& c = GetParam();
  const fs::path dir = test::TestHome() / "docs";
  fs::create_directories(dir);
  const fs::path entry = dir / c.entry;
  if (c.kind == 'd') {
    fs::create_directories(entry);
  } else if (c.kind == 'l') {
    std::ofstream(dir / c.linkTo) << "content";
    fs::create_symlink(dir / c.linkTo, entry);
  } else {
    std::ofstream(entry) << "content";
    fs::permissions(entry,
                    c.kind == 'x' ? fs::perms::owner_all : (fs::perms::owner_read | fs::perms::owner_write));
  }
  std::string target = c.target;
  const std::string mark = "<dir>";
  if (const auto at = target.find(mark); at != std::string::npos)
    target.replace(at, mark.size(), dir.string());

  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.string()));
  const QUrl url = ShellUrlFor(target);
  QDir::setCurrent(previous);
  if (c.accepted) {
    EXPECT_EQ(url, QUrl::fromLocalFile(QString::fromStdString(entry.string())));
  } else {
    EXPECT_TRUE(url.isEmpty()) << url.toString().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellLocalFileTest,
    ::testing::Values(
        LocalCase{"AbsolutePath", "Manual.pdf", 'f', "", "<dir>/Manual.pdf", true},
        LocalCase{"BlanksInName", "My Report.html", 'f', "", "<dir>/My Report.html", true},
        LocalCase{"BlanksAround", "a.html", 'f', "", "  <dir>/a.html ", true},
        LocalCase{"RelativePath", "export.csv", 'f', "", "export.csv", true},
        LocalCase{"FileUrl", "page.htm", 'f', "", "file://<dir>/page.htm", true},
        LocalCase{"MailDraft", "draft.eml", 'f', "", "<dir>/draft.eml", true},
        LocalCase{"UpperCaseType", "SCAN.PDF", 'f', "", "<dir>/SCAN.PDF", true},
        LocalCase{"LinkToADocument", "latest.pdf", 'l', "report-2024.pdf", "<dir>/latest.pdf", true},
        LocalCase{"DesktopEntry", "evil.desktop", 'f', "", "<dir>/evil.desktop", false},
        LocalCase{"DesktopEntryAsFileUrl", "evil.desktop", 'f', "", "file://<dir>/evil.desktop", false},
        LocalCase{"ShellScript", "run.sh", 'f', "", "<dir>/run.sh", false},
        LocalCase{"NoType", "README", 'f', "", "<dir>/README", false},
        LocalCase{"ExecutableDocument", "trap.pdf", 'x', "", "<dir>/trap.pdf", false},
        LocalCase{"Folder", "folder.html", 'd', "", "<dir>/folder.html", false},
        LocalCase{"LinkToADesktopEntry", "nice.pdf", 'l', "evil.desktop", "<dir>/nice.pdf", false}),
    test::TestNames());

class ShellOpenTest : public ::testing::Test {
 protected:
  test::DesktopRecorder recorder_{"http", "https", "mailto", "file", "ftp", "javascript"};
};

TEST_F(ShellOpenTest, HandsAcceptedTargetsToTheDesktop) {
  const fs::path report = test::TestHome() / "report.html";
  std::ofstream(report) << "<html></html>";
  EXPECT_TRUE(ShellOpen("https://example.org/page"));
  EXPECT_TRUE(ShellOpen(report.string()));
  EXPECT_EQ(recorder_.opened,
            (std::vector<QUrl>{QUrl("https://example.org/page"),
                               QUrl::fromLocalFile(QString::fromStdString(report.string()))}));
}

TEST_F(ShellOpenTest, RefusedTargetsNeverReachAHandler) {
  EXPECT_FALSE(ShellOpen("ftp://example.com/f"));
  EXPECT_FALSE(ShellOpen("javascript:alert(1)"));
  EXPECT_FALSE(ShellOpen(""));
  EXPECT_FALSE(ShellOpen("/no/such/report.html"));
  EXPECT_TRUE(recorder_.opened.empty());
}

}  // namespace
}  // namespace zqt
