// The behaviour of the system tables: what the system data store attaches to
// the tables it reads from the system file. Filters show the rows of the
// current product, package, jurisdiction or rate series; calculated fields
// give the product's menu text, links and install sizes, the package's file
// names and the embedded files' run paths; new rows get their defaults and
// keys (the editing side, which this program itself never uses); and the
// store's text services expand merge fields, folder tokens and click links.
//
// A calculated field or a filter that fails is caught where it happens: the
// field is left empty, and the row is shown by the filters that accept on
// failure and hidden by the others. Nothing here throws into a table's
// caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sysfile/LinkBuilder.h"
#include "app/sysfile/MergeFields.h"
#include "app/sysfile/SystemFile.h"
#include "app/sysfile/SystemTables.h"
#include "common/jurisdiction/Loc.h"
#include "common/shortcuts/TdmCsp.h"

namespace zqt {

// The folders behind the system folder tokens, settled once by the store;
// an empty folder leaves its token in the text.
struct SystemFolders {
  std::string luf;            // the Path record's LUF
  std::string ruf;            // the Path record's RUF
  std::string appDataVuk;     // the maker's folder name under the user's data ("Brenmor/VUK")
  std::string userVuk;        // GetUserVukFolder
  std::string userVukCommon;  // GetUserVukCommonFolder
  std::string winTemp;        // GetWinTempFolder, without its trailing '/'
  std::string exeDir;         // GetExeFolder
  std::string exeDirUp;       // the folder above it
};

// The program's folders from the folder getters, with the two Path-record texts.
SystemFolders ProgramSystemFolders(const std::string& luf, const std::string& ruf);

// Re-entry guards of the calculations, cleared in every case.
struct SystemTableGuards {
  bool prd = false;
  bool pkg = false;
  bool fil = false;
  bool tip = false;
  bool tod = false;
  bool csp = false;
  bool prdTokens = false;  // the "%prd" fields of ExpandSysTokens
};

class SystemTableEvents {
 public:
  // The tables are not owned; nor is the resolver (it may be null or set later).
  explicit SystemTableEvents(SystemTableSet& tables, TdmCsp* resolver = nullptr);
  SystemTableEvents(const SystemTableEvents&) = delete;
  SystemTableEvents& operator=(const SystemTableEvents&) = delete;

  // --- The store's values. ---
  // Keeps the locale and its country codes, passes it to the resolver and
  // tells the locale-changed call-back.
  void SetLocale(TLoc locale);
  TLoc Locale() const { return locale_; }
  const std::string& CountryCode2() const { return country2_; }
  const std::string& CountryCode3() const { return country3_; }
  // Trimmed and upper-cased.
  void SetAppCode(std::string_view appCode);
  const std::string& AppCode() const { return appCode_; }
  std::int32_t CurrentProductKey() const { return currentProductKey_; }
  void SetResolver(TdmCsp* resolver) { resolver_ = resolver; }
  TdmCsp* Resolver() const { return resolver_; }
  // True once the store has read a system file: until then filters accept
  // every row and merge fields stay as they are.
  void SetHasFileRecord(bool has) { hasFileRecord_ = has; }
  bool HasFileRecord() const { return hasFileRecord_; }
  // The web host number the file record names; a new Fpa row takes it while
  // the store holds a file record.
  void SetFileRecordHost(std::int32_t host) { fileRecordHost_ = host; }
  std::int32_t FileRecordHost() const { return fileRecordHost_; }
  void SetSystemFolders(SystemFolders folders) { folders_ = std::move(folders); }
  const SystemFolders& Folders() const { return folders_; }
  void SetClickLinkSettings(ClickLinkSettings settings) { linkSettings_ = std::move(settings); }
  const ClickLinkSettings& LinkSettings() const { return linkSettings_; }
  SystemTableGuards& Guards() { return guards_; }
  // The editing side's change flag.
  int Modified() const { return modified_; }

  std::function<void(TLoc)> onLocaleChanged;
  std::function<void(int)> onDataChanged;

  // --- Wiring. ---
  // Filters (switched on for the tables the store filters), calculated
  // fields, new-row defaults and key guards, before-post rules, the master
  // tables' changes and the change flag. Events already set are kept and run
  // after these. Attached once: a second call changes nothing.
  void Attach();

  // --- Products. ---
  // The Ukey of the Prd row whose AppCode equals the text (the current row
  // first, then from the first); 0 when none. Prd is left on the row found.
  std::int32_t FindProductKey(std::string_view appCode);
  void SetCurrentProduct(std::string_view appCode) { currentProductKey_ = FindProductKey(appCode); }
  // Moves Prd to the current product's row; with refilter, re-applies its
  // filter staying on that row.
  void GoToCurrentProduct(bool refilter);
  std::int32_t ProductKeyOfStore() { return FindProductKey(appCode_); }
  // The Prd field of the current row; null when there is none of that name.
  const MemField* PrdField(std::string_view name) const;
  std::string PrdFieldText(std::string_view name) const;

  // --- Lookups: each positions its table and is true when found. ---
  bool LocateLink(std::string_view key);
  bool LocateSetting(std::string_view key);
  bool LocateSettingByKey(std::int32_t number);
  bool LocateImage(std::int32_t number);

  // --- Folder texts. ---
  // The system folder tokens as a macro list: each item preceded by ';'.
  std::string SystemFolderTokens() const;
  std::vector<FolderToken> SystemFolderTokenList() const;
  // The text with the product's shortcuts and the system folder tokens
  // expanded (unchanged without a resolver); tidy < 0 drops a trailing '/',
  // tidy > 0 adds one; a lone "/" becomes empty. Case is kept.
  std::string ExpandFolder(const std::string& text, int tidy, bool onePerLine, CspMode mode, TLoc locale,
                           std::string_view appCode) const;
  std::string ExpandStoreFolder(const std::string& text, int tidy, CspMode mode) const;
  std::string ExpandWithAppMacros(const std::string& text) const;

  // --- Merge fields and links. ---
  std::string ExpandSysTokens(const std::string& text) const;
  std::string ClickLink(std::int64_t number, bool internal) const;
  void RefreshClickLinks(bool allRows);
  void RefreshProductDownloadLinks(bool allRows);
  // The merge fields and signed links that the update information of the
  // system file's header is written with.
  SysUpdateInfoServices UpdateInfoServices() const;

  // --- Filters and calculations (attached by Attach; public for the store). ---
  bool AcceptRow(SystemTableId id, MemTable& table);
  // The pages of the current wizard form; unlike the system tables' filters
  // it applies without a file record too.
  bool AcceptWizardPage(MemTable& fwz);
  void CalcProduct(MemTable& prd);
  void CalcPackage(MemTable& pkg);
  void CalcFile(MemTable& fil);

 private:
  MemTable& T(SystemTableId id) { return tables_.Table(id); }
  const MemTable& T(SystemTableId id) const { return tables_.Table(id); }
  void AttachFilters();
  void AttachCalculations();
  void AttachDefaults();
  void AttachMasterChanges();
  void NewRowFromProduct(MemTable& table, bool withMaster);

  SystemTableSet& tables_;
  TdmCsp* resolver_;
  TLoc locale_ = TLoc::loUninit;
  std::string country2_;
  std::string country3_;
  std::string appCode_;
  std::int32_t currentProductKey_ = 0;
  bool hasFileRecord_ = false;
  std::int32_t fileRecordHost_ = 0;
  SystemFolders folders_;
  ClickLinkSettings linkSettings_;
  SystemTableGuards guards_;
  int modified_ = 0;
  bool attached_ = false;
};

}  // namespace zqt
