#include "app/sysfile/SystemTableEvents.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <variant>

#include "app/sysfile/PackageFileName.h"
#include "common/dates/Dates.h"
#include "common/files/PathMacros.h"
#include "common/files/PathTexts.h"
#include "common/files/Paths.h"
#include "common/table/DataSetPos.h"
#include "common/table/MemTable.h"
#include "common/table/TableKeys.h"
#include "common/text/Digests.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {

std::string Norm(std::string_view text) { return AnsiUpperCase(Trim(text)); }

// Sets a value guard for the length of a scope, clearing it however the
// scope ends.
class GuardSet {
 public:
  explicit GuardSet(bool& flag) : flag_(flag), was_(flag) { flag = true; }
  ~GuardSet() { flag_ = was_; }
  GuardSet(const GuardSet&) = delete;
  GuardSet& operator=(const GuardSet&) = delete;

 private:
  bool& flag_;
  bool was_;
};

std::int64_t Int(const MemTable& table, std::string_view field) {
  return table.FieldByName(field).AsInteger();
}
std::string Text(const MemTable& table, std::string_view field) {
  return table.FieldByName(field).AsString();
}

// Field writes of the editing side pass over fields a table lacks.
void SetText(MemTable& table, std::string_view field, const std::string& value) {
  if (MemField* f = table.FindField(field)) f->SetAsString(value);
}
void SetInt(MemTable& table, std::string_view field, std::int64_t value) {
  if (MemField* f = table.FindField(field)) f->SetAsInteger(value);
}
void SetFlag(MemTable& table, std::string_view field, bool value) {
  MemField* f = table.FindField(field);
  if (!f) return;
  if (f->Kind() == FieldKind::Boolean)
    f->SetAsBoolean(value);
  else
    f->SetAsInteger(value ? 1 : 0);
}
void SetDate(MemTable& table, std::string_view field, double value) {
  if (MemField* f = table.FindField(field)) f->SetAsDateTime(value);
}
bool IsEmptyField(const MemTable& table, std::string_view field) {
  const MemField* f = table.FindField(field);
  return f && Trim(f->AsString()).empty();
}

// A calculated field that fails is left empty.
void Calc(MemTable& table, std::string_view field, const std::function<std::string()>& value) {
  MemField* f = table.FindField(field);
  if (!f) return;
  try {
    f->SetAsString(value());
  } catch (const std::exception&) {
    try {
      f->Clear();
    } catch (const std::exception&) {
    }
  }
}

void Chain(TableEvent& slot, TableEvent mine) {
  TableEvent previous = std::move(slot);
  slot = [previous = std::move(previous), mine = std::move(mine)](MemTable& table) {
    mine(table);
    if (previous) previous(table);
  };
}

// The largest key of every row, those the filter hides included (a key
// taken from the rows in view could repeat a hidden row's), from 0.
std::int64_t LargestKey(const MemTable& table, std::string_view keyField) {
  const int field = table.FieldIndex(keyField);
  std::int64_t largest = 0;
  for (std::size_t row = 0; row < table.StoredRowCount(); ++row)
    if (const auto* key = std::get_if<std::int64_t>(&table.StoredValue(row, field)))
      largest = std::max(largest, *key);
  return largest;
}

// The key guard: before an insert the table remembers the largest key, and
// the new row takes the next one.
void AttachKeyGuard(MemTable& table, std::string keyField) {
  if (table.FindField(keyField) == nullptr) return;
  Chain(table.Events().BeforeInsert, [keyField](MemTable& t) { t.SetTag(-LargestKey(t, keyField)); });
  Chain(table.Events().OnNewRecord, [keyField](MemTable& t) {
    if (t.Tag() > 0) return;
    t.FieldByName(keyField).SetAsInteger(-t.Tag() + 1);
    t.SetTag(0);
  });
}

// Chained after the key guard so that the key is there.
void OnNewRow(MemTable& table, TableEvent handler) {
  TableEvent previous = std::move(table.Events().OnNewRecord);
  table.Events().OnNewRecord = [previous = std::move(previous), handler = std::move(handler)](MemTable& t) {
    if (previous) previous(t);
    handler(t);
  };
}

bool RowFailureAccepted(SystemTableId id) {
  switch (id) {
    case SystemTableId::Bld:
    case SystemTableId::Ini:
    case SystemTableId::Fil:
    case SystemTableId::Rat:
      return false;
    default:
      return true;
  }
}

}  // namespace

SystemFolders ProgramSystemFolders(const std::string& luf, const std::string& ruf) {
  SystemFolders folders;
  folders.luf = luf;
  folders.ruf = ruf;
  folders.appDataVuk = "Brenmor/VUK";
  folders.userVuk = GetUserVukFolder();
  folders.userVukCommon = GetUserVukCommonFolder();
  const std::string temp = GetWinTempFolder();
  folders.winTemp = temp.empty() ? temp : TidyPathNoSlash(temp);
  folders.exeDir = GetExeFolder();
  folders.exeDirUp = folders.exeDir.empty() ? std::string() : ExtractFolder(folders.exeDir);
  if (folders.exeDirUp == "/") folders.exeDirUp.clear();
  return folders;
}

SystemTableEvents::SystemTableEvents(SystemTableSet& tables, TdmCsp* resolver)
    : tables_(tables), resolver_(resolver) {}

void SystemTableEvents::SetLocale(TLoc locale) {
  locale_ = locale;
  country2_ = AnsiUpperCase(LocCountryCode(locale, 2));
  country3_ = AnsiUpperCase(LocCountryCode(locale, 3));
  if (onLocaleChanged) onLocaleChanged(locale);
  if (resolver_) resolver_->SetPrimeLocale(locale);
}

void SystemTableEvents::SetAppCode(std::string_view appCode) { appCode_ = Norm(appCode); }

// --- Wiring ---

void SystemTableEvents::Attach() {
  if (attached_) return;
  attached_ = true;
  AttachFilters();
  AttachCalculations();
  AttachDefaults();
  AttachMasterChanges();
}

void SystemTableEvents::AttachFilters() {
  using Id = SystemTableId;
  for (Id id :
       {Id::Pkg, Id::Bat, Id::Inr, Id::Tip, Id::Tod, Id::Csp, Id::Bld, Id::Ini, Id::Fil, Id::Dat, Id::Rat}) {
    MemTable& table = T(id);
    table.SetOnFilterRecord([this, id](MemTable& t) { return AcceptRow(id, t); });
    // The store shows the rate series of every jurisdiction until one is chosen.
    if (id != Id::Dat) table.SetFiltered(true);
  }
  tables_.Fwz().SetOnFilterRecord([this](MemTable& t) { return AcceptWizardPage(t); });
}

bool SystemTableEvents::AcceptWizardPage(MemTable& fwz) {
  try {
    return Int(fwz, "FrmUkey") == Int(tables_.Frm(), "Ukey");
  } catch (const std::exception&) {
    return false;
  }
}

bool SystemTableEvents::AcceptRow(SystemTableId id, MemTable& table) {
  if (!hasFileRecord_) return true;
  using Id = SystemTableId;
  try {
    switch (id) {
      case Id::Pkg:
      case Id::Csp:
        return Int(table, "iMaster") == Int(T(Id::Prd), "UKey");
      case Id::Bat:
      case Id::Inr:
      case Id::Tip:
        return Int(table, "iPrdUkey") == Int(T(Id::Prd), "UKey");
      case Id::Tod:
        return Norm(Text(table, "AppCode")) == Norm(Text(T(Id::Prd), "AppCode"));
      case Id::Bld:
      case Id::Ini:
      case Id::Fil:
        return Int(table, "Master") == Int(T(Id::Pkg), "Ukey");
      case Id::Dat:
        if (T(Id::Jur).FieldCount() <= 1) return true;
        return Int(table, "Master") == Int(T(Id::Jur), "Ukey");
      case Id::Rat:
        return T(Id::Dat).RecordCount() > 0 && Int(table, "Master") == Int(T(Id::Dat), "Ident");
      default:
        return true;
    }
  } catch (const std::exception&) {
    return RowFailureAccepted(id);
  }
}

void SystemTableEvents::AttachCalculations() {
  using Id = SystemTableId;
  auto attach = [](MemTable& table, TableEvent handler) {
    TableEvent calc = std::move(table.Events().OnCalcFields);
    Chain(calc, std::move(handler));
    table.SetOnCalcFields(std::move(calc));
  };
  attach(T(Id::Prd), [this](MemTable& t) { CalcProduct(t); });
  attach(T(Id::Pkg), [this](MemTable& t) { CalcPackage(t); });
  attach(T(Id::Fil), [this](MemTable& t) { CalcFile(t); });
}

void SystemTableEvents::CalcProduct(MemTable& prd) {
  if (guards_.prd) return;
  GuardSet guard(guards_.prd);
  Calc(prd, "Menu", [&] { return ExpandSysTokens(Text(prd, "Name")); });
  Calc(prd, "ExtClickLink", [&] { return ClickLink(Int(prd, "iUrlDownloadLnk"), false); });
  Calc(prd, "ExtClickLinkIS", [&] { return ClickLink(Int(prd, "iUrlDownloadLnkIS"), false); });
  Calc(prd, "UrlDownload", [&] { return ClickLink(Int(prd, "iUrlDownloadLnk"), true); });
  Calc(prd, "UrlDownloadIS", [&] { return ClickLink(Int(prd, "iUrlDownloadLnkIS"), true); });
  const std::string size = Trim(Text(prd, "InstallSize"));
  double bytes = 0;
  const bool number = !size.empty() && fieldvalue::ParseDouble(size, bytes) && std::isfinite(bytes);
  Calc(prd, "InstallSizeKb", [&]() -> std::string {
    if (!number) return std::string();
    return std::to_string(static_cast<std::int64_t>(std::trunc(bytes / 1024)));
  });
  Calc(prd, "InstallSizeMb", [&]() -> std::string {
    if (!number) return std::string();
    return FloatToStrCut(2, bytes / 1048576);
  });
}

void SystemTableEvents::CalcPackage(MemTable& pkg) {
  if (guards_.pkg) return;
  GuardSet guard(guards_.pkg);
  const auto name = [&pkg](bool full) {
    return PackageFileName(Text(pkg, "Master"), Text(pkg, "Code"), Int(pkg, "BuildNo"), full, full);
  };
  Calc(pkg, "PkgCode", [&] { return name(false); });
  Calc(pkg, "PkgCodeBuild", [&] { return name(true); });
  Calc(pkg, "PINFile", [&] {
    const auto loc = static_cast<TLoc>(std::clamp<std::int64_t>(Int(pkg, "iPrimeLoc"), 0, 255));
    return ExpandFolder(Text(pkg, "PIN") + "/" + name(true), -1, false, CspMode::Default, loc, appCode_);
  });
}

void SystemTableEvents::CalcFile(MemTable& fil) {
  if (guards_.fil) return;
  GuardSet guard(guards_.fil);
  Calc(fil, "Runpath", [&] { return ExpandWithAppMacros(Text(fil, "Filename")); });
}

void SystemTableEvents::NewRowFromProduct(MemTable& table, bool withMaster) {
  const MemTable& prd = T(SystemTableId::Prd);
  SetText(table, "AppCode", Text(prd, "AppCode"));
  if (withMaster) {
    SetText(table, "Master", Text(prd, "AppCode"));
    SetInt(table, "iMaster", Int(prd, "UKey"));
  } else {
    SetInt(table, "iPrdUkey", Int(prd, "UKey"));
  }
}

void SystemTableEvents::AttachDefaults() {
  using Id = SystemTableId;
  for (Id id : {Id::Prd, Id::Pkg, Id::Kev, Id::Bmp, Id::Bat, Id::Inr, Id::Csp, Id::Tip, Id::Tod, Id::Lnk,
                Id::Prl, Id::Bld, Id::Ini, Id::Fil, Id::Ver, Id::Jur})
    AttachKeyGuard(T(id), "Ukey");
  AttachKeyGuard(T(Id::Clk), "id");
  AttachKeyGuard(tables_.Frm(), "Ukey");
  AttachKeyGuard(T(Id::Dat), "Ident");

  OnNewRow(T(Id::Prd), [](MemTable& t) {
    SetInt(t, "iPrimeLoc", 0);
    SetInt(t, "UpdatingChoice", 1);
    for (const char* flag : {"SysEdMirrorInclDat", "SysEdMirrorInclCpi", "SysEdMirrorInclDatBlob",
                             "SysEdMirrorInclFil", "SysEdMirrorAggressive"})
      SetFlag(t, flag, false);
    SetFlag(t, "Pub", true);
    SetText(t, "WebHelpIndex", "<HLP>/index.html");
    SetText(t, "WebHelpIndexUrl", "%appWEB%/index.html");
  });
  Chain(T(Id::Prd).Events().BeforePost, [](MemTable& t) {
    const std::string code = Text(t, "AppCode");
    if (IsEmptyField(t, "AppWebFolder")) SetText(t, "AppWebFolder", "<RUF>" + code);
    if (IsEmptyField(t, "SysInitialFolder")) SetText(t, "SysInitialFolder", "<BIN>");
    if (IsEmptyField(t, "SysDownloadToFolder")) SetText(t, "SysDownloadToFolder", "<APPDATP>" + code);
  });

  OnNewRow(T(Id::Pkg), [this](MemTable& t) {
    SetFlag(t, "Active", true);
    SetInt(t, "iPrimeLoc", 0);
    SetInt(t, "MaxInstances", 3);
    SetText(t, "PropogateTo", "<PIN>");
    SetText(t, "PIN", "<PIN>");
    SetText(t, "WebFolder", "");
    SetText(t, "DownloadTo", "<APPDATP>");
    NewRowFromProduct(t, true);
  });
  Chain(T(Id::Pkg).Events().BeforePost, [](MemTable& t) {
    if (IsEmptyField(t, "Sort")) SetText(t, "Sort", "20-" + Text(t, "Code"));
  });

  OnNewRow(T(Id::Csp), [this](MemTable& t) {
    SetInt(t, "iRelPath", 0);
    SetInt(t, "iDevRelPath", 0);
    SetInt(t, "CspType", 0);
    SetText(t, "ChildPath", "");
    SetText(t, "DevChildPath", "");
    NewRowFromProduct(t, true);
  });
  OnNewRow(T(Id::Tip), [this](MemTable& t) {
    SetFlag(t, "Skip", false);
    SetInt(t, "Sort", 100);
    NewRowFromProduct(t, false);
  });
  OnNewRow(T(Id::Tod), [this](MemTable& t) {
    SetInt(t, "Priority", 2);
    SetInt(t, "HelpContext", 0);
    SetInt(t, "Status", 0);
    SetFlag(t, "flgBlockUpdates", false);
    SetText(t, "AppCode", Text(T(SystemTableId::Prd), "AppCode"));
  });
  OnNewRow(T(Id::Bat), [this](MemTable& t) { NewRowFromProduct(t, false); });
  OnNewRow(T(Id::Inr), [this](MemTable& t) {
    NewRowFromProduct(t, false);
    SetFlag(t, "Active", true);
    SetInt(t, "Nth", 1);
  });
  OnNewRow(T(Id::Dlc), [](MemTable& t) {
    SetFlag(t, "bMatchCase", false);
    SetFlag(t, "Use", true);
    SetInt(t, "Sort", 100);
  });
  OnNewRow(T(Id::Lnk), [](MemTable& t) {
    for (const char* flag : {"Active", "bFam", "bLit", "bSup", "bGen", "bPi", "bHome", "bBar", "IsDefault"})
      SetFlag(t, flag, true);
  });
  OnNewRow(T(Id::Jur), [](MemTable& t) { SetInt(t, "Ident", Int(t, "Ukey")); });
  OnNewRow(T(Id::Dat), [this](MemTable& t) {
    SetInt(t, "Ukey", Int(t, "Ident"));
    SetInt(t, "Master", Int(T(SystemTableId::Jur), "Ukey"));
    SetInt(t, "Pub", -1);
    SetInt(t, "DataType", 0);
    SetInt(t, "SameAs", 0);
    for (const char* lock : {"LockRvw", "LockInt", "LockCom"}) SetInt(t, lock, 1);
    SetText(t, "Guid", NewGuidStr());
    SetInt(t, "Min", 0);
    SetInt(t, "Max", 0);
  });
  OnNewRow(T(Id::Rat), [this](MemTable& t) { SetInt(t, "Master", Int(T(SystemTableId::Dat), "Ident")); });
  OnNewRow(T(Id::Bld), [this](MemTable& t) {
    const MemTable& pkg = T(SystemTableId::Pkg);
    const std::int64_t build = Int(t, "Ukey");
    SetInt(t, "BuildNo", build);
    SetFlag(t, "Active", true);
    SetFlag(t, "Critical", false);
    SetText(t, "Menu", "");
    SetText(t, "MinExe", Text(pkg, "Menu"));
    const std::string name = PackageFileName(Text(pkg, "Master"), Text(pkg, "Code"), build, true, true);
    SetText(t, "PkgName", name);
    SetText(t, "URL", "<RUF>" + name);
    SetDate(t, "Date", Today());
    SetInt(t, "Master", Int(pkg, "Ukey"));
    SetText(t, "AppCode", Text(pkg, "AppCode"));
  });
  Chain(T(Id::Bld).Events().BeforePost, [](MemTable& t) {
    if (MemField* date = t.FindField("Date"); date && !date->IsNull())
      SetDate(t, "RevDate", -date->AsDateTime());
  });
  OnNewRow(T(Id::Ini), [this](MemTable& t) {
    const MemTable& pkg = T(SystemTableId::Pkg);
    SetFlag(t, "Active", true);
    SetFlag(t, "Sub", true);
    for (const char* field : {"Filespec", "csvExclude", "Shortcut"}) SetText(t, field, "");
    SetInt(t, "iMode", 0);
    SetInt(t, "iDialect", 0);
    SetInt(t, "Sort", t.RecordCount() * 10 + 10);
    SetDate(t, "DFrom", SafeEncodeDate(1980, 1, 1));
    SetDate(t, "DTo", SafeEncodeDate(2099, 12, 30));
    SetInt(t, "Master", Int(pkg, "Ukey"));
    SetText(t, "AppCode", Text(pkg, "AppCode"));
  });
  OnNewRow(T(Id::Fpa), [this](MemTable& t) {
    if (hasFileRecord_) SetInt(t, "iHost", fileRecordHost_);
  });
  OnNewRow(tables_.Frm(), [](MemTable& t) { SetInt(t, "iFormType", 1); });
  OnNewRow(tables_.Fwz(), [this](MemTable& t) { SetInt(t, "FrmUkey", Int(tables_.Frm(), "Ukey")); });
  OnNewRow(T(Id::Fil), [this](MemTable& t) {
    const MemTable& pkg = T(SystemTableId::Pkg);
    SetFlag(t, "Excluded", false);
    SetFlag(t, "Expanded", false);
    SetInt(t, "Master", Int(pkg, "Ukey"));
    SetText(t, "AppCode", Text(pkg, "AppCode"));
  });

  for (Id id : {Id::Ver, Id::Bld, Id::Lnk, Id::Prd, Id::Jur, Id::Dat})
    Chain(T(id).Events().AfterPost, [this](MemTable&) {
      modified_ = 1;
      if (onDataChanged) onDataChanged(1);
    });
}

void SystemTableEvents::AttachMasterChanges() {
  using Id = SystemTableId;
  const auto refilter = [this](std::initializer_list<Id> ids) {
    for (Id id : ids)
      if (T(id).Active() && !T(id).IsLoading()) T(id).Refilter();
  };
  Chain(T(Id::Prd).Events().AfterScroll, [this, refilter](MemTable& prd) {
    if (prd.IsLoading() || T(Id::Pkg).IsLoading()) return;
    refilter({Id::Pkg, Id::Bat, Id::Inr, Id::Csp, Id::Tip, Id::Tod});
  });
  Chain(T(Id::Pkg).Events().AfterScroll, [refilter](MemTable&) { refilter({Id::Bld, Id::Ini, Id::Fil}); });
  Chain(T(Id::Jur).Events().AfterScroll, [refilter](MemTable&) { refilter({Id::Dat}); });
  Chain(T(Id::Dat).Events().AfterScroll, [refilter](MemTable&) { refilter({Id::Rat}); });
  Chain(tables_.Frm().Events().AfterScroll, [this](MemTable&) {
    MemTable& fwz = tables_.Fwz();
    if (!fwz.Active() || fwz.IsLoading()) return;
    if (fwz.Filtered())
      fwz.Refilter();
    else
      fwz.SetFiltered(true);
  });
}

// --- Products ---

std::int32_t SystemTableEvents::FindProductKey(std::string_view appCode) {
  MemTable& prd = T(SystemTableId::Prd);
  if (!prd.Active() || prd.IsEmpty() || !prd.FindField("AppCode")) return 0;
  const std::string wanted = Norm(appCode);
  const Bookmark start = prd.GetBookmark();
  const auto matches = [&] { return Norm(Text(prd, "AppCode")) == wanted; };
  if (!matches()) {
    prd.First();
    while (!prd.Eof() && !matches()) prd.Next();
  }
  const bool found = !prd.Eof() || matches();
  const std::int32_t key = found ? static_cast<std::int32_t>(Int(prd, "UKey")) : 0;
  if (prd.GetBookmark() != start) {
    PushDataSetPos(&prd);
    prd.Refilter();
    prd.Refresh();
    RestoreDataSetPos(&prd);
  }
  return key;
}

void SystemTableEvents::GoToCurrentProduct(bool refilter) {
  MemTable& prd = T(SystemTableId::Prd);
  if (!prd.Active() || prd.IsEmpty()) return;
  prd.First();
  while (!prd.Eof() && Int(prd, "UKey") != currentProductKey_) prd.Next();
  if (refilter) {
    PushDataSetPos(&prd);
    prd.Refilter();
    prd.Refresh();
    RestoreDataSetPos(&prd);
  }
}

const MemField* SystemTableEvents::PrdField(std::string_view name) const {
  return T(SystemTableId::Prd).FindField(name);
}

std::string SystemTableEvents::PrdFieldText(std::string_view name) const {
  const MemField* field = PrdField(name);
  return field ? field->AsString() : std::string();
}

// --- Lookups ---

bool SystemTableEvents::LocateLink(std::string_view key) {
  try {
    return LocateLowerText(&T(SystemTableId::Lnk), "sKey", AnsiLowerCase(key));
  } catch (const std::exception&) {
    return false;
  }
}

bool SystemTableEvents::LocateSetting(std::string_view key) {
  try {
    return LocateLowerText(&T(SystemTableId::Kev), "sKey", AnsiLowerCase(key));
  } catch (const std::exception&) {
    return false;
  }
}

bool SystemTableEvents::LocateSettingByKey(std::int32_t number) {
  return LocateIntValue(&T(SystemTableId::Kev), "Ukey", number);
}

bool SystemTableEvents::LocateImage(std::int32_t number) {
  return LocateIntValue(&T(SystemTableId::Bmp), "Ukey", number);
}

// --- Folder texts ---

std::vector<FolderToken> SystemTableEvents::SystemFolderTokenList() const {
  return {{"<LUF>", folders_.luf},
          {"<RUF>", folders_.ruf},
          {"<APPDATA_VUK_FOLDER>", folders_.appDataVuk},
          {"<APPDATA>", folders_.userVuk},
          {"<APPDATACOM>", folders_.userVukCommon},
          {"<WINTEMP>", folders_.winTemp},
          {"<EXEDIR>", folders_.exeDir},
          {"<EXEDIR-1>", folders_.exeDirUp}};
}

std::string SystemTableEvents::SystemFolderTokens() const {
  std::string list;
  for (const auto& [token, folder] : SystemFolderTokenList()) list += ";" + MacroListItem(token, folder);
  return list;
}

std::string SystemTableEvents::ExpandFolder(const std::string& text, int tidy, bool onePerLine, CspMode mode,
                                            TLoc locale, std::string_view appCode) const {
  if (!resolver_) return text;
  const std::string list = resolver_->GetMacroList(appCode, locale, onePerLine, mode) + SystemFolderTokens();
  std::string result = ExpandPathMacros(list, text);
  if (tidy < 0)
    result = TidyPathNoSlash(result);
  else if (tidy > 0)
    result = TidyPathSlash(result);
  if (result == "/") result.clear();
  return result;
}

std::string SystemTableEvents::ExpandStoreFolder(const std::string& text, int tidy, CspMode mode) const {
  return ExpandFolder(text, tidy, false, mode, locale_, appCode_);
}

std::string SystemTableEvents::ExpandWithAppMacros(const std::string& text) const {
  if (!resolver_) return ExpandPathMacros(SystemFolderTokens(), text);
  return ExpandPathMacros(resolver_->GetAppMacroList() + SystemFolderTokens(), text);
}

// --- Merge fields and links ---

std::string SystemTableEvents::ExpandSysTokens(const std::string& text) const {
  MergeFieldSources sources;
  sources.prd = &T(SystemTableId::Prd);
  sources.pkg = &T(SystemTableId::Pkg);
  sources.tok = &T(SystemTableId::Tok);
  sources.hasFileRecord = hasFileRecord_;
  sources.productFieldsBusy = guards_.prd || guards_.prdTokens;
  sources.folderTokens = SystemFolderTokenList();
  sources.expandFolder = [this](const std::string& t) { return ExpandStoreFolder(t, 0, CspMode::Default); };
  return zqt::ExpandSysTokens(text, sources);
}

std::string SystemTableEvents::ClickLink(std::int64_t number, bool internal) const {
  return zqt::ClickLink(T(SystemTableId::Clk), T(SystemTableId::Lnk), number, internal, linkSettings_);
}

void SystemTableEvents::RefreshClickLinks(bool allRows) {
  zqt::RefreshClickLinks(T(SystemTableId::Clk), T(SystemTableId::Lnk), linkSettings_, allRows);
}

void SystemTableEvents::RefreshProductDownloadLinks(bool allRows) {
  GuardSet calc(guards_.prd);
  GuardSet tokens(guards_.prdTokens);
  zqt::RefreshProductDownloadLinks(T(SystemTableId::Prd), T(SystemTableId::Clk), T(SystemTableId::Lnk),
                                   linkSettings_, allRows);
}

SysUpdateInfoServices SystemTableEvents::UpdateInfoServices() const {
  SysUpdateInfoServices services;
  services.expand = [this](std::string_view text) { return ExpandSysTokens(std::string(text)); };
  services.clickLink = [this](std::int64_t number) { return ClickLink(number, false); };
  return services;
}

}  // namespace zqt
