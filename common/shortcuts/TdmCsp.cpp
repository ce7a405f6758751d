#include "common/shortcuts/TdmCsp.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <numeric>
#include <utility>
#include <variant>

#include "common/files/PathMacros.h"
#include "common/files/PathTexts.h"
#include "common/shortcuts/BuiltInShortcuts.h"
#include "common/table/MemTable.h"
#include "common/table/TableKeys.h"
#include "common/text/CursorStack.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {

constexpr std::size_t kAppCodeMax = 32;
constexpr std::size_t kMasterMax = 8;
constexpr std::size_t kTokenMax = 32;
constexpr std::size_t kPathMax = 255;
// Chains of up to this many shortcuts resolve.
constexpr int kResolvePasses = 10;

std::string Norm(std::string_view text) { return AnsiUpperCase(Trim(text)); }

// Paths written by the family's Windows tools use '\'.
std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// The folder `times` levels above; empty when the walk would reach the root
// or runs out of parts (there is no usable folder there).
std::string Up(std::string folder, int times) {
  folder = TidyPathNoSlash(folder);
  for (int i = 0; i < times; ++i) {
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::string();
    folder.resize(slash);
  }
  return folder;
}

std::string Under(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty()) return std::string();
  return TidyPathNoSlash(folder) + "/" + name;
}

std::string StoredText(const MemTable& table, std::size_t row, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) return std::string();
  const MemValue& value = table.StoredValue(row, index);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (IsNull(value)) return std::string();
  return fieldvalue::ValueText(table.Field(index).Kind(), value);
}

std::int64_t StoredInt(const MemTable& table, std::size_t row, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) return 0;
  const MemValue& value = table.StoredValue(row, index);
  std::int64_t result = 0;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return fieldvalue::DoubleToInt64(*d, result) ? result : 0;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&value))
    return fieldvalue::ParseInt64(fieldvalue::TrimBlanks(*s), result) ? result : 0;
  return 0;
}

std::string FieldText(const MemTable& table, std::string_view name) {
  const MemField* field = table.FindField(name);
  return field ? field->AsString() : std::string();
}

std::int64_t FieldInt(const MemTable& table, std::string_view name) {
  const MemField* field = table.FindField(name);
  if (!field) return 0;
  try {
    return field->AsInteger();
  } catch (const MemTableError&) {
    return 0;
  }
}

std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

int ToCode(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, -1, 255)); }

// The root folders of a product row, read through `text`.
TRootPathInfo MakeRoot(const std::function<std::string(std::string_view)>& text) {
  TRootPathInfo root;
  root.appCode = CutChars(text("AppCode"), kAppCodeMax);
  root.assumedInstExe = CutChars(ExtractPathPart(Slashed(text("AssumedInstExe"))), kPathMax);
  root.localExe = CutChars(ExtractPathPart(Slashed(text("LocalExe"))), kPathMax);
  root.appDevRoot = CutChars(Slashed(text("AppDevRoot")), kPathMax);
  root.pathCustom1 = CutChars(Slashed(text("PathCustom1")), kPathMax);
  root.pathCustom2 = CutChars(Slashed(text("PathCustom2")), kPathMax);
  root.pathCustom3 = CutChars(Slashed(text("PathCustom3")), kPathMax);
  return root;
}

bool SameFolders(const TRootPathInfo& a, const TRootPathInfo& b) {
  return a.appDevRoot == b.appDevRoot && a.localExe == b.localExe && a.pathCustom1 == b.pathCustom1 &&
         a.pathCustom2 == b.pathCustom2 && a.pathCustom3 == b.pathCustom3 &&
         a.assumedInstExe == b.assumedInstExe;
}

// The macro list of a product: longest paths first, empty paths last.
std::string BuildList(const std::vector<const PathShortcut*>& shortcuts, bool development) {
  struct Entry {
    std::string key;
    const PathShortcut* shortcut;
  };
  std::vector<Entry> entries;
  entries.reserve(shortcuts.size());
  for (const PathShortcut* s : shortcuts) {
    const std::string& path = development ? s->nomDevPath : s->nomPath;
    std::string length = std::to_string(Utf8Length(path));
    if (length.size() < 3) length.insert(0, 3 - length.size(), '0');
    entries.push_back({length + AnsiLowerCase(path), s});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return CompareText(a.key, b.key) > 0; });
  std::string list;
  for (const Entry& e : entries) {
    const std::string& path = development ? e.shortcut->nomDevPath : e.shortcut->nomPath;
    list += MacroListItem("<" + e.shortcut->token + ">", path) + ";";
  }
  return list;
}

void Chain(TableEvent& slot, TableEvent mine) {
  TableEvent previous = std::move(slot);
  slot = [previous = std::move(previous), mine = std::move(mine)](MemTable& table) {
    mine(table);
    if (previous) previous(table);
  };
}

}  // namespace

TdmCsp::TdmCsp(MemTable* prd, TLoc primeLocale, std::string_view appCode, MemTable* csp,
               std::shared_ptr<const ShortcutFolders> folders)
    : prd_(prd),
      csp_(csp),
      folders_(folders ? std::move(folders) : CurrentShortcutFolders()),
      appCode_(Norm(appCode)),
      primeLocale_(primeLocale) {}

void TdmCsp::Reload() { Rebuild(false, appCode_); }

void TdmCsp::Rebuild(bool fromArray, std::string_view appCode) {
  CursorGuard hourglass;
  roots_.clear();
  shortcuts_.clear();
  if (fromArray) {
    loadFromArray_ = true;
    TRootPathInfo own;
    own.appCode = CutChars(appCode, kAppCodeMax);
    roots_.push_back(std::move(own));
    LoadBuiltInSet(appCode, prdUkey_);
    ResolveAll();
  } else {
    loadFromArray_ = false;
    if (prd_ && prd_->Active()) {
      for (std::size_t row = 0; row < prd_->StoredRowCount(); ++row)
        roots_.push_back(
            MakeRoot([this, row](std::string_view field) { return StoredText(*prd_, row, field); }));
    }
    LoadFromTables();
    ResolveAll();
    if (prd_ && prd_->Active() && !prd_->IsLoading()) prd_->Refresh();
  }
  loaded_ = true;
}

void TdmCsp::LoadBuiltInSet(std::string_view appCode, std::int32_t masterKey) {
  shortcuts_.clear();
  std::int32_t counter = 0;
  const std::string master = CutChars(Norm(appCode), kMasterMax);
  for (const BuiltInShortcut& record : BuiltInShortcuts()) {
    if (record.kind != 1 && record.kind != 2) continue;
    PathShortcut s;
    s.ukey = ++counter;
    s.master = master;
    s.iMaster = masterKey;
    s.token = CutChars(Norm(record.token), kTokenMax);
    s.iRelPath = record.relPath;
    s.childPath = std::string(record.childPath);
    s.iDevRelPath = record.devRelPath;
    s.devChildPath = std::string(record.devChildPath);
    s.root = RootOf(s.master);
    shortcuts_.push_back(std::move(s));
  }
}

void TdmCsp::LoadFromTables() {
  shortcuts_.clear();
  if (!csp_ || !csp_->Active()) return;
  for (std::size_t row = 0; row < csp_->StoredRowCount(); ++row) {
    PathShortcut s;
    s.ukey = ToInt32(StoredInt(*csp_, row, "Ukey"));
    s.iMaster = ToInt32(StoredInt(*csp_, row, "iMaster"));
    s.master = CutChars(Norm(StoredText(*csp_, row, "Master")), kMasterMax);
    s.token = CutChars(Norm(StoredText(*csp_, row, "Token")), kTokenMax);
    s.iRelPath = ToCode(StoredInt(*csp_, row, "iRelPath"));
    s.childPath = CutChars(Slashed(StoredText(*csp_, row, "ChildPath")), kPathMax);
    s.iDevRelPath = ToCode(StoredInt(*csp_, row, "iDevRelPath"));
    s.devChildPath = CutChars(Slashed(StoredText(*csp_, row, "DevChildPath")), kPathMax);
    s.root = RootOf(s.master);
    shortcuts_.push_back(std::move(s));
  }
}

int TdmCsp::RootOf(const std::string& master) const {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].appCode == master) return static_cast<int>(i);
  return -1;
}

void TdmCsp::ResolveAll() {
  for (std::size_t r = 0; r < roots_.size(); ++r) {
    const int rootIndex = static_cast<int>(r);
    std::vector<PathShortcut*> own;
    for (PathShortcut& s : shortcuts_)
      if (s.root == rootIndex) own.push_back(&s);
    for (PathShortcut* s : own) {
      s->nomPath = ResolveShortcut(s->iRelPath, s->childPath, &roots_[r], false);
      s->nomDevPath = ResolveShortcut(s->iDevRelPath, s->devChildPath, &roots_[r], true);
    }
    for (int pass = 0; pass < kResolvePasses; ++pass) {
      for (PathShortcut* s : own) {
        s->nomPath = CutChars(ExpandShortcuts(s->master, s->nomPath, 1, false), kPathMax);
        s->nomDevPath = CutChars(ExpandShortcuts(s->master, s->nomDevPath, 1, true), kPathMax);
      }
    }
    const std::vector<const PathShortcut*> listed(own.begin(), own.end());
    roots_[r].normalList = BuildList(listed, false);
    roots_[r].developmentList = BuildList(listed, true);
  }
}

std::string TdmCsp::ProgramFolderOf(const TRootPathInfo& root, bool development) const {
  if (development) return root.localExe;
  return assumeInstExe_ ? root.assumedInstExe : folders_->ProgramFolder();
}

std::string TdmCsp::ResolveShortcut(int baseCode, const std::string& childPath, const TRootPathInfo* root,
                                    bool development) const {
  if (!root) return std::string();
  namespace b = csp_base;
  const auto program = [&](int up) { return Up(ProgramFolderOf(*root, development), up); };
  const auto system = [&](ShortcutBase base) { return folders_->Folder(base); };
  const std::string appCode = Trim(root->appCode);
  std::string base;
  switch (baseCode) {
    case b::kNone:
      return childPath;
    case b::kProgram:
      base = program(0);
      break;
    case b::kProgramUp1:
      base = program(1);
      break;
    case b::kProgramUp2:
      base = program(2);
      break;
    case b::kProgramUp3:
      base = program(3);
      break;
    case b::kProgramUp4:
      base = program(4);
      break;
    case b::kAppDevRoot:
      base = root->appDevRoot;
      break;
    case b::kUserVukApp:
      base = Under(system(ShortcutBase::UserVuk), appCode);
      break;
    case b::kSpare:
      break;
    case b::kWinTemp:
      base = system(ShortcutBase::WinTemp);
      break;
    case b::kAppData:
      base = system(ShortcutBase::AppData);
      break;
    case b::kLocalAppData:
      base = system(ShortcutBase::LocalAppData);
      break;
    case b::kWindows:
      base = system(ShortcutBase::Windows);
      break;
    case b::kSystem:
      base = system(ShortcutBase::System);
      break;
    case b::kRecent:
      base = system(ShortcutBase::Recent);
      break;
    case b::kDesktop:
      base = system(ShortcutBase::Desktop);
      break;
    case b::kProgramFiles:
      base = system(ShortcutBase::ProgramFiles);
      break;
    case b::kDrives:
      base = system(ShortcutBase::Drives);
      break;
    case b::kMyDocuments:
      base = system(ShortcutBase::MyDocuments);
      break;
    case b::kProgramFilesVuk:
      base = system(ShortcutBase::ProgramFilesVuk);
      break;
    case b::kProgramFilesVukCommon:
      base = system(ShortcutBase::ProgramFilesVukCommon);
      break;
    case b::kPathCustom1:
      base = root->pathCustom1;
      break;
    case b::kPathCustom2:
      base = root->pathCustom2;
      break;
    case b::kPathCustom3:
      base = root->pathCustom3;
      break;
    case b::kCommonVukApp:
      base = Under(system(ShortcutBase::CommonVuk), appCode);
      break;
    default:
      break;
  }
  base = Unquoted(Trim(base));
  if (!base.empty()) base = TidyPathNoSlash(base);
  // A folder this system does not have: the shortcut has no path, rather
  // than its child path standing alone at the file-system root.
  if (base.empty() || base == "/") return std::string();
  // Child paths begin with a separator or a token; one written as a bare
  // name still names a folder under the base.
  const bool bare = !childPath.empty() && childPath.front() != '/' && childPath.front() != '<';
  return CutChars(base + (bare ? "/" : "") + childPath, kPathMax);
}

const PathShortcut* TdmCsp::FindShortcut(std::string_view master, std::string_view token,
                                         std::int64_t key) const {
  for (const PathShortcut& s : shortcuts_) {
    if (s.master != master) continue;
    if (!token.empty()) {
      if (s.token == token && (key <= 0 || s.ukey == key)) return &s;
    } else if (key >= 0 && s.ukey == key) {
      return &s;
    }
  }
  return nullptr;
}

std::string TdmCsp::ExpandShortcuts(std::string_view master, std::string text, int rounds,
                                    bool development) const {
  const std::string normMaster = CutChars(Norm(master), kAppCodeMax);
  for (int round = 0; round < rounds; ++round) {
    if (text.find('<') == std::string::npos || text.find('>') == std::string::npos) break;
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
      const std::size_t close = text.find('>', pos + 1);
      if (close == std::string::npos) break;
      tokens.push_back(text.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    }
    for (const std::string& token : tokens) {
      const std::string key = Norm(token);
      if (key.empty()) continue;
      const PathShortcut* s = FindShortcut(normMaster, key, 0);
      if (!s) continue;
      const std::string& path = development ? s->nomDevPath : s->nomPath;
      if (path.empty()) continue;
      StrReplaceAll(text, "<" + token + ">", path);
    }
  }
  return Unquoted(std::move(text));
}

std::string TdmCsp::GetMacroList(std::string_view appCode, TLoc locale, bool onePerLine, CspMode mode) const {
  const TRootPathInfo* root = nullptr;
  for (const TRootPathInfo& r : roots_)
    if (r.appCode == appCode) {
      root = &r;
      break;
    }
  if (!root) return std::string();
  const bool development = mode == CspMode::Development || (mode == CspMode::Default && onlyDesigning_);
  std::string list = development ? root->developmentList : root->normalList;
  if (list.find('%') != std::string::npos) {
    TLoc loc = locale == TLoc::loUninit ? primeLocale_ : locale;
    if (loc == TLoc::loUninit && prd_ && prd_->Active())
      loc = static_cast<TLoc>(std::clamp<std::int64_t>(FieldInt(*prd_, "iPrimeLoc"), 0, 255));
    ReplaceAllNoCase(list, "%Country%", LocCountryCode(loc, 3));
    ReplaceAllNoCase(list, "%Language%", LocLanguageCode(loc));
    ReplaceAllNoCase(list, "%APPCODE%", appCode_);
  }
  if (onePerLine) {
    std::vector<std::string> lines;
    for (const MacroItem& item : SplitMacroList(list))
      lines.push_back(item.name.empty() ? item.value : item.name + "=" + item.value);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    list.clear();
    for (const std::string& line : lines) list += line + "\r\n";
  }
  return list;
}

std::string TdmCsp::GetAppMacroList() const {
  return GetMacroList(appCode_, primeLocale_, false, CspMode::Normal);
}

void TdmCsp::AttachTableEvents() {
  if (attached_) return;
  attached_ = true;
  if (prd_) {
    Chain(prd_->Events().AfterScroll, [this](MemTable& t) { PrdAfterScroll(t); });
    Chain(prd_->Events().AfterPost, [this](MemTable& t) { PrdAfterPost(t); });
    Chain(prd_->Events().AfterDelete, [this](MemTable& t) { PrdAfterDelete(t); });
  }
  if (csp_) {
    Chain(csp_->Events().AfterPost, [this](MemTable& t) { CspAfterPost(t); });
    Chain(csp_->Events().AfterDelete, [this](MemTable& t) { CspAfterDelete(t); });
    Chain(csp_->Events().BeforeEdit, [this](MemTable& t) { CspBeforeEdit(t); });
    Chain(csp_->Events().BeforePost, [this](MemTable& t) { CspBeforePost(t); });
    TableEvent calc = std::move(csp_->Events().OnCalcFields);
    Chain(calc, [this](MemTable& t) { CspCalcFields(t); });
    csp_->SetOnCalcFields(std::move(calc));
  }
}

void TdmCsp::PrdAfterScroll(MemTable& prd) {
  appCode_ = FieldText(prd, "AppCode");
  prdUkey_ = ToInt32(FieldInt(prd, "UKey"));
}

void TdmCsp::PrdAfterPost(MemTable& prd) {
  if (!loaded_) return;
  const TRootPathInfo posted = MakeRoot([&prd](std::string_view field) { return FieldText(prd, field); });
  for (const TRootPathInfo& root : roots_)
    if (root.appCode == posted.appCode && SameFolders(root, posted)) return;
  Rebuild(false, appCode_);
}

void TdmCsp::PrdAfterDelete(MemTable&) {
  if (loaded_) Rebuild(false, appCode_);
}

void TdmCsp::CspAfterPost(MemTable& csp) {
  if (!loaded_ || csp.IsLoading()) return;
  const std::int64_t key = FieldInt(csp, "Ukey");
  const std::string master = CutChars(Norm(FieldText(csp, "Master")), kMasterMax);
  const std::string token = CutChars(Norm(FieldText(csp, "Token")), kTokenMax);
  for (const PathShortcut& s : shortcuts_) {
    if (s.ukey != key) continue;
    if (s.master == master && s.token == token && s.iRelPath == ToCode(FieldInt(csp, "iRelPath")) &&
        s.childPath == Slashed(FieldText(csp, "ChildPath")) &&
        s.iDevRelPath == ToCode(FieldInt(csp, "iDevRelPath")) &&
        s.devChildPath == Slashed(FieldText(csp, "DevChildPath")))
      return;
  }
  Rebuild(false, appCode_);
}

void TdmCsp::CspAfterDelete(MemTable&) {
  if (loaded_) Rebuild(false, appCode_);
}

void TdmCsp::CspCalcFields(MemTable& csp) {
  if (!loaded_) return;
  // A failure leaves the calculated fields empty; it never stops the table.
  try {
    MemField* nomPath = csp.FindField("nomPath");
    MemField* nomDevPath = csp.FindField("nomDevPath");
    const std::int64_t key = FieldInt(csp, "Ukey");
    const PathShortcut* s =
        key >= 0 ? FindShortcut(CutChars(Norm(FieldText(csp, "Master")), kMasterMax), "", key) : nullptr;
    if (nomPath) nomPath->SetAsString(s ? s->nomPath : std::string());
    if (nomDevPath) nomDevPath->SetAsString(s ? s->nomDevPath : std::string());
  } catch (const std::exception&) {
  }
}

void TdmCsp::CspBeforeEdit(MemTable& csp) {
  if (csp.IsLoading()) return;
  if (FieldInt(csp, "Ukey") <= 0) csp.SetTag(-static_cast<std::int64_t>(MaxFieldValue(csp, "Ukey")));
}

void TdmCsp::CspBeforePost(MemTable& csp) {
  MemField* ukey = csp.FindField("Ukey");
  if (!ukey || FieldInt(csp, "Ukey") > 0 || csp.Tag() > 0) return;
  ukey->SetAsInteger(-csp.Tag() + 1);
  csp.SetTag(0);
}

}  // namespace zqt
