// The recent-files list: up to a fixed number of file names (8 for the rate
// files), newest first, kept between runs as a numbered INI section ("MRU":
// "Count" and keys 1 to n). A name enters the list through the program's
// path-macro expansion, replaces an equal entry (compared without regard to
// case) and goes to the front; the oldest entries fall off the end. Names are
// kept whole, however long. A name read back from the settings file is
// resolved once (ResolveStoredPath): it must lie in a folder the program
// knows (the macro list's folders and the folders the user chose), so an
// edited settings file cannot point the program at any file it likes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zqt {

inline constexpr const char* kRecentFilesSection = "MRU";
inline constexpr int kRecentFilesMax = 8;

class RecentFiles {
 public:
  explicit RecentFiles(int maxCount = kRecentFilesMax);

  const std::vector<std::string>& Files() const { return files_; }
  int MaxCount() const { return maxCount_; }

  // Expands the name's path macros, removes an equal entry, drops entries
  // from the end until there is room, and puts the name first. An empty name
  // is not added.
  void Add(const std::string& fileName);
  void Clear() { files_.clear(); }

  // Folders the user chose (the rate-file search path) where stored names may
  // lie besides the folders of the program's macro list.
  void SetKnownFolders(std::vector<std::string> folders) { knownFolders_ = std::move(folders); }

  // Replaces the list by the section's entries in key order, each resolved
  // once; an entry outside the known folders is left out. At most MaxCount.
  void Load(const std::string& iniFileName, std::string_view section = kRecentFilesSection);
  // Writes the list as the numbered section; false when the file could not be written.
  bool Save(const std::string& iniFileName, std::string_view section = kRecentFilesSection) const;
  // Empties the list and erases the section; false when the file could not be written.
  bool Erase(const std::string& iniFileName, std::string_view section = kRecentFilesSection);

 private:
  int maxCount_;
  std::vector<std::string> files_;
  std::vector<std::string> knownFolders_;
};

}  // namespace zqt
