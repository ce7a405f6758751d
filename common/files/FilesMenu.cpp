#include "common/files/FilesMenu.h"

#include <vector>

#include "common/files/FileSearch.h"
#include "common/text/Csv.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

int64_t& NameCounter() {
  static int64_t counter = 0;
  return counter;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

struct Builder {
  FilesMenuTarget& target;
  const FilesMenuOptions& options;
  FilesMenuTarget::Menu parent;
  int anchorIndex;
  int insertedIntoParent = 0;
  int made = 0;
  // The folder items this build made, by the menu that holds them. Only these
  // are shared by the files of a folder: an item of another section (a recent
  // file, a command) that happens to read like a folder or a file is no folder
  // of ours, and two files of the same caption are two items.
  struct MadeFolder {
    FilesMenuTarget::Menu holder;
    std::string caption;
    FilesMenuTarget::Menu folder;
  };
  std::vector<MadeFolder> folders;

  FilesMenuTarget::Menu FolderMadeIn(FilesMenuTarget::Menu holder, std::string_view caption) const {
    for (const MadeFolder& f : folders)
      if (f.holder == holder && SameText(f.caption, caption)) return f.folder;
    return nullptr;
  }

  std::string NextName(FilesMenuTarget::Menu owner) {
    for (;;) {
      std::string name = options.namePrefix + std::to_string(++NameCounter());
      if (!target.NameTaken(owner, name)) return name;
    }
  }

  void AddEntry(const std::string& entry) {
    std::string path = entry;
    std::string folder;
    if (const std::size_t mark = entry.find("{}"); mark != std::string::npos) {
      path = entry.substr(0, mark);
      folder = entry.substr(mark + 2);
    }
    const std::string fullPath = path;
    if (options.filter && !options.filter(fullPath)) return;
    if (options.relativeCaptions && !folder.empty() && StartsWithNoCase(path, folder))
      path.erase(0, folder.size());
    const std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) return;

    const std::size_t last = parts.size() - 1;
    std::size_t first =
        options.submenus ? static_cast<std::size_t>(options.firstLevel < 0 ? 0 : options.firstLevel) : last;
    FilesMenuTarget::Menu current = parent;
    for (std::size_t i = first; i <= last; ++i) {
      const bool isFile = i == last;
      FilesMenuItem item;
      item.caption =
          isFile ? (options.caption ? options.caption(fullPath, 0) : parts[i]) : ProperCaseName(parts[i]);
      item.tag = (isFile && options.tag) ? options.tag(fullPath, item.caption) : 0;
      if (options.submenus && !isFile) {
        if (FilesMenuTarget::Menu existing = FolderMadeIn(current, item.caption)) {
          current = existing;
          continue;
        }
      }
      item.name = NextName(current);
      item.hint = fullPath;
      item.isFolder = !isFile;
      item.imageIndex = isFile ? options.fileImageIndex : options.folderImageIndex;
      FilesMenuTarget::Menu made_item;
      if (options.submenus && current != parent) {
        made_item = target.AddItem(current, -1, item);
      } else {
        made_item = target.AddItem(parent, anchorIndex + 1 + insertedIntoParent, item);
        ++insertedIntoParent;
      }
      ++made;
      if (options.submenus && !isFile) {
        folders.push_back({current, item.caption, made_item});
        current = made_item;
      }
    }
  }
};

}  // namespace

int64_t FilesMenuNameCounter() { return NameCounter(); }
void SetFilesMenuNameCounter(int64_t value) { NameCounter() = value; }

int BuildFilesMenu(FilesMenuTarget& target, std::string_view folderList, std::string_view extensionList,
                   std::string& foundText, const FilesMenuOptions& options) {
  if (NameCounter() > 1000000000) NameCounter() = 0;
  FilesMenuTarget::Menu parent = target.AnchorParent();
  if (parent == nullptr) return 0;
  std::vector<FoundFile> found;
  const int count = FindFilesInFolders(folderList, extensionList, found, 100);
  std::vector<std::string> entries;
  entries.reserve(found.size());
  for (const auto& f : found) entries.push_back(FoundFileEntry(f));
  foundText = JoinCsvDefault(entries);
  // The items of an earlier build go even when nothing is found now: they
  // would stand for files that are gone.
  if (!options.namePrefix.empty()) target.RemoveItemsWithPrefix(options.namePrefix);
  if (count == 0) return 0;

  // Taken after the removal, so earlier items standing before the anchor cannot
  // shift where the new ones go.
  Builder b{target, options, parent, target.AnchorIndex()};
  target.SetManualHotkeys();
  for (const std::string& e : entries) b.AddEntry(e);
  b.AddEntry("-");
  return b.made;
}

}  // namespace zqt
