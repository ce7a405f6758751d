// The path-shortcut resolver. A path shortcut is a bracketed token such as
// "<BIN>" or "<PKGLOC>" that stands for a folder of one product of the
// maker's family. Each shortcut has a base-folder code and a child path for
// the installed (normal) case and another pair for the development case; a
// child path may begin with another token, so shortcuts build on one another
// ("<PIN>" is "<PKG>/Initial"). The resolver keeps one root record per product
// (its folders, from the system data's product table Prd) and the shortcuts
// (from the shortcut table Csp, or the built-in set), resolves every shortcut
// to its two paths and offers each product's shortcuts as one macro list for
// path expansion (common/files/PathMacros.h).
//
// Folders keep the case they have on disk: nothing here changes the case of a
// path. A base folder that this system does not have (the Windows folder, a
// product folder left empty, a walk above the root) gives the shortcut an
// empty path, and a token whose shortcut has an empty path is left in the
// text: a shortcut never turns into a path under the file-system root.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/jurisdiction/Loc.h"
#include "common/shortcuts/ShortcutFolders.h"

namespace zqt {

class MemTable;

// Which of a product's lists a request wants.
enum class CspMode {
  Default = 0,      // development when OnlyDesigning is set, else normal
  Normal = 1,       // the installed program's folders
  Development = 2,  // the development folders
};

// Base-folder codes of a shortcut (iRelPath, iDevRelPath).
namespace csp_base {
inline constexpr int kNone = 0;        // the child path alone
inline constexpr int kProgram = 1;     // program folder
inline constexpr int kProgramUp1 = 2;  // program folder, up once
inline constexpr int kProgramUp2 = 3;  // up twice
inline constexpr int kAppDevRoot = 4;  // the product's AppDevRoot
inline constexpr int kUserVukApp = 5;  // GetUserVukFolder / AppCode
inline constexpr int kSpare = 6;       // the root's spare paths: always empty
inline constexpr int kWinTemp = 7;
inline constexpr int kAppData = 8;
inline constexpr int kLocalAppData = 9;
inline constexpr int kWindows = 10;
inline constexpr int kSystem = 11;
inline constexpr int kRecent = 12;
inline constexpr int kDesktop = 13;
inline constexpr int kProgramUp3 = 14;
inline constexpr int kProgramUp4 = 15;
inline constexpr int kProgramFiles = 16;
inline constexpr int kDrives = 17;
inline constexpr int kMyDocuments = 18;
inline constexpr int kProgramFilesVuk = 19;
inline constexpr int kProgramFilesVukCommon = 20;
inline constexpr int kPathCustom1 = 21;
inline constexpr int kPathCustom2 = 22;
inline constexpr int kPathCustom3 = 23;
inline constexpr int kCommonVukApp = 24;  // GetCommonVukFolder / AppCode
}  // namespace csp_base

// One product's folders and its two macro lists.
struct TRootPathInfo {
  std::string appCode;         // the Prd row's AppCode as stored (32 characters at most)
  std::string assumedInstExe;  // folder part of AssumedInstExe, with its trailing '/'
  std::string localExe;        // folder part of LocalExe, with its trailing '/'
  std::string appDevRoot;
  std::string pathCustom1;
  std::string pathCustom2;
  std::string pathCustom3;
  std::string normalList;       // "<TOKEN>=path;" items, normal paths
  std::string developmentList;  // the same with development paths
};

// One shortcut.
struct PathShortcut {
  std::string master;  // product code, trimmed and upper-cased (8 characters at most)
  std::int32_t iMaster = 0;
  std::int32_t ukey = 0;
  std::string token;  // without brackets, trimmed and upper-cased (32 at most)
  int iRelPath = 0;
  std::string nomPath;  // resolved normal path
  std::string childPath;
  int iDevRelPath = 0;
  std::string nomDevPath;  // resolved development path
  std::string devChildPath;
  int root = -1;  // index of the root whose AppCode equals master; -1 for none
};

class TdmCsp {
 public:
  // Keeps the two tables (neither is owned; either may be null), AppCode :=
  // NormKey(appCode). Nothing is built yet. Without `folders` the installed
  // ones (CurrentShortcutFolders) answer.
  TdmCsp(MemTable* prd, TLoc primeLocale, std::string_view appCode, MemTable* csp,
         std::shared_ptr<const ShortcutFolders> folders = nullptr);
  TdmCsp(const TdmCsp&) = delete;
  TdmCsp& operator=(const TdmCsp&) = delete;

  // Rebuild from the tables (after the system file is read).
  void Reload();
  // From the built-in set for the app code (the only root), or from the
  // tables (the app code unused). Both lists are rebuilt as a whole.
  void Rebuild(bool fromArray, std::string_view appCode);

  // The macro list of the product whose root AppCode equals the app code
  // exactly; empty when there is none. Locale loUninit means PrimeLocale (and
  // when that is loUninit too, the product table's current iPrimeLoc).
  // %Country%, %Language% and %APPCODE% are replaced without regard to case.
  // With onePerLine the items are sorted and given one per line ("\r\n").
  std::string GetMacroList(std::string_view appCode, TLoc locale, bool onePerLine, CspMode mode) const;
  // GetMacroList of AppCode with PrimeLocale, normal mode.
  std::string GetAppMacroList() const;

  // Replaces every "<TOKEN>" of the text that names a shortcut of the master
  // by that shortcut's path (development or normal), for at most `rounds`
  // rounds; surrounding double quotes are removed afterwards. Tokens without
  // a shortcut, or whose shortcut has an empty path, stay as they are.
  std::string ExpandShortcuts(std::string_view master, std::string text, int rounds, bool development) const;

  // One shortcut's path: the base folder of the code, tidied without a
  // trailing '/' and unquoted, followed by the child path. Empty without a
  // root, and when the code names a folder that this system does not have.
  std::string ResolveShortcut(int baseCode, const std::string& childPath, const TRootPathInfo* root,
                              bool development) const;

  // The first shortcut of the master whose token equals the token (and whose
  // key equals `key` when it is above 0), or, for an empty token, whose key
  // equals `key` (0 or more). Null when none.
  const PathShortcut* FindShortcut(std::string_view master, std::string_view token, std::int64_t key) const;

  // Properties; the setters only store.
  const std::string& AppCode() const { return appCode_; }
  void SetAppCode(std::string appCode) { appCode_ = std::move(appCode); }
  TLoc PrimeLocale() const { return primeLocale_; }
  void SetPrimeLocale(TLoc locale) { primeLocale_ = locale; }
  std::int32_t PrdUkey() const { return prdUkey_; }
  void SetPrdUkey(std::int32_t key) { prdUkey_ = key; }
  bool OnlyDesigning() const { return onlyDesigning_; }
  void SetOnlyDesigning(bool value) { onlyDesigning_ = value; }
  bool LoadFromArray() const { return loadFromArray_; }
  void SetLoadFromArray(bool value) { loadFromArray_ = value; }
  bool AssumeInstExe() const { return assumeInstExe_; }
  void SetAssumeInstExe(bool value) { assumeInstExe_ = value; }
  bool Loaded() const { return loaded_; }

  const std::vector<TRootPathInfo>& Roots() const { return roots_; }
  const std::vector<PathShortcut>& Shortcuts() const { return shortcuts_; }

  // Table events; AttachTableEvents sets them on the two tables, once (a
  // second call changes nothing).
  void AttachTableEvents();
  void PrdAfterScroll(MemTable& prd);
  void PrdAfterPost(MemTable& prd);
  void PrdAfterDelete(MemTable& prd);
  void CspAfterPost(MemTable& csp);
  void CspAfterDelete(MemTable& csp);
  void CspCalcFields(MemTable& csp);
  void CspBeforeEdit(MemTable& csp);
  void CspBeforePost(MemTable& csp);

 private:
  void LoadBuiltInSet(std::string_view appCode, std::int32_t masterKey);
  void LoadFromTables();
  void ResolveAll();
  int RootOf(const std::string& master) const;
  std::string ProgramFolderOf(const TRootPathInfo& root, bool development) const;
  TRootPathInfo RootFromRow(const MemTable& prd, std::size_t storeIndex) const;

  MemTable* prd_;
  MemTable* csp_;
  std::shared_ptr<const ShortcutFolders> folders_;
  std::string appCode_;
  TLoc primeLocale_;
  std::int32_t prdUkey_ = 0;
  bool onlyDesigning_ = false;
  bool loadFromArray_ = false;
  bool assumeInstExe_ = false;
  bool loaded_ = false;
  bool attached_ = false;
  std::vector<TRootPathInfo> roots_;
  std::vector<PathShortcut> shortcuts_;
};

}  // namespace zqt
