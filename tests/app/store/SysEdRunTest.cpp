// The system data store over a system file that the maker's tool writes from
// the shipped source data, with a key file of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/globals/AccessSelfTest.h"
#include "app/store/SysEdRun.h"
#include "app/sysfile/ShippedSystemFile.h"
#include "common/system/KeyFile.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

bool Logged(const TSysEdRun& store, const std::string& line) {
  const auto& log = store.Log();
  return std::find(log.begin(), log.end(), line) != log.end();
}

class SysEdRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(test::SystemFileTool())) << "build make_system_file first";
    programFolder = test::TestHome() / "zopal" / "bin";
    fs::create_directories(programFolder);
    keys.Set("SystemPassphrase", "store-test-pass");
    keys.Set("CipherCheck", "0BADC0DE");
    access.programFolder = programFolder.string();
    places.programFolder = programFolder.string();
    places.keys = &keys;
    places.accessOptions = &access;
  }
  void TearDown() override { store.reset(); }

  fs::path ShippedFile() const { return programFolder / "ZQT.datz"; }
  void Ship() { ASSERT_TRUE(test::MakeShippedSystemFile(ShippedFile(), "store-test-pass")); }
  void Start(const TAppIF& appIF = {}) { ASSERT_TRUE(StartSysEdRun(store, 0, appIF, nullptr, places)); }

  // True when no table of the store holds a row.
  bool AllTablesEmpty() {
    for (SystemTableId id : AllSystemTables())
      if (store->Table(id).StoredRowCount() != 0) return false;
    return true;
  }

  fs::path programFolder;
  KeyFile keys;
  TAccessTestOptions access;
  TSysEdPlaces places;
  std::unique_ptr<TSysEdRun> store;
};

TEST_F(SysEdRunTest, ReadsTheShippedFileFromTheProgramFolderAndSelectsTheProduct) {
  Ship();
  TSysEdRun* calledWith = nullptr;
  ASSERT_TRUE(StartSysEdRun(
      store, 0, TAppIF{}, [&](TSysEdRun& s) { calledWith = &s; }, places));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(calledWith, store.get());
  EXPECT_EQ(SysEdRun(), store.get());

  EXPECT_TRUE(store->Loaded()) << store->LoadError();
  EXPECT_EQ(store->LoadError(), "");
  EXPECT_EQ(store->FileName(), ShippedFile().string());
  EXPECT_EQ(store->Table(SystemTableId::Prd).RecordCount(), 2);
  EXPECT_EQ(store->CurrentAppCode(), "ZQT");
  EXPECT_EQ(store->Events().CurrentProductKey(), 1);
  EXPECT_EQ(store->OwnAppCode(), "ZQT");
  EXPECT_EQ(store->DatzCode(), "ZQT");
  EXPECT_FALSE(store->Designing());
  EXPECT_TRUE(store->Resolver()->Loaded());
  EXPECT_TRUE(Logged(*store, "sysed.TSysEdRun.Open - Read ok " + ShippedFile().string()));
  EXPECT_TRUE(Logged(*store, "sysed.After load taPrd,recordcount=2"));
  // The header read is the file's own.
  EXPECT_EQ(DecodeSysFileHeader(store->HeaderBuffer().data(), kSysFileHeaderSize).systemName,
            "Brenmor VUK system data");
  // Detail tables show the current product's rows only.
  MemTable& pkg = store->Table(SystemTableId::Pkg);
  EXPECT_EQ(pkg.RecordCount(), 1);
  EXPECT_EQ(pkg.FieldByName("Master").AsString(), "ZQT");
  EXPECT_EQ(store->DatCopy().StoredRowCount(), store->Table(SystemTableId::Dat).StoredRowCount());

  store.reset();
  EXPECT_EQ(SysEdRun(), nullptr) << "the run's store goes with its owner";
}

TEST_F(SysEdRunTest, SplashDataCarriesTheProductsTextsAndPictures) {
  Ship();
  Start();
  const TadobesplashData10 data = store->SplashData();
  EXPECT_EQ(data.Store, store.get());
  EXPECT_EQ(data.Mode, 0);
  EXPECT_EQ(data.OwnAppCode, "ZQT");
  EXPECT_EQ(data.PrimeLoc, TLoc::loAuz);
  EXPECT_EQ(data.FormalName, "Zopal");
  EXPECT_EQ(data.LongFormalName, "Zopal Interest Calculator");
  EXPECT_EQ(data.slnkHome, "home");
  EXPECT_EQ(data.slnkVerHist, "verhist");
  const auto isPng = [](const std::string& bytes) { return bytes.rfind("\x89PNG", 0) == 0; };
  for (const std::string* picture : {&data.SplashBg, &data.CSlice, &data.Ovla, &data.About, &data.Whiteout})
    EXPECT_TRUE(isPng(*picture));
  // Each picture is its own Bmp row's.
  EXPECT_EQ(data.SplashBg, store->MakeBmpPicture(1));
  EXPECT_EQ(data.CSlice, store->MakeBmpPicture(2));
  EXPECT_EQ(data.About, store->MakeBmpPicture(4));
  EXPECT_NE(data.SplashBg, data.About);
  EXPECT_TRUE(store->MakeBmpPicture(99).empty());
}

TEST_F(SysEdRunTest, ProductLinksResolveThroughTheLinkTableWithDefaults) {
  Ship();
  Start();
  EXPECT_EQ(store->ProductLink(0), TSysEdRun::MakerHomePage());
  EXPECT_EQ(store->ProductLink(1), "mailto:support@example.com");
  EXPECT_EQ(store->ProductLink(2), "https://www.example.com/brenmor/zopal/faq.html");
  EXPECT_EQ(store->ProductLink(3), "https://www.example.com/brenmor");
  EXPECT_EQ(store->ProductLink(5), "https://www.example.com/brenmor/zopal/history.html");
  EXPECT_EQ(store->ProductLink(42), TSysEdRun::MakerHomePage());
  // The download link is the signed click link, taken as it is.
  EXPECT_EQ(store->ProductLink(4), store->Table(SystemTableId::Prd).FieldByName("ExtClickLink").AsString());

  MemTable& prd = store->Table(SystemTableId::Prd);
  prd.Edit();
  prd.FieldByName("slnkHome").SetAsString("www.zopal.example.org");
  prd.FieldByName("slnkVerHist").SetAsString("no-such-key");
  prd.FieldByName("Support_Email").SetAsString("");
  prd.Post();
  EXPECT_EQ(store->ProductLink(3), "www.zopal.example.org");
  EXPECT_EQ(store->ProductLink(5), TSysEdRun::MakerHomePage());
  EXPECT_EQ(store->ProductLink(1), TSysEdRun::MakerSupportEmail());
}

struct BadFileCase {
  const char* name;
  bool ship;        // a file is there
  bool damage;      // its body bytes are overwritten
  bool wrongKey;    // the store holds another passphrase
  bool missingKey;  // the key file lacks the passphrase
};

std::string BadFileCaseName(const testing::TestParamInfo<BadFileCase>& param) { return param.param.name; }

class SysEdRunBadFileTest : public SysEdRunTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(SysEdRunBadFileTest, IsNotLoadedAndLeavesEveryTableEmpty) {
  const BadFileCase& c = GetParam();
  if (c.ship) Ship();
  if (c.damage) {
    std::fstream file(ShippedFile(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(fs::file_size(ShippedFile()) / 2));
    const std::string junk(64, '\x5A');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  if (c.wrongKey) keys.Set("SystemPassphrase", "some-other-pass");
  if (c.missingKey) keys.Set("SystemPassphrase", "");
  Start();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->Loaded());
  EXPECT_FALSE(store->Events().HasFileRecord());
  EXPECT_TRUE(AllTablesEmpty());
  EXPECT_EQ(store->CurrentAppCode(), "");
  EXPECT_EQ(store->AppCodeInUse(), "ZQT");
  // The splash gets nothing, and the links their defaults.
  const TadobesplashData10 data = store->SplashData();
  EXPECT_TRUE(data.FormalName.empty());
  EXPECT_TRUE(data.SplashBg.empty());
  EXPECT_EQ(store->ProductLink(3), TSysEdRun::MakerHomePage());
  EXPECT_FALSE(store->LoadError().empty());
  if (c.ship) {
    EXPECT_FALSE(Logged(*store, "sysed.TSysEdRun.Open - Read ok " + ShippedFile().string()));
  } else {
    EXPECT_TRUE(Logged(*store, "TSysEdRun.Open - NOT EXISTS ")) << "the name is empty";
    EXPECT_TRUE(store->FindDatzFile().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SysEdRunBadFileTest,
                         testing::Values(BadFileCase{"NoFile", false, false, false, false},
                                         BadFileCase{"Damaged", true, true, false, false},
                                         BadFileCase{"WrongPassphrase", true, false, true, false},
                                         BadFileCase{"NoPassphrase", true, false, false, true}),
                         BadFileCaseName);

// Restores the working folder however the test ends.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

TEST_F(SysEdRunTest, AFileInTheWorkingFolderIsNeverRead) {
  const fs::path elsewhere = test::TestHome() / "work";
  fs::create_directories(elsewhere);
  ASSERT_TRUE(test::MakeShippedSystemFile(elsewhere / "ZQT.datz", "store-test-pass"));
  WorkingFolder cd(elsewhere);
  TAppIF appIF;
  appIF.SysFileOverride = "ZQT.datz";  // a bare name names nothing
  Start(appIF);
  EXPECT_FALSE(store->Loaded());
  EXPECT_TRUE(AllTablesEmpty());
  EXPECT_TRUE(Logged(*store, "TSysEdRun.Open - NOT EXISTS "));
}

TEST_F(SysEdRunTest, AnOverrideIsReadOnlyFromTheProgramFolder) {
  const fs::path inProgramFolder = programFolder / "Other.datz";
  ASSERT_TRUE(test::MakeShippedSystemFile(inProgramFolder, "store-test-pass"));
  TAppIF appIF;
  appIF.SysFileOverride = inProgramFolder.string();
  Start(appIF);
  EXPECT_TRUE(store->Loaded()) << store->LoadError();
  EXPECT_EQ(store->FileName(), inProgramFolder.string());

  const fs::path elsewhere = test::TestHome() / "elsewhere" / "ZQT.datz";
  fs::create_directories(elsewhere.parent_path());
  fs::copy_file(inProgramFolder, elsewhere);
  fs::remove(inProgramFolder);
  appIF.SysFileOverride = elsewhere.string();
  Start(appIF);
  EXPECT_FALSE(store->Loaded());
  EXPECT_TRUE(AllTablesEmpty());
  appIF.SysFileOverride = (programFolder / ".." / ".." / "elsewhere" / "ZQT.datz").string();
  Start(appIF);
  EXPECT_FALSE(store->Loaded()) << "no way out of the program folder";
  Ship();
  appIF.SysFileOverride = elsewhere.string();
  Start(appIF);
  EXPECT_TRUE(store->Loaded());
  EXPECT_EQ(store->FileName(), ShippedFile().string()) << "the override gives way to the shipped file";
}

TEST_F(SysEdRunTest, TheNewerOfTheShippedAndTheDownloadedFileIsFound) {
  Ship();
  Start();
  ASSERT_TRUE(store->Loaded());
  const fs::path downloaded = store->DownloadDatzPath();
  ASSERT_TRUE(downloaded.is_absolute()) << downloaded;
  EXPECT_NE(downloaded.parent_path(), programFolder);
  fs::create_directories(downloaded.parent_path());
  fs::copy_file(ShippedFile(), downloaded, fs::copy_options::overwrite_existing);
  const auto stamp = fs::last_write_time(ShippedFile());

  fs::last_write_time(downloaded, stamp);
  EXPECT_EQ(store->FindDatzFile(), ShippedFile().string()) << "a tie goes to the shipped file";
  fs::last_write_time(downloaded, stamp + std::chrono::hours(1));
  EXPECT_EQ(store->FindDatzFile(), downloaded.string());
  fs::last_write_time(downloaded, stamp - std::chrono::hours(1));
  EXPECT_EQ(store->FindDatzFile(), ShippedFile().string());
  fs::remove(ShippedFile());
  EXPECT_EQ(store->FindDatzFile(), downloaded.string());
}

TEST_F(SysEdRunTest, TheDatzCodeFollowsTheProductRowOrTheAppCode) {
  struct Case {
    const char* appCode;
    const char* expected;
  };
  // Without a system file the product table is empty.
  for (const Case& c : {Case{"ZQT", "ZQT"}, Case{"kwn", "K9R"}, Case{"RJ4", "QOVRJ"}, Case{"K8R", "K8R"},
                        Case{"XYZ", "XYZ"}, Case{"", "APP"}}) {
    TAppIF appIF;
    appIF.AppCode = c.appCode;
    Start(appIF);
    EXPECT_EQ(store->GetDatzCode(store->OwnAppCode()), c.expected) << c.appCode;
  }
  Ship();
  Start();
  MemTable& prd = store->Table(SystemTableId::Prd);
  prd.Edit();
  prd.FieldByName("DatzCode").SetAsString(" zqx ");
  prd.Post();
  EXPECT_EQ(store->GetDatzCode("K8R"), "ZQX") << "the product row's code wins over the app code";
}

TEST_F(SysEdRunTest, AHalfMadeStoreIsFreedAndTheFailureGoesOn) {
  TAppIF appIF;
  appIF.OnStartup = [] { throw std::runtime_error("start-up failed"); };
  bool called = false;
  EXPECT_THROW(StartSysEdRun(
                   store, 0, appIF, [&](TSysEdRun&) { called = true; }, places),
               std::runtime_error);
  EXPECT_EQ(store, nullptr);
  EXPECT_EQ(SysEdRun(), nullptr);
  EXPECT_FALSE(called);
  // The next start is not troubled by the failed one.
  Start();
  EXPECT_EQ(SysEdRun(), store.get());
}

// A probe that cannot read the system file.
class UnreadableProbe : public TAccessProbe {
 public:
  bool ReadWholeFile(const std::string&) override { return false; }
};

TEST_F(SysEdRunTest, AFailedAccessTestThatTheUserEndsIsNotRead) {
  Ship();
  UnreadableProbe probe;
  bool terminated = false;
  access.probe = &probe;
  access.showReport = true;
  access.askToContinue = true;
  access.terminate = true;
  access.terminateNow = [&] { terminated = true; };
  test::Boxes().Expect("Cannot Read File", mrNo);
  test::Boxes().Expect("Try to continue with the program?", mrNo);
  test::Boxes().Expect("Application will now terminate.");
  Start();
  EXPECT_TRUE(terminated);
  EXPECT_FALSE(store->Loaded());
  EXPECT_TRUE(AllTablesEmpty());
}

TEST_F(SysEdRunTest, TableMaxValueSeesTheRowsTheFilterHides) {
  Ship();
  Start();
  MemTable& pkg = store->Table(SystemTableId::Pkg);
  ASSERT_TRUE(pkg.Filtered());
  ASSERT_EQ(pkg.RecordCount(), 1);
  EXPECT_EQ(TdmSysEd::TableMaxValue(pkg, "Ukey"), 2);
  EXPECT_EQ(TdmSysEd::TableMaxValue(pkg, "NoSuchField"), 0);
  MemTable& fpa = store->Table(SystemTableId::Fpa);
  fpa.EmptyTable();
  EXPECT_EQ(TdmSysEd::TableMaxValue(fpa, "iHost"), 0);
}

struct ReplaceCase {
  const char* name;
  const char* text;
  const char* oldText;
  const char* newText;
  bool ignoreCase;
  const char* expected;
  int count;
};

std::string ReplaceCaseName(const testing::TestParamInfo<ReplaceCase>& param) { return param.param.name; }

class ReplaceAllCountTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllCountTest, ReplacesEveryOccurrenceSearchingOnAfterTheInsert) {
  const ReplaceCase& c = GetParam();
  std::string text = c.text;
  EXPECT_EQ(TdmSysEd::ReplaceAllCount(text, c.oldText, c.newText, c.ignoreCase), c.count);
  EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllCountTest,
                         testing::Values(ReplaceCase{"Plain", "a-b-a", "a", "x", false, "x-b-x", 2},
                                         ReplaceCase{"NewHoldsOld", "aXa", "a", "aa", false, "aaXaa", 2},
                                         ReplaceCase{"CaseKept", "Ab ab", "ab", "c", false, "Ab c", 1},
                                         ReplaceCase{"CaseIgnored", "Ab ab", "ab", "c", true, "c c", 2},
                                         ReplaceCase{"SameTexts", "abab", "ab", "ab", false, "abab", 0},
                                         ReplaceCase{"NotThere", "abc", "z", "y", false, "abc", 0}),
                         ReplaceCaseName);

TEST_F(SysEdRunTest, SnippetsAreFoundByKeyWithoutCaseOrByNumber) {
  Ship();
  Start();
  std::string value;
  std::string memo;
  EXPECT_TRUE(store->KeyValue("HomePage", value, memo));
  EXPECT_EQ(value, "https://www.example.com/brenmor");
  EXPECT_TRUE(store->KeyValue(std::int32_t{11}, value, memo));
  EXPECT_EQ(
      memo,
      "This agreement sets out the terms on which you may use %LONGFORMALNAME%. Please read it before you "
      "use the program.");
  EXPECT_TRUE(value.empty());
  EXPECT_FALSE(store->KeyValue("nothing", value, memo));
  EXPECT_TRUE(value.empty());
  EXPECT_TRUE(memo.empty());
  EXPECT_FALSE(store->KeyValue(std::int32_t{999}, value, memo));
}

TEST(SysEdMergeFieldTest, OnlyTheTwoTestFieldsAreHandled) {
  EXPECT_EQ(TdmSysEd::TestMergeField("test1"), "test1 value");
  EXPECT_EQ(TdmSysEd::TestMergeField("test2"), "test1 value");
  EXPECT_FALSE(TdmSysEd::TestMergeField("test3").has_value());
}

TEST_F(SysEdRunTest, ARateSeriesWithoutAGuidGetsOneWhenPosted) {
  Ship();
  Start();
  MemTable& dat = store->Table(SystemTableId::Dat);
  dat.SetFiltered(false);
  dat.Append();
  dat.FieldByName("Guid").SetAsString("  ");
  dat.Post();
  const std::string guid = dat.FieldByName("Guid").AsString();
  ASSERT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  EXPECT_EQ(guid, AnsiUpperCase(guid));
  dat.Edit();
  dat.FieldByName("Guid").SetAsString("{KEPT}");
  dat.Post();
  EXPECT_EQ(dat.FieldByName("Guid").AsString(), "{KEPT}");
}

TEST_F(SysEdRunTest, TheProductIniPathIsResolvedAndItsFolderMade) {
  Start();
  EXPECT_TRUE(store->ProductIniPath().empty()) << "no product without a system file";
  Ship();
  Start();
  const std::string path = store->ProductIniPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find('<'), std::string::npos) << path;
  EXPECT_EQ(fs::path(path).filename(), "zopal.ini");
  EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
}

TEST_F(SysEdRunTest, ARepeatedReadTellsItsCallBacksInOrder) {
  Ship();
  Start();
  std::vector<std::string> calls;
  store->onBeforeRepeatRead = [&](TdmSysEd& s) { calls.push_back("repeat " + std::to_string(s.Loaded())); };
  store->onBeforeRead = [&](TdmSysEd&) { calls.push_back("before"); };
  store->onAfterRead = [&](TdmSysEd& s) {
    calls.push_back("after " + std::to_string(s.Table(SystemTableId::Prd).RecordCount()));
  };
  store->Open(1, ShippedFile().string(), "ZQT");
  EXPECT_EQ(calls, (std::vector<std::string>{"repeat 1", "before", "after 2"}));
  EXPECT_TRUE(store->Loaded());
  EXPECT_EQ(store->CurrentAppCode(), "ZQT");
}

TEST_F(SysEdRunTest, LoadModeZeroDesignsOnlyInDevelopment) {
  struct Case {
    int loadMode;
    bool development;
    bool designing;
  };
  for (const Case& c :
       {Case{0, false, false}, Case{0, true, true}, Case{1, true, false}, Case{2, false, true}}) {
    places.development = c.development;
    TSysEdRun run;
    run.CreateOpen(c.loadMode, TLoc::loAuz, "zqt ", "", places);
    EXPECT_EQ(run.Designing(), c.designing) << c.loadMode << " " << c.development;
    ASSERT_NE(run.Resolver(), nullptr);
    EXPECT_EQ(run.Resolver()->OnlyDesigning(), c.designing);
    EXPECT_EQ(run.OwnAppCode(), "ZQT");
  }
}

TEST_F(SysEdRunTest, DateFieldsTakeTheProgramsDateFormatInTheirLabel) {
  Ship();
  Start();
  MemField& from = store->Table(SystemTableId::Rat).FieldByName("DFrom");
  TdmSysEd::DateFieldFormat(from, "From ");
  EXPECT_EQ(from.DisplayLabel(), "From " + from.DisplayFormat());
  EXPECT_FALSE(from.DisplayFormat().empty());
  EXPECT_EQ(from.EditMask(), "!99/99/0000;1;_");
}

TEST_F(SysEdRunTest, TheAppCodeTokensListTheShortcutsAndTheSystemFolders) {
  Ship();
  Start();
  const std::string tokens = store->AppCodeTokenList();
  EXPECT_NE(tokens.find("<BIN>="), std::string::npos) << tokens;
  EXPECT_NE(tokens.find(";<RUF>=https://www.example.com/brenmor/files"), std::string::npos) << tokens;
}

}  // namespace
}  // namespace zqt
