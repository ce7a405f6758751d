/*
 * Tests the events that a system table store wires onto its in-memory tables: detail filters that
 * follow the current product, package, series or form, calculated fields, defaults for new rows,
 * and folder and token expansion. The fixture fills a SystemTableSet with two products, three
 * packages and some detail rows. It then configures the events object and attaches the resolver's
 * table events and the events before reloading the resolver. Each test moves the current product
 * or package and reads back what the filters and calculations give. The resolver and the events
 * both hold on to the table set, so the set must be built first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/sysfile/SystemTableEvents.h"
#include "common/dates/Dates.h"
#include "support/FixedClock.h"

namespace zqt {
namespace {

// Shortcut folders with fixed answers: one program folder, and a folder only for the UserVuk base.
// Every other base gives an empty string.
class FixedFolders : public ShortcutFolders {
 public:
  std::string ProgramFolder() const override { return "/opt/zqt/bin"; }
  std::string Folder(ShortcutBase base) const override {
    return base == ShortcutBase::UserVuk ? "/home/u/.config/Brenmor/VUK" : std::string();
  }
};

class SystemTableEventsTest : public ::testing::Test {
 protected:
  // Rows go in first, then the events are configured, then both sets of table events are attached.
  // Only after that do the resolver reload and the product refresh, so filters and calculated
  // fields see the finished setup. Today is fixed so that the date defaults of a new build can be
  // compared exactly.
  void SetUp() override {
    test::SetToday(SafeEncodeDate(2026, 12, 14));
    // The name carries version and app-code tokens: ProductFieldsAreWorkedOut expects the version
    // tokens filled from ExeVer4 and %prdAppCode% left as it is in Menu.
    AddProduct("Zopal %ExeVerMaj%.%ExeVerMin% for %prdAppCode%", "ZQT", 1, "4010203");
    AddProduct("K8 Pro", "K8P", 2, "");
    AddPackage(10, 1, "ZQT", "AU", 12);
    AddPackage(11, 1, "ZQT", "NZ", 3);
    AddPackage(20, 2, "K8P", "US", 1);
    AddRow(SystemTableId::Bld, {{"Ukey", 1}, {"Master", 10}, {"BuildNo", 12}});
    AddRow(SystemTableId::Bld, {{"Ukey", 2}, {"Master", 11}, {"BuildNo", 3}});
    AddRow(SystemTableId::Tip, {{"Ukey", 1}, {"iPrdUkey", 1}, {"Sort", 1}});
    AddRow(SystemTableId::Tip, {{"Ukey", 2}, {"iPrdUkey", 2}, {"Sort", 2}});
    // A lower-case app code with spaces on both sides, which is still expected to match the ZQT
    // product.
    AddText(SystemTableId::Tod, {{"AppCode", " zqt "}});
    AddText(SystemTableId::Tod, {{"AppCode", "K8P"}});
    // Rat rows point at series 5, which exists, and series 6, which does not, so only id 1 passes
    // the series filter.
    AddRow(SystemTableId::Dat, {{"Ukey", 5}, {"Ident", 5}, {"Master", 1}});
    AddRow(SystemTableId::Rat, {{"Master", 5}, {"id", 1}});
    AddRow(SystemTableId::Rat, {{"Master", 6}, {"id", 2}});
    // One Csp row, owned by ZQT. With iRelPath 1 its ChildPath is placed under the program folder,
    // which makes the <PIN> folder used by the package and folder tests.
    MemTable& csp = tables.Csp();
    csp.Append();
    csp.FieldByName("Token").SetAsString("PIN");
    csp.FieldByName("Master").SetAsString("ZQT");
    csp.FieldByName("iMaster").SetAsInteger(1);
    csp.FieldByName("iRelPath").SetAsInteger(1);
    csp.FieldByName("ChildPath").SetAsString("/packages/initial");
    csp.FieldByName("Ukey").SetAsInteger(1);
    csp.Post();
    MemTable& lnk = tables.Lnk();
    // The link row gets a null first value and no sKey, which is why LocateLink later finds
    // nothing.
    lnk.AppendRow({MemValue{}, std::string("Home"), std::int64_t{9}, std::int64_t{1},
                   std::string("https://home.test/")});
    lnk.Refresh();
    MemTable& tok = tables.Table(SystemTableId::Tok);
    tok.Append();
    tok.FieldByName("Token").SetAsString("Company");
    tok.FieldByName("Value").SetAsString("Brenmor");
    tok.Post();

    // Set with a leading space and in lower case, to be matched against ZQT trimmed and without
    // case.
    events.SetAppCode(" zqt");
    events.SetHasFileRecord(true);
    SystemFolders folders;
    folders.luf = "/srv/luf";
    folders.ruf = "/srv/ruf";
    folders.appDataVuk = "Brenmor/VUK";
    events.SetSystemFolders(folders);
    ClickLinkSettings links;
    links.secret = "s3cret";
    links.addressTemplate = "https://links.test/?id=#attributes.id#&zpw=#zpw#";
    events.SetClickLinkSettings(links);
    resolver.AttachTableEvents();
    events.Attach();
    resolver.Reload();
    tables.Prd().Refresh();
  }

  void AddProduct(const std::string& name, const std::string& code, std::int64_t key,
                  const std::string& ver4) {
    MemTable& prd = tables.Prd();
    prd.Append();
    prd.FieldByName("Name").SetAsString(name);
    prd.FieldByName("AppCode").SetAsString(code);
    prd.FieldByName("UKey").SetAsInteger(key);
    prd.FieldByName("ExeVer4").SetAsString(ver4);
    prd.Post();
  }
  void AddPackage(std::int64_t key, std::int64_t product, const std::string& master, const std::string& code,
                  std::int64_t build) {
    MemTable& pkg = tables.Table(SystemTableId::Pkg);
    pkg.Append();
    pkg.FieldByName("Ukey").SetAsInteger(key);
    pkg.FieldByName("iMaster").SetAsInteger(product);
    pkg.FieldByName("Master").SetAsString(master);
    pkg.FieldByName("Code").SetAsString(code);
    pkg.FieldByName("BuildNo").SetAsInteger(build);
    pkg.FieldByName("PIN").SetAsString("<PIN>");
    pkg.FieldByName("Sort").SetAsString(code);
    pkg.Post();
  }
  void AddRow(SystemTableId id, std::vector<std::pair<const char*, std::int64_t>> values) {
    MemTable& table = tables.Table(id);
    table.Append();
    for (const auto& [field, value] : values) table.FieldByName(field).SetAsInteger(value);
    table.Post();
  }
  void AddText(SystemTableId id, std::vector<std::pair<const char*, const char*>> values) {
    MemTable& table = tables.Table(id);
    table.Append();
    for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
    table.Post();
  }
  // Walks only the rows the current filter and sort let through, and leaves the cursor at Eof.
  std::vector<std::int64_t> Keys(SystemTableId id, const char* field = "Ukey") {
    MemTable& table = tables.Table(id);
    std::vector<std::int64_t> keys;
    for (table.First(); !table.Eof(); table.Next()) keys.push_back(table.FieldByName(field).AsInteger());
    return keys;
  }
  // ASSERT_TRUE in a void helper records a fatal failure but returns only from the helper, so the
  // calling test body goes on.
  void GoToProduct(const char* code) {
    ASSERT_TRUE(tables.Prd().Locate("AppCode", MemValue{std::string(code)}));
  }

  // Members are built in declaration order, so tables exists before resolver and events take its
  // tables.
  SystemTableSet tables;
  TdmCsp resolver{&tables.Prd(), TLoc::loAuz, "ZQT", &tables.Csp(), std::make_shared<FixedFolders>()};
  SystemTableEvents events{tables, &resolver};
};

TEST_F(SystemTableEventsTest, DetailTablesShowTheRowsOfTheCurrentProduct) {
  GoToProduct("ZQT");
  // Packages are filtered by the current product: ZQT owns 10 and 11, K8P owns 20.
  EXPECT_EQ(Keys(SystemTableId::Pkg), (std::vector<std::int64_t>{10, 11}));
  EXPECT_EQ(Keys(SystemTableId::Tip), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(tables.Table(SystemTableId::Tod).RecordCount(), 1) << "app codes compared trimmed, without case";
  EXPECT_EQ(tables.Csp().RecordCount(), 1);
  GoToProduct("K8P");
  EXPECT_EQ(Keys(SystemTableId::Pkg), (std::vector<std::int64_t>{20}));
  EXPECT_EQ(Keys(SystemTableId::Tip), (std::vector<std::int64_t>{2}));
  // The only Csp row belongs to ZQT, so none shows under K8P.
  EXPECT_EQ(tables.Csp().RecordCount(), 0);
}

TEST_F(SystemTableEventsTest, BuildsFollowTheCurrentPackage) {
  GoToProduct("ZQT");
  MemTable& pkg = tables.Table(SystemTableId::Pkg);
  // Builds are filtered by the current package's key: package 11 shows build 2, package 10 shows
  // build 1.
  ASSERT_TRUE(pkg.Locate("Ukey", MemValue{std::int64_t{11}}));
  EXPECT_EQ(Keys(SystemTableId::Bld), (std::vector<std::int64_t>{2}));
  ASSERT_TRUE(pkg.Locate("Ukey", MemValue{std::int64_t{10}}));
  EXPECT_EQ(Keys(SystemTableId::Bld), (std::vector<std::int64_t>{1}));
}

TEST_F(SystemTableEventsTest, RatesShowNothingUntilASeriesIsThere) {
  EXPECT_EQ(Keys(SystemTableId::Rat, "id"), (std::vector<std::int64_t>{1}));
  // With no series left, a refilter hides every rate, even the one that matched before.
  tables.Table(SystemTableId::Dat).EmptyTable();
  tables.Table(SystemTableId::Rat).Refilter();
  EXPECT_EQ(tables.Table(SystemTableId::Rat).RecordCount(), 0);
}

TEST_F(SystemTableEventsTest, FiltersAcceptEveryRowWithoutTheSystemFile) {
  // Without a file record the filters accept all rows, so all three packages show whatever the
  // current product is.
  events.SetHasFileRecord(false);
  tables.Table(SystemTableId::Pkg).Refilter();
  EXPECT_EQ(tables.Table(SystemTableId::Pkg).RecordCount(), 3);
}

// A failure while testing a row is caught: the product filters show the row,
// the package and series filters hide it.
TEST_F(SystemTableEventsTest, AFailingFilterShowsOrHidesTheRowAsItsTableSays) {
  // An opened table with no fields, so a filter run against it fails.
  MemTable bare;
  bare.Open();
  EXPECT_TRUE(events.AcceptRow(SystemTableId::Pkg, bare));
  EXPECT_TRUE(events.AcceptRow(SystemTableId::Tod, bare));
  EXPECT_FALSE(events.AcceptRow(SystemTableId::Bld, bare));
  EXPECT_FALSE(events.AcceptRow(SystemTableId::Rat, bare));
}

TEST_F(SystemTableEventsTest, ProductFieldsAreWorkedOut) {
  GoToProduct("ZQT");
  MemTable& prd = tables.Prd();
  // The product's own fields are not merged into its menu text.
  EXPECT_EQ(prd.FieldByName("Menu").AsString(), "Zopal 4.1 for %prdAppCode%");
  EXPECT_EQ(events.ExpandSysTokens("%prdAppCode%"), "ZQT");
  prd.Edit();
  prd.FieldByName("InstallSize").SetAsString("5000000");
  prd.FieldByName("iUrlDownloadLnk").SetAsInteger(42);
  prd.Post();
  // 5000000 / 1024 = 4882.81, shown as 4882. 5000000 / 1048576 = 4.768, shown as 4.76, so both
  // values are cut off, not rounded.
  EXPECT_EQ(prd.FieldByName("InstallSizeKb").AsString(), "4882");
  EXPECT_EQ(prd.FieldByName("InstallSizeMb").AsString(), "4.76");
  // printf '42s3cret' | md5sum -> ab35787319fcffb0ce02b404ba6e7eda
  EXPECT_EQ(prd.FieldByName("ExtClickLink").AsString(),
            "https://links.test/?id=42&zpw=AB35787319FCFFB0CE02B404BA6E7EDA");
  // The Clk table has no row 42, so the download URL stays empty even though the click link is
  // built.
  EXPECT_EQ(prd.FieldByName("UrlDownload").AsString(), "") << "no click-link row 42";
  prd.Edit();
  prd.FieldByName("InstallSize").SetAsString("big");
  prd.Post();
  // A size that is not a number clears both derived fields instead of failing the post.
  EXPECT_EQ(prd.FieldByName("InstallSizeKb").AsString(), "");
  EXPECT_EQ(prd.FieldByName("InstallSizeMb").AsString(), "");
  // The product guard is expected to be cleared again after calculated fields are worked out.
  EXPECT_FALSE(events.Guards().prd);
}

TEST_F(SystemTableEventsTest, PackageFieldsNameItsFiles) {
  GoToProduct("ZQT");
  MemTable& pkg = tables.Table(SystemTableId::Pkg);
  ASSERT_TRUE(pkg.Locate("Ukey", MemValue{std::int64_t{10}}));
  // PkgCode joins the product code and the package code: ZQT + AU. PkgCodeBuild is that in lower
  // case, then build 12 padded to five digits, then ".qvn". PINFile places it under the <PIN>
  // folder.
  EXPECT_EQ(pkg.FieldByName("PkgCode").AsString(), "ZQTAU");
  EXPECT_EQ(pkg.FieldByName("PkgCodeBuild").AsString(), "zqtau00012.qvn");
  EXPECT_EQ(pkg.FieldByName("PINFile").AsString(), "/opt/zqt/bin/packages/initial/zqtau00012.qvn");
}

TEST_F(SystemTableEventsTest, FolderTextsExpandShortcutsAndSystemTokensKeepingCase) {
  // The number sets the trailing separator: 0 leaves the text as it is, 1 adds a separator, and -1
  // removes one.
  EXPECT_EQ(events.ExpandStoreFolder("<PIN>/Data", 0, CspMode::Normal), "/opt/zqt/bin/packages/initial/Data");
  EXPECT_EQ(events.ExpandStoreFolder("<PIN>", 1, CspMode::Normal), "/opt/zqt/bin/packages/initial/");
  EXPECT_EQ(events.ExpandStoreFolder("<RUF>/", -1, CspMode::Normal), "/srv/ruf");
  EXPECT_EQ(events.ExpandStoreFolder("", 1, CspMode::Normal), "") << "a lone separator is no folder";
  EXPECT_EQ(events.ExpandWithAppMacros("<LUF>/a.txt"), "/srv/luf/a.txt");
  const std::string list = events.SystemFolderTokens();
  // The list starts with a separator and gives each system folder as <NAME>=value. It must not end
  // with a separator.
  EXPECT_EQ(list.rfind(";<LUF>=/srv/luf;<RUF>=/srv/ruf;<APPDATA_VUK_FOLDER>=Brenmor/VUK;", 0), 0u) << list;
  EXPECT_NE(list.back(), ';');
  // Built with no resolver, the store leaves <PIN> unexpanded.
  SystemTableEvents bare(tables);
  EXPECT_EQ(bare.ExpandStoreFolder("<PIN>/x", -1, CspMode::Normal), "<PIN>/x") << "no resolver";
}

TEST_F(SystemTableEventsTest, ProductsAreFoundByTheirCode) {
  // The code is matched trimmed and without case, and the product cursor is left on the match. An
  // unknown code gives 0.
  EXPECT_EQ(events.FindProductKey("k8p "), 2);
  EXPECT_EQ(tables.Prd().FieldByName("AppCode").AsString(), "K8P");
  EXPECT_EQ(events.FindProductKey("NONE"), 0);
  EXPECT_EQ(events.ProductKeyOfStore(), 1);
  events.SetCurrentProduct("ZQT");
  EXPECT_EQ(events.CurrentProductKey(), 1);
  // The table is sorted by Name, so First is "K8 Pro". GoToCurrentProduct must move back to ZQT.
  tables.Prd().First();
  events.GoToCurrentProduct(true);
  EXPECT_EQ(events.PrdFieldText("AppCode"), "ZQT");
  EXPECT_EQ(events.PrdField("NoSuchField"), nullptr);
}

TEST_F(SystemTableEventsTest, LinksAndSettingsAreLookedUpByKey) {
  MemTable& lnk = tables.Lnk();
  lnk.First();
  MemTable& kev = tables.Kev();
  kev.Append();
  kev.FieldByName("sKey").SetAsString("Agree");
  kev.FieldByName("Ukey").SetAsInteger(4);
  kev.Post();
  // Lookups by key text ignore case for settings. The link row has no key, so it is not found.
  EXPECT_FALSE(events.LocateLink("HOME")) << "no link has a key yet";
  EXPECT_TRUE(events.LocateSetting("AGREE"));
  EXPECT_TRUE(events.LocateSettingByKey(4));
  EXPECT_FALSE(events.LocateSettingByKey(5));
  EXPECT_FALSE(events.LocateImage(1));
}

TEST_F(SystemTableEventsTest, LocaleGivesItsCountryCodesToTheStoreAndTheResolver) {
  TLoc told = TLoc::loUninit;
  events.onLocaleChanged = [&told](TLoc loc) { told = loc; };
  // One call updates the three- and two-letter country codes, calls onLocaleChanged and sets the
  // resolver's prime locale.
  events.SetLocale(TLoc::loKy3);
  EXPECT_EQ(events.CountryCode3(), "KYA");
  EXPECT_EQ(events.CountryCode2().size(), 2u);
  EXPECT_EQ(told, TLoc::loKy3);
  EXPECT_EQ(resolver.PrimeLocale(), TLoc::loKy3);
}

TEST_F(SystemTableEventsTest, NewRowsTakeTheNextKeyAndTheirDefaults) {
  // The store wires its tables again after every read.
  events.Attach();
  resolver.AttachTableEvents();
  GoToProduct("ZQT");
  MemTable& pkg = tables.Table(SystemTableId::Pkg);
  pkg.Append();
  // The largest package key is 20, on the K8P package hidden by the filter, so the new key is 21.
  EXPECT_EQ(pkg.FieldByName("Ukey").AsInteger(), 21) << "one more than the largest key, hidden rows included";
  EXPECT_EQ(pkg.FieldByName("MaxInstances").AsInteger(), 3);
  EXPECT_EQ(pkg.FieldByName("PIN").AsString(), "<PIN>");
  EXPECT_EQ(pkg.FieldByName("DownloadTo").AsString(), "<APPDATP>");
  // Master and iMaster come from the current product, ZQT with key 1.
  EXPECT_EQ(pkg.FieldByName("Master").AsString(), "ZQT");
  EXPECT_EQ(pkg.FieldByName("iMaster").AsInteger(), 1);
  pkg.FieldByName("Code").SetAsString("UK");
  pkg.FieldByName("Sort").SetAsString("");
  pkg.Post();
  // An empty Sort is filled in when the row is posted.
  EXPECT_EQ(pkg.FieldByName("Sort").AsString(), "20-UK");

  MemTable& prd = tables.Prd();
  prd.Append();
  // The product keys are 1 and 2, so the new product gets 3.
  EXPECT_EQ(prd.FieldByName("UKey").AsInteger(), 3);
  EXPECT_TRUE(prd.FieldByName("Pub").AsBoolean());
  EXPECT_EQ(prd.FieldByName("UpdatingChoice").AsInteger(), 1);
  EXPECT_EQ(prd.FieldByName("WebHelpIndex").AsString(), "<HLP>/index.html");
  prd.FieldByName("AppCode").SetAsString("NEW");
  prd.FieldByName("Name").SetAsString("New");
  prd.Post();
  // Folder fields left empty are filled on post from the new AppCode, NEW.
  EXPECT_EQ(prd.FieldByName("AppWebFolder").AsString(), "<RUF>NEW");
  EXPECT_EQ(prd.FieldByName("SysInitialFolder").AsString(), "<BIN>");
  EXPECT_EQ(prd.FieldByName("SysDownloadToFolder").AsString(), "<APPDATP>NEW");
  EXPECT_EQ(events.Modified(), 1);
}

TEST_F(SystemTableEventsTest, ANewBuildIsNamedAfterItsPackage) {
  GoToProduct("ZQT");
  MemTable& pkg = tables.Table(SystemTableId::Pkg);
  ASSERT_TRUE(pkg.Locate("Ukey", MemValue{std::int64_t{10}}));
  pkg.Edit();
  pkg.FieldByName("Menu").SetAsString("4.1.2");
  pkg.FieldByName("AppCode").SetAsString("ZQT");
  pkg.Post();
  MemTable& bld = tables.Table(SystemTableId::Bld);
  bld.Append();
  // Keys 1 and 2 exist, with key 2 hidden under package 11, so the new build gets 3.
  EXPECT_EQ(bld.FieldByName("Ukey").AsInteger(), 3) << "the other package's build is hidden, its key counts";
  EXPECT_EQ(bld.FieldByName("BuildNo").AsInteger(), 3);
  // The name is the lower-case package code, ZQTAU, then the build number padded to five digits,
  // then ".qvn". URL puts <RUF> in front of it.
  EXPECT_EQ(bld.FieldByName("PkgName").AsString(), "zqtau00003.qvn");
  EXPECT_EQ(bld.FieldByName("URL").AsString(), "<RUF>zqtau00003.qvn");
  // MinExe comes from the package's Menu, and Master from the current package, 10.
  EXPECT_EQ(bld.FieldByName("MinExe").AsString(), "4.1.2");
  EXPECT_EQ(bld.FieldByName("Master").AsInteger(), 10);
  EXPECT_DOUBLE_EQ(bld.FieldByName("Date").AsDateTime(), SafeEncodeDate(2026, 12, 14));
  bld.Post();
  // RevDate is the build date negated when the row is posted.
  EXPECT_DOUBLE_EQ(bld.FieldByName("RevDate").AsDateTime(), -SafeEncodeDate(2026, 12, 14));
}

TEST_F(SystemTableEventsTest, DownloadLinksAreRefreshedWithTheProductGuardsSetAndCleared) {
  GoToProduct("ZQT");
  MemTable& prd = tables.Prd();
  prd.Edit();
  prd.FieldByName("iUrlDownloadLnk").SetAsInteger(42);
  prd.Post();
  // The refresh can move the product cursor, so the test goes back to ZQT before reading the
  // field.
  events.RefreshProductDownloadLinks(true);
  GoToProduct("ZQT");
  EXPECT_EQ(prd.FieldByName("UrlDownloadClk").AsString(),
            "https://links.test/?id=42&zpw=AB35787319FCFFB0CE02B404BA6E7EDA");
  EXPECT_FALSE(events.Guards().prd);
  EXPECT_FALSE(events.Guards().prdTokens);
}

// The header's update information is written with these merge fields and links.
TEST_F(SystemTableEventsTest, UpdateInformationTakesTheSignedLinksAndMergeFields) {
  GoToProduct("ZQT");
  MemTable& prd = tables.Prd();
  prd.Edit();
  prd.FieldByName("iUrlDownloadLnk").SetAsInteger(42);
  prd.FieldByName("AppWebFolder").SetAsString("<RUF>/zqt");
  prd.FieldByName("WebExe").SetAsString("zqt4setup.exe");
  prd.Post();
  const std::string info = SysUpdateInformation(prd, events.UpdateInfoServices(), "ZQT");
  // printf '42s3cret' | md5sum -> ab35787319fcffb0ce02b404ba6e7eda
  EXPECT_NE(info.find("\r\nWebInstall=https://links.test/?id=42&zpw=AB35787319FCFFB0CE02B404BA6E7EDA\r\n"),
            std::string::npos)
      << info;
  // The <RUF> in AppWebFolder is expanded to /srv/ruf and WebExe is added after it. Each entry
  // sits on its own CRLF-ended line.
  EXPECT_NE(info.find("\r\nWebExe=/srv/ruf/zqt/zqt4setup.exe\r\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\r\nWebInstallIS=\r\n"), std::string::npos) << info;
}

}  // namespace
}  // namespace zqt

namespace zqt {
namespace {

TEST_F(SystemTableEventsTest, WizardPagesFollowTheCurrentFormEvenWithoutTheSystemFile) {
  events.SetHasFileRecord(false);
  MemTable& frm = tables.Frm();
  frm.Append();
  // Form keys start at 1 in an empty table, and iFormType defaults to 1.
  EXPECT_EQ(frm.FieldByName("Ukey").AsInteger(), 1);
  EXPECT_EQ(frm.FieldByName("iFormType").AsInteger(), 1);
  frm.Post();
  frm.Append();
  EXPECT_EQ(frm.FieldByName("Ukey").AsInteger(), 2) << "the next key";
  frm.Post();

  MemTable& fwz = tables.Fwz();
  for (std::int64_t form : {1, 2}) {
    ASSERT_TRUE(frm.Locate("Ukey", MemValue{form}));
    // Form 1 gets two pages and form 2 gets three (page < form + 1), so each filtered view has a
    // distinct count.
    for (int page = 0; page < static_cast<int>(form) + 1; ++page) {
      fwz.Append();
      EXPECT_EQ(fwz.FieldByName("FrmUkey").AsInteger(), form) << "a new page belongs to the current form";
      fwz.FieldByName("Sort").SetAsInteger(page);
      fwz.Post();
    }
  }
  ASSERT_TRUE(frm.Locate("Ukey", MemValue{std::int64_t{1}}));
  // Pages stay filtered by the current form even though the file record flag is off.
  EXPECT_TRUE(fwz.Filtered());
  std::vector<std::int64_t> forms;
  for (fwz.First(); !fwz.Eof(); fwz.Next()) forms.push_back(fwz.FieldByName("FrmUkey").AsInteger());
  EXPECT_EQ(forms, (std::vector<std::int64_t>{1, 1}));
  ASSERT_TRUE(frm.Locate("Ukey", MemValue{std::int64_t{2}}));
  forms.clear();
  for (fwz.First(); !fwz.Eof(); fwz.Next()) forms.push_back(fwz.FieldByName("FrmUkey").AsInteger());
  EXPECT_EQ(forms, (std::vector<std::int64_t>{2, 2, 2}));
}

TEST_F(SystemTableEventsTest, ANewWebHostTakesTheFileRecordsHostOnlyWithAFileRecord) {
  events.SetFileRecordHost(7);
  MemTable& fpa = tables.Table(SystemTableId::Fpa);
  fpa.Append();
  // iHost defaults to the file record's host only while a file record exists. Otherwise it stays
  // null. Cancel discards each trial row.
  EXPECT_EQ(fpa.FieldByName("iHost").AsInteger(), 7);
  fpa.Cancel();

  events.SetHasFileRecord(false);
  fpa.Append();
  EXPECT_TRUE(fpa.FieldByName("iHost").IsNull());
  fpa.Cancel();
}

}  // namespace
}  // namespace zqt
