#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "GlobalsTestSupport.h"
#include "app/ProductTexts.h"
#include "app/globals/AppGlobals.h"
#include "app/globals/AppIF.h"
#include "app/globals/ProductRecord.h"
#include "common/files/PathMacros.h"
#include "common/files/Paths.h"
#include "common/system/Versions.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/PathFacts.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string Home() { return test::TestHome().string(); }

TAppPlaces TestPlaces() {
  TAppPlaces places;
  places.programFile = Home() + "/opt/Zopal App/bin/zqt4";
  places.userVukFolder = Home() + "/.config/Brenmor/VUK";
  places.ratesLib = Home() + "/.local/share/Brenmor/VUK/ZQT/Lib";
  return places;
}

TEST(AppFoldersTest, MacroListHoldsTheFoldersInTheFamilysOrder) {
  const std::string root = Home() + "/opt/Zopal App";
  const std::string lib = Home() + "/.local/share/Brenmor/VUK/ZQT/Lib";
  const std::string appData = Home() + "/.config/Brenmor/VUK/k7t";
  const std::vector<std::pair<std::string, std::string>> expected{
      {"<LIB>", lib},
      {"<USRRAT>", appData + "/user/Custom Rates"},
      {"<USRDAT>", appData + "/user/Data"},
      {"<USR>", appData + "/user"},
      {"<APPDATP>", appData + "/packages"},
      {"<MRG>", appData + "/merge"},
      {"<APPDATA>", appData},
      {"<SKN>", root + "/bin/rsc/skins"},
      {"<LAU>", lib + "/australia"},
      {"<LUS>", lib + "/usa"},
      {"<LCA>", lib + "/canada"},
      {"<LUK>", lib + "/uk"},
      {"<LNZ>", lib + "/new zealand"},
      {"<LSA>", lib + "/south africa"},
      {"<LKY>", lib + "/kenya"},
      {"<LEI>", lib + "/eire"},
      {"<LIN>", lib + "/india"},
      {"<WIZ>", root + "/bin/rsc/eng/wiz"},
      {"<SYS>", root + "/bin/rsc/eng/data"},
      {"<HLP>", root + "/help"},
      {"<JUR>", lib},
      {"<RSC>", root + "/bin/rsc/eng"},
      {"<DAT>", appData + "/data"},
      {"<PIN>", root + "/packages/initial"},
      {"<PKG>", root + "/packages"},
      {"<BIN>", root + "/bin"},
      {"<ROOT>", root},
      {"<WINCOMAPP>", GetAppDataFolder()},
      {"<WINUSRAPP>", GetLocalAppDataFolder()},
      {"<WINDOWS>", ""},
      {"<WINSYS>", ""},
      {"<WINTEMP>", GetWinTempFolder()},
      {"<WINDESK>", GetDesktopFolder()},
      {"<WINRECDOC>", ""},
      {"<WINMYDOC>", GetMyDocumentsFolder()},
  };
  const std::vector<MacroItem> items = SplitMacroList(MakeMacroList(MakeAppFolders(TestPlaces())));
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].name, expected[i].first) << "item " << i;
    EXPECT_EQ(items[i].value, expected[i].second) << expected[i].first;
  }
}

TEST(AppFoldersTest, AFolderTheSystemLacksExpandsToNothingUsable) {
  const std::string list = MakeMacroList(MakeAppFolders(TestPlaces()));
  for (const char* path : {"<WINDOWS>/win.ini", "<WINSYS>/drivers", "<WINRECDOC>/x.lnk"}) {
    const std::string expanded = ExpandPathMacros(list, path);
    EXPECT_EQ(expanded.rfind('<', 0), 0u) << path << " -> " << expanded;
    EXPECT_FALSE(ResolveStoredPath(list, path, {Home()}).has_value()) << path;
  }
  EXPECT_EQ(ExpandPathMacros(list, "<sys>/links.memz"),
            Home() + "/opt/Zopal App/bin/rsc/eng/data/links.memz");
}

TEST(AppFoldersTest, AProgramWithoutAParentFolderGivesNoRootFolders) {
  TAppPlaces places = TestPlaces();
  places.programFile = "zqt4";
  const TAppFolders folders = MakeAppFolders(places);
  EXPECT_EQ(folders.Root, "");
  EXPECT_EQ(folders.Bin, "");
  EXPECT_EQ(folders.Sys, "");
  EXPECT_EQ(folders.Hlp, "");
}

TEST(AppFoldersTest, TheRunningProgramsTreeIsTheDefault) {
  const TAppFolders folders = MakeAppFolders({});
  EXPECT_EQ(folders.Bin, fs::path(ProgramFolder()).parent_path().string() + "/bin");
  EXPECT_EQ(folders.Lib, GetRatesLibFolder());
  EXPECT_EQ(folders.AppData, GetUserVukFolder() + "/k7t");
}

struct RegionCase {
  const char* name;
  int country;
  const char* region;
};
void PrintTo(const RegionCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.country, c.region); }

class HelpRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(HelpRegionTest, GivesTheHelpFilesRegion) {
  EXPECT_EQ(HelpRegion(GetParam().country), GetParam().region);
}

INSTANTIATE_TEST_SUITE_P(Countries, HelpRegionTest,
                         ::testing::Values(RegionCase{"Australia", 61, "AU"}, RegionCase{"Canada", 2, "AU"},
                                           RegionCase{"SouthAfrica", 27, "AU"}, RegionCase{"UK", 44, "AU"},
                                           RegionCase{"NewZealand", 64, "AU"}, RegionCase{"US", 1, "US"},
                                           RegionCase{"Germany", 49, "US"}, RegionCase{"None", 0, "US"}),
                         test::TestNames());

TEST(ProductRecordTest, VersionTextFromTheProgramsVersion) {
  EXPECT_EQ(MakeVersionText(FormatVersion(7, 4, 0, 2, 15), ""), "V4.0.2 Build 15");
  EXPECT_EQ(MakeVersionText(FormatVersion(7, 4, 0, 2, 0), " Lite"), "V4.0.2 Lite");
  EXPECT_EQ(MakeVersionText(FormatVersion(7, 4, 0, 2, 15), " Edition"), "V4.0.2 Build 15 ");
  EXPECT_EQ(MakeVersionText(FormatVersion(7, 4, 0, 2, 15), " Edition").size(), 16u);
}

class InitAppGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.places = TestPlaces();
    options_.country = 44;
    options_.versionCode7 = "4.0.2 Build 15";
  }
  std::string Root() const { return Home() + "/opt/Zopal App"; }
  TAppGlobalsOptions options_;
};

TEST_F(InitAppGlobalsTest, FillsTheProductTextsAndSettingsFiles) {
  InitAppGlobals(options_);
  const TAppGlobals& g = AppGlobals();
  EXPECT_EQ(Product().VersionText, "V4.0.2 Build 15");
  EXPECT_EQ(Product().ShortCaption, "Zopal V4.0.2 Build 15");
  EXPECT_EQ(g.ProductTitle, "Zopal Interest Calculator V4.0.2 Build 15");
  EXPECT_EQ(ProductTexts().VersionText, "V4.0.2 Build 15");
  EXPECT_EQ(g.SettingsIni, GetCommonVukCommonFolder() + "/k8t.ini");
  EXPECT_EQ(g.MakerIni, GetCommonVukFolder() + "/brenmor.ini");
  EXPECT_TRUE(fs::exists(g.MakerIni));
  EXPECT_EQ(g.LanguageFolder, "Eng");
  EXPECT_EQ(AppIF().AppCode, "ZQT");
  EXPECT_EQ(AppIF().SecondAppCode, "ZQT");
  EXPECT_EQ(AppIF().PrimeLoc, TLoc::loAuz);
  EXPECT_EQ(AppIF().SysFileOverride, "");
  EXPECT_EQ(g.WordTablePath, Root() + "/bin/rsc/eng/data/wrd.dat");
}

TEST_F(InitAppGlobalsTest, ShortCaptionAndTitleAreCut) {
  Product().ShortName = "A Very Long Short Name";
  Product().ProductName = std::string(70, 'P');
  InitAppGlobals(options_);
  EXPECT_EQ(Product().ShortCaption, "A Very Long Short Name V");
  EXPECT_EQ(AppGlobals().ProductTitle, std::string(63, 'P'));
}

TEST_F(InitAppGlobalsTest, HelpFilesFollowTheRegion) {
  InitAppGlobals(options_);
  EXPECT_EQ(AppGlobals().HlpFileName, Root() + "/help/zopalau.hlp");
  EXPECT_EQ(AppGlobals().ChmFileName, Root() + "/help/zopalau.chm");
  EXPECT_EQ(AppGlobals().Manual1ADoc, Root() + "/help/manual1a.pdf");
  EXPECT_EQ(AppGlobals().ExamplesDoc, Root() + "/help/k7q.chm");
  EXPECT_EQ(AppGlobals().FaqDoc, Root() + "/help/faq.pdf");
  options_.country = 1;
  InitAppGlobals(options_);
  EXPECT_EQ(AppGlobals().HlpFileName, Root() + "/help/zopalus.hlp");
}

TEST_F(InitAppGlobalsTest, SetsTheProgramsMacroListAndMakesItsFolders) {
  InitAppGlobals(options_);
  const TAppGlobals& g = AppGlobals();
  EXPECT_EQ(MacroList(), g.MacroList);
  EXPECT_EQ(ExpandPathMacros("<USRRAT>/my.rat"), g.Folders.UsrRat + "/my.rat");
  for (const std::string* folder :
       {&g.Folders.UsrRat, &g.Folders.Mrg, &g.Folders.Sys, &g.Folders.Pin, &g.Folders.Countries[4]}) {
    EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
  }
}

TEST_F(InitAppGlobalsTest, AnnouncesTheFoldersInBrenmorIni) {
  InitAppGlobals(options_);
  EXPECT_EQ(AppGlobals().PublishError, "");
  const IniFile ini(AppGlobals().MakerIni);
  EXPECT_EQ(ini.ReadString("K8T", "EXE", ""), options_.places.programFile);
  EXPECT_EQ(ini.ReadString("K8T", "BIN_DIR", ""), Root() + "/bin");
  EXPECT_EQ(ini.ReadString("K8T", "SKIN_DIR", ""), Root() + "/bin/rsc/skins");
  EXPECT_EQ(ini.ReadString("K8T", "RSC_DIR", ""), Root() + "/bin/rsc/eng");
  EXPECT_EQ(ini.ReadString("K8T", "HELP_DIR", ""), Root() + "/help");
  EXPECT_EQ(ini.ReadString("K8T", "LIB_DIR", ""), options_.places.ratesLib);
  EXPECT_EQ(ini.ReadString("K8T", "SYS_DIR", ""), Root() + "/bin/rsc/eng/data");
  // The creation stamp of the file stays.
  EXPECT_TRUE(ini.ValueExists("System", "Created"));
}

TEST_F(InitAppGlobalsTest, AFailedAnnouncementIsToldAndStartUpGoesOn) {
  const TAppFolders folders = MakeAppFolders(options_.places);
  // A folder in place of the file: it cannot be written.
  const std::string blocked = Home() + "/blocked.ini";
  fs::create_directories(blocked);
  EXPECT_NE(PublishProgramFolders(blocked, options_.places.programFile, folders), "");
  EXPECT_NE(PublishProgramFolders("", options_.places.programFile, folders), "");
}

TEST_F(InitAppGlobalsTest, LoadsTheLinksTableFromTheSystemFolder) {
  const std::string sys = Root() + "/bin/rsc/eng/data";
  fs::create_directories(sys);
  const std::string command = "'" + test::MakeLinksToolPath() + "' '" + ZQT_SOURCE_DIR +
                              "/resources/links/links.txt' '" + sys + "/links.memz'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  InitAppGlobals(options_);
  EXPECT_FALSE(AppGlobals().Links.hasError());
  EXPECT_EQ(AppGlobals().Links.GetLink("k7tmanual1alink"),
            "https://brenmor.example.com/zopal/docs/Manual1A.pdf");
}

TEST_F(InitAppGlobalsTest, WithoutLinksFileTheLinksAreEmpty) {
  InitAppGlobals(options_);
  EXPECT_FALSE(AppGlobals().Links.hasError());
  EXPECT_EQ(AppGlobals().Links.GetLink(kLinkHomePage), "");
}

// --- The professional sibling program. ---

std::string MakeProgram(const std::string& path, fs::perms perms) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, perms);
  return path;
}

constexpr fs::perms kExecutable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

TEST(SiblingProgramTest, AnExistingSafeProgramIsOffered) {
  const std::string exe = MakeProgram(Home() + "/k8r/K8R.bin", kExecutable);
  IniFile(EnsureMakerIni()).WriteString("K8R", "Exe", exe);
  EXPECT_EQ(FindK8RExe(), exe);
  EXPECT_EQ(FindK9RExe(), "");
}

TEST(SiblingProgramTest, ADeletedProgramFallsBackToTheInstallerEntry) {
  const std::string target = Home() + "/P";
  const std::string installed = MakeProgram(target + "/Prog.EXE", kExecutable);
  IniFile ini(EnsureMakerIni());
  ini.WriteString("K9R", "Exe", Home() + "/deleted/k9r");
  ini.WriteString("K9R_IS", "Target", target);
  ini.WriteString("K9R_IS", "isExe", "<TargetDir>/Prog.EXE");
  // The installer's macro is matched without case; the path keeps its own.
  EXPECT_EQ(FindK9RExe(), installed);
  EXPECT_EQ(FindK8RExe(), "");
}

struct StartableCase {
  const char* name;
  fs::perms perms;
  bool startable;
};
void PrintTo(const StartableCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, static_cast<int>(c.perms), c.startable);
}

class StartableProgramTest : public ::testing::TestWithParam<StartableCase> {};

TEST_P(StartableProgramTest, OnlyRegularExecutablesNoOtherUserCanChange) {
  const std::string exe = MakeProgram(Home() + "/bin/prog", GetParam().perms);
  EXPECT_EQ(IsStartableProgram(exe), GetParam().startable);
  IniFile(EnsureMakerIni()).WriteString("K8R", "Exe", exe);
  EXPECT_EQ(FindK8RExe(), GetParam().startable ? exe : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StartableProgramTest,
    ::testing::Values(StartableCase{"Executable", kExecutable, true},
                      StartableCase{"OwnerOnly", fs::perms::owner_all, true},
                      StartableCase{"NotExecutable", fs::perms::owner_read | fs::perms::owner_write, false},
                      StartableCase{"WritableByOthers", kExecutable | fs::perms::others_write, false},
                      StartableCase{"WritableByGroup", kExecutable | fs::perms::group_write, false}),
    test::TestNames());

// The owner and bits of the program and of each folder above it, as a file
// system of the test's own describes them (the tests run as root, whom no
// mode stops, and cannot make files of another user).
struct Node {
  const char* path;
  unsigned owner;
  unsigned mode;
  bool directory;
};

struct TrustCase {
  const char* name;
  const char* program;
  std::vector<Node> nodes;
  bool startable;
};
void PrintTo(const TrustCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.program, c.startable); }

constexpr unsigned kUser = 1000;
constexpr unsigned kOther = 1001;

// A chain of root's folders 0755 under /opt, with the given changes.
std::vector<Node> OptChain(std::vector<Node> changes) {
  std::vector<Node> nodes = changes;
  for (const Node& n : {Node{"/", 0, 0755, true}, Node{"/opt", 0, 0755, true},
                        Node{"/opt/k8r", 0, 0755, true}, Node{"/opt/k8r/k8r", 0, 0755, false}})
    nodes.push_back(n);  // a change comes first, so it wins
  return nodes;
}

class SiblingProgramTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(SiblingProgramTrust, OnlyWhatNobodyElseCanChangeIsStarted) {
  const TrustCase& c = GetParam();
  const PathFactsSource facts = [&c](const std::string& path) {
    for (const Node& n : c.nodes)
      if (path == n.path) return PathFacts{true, !n.directory, n.directory, n.mode, n.owner};
    return PathFacts{};
  };
  EXPECT_EQ(IsStartableProgramAt(c.program, facts, kUser), c.startable);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, SiblingProgramTrust,
    ::testing::Values(
        TrustCase{"RootsInstall", "/opt/k8r/k8r", OptChain({}), true},
        TrustCase{"UsersOwnProgram",
                  "/home/u/bin/k8r",
                  {{"/", 0, 0755, true},
                   {"/home", 0, 0755, true},
                   {"/home/u", kUser, 0750, true},
                   {"/home/u/bin", kUser, 0700, true},
                   {"/home/u/bin/k8r", kUser, 0700, false}},
                  true},
        TrustCase{"ProgramOfAnotherUser", "/opt/k8r/k8r", OptChain({{"/opt/k8r/k8r", kOther, 0755, false}}),
                  false},
        TrustCase{"ProgramWritableByGroup", "/opt/k8r/k8r", OptChain({{"/opt/k8r/k8r", 0, 0775, false}}),
                  false},
        TrustCase{"ProgramNotExecutable", "/opt/k8r/k8r", OptChain({{"/opt/k8r/k8r", 0, 0644, false}}),
                  false},
        TrustCase{"FolderOfAnotherUser", "/opt/k8r/k8r", OptChain({{"/opt/k8r", kOther, 0755, true}}), false},
        TrustCase{"FolderWritableByGroup", "/opt/k8r/k8r", OptChain({{"/opt/k8r", 0, 0775, true}}), false},
        TrustCase{"FolderHigherUpWritableByOthers", "/opt/k8r/k8r", OptChain({{"/opt", 0, 0777, true}}),
                  false},
        TrustCase{"RootFolderWritableByOthers", "/opt/k8r/k8r", OptChain({{"/", 0, 0777, true}}), false},
        TrustCase{"StickySharedFolder", "/opt/k8r/k8r",
                  OptChain({{"/opt", 0, 01777, true}, {"/opt/k8r", kUser, 0755, true}}), true},
        TrustCase{"StickyFolderEntryOfAnotherUser", "/opt/k8r/k8r",
                  OptChain({{"/opt", 0, 01777, true}, {"/opt/k8r", kOther, 0755, true}}), false},
        TrustCase{"FolderWithoutFacts", "/opt/k8r/k8r", std::vector<Node>{{"/opt/k8r/k8r", 0, 0755, false}},
                  false},
        TrustCase{"ProgramIsAFolder", "/opt/k8r/k8r", OptChain({{"/opt/k8r/k8r", 0, 0755, true}}), false},
        TrustCase{"RelativePath", "k8r/k8r", OptChain({}), false}),
    test::TestNames());

// A link to a safe program that lies in a folder others may write is not
// started: whoever writes that folder could point the link elsewhere.
TEST(SiblingProgramTest, ALinkInAFolderOthersCanWriteIsRefused) {
  const std::string exe = MakeProgram(Home() + "/k8r/K8R.bin", kExecutable);
  ASSERT_TRUE(IsStartableProgram(exe));
  const fs::path shared = Home() + "/shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);  // 0777, no sticky bit
  fs::create_symlink(exe, shared / "k8r");
  EXPECT_FALSE(IsStartableProgram((shared / "k8r").string()));
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  EXPECT_TRUE(IsStartableProgram((shared / "k8r").string()));
  // The link is offered as it stands; the program it leads to is checked too.
  fs::permissions(exe, kExecutable | fs::perms::others_write);
  EXPECT_FALSE(IsStartableProgram((shared / "k8r").string()));
}

TEST(SiblingProgramTest, FoldersAndRelativeNamesAreNeverOffered) {
  fs::create_directories(Home() + "/adir");
  EXPECT_FALSE(IsStartableProgram(Home() + "/adir"));
  EXPECT_FALSE(IsStartableProgram("sh"));
  EXPECT_FALSE(IsStartableProgram(""));
  EXPECT_FALSE(IsStartableProgram(Home() + "/missing"));
}

}  // namespace
}  // namespace zqt
