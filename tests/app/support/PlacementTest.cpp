// The window-placement tool: offered only when its file exists and says so,
// the section of a variant on a monitor, a window sized and placed from it
// with the settings put on the clipboard and the offer to open the file, and
// the offer to hide the tool's menu item.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/globals/DesktopHost.h"
#include "app/support/Placement.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;
using test::Boxes;

class RecordingDesktop : public TDesktopHost {
 public:
  void SetClipboard(const std::string& text) override { clipboard = text; }
  bool OpenLink(const std::string& link) override {
    opened.push_back(link);
    return true;
  }
  bool OpenLocal(const std::string& path) override {
    opened.push_back(path);
    return !refuseFiles || std::filesystem::is_directory(path);
  }
  bool refuseFiles = false;
  std::string clipboard;
  std::vector<std::string> opened;
};

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = std::make_shared<RecordingDesktop>();
    previous_ = SetDesktopHost(desktop_);
    file_ = (test::TestHome() / "placement.ini").string();
    SetPlacementFile(file_);
  }
  void TearDown() override {
    SetPlacementFile("");
    SetDesktopHost(previous_);
  }
  void Write(const std::string& text) { std::ofstream(file_) << text; }
  std::string MonitorSection(int variant) const {
    const QRect g = QGuiApplication::screens().front()->geometry();
    return PlacementSection(variant, g.left(), g.width(), g.height());
  }

  std::shared_ptr<RecordingDesktop> desktop_;
  std::shared_ptr<TDesktopHost> previous_;
  std::string file_;
};

TEST(PlacementSectionTest, NamesTheVariantAndTheMonitor) {
  EXPECT_EQ(PlacementSection(0, 0, 1920, 1080), "V0:L0,W1920xH1080");
  EXPECT_EQ(PlacementSection(2, 1920, 1280, 1024), "V2:L1920,W1280xH1024");
  EXPECT_EQ(PlacementSection(1, -1280, 1280, 720), "V1:L-1280,W1280xH720");
}

TEST_F(PlacementTest, OfferedOnlyWhenTheFileSaysSo) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    bool available;
  };
  const Case cases[] = {
      {"no file", nullptr, false},
      {"no Control section", "[Other]\nVisible=1\n", false},
      {"Visible false", "[Control]\nVisible=0\n", false},
      {"Visible true", "[Control]\nVisible=1\n", true},
      {"names in another case", "[control]\nvisible=1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    if (c.content) Write(c.content);
    EXPECT_EQ(PlacementToolAvailable(), c.available);
  }
  SetPlacementFile("");
  EXPECT_FALSE(PlacementToolAvailable());
}

TEST_F(PlacementTest, PlacesTheWindowAndOffersTheFile) {
  const std::string section = MonitorSection(0);
  Write("[Control]\nVisible=1\n[" + section + "]\nH=300\nW=400\nL=0\nT=25\nNotes=For the tips video\n");
  QWidget window;
  window.setGeometry(50, 60, 640, 480);
  Boxes().Expect(MsgDlgType::Confirmation, "Open ini file for editing?", mrYes);
  ShowPlacementTool(&window);

  EXPECT_EQ(window.width(), 400);
  EXPECT_EQ(window.height(), 300);
  EXPECT_EQ(window.y(), 25);
  EXPECT_EQ(window.x(), 50);  // L=0 leaves the left edge
  const std::string expected = "Set using " + file_ + ". [" + section +
                               "]\r\nH=300\r\nW=400\r\nL=50\r\nT=25\r\n" +
                               "For the tips video\r\n\r\nOpen ini file for editing?";
  EXPECT_EQ(desktop_->clipboard, expected);
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, expected);
  EXPECT_EQ(desktop_->opened, std::vector<std::string>{file_});
}

TEST_F(PlacementTest, AFileTheDesktopWillNotOpenShowsItsFolder) {
  Write("[Control]\nVisible=1\n");
  desktop_->refuseFiles = true;
  QWidget window;
  Boxes().Expect("Open ini file for editing?", mrYes);
  ShowPlacementTool(&window);
  EXPECT_EQ(desktop_->opened, (std::vector<std::string>{file_, test::TestHome().string()}));
}

TEST_F(PlacementTest, OffersToHideTheMenuItem) {
  Write("[Control]\nVisible=1\n");
  QWidget window;
  window.setGeometry(10, 20, 300, 200);
  QAction item(QStringLiteral("Position for Recording"));
  item.setObjectName(QStringLiteral("miPositionForRecording"));
  for (ModalResult answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer);
    Boxes().Expect("Open ini file for editing?", mrNo).Expect("Hide miPositionForRecording", answer);
    PlaceWindowForRecording(&window, &item, 3);
    EXPECT_EQ(item.isVisible(), answer == mrNo);
  }
  // No section for the variant: the window stays as it was, nothing opened.
  EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
  EXPECT_TRUE(desktop_->opened.empty());
}

TEST_F(PlacementTest, WithoutTheFileNothingHappens) {
  QWidget window;
  window.setGeometry(10, 20, 300, 200);
  QAction item;
  ShowPlacementTool(&window);
  PlaceWindowForRecording(&window, &item, 0);
  EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
  EXPECT_TRUE(item.isVisible());
  EXPECT_TRUE(Boxes().Shown().empty());
  EXPECT_EQ(desktop_->clipboard, "");
}

}  // namespace
}  // namespace zqt
