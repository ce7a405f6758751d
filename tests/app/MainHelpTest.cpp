// The main window's help menu, tools, tips, skins, Exit menu and crash log,
// driven on a real window with the help topics, tips dialog, program start and
// desktop links recorded instead of carried out.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopHostQt.h"
#include "app/FZopal.h"
#include "app/MainHelp.h"
#include "app/MainSettings.h"
#include "app/UserLog.h"
#include "app/globals/AppGlobals.h"
#include "app/globals/DesktopHost.h"
#include "app/globals/GlobalsTestSupport.h"
#include "app/globals/ProductRecord.h"
#include "app/support/HelpRouter.h"
#include "calc/IntRecords.h"
#include "calc/ui/ExtraCalcs.h"
#include "calc/ui/FTax.h"
#include "common/dates/Dates.h"
#include "common/files/Paths.h"
#include "common/links/VukLink.h"
#include "common/packed/PackedFile.h"
#include "common/system/DeveloperMode.h"
#include "common/table/MemTable.h"
#include "common/ui/Clipboard.h"
#include "common/ui/DateField.h"
#include "common/ui/NumericField.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "platform/IniFile.h"
#include "support/DesktopRecorder.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MainHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetToday(SafeEncodeDate(2024, 3, 15));
    window = std::make_unique<TFZopal>();
    Help().SetTopicOpener([this](int topic) {
      topics.push_back(topic);
      return true;
    });
    Help().SetTipsRunner([this](bool& showTips, int& lastTip, const std::string& file, QWidget* centreOn) {
      tipsFiles.push_back(file);
      EXPECT_EQ(centreOn, window.get());
      if (reenterTips) Help().ShowTipsForm();
      lastTip += 1;
      showTips = tipsAnswer;
    });
    Help().SetProgramStarter([this](const std::string& program) {
      started.push_back(program);
      return true;
    });
  }
  void TearDown() override { window.reset(); }

  THelpMenu& Help() { return window->HelpMenu(); }
  // A links table that names the maker's home page, as the program's globals use it.
  void UseLinksWithHomePage() {
    MemTable links;
    links.AddField("sKey", FieldKind::String, 64);
    links.AddField("link", FieldKind::String, 255);
    links.Open();
    links.AppendRow({{}, std::string(kLinkHomePage), std::string("https://brenmor.example.com/home/")});
    const fs::path linksFile = test::TestHome() / "links.memz";
    ASSERT_EQ(SaveMemDataToPacked(links, linksFile), "");
    AppGlobals().Links.Create(linksFile);
  }
  template <typename T>
  T* Ctl(const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  std::unique_ptr<TFZopal> window;
  std::vector<int> topics;
  std::vector<std::string> tipsFiles;
  bool reenterTips = false;
  bool tipsAnswer = true;
  std::vector<std::string> started;
};

// ---- The menu ----

TEST_F(MainHelpTest, HelpMenuHoldsItsItemsInOrder) {
  const std::vector<std::string> expected = {"Help1",
                                             "QuickStartReadthisfirst1",
                                             "ShowTips1",
                                             "-",
                                             "heme1",
                                             "-",
                                             "RunZopalProfessional1",
                                             "-",
                                             "ProxyServer1",
                                             "-",
                                             "miHomePage",
                                             "AskBrenmor1",
                                             "miK7RWeb",
                                             "miTestDocLinks",
                                             "miPositionForRecording",
                                             "miTestWWWLinks",
                                             "-",
                                             "miCheckforUpdates",
                                             "miShowinterestratesversion",
                                             "miTestInternetAccess",
                                             "-",
                                             "About1"};
  std::vector<std::string> names;
  for (QAction* a : Help().PumHelp()->actions())
    names.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
  EXPECT_EQ(names, expected);
  QAction* help = Ctl<QAction>("Help1");
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(help->statusTip(), "Help");
  EXPECT_EQ(Ctl<QAction>("About1")->text(), "&About");
  EXPECT_EQ(Ctl<QAction>("miHomePage")->statusTip(), "Go to Brenmor Home Page");
  EXPECT_EQ(Ctl<QToolButton>("tbHelp")->menu(), Help().PumHelp());
}

struct DeveloperCase {
  const char* name;
  bool developerMode;
  bool altHeld;
  bool visible;
};

TEST_F(MainHelpTest, DeveloperItemsNeedDeveloperModeAndAltAsTheMenuOpens) {
  const std::vector<DeveloperCase> cases = {
      {"neither", false, false, false},
      {"alt only", false, true, false},
      {"developer mode only", true, false, false},
      {"both", true, true, true},
  };
  for (const DeveloperCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeveloperMode(c.developerMode);
    Help().SetAltHeldHook([&c] { return c.altHeld; });
    Help().HelpMenuPopup();
    EXPECT_EQ(Ctl<QAction>("miTestDocLinks")->isVisible(), c.visible);
    EXPECT_EQ(Ctl<QAction>("miTestWWWLinks")->isVisible(), c.visible);
  }
}

// ---- Help topics ----

TEST_F(MainHelpTest, HelpOpensTheTopicOfTheFocusedControl) {
  window->show();
  Ctl<TNumericField>("edPrincipal")->setFocus();
  Ctl<QToolButton>("tbHelp")->click();
  Ctl<QAction>("Help1")->trigger();

  auto* pages = Ctl<QTabWidget>("pc1");
  pages->setCurrentIndex(kOtherPage);
  pages->setFocus();
  Help().Help();
  Ctl<QComboBox>("_iIntFreq")->setFocus();
  Help().Help();

  // The result memo and the title box have no topic of their own.
  Ctl<QPlainTextEdit>("me")->setFocus();
  Help().Help();
  Ctl<QComboBox>("cmbReportTitle")->setFocus();
  Help().Help();
  EXPECT_EQ(topics, (std::vector<int>{700, 700, 720, 700, 500, 500}));
}

TEST_F(MainHelpTest, HelpWithoutAFocusedControlOpensTheWindowsTopic) {
  ASSERT_EQ(window->focusWidget(), nullptr);
  Help().Help();
  EXPECT_EQ(topics, (std::vector<int>{500}));
}

// ---- Tips ----

TEST_F(MainHelpTest, TipsOffAtStartButShowTipsStillShowsThem) {
  window->Stored().ShowTips = false;
  window->Stored().LastTip = 4;
  Help().DelayedShowTips();
  EXPECT_TRUE(tipsFiles.empty());

  tipsAnswer = false;
  Ctl<QAction>("ShowTips1")->trigger();
  ASSERT_EQ(tipsFiles.size(), 1u);
  EXPECT_EQ(fs::path(tipsFiles[0]).filename(), "k8ttips.dat");
  EXPECT_EQ(fs::path(tipsFiles[0]).parent_path().filename(), "help");
  EXPECT_EQ(window->Stored().LastTip, 5);
  EXPECT_TRUE(Help().TipsShown());
}

TEST_F(MainHelpTest, TipsShownByHandKeepTheTriggerFromShowingThemAgain) {
  window->Stored().ShowTips = true;
  Help().ShowTipsForm();
  Help().DelayedShowTips();
  EXPECT_EQ(tipsFiles.size(), 1u);
}

TEST_F(MainHelpTest, TriggerShowsTipsOnceAndTheDialogIsNotOpenedTwice) {
  window->Stored().ShowTips = true;
  reenterTips = true;
  Help().DelayedShowTips();
  reenterTips = false;
  Help().DelayedShowTips();
  EXPECT_EQ(tipsFiles.size(), 1u);
  EXPECT_EQ(window->Stored().LastTip, 1);
}

// ---- The professional program ----

class ProfessionalTest : public MainHelpTest {
 protected:
  std::string MakeProgram(const char* name, fs::perms perms = fs::perms::owner_all | fs::perms::group_read |
                                                              fs::perms::group_exec | fs::perms::others_read |
                                                              fs::perms::others_exec) {
    const fs::path file = test::TestHome() / "programs" / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, perms);
    return file.string();
  }
  void Name(const char* section, const std::string& program) {
    IniFile ini(EnsureMakerIni());
    ASSERT_TRUE(ini.WriteString(section, "Exe", program));
  }
};

TEST_F(ProfessionalTest, VersionFiveIsPreferred) {
  Name("K8R", MakeProgram("k8r"));
  Name("K9R", MakeProgram("k9r"));
  Help().HelpMenuPopup();
  EXPECT_TRUE(Ctl<QAction>("RunZopalProfessional1")->isEnabled());
  Ctl<QAction>("RunZopalProfessional1")->trigger();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(fs::path(started[0]).filename(), "k9r");
}

TEST_F(ProfessionalTest, VersionFourWhenFiveIsMissing) {
  Name("K8R", MakeProgram("k8r"));
  Name("K9R", (test::TestHome() / "programs" / "gone").string());
  Help().EnableRunProfessional();
  EXPECT_TRUE(Ctl<QAction>("RunZopalProfessional1")->isEnabled());
  Help().RunProfessional();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(fs::path(started[0]).filename(), "k8r");
}

TEST_F(ProfessionalTest, NoneInstalledOrOneOthersMayChangeDisablesTheItem) {
  Help().EnableRunProfessional();
  EXPECT_FALSE(Ctl<QAction>("RunZopalProfessional1")->isEnabled());
  Help().RunProfessional();

  Name("K9R", MakeProgram("shared", fs::perms::all));
  Help().HelpMenuPopup();
  EXPECT_FALSE(Ctl<QAction>("RunZopalProfessional1")->isEnabled());
  Help().RunProfessional();
  EXPECT_TRUE(started.empty());
}

// ---- The maker's pages ----

struct SiteCase {
  const char* name;
  const char* home;
  const char* expected;
};

TEST(SitePageTest, PagesLieOnTheHomePagesSite) {
  const std::vector<SiteCase> cases = {
      {"site root", "https://brenmor.example.com/", "https://brenmor.example.com/site/public/installed.cfm"},
      {"deeper home page", "https://www.example.com/brenmor?x=1#top",
       "https://www.example.com/site/public/installed.cfm"},
      {"port kept", "http://example.com:8080/a", "http://example.com:8080/site/public/installed.cfm"},
      {"no home page", "", ""},
      {"not a web address", "file:///etc/passwd", ""},
      {"mail address", "mailto:someone@example.com", ""},
  };
  for (const SiteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SitePage(c.home, kQuickStartPath), c.expected);
  }
}

TEST_F(MainHelpTest, MakersPagesOpenOnTheSiteTheLinksTableNames) {
  ASSERT_NO_FATAL_FAILURE(UseLinksWithHomePage());
  {
    test::DesktopRecorder desktop({"http", "https", "mailto"});
    Ctl<QAction>("QuickStartReadthisfirst1")->trigger();
    Ctl<QAction>("miHomePage")->trigger();
    Ctl<QAction>("miK7RWeb")->trigger();
    ASSERT_EQ(desktop.opened.size(), 3u);
    EXPECT_EQ(desktop.opened[0], QUrl("https://brenmor.example.com/site/public/installed.cfm"));
    EXPECT_EQ(desktop.opened[1], QUrl("https://brenmor.example.com/home/"));
    EXPECT_EQ(desktop.opened[2], QUrl("https://brenmor.example.com/site/ab_zopalpro/index.cfm"));
  }
  AppGlobals().Links.Create(test::TestHome() / "no-links.memz");
  test::DesktopRecorder desktop({"http", "https"});
  Help().OpenQuickStart();
  EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(MainHelpTest, AskBrenmorWritesToTheContactAddressAboutTheProduct) {
  auto recorder = std::make_shared<test::RecordingDesktop>();
  const auto previous = SetDesktopHost(recorder);
  Ctl<QAction>("AskBrenmor1")->trigger();
  SetDesktopHost(previous);
  EXPECT_EQ(recorder->links, (std::vector<std::string>{"mailto:support@brenmor.example.com?subject=Zopal"}));
}

// ---- Calculator tools ----

// The wish list goes to the product record's contact address; without the
// user's name or address the draft has no "Sender:" line.
TEST_F(MainHelpTest, WishListGoesToTheProductsContactAddress) {
  const test::DesktopRecorder desktop({"file", "mailto"});
  Help().SetExtraCalcRunner([](TFExtraCalcs& calcs) {
    auto* pages = calcs.findChild<QTabWidget*>("PageControl1");
    pages->setCurrentWidget(calcs.findChild<QWidget*>("tsOther"));
    calcs.findChild<QPlainTextEdit*>("meWish")->setPlainText("A leap-year calculator");
    calcs.findChild<QPushButton*>("btnSend")->click();
  });
  test::Boxes().Expect(MsgDlgType::Information, "Thank you for your comments.");
  Help().RunExtraTool(1);
  ASSERT_EQ(desktop.opened.size(), 1u);
  ASSERT_TRUE(desktop.opened[0].isLocalFile());
  const std::string draft = ReadAll(desktop.opened[0].toLocalFile().toStdString());
  EXPECT_NE(draft.find("To: " + Product().ContactAddress + "\r\n"), std::string::npos) << draft;
  EXPECT_EQ(draft.find("feedback@"), std::string::npos);
  EXPECT_EQ(draft.find("Sender:"), std::string::npos) << draft;
  EXPECT_NE(draft.find("A leap-year calculator"), std::string::npos);
}

TEST_F(MainHelpTest, CalculatorToolsFollowTheCalculateMenusSeparator) {
  const std::vector<std::string> captions = {"Date Calculator...", "Loan Calculator...",
                                             "Mortgage Calculator...", "Present/Future Value...",
                                             "Australian Income Tax Calculator..."};
  const QList<QAction*> items = window->CalcMenu()->actions();
  qsizetype separator = -1;
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i]->isSeparator()) separator = i;
  ASSERT_GE(separator, 0);
  ASSERT_EQ(items.size() - separator - 1, static_cast<qsizetype>(captions.size()));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    QAction* item = items[separator + 1 + static_cast<qsizetype>(i)];
    EXPECT_EQ(item->text().toStdString(), captions[i]);
    EXPECT_EQ(item->property("tag").toInt(), static_cast<int>(i) + 1);
  }

  std::vector<int> pages;
  Help().SetExtraCalcRunner([&pages](TFExtraCalcs& calcs) {
    pages.push_back(calcs.findChild<QTabWidget*>("PageControl1")->currentIndex());
    calcs.reject();
  });
  QSize taxSize;
  Help().SetTaxRunner([&taxSize](TFAtxTaxCalc& tax) {
    taxSize = tax.size();
    tax.reject();
  });
  for (int i = 0; i < 5; ++i) items[separator + 1 + i]->trigger();
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(taxSize.width(), 580);
  EXPECT_GE(taxSize.height(), 460);
}

// ---- Exit, restore switch and skins ----

TEST_F(MainHelpTest, RestoreSwitchFollowsTheStoredChoice) {
  window->Stored().Restore = false;
  Help().SettingsLoaded();
  QAction* restore = Ctl<QAction>("miRestore");
  EXPECT_FALSE(restore->isChecked());
  restore->trigger();
  EXPECT_TRUE(window->Stored().Restore);
  restore->trigger();
  EXPECT_FALSE(window->Stored().Restore);
  EXPECT_EQ(Ctl<QToolButton>("tbExit")->menu(), Help().PumExit());
}

TEST_F(MainHelpTest, ExitClosesTheWindow) {
  window->show();
  ASSERT_TRUE(window->isVisible());
  Ctl<QToolButton>("tbExit")->click();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainHelpTest, ChosenSkinIsKeptOnlyWhenItLoadsAndIsSavedWithTheSettings) {
  const std::string ini = (test::TestHome() / "k8t.ini").string();
  const std::string before = AppGlobals().SettingsIni;
  AppGlobals().SettingsIni = ini;
  const std::string skins = (test::TestHome() / "skins").string();
  std::vector<std::string> folders;
  Help().SetSkinAsker([&folders, &skins](const std::string& folder) {
    folders.push_back(folder);
    return skins + "/Dark.skn";
  });
  Help().SetSkinLoader([](const std::string&) { return false; });
  window->Stored().Skin = "Light.skn";
  test::Boxes().Expect(MsgDlgType::Warning, skins + "/Dark.skn");
  Help().SelectSkin();
  EXPECT_EQ(window->Stored().Skin, "Light.skn");
  EXPECT_FALSE(fs::exists(ini));

  std::vector<std::string> loaded;
  Help().SetSkinLoader([&loaded](const std::string& path) {
    loaded.push_back(path);
    return true;
  });
  Help().SelectSkin();
  EXPECT_EQ(loaded, (std::vector<std::string>{skins + "/Dark.skn"}));
  EXPECT_EQ(window->Stored().Skin, "Dark.skn");
  EXPECT_EQ(IniFile(ini).ReadString(window->Settings().SettingsSection(), "Skin", ""), "Dark.skn");

  Help().SetSkinAsker([](const std::string&) { return std::string(); });
  Help().SelectSkin();
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(folders.size(), 2u);
  AppGlobals().SettingsIni = before;
}

// A file that is no skin is refused with the reason, and the skin in force,
// its name and the settings stay as they were.
TEST_F(MainHelpTest, AChosenFileThatIsNoSkinIsRefusedWithTheReason) {
  Tloctrls skins(nullptr, (test::TestHome() / "skins").string());
  const QString sheetBefore = qApp->styleSheet();
  const fs::path file = test::TestHome() / "skins" / "Notes.skn";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "QWidget { color: red; }\n";
  const std::string ini = (test::TestHome() / "k8t.ini").string();
  const std::string before = AppGlobals().SettingsIni;
  AppGlobals().SettingsIni = ini;
  Help().SetSkinAsker([&file](const std::string&) { return file.string(); });
  window->Stored().Skin = "Light.skn";

  test::Boxes().Expect(MsgDlgType::Warning, "is not a skin of this program");
  Help().SelectSkin();
  ASSERT_EQ(test::Boxes().Shown().size(), 1u);
  EXPECT_NE(test::Boxes().Shown()[0].text.find(file.string()), std::string::npos) << "names the file";
  EXPECT_NE(test::Boxes().Shown()[0].text.find("The current skin stays in use."), std::string::npos);
  EXPECT_EQ(qApp->styleSheet(), sheetBefore);
  EXPECT_EQ(window->Stored().Skin, "Light.skn");
  EXPECT_FALSE(fs::exists(ini));
  AppGlobals().SettingsIni = before;
}

// Without the desktop's opener, help and the maker's pages say what could not
// be opened and leave it on the clipboard.
TEST_F(MainHelpTest, HelpAndPagesThatNothingOpensAreNamed) {
  const fs::path book = test::TestHome() / "help";
  fs::create_directories(book);
  for (const char* page : {"index.html", "inputs.html"}) std::ofstream(book / page) << "<p>page</p>";
  ASSERT_EQ(SetupHelpFile((book / "zopal.hlp").string(), (book / "zopal.chm").string()), 0);
  std::vector<QUrl> handed;
  const auto previous = SetDesktopHost(std::make_shared<DesktopHostQt>([&handed](const QUrl& url) {
    handed.push_back(url);
    return false;
  }));
  Help().SetTopicOpener({});
  window->show();
  Ctl<TNumericField>("edPrincipal")->setFocus();

  const std::string page = (book / "inputs.html").string();
  test::Boxes().Expect(MsgDlgType::Error, page);
  Ctl<QAction>("Help1")->trigger();
  EXPECT_EQ(ClipboardText(), page);

  ASSERT_NO_FATAL_FAILURE(UseLinksWithHomePage());
  test::Boxes().Expect(MsgDlgType::Error, "https://brenmor.example.com/home/");
  Ctl<QAction>("miHomePage")->trigger();
  EXPECT_EQ(ClipboardText(), "https://brenmor.example.com/home/");

  SetDesktopHost(previous);
  ReleaseHelpRouter();
  EXPECT_EQ(handed.size(), 2u);
}

TEST_F(MainHelpTest, MinimisingSendsTheWindowToTheNotificationArea) {
  Help().SetTrayAvailableHook([] { return true; });
  window->show();
  EXPECT_EQ(Help().TrayIcon(), nullptr);
  window->showMinimized();
  QApplication::processEvents();
  ASSERT_NE(Help().TrayIcon(), nullptr);
  EXPECT_TRUE(Help().TrayIcon()->isVisible());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(Help().TrayIcon()->contextMenu(), Help().PumTray());

  std::vector<std::string> items;
  for (QAction* a : Help().PumTray()->actions())
    items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Restore", "Minimize", "Maximize", "-", "Close"}));

  Help().PumTray()->actions()[0]->trigger();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
  EXPECT_FALSE(Help().TrayIcon()->isVisible());

  Help().PumTray()->actions().back()->trigger();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainHelpTest, WithoutANotificationAreaMinimisingKeepsTheWindow) {
  Help().SetTrayAvailableHook([] { return false; });
  window->show();
  window->showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(Help().TrayIcon(), nullptr);
  EXPECT_TRUE(window->isVisible());
}

// ---- The crash log ----

TIntInput LoggedInput() {
  TIntInput in;
  in.Startdate = SafeEncodeDate(2012, 7, 1);
  in.EndDate = 0;
  in.IncludeStartDate = true;
  in.IncludeEndDate = false;
  in.StartPrincipal = 1234.5;
  in.DPY = 3;
  in.SingleIntRate = 0.0525;
  in.IntRateFilename = "/rates/Bank rates.rat";
  in.IntFreq = 4;
  in.IntUnits = 2;
  in.IntSynchDate = SafeEncodeDate(2012, 12, 31);
  in.ComFreq = 0;
  in.ComUnits = 1;
  in.ComSynchDate = 0;
  in.IntAlwaysStartdate = false;
  in.IntAlwaysEndDate = true;
  return in;
}

const std::vector<std::string> kLoggedLines = {
    "IntInput.Startdate=01/07/2012 (41091)",
    "IntInput.EndDate= (0)",
    "IntInput.IncludeStartDate=True",
    "IntInput.IncludeEndDate=False",
    "IntInput.StartPrincipal=$1,234.50",
    "IntInput.DPY=3",
    "IntInput.SingleIntRate=0.0525",
    "IntInput.IntRateFilename=\"/rates/Bank rates.rat\" (Exists: True)",
    "IntInput.IntFreq=4",
    "IntInput.IntUnits=2",
    "IntInput.IntSynchDate=31/12/2012 (41274)",
    "IntInput.ComFreq=0",
    "IntInput.ComUnits=1",
    "IntInput.ComSynchDate= (0)",
    "IntInput.IntAlwaysStartdate=False",
    "IntInput.IntAlwaysEndDate=True",
};

TEST(UserLogTest, OneLinePerInputInItsOrder) {
  std::vector<std::string> asked;
  const auto lines = UserLogLines(LoggedInput(), [&asked](const std::string& path) {
    asked.push_back(path);
    return true;
  });
  EXPECT_EQ(lines, kLoggedLines);
  EXPECT_EQ(asked, (std::vector<std::string>{"/rates/Bank rates.rat"}));
}

TEST(UserLogTest, ALineThatFailsEndsTheListWithTheLinesBeforeIt) {
  const auto lines =
      UserLogLines(LoggedInput(), [](const std::string&) -> bool { throw std::runtime_error("disk gone"); });
  EXPECT_EQ(lines, std::vector<std::string>(kLoggedLines.begin(), kLoggedLines.begin() + 7));
}

TEST(UserLogTest, AMissingRateFileIsSaidSo) {
  TIntInput in = LoggedInput();
  in.IntRateFilename = (test::TestHome() / "none.rat").string();
  EXPECT_EQ(UserLogLines(in)[7], "IntInput.IntRateFilename=\"" + in.IntRateFilename + "\" (Exists: False)");
}

TEST_F(MainHelpTest, CrashLogWritesTheInputsShownAndReplacesTheEarlierLog) {
  const fs::path log = UserLogFile();
  EXPECT_EQ(log, fs::path(GetProductDataFolder()) / "user.log");
  fs::create_directories(log.parent_path());
  std::ofstream(log) << "an earlier crash\r\nwith more lines than this one has\r\n";

  // Reversed dates stay as shown: the log moves nothing and asks nothing.
  Ctl<TDateField>("cmbdfrom")->setDate(SafeEncodeDate(2012, 7, 1));
  Ctl<TDateField>("cmbDTo")->setDate(SafeEncodeDate(2012, 1, 1));
  Ctl<TNumericField>("edPrincipal")->setAsFloat(250);
  Help().WriteUserLog();

  const std::string text = ReadAll(log);
  EXPECT_EQ(text.rfind("IntInput.Startdate=01/07/2012 (41091)\r\nIntInput.EndDate=01/01/2012 (40909)\r\n", 0),
            0u)
      << text;
  EXPECT_NE(text.find("IntInput.StartPrincipal=$250.00\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("earlier"), std::string::npos);
  EXPECT_EQ(Ctl<TDateField>("cmbdfrom")->Date(), SafeEncodeDate(2012, 7, 1));
  EXPECT_TRUE(test::Boxes().Shown().empty());
}

}  // namespace
}  // namespace zqt
