// The folders that the base codes of path shortcuts stand on. The resolver
// asks for them through this interface so that the application can give the
// folders it settles at start-up, and tests can give folders of their own.
// The default answers with the program's folder getters (common/files/Paths.h):
// the freedesktop equivalents of the special folders, and an empty text for
// the folders this system does not have (the Windows, system, recent and
// drives folders). An empty answer means "no such folder": the resolver then
// gives the shortcut no path at all, never a path under the file-system root.
#pragma once

#include <memory>
#include <string>

namespace zqt {

// The base folders that do not depend on the product row.
enum class ShortcutBase {
  UserVuk,                // GetUserVukFolder
  WinTemp,                // GetWinTempFolder
  AppData,                // GetAppDataFolder
  LocalAppData,           // GetLocalAppDataFolder
  Windows,                // GetWindowsFolder
  System,                 // GetSystemFolder
  Recent,                 // GetRecentFolder
  Desktop,                // GetDesktopFolder
  ProgramFiles,           // GetProgramFilesFolder
  Drives,                 // GetDrivesFolder
  MyDocuments,            // GetMyDocumentsFolder
  ProgramFilesVuk,        // GetProgramFilesVukFolder
  ProgramFilesVukCommon,  // GetProgramFilesVukCommonFolder
  CommonVuk,              // GetCommonVukFolder
};

class ShortcutFolders {
 public:
  virtual ~ShortcutFolders() = default;
  // The folder of the running program file.
  virtual std::string ProgramFolder() const = 0;
  // The folder, or an empty text when the system has none.
  virtual std::string Folder(ShortcutBase base) const = 0;
};

// The program's own folder getters.
class SystemShortcutFolders : public ShortcutFolders {
 public:
  std::string ProgramFolder() const override;
  std::string Folder(ShortcutBase base) const override;
};

// The folders every resolver uses unless it is given others; the application
// may install its own at start-up. An empty pointer restores the default.
std::shared_ptr<const ShortcutFolders> SetShortcutFolders(std::shared_ptr<const ShortcutFolders> folders);
std::shared_ptr<const ShortcutFolders> CurrentShortcutFolders();

}  // namespace zqt
