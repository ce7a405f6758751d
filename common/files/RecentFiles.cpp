/*
 * Keeps the recent-file list in memory in files_, newest first. Add expands and deduplicates one
 * name at a time. Load rebuilds the whole list from a numbered INI section, passing each stored
 * name through ResolveStoredPath. Save and Erase write or remove that section. SetKnownFolders
 * must come before Load for the user's folders to count.
 */
#include "common/files/RecentFiles.h"

#include <algorithm>

#include "common/files/IniHelpers.h"
#include "common/files/PathMacros.h"
#include "common/text/Strings.h"
#include "platform/IniFile.h"

namespace zqt {

// A count below 1 becomes 1, so Add always has room for the new name.
RecentFiles::RecentFiles(int maxCount) : maxCount_(maxCount < 1 ? 1 : maxCount) {}

void RecentFiles::Add(const std::string& fileName) {
  std::string name = ExpandPathMacros(fileName);
  if (name.empty()) return;
  files_.erase(std::remove_if(files_.begin(), files_.end(),
                              [&name](const std::string& f) { return SameText(f, name); }),
               files_.end());
  while (static_cast<int>(files_.size()) >= maxCount_) files_.pop_back();
  files_.insert(files_.begin(), name);
}

void RecentFiles::Load(const std::string& iniFileName, std::string_view section) {
  StringList stored;
  IniReadNumbered(stored, section, iniFileName);
  std::vector<std::pair<std::int64_t, std::string>> entries;
  // Each stored line is paired with the number kept with it, and the list is sorted by that
  // number. The stable sort keeps reading order for equal numbers.
  for (int i = 0; i < stored.Count(); ++i) entries.emplace_back(stored.Object(i), stored[i]);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> known = MacroFolders(MacroList());
  known.insert(known.end(), knownFolders_.begin(), knownFolders_.end());
  files_.clear();
  for (const auto& e : entries) {
    // files_ is emptied only after the section has been read, and filling stops at MaxCount even
    // when more entries would resolve.
    if (static_cast<int>(files_.size()) >= maxCount_) break;
    if (auto name = ResolveStoredPath(MacroList(), e.second, known)) files_.push_back(std::move(*name));
  }
}

bool RecentFiles::Save(const std::string& iniFileName, std::string_view section) const {
  StringList lines;
  for (const std::string& f : files_) lines.Add(f);
  return IniWriteStrings(lines, section, iniFileName);
}

bool RecentFiles::Erase(const std::string& iniFileName, std::string_view section) {
  files_.clear();
  IniFile ini(iniFileName);
  return ini.EraseSection(section);
}

}  // namespace zqt
