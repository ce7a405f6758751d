// Path-list menus: the files found under a list of folders turned into menu
// items inserted after an anchor item (the main window's rate-file menus), with
// one submenu per sub-folder when asked. The building logic works on an abstract
// menu tree (FilesMenuTarget) so it can be tested without a window; the Qt menu
// side is common/ui/PathListMenu.h. Items are named by a prefix and a program-wide
// counter; a later build first removes every item whose name begins with the
// prefix, so building twice gives the same menu, not a doubled one. The files of
// one sub-folder share its submenu; every file gets an item of its own, even
// when another item of the menu reads the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zqt {

// One item to be made.
struct FilesMenuItem {
  std::string name;     // prefix + counter value
  std::string caption;  // "-" makes a separator line
  std::string hint;     // the full path of the entry
  int64_t tag = 0;
  int imageIndex = -1;
  bool isFolder = false;  // a folder's item gets no click handler
};

// The menu tree the items go into. A Menu handle names a menu (or an item that
// can hold items); nullptr means none.
class FilesMenuTarget {
 public:
  using Menu = void*;
  virtual ~FilesMenuTarget() = default;

  // The menu that holds the anchor item; nullptr when the anchor has none.
  virtual Menu AnchorParent() = 0;
  // The anchor's position among the items of its parent.
  virtual int AnchorIndex() = 0;
  // Removes from the anchor's parent every item (never the anchor) whose name
  // begins with `prefix`, together with what it holds.
  virtual void RemoveItemsWithPrefix(std::string_view prefix) = 0;
  // Hot keys of the parent are not assigned automatically from here on.
  virtual void SetManualHotkeys() = 0;
  // True when an item of this name already exists where `owner` would hold it.
  virtual bool NameTaken(Menu owner, std::string_view name) = 0;
  // Makes an item in `menu`: inserted at `position`, or appended when position
  // is -1. Returns a folder's new item as a menu that can hold items; a file's
  // item is the last of its path, so nullptr may be returned for it.
  virtual Menu AddItem(Menu menu, int position, const FilesMenuItem& item) = 0;
};

struct FilesMenuOptions {
  bool relativeCaptions = false;  // drop the searched folder from the front of the path
  bool submenus = false;          // one submenu per path part from firstLevel on
  int firstLevel = 0;
  int folderImageIndex = -1;
  int fileImageIndex = -1;
  std::string namePrefix;
  // false skips the file (full path).
  std::function<bool(const std::string& fullPath)> filter;
  // The caption of a file's item (full path, level 0).
  std::function<std::string(const std::string& fullPath, int level)> caption;
  // The tag of a file's item (full path, caption).
  std::function<int64_t(const std::string& fullPath, const std::string& caption)> tag;
};

// Searches the folders of `folderList` for files with the extensions of
// `extensionList` (FindFilesInFolders, 100 levels; `foundText` gets the found-
// file list) and adds their items after the anchor, then a separator line
// ("-", which the filter may refuse like any entry). Returns the number of
// items made; 0 when the anchor has no parent or no file was found.
int BuildFilesMenu(FilesMenuTarget& target, std::string_view folderList, std::string_view extensionList,
                   std::string& foundText, const FilesMenuOptions& options);

// The program-wide counter of item names (0 at start; set back to 0 at the
// start of a build once it passes 1,000,000,000).
int64_t FilesMenuNameCounter();
void SetFilesMenuNameCounter(int64_t value);

}  // namespace zqt
