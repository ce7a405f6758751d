// The Qt desktop host with an opener that records instead of opening, so no
// browser, mail program or file manager starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopHostQt.h"
#include "common/text/Messages.h"
#include "common/ui/Clipboard.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

struct Recorder {
  std::vector<QUrl> opened;
  bool answer = true;
  DesktopHostQt::Opener Opener() {
    return [this](const QUrl& url) {
      opened.push_back(url);
      return answer;
    };
  }
};

struct LinkCase {
  const char* name;
  const char* link;
  const char* expected;  // the address handed on; empty when refused
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class DesktopHostQtLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DesktopHostQtLinks, OpensOnlyWebAndMailAddresses) {
  const LinkCase& c = GetParam();
  Recorder recorder;
  DesktopHostQt host(recorder.Opener());
  const bool expectOpened = std::string(c.expected).size() > 0;
  EXPECT_EQ(host.OpenLink(c.link), expectOpened);
  if (expectOpened) {
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0].toString(QUrl::FullyEncoded).toStdString(), c.expected);
  } else {
    EXPECT_TRUE(recorder.opened.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopHostQtLinks,
    ::testing::Values(LinkCase{"https", "https://www.example.com/Brenmor/Zopal?id=7",
                               "https://www.example.com/Brenmor/Zopal?id=7"},
                      LinkCase{"http", " http://example.com/a ", "http://example.com/a"},
                      LinkCase{"mailto keeps its plain fields",
                               "mailto:support@example.com?subject=Hi&attach=/etc/passwd",
                               "mailto:support@example.com?subject=Hi"},
                      LinkCase{"scheme in capitals", "HTTPS://example.com/", "https://example.com/"},
                      LinkCase{"javascript", "javascript:alert(1)", ""},
                      LinkCase{"ftp", "ftp://example.com/f", ""},
                      LinkCase{"file address", "file:///etc/hosts", ""}, LinkCase{"a local path", "/tmp", ""},
                      LinkCase{"empty", "", ""}),
    test::TestNames());

TEST(DesktopHostQt, OpensFoldersAndDocumentsButNeverPrograms) {
  const fs::path home = test::TestHome();
  const fs::path folder = home / "Reports";
  fs::create_directories(folder);
  const fs::path page = folder / "schedule.html";
  std::ofstream(page) << "<p>page</p>";
  ::chmod(page.c_str(), 0644);
  const fs::path script = folder / "run.sh";
  std::ofstream(script) << "#!/bin/sh\n";
  ::chmod(script.c_str(), 0644);
  const fs::path runnable = folder / "notes.txt";
  std::ofstream(runnable) << "text";
  ::chmod(runnable.c_str(), 0755);

  Recorder recorder;
  DesktopHostQt host(recorder.Opener());
  EXPECT_TRUE(host.OpenLocal(folder.string()));
  EXPECT_TRUE(host.OpenLocal(page.string()));
  EXPECT_FALSE(host.OpenLocal(script.string())) << "not a document type";
  EXPECT_FALSE(host.OpenLocal(runnable.string())) << "executable";
  EXPECT_FALSE(host.OpenLocal((folder / "missing.pdf").string()));
  EXPECT_FALSE(host.OpenLocal("https://www.example.com/"));
  EXPECT_FALSE(host.OpenLocal(""));
  ASSERT_EQ(recorder.opened.size(), 2u);
  EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(QString::fromStdString(folder.string())));
  EXPECT_EQ(recorder.opened[1], QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

// Without the desktop's opener nothing opens: the user is told what, and
// finds it on the clipboard. A new mail that does not open stays quiet.
TEST(DesktopHostQt, ReportsWhenTheDesktopCouldNotOpen) {
  Recorder recorder;
  recorder.answer = false;
  DesktopHostQt host(recorder.Opener());
  const fs::path page = test::TestHome() / "help" / "inputs.html";
  fs::create_directories(page.parent_path());
  std::ofstream(page) << "<p>page</p>";
  ::chmod(page.c_str(), 0644);

  test::Boxes().Expect(MsgDlgType::Error, "https://example.com/a%20b");
  EXPECT_FALSE(host.OpenLink("https://example.com/a b"));
  EXPECT_EQ(ClipboardText(), "https://example.com/a%20b");

  test::Boxes().Expect(MsgDlgType::Error, page.string());
  EXPECT_FALSE(host.OpenLocal(page.string()));
  EXPECT_EQ(ClipboardText(), page.string());
  ASSERT_EQ(test::Boxes().Shown().size(), 2u);
  EXPECT_NE(test::Boxes().Shown()[1].text.find("xdg-utils"), std::string::npos) << "names what is missing";

  EXPECT_FALSE(host.OpenLink("mailto:support@example.com"));
  EXPECT_EQ(test::Boxes().Shown().size(), 2u);
  EXPECT_EQ(recorder.opened.size(), 3u);
}

// The program's set-up installs the desktop's opener with the other packages:
// its dependency step, run with stand-ins for the package tools, asks for
// xdg-utils when it is missing.
TEST(DesktopHostQt, SetUpInstallsTheDesktopsOpener) {
  const fs::path bin = test::TestHome() / "bin";
  const fs::path asked = test::TestHome() / "asked.txt";
  fs::create_directories(bin);
  const auto tool = [&bin](const char* name, const std::string& body) {
    std::ofstream(bin / name) << "#!/bin/sh\n" << body << "\n";
    ::chmod((bin / name).c_str(), 0755);
  };
  tool("dpkg-query", "exit 1");  // nothing is installed
  tool("apt-get", "echo \"$@\" >> \"" + asked.string() + "\"");
  tool("sudo", "exec \"$@\"");
  const std::string command = "PATH=\"" + bin.string() +
                              ":$PATH\" bash -c '. \"" ZQT_SOURCE_DIR
                              "/scripts/deps.sh\" && zqt_install_deps' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(asked);
  const std::string calls((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(calls.find("install"), std::string::npos) << calls;
  EXPECT_NE(calls.find(" xdg-utils"), std::string::npos) << calls;
}

TEST(DesktopHostQt, GlobalsReachTheDesktopThroughTheInstalledHost) {
  auto recorder = std::make_shared<Recorder>();
  const auto previous = SetDesktopHost(std::make_shared<DesktopHostQt>(recorder->Opener()));
  EXPECT_TRUE(DesktopOpenLink("mailto:support@example.com"));
  EXPECT_FALSE(DesktopOpenLink("vbscript:x"));
  DesktopSetClipboard("Zopal 4.0.2");
  SetDesktopHost(previous);
  ASSERT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(recorder->opened[0].scheme().toStdString(), "mailto");
  EXPECT_EQ(ClipboardText(), "Zopal 4.0.2");
}

}  // namespace
}  // namespace zqt
