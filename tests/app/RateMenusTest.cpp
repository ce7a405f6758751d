// The main window's rate menus and rates update, driven through the window's
// own part: the rate button's menu over folders of real rate files, the
// recent-files list, "Other...", the editor calls, the install switch, and the
// rates update with its re-entry guard, both against a stand-in fetcher and
// against the local rates server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopHostQt.h"
#include "app/FZopal.h"
#include "app/RateMenus.h"
#include "app/ZopalInputs.h"
#include "app/globals/AppGlobals.h"
#include "app/rates/PingHost.h"
#include "app/rates/ProgramRatesUpdate.h"
#include "app/rates/ProxySettings.h"
#include "app/rates/RatesLog.h"
#include "app/rates/RatesServerFixture.h"
#include "app/rates/RatesTestData.h"
#include "app/rates/TZopalXApp.h"
#include "calc/RateFile.h"
#include "common/links/VukLink.h"
#include "common/packed/PackedFile.h"
#include "common/system/KeyFile.h"
#include "common/table/MemTable.h"
#include "common/ui/PathListMenu.h"
#include "platform/IniFile.h"
#include "support/DesktopRecorder.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;
using test::Boxes;

constexpr double kJan2000 = 36526;  // 1 January 2000 as a day number

// Writes a rate file of one tier under `file` (its folders made).
std::string WriteRate(const fs::path& file, const std::string& menu) {
  fs::create_directories(file.parent_path());
  InterestFileHeader header;
  header.Menu = menu;
  header.defaultRate = 4;
  EXPECT_TRUE(
      WriteRateFile(file.string(), header, {InterestTier{kJan2000, 7.5, "tier"}}, kRateBackupExt, true))
      << file;
  return file.string();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of a rate file whose tier records are overwritten with 0xFF bytes:
// its sizes still agree, its tiers hold no dates and no rates.
std::string DamagedCopy(const fs::path& from, const fs::path& to) {
  std::string bytes = ReadBytes(from);
  EXPECT_GT(bytes.size(), 1024u);
  std::fill(bytes.begin() + 1024, bytes.end(), '\xFF');
  WriteBytes(to, bytes);
  return to.string();
}

// The items of a menu as "caption" or "Folder/caption" lines, sub-menus
// walked, separators left out, for the items whose name has the prefix.
void ListItems(const QMenu* menu, const QString& prefix, const QString& path, std::vector<std::string>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->objectName().startsWith(prefix)) continue;
    const QString caption = path + MenuCaptionOf(a);
    if (a->menu())
      ListItems(a->menu(), prefix, caption + "/", out);
    else
      out.push_back(caption.toStdString());
  }
}

QAction* FindItem(const QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* inner = FindItem(a->menu(), caption)) return inner;
    } else if (!a->isSeparator() && MenuCaptionOf(a) == caption) {
      return a;
    }
  }
  return nullptr;
}

QAction* Named(const QMenu* menu, const char* name) {
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

class RateMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders = test::MakeRatesFolders("rates");
    AppGlobals().SettingsIni = (test::TestHome() / "k8t.ini").string();
    window = std::make_unique<TFZopal>();
    menus().SetRatesFolders(folders);
    menus().SetAltHeldHook([] { return false; });
    menus().SetEditorHook([this](TRunParams_2& params, int mode, QWidget*) {
      editorModes.push_back(mode);
      editorParams = params;
      return editorAnswer;
    });
  }
  void TearDown() override {
    window.reset();
    AppGlobals().SettingsIni.clear();
  }

  TRateMenus& menus() { return window->RateMenus(); }
  QMenu* menu() { return menus().RateMenu(); }
  QToolButton* RateButton() { return window->findChild<QToolButton*>(QStringLiteral("lsbIntRate")); }
  const TIntFileImage* current() { return window->Inputs().CurrentRateFile(); }
  QString buttonText() { return RateButton()->text(); }
  std::vector<std::string> Items(const char* prefix) {
    std::vector<std::string> out;
    ListItems(menu(), QLatin1String(prefix), QString(), out);
    return out;
  }
  // The "Other..." dialog answers with the given file.
  void ChooseOther(const std::string& file) {
    menus().SetOpenDialogHook(
        [file](QWidget*, const QString&, const QString&) { return QString::fromStdString(file); });
    Named(menu(), "OtherFile1")->trigger();
  }
  fs::path Lib() const { return folders.libraryFolder; }

  RatesFolders folders;
  std::unique_ptr<TFZopal> window;
  std::vector<int> editorModes;
  TRunParams_2 editorParams;
  std::string editorAnswer;
};

TEST_F(RateMenusTest, FolderSectionListsCheckedRateFilesWithSubfoldersAsSubmenus) {
  const fs::path help = test::TestHome() / "help";
  const std::string alpha = WriteRate(Lib() / "alpha.ci2", "Alpha rates");
  const std::string beta = WriteRate(Lib() / "sub" / "beta.ci2", "Beta rates");
  const std::string unnamed = WriteRate(help / "unnamed.ci2", "");
  WriteBytes(Lib() / "broken.ci2", std::string(1000, 'x'));
  WriteBytes(Lib() / "notes.txt", "not a rate file");
  menus().SetSearchPathForTest({Lib().string(), help.string()});

  menus().RateMenuPopup();
  std::vector<std::string> items = Items("miRate");
  std::vector<std::string> expected{"Alpha rates", "Sub/Beta rates", unnamed};
  std::sort(items.begin(), items.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(items, expected);

  // The section sits between its anchor and "Other...", and a second opening
  // rebuilds it rather than adding to it.
  menus().RateMenuPopup();
  EXPECT_EQ(Items("miRate").size(), 3u);
  const QList<QAction*> actions = menu()->actions();
  const auto at = [&actions](QAction* a) { return actions.indexOf(a); };
  QAction* alphaItem = FindItem(menu(), "Alpha rates");
  ASSERT_NE(alphaItem, nullptr);
  EXPECT_GT(at(alphaItem), at(Named(menu(), "_miAboveBarFolder")));
  EXPECT_LT(at(alphaItem), at(Named(menu(), "OtherFile1")));

  QAction* betaItem = FindItem(menu(), "Beta rates");
  ASSERT_NE(betaItem, nullptr);
  const auto stub = TRateMenus::StubOf(betaItem);
  ASSERT_TRUE(stub.has_value());
  EXPECT_EQ(stub->fileName, beta);
  EXPECT_EQ(stub->caption, "Beta rates");

  betaItem->trigger();
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->header.Menu, "Beta rates");
  EXPECT_EQ(menus().CurrentRateFileName(), beta);
  EXPECT_EQ(buttonText(), "Beta rates");
}

TEST_F(RateMenusTest, ItemWithoutValidStubIsIgnored) {
  const std::string alpha = WriteRate(Lib() / "alpha.ci2", "Alpha rates");
  menus().SetSearchPathForTest({Lib().string()});
  menus().RateMenuPopup();
  QAction* item = FindItem(menu(), "Alpha rates");
  ASSERT_NE(item, nullptr);
  TRateMenuStub forged = *TRateMenus::StubOf(item);
  forged.marker = "something else";
  item->setProperty("rateStub", QVariant::fromValue(forged));
  item->trigger();
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(buttonText(), "No Rate Selected");
}

TEST_F(RateMenusTest, EmptySearchFolderGivesNoItemsAndTheMenuStillOpens) {
  fs::create_directories(Lib());
  menus().SetSearchPathForTest({Lib().string()});
  menu()->popup(QPoint(0, 0));
  EXPECT_TRUE(menu()->isVisible());
  EXPECT_TRUE(Items("miRate").empty());
  EXPECT_NE(Named(menu(), "OtherFile1"), nullptr);
  menu()->hide();
}

TEST_F(RateMenusTest, TenFilesChosenKeepTheLastEightNewestFirst) {
  std::vector<std::string> files;
  for (int i = 0; i < 10; ++i) {
    files.push_back(WriteRate(Lib() / ("r" + std::to_string(i) + ".ci2"), "Rates " + std::to_string(i)));
    ChooseOther(files.back());
  }
  const std::vector<std::string> expected(files.rbegin(), files.rbegin() + 8);
  EXPECT_EQ(menus().Mru(), expected);

  menus().RateMenuPopup();
  std::vector<std::string> shown = Items("miMru");
  EXPECT_EQ(shown, (std::vector<std::string>{"Rates 9", "Rates 8", "Rates 7", "Rates 6", "Rates 5", "Rates 4",
                                             "Rates 3", "Rates 2"}));
  // The section lies between its two anchors.
  const QList<QAction*> actions = menu()->actions();
  EXPECT_EQ(actions.indexOf(Named(menu(), "miMru1")), actions.indexOf(Named(menu(), "_miAboveBarMru")) + 1);
  EXPECT_EQ(actions.indexOf(Named(menu(), "miMru8")) + 1,
            actions.indexOf(Named(menu(), "_miAboveBarFolder")));

  menus().SettingsSaving();
  EXPECT_EQ(window->Stored().Mru, expected);
  EXPECT_EQ(window->Stored().IntFilename, files.back());
}

TEST_F(RateMenusTest, ChoosingARecentFileMovesItToTheFrontWithoutDuplicate) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  const std::string b = WriteRate(Lib() / "b.ci2", "B rates");
  const std::string c = WriteRate(Lib() / "c.ci2", "C rates");
  for (const std::string& f : {a, b, c}) ChooseOther(f);
  ASSERT_EQ(menus().Mru(), (std::vector<std::string>{c, b, a}));

  menus().RateMenuPopup();
  QAction* recentA = FindItem(menu(), "A rates");
  ASSERT_NE(recentA, nullptr);
  recentA->trigger();
  EXPECT_EQ(current()->header.Menu, "A rates");
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{a, c, b}));

  // The current file again, and once more under another case: still one entry.
  menus().RateMenuPopup();
  menus().AddToMru(a);
  QString otherCase = QString::fromStdString(a);
  otherCase.replace("a.ci2", "A.CI2");
  menus().AddToMru(otherCase.toStdString());
  EXPECT_EQ(menus().Mru().size(), 3u);
  EXPECT_EQ(menus().Mru()[1], c);
}

TEST_F(RateMenusTest, RecentFileThatIsGoneKeepsItsEntryButGetsNoItem) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  const std::string b = WriteRate(Lib() / "b.ci2", "B rates");
  ChooseOther(a);
  ChooseOther(b);
  menus().ApplyNoRates();
  fs::remove(a);
  menus().RateMenuPopup();
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{b, a}));
  EXPECT_EQ(Items("miMru"), (std::vector<std::string>{"B rates"}));
}

TEST_F(RateMenusTest, OtherOnAShortFileSaysWhyAndKeepsTheCurrentFile) {
  const std::string good = WriteRate(Lib() / "good.ci2", "Good rates");
  ChooseOther(good);
  const QString folderBefore = menus().OtherFolder();
  const fs::path shortFile = test::TestHome() / "elsewhere" / "short.ci2";
  WriteBytes(shortFile, std::string("\x02", 2) + std::string(998, '\0'));

  Boxes().Expect(MsgDlgType::Warning,
                 "File has incorrect format.\r\nShould be at least 1024 bytes, but is only 1000:\r\n" +
                     shortFile.string());
  ChooseOther(shortFile.string());
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->header.Menu, "Good rates");
  EXPECT_EQ(menus().CurrentRateFileName(), good);
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{good}));
  EXPECT_EQ(menus().OtherFolder(), folderBefore);

  // Cancel ends the command too.
  ChooseOther("");
  EXPECT_EQ(current()->header.Menu, "Good rates");
}

TEST_F(RateMenusTest, ADamagedCopyIsNeitherListedNorTakenFromOtherOrTheRecentFiles) {
  const std::string good = WriteRate(Lib() / "court.ci2", "Court rates");
  const std::string copy = DamagedCopy(good, Lib() / "court copy.ci2");
  const std::string message = "Tier 1 date incorrect in:\r\n" + copy;
  menus().SetSearchPathForTest({Lib().string()});
  menus().RateMenuPopup();
  EXPECT_EQ(Items("miRate"), (std::vector<std::string>{"Court rates"}));

  ChooseOther(good);
  Boxes().Expect(MsgDlgType::Warning, message);
  ChooseOther(copy);
  ASSERT_NE(current(), nullptr);
  ASSERT_EQ(current()->header.fileName, good);
  EXPECT_EQ(menus().CurrentRateFileName(), good);
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{good}));

  // A recent file damaged since it was chosen: its item says why and changes nothing.
  const std::string later = WriteRate(Lib() / "later.ci2", "Later rates");
  ChooseOther(later);
  ChooseOther(good);
  DamagedCopy(later, later);
  menus().RateMenuPopup();
  QAction* recent = Named(menu(), "miMru2");
  ASSERT_NE(recent, nullptr);
  const auto recentStub = TRateMenus::StubOf(recent);
  ASSERT_TRUE(recentStub.has_value());
  ASSERT_EQ(recentStub->fileName, later);
  Boxes().Expect(MsgDlgType::Warning, "Tier 1 date incorrect in:\r\n" + later);
  recent->trigger();
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->header.fileName, good);
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{good, later}));
  EXPECT_EQ(Boxes().Shown().size(), 2u);
}

TEST_F(RateMenusTest, AFolderFileChosenStaysInTheFolderSectionBesideItsRecentItem) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  WriteRate(Lib() / "b.ci2", "B rates");
  menus().SetSearchPathForTest({Lib().string()});
  menus().RateMenuPopup();
  QAction* folderItem = FindItem(menu(), "A rates");
  ASSERT_NE(folderItem, nullptr);
  folderItem->trigger();
  for (int opening = 0; opening < 2; ++opening) {
    menus().RateMenuPopup();
    std::vector<std::string> found = Items("miRate");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"A rates", "B rates"})) << opening;
    EXPECT_EQ(Items("miMru"), (std::vector<std::string>{"A rates"})) << opening;
  }
  // Each item stands for its file, and neither was made into a submenu.
  for (QAction* item : menu()->actions()) {
    if (MenuCaptionOf(item) != "A rates") continue;
    EXPECT_EQ(item->menu(), nullptr) << item->objectName().toStdString();
    const auto stub = TRateMenus::StubOf(item);
    ASSERT_TRUE(stub.has_value()) << item->objectName().toStdString();
    EXPECT_EQ(stub->fileName, a);
  }
}

TEST_F(RateMenusTest, ASeparatorStandsBetweenTheFilesFoundAndOther) {
  WriteRate(Lib() / "a.ci2", "A rates");
  menus().SetSearchPathForTest({Lib().string()});
  for (int opening = 0; opening < 2; ++opening) {
    menus().RateMenuPopup();
    const QList<QAction*> actions = menu()->actions();
    const qsizetype other = actions.indexOf(Named(menu(), "OtherFile1"));
    ASSERT_GE(other, 2);
    EXPECT_TRUE(actions[other - 1]->isSeparator()) << opening;
    EXPECT_EQ(MenuCaptionOf(actions[other - 2]), "A rates") << opening;
    EXPECT_EQ(actions.indexOf(Named(menu(), "_miAboveBarFolder")), other - 3) << opening;
  }
}

TEST_F(RateMenusTest, OtherStartsInTheLibraryThenInTheLastChosenFolder) {
  std::vector<QString> starts;
  const std::string elsewhere = WriteRate(test::TestHome() / "elsewhere" / "e.ci2", "E rates");
  menus().SetOpenDialogHook([&](QWidget*, const QString& folder, const QString& filter) {
    starts.push_back(folder);
    EXPECT_TRUE(filter.contains("*.ci2")) << filter.toStdString();
    return QString::fromStdString(elsewhere);
  });
  menus().OtherFile();
  menus().OtherFile();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].toStdString(), folders.libraryFolder);
  EXPECT_EQ(fs::path(starts[1].toStdString()), fs::path(elsewhere).parent_path());
}

TEST_F(RateMenusTest, EditCurrentWithoutAFileGivesTheErrorAndNoEditor) {
  Boxes().Expect(MsgDlgType::Error, "Use down-arrow to select a rate or create a new one...");
  Named(menu(), "miEditCurrent")->trigger();
  EXPECT_TRUE(editorModes.empty());
}

TEST_F(RateMenusTest, RateButtonOpensTheEditorOnTheCurrentFile) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  ChooseOther(a);
  window->Inputs().SetChanged(false);
  RateButton()->click();
  ASSERT_EQ(editorModes, (std::vector<int>{3}));
  EXPECT_EQ(editorParams.RateFile, a);
  EXPECT_EQ(editorParams.RatesFolder, menus().SearchPath().front());
  EXPECT_EQ(editorParams.SettingsFile, AppGlobals().SettingsIni);
  EXPECT_EQ(editorParams.DaysPerYearChoices,
            "Calendar Year;365.25 days/year;366 days/year;365 days/year;360 days/year");
  EXPECT_EQ(editorParams.CompoundChoices, "No;\"Yes, Rounded\";\"Yes, not Rounded\"");
  EXPECT_EQ(menus().LastEditedFile(), a);
  EXPECT_TRUE(window->Inputs().Changed());
}

TEST_F(RateMenusTest, NewFileRunsTheEditorEmptyAndKeepsTheNameItReturns) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  ChooseOther(a);
  editorAnswer = (Lib() / "made.ci2").string();
  Named(menu(), "NewInterestRateFile2")->trigger();
  ASSERT_EQ(editorModes, (std::vector<int>{2}));
  EXPECT_EQ(editorParams.RateFile, "");
  EXPECT_EQ(menus().LastEditedFile(), editorAnswer);
  // The editor's file is not loaded: the current file stays.
  EXPECT_EQ(current()->header.Menu, "A rates");
}

TEST_F(RateMenusTest, ApplyNoRatesKeepsTheName) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  ChooseOther(a);
  Named(menu(), "ApplyNoRates2")->trigger();
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(buttonText(), "No Rate Selected");
  EXPECT_EQ(menus().CurrentRateFileName(), a);
}

TEST_F(RateMenusTest, SettingsLoadTheStoredFileAndList) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  const std::string b = WriteRate(Lib() / "b.ci2", "B rates");
  window->Stored().IntFilename = b;
  window->Stored().Mru = {b, a};
  menus().SettingsLoaded();
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->header.Menu, "B rates");
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{b, a}));

  // A stored file that does not load leaves no current file, but its name.
  window->Stored().IntFilename = (Lib() / "missing.ci2").string();
  menus().SettingsLoaded();
  EXPECT_EQ(current(), nullptr);
  menus().SettingsSaving();
  EXPECT_EQ(window->Stored().IntFilename, (Lib() / "missing.ci2").string());
}

TEST_F(RateMenusTest, ClearRecentHistoryErasesTheSectionAndLeavesOnlyTheCurrentFile) {
  const std::string a = WriteRate(Lib() / "a.ci2", "A rates");
  const std::string b = WriteRate(Lib() / "b.ci2", "B rates");
  ChooseOther(a);
  ChooseOther(b);
  {
    IniFile ini(AppGlobals().SettingsIni);
    ASSERT_TRUE(ini.WriteString("MRU", "1", a));
    ASSERT_TRUE(ini.WriteString("Other", "Kept", "yes"));
  }
  menus().RateMenuPopup();
  ASSERT_EQ(Items("miMru").size(), 2u);

  Named(menu(), "ClearRecentHistory1")->trigger();
  EXPECT_TRUE(menus().Mru().empty());
  const IniFile ini(AppGlobals().SettingsIni);
  EXPECT_EQ(ini.ReadString("MRU", "1", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("Other", "Kept", ""), "yes");

  menus().RateMenuPopup();
  EXPECT_EQ(menus().Mru(), (std::vector<std::string>{b}));
  EXPECT_EQ(Items("miMru"), (std::vector<std::string>{"B rates"}));

  menus().ApplyNoRates();
  Named(menu(), "ClearRecentHistory1")->trigger();
  menus().RateMenuPopup();
  EXPECT_TRUE(Items("miMru").empty());
}

TEST_F(RateMenusTest, InstallGivenTwiceCopiesTwiceOverwritingAndOpensThePageTwice) {
  const fs::path shipped = fs::path(folders.shippedRatesFolder) / "Federal" / "cash.ci2";
  WriteRate(shipped, "Shipped cash");
  WriteBytes(Lib() / "Federal" / "cash.ci2", "an older copy");
  // The page lies on the maker's site, which the links table names.
  MemTable links;
  links.AddField("sKey", FieldKind::String, 64);
  links.AddField("link", FieldKind::String, 255);
  links.Open();
  links.AppendRow({{}, std::string(kLinkHomePage), std::string("https://brenmor.example.com/")});
  const fs::path linksFile = test::TestHome() / "links.memz";
  ASSERT_EQ(SaveMemDataToPacked(links, linksFile), "");
  AppGlobals().Links.Create(linksFile);
  // The program's own desktop host, whose addresses the recorder catches.
  auto previousHost = SetDesktopHost(std::make_shared<DesktopHostQt>());
  test::DesktopRecorder desktop({"file", "http", "https"});

  menus().HandleCommandLine({"zqt4", "/install", "/INSTALL", "/other"});
  EXPECT_EQ(menus().LastInstallCopies(), 2);
  EXPECT_EQ(ReadBytes(Lib() / "Federal" / "cash.ci2"), ReadBytes(shipped));
  ASSERT_EQ(desktop.opened.size(), 2u);
  EXPECT_EQ(desktop.opened[0].host(), "brenmor.example.com");
  EXPECT_EQ(desktop.opened[1], desktop.opened[0]);

  menus().HandleCommandLine({"zqt4"});
  EXPECT_EQ(menus().LastInstallCopies(), 0);
  EXPECT_EQ(desktop.opened.size(), 2u);
  AppGlobals().Links = TVukLink();
  SetDesktopHost(previousHost);
}

TEST_F(RateMenusTest, BuildTextOfAMissingLogIsBuildZeroAtDayZero) {
  EXPECT_EQ(menus().RatesBuildText("AU"), "\r\nAustralian Rates - Build 0 - as at Sat 30/12/1899 00:00:00");
  Boxes().Expect(MsgDlgType::Information, "Australian Rates - Build 0");
  menus().ShowRatesVersion();
}

TEST_F(RateMenusTest, BuildTextComesFromTheLogOfThePackageAskedFor) {
  RatesLog au(RatesLogName("AU", folders.logFolder), RatesLogSection("AU"));
  au.WriteInt("GetBestBuild", 17);
  au.WriteDateTime("LastGetBestStamp", 45000.5);  // Wednesday 15 March 2023, noon
  RatesLog us(RatesLogName("US", folders.logFolder), RatesLogSection("US"));
  us.WriteInt("GetBestBuild", 4);
  us.WriteDateTime("LastGetBestStamp", 45001.25 + (7 * 60 + 9) / 86400.0);  // 06:07:09
  EXPECT_EQ(menus().RatesBuildText("AU"), "\r\nAustralian Rates - Build 17 - as at Wed 15/3/2023 12:00:00");
  EXPECT_EQ(menus().RatesBuildText("US"), "\r\nUS Rates - Build 4 - as at Thu 16/3/2023 06:07:09");
}

TEST_F(RateMenusTest, ProxySettingsReachTheWebOptions) {
  ProxySettings stored;
  stored.UseProxy = true;
  stored.UseProxyAuth = false;
  stored.ProxyName = "proxy.example.net";
  stored.ProxyPort = 3128;
  stored.ProxyUserName = "someone";
  std::string error;
  ASSERT_TRUE(SaveProxySettings(stored, &error)) << error;
  ResetProxySettings();
  menus().ApplyProxySettings();
  const TWebProxyOptions& web = menus().WebProxy();
  EXPECT_TRUE(web.useProxy);
  EXPECT_FALSE(web.useProxyAuth);
  EXPECT_EQ(web.name, "proxy.example.net");
  EXPECT_EQ(web.port, 3128);
  EXPECT_EQ(web.userName, "someone");
}

// A stand-in for the rates server: each fetch is recorded and answers that the
// server could not be reached (or what the test gives), after running what the
// test gives it.
class RatesUpdateTest : public RateMenusTest {
 protected:
  void SetUp() override {
    RateMenusTest::SetUp();
    menus().SetUpdateMaker([this](const std::string& package, TZopalXCallbacks callbacks) {
      made.push_back(package);
      RatesFetcher fetch = [this, package](const std::string&) {
        fetched.push_back(package);
        updatingDuringFetch = menus().Updating();
        if (duringFetch) duringFetch();
        return answer ? answer(package) : RatesFetchResult{};
      };
      return std::make_unique<TZopalXApp>(package, folders, test::TestRatesKey(), fetch,
                                          std::move(callbacks));
    });
  }

  std::vector<std::string> made;
  std::vector<std::string> fetched;
  bool updatingDuringFetch = false;
  std::function<void()> duringFetch;
  std::function<RatesFetchResult(const std::string& package)> answer;
};

TEST_F(RatesUpdateTest, MakesOneUpdatePerPackageInOrderAndReusesThem) {
  WriteRate(fs::path(folders.shippedRatesFolder) / "new.ci2", "Shipped new");
  WriteRate(fs::path(folders.shippedRatesFolder) / "kept.ci2", "Shipped kept");
  WriteBytes(Lib() / "kept.ci2", "the user's own");

  menus().UpdateRates(true);
  EXPECT_EQ(made, (std::vector<std::string>{"AU", "US"}));
  EXPECT_EQ(fetched, (std::vector<std::string>{"AU", "US"}));
  EXPECT_TRUE(updatingDuringFetch);
  EXPECT_FALSE(menus().Updating());
  EXPECT_TRUE(fs::exists(Lib() / "new.ci2"));
  EXPECT_EQ(ReadBytes(Lib() / "kept.ci2"), "the user's own");
  ASSERT_EQ(menus().UpdateObjects().size(), 2u);
  const TZopalXApp* first = menus().UpdateObjects()[0].get();
  EXPECT_EQ(first->PackageCode(), "AU");
  EXPECT_TRUE(first->Silent());

  Boxes().Expect(MsgDlgType::Error, kFetchUnreachable);
  menus().UpdateRates(false);
  EXPECT_EQ(made.size(), 2u) << "the update objects are kept";
  EXPECT_EQ(menus().UpdateObjects()[0].get(), first);
  EXPECT_FALSE(first->Silent());
  EXPECT_EQ(fetched.size(), 4u);
}

TEST_F(RatesUpdateTest, CheckAskedForWhileOneRunsIsRefused) {
  int inner = 0;
  duringFetch = [&] {
    if (inner++ > 0) return;
    Boxes().Expect(MsgDlgType::Error, "Already checking, please wait...");
    menus().UpdateRates(false);
    Boxes().Expect(MsgDlgType::Error, kFetchUnreachable);
  };
  menus().UpdateRates(false);
  EXPECT_EQ(fetched, (std::vector<std::string>{"AU", "US"})) << "the refused check fetched nothing";
  EXPECT_FALSE(menus().Updating());
}

TEST_F(RatesUpdateTest, AFailureThePackagesShareIsShownOncePerCheck) {
  answer = [](const std::string&) {
    return RatesFetchResult{false, false, "The rates server is not configured: RatesHost is missing."};
  };
  Boxes().Expect(MsgDlgType::Error, "RatesHost is missing");
  menus().UpdateRates(false);
  EXPECT_EQ(fetched, (std::vector<std::string>{"AU", "US"}));
  EXPECT_EQ(Boxes().Shown().size(), 1u);

  Boxes().Expect(MsgDlgType::Error, "RatesHost is missing");
  menus().UpdateRates(false);
  EXPECT_EQ(Boxes().Shown().size(), 2u) << "the next check says it again";

  menus().UpdateRates(true);
  EXPECT_EQ(Boxes().Shown().size(), 2u) << "the silent check says nothing";
}

TEST_F(RatesUpdateTest, DifferentFailuresOfThePackagesAreEachShown) {
  answer = [](const std::string& package) {
    return RatesFetchResult{true, false, "No build of " + package + "."};
  };
  Boxes().Expect(MsgDlgType::Error, "No build of AU.");
  Boxes().Expect(MsgDlgType::Error, "No build of US.");
  menus().UpdateRates(false);
}

TEST_F(RatesUpdateTest, AltHeldDoesNothing) {
  WriteRate(fs::path(folders.shippedRatesFolder) / "new.ci2", "Shipped new");
  menus().SetAltHeldHook([] { return true; });
  menus().UpdateRates(false);
  EXPECT_TRUE(made.empty());
  EXPECT_FALSE(fs::exists(Lib() / "new.ci2"));
}

TEST_F(RatesUpdateTest, FirstActivationChecksOnlyWhenTheServerIsConfigured) {
  const KeyFile saved = ProgramKeys();
  ProgramKeys().Set(keys::kRatesHost, "");
  menus().FirstActivationCheck();
  EXPECT_TRUE(made.empty());
  ProgramKeys().Set(keys::kRatesHost, "127.0.0.1");
  menus().FirstActivationCheck();
  EXPECT_EQ(made, (std::vector<std::string>{"AU", "US"}));
  EXPECT_TRUE(menus().UpdateObjects()[1]->Silent());
  ProgramKeys() = saved;
}

TEST_F(RatesUpdateTest, FirstActivationWithoutServerStillCopiesTheMissingShippedFiles) {
  const KeyFile saved = ProgramKeys();
  const fs::path shipped = folders.shippedRatesFolder;
  WriteRate(shipped / "Federal" / "cash.ci2", "Shipped cash");
  WriteRate(shipped / "kept.ci2", "Shipped kept");
  WriteRate(Lib() / "kept.ci2", "Library kept");
  const std::string keptBefore = ReadBytes(Lib() / "kept.ci2");
  ProgramKeys().Set(keys::kRatesHost, "");

  menus().FirstActivationCheck();
  EXPECT_TRUE(made.empty()) << "no server: no update is made";
  EXPECT_TRUE(fetched.empty());
  EXPECT_EQ(ReadBytes(Lib() / "Federal" / "cash.ci2"), ReadBytes(shipped / "Federal" / "cash.ci2"));
  EXPECT_EQ(ReadBytes(Lib() / "kept.ci2"), keptBefore) << "a library file is never overwritten here";

  // The copied file is what the rate button's menu then offers.
  menus().SetSearchPathForTest({Lib().string()});
  menus().RateMenuPopup();
  std::vector<std::string> items = Items("miRate");
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"Federal/Shipped cash", "Library kept"}));
  ProgramKeys() = saved;
}

// Sets rates-server keys for one test and puts the earlier ones back.
struct ScopedRatesKeys {
  explicit ScopedRatesKeys(const std::vector<std::pair<std::string_view, std::string>>& values)
      : saved(ProgramKeys()) {
    for (const auto& [key, value] : values) ProgramKeys().Set(key, value);
    ResetRatesPingState();
  }
  ~ScopedRatesKeys() {
    ProgramKeys() = saved;
    ResetRatesPingState();
  }
  KeyFile saved;
};

// A port on this machine that nothing listens on.
std::uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(RateMenusTest, CheckWithoutAServerConfiguredSaysSoOnce) {
  const ScopedRatesKeys keys({{keys::kRatesPassphrase, test::TestRatesKey().passphrase},
                              {keys::kCipherCheck, "1CEB00DA"},
                              {keys::kRatesHost, ""}});
  Boxes().Expect(MsgDlgType::Error, "The rates server is not configured: RatesHost");
  menus().UpdateRates(false);
  EXPECT_EQ(Boxes().Shown().size(), 1u) << "one box for both packages";
}

TEST_F(RateMenusTest, CheckWithAServerThatDoesNotAnswerSaysSoOnce) {
  const ScopedRatesKeys keys({{keys::kRatesPassphrase, test::TestRatesKey().passphrase},
                              {keys::kCipherCheck, "1CEB00DA"},
                              {keys::kRatesHost, "127.0.0.1"},
                              {keys::kRatesPort, std::to_string(ClosedPort())},
                              {keys::kRatesDatabase, "rates"},
                              {keys::kRatesUser, "reader"},
                              {keys::kRatesPassword, "secret"},
                              {keys::kRatesTls, "0"}});
  Boxes().Expect(MsgDlgType::Error, std::string(kFetchUnreachable) + "\r\nThe rates server 127.0.0.1");
  menus().UpdateRates(false);
  ASSERT_EQ(Boxes().Shown().size(), 1u) << "one box for both packages";
  ASSERT_EQ(menus().UpdateObjects().size(), 2u);
  EXPECT_EQ(menus().UpdateObjects()[1]->LastMessage(), Boxes().Shown()[0].text);

  menus().UpdateRates(true);
  EXPECT_EQ(Boxes().Shown().size(), 1u) << "the silent check says nothing";
}

// The whole update from the window's part against the local rates server.
class RateMenusServerTest : public test::RatesServerFixture {
 protected:
  void SetUp() override {
    RatesServerFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallProgramKeys();
    ProgramKeys().Set(keys::kRatesPassphrase, test::TestRatesKey().passphrase);
    ProgramKeys().Set(keys::kCipherCheck, "1CEB00DA");
    folders = test::MakeRatesFolders("server");
    window = std::make_unique<TFZopal>();
    window->RateMenus().SetRatesFolders(folders);
    window->RateMenus().SetAltHeldHook([] { return false; });
  }
  void TearDown() override {
    window.reset();
    RatesServerFixture::TearDown();
  }

  RatesFolders folders;
  std::unique_ptr<TFZopal> window;
};

TEST_F(RateMenusServerTest, UpdateDownloadsInstallsAndThenFindsNothingNewer) {
  const fs::path plain = test::TestHome() / "K7QAU.dat";
  test::WriteSmallRates(plain, 45000.5, 1, test::TestRatesKey());
  InsertBuild(PackBlob(ReadBytes(plain)));
  TRateMenus& menus = window->RateMenus();

  Boxes().Expect(MsgDlgType::Information,
                 "New interest rates have been downloaded and installed.\r\n"
                 "\r\nAustralian Rates - Build 1 - as at");
  Boxes().Expect(MsgDlgType::Information, "Updated Rates:\r\nAustralian Rates - Build 1");
  Boxes().Expect(MsgDlgType::Error, kFetchNoBuild);  // nothing published for "US"
  menus.UpdateRates(false);
  EXPECT_TRUE(fs::exists(fs::path(folders.libraryFolder) / "Federal" / "FedCash.ci2"));
  EXPECT_FALSE(menus.Updating());

  Boxes().Expect(MsgDlgType::Information,
                 "You already have the latest rates.\r\n\r\nAustralian Rates - Build 1");
  Boxes().Expect(MsgDlgType::Error, kFetchNoBuild);
  menus.UpdateRates(false);

  Boxes().Expect(MsgDlgType::Information, "Yes, can connect for interest updates.");
  menus.TestInternetAccess();
}

}  // namespace
}  // namespace zqt
