#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/FZopal.h"
#include "app/MainHelp.h"
#include "app/ProgramStart.h"
#include "app/globals/AccessSelfTest.h"
#include "app/globals/AppGlobals.h"
#include "app/globals/ProductRecord.h"
#include "app/store/SysEdRun.h"
#include "app/sysfile/ShippedSystemFile.h"
#include "common/dates/Dates.h"
#include "common/files/Paths.h"
#include "common/system/DeveloperMode.h"
#include "common/system/KeyFile.h"
#include "common/ui/adapters/ApplicationTitle.h"
#include "platform/IniFile.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

const char* const kPassphrase = "program-start-pass";

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program's start as the installed program runs it, in a program tree of
// its own under the test's home, with the system file the build's tool makes.
class ProgramStartTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(test::SystemFileTool())) << "build make_system_file first";
    test::SetToday(SafeEncodeDate(2024, 3, 15));
    programFolder = test::TestHome() / "zopal" / "bin";
    fs::create_directories(programFolder);
    keys.Set("SystemPassphrase", kPassphrase);
    keys.Set("CipherCheck", "0BADC0DE");
    access.programFolder = programFolder.string();
    places.programFolder = programFolder.string();
    places.keys = &keys;
    places.accessOptions = &access;
    globals.places.programFile = (programFolder / "zqt4").string();
    globals.country = 61;
  }

  void ShipSystemFile() { ASSERT_TRUE(test::MakeShippedSystemFile(programFolder / "ZQT.datz", kPassphrase)); }

  std::unique_ptr<TProgram> StartProgram() {
    auto program = std::make_unique<TProgram>();
    EXPECT_TRUE(program->Start({}, places, globals));
    return program;
  }

  fs::path programFolder;
  KeyFile keys;
  TAccessTestOptions access;
  TSysEdPlaces places;
  TAppGlobalsOptions globals;
};

TEST_F(ProgramStartTest, StartsWithTheSystemFileAndTheMainWindowInFront) {
  ShipSystemFile();
  auto program = StartProgram();
  ASSERT_NE(program->Store(), nullptr);
  EXPECT_EQ(SysEdRun(), program->Store());
  EXPECT_TRUE(program->Store()->Loaded()) << program->Store()->LoadError();
  ASSERT_NE(program->MainWindow(), nullptr);
  EXPECT_TRUE(program->MainWindow()->isVisible());
  // The globals were filled in by the store's call-back: the settings file lies
  // in the maker's folder of the test's own data folder.
  EXPECT_EQ(fs::path(AppGlobals().SettingsIni).filename(), "k8t.ini");
  EXPECT_NE(AppGlobals().SettingsIni.find(test::TestHome().string()), std::string::npos);
  // The splash is gone before the message loop.
  EXPECT_FALSE(program->Store()->SplashExists());
  // The window opens on the "Daily" tab.
  EXPECT_EQ(program->MainWindow()->Form().pc1->currentIndex(), 0);
}

TEST_F(ProgramStartTest, StartsWithoutASystemFile) {
  auto program = StartProgram();
  ASSERT_NE(program->Store(), nullptr);
  EXPECT_FALSE(program->Store()->Loaded());
  ASSERT_NE(program->MainWindow(), nullptr);
  EXPECT_TRUE(program->MainWindow()->isVisible());
}

TEST_F(ProgramStartTest, InputsComeBackAtTheNextStartAfterACalculationAndClose) {
  ShipSystemFile();
  {
    auto program = StartProgram();
    TFZopal& window = *program->MainWindow();
    TZopalControls c = window.InputValues();
    c.Principal = 12345.67;
    c.Rate = 7.25;
    c.FirstDay = SafeEncodeDate(2023, 2, 3);
    c.LastDay = SafeEncodeDate(2024, 2, 3);
    c.DPY = 3;
    window.SetInputValues(c);
    window.Inputs().Recalculate();
    EXPECT_FALSE(window.Form().me->toPlainText().isEmpty());
    EXPECT_FALSE(window.Inputs().Changed());
    EXPECT_TRUE(window.close());
  }
  // Closing wrote the settings file.
  EXPECT_NE(IniFile(AppGlobals().SettingsIni).ReadString("Zopal61", "Principal", ""), "");

  auto program = StartProgram();
  const TZopalControls c = program->MainWindow()->InputValues();
  EXPECT_DOUBLE_EQ(c.Principal, 12345.67);
  EXPECT_DOUBLE_EQ(c.Rate, 7.25);
  EXPECT_EQ(c.FirstDay, SafeEncodeDate(2023, 2, 3));
  EXPECT_EQ(c.LastDay, SafeEncodeDate(2024, 2, 3));
  EXPECT_EQ(c.DPY, 3);
}

TEST_F(ProgramStartTest, AFailingHandlerIsReportedAndLogsTheInputs) {
  auto program = StartProgram();
  TZopalControls c = program->MainWindow()->InputValues();
  c.FirstDay = SafeEncodeDate(2012, 7, 1);
  program->MainWindow()->SetInputValues(c);
  const fs::path log = fs::path(GetProductDataFolder()) / "user.log";
  fs::remove(log);

  test::Boxes().Expect(MsgDlgType::Error, "could not be completed");
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("disk on fire"); }));
  ASSERT_EQ(test::Boxes().Shown().size(), 1u);
  EXPECT_NE(test::Boxes().Shown()[0].text.find("disk on fire"), std::string::npos);
  const std::string written = ReadWholeFile(log);
  EXPECT_NE(written.find("IntInput.Startdate=01/07/2012 (41091)"), std::string::npos) << written;
  // A handler that does not throw is passed through.
  EXPECT_TRUE(DeliverGuarded([] { return true; }));
}

// Each window shows exactly its own caption: Qt's application display name,
// which the desktop would add behind every caption, is left unset, so it
// follows the application's name; the program's title is kept on its own.
TEST_F(ProgramStartTest, WindowsShowTheirOwnCaptionsOnly) {
  auto program = StartProgram();
  const ProductRecord& product = Product();
  EXPECT_EQ(program->MainWindow()->windowTitle().toStdString(),
            product.ShortName + " " + product.VersionText);
  EXPECT_EQ(ApplicationTitle().toStdString(), product.ShortName + " - " + product.VersionText);

  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe") << "a display name was set";
  QCoreApplication::setApplicationName(name);
}

struct DeveloperSettingCase {
  const char* name;
  const char* settings;  // the settings file's text; null: no file
  bool developer;
};

TEST_F(ProgramStartTest, DeveloperModeIsReadFromTheSettingsFileAtStart) {
  const std::vector<DeveloperSettingCase> cases = {
      {"no settings file", nullptr, false},
      {"no key", "[Zopal61]\nRate=10\n", false},
      {"switched off", "[Developer]\nDeveloperMode=0\n", false},
      {"switched on", "[Developer]\nDeveloperMode=1\n", true},
      {"in another section", "[Zopal61]\nDeveloperMode=1\n", false},
  };
  const fs::path ini = fs::path(GetCommonVukCommonFolder()) / "k8t.ini";
  for (const DeveloperSettingCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(ini);
    if (c.settings) {
      fs::create_directories(ini.parent_path());
      std::ofstream(ini) << c.settings;
    }
    SetDeveloperMode(!c.developer);
    auto program = StartProgram();
    EXPECT_EQ(DevSourcePresent(), c.developer);
    EXPECT_EQ(AppGlobals().SettingsIni, ini.string()) << "the file the window keeps its settings in";
    // The help menu's developer items, opened with Alt held.
    THelpMenu& help = program->MainWindow()->HelpMenu();
    help.SetAltHeldHook([] { return true; });
    help.HelpMenuPopup();
    EXPECT_EQ(program->MainWindow()->findChild<QAction*>("miTestDocLinks")->isVisible(), c.developer);
  }
}

}  // namespace
}  // namespace zqt
