// The Qt side of the path-list menus: BuildFilesMenu over a QMenu. The items are
// inserted into the menu that holds the anchor action, just after it; a
// sub-folder becomes a submenu. Each made action carries its name as objectName,
// its tag in the dynamic property "tag" (qint64), the entry's full path as status
// tip, its image index in the property "imageIndex", and its caption in the
// property "caption" ('&' shows as itself, not as a mnemonic mark). Items are
// owned by the menu that holds them and go with it.
#pragma once

#include <QIcon>
#include <QPointer>
#include <functional>
#include <string>
#include <string_view>

#include "common/files/FilesMenu.h"

class QAction;
class QMenu;

namespace zqt {

using FilesMenuClick = std::function<void(QAction* item)>;
using FilesMenuIcon = std::function<QIcon(int imageIndex)>;

// FilesMenuTarget over a QMenu and an anchor action in it.
class QtFilesMenuTarget : public FilesMenuTarget {
 public:
  QtFilesMenuTarget(QMenu* parentMenu, QAction* anchor, FilesMenuClick onClick, FilesMenuIcon icon = {});

  Menu AnchorParent() override;
  int AnchorIndex() override;
  void RemoveItemsWithPrefix(std::string_view prefix) override;
  void SetManualHotkeys() override;
  bool NameTaken(Menu owner, std::string_view name) override;
  Menu AddItem(Menu menu, int position, const FilesMenuItem& item) override;

 private:
  QPointer<QMenu> parent_;
  QAction* anchor_;
  FilesMenuClick onClick_;
  FilesMenuIcon icon_;
};

// Builds the items for the files of `folderList` with the extensions of
// `extensionList` after `anchor` in `parentMenu` (see common/files/FilesMenu.h).
// `onClick` is connected to every file item; `icon` gives an image index's icon.
int BuildFilesMenu(QMenu* parentMenu, QAction* anchor, std::string_view folderList,
                   std::string_view extensionList, std::string& foundText, const FilesMenuOptions& options,
                   FilesMenuClick onClick, FilesMenuIcon icon = {});

// The caption an action shows, without mnemonic marks ("R&&D" reads "R&D").
QString MenuCaptionOf(const QAction* action);

}  // namespace zqt
