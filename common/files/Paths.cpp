/*
 * Finds and makes the program's folders and files on this system. Special-folder codes map to the
 * freedesktop folders from platform/Folders.h, and MakerFolder builds the maker folders under
 * those roots and makes them when missing. The product, rates and INI paths are built on top of
 * GetCommonVukFolder. Temporary names come from the private temporary folder. The program for a
 * file is found by running xdg-mime twice through RunAndCapture: once for the file's type, then
 * for that type's default program. File-system errors never throw here; they show as empty texts
 * or are ignored.
 */
#include "common/files/Paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text/Strings.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

// posix_spawnp is given this process's environment, so the child runs with the same PATH and
// settings.
extern char** environ;

namespace zqt {
namespace {

namespace fs = std::filesystem;

// Appended to a root that TidyPathSlash has already ended with '/', so it has no leading
// separator.
constexpr const char* kMakerFolders = "Brenmor/VUK";

// A missing path or a refused access reads as false through the error code instead of throwing.
bool FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Builds root + "/Brenmor/VUK" (+ "/" + child) and makes it when missing. An
// empty root gives an empty text: the maker folder is never made at the root of
// the file system just because the system has no such special folder.
std::string MakerFolder(const std::string& root, const char* child) {
  if (root.empty()) return std::string();
  std::string path = TidyPathSlash(root) + kMakerFolders;
  if (child) path += std::string("/") + child;
  // ForceFolder ignores failures, so the path is returned even when the folder could not be made.
  if (!FolderExists(path)) ForceFolder(path);
  return path;
}

// Runs a program (looked up on PATH, no shell) and gathers what it writes to
// its standard output. Returns false with the reason when it could not be run;
// `missing` tells that the program does not exist.
bool RunAndCapture(const std::vector<std::string>& args, std::string& out, int& exitCode, bool& missing,
                   std::string& why) {
  out.clear();
  exitCode = -1;
  missing = false;
  int pipeFds[2];
  // Both ends are close-on-exec, so the child keeps only the copy placed on its standard output,
  // which dup2 leaves open across exec.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // Error output goes to /dev/null, so only standard output reaches the pipe and `out`.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The strings are only read and outlive the spawn call, so handing out their buffers through
  // const_cast is enough for posix_spawnp's argument type.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close at once; otherwise read would never see end of file after
  // the child exits.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    // ENOENT means the program was not found on PATH, which callers treat as "no association"
    // rather than as an error.
    missing = (rc == ENOENT);
    why = std::strerror(rc);
    return false;
  }
  std::array<char, 4096> buf;
  // The whole output is read before waiting, so a child that writes more than the pipe holds is
  // never left blocked while the parent waits for it.
  for (;;) {
    ssize_t n = read(pipeFds[0], buf.data(), buf.size());
    if (n > 0) {
      out.append(buf.data(), static_cast<std::size_t>(n));
      continue;
    }
    // A read interrupted by a signal is retried; any other read error ends the output like end of
    // file.
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(pipeFds[0]);
  int status = 0;
  // waitpid is retried on EINTR, so the child is reaped unless waitpid fails some other way.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      why = std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    // The shell script exists but cannot run what it needs: as good as missing.
    missing = true;
    why = "program not found";
    return false;
  }
  // A child ended by a signal still returns true, but with exitCode -1, which both callers treat
  // as a failed query.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

// The answer is taken by value and changed in place; zero bytes in the program's output become
// spaces before the text is trimmed.
std::string TrimAnswer(std::string s) {
  for (char& c : s)
    if (c == '\0') c = ' ';
  return Trim(s);
}

}  // namespace

// Only the codes named in the switch give a folder. Every other code, including drives, recent
// documents, Windows and system, falls to the default and gives an empty text.
std::string GetSpecialFolder(int csidl) {
  switch (csidl) {
    case kCsidlDesktop:
      return DesktopFolder();
    case kCsidlPersonal:
      return DocumentsFolder();
    case kCsidlAppData:
      return UserAppDataFolder();
    case kCsidlLocalAppData:
      return LocalAppDataFolder();
    case kCsidlCommonAppData:
      return CommonAppDataFolder();
    case kCsidlProgramFiles:
      // The program tree is read-only once installed: the maker's install
      // root lies in the per-user data area instead.
      return CommonAppDataFolder();
    default:
      // Drives (virtual), recent documents, the Windows and system folders:
      // this system has no such folder.
      return std::string();
  }
}

std::string GetProgramFilesFolder() { return GetSpecialFolder(kCsidlProgramFiles); }
std::string GetDrivesFolder() { return GetSpecialFolder(kCsidlDrives); }
std::string GetDesktopFolder() { return GetSpecialFolder(kCsidlDesktop); }
std::string GetAppDataFolder() { return GetSpecialFolder(kCsidlAppData); }
std::string GetLocalAppDataFolder() { return GetSpecialFolder(kCsidlLocalAppData); }
std::string GetCommonAppDataFolder() { return GetSpecialFolder(kCsidlCommonAppData); }
std::string GetRecentFolder() { return GetSpecialFolder(kCsidlRecent); }
std::string GetMyDocumentsFolder() { return GetSpecialFolder(kCsidlPersonal); }
std::string GetWindowsFolder() { return GetSpecialFolder(kCsidlWindows); }
std::string GetSystemFolder() { return GetSpecialFolder(kCsidlSystem); }

// User maker folders lie under the application data folder. An empty root makes MakerFolder return
// an empty text and make nothing.
std::string GetUserVukFolder() { return MakerFolder(GetAppDataFolder(), nullptr); }
std::string GetUserVukCommonFolder() { return MakerFolder(GetAppDataFolder(), "Common"); }
std::string GetCommonVukFolder() { return MakerFolder(GetCommonAppDataFolder(), nullptr); }
std::string GetCommonVukCommonFolder() { return MakerFolder(GetCommonAppDataFolder(), "Common"); }
// The program-files root resolves to the common application data folder, so these two give the
// same paths as GetCommonVukFolder and GetCommonVukCommonFolder.
std::string GetProgramFilesVukFolder() { return MakerFolder(GetProgramFilesFolder(), nullptr); }
std::string GetProgramFilesVukCommonFolder() { return MakerFolder(GetProgramFilesFolder(), "Common"); }

std::string GetProductDataFolder() {
  std::string vuk = GetCommonVukFolder();
  // The maker folder itself is made by GetCommonVukFolder, but the "ZQT" folder below it is only
  // named here.
  return vuk.empty() ? vuk : TidyPathSlash(vuk) + "ZQT";
}

std::string GetRatesLibFolder() {
  std::string data = GetProductDataFolder();
  if (data.empty()) return data;
  // ForceFolder runs at every call, not only the first, so a Lib folder removed while the program
  // runs is made again.
  std::string folder = data + "/Lib";
  ForceFolder(folder);
  return folder;
}

std::string GetRatesDataFolder() {
  std::string vuk = GetCommonVukFolder();
  return vuk.empty() ? vuk : TidyPathSlash(vuk) + "K7Q";
}

// Only the month is range-checked; the day is used as given, and the hour is printed without a
// leading zero. Example: 7 March 2011 keeps y = 2011, and 2011 + 502 - 20 + 5 + 2 + 7 = 2507,
// which leaves 1 modulo 7, so the stamp begins "Mon".
std::string MakerIniStamp(int year, int month, int day, int hour, int minute, int second) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return std::string();
  // Day of the week by the civil calendar (Sakamoto's method).
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the previous year, so a leap day falls at the end of
  // the counted year.
  int y = month < 3 ? year - 1 : year;
  int weekday = (y + y / 4 - y / 100 + y / 400 + kOffsets[month - 1] + day) % 7;
  // C++ '%' keeps the sign of the dividend, so a negative year could give a negative remainder;
  // this brings it into 0 to 6.
  if (weekday < 0) weekday += 7;
  auto two = [](int v) {
    std::string s = std::to_string(v);
    // Only minutes and seconds are padded to two digits, as in "9:05:33".
    return s.size() < 2 ? "0" + s : s;
  };
  return std::string(kDays[weekday]) + " " + std::to_string(day) + " " + kMonths[month - 1] + " " +
         std::to_string(year) + " " + std::to_string(hour) + ":" + two(minute) + ":" + two(second);
}

std::string EnsureMakerIni() {
  std::string folder = GetCommonVukFolder();
  if (folder.empty()) return folder;
  std::string path = TidyPathSlash(folder) + "brenmor.ini";
  std::error_code ec;
  // An existing file is left alone, so Created keeps the stamp of the first run. An error from
  // exists also counts as missing.
  if (!fs::exists(path, ec)) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct; its years count from 1900 and its months from 0,
    // hence the +1900 and +1 below.
    localtime_r(&now, &local);
    IniFile ini(path);
    ini.WriteString("System", "Created",
                    MakerIniStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                  local.tm_min, local.tm_sec));
  }
  // The path is returned whether or not the file could be written.
  return path;
}

std::string GetWinTempFolder() {
  std::string folder = PrivateTempFolder();
  if (folder.empty()) return std::string();
  return TidyPathSlash(folder);
}

std::string CreateTempFile() {
  std::string folder = GetWinTempFolder();
  if (folder.empty()) return std::string();
  // mkostemps replaces the six 'X' before the 4-character suffix ".tmp", which is why 4 is passed
  // below. The pattern must be a writable, zero-ended buffer, hence the vector copy.
  std::string pattern = folder + "XXXXXX.tmp";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkostemps(buf.data(), 4, O_CLOEXEC);
  if (fd < 0) return std::string();
  // Only the name is wanted: the empty file stays on disk, so the name stays reserved until the
  // caller opens it.
  close(fd);
  return std::string(buf.data());
}

std::string GetExeFolder() { return ExtractFolder(ProgramFile()); }

std::string AppFolderFile(const std::string& relativeName) {
  // GetExeFolder has no trailing '/', so ExtractFolder takes its parent. Program "/opt/z/bin/zqt"
  // gives "/opt/z/bin", then "/opt/z", and the result is "/opt/z/" followed by the relative name.
  return TidyPathSlash(ExtractFolder(GetExeFolder())) + relativeName;
}

std::string FindExecutableFor(const std::string& fileName, const std::string& defaultFolder,
                              std::string* errorText) {
  if (errorText) errorText->clear();
  if (fileName.empty()) return std::string();
  std::string file = fileName;
  // A relative name with no default folder stays relative, so fs::exists checks it against the
  // current working folder.
  if (!IsAbsolutePath(file) && !defaultFolder.empty()) file = TidyPathSlash(defaultFolder) + file;
  std::error_code ec;
  // A missing file gives an empty result and leaves errorText empty.
  if (!fs::exists(file, ec)) return std::string();

  std::string out;
  std::string why;
  int exitCode = 0;
  bool missing = false;
  // Without the desktop's lookup tool no program is associated with anything.
  if (!RunAndCapture({"xdg-mime", "query", "filetype", file}, out, exitCode, missing, why)) {
    // When xdg-mime itself is missing, errorText stays empty, just as when no program is
    // associated.
    if (!missing && errorText) *errorText = "Cannot ask for the type of " + file + ": " + why;
    return std::string();
  }
  std::string mimeType = TrimAnswer(out);
  // A non-zero exit or an empty answer means the type is unknown: an empty result without error
  // text.
  if (exitCode != 0 || mimeType.empty()) return std::string();
  if (!RunAndCapture({"xdg-mime", "query", "default", mimeType}, out, exitCode, missing, why)) {
    if (!missing && errorText) *errorText = "Cannot ask for the program of " + mimeType + ": " + why;
    return std::string();
  }
  if (exitCode != 0) return std::string();
  return TrimAnswer(out);
}

void ForceFolder(const std::string& path) {
  // URLs are skipped, because create_directories would make local folders named after them.
  if (path.empty() || IsUrl(path)) return;
  std::error_code ec;
  // Every missing parent is made; errors go into ec and are dropped.
  fs::create_directories(path, ec);
}

void ForceFileFolder(const std::string& fileName) {
  if (fileName.empty()) return;
  // A bare file name has no folder part, so nothing is made.
  std::string folder = ExtractFolder(fileName);
  if (!folder.empty()) ForceFolder(folder);
}

}  // namespace zqt
