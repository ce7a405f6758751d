#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/files/PathMacros.h"
#include "common/shortcuts/TdmCsp.h"
#include "common/table/MemTable.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// Folders of a made-up machine; a base left out of the map is one the system
// does not have.
class FakeFolders : public ShortcutFolders {
 public:
  std::string program = "/p/Brenmor/VUK/ZQT4/Bin";
  std::map<ShortcutBase, std::string> folders = {
      {ShortcutBase::UserVuk, "/home/u/.config/Brenmor/VUK"},
      {ShortcutBase::AppData, "/home/u/.config"},
      {ShortcutBase::LocalAppData, "/home/u/.local/state"},
      {ShortcutBase::WinTemp, "/tmp/zqt-1/"},
      {ShortcutBase::Desktop, "/home/u/Desktop"},
      {ShortcutBase::MyDocuments, "/home/u/Documents"},
      {ShortcutBase::CommonVuk, "/home/u/.local/share/Brenmor/VUK"},
      {ShortcutBase::ProgramFilesVukCommon, "/home/u/.local/share/Programs/Brenmor/VUK/Common"},
  };
  std::string ProgramFolder() const override { return program; }
  std::string Folder(ShortcutBase base) const override {
    const auto it = folders.find(base);
    return it == folders.end() ? std::string() : it->second;
  }
};

std::shared_ptr<FakeFolders> Folders() { return std::make_shared<FakeFolders>(); }

const PathShortcut& Find(const TdmCsp& csp, const std::string& token) {
  for (const PathShortcut& s : csp.Shortcuts())
    if (s.token == token) return s;
  throw std::runtime_error("no shortcut " + token);
}

// --- The built-in set ---

TEST(TdmCspBuiltIn, InstallIsTheProgramFolderUpThreeTimesAndPinChainsThroughPkg) {
  TdmCsp csp(nullptr, TLoc::loAuz, " zqt ", nullptr, Folders());
  EXPECT_EQ(csp.AppCode(), "ZQT");
  csp.Rebuild(true, csp.AppCode());
  ASSERT_TRUE(csp.Loaded());
  ASSERT_EQ(csp.Shortcuts().size(), 43u);
  EXPECT_EQ(Find(csp, "INSTALL").nomPath, "/p/Brenmor");
  EXPECT_EQ(Find(csp, "PKG").nomPath, "/p/Brenmor/DEF/Packages");
  EXPECT_EQ(Find(csp, "PIN").nomPath, "/p/Brenmor/DEF/Packages/Initial");
  EXPECT_EQ(Find(csp, "HLP").nomPath, "/p/Brenmor/%Language%/Dialect/Web Help");
  EXPECT_EQ(Find(csp, "APPDATA").nomPath, "/home/u/.config/Brenmor/VUK/ZQT");
  EXPECT_EQ(Find(csp, "APPALLDATA").nomPath, "/home/u/.local/share/Brenmor/VUK/ZQT");
  EXPECT_EQ(Find(csp, "WINTEMP").nomPath, "/tmp/zqt-1");
  EXPECT_EQ(Find(csp, "IEXE").nomPath, "** Do Not Use **");
  // Keys are handed out in table order.
  EXPECT_EQ(Find(csp, "APPDATA").ukey, 1);
  EXPECT_EQ(Find(csp, "APPALLDATA").ukey, 43);
}

TEST(TdmCspBuiltIn, CountryFolderFollowsTheLocaleOfTheList) {
  TdmCsp csp(nullptr, TLoc::loAuz, "ZQT", nullptr, Folders());
  csp.Rebuild(true, "ZQT");
  const std::string auz = csp.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Normal);
  EXPECT_NE(auz.find("<APPDATPLOC>=/home/u/.config/Brenmor/VUK/ZQT/AUS/Packages;"), std::string::npos) << auz;
  const std::string kya = csp.GetMacroList("ZQT", TLoc::loKy3, false, CspMode::Normal);
  EXPECT_NE(kya.find("<APPDATPLOC>=/home/u/.config/Brenmor/VUK/ZQT/KYA/Packages;"), std::string::npos) << kya;
  // Locale 0 takes the resolver's prime locale.
  EXPECT_EQ(csp.GetMacroList("ZQT", TLoc::loUninit, false, CspMode::Normal), auz);
  EXPECT_EQ(csp.GetAppMacroList(), auz);
  EXPECT_NE(auz.find("<HLP>=/p/Brenmor/Eng/Dialect/Web Help;"), std::string::npos);
  // The list belongs to the product whose code is given exactly.
  EXPECT_EQ(csp.GetMacroList("zqt", TLoc::loAuz, false, CspMode::Normal), "");
}

TEST(TdmCspBuiltIn, FoldersThisSystemLacksGiveNoPathAndNeverTheRoot) {
  auto folders = Folders();
  folders->program = "/opt";  // three levels up runs past the root
  TdmCsp csp(nullptr, TLoc::loAuz, "ZQT", nullptr, folders);
  csp.Rebuild(true, "ZQT");
  EXPECT_EQ(Find(csp, "WINDOWS").nomPath, "");
  EXPECT_EQ(Find(csp, "WINSYS").nomPath, "");
  EXPECT_EQ(Find(csp, "INSTALL").nomPath, "");
  // The tokens stay, so no path under "/" is ever formed from them.
  EXPECT_EQ(Find(csp, "PKG").nomPath, "<INSTALL>/DEF/Packages");
  EXPECT_EQ(csp.ExpandShortcuts("ZQT", "<WINDOWS>/win.ini", 3, false), "<WINDOWS>/win.ini");
  const std::string list = csp.GetAppMacroList();
  EXPECT_EQ(ExpandPathMacros(list, "<WINDOWS>/win.ini"), "<WINDOWS>/win.ini");
  EXPECT_EQ(ExpandPathMacros(list, "<WINMYDOC>/a.txt"), "/home/u/Documents/a.txt");
}

TEST(TdmCspBuiltIn, DevelopmentPathsStandOnTheProductsDevelopmentFolders) {
  TdmCsp csp(nullptr, TLoc::loAuz, "ZQT", nullptr, Folders());
  csp.Rebuild(true, "ZQT");
  // The built-in root has no development folders: IEXE has no path, and the
  // shortcuts built on it keep their tokens.
  EXPECT_EQ(Find(csp, "IEXE").nomDevPath, "");
  EXPECT_EQ(Find(csp, "BIN").nomDevPath, "<IEXE>/Def/Common/Bin");
  csp.SetOnlyDesigning(true);
  EXPECT_EQ(csp.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Default),
            csp.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Development));
  EXPECT_NE(csp.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Default),
            csp.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Normal));
}

// --- Built from the system data's tables ---

std::unique_ptr<MemTable> ProductTable() {
  auto prd = std::make_unique<MemTable>("taPrd");
  prd->AddField("AppCode", FieldKind::String, 8);
  prd->AddField("UKey", FieldKind::Integer);
  prd->AddField("iPrimeLoc", FieldKind::Integer);
  for (const char* name :
       {"LocalExe", "AppDevRoot", "PathCustom1", "PathCustom2", "PathCustom3", "AssumedInstExe"})
    prd->AddField(name, FieldKind::String, 255);
  prd->Open();
  return prd;
}

std::unique_ptr<MemTable> ShortcutTable() {
  auto csp = std::make_unique<MemTable>("taCsp");
  csp->AddField("Token", FieldKind::String, 20);
  csp->AddField("Master", FieldKind::String, 16);
  csp->AddField("iRelPath", FieldKind::Integer);
  csp->AddField("ChildPath", FieldKind::String, 255);
  csp->AddField("iMaster", FieldKind::Integer);
  csp->AddField("DevChildPath", FieldKind::String, 255);
  csp->AddField("iDevRelPath", FieldKind::Integer);
  csp->AddField("nomPath", FieldKind::String, 255, FieldRole::Calculated);
  csp->AddField("nomDevPath", FieldKind::String, 255, FieldRole::Calculated);
  csp->AddField("Ukey", FieldKind::Integer);
  csp->Open();
  return csp;
}

void AddProduct(MemTable& prd, const std::string& code, std::int64_t key, const std::string& localExe,
                const std::string& devRoot, const std::string& custom1 = {},
                const std::string& assumed = {}) {
  // RecId, AppCode, UKey, iPrimeLoc, LocalExe, AppDevRoot, PathCustom1..3, AssumedInstExe
  prd.AppendRow({MemValue{}, code, key, std::int64_t{0}, localExe, devRoot, custom1, std::string(),
                 std::string(), assumed});
}

void AddShortcut(MemTable& csp, const std::string& token, const std::string& master, std::int64_t relPath,
                 const std::string& child, std::int64_t devRelPath, const std::string& devChild,
                 std::int64_t key) {
  // RecId, Token, Master, iRelPath, ChildPath, iMaster, DevChildPath, iDevRelPath, nomPath, nomDevPath, Ukey
  csp.AppendRow({MemValue{}, token, master, relPath, child, std::int64_t{1}, devChild, devRelPath, MemValue{},
                 MemValue{}, key});
}

class TdmCspTables : public ::testing::Test {
 protected:
  void SetUp() override {
    AddProduct(*prd, "ZQT", 1, "C:\\Dev\\Zqt\\Bin\\zqt4.exe", "/dev/zqt", "/srv/custom");
    AddProduct(*prd, "K8P", 2, "", "/dev/k8p", "", "/opt/k8p/bin/k8p");
    AddShortcut(*csp, " bin ", "zqt", 1, "", 0, "<IEXE>/Bin", 1);
    AddShortcut(*csp, "IEXE", "ZQT", 0, "** Do Not Use **", 4, "\\iexe\\%Language%", 2);
    AddShortcut(*csp, "SYS", "ZQT", 2, "\\Data", 1, "\\Data", 3);
    AddShortcut(*csp, "CUS", "ZQT", 21, "/x", 21, "/x", 4);
    AddShortcut(*csp, "BIN", "K8P", 1, "", 1, "", 5);
    AddShortcut(*csp, "ORPHAN", "NONE", 1, "/o", 1, "/o", 6);
    AddShortcut(*csp, "BARE", "ZQT", 1, "rsc/eng", 0, "<SYS>x", 7);
  }
  std::unique_ptr<MemTable> prd = ProductTable();
  std::unique_ptr<MemTable> csp = ShortcutTable();
  std::shared_ptr<FakeFolders> folders = Folders();
};

TEST_F(TdmCspTables, EveryProductGetsItsRootAndItsOwnShortcuts) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.Reload();
  ASSERT_EQ(resolver.Roots().size(), 2u);
  EXPECT_EQ(resolver.Roots()[0].localExe, "C:/Dev/Zqt/Bin/");
  EXPECT_FALSE(resolver.LoadFromArray());
  const PathShortcut& bin = resolver.Shortcuts()[0];
  EXPECT_EQ(bin.token, "BIN");
  EXPECT_EQ(bin.master, "ZQT");
  EXPECT_EQ(bin.nomPath, "/p/Brenmor/VUK/ZQT4/Bin");
  EXPECT_EQ(bin.nomDevPath, "/dev/zqt/iexe/%Language%/Bin");
  EXPECT_EQ(resolver.Shortcuts()[2].nomPath, "/p/Brenmor/VUK/ZQT4/Data");
  EXPECT_EQ(resolver.Shortcuts()[2].nomDevPath, "C:/Dev/Zqt/Bin/Data");
  EXPECT_EQ(resolver.Shortcuts()[3].nomPath, "/srv/custom/x");
  // A child path written without its separator still lies under the base;
  // one that begins with a token follows it directly.
  EXPECT_EQ(resolver.Shortcuts()[6].nomPath, "/p/Brenmor/VUK/ZQT4/Bin/rsc/eng");
  EXPECT_EQ(resolver.Shortcuts()[6].nomDevPath, "C:/Dev/Zqt/Bin/Datax");
  // The same token of another product resolves on that product's folders.
  EXPECT_EQ(resolver.ExpandShortcuts("K8P", "<BIN>/k8p.ini", 1, false), "/p/Brenmor/VUK/ZQT4/Bin/k8p.ini");
  EXPECT_EQ(resolver.ExpandShortcuts("K8P", "<BIN>/k8p.ini", 1, true), "<BIN>/k8p.ini");
  resolver.SetAssumeInstExe(true);
  resolver.Reload();
  EXPECT_EQ(resolver.ExpandShortcuts("K8P", "<BIN>/k8p.ini", 1, false), "/opt/k8p/bin/k8p.ini");
  // A shortcut of no product has no root and no path.
  EXPECT_EQ(resolver.Shortcuts()[5].root, -1);
  EXPECT_EQ(resolver.Shortcuts()[5].nomPath, "");
  const std::string list = resolver.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Development);
  EXPECT_NE(list.find("<BIN>=/dev/zqt/iexe/Eng/Bin;"), std::string::npos) << list;
  EXPECT_EQ(list.find("ORPHAN"), std::string::npos);
}

struct ExpandCase {
  const char* name;
  const char* text;
  int rounds;
  bool development;
  const char* expected;
};
void PrintTo(const ExpandCase& c, std::ostream* os) {
  test::PrintFields(os, c.text, c.rounds, c.development);
}

class TdmCspExpand : public TdmCspTables, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(TdmCspExpand, ReplacesTokensOfTheMaster) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.Reload();
  const ExpandCase& c = GetParam();
  EXPECT_EQ(resolver.ExpandShortcuts(" zqt", c.text, c.rounds, c.development), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TdmCspExpand,
    ::testing::Values(ExpandCase{"token", "<BIN>/zqt.ini", 1, false, "/p/Brenmor/VUK/ZQT4/Bin/zqt.ini"},
                      ExpandCase{"token any case kept in place", "<bin>/a;<Bin>/b", 1, false,
                                 "/p/Brenmor/VUK/ZQT4/Bin/a;/p/Brenmor/VUK/ZQT4/Bin/b"},
                      ExpandCase{"every occurrence", "<SYS>|<SYS>", 1, false,
                                 "/p/Brenmor/VUK/ZQT4/Data|/p/Brenmor/VUK/ZQT4/Data"},
                      ExpandCase{"development path", "<SYS>/k.dat", 1, true, "C:/Dev/Zqt/Bin/Data/k.dat"},
                      ExpandCase{"unknown token unchanged", "<NOSUCH>/file", 3, false, "<NOSUCH>/file"},
                      ExpandCase{"unclosed token dropped", "<SYS>/<BIN", 1, false,
                                 "/p/Brenmor/VUK/ZQT4/Data/<BIN"},
                      ExpandCase{"no rounds", "<SYS>", 0, false, "<SYS>"},
                      ExpandCase{"quotes removed", "\"<SYS>/a b\"", 1, false, "/p/Brenmor/VUK/ZQT4/Data/a b"},
                      ExpandCase{"inner bracket belongs to token", "<<SYS>", 1, false, "<<SYS>"},
                      ExpandCase{"no markers", "plain/text", 1, false, "plain/text"}),
    test::TestNames{});

// Each pass sees the paths as the passes before left them, and a path that
// was expanded in this pass already counts: a long chain resolves whole.
TEST_F(TdmCspTables, ChainsResolveThroughPathsExpandedBefore) {
  csp->EmptyTable();
  // T1 -> T2 -> ... -> T12, the last on the program folder.
  for (int i = 1; i <= 11; ++i)
    AddShortcut(*csp, "T" + std::to_string(i), "ZQT", 0,
                "<T" + std::to_string(i + 1) + ">/" + std::to_string(i), 0, "", i);
  AddShortcut(*csp, "T12", "ZQT", 1, "", 0, "", 12);
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.Reload();
  EXPECT_EQ(Find(resolver, "T1").nomPath, "/p/Brenmor/VUK/ZQT4/Bin/11/10/9/8/7/6/5/4/3/2/1");
}

// Shortcuts that name each other end after the ten passes, within the field.
TEST_F(TdmCspTables, ACycleOfShortcutsEnds) {
  csp->EmptyTable();
  AddShortcut(*csp, "A", "ZQT", 0, "<B>/a", 0, "", 1);
  AddShortcut(*csp, "B", "ZQT", 0, "<A>/b", 0, "", 2);
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.Reload();
  const std::string& path = Find(resolver, "A").nomPath;
  EXPECT_LE(path.size(), 255u);
  EXPECT_EQ(path.rfind("<", 0), 0u) << path;
}

TEST_F(TdmCspTables, ListsLongestPathsFirstAndEqualLengthsInReverseOrder) {
  csp->EmptyTable();
  AddShortcut(*csp, "AA", "ZQT", 0, "/abc", 0, "", 1);
  AddShortcut(*csp, "BB", "ZQT", 0, "/xyz", 0, "", 2);
  AddShortcut(*csp, "CC", "ZQT", 0, "/Mno", 0, "", 3);
  AddShortcut(*csp, "DD", "ZQT", 0, "/longer", 0, "", 4);
  AddShortcut(*csp, "EE", "ZQT", 10, "", 0, "", 5);
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.Reload();
  EXPECT_EQ(resolver.GetMacroList("ZQT", TLoc::loAuz, false, CspMode::Normal),
            "<DD>=/longer;<BB>=/xyz;<CC>=/Mno;<AA>=/abc;<EE>=;");
  EXPECT_EQ(resolver.GetMacroList("ZQT", TLoc::loAuz, true, CspMode::Normal),
            "<AA>=/abc\r\n<BB>=/xyz\r\n<CC>=/Mno\r\n<DD>=/longer\r\n<EE>=\r\n");
}

// --- The table events ---

TEST_F(TdmCspTables, CalculatedFieldsShowTheResolvedPaths) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.AttachTableEvents();
  csp->First();
  EXPECT_EQ(csp->FieldByName("nomPath").AsString(), "") << "nothing is resolved before the first build";
  resolver.Reload();
  csp->Refresh();
  ASSERT_TRUE(csp->Locate("Ukey", MemValue{std::int64_t{3}}));
  EXPECT_EQ(csp->FieldByName("nomPath").AsString(), "/p/Brenmor/VUK/ZQT4/Data");
  EXPECT_EQ(csp->FieldByName("nomDevPath").AsString(), "C:/Dev/Zqt/Bin/Data");
  ASSERT_TRUE(csp->Locate("Ukey", MemValue{std::int64_t{6}}));
  EXPECT_EQ(csp->FieldByName("nomPath").AsString(), "");
}

TEST_F(TdmCspTables, PostingAChangedShortcutRebuildsAndNewRowsTakeTheNextKey) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.AttachTableEvents();
  resolver.Reload();
  ASSERT_TRUE(csp->Locate("Ukey", MemValue{std::int64_t{3}}));
  csp->Edit();
  csp->FieldByName("ChildPath").SetAsString("/Data2");
  csp->Post();
  EXPECT_EQ(resolver.ExpandShortcuts("ZQT", "<SYS>", 1, false), "/p/Brenmor/VUK/ZQT4/Data2");

  csp->Append();
  csp->FieldByName("Token").SetAsString("NEW");
  csp->FieldByName("Master").SetAsString("ZQT");
  csp->FieldByName("iRelPath").SetAsInteger(1);
  csp->FieldByName("ChildPath").SetAsString("/new");
  csp->SetTag(-7);  // what the key guard leaves before an insert
  csp->Post();
  EXPECT_EQ(csp->FieldByName("Ukey").AsInteger(), 8);
  EXPECT_EQ(csp->Tag(), 0);
  EXPECT_EQ(resolver.ExpandShortcuts("ZQT", "<NEW>", 1, false), "/p/Brenmor/VUK/ZQT4/Bin/new");

  ASSERT_TRUE(csp->Locate("Ukey", MemValue{std::int64_t{8}}));
  csp->Delete();
  EXPECT_EQ(resolver.ExpandShortcuts("ZQT", "<NEW>", 1, false), "<NEW>");
}

TEST_F(TdmCspTables, EditingARowWithoutKeyPreparesTheNextKey) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.AttachTableEvents();
  AddShortcut(*csp, "NOKEY", "ZQT", 1, "/n", 1, "/n", 0);
  csp->Refresh();
  ASSERT_TRUE(csp->Locate("Token", MemValue{std::string("NOKEY")}));
  csp->Edit();
  EXPECT_EQ(csp->Tag(), -7);
  csp->Post();
  EXPECT_EQ(csp->FieldByName("Ukey").AsInteger(), 8);
}

TEST_F(TdmCspTables, ScrollingProductsFollowsTheCurrentProduct) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.AttachTableEvents();
  prd->Last();
  EXPECT_EQ(resolver.AppCode(), "K8P");
  EXPECT_EQ(resolver.PrdUkey(), 2);
  prd->First();
  EXPECT_EQ(resolver.AppCode(), "ZQT");
  EXPECT_EQ(resolver.PrdUkey(), 1);
}

TEST_F(TdmCspTables, PostingAProductRebuildsOnlyWhenItsFoldersChange) {
  TdmCsp resolver(prd.get(), TLoc::loAuz, "ZQT", csp.get(), folders);
  resolver.AttachTableEvents();
  resolver.Reload();
  prd->First();
  prd->Edit();
  prd->FieldByName("PathCustom1").SetAsString("/srv/other");
  prd->Post();
  EXPECT_EQ(resolver.ExpandShortcuts("ZQT", "<CUS>", 1, false), "/srv/other/x");
}

}  // namespace
}  // namespace zqt
