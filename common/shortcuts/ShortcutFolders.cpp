#include "common/shortcuts/ShortcutFolders.h"

#include <utility>

#include "common/files/Paths.h"

namespace zqt {

std::string SystemShortcutFolders::ProgramFolder() const { return GetExeFolder(); }

std::string SystemShortcutFolders::Folder(ShortcutBase base) const {
  switch (base) {
    case ShortcutBase::UserVuk:
      return GetUserVukFolder();
    case ShortcutBase::WinTemp:
      return GetWinTempFolder();
    case ShortcutBase::AppData:
      return GetAppDataFolder();
    case ShortcutBase::LocalAppData:
      return GetLocalAppDataFolder();
    case ShortcutBase::Windows:
      return GetWindowsFolder();
    case ShortcutBase::System:
      return GetSystemFolder();
    case ShortcutBase::Recent:
      return GetRecentFolder();
    case ShortcutBase::Desktop:
      return GetDesktopFolder();
    case ShortcutBase::ProgramFiles:
      return GetProgramFilesFolder();
    case ShortcutBase::Drives:
      return GetDrivesFolder();
    case ShortcutBase::MyDocuments:
      return GetMyDocumentsFolder();
    case ShortcutBase::ProgramFilesVuk:
      return GetProgramFilesVukFolder();
    case ShortcutBase::ProgramFilesVukCommon:
      return GetProgramFilesVukCommonFolder();
    case ShortcutBase::CommonVuk:
      return GetCommonVukFolder();
  }
  return std::string();
}

namespace {

std::shared_ptr<const ShortcutFolders>& Installed() {
  static std::shared_ptr<const ShortcutFolders> folders;
  return folders;
}

}  // namespace

std::shared_ptr<const ShortcutFolders> SetShortcutFolders(std::shared_ptr<const ShortcutFolders> folders) {
  return std::exchange(Installed(), std::move(folders));
}

std::shared_ptr<const ShortcutFolders> CurrentShortcutFolders() {
  if (!Installed()) Installed() = std::make_shared<SystemShortcutFolders>();
  return Installed();
}

}  // namespace zqt
