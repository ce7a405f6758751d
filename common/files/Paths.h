// common/files holds the common library's folders and files: paths and path
// macros, file facts, searches, copies and backups, text files, INI helpers,
// recent-file lists and the file menus built from folders.
//
// Folders and files: where the maker's shared folders lie and how they are
// made on demand, the system's special folders, the temporary folder and
// temporary files, the program's own folder, the program that would open a
// file, and the maker's shared INI file "brenmor.ini". The maker's programs
// share a folder "Brenmor/VUK" under three roots (the common application data,
// the user's application data and the program-files root); each maker-folder
// getter makes its folder when it is missing, ignores a failure to do so and
// returns the path all the same, without a trailing '/'. The system folders
// are the freedesktop (XDG) equivalents that platform/Folders.h gives; a
// special folder the system does not have reads as an empty text.
#pragma once

#include <string>

#include "common/files/PathTexts.h"

namespace zqt {

// Special-folder codes as the callers know them.
enum SpecialFolderCode : int {
  kCsidlDesktop = 0,
  kCsidlPersonal = 5,
  kCsidlRecent = 8,
  kCsidlDrives = 17,
  kCsidlAppData = 26,
  kCsidlLocalAppData = 28,
  kCsidlCommonAppData = 35,
  kCsidlWindows = 36,
  kCsidlSystem = 37,
  kCsidlProgramFiles = 38,
};

// The file-system path of a special folder, or an empty text when the system
// has no such folder.
std::string GetSpecialFolder(int csidl);

std::string GetProgramFilesFolder();  // the maker's install root: per-user data, never the program tree
std::string GetDrivesFolder();        // a virtual folder: always empty
std::string GetDesktopFolder();
std::string GetAppDataFolder();        // the user's application data ($XDG_CONFIG_HOME)
std::string GetLocalAppDataFolder();   // $XDG_STATE_HOME
std::string GetCommonAppDataFolder();  // $XDG_DATA_HOME
std::string GetRecentFolder();         // none on this system: empty
std::string GetMyDocumentsFolder();
std::string GetWindowsFolder();  // none on this system: empty
std::string GetSystemFolder();   // none on this system: empty

// Maker folders ("Brenmor/VUK" under each root), made when missing.
std::string GetUserVukFolder();
std::string GetUserVukCommonFolder();
std::string GetCommonVukFolder();        // holds brenmor.ini
std::string GetCommonVukCommonFolder();  // holds the program's settings INI
std::string GetProgramFilesVukFolder();
std::string GetProgramFilesVukCommonFolder();
// The program's data folder (GetCommonVukFolder + "/ZQT"); not made here.
std::string GetProductDataFolder();
// The installed interest-rate library (GetProductDataFolder + "/Lib"), asked
// for at every call.
std::string GetRatesLibFolder();
// Where downloaded rates data is kept (GetCommonVukFolder + "/K7Q"); not made here.
std::string GetRatesDataFolder();

// Full path of brenmor.ini in GetCommonVukFolder; when the file is missing it
// is created with [System] Created = the local date and time of creation
// ("ddd d mmm yyyy h:nn:ss", e.g. "Mon 7 Mar 2011 9:05:33").
std::string EnsureMakerIni();
// The creation stamp text of a local date and time (exposed for its format).
std::string MakerIniStamp(int year, int month, int day, int hour, int minute, int second);

// The temporary folder, with its trailing '/'; empty when none can be had.
std::string GetWinTempFolder();
// Creates a new empty file with a unique name in the temporary folder and
// returns its full name; empty on failure.
std::string CreateTempFile();

// The folder of the running program file.
std::string GetExeFolder();
// The folder above the program's folder, one '/', then the relative name.
std::string AppFolderFile(const std::string& relativeName);

// The program the desktop would use to open an existing file (its desktop
// entry name); empty when the file does not exist or no program is
// associated. A relative file name is taken under defaultFolder when that is
// given. When the lookup itself fails for another reason, errorText (when
// given) receives why; it is emptied otherwise.
std::string FindExecutableFor(const std::string& fileName, const std::string& defaultFolder,
                              std::string* errorText = nullptr);

// Creates the folder with all missing parents unless the path is a URL;
// failures are ignored.
void ForceFolder(const std::string& path);
// ForceFolder on the folder part of a file name, when both are not empty.
void ForceFileFolder(const std::string& fileName);

}  // namespace zqt
