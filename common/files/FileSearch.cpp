#include "common/files/FileSearch.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

#include "common/files/FileFacts.h"
#include "common/files/PathTexts.h"
#include "common/text/Csv.h"
#include "common/text/CursorStack.h"

namespace zqt {
namespace fs = std::filesystem;

namespace {

std::function<void()>& EventsHook() {
  static std::function<void()> hook;
  return hook;
}

void ShowLabel(const SearchLabel& label, const std::string& text) {
  if (!label) return;
  label(text);
  if (auto& hook = EventsHook()) hook();
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = Upper(a[i]), y = Upper(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The extension of a file name: from its last '.' within the last part, dot included.
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return path.substr(dot);
}

struct FolderId {
  dev_t dev;
  ino_t ino;
  bool operator==(const FolderId&) const = default;
};

void Walk(const std::string& folderIn, SearchCounters& c, const SearchCallback& onFile,
          const SearchCallback& onFolder, const SearchLabel& filesLabel, const SearchLabel& foldersLabel,
          int flags, int maxDepth, std::vector<FolderId>& chain) {
  if (c.depth >= maxDepth) return;
  ++c.depth;
  ++c.folders;
  struct DepthGuard {
    SearchCounters& c;
    ~DepthGuard() { --c.depth; }
  } guard{c};
  ShowLabel(foldersLabel, "Directories: " + std::to_string(c.folders));

  const std::string folder = TidyPathNoSlash(folderIn);
  struct stat st {};
  bool pushed = false;
  if (::stat(folder.c_str(), &st) == 0) {
    chain.push_back({st.st_dev, st.st_ino});
    pushed = true;
  }
  struct ChainGuard {
    std::vector<FolderId>& chain;
    bool pushed;
    ~ChainGuard() {
      if (pushed) chain.pop_back();
    }
  } chainGuard{chain, pushed};

  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name != "." && name != "..") names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), LessNoCase);

  const std::string prefix = (!folder.empty() && folder.back() == '/') ? folder : folder + "/";
  for (const std::string& name : names) {
    const std::string full = prefix + name;
    struct stat est {};
    const bool isFolder = ::stat(full.c_str(), &est) == 0 && S_ISDIR(est.st_mode);
    if (isFolder) {
      if (onFolder) onFolder(folder, full, c.depth, c.files, c.folders);
      if ((flags & kSearchRecurse) != 0) {
        const FolderId id{est.st_dev, est.st_ino};
        if (std::find(chain.begin(), chain.end(), id) == chain.end())
          Walk(full, c, onFile, onFolder, filesLabel, foldersLabel, flags, maxDepth, chain);
      }
    } else if ((flags & kSearchFiles) != 0 || ((flags & kSearchTopFiles) != 0 && c.depth == 1)) {
      ++c.files;
      ShowLabel(filesLabel, "Files: " + std::to_string(c.files));
      if (onFile) onFile(folder, full, c.depth, c.files, c.folders);
    }
  }
}

}  // namespace

std::function<void()> SetSearchEventsHook(std::function<void()> hook) {
  return std::exchange(EventsHook(), std::move(hook));
}

void SearchFileTree(const std::string& folder, SearchCounters& counters, const SearchCallback& onFile,
                    const SearchCallback& onFolder, const SearchLabel& filesLabel,
                    const SearchLabel& foldersLabel, int flags, int maxDepth) {
  std::vector<FolderId> chain;
  Walk(folder, counters, onFile, onFolder, filesLabel, foldersLabel, flags, maxDepth, chain);
}

void FindFilesToList(const std::string& folder, const std::string& mask, bool recurse,
                     std::vector<std::string>& list) {
  CursorGuard hourglass;
  const bool all = mask == "*" || mask == "???";
  const std::string wanted = UpperAscii("." + mask);
  SearchCounters counters;
  SearchFileTree(
      folder, counters,
      [&](const std::string&, const std::string& full, int, int, int) {
        if (all || UpperAscii(ExtensionOf(full)) == wanted) list.push_back(full);
      },
      nullptr, nullptr, nullptr, kSearchRecurse | kSearchFiles, recurse ? 100 : 1);
}

void FindFilesToStrings(const std::string& folder, const std::string& mask, bool recurse,
                        std::vector<std::string>& lines) {
  std::vector<std::string> found;
  FindFilesToList(folder, mask, recurse, found);
  lines = std::move(found);
}

int FindFilesInFolders(std::string_view folderList, std::string_view extensionList,
                       std::vector<FoundFile>& found, int maxDepth) {
  found.clear();
  const std::vector<std::string> folders = SplitCsv(folderList);
  std::vector<std::string> extensions = SplitCsv(extensionList);
  for (auto& e : extensions) e = UpperAscii("." + e);

  std::vector<std::string> taken;
  SearchCounters counters;
  for (const std::string& folder : folders) {
    SearchFileTree(
        folder, counters,
        [&](const std::string&, const std::string& full, int, int, int) {
          if (!extensions.empty()) {
            const std::string ext = UpperAscii(ExtensionOf(full));
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) return;
          }
          if (std::find(taken.begin(), taken.end(), full) != taken.end()) return;
          taken.push_back(full);
          found.push_back({full, folder});
        },
        nullptr, nullptr, nullptr, kSearchRecurse | kSearchFiles, maxDepth);
  }
  return counters.files;
}

std::string FoundFileEntry(const FoundFile& file) { return file.path + "{}" + file.folder; }

int FindFilesInFolders(std::string_view folderList, std::string_view extensionList, std::string& foundText,
                       int maxDepth) {
  std::vector<FoundFile> found;
  const int count = FindFilesInFolders(folderList, extensionList, found, maxDepth);
  std::vector<std::string> entries;
  entries.reserve(found.size());
  for (const auto& f : found) entries.push_back(FoundFileEntry(f));
  foundText = JoinCsvDefault(entries);
  return count;
}

std::string AgeStampOf(double modified, double base) {
  // The day number rounded to whole milliseconds; the date part counts toward
  // zero and the time of day is taken without sign, as day numbers before
  // 1899-12-30 have always been read.
  constexpr int64_t kMsPerDay = 86400000;
  const double value = base - modified;
  const int64_t ms = static_cast<int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
  const int64_t day = ms / kMsPerDay;
  const int64_t timeMs = (ms < 0 ? -ms : ms) % kMsPerDay;

  using namespace std::chrono;
  const year_month_day ymd{sys_days{year{1899} / December / 30} + days{day}};
  const int64_t secs = timeMs / 1000;
  const int y = static_cast<int>(ymd.year());
  const unsigned mo = static_cast<unsigned>(ymd.month()), d = static_cast<unsigned>(ymd.day());
  const int64_t h = secs / 3600, mi = (secs / 60) % 60, s = secs % 60;

  auto pad = [](int64_t v, int width) {
    std::string t = std::to_string(v < 0 ? -v : v);
    while (static_cast<int>(t.size()) < width) t.insert(t.begin(), '0');
    return v < 0 ? "-" + t : t;
  };
  std::string out = pad(y, 4) + pad(mo, 2) + pad(d, 2) + pad(h, 2) + pad(mi, 2) + pad(s, 2);
  while (out.size() < 14) out += '0';
  return out;
}

std::string FileAgeStamp(const std::string& fileName, double base) {
  return AgeStampOf(FileDateTime(fileName), base);
}

}  // namespace zqt
