/*
 * Implements the system data store in two layers: TdmSysEd owns the table set, its event wiring
 * and a reader that loads a keyed system file into those tables, while TSysEdRun adds what one
 * program run needs on top. Control flows from StartSysEdRun into CreateFromAppIF, CreateOpen and
 * Open. Open picks a file, ReadDatzFile loads it, and the overridden AfterRead hook lets the run's
 * resolver and views refresh from the new rows. The current row of Prd is shared state: when one
 * exists, the app code, the datz code, the folders searched and the splash texts and links come
 * from it. Wiring is done once, before the first read, so that no handler is chained twice.
 */
#include "app/store/SysEdRun.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <system_error>
#include <utility>
#include <variant>

#include "app/globals/AccessSelfTest.h"
#include "app/sysfile/LinkBuilder.h"
#include "common/files/Paths.h"
#include "common/system/DeveloperMode.h"
#include "common/system/KeyFile.h"
#include "common/system/Waypoints.h"
#include "common/table/FieldFormats.h"
#include "common/text/Digests.h"
#include "common/text/Messages.h"
#include "common/text/Strings.h"

namespace zqt {

namespace fs = std::filesystem;

namespace {

// The run's store. StartSysEdRun sets it, and the destructor clears it only when it still points
// to that object, so freeing some other store cannot null the current one.
TSysEdRun* g_store = nullptr;

// The earlier handler, if any, runs first and the new one after it, so handlers attached elsewhere
// keep working. Each call wraps the chain once more, so chaining the same handler twice makes it
// run twice per event.
void Chain(TableEvent& slot, TableEvent mine) {
  TableEvent previous = std::move(slot);
  slot = [previous = std::move(previous), mine = std::move(mine)](MemTable& table) {
    if (previous) previous(table);
    mine(table);
  };
}

// Reads a field of the table's current row as text. A missing field, a closed table or an empty
// one gives an empty string instead of an error, so callers can read optional columns without
// checks.
std::string FieldText(const MemTable& table, std::string_view field) {
  const MemField* f = table.FindField(field);
  if (f == nullptr || !table.Active() || table.IsEmpty()) return {};
  return f->AsString();
}

// Uses the same guard as FieldText. A null value, or one that throws on conversion, also gives 0.
std::int64_t FieldInt(const MemTable& table, std::string_view field) {
  const MemField* f = table.FindField(field);
  if (f == nullptr || !table.Active() || table.IsEmpty() || f->IsNull()) return 0;
  try {
    return f->AsInteger();
  } catch (const std::exception&) {
    return 0;
  }
}

// Only a file named by an absolute path counts: a bare name must never find a
// file in the working folder.
bool IsExistingFile(const std::string& file) {
  if (file.empty()) return false;
  const fs::path path(file);
  std::error_code error;
  return path.is_absolute() && fs::is_regular_file(path, error);
}

// Joins without doubling the separator: "/opt/app" or "/opt/app/" with "X.datz" both give
// "/opt/app/X.datz". An empty folder gives the bare name, which IsExistingFile then rejects
// because it is not absolute.
std::string JoinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LinkUsedAsItIs(const std::string& text) {
  const std::string lower = AnsiLowerCase(text);
  return lower.find("http:") != std::string::npos || lower.find("https:") != std::string::npos ||
         lower.find("mailto:") != std::string::npos || lower.find("www.") != std::string::npos;
}

}  // namespace

// --- TdmSysEd ---

TdmSysEd::TdmSysEd()
    : body_(std::make_unique<SystemFileBody>()),
      events_(std::make_unique<SystemTableEvents>(body_->tables)),
      datCopy_(std::make_unique<MemTable>("taDatCopy")) {
  // Gives the spare copy Dat's field layout and opens it empty, so CopyDatTable can append rows to
  // it after each read.
  DefineSystemTable(SystemTableId::Dat, *datCopy_);
  datCopy_->Open();
}

TdmSysEd::~TdmSysEd() = default;

bool TdmSysEd::ReadDatzFile(const std::string& file, const TSysEdPlaces& places) {
  // Each read starts from a cleared table set, a zeroed header and a reset load state, so each
  // early return leaves nothing loaded, with loadError_ saying why.
  body_->Clear();
  header_.fill(0);
  loaded_ = false;
  events_->SetHasFileRecord(false);
  loadError_ = "The system file " + file + " was not read.";

  // Without injected options, the access test reports to the user, may ask whether to continue and
  // may end the program. Only a negative continueRun makes this method return false.
  TAccessTestOptions access;
  access.showReport = true;
  access.askToContinue = true;
  access.terminate = true;
  if (places.accessOptions != nullptr) access = *places.accessOptions;
  const TAccessTestResult test = TestWin7(file + "|r", access);
  if (!test.continueRun) return false;

  try {
    const KeyFile& keys = places.keys != nullptr ? *places.keys : ProgramKeys();
    std::string missing;
    const std::optional<PackKey> key = SystemFileKey(keys, &missing);
    // A key file that lacks the system data key is not an access failure. The method returns true
    // with Loaded() false, and the key file's message names what is missing.
    if (!key) {
      loadError_ = keys.NotConfiguredMessage("The system data", missing);
      return true;
    }
    const SystemFileReadResult result = ReadSystemFile(fs::path(file), *key, *body_);
    // The raw header is kept whenever the file exists, even when its body fails to load.
    if (result.exists) header_ = result.rawHeader;
    if (!result.loaded) {
      // Half a system file is worse than none: filters and links would point
      // at rows that are not there.
      body_->Clear();
      loadError_ = result.error;
      return true;
    }
    events_->SetHasFileRecord(true);
    // The file record's first byte, ahead of its GUID, numbers its web host.
    events_->SetFileRecordHost(body_->h[0]);
    const SysPathRecord path = GetSysPathRecord(body_->path);
    events_->SetSystemFolders(ProgramSystemFolders(path.luf, path.ruf));
    events_->SetClickLinkSettings(ClickLinkSettingsFrom(keys));
    // The events are attached again, the click and download links are rebuilt with the folders and
    // settings just set, and Jur's filter is applied again to the new rows.
    Rewire();
    events_->RefreshClickLinks(true);
    events_->RefreshProductDownloadLinks(true);
    MemTable& jur = Table(SystemTableId::Jur);
    if (jur.Active()) jur.Refilter();
    AfterRead();
    loaded_ = true;
    loadError_.clear();
  } catch (const std::exception& e) {
    LogError(std::string("TdmSysEd.ReadDatzFile: ") + e.what());
  }
  return true;
}

void TdmSysEd::Rewire() { events_->Attach(); }
void TdmSysEd::AfterRead() {}

// Scans the stored rows directly, so rows hidden by a filter count too. Because the maximum starts
// at 0, negative values never win: rows holding -5 and -2 give 0. Values 3, 7.5 and a null give 7,
// since the double is truncated.
std::int64_t TdmSysEd::TableMaxValue(MemTable& table, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) return 0;
  std::int64_t largest = 0;
  for (std::size_t row = 0; row < table.StoredRowCount(); ++row) {
    const MemValue& value = table.StoredValue(row, index);
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
      largest = std::max(largest, *whole);
    } else if (const auto* real = std::get_if<double>(&value)) {
      // The upper bound keeps the cast from double inside the int64 range, whose top is about
      // 9.22e18.
      if (*real > static_cast<double>(largest) && *real < 9.2e18) largest = static_cast<std::int64_t>(*real);
    }
  }
  return largest;
}

// Searching resumes after each inserted text, so a new text that contains the old one cannot loop
// forever: "aaa" with "a" to "aa" makes three replacements and gives "aaaaaa". Case folding covers
// ASCII letters only. An empty old text, or old and new texts that are equal, returns 0 and leaves
// the text untouched.
int TdmSysEd::ReplaceAllCount(std::string& text, std::string_view oldText, std::string_view newText,
                              bool ignoreCase) {
  if (oldText.empty() || oldText == newText) return 0;
  const auto same = [ignoreCase](char a, char b) {
    return ignoreCase ? LowerAscii(a) == LowerAscii(b) : a == b;
  };
  int count = 0;
  std::size_t from = 0;
  while (from + oldText.size() <= text.size()) {
    const auto hit = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                 oldText.begin(), oldText.end(), same);
    if (hit == text.end()) break;
    const auto at = static_cast<std::size_t>(hit - text.begin());
    text.replace(at, oldText.size(), newText);
    from = at + newText.size();
    ++count;
  }
  return count;
}

// Both outputs are cleared first, so a failed lookup leaves them empty. LocateSetting moves the
// Kev cursor to the found row, which FieldText then reads.
bool TdmSysEd::KeyValue(std::string_view key, std::string& value, std::string& memo) {
  value.clear();
  memo.clear();
  if (!events_->LocateSetting(key)) return false;
  const MemTable& kev = Table(SystemTableId::Kev);
  value = FieldText(kev, "sValue");
  memo = FieldText(kev, "sMemo");
  return true;
}

// Same as the text-key form, but the row is located by its integer key.
bool TdmSysEd::KeyValue(std::int32_t ukey, std::string& value, std::string& memo) {
  value.clear();
  memo.clear();
  if (!events_->LocateSettingByKey(ukey)) return false;
  const MemTable& kev = Table(SystemTableId::Kev);
  value = FieldText(kev, "sValue");
  memo = FieldText(kev, "sMemo");
  return true;
}

void TdmSysEd::DateFieldFormat(MemField& field, std::string_view labelPrefix) {
  SetDateFieldFormat(field, labelPrefix);
}

std::optional<std::string> TdmSysEd::TestMergeField(std::string_view name) {
  if (name == "test1" || name == "test2") return std::string("test1 value");
  return std::nullopt;
}

// --- TSysEdRun ---

TSysEdRun::TSysEdRun() = default;

// Frees the splash first, while the rest of the store still exists.
TSysEdRun::~TSysEdRun() {
  splash_.reset();
  if (g_store == this) g_store = nullptr;
}

// The record is copied, so AppIF() stays valid after the caller's record is gone. Its start-up
// call-back runs after CreateOpen returns, whether or not a file was loaded, because CreateOpen
// catches its own errors.
void TSysEdRun::CreateFromAppIF(int loadMode, const TAppIF& appIF, const TSysEdPlaces& places) {
  appIF_ = appIF;
  SetOwnAppCode(appIF.AppCode);
  primeLoc_ = appIF.PrimeLoc;
  CreateOpen(loadMode, appIF.PrimeLoc, ownAppCode_, appIF.SysFileOverride, places);
  if (appIF_.OnStartup) appIF_.OnStartup();
}

void TSysEdRun::CreateOpen(int loadMode, TLoc primeLocale, const std::string& appCode,
                           const std::string& file, const TSysEdPlaces& places) {
  places_ = places;
  // An empty program folder becomes the running program's folder, so ProgramFolderFile has a
  // folder to join.
  if (places_.programFolder.empty()) places_.programFolder = GetExeFolder();
  try {
    SetOwnAppCode(appCode);
    primeLoc_ = primeLocale;
    events_->SetAppCode(ownAppCode_);
    // The resolver works on the Prd and Csp tables. It must exist before WireStore, which attaches
    // its table events, and before Open selects a product through it.
    resolver_ = std::make_unique<TdmCsp>(&Table(SystemTableId::Prd), primeLocale, ownAppCode_,
                                         &Table(SystemTableId::Csp));
    events_->SetResolver(resolver_.get());
    events_->SetLocale(primeLocale);
    WireStore();
    Open(loadMode, file, ownAppCode_);
  } catch (const std::exception& e) {
    AddLog("TSysEdRun.CreateOpen");
    LogError(std::string("TSysEdRun.CreateOpen: ") + e.what());
  }
}

void TSysEdRun::WireStore() {
  // The guard keeps repeated calls from chaining the same handlers again, which would make them
  // run twice per event.
  if (wired_) return;
  wired_ = true;
  resolver_->AttachTableEvents();
  events_->Attach();
  MemTable& prd = Table(SystemTableId::Prd);
  // The resolver's own after-scroll was attached first; the row's app code
  // must be known before it, so this one runs ahead of the chain.
  TableEvent previous = std::move(prd.Events().AfterScroll);
  prd.Events().AfterScroll = [this, previous = std::move(previous)](MemTable& table) {
    currentAppCode_ = NormAppCode(FieldText(table, "AppCode"));
    if (resolver_) resolver_->SetAppCode(currentAppCode_);
    if (previous) previous(table);
  };
  // A Dat row posted with a blank Guid gets a fresh upper-case one, so each posted row carries an
  // identifier.
  Chain(Table(SystemTableId::Dat).Events().BeforePost, [](MemTable& dat) {
    MemField* guid = dat.FindField("Guid");
    if (guid != nullptr && Trim(guid->AsString()).empty()) guid->SetAsString(AnsiUpperCase(NewGuidStr()));
  });
}

// Runs only after a whole read. The resolver reloads from the new rows, and Ver returns to its
// previous row after the refresh when that bookmark is still valid.
void TSysEdRun::AfterRead() {
  if (resolver_) resolver_->Reload();
  MemTable& ver = Table(SystemTableId::Ver);
  if (ver.Active()) {
    const Bookmark at = ver.GetBookmark();
    ver.Refresh();
    if (at != kNoBookmark && ver.IsValidBookmark(at)) ver.GotoBookmark(at);
  }
  for (SystemTableId id : {SystemTableId::Prd, SystemTableId::Csp}) {
    MemTable& table = Table(id);
    if (table.Active()) table.Refresh();
  }
}

void TSysEdRun::Open(int loadMode, const std::string& file, const std::string& appCode) {
  // Load mode 0 means the mode is chosen here: 2 in development or on a developer machine, else 1.
  // Any other value is used as given, and only 2 sets designing.
  if (loadMode == 0) loadMode = (places_.development || RunningOnDevMachine()) ? 2 : 1;
  designing_ = loadMode == 2;
  if (resolver_) resolver_->SetOnlyDesigning(designing_);

  // The product is selected before the search because the initial and download folders come from
  // the current Prd row. After the read, it is selected again in the new tables.
  SelectProduct(appCode);
  std::string name = file;
  // A requested file is used only when it exists under an absolute path inside one of the two
  // allowed folders; otherwise the search picks one.
  if (!IsExistingFile(name) || !InSystemFileFolder(name)) name = FindDatzFile();
  fileName_ = name;

  if (IsExistingFile(name)) {
    try {
      AddLog("sysed.TSysEdRun.Open - exists " + name);
      // The repeat-read hook runs only on the second and later reads, since readBefore_ is set
      // just after each read.
      if (readBefore_ && onBeforeRepeatRead) onBeforeRepeatRead(*this);
      if (onBeforeRead) onBeforeRead(*this);
      AddLog("sysed.TSysEdRun.Open - about to read " + name);
      // The return value is not needed here: loaded_ and loadError_ carry the outcome.
      ReadDatzFile(name, places_);
      readBefore_ = true;
      CopyDatTable();
      if (onAfterRead) onAfterRead(*this);
      if (loaded_) AddLog("sysed.TSysEdRun.Open - Read ok " + name);
      AddLog("sysed.After load taPrd,recordcount=" + std::to_string(Table(SystemTableId::Prd).RecordCount()));
    } catch (const std::exception&) {
    }
  } else {
    AddLog("TSysEdRun.Open - NOT EXISTS " + name);
    loaded_ = false;
    loadError_ = "No system file was found in the program's folder or the download folder.";
  }
  // Exceptions from the hooks or the read are swallowed above, so the product and datz code are
  // still set here.
  SelectProduct(appCode);
  datzCode_ = GetDatzCode(AppCodeInUse());
}

void TSysEdRun::CopyDatTable() {
  MemTable& dat = Table(SystemTableId::Dat);
  // Closing and reopening empties the copy. Only as many fields as both tables have are copied, so
  // a difference in layout cannot index past either table.
  datCopy_->Close();
  datCopy_->Open();
  const int fields = std::min(dat.FieldCount(), datCopy_->FieldCount());
  datCopy_->BeginLoad();
  for (std::size_t row = 0; row < dat.StoredRowCount(); ++row) {
    std::vector<MemValue> values(static_cast<std::size_t>(fields));
    for (int f = 1; f < fields; ++f) values[static_cast<std::size_t>(f)] = dat.StoredValue(row, f);
    datCopy_->AppendRow(std::move(values));
  }
  datCopy_->EndLoad();
}

void TSysEdRun::SelectProduct(const std::string& appCode) {
  SetOwnAppCode(appCode);
  events_->SetAppCode(ownAppCode_);
  events_->SetCurrentProduct(ownAppCode_);
  // GoToCurrentProduct moves the Prd cursor. The app code is taken from that row only when a
  // product key was found; otherwise the current app code is left as it was.
  events_->GoToCurrentProduct(true);
  MemTable& prd = Table(SystemTableId::Prd);
  if (prd.Active() && !prd.IsEmpty() && events_->CurrentProductKey() != 0)
    SetCurrentAppCode(FieldText(prd, "AppCode"));
}

std::string TSysEdRun::GetDatzCode(const std::string& appCode) {
  std::string code;
  const MemTable& prd = Table(SystemTableId::Prd);
  // With a product row, its DatzCode field decides; without one, a fixed table maps known app
  // codes. An unlisted code, or an empty DatzCode, falls back to the app code in use, and then to
  // "APP" when that is empty too.
  if (prd.Active() && !prd.IsEmpty()) {
    code = NormKey(FieldText(prd, "DatzCode"));
  } else {
    const std::string app = NormAppCode(appCode);
    static const std::pair<const char*, const char*> kCodes[] = {
        {"K7T", "K7T"}, {"K7R", "K7R"},   {"K8T", "K8T"}, {"K8R", "K8R"}, {"K9R", "K9R"},
        {"KWN", "K9R"}, {"RJ4", "QOVRJ"}, {"ZQT", "ZQT"}, {"WJX", "WJX"}, {"HYF", "HYF"}};
    for (const auto& [from, to] : kCodes)
      if (app == from) code = to;
  }
  if (code.empty()) code = AppCodeInUse();
  if (code.empty()) code = "APP";
  return code;
}

bool TSysEdRun::InSystemFileFolder(const std::string& file) {
  std::error_code error;
  // weakly_canonical resolves "." and "..", and links in the parts that exist, so
  // "/opt/app/../app/X.datz" has the same folder as "/opt/app/X.datz". Only folders are compared,
  // not file names, and relative allowed paths are skipped.
  const auto folderOf = [&error](const fs::path& path) {
    return fs::weakly_canonical(path, error).parent_path().lexically_normal();
  };
  const fs::path folder = folderOf(file);
  if (error || folder.empty()) return false;
  for (const std::string& allowed : {ProgramFolderFile(), DownloadDatzPath()}) {
    if (!fs::path(allowed).is_absolute()) continue;
    const fs::path allowedFolder = folderOf(allowed);
    if (!error && allowedFolder == folder) return true;
  }
  return false;
}

std::string TSysEdRun::ProgramFolderFile() {
  return JoinFolder(places_.programFolder, GetDatzCode(ownAppCode_) + ".datz");
}

std::string TSysEdRun::InitialDatzPath() {
  const MemTable& prd = Table(SystemTableId::Prd);
  // Without a product row, the shipped file lies in the program folder. Otherwise the product's
  // initial folder is expanded through its tokens. When no file exists there but one exists in the
  // program folder, that one is used instead.
  if (!prd.Active() || prd.IsEmpty()) return ProgramFolderFile();
  const std::string folder =
      events_->ExpandStoreFolder(FieldText(prd, "SysInitialFolder"), 1, CspMode::Default);
  std::string path = JoinFolder(folder, GetDatzCode(AppCodeInUse()) + ".datz");
  if (!IsExistingFile(path) && IsExistingFile(ProgramFolderFile())) path = ProgramFolderFile();
  return path;
}

std::string TSysEdRun::DownloadDatzPath() {
  const MemTable& prd = Table(SystemTableId::Prd);
  std::string folder;
  if (prd.Active() && !prd.IsEmpty())
    folder = events_->ExpandStoreFolder(FieldText(prd, "SysDownloadToFolder"), 1, CspMode::Default);
  return JoinFolder(folder, GetDatzCode(ownAppCode_) + ".datz");
}

std::string TSysEdRun::FindDatzFile() {
  const std::string initial = InitialDatzPath();
  const std::string downloaded = DownloadDatzPath();
  if (IsExistingFile(initial) && IsExistingFile(downloaded)) {
    std::array<std::uint8_t, kSysFileHeaderSize> buffer{};
    ReadSysHeader(initial, buffer);
    ReadSysHeader(downloaded, buffer);
  }
  // ChooseSystemFile picks among the shipped, the downloaded and the program-folder paths.
  return ChooseSystemFile(initial, downloaded, ProgramFolderFile()).string();
}

// The code, locale and store are filled in even without a product row; texts and pictures need
// one. Texts are cut to 255 or 80 characters. The background's key comes from Prd and the other
// pictures' keys from Sys. A key that is not found gives empty bytes.
TadobesplashData10 TSysEdRun::SplashData() {
  TadobesplashData10 data;
  data.OwnAppCode = ownAppCode_;
  data.PrimeLoc = primeLoc_;
  data.Store = this;
  data.Mode = 0;
  const MemTable& prd = Table(SystemTableId::Prd);
  if (!prd.Active() || prd.IsEmpty()) return data;
  data.FormalName = CutChars(FieldText(prd, "FormalName"), 255);
  data.LongFormalName = CutChars(FieldText(prd, "LongFormalName"), 255);
  data.slnkHome = CutChars(FieldText(prd, "slnkHome"), 80);
  data.slnkVerHist = CutChars(FieldText(prd, "slnkVerHist"), 80);
  data.ExtClickLink = CutChars(FieldText(prd, "ExtClickLink"), 255);
  const std::int64_t splashBg = FieldInt(prd, "iSplashBg");
  const MemTable& sys = Table(SystemTableId::Sys);
  const std::int64_t whiteout = FieldInt(sys, "iWhiteout");
  const std::int64_t ovla = FieldInt(sys, "iOvla");
  const std::int64_t cslice = FieldInt(sys, "iCSlice");
  const std::int64_t about = FieldInt(sys, "iAbout");
  data.Whiteout = MakeBmpPicture(whiteout);
  data.Ovla = MakeBmpPicture(ovla);
  data.CSlice = MakeBmpPicture(cslice);
  data.About = MakeBmpPicture(about);
  data.SplashBg = MakeBmpPicture(splashBg);
  return data;
}

std::string TSysEdRun::MakeBmpPicture(std::int64_t key) {
  // The range check comes before the narrowing to int32, so a stored value outside that range is
  // treated as not found instead of wrapping. The message is shown only when IsPostProduction()
  // holds.
  if (key < INT32_MIN || key > INT32_MAX || !events_->LocateImage(static_cast<std::int32_t>(key))) {
    if (IsPostProduction())
      MsgError("iBmp " + std::to_string(key) + " not found in TSysEdRun.MakeBmpPicture");
    return {};
  }
  // LocateImage left the Bmp cursor on the found row, and that row is read here.
  const MemField* image = Table(SystemTableId::Bmp).FindField("Image");
  if (image == nullptr || image->IsNull()) return {};
  const MemBlob bytes = image->AsBlob();
  return std::string(bytes.begin(), bytes.end());
}

std::string TSysEdRun::ResolveLink(const std::string& text, const std::string& fallback) {
  std::string link;
  if (LinkUsedAsItIs(text)) {
    link = text;
  } else if (!Trim(text).empty() && events_->LocateLink(text)) {
    link = FieldText(Table(SystemTableId::Lnk), "Link");
  }
  // A link that trims to nothing, from either source, gives the fallback: a blank slnkFAQ, for
  // example, gives the maker's home page.
  return Trim(link).empty() ? fallback : link;
}

std::string TSysEdRun::ProductLink(int index) {
  const MemTable& prd = Table(SystemTableId::Prd);
  const auto field = [&prd](std::string_view name) { return FieldText(prd, name); };
  // Indexes 4 and 6 return the raw field with no lookup or fallback, so they may be empty. Any
  // index outside 1 to 6 gives the home page.
  switch (index) {
    case 1:
      return ResolveLink(field("Support_Email"), MakerSupportEmail());
    case 2:
      return ResolveLink(field("slnkFAQ"), MakerHomePage());
    case 3:
      return ResolveLink(field("slnkHome"), MakerHomePage());
    case 4:
      return field("ExtClickLink");
    case 5:
      return ResolveLink(field("slnkVerHist"), MakerHomePage());
    case 6:
      return field("ExtClickLinkIS");
    default:
      return MakerHomePage();
  }
}

// The Prd row under the cursor wins over the remembered code, so moving through products changes
// the answer without any setter call.
std::string TSysEdRun::CurrentAppCode() const {
  const MemTable& prd = Tables().Table(SystemTableId::Prd);
  if (prd.Active() && !prd.IsEmpty()) return NormAppCode(FieldText(prd, "AppCode"));
  return currentAppCode_;
}

void TSysEdRun::SetCurrentAppCode(std::string_view code) {
  currentAppCode_ = NormAppCode(code);
  if (resolver_) resolver_->SetAppCode(currentAppCode_);
}

std::string TSysEdRun::AppCodeInUse() const {
  std::string code = CurrentAppCode();
  // Falls back to the program's own code when no product supplies one.
  return code.empty() ? ownAppCode_ : code;
}

void TSysEdRun::SetOwnAppCode(std::string_view code) { ownAppCode_ = NormAppCode(code); }

std::string TSysEdRun::AppCodeTokenList() const {
  // Gives an empty list before CreateOpen has made the resolver.
  if (!resolver_) return {};
  return resolver_->GetMacroList(AppCodeInUse(), TLoc::loUninit, false, CspMode::Default) +
         events_->SystemFolderTokens();
}

std::string TSysEdRun::ProductIniPath() {
  const MemTable& prd = Table(SystemTableId::Prd);
  if (!prd.Active() || prd.IsEmpty()) return {};
  const std::string path = events_->ExpandStoreFolder(FieldText(prd, "ProductIniName"), 0, CspMode::Default);
  // A token left unresolved must not make a folder under the working folder.
  if (!path.empty() && path.front() == '/' && path.find('<') == std::string::npos) ForceFileFolder(path);
  return path;
}

std::string TSysEdRun::MakerHomePage() { return "https://www.example.com/brenmor"; }
std::string TSysEdRun::MakerSupportEmail() { return "mailto:support@example.com"; }

TStoreSplash* TSysEdRun::Splash() {
  // The splash is made lazily, at most once per store. With a splash already made, after
  // FreeSplash, or without a factory, this returns what exists, possibly null. The data is
  // remembered before the factory runs, so the About box has it even when making the window
  // throws.
  if (splash_ || splashFreed_ || !splashFactory_) return splash_.get();
  try {
    remembered_ = SplashData();
    splash_ = splashFactory_(*this);
  } catch (const std::exception& e) {
    LogError(std::string("TSysEdRun.Splash: ") + e.what());
    splash_.reset();
  }
  return splash_.get();
}

void TSysEdRun::FreeSplash() {
  splash_.reset();
  splashFreed_ = true;
}

void TSysEdRun::AddLog(std::string text) {
  // Each line goes both to the common log and to the in-memory list that Log() returns.
  LogLine(text);
  log_.push_back(std::move(text));
}

bool StartSysEdRun(std::unique_ptr<TSysEdRun>& store, int options, const TAppIF& appIF,
                   const std::function<void(TSysEdRun&)>& callback, const TSysEdPlaces& places) {
  (void)options;  // no option changes how this program's store is made
  // Freeing the previous store first lets its destructor clear g_store, so SysEdRun() is null
  // until the new store is in place.
  store.reset();
  auto made = std::make_unique<TSysEdRun>();
  made->CreateFromAppIF(1, appIF, places);  // a throw frees the half-made store with `made`
  store = std::move(made);
  // The global is set only after the caller's pointer owns the store.
  g_store = store.get();
  if (callback) callback(*store);
  return true;
}

TSysEdRun* SysEdRun() { return g_store; }

}  // namespace zqt
