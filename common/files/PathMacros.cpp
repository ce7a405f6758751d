#include "common/files/PathMacros.h"

#include <filesystem>
#include <system_error>

#include "common/files/PathTexts.h"
#include "common/files/Paths.h"
#include "common/text/Strings.h"
#include "platform/SafePath.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// Position of the first occurrence of `needle` in `text`, ASCII letters
// compared without regard to case.
std::size_t FindNoCase(const std::string& text, const std::string& needle) {
  if (needle.empty() || needle.size() > text.size()) return std::string::npos;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < needle.size() && UpperAscii(text[i + j]) == UpperAscii(needle[j])) ++j;
    if (j == needle.size()) return i;
  }
  return std::string::npos;
}

// The folder with one trailing '/'. An address keeps the "//" after its
// scheme: only a folder of the file system has its separators tidied.
std::string FolderWithSlash(const std::string& value) {
  if (!IsUrl(value)) return TidyPathSlash(value);
  std::string s = Trim(value);
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

std::string& ProgramList() {
  static std::string list;
  return list;
}

}  // namespace

std::vector<MacroItem> SplitMacroList(const std::string& macroList) {
  std::vector<MacroItem> items;
  auto addItem = [&items](const std::string& raw) {
    std::string item = Trim(raw);
    if (item.empty()) return;
    MacroItem m;
    std::size_t eq = item.find('=');
    // An item without '=' has neither name nor folder: it never matches.
    if (eq != std::string::npos) {
      m.name = Trim(item.substr(0, eq));
      m.value = Trim(item.substr(eq + 1));
    }
    items.push_back(std::move(m));
  };
  std::string current;
  bool quoted = false;
  for (char c : macroList) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      addItem(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  addItem(current);
  return items;
}

std::string MacroListItem(const std::string& name, const std::string& folder) {
  if (folder.find(';') != std::string::npos) return name + "=\"" + folder + "\"";
  return name + "=" + folder;
}

const std::string& MacroList() { return ProgramList(); }

void SetMacroList(std::string macroList) { ProgramList() = std::move(macroList); }

std::string ExpandPathMacros(const std::string& macroList, const std::string& path) {
  std::string result = path;
  if (result.find('>') != std::string::npos) {
    for (const MacroItem& item : SplitMacroList(macroList)) {
      if (item.name.empty()) continue;
      std::size_t pos = FindNoCase(result, item.name);
      if (pos == std::string::npos) continue;
      // A macro listed without a folder stands for nothing: inserting "/"
      // would move the path to the root of the file system.
      if (!item.value.empty()) result.replace(pos, item.name.size(), FolderWithSlash(item.value));
      break;
    }
  }
  if (!result.empty() && !IsUrl(result)) result = NormalizeSlashes(result);
  return result;
}

std::string ExpandPathMacros(const std::string& path) { return ExpandPathMacros(MacroList(), path); }

std::vector<std::string> MacroFolders(const std::string& macroList) {
  std::vector<std::string> folders;
  for (const MacroItem& item : SplitMacroList(macroList)) {
    if (item.name.empty() || item.value.empty()) continue;
    const std::string folder = TidyPathNoSlash(NormalizeSlashes(item.value));
    if (IsAbsolutePath(folder)) folders.push_back(folder);
  }
  return folders;
}

std::optional<std::string> ResolveStoredPath(const std::string& macroList, const std::string& stored,
                                             const std::vector<std::string>& knownFolders) {
  const std::string name = Trim(stored);
  if (name.empty() || IsUrl(name)) return std::nullopt;
  if (name.find('>') != std::string::npos || name.find('<') != std::string::npos) {
    // Only a listed macro at the start stands for a folder; the rest of the
    // name is a relative path under it.
    for (const MacroItem& item : SplitMacroList(macroList)) {
      if (item.name.empty() || item.value.empty()) continue;
      if (FindNoCase(name, item.name) != 0) continue;
      const std::string folder = TidyPathNoSlash(NormalizeSlashes(item.value));
      if (!IsAbsolutePath(folder)) return std::nullopt;
      // The separator after the macro belongs to the folder it stands for.
      std::string rest = name.substr(item.name.size());
      rest.erase(0, rest.find_first_not_of("/\\"));
      return SafeJoinRelative(folder, rest);
    }
    if (!IsAbsolutePath(NormalizeSlashes(name))) return std::nullopt;
  }
  const std::string path = NormalizeSlashes(name);
  if (!IsAbsolutePath(path)) {
    if (knownFolders.empty()) return std::nullopt;
    return SafeJoinRelative(TidyPathNoSlash(knownFolders.front()), path);
  }
  // An absolute name: inside a known folder, reached without "." or "..".
  for (const std::string& known : knownFolders) {
    const std::string folder = TidyPathNoSlash(NormalizeSlashes(known));
    if (!IsAbsolutePath(folder)) continue;
    const std::string prefix = folder == "/" ? folder : folder + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    if (auto joined = SafeJoinRelative(folder, path.substr(prefix.size()))) return joined;
  }
  return std::nullopt;
}

void CreateMacroFolders(const std::string& macroList, bool /*properCase*/) {
  if (macroList.empty()) return;
  for (const MacroItem& item : SplitMacroList(macroList)) {
    try {
      if (item.value.empty()) continue;
      std::string folder = TidyPathSlash(item.value);
      if (!IsAbsolutePath(folder)) continue;
      std::error_code ec;
      if (fs::exists(folder, ec)) continue;
      ForceFolder(folder);
    } catch (...) {
      // One folder that cannot be made does not stop the others.
    }
  }
}

std::string AddWinFolderTags(const std::string& macroList) {
  struct Tag {
    const char* name;
    std::string (*folder)();
  };
  static const Tag kTags[] = {
      {"<WINCOMAPP>", &GetAppDataFolder}, {"<WINUSRAPP>", &GetLocalAppDataFolder},
      {"<WINDOWS>", &GetWindowsFolder},   {"<WINSYS>", &GetSystemFolder},
      {"<WINTEMP>", &GetWinTempFolder},   {"<WINDESK>", &GetDesktopFolder},
      {"<WINRECDOC>", &GetRecentFolder},  {"<WINMYDOC>", &GetMyDocumentsFolder},
  };
  std::string list = macroList;
  for (const Tag& tag : kTags) {
    if (Upper(list).find(tag.name) != std::string::npos) continue;
    if (!list.empty() && list.back() != ';') list.push_back(';');
    list += MacroListItem(tag.name, tag.folder());
  }
  if (!list.empty() && list.back() == ';') list.pop_back();
  return list;
}

}  // namespace zqt
