// Help routing: the help generation of each platform, which help book
// SetupHelpFile takes, topic numbers opened as their pages in the browser (the
// index for a topic without a page), keyword and other calls opening the
// index, no help file opening nothing, and the shipped pages for every topic
// the program uses.
#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopHostQt.h"
#include "app/support/HelpRouter.h"
#include "support/DesktopRecorder.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

class HelpRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseHelpRouter();
    SetHelpContextCallback({});
    previous_ = SetDesktopHost(std::make_shared<DesktopHostQt>());
    book_ = test::TestHome() / "root" / "help";
    fs::create_directories(book_);
    for (const char* page : {"index.html", "inputs.html", "reports.html"})
      std::ofstream(book_ / page) << "<p>page</p>";
  }
  void TearDown() override {
    ReleaseHelpRouter();
    SetHelpContextCallback({});
    SetDesktopHost(previous_);
  }
  std::string Chm() const { return (book_ / "zopalau.chm").string(); }
  std::string Hlp() const { return (book_ / "zopalau.hlp").string(); }
  std::vector<std::string> Opened() const {
    std::vector<std::string> paths;
    for (const QUrl& url : recorder_.opened) paths.push_back(url.toLocalFile().toStdString());
    return paths;
  }
  std::string Page(const char* name) const { return (book_ / name).string(); }

  std::shared_ptr<TDesktopHost> previous_;
  test::DesktopRecorder recorder_{"file", "http", "https"};
  fs::path book_;
};

TEST(HelpGenerationTest, EachPlatformAndVersion) {
  struct Case {
    const char* name;
    HelpPlatform platform;
    int major, minor;
    int generation;
    bool htmlHelp;
  };
  const Case cases[] = {
      {"Win32s", HelpPlatform::Win32s, 3, 1, 1, false},
      {"Windows 95", HelpPlatform::Windows9x, 4, 0, 2, false},
      {"Windows 98", HelpPlatform::Windows9x, 4, 10, 3, true},
      {"Windows Me", HelpPlatform::Windows9x, 4, 90, 3, true},
      {"a later 9x", HelpPlatform::Windows9x, 5, 0, 4, true},
      {"an earlier 9x", HelpPlatform::Windows9x, 3, 95, 2, false},
      {"Windows 2000", HelpPlatform::WindowsNT, 5, 0, 5, true},
      {"Windows XP", HelpPlatform::WindowsNT, 5, 1, 5, true},
      {"NT 4", HelpPlatform::WindowsNT, 4, 0, 6, true},
      {"Windows 10", HelpPlatform::WindowsNT, 10, 0, 6, true},
      {"another system", HelpPlatform::Other, 6, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int generation = HelpGeneration(c.platform, c.major, c.minor);
    EXPECT_EQ(generation, c.generation);
    EXPECT_EQ(HasHtmlHelp(generation), c.htmlHelp);
  }
  // This program's systems show the pages.
  EXPECT_EQ(HelpGeneration(), 0);
  EXPECT_TRUE(HasHtmlHelp());
}

TEST_F(HelpRouterTest, TheBookOfTheHelpFilesFolderBecomesTheHelp) {
  EXPECT_EQ(SetupHelpFile(Hlp(), Chm()), 0);
  EXPECT_EQ(ApplicationHelpFile(), Page("index.html"));
  EXPECT_TRUE(HelpRouterHooked());
  ReleaseHelpRouter();
  EXPECT_FALSE(HelpRouterHooked());
  EXPECT_EQ(ApplicationHelpFile(), "");
}

TEST_F(HelpRouterTest, OnlyTheHlpFilesBookIsUsedWithoutTheRouter) {
  const fs::path other = test::TestHome() / "elsewhere";
  fs::create_directories(other);
  EXPECT_EQ(SetupHelpFile(Hlp(), (other / "zopalau.chm").string()), 0);
  EXPECT_EQ(ApplicationHelpFile(), Page("index.html"));
  EXPECT_FALSE(HelpRouterHooked());
  // The pages open all the same.
  EXPECT_TRUE(ShowHelpTopic(700));
  EXPECT_EQ(Opened(), std::vector<std::string>{Page("inputs.html")});
}

TEST_F(HelpRouterTest, NoBookLeavesTheProgramWithoutHelp) {
  ASSERT_EQ(SetupHelpFile(Hlp(), Chm()), 0);
  fs::remove(book_ / "index.html");
  EXPECT_EQ(SetupHelpFile(Hlp(), Chm()), kNoHelpFile);
  EXPECT_EQ(ApplicationHelpFile(), "");
  EXPECT_FALSE(HelpRouterHooked());
  EXPECT_FALSE(ShowHelpTopic(700));
  EXPECT_FALSE(HelpCommand(kHelpCommandKey, 0));
  EXPECT_EQ(HelpTopicPath(700), "");
  EXPECT_TRUE(recorder_.opened.empty());
}

TEST_F(HelpRouterTest, HelpCallsOpenTheirPages) {
  ASSERT_EQ(SetupHelpFile(Hlp(), Chm()), 0);
  struct Case {
    const char* name;
    int command;
    int data;
    const char* page;  // null: nothing opened
  };
  const Case cases[] = {
      {"a topic with its page", kHelpCommandContext, 700, "inputs.html"},
      {"a pop-up topic", kHelpCommandContextPopup, 206, "reports.html"},
      {"a topic whose page is missing", kHelpCommandContext, 610, "index.html"},
      {"an unknown topic", kHelpCommandContext, 12345, "index.html"},
      {"a keyword", kHelpCommandKey, 0, "index.html"},
      {"the contents", 11, 0, "index.html"},
      {"quit", kHelpCommandQuit, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.opened.clear();
    EXPECT_TRUE(HelpCommand(c.command, c.data));
    if (c.page) {
      EXPECT_EQ(Opened(), std::vector<std::string>{Page(c.page)});
    } else {
      EXPECT_TRUE(recorder_.opened.empty());
    }
  }
}

TEST_F(HelpRouterTest, TheContextCallBackMapsTheCall) {
  ASSERT_EQ(SetupHelpFile(Hlp(), Chm()), 0);
  SetHelpContextCallback([](int& command, int& data) {
    if (data == 1) {
      command = kHelpCommandContext;
      data = 206;
    }
  });
  EXPECT_TRUE(HelpCommand(99, 1));
  EXPECT_EQ(Opened(), std::vector<std::string>{Page("reports.html")});
}

TEST_F(HelpRouterTest, ShippedPagesCoverEveryTopicTheProgramUses) {
  const fs::path shipped = fs::path(ZQT_SOURCE_DIR) / "resources" / "help";
  ASSERT_EQ(SetupHelpFile((shipped / "zopalus.hlp").string(), (shipped / "zopalau.chm").string()), 0);
  for (int topic : {500, 600, 610, 700, 720, 206, 210, 800, 2510}) {
    SCOPED_TRACE(topic);
    const std::string page = HelpTopicPageName(topic);
    EXPECT_NE(page, "index.html");
    EXPECT_EQ(HelpTopicPath(topic), (shipped / page).string());
    // Each page is linked from the index.
    std::ifstream index(shipped / "index.html");
    const std::string text((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("href=\"" + page + "\""), std::string::npos);
  }
}

}  // namespace
}  // namespace zqt
