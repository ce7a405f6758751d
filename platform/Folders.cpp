#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace zqt {
namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string NoTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string Ensure(std::string folder) {
  folder = NoTrailingSlash(std::move(folder));
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);  // callers expect the path even when this fails
  }
  return folder;
}

// An XDG base folder: the variable when it holds an absolute path (the XDG rules
// say relative values are invalid), else the default under the home folder.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  std::string v = Env(variable);
  if (!v.empty() && v.front() == '/') return Ensure(v);
  return Ensure(HomeFolder() + "/" + fallbackUnderHome);
}

// Reads one XDG_*_DIR entry of user-dirs.dirs: KEY="$HOME/sub" or KEY="/abs".
std::string UserDir(const std::string& key) {
  std::string cfg = Env("XDG_CONFIG_HOME");
  if (cfg.empty() || cfg.front() != '/') cfg = HomeFolder() + "/.config";
  std::ifstream in(cfg + "/user-dirs.dirs", std::ios::binary);
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') continue;
    line.erase(0, b);
    if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() || line[key.size()] != '=')
      continue;
    std::string value = line.substr(key.size() + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    std::string path;
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      path = HomeFolder() + value.substr(5);
    } else if (!value.empty() && value.front() == '/') {
      path = value;
    } else {
      continue;
    }
    // "$HOME/" (a folder the user switched off) names the home folder itself.
    found = NoTrailingSlash(path);
  }
  return found;
}

struct TempState {
  std::string base;    // $TMPDIR it was made under
  std::string folder;  // the private folder, empty until made
};

TempState& Temp() {
  static TempState state;
  return state;
}

std::string TempBase() {
  std::string base = Env("TMPDIR");
  if (base.empty() || base.front() != '/') base = "/tmp";
  return NoTrailingSlash(base);
}

bool IsOurPrivateFolder(const std::string& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  return NoTrailingSlash(home);
}

std::string CommonAppDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserAppDataFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string LocalAppDataFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

std::string DesktopFolder() {
  std::string dir = UserDir("XDG_DESKTOP_DIR");
  return Ensure(dir.empty() ? HomeFolder() + "/Desktop" : dir);
}

std::string DocumentsFolder() {
  std::string dir = UserDir("XDG_DOCUMENTS_DIR");
  return Ensure(dir.empty() ? HomeFolder() + "/Documents" : dir);
}

std::string PrivateTempFolder() {
  TempState& t = Temp();
  const std::string base = TempBase();
  if (!t.folder.empty() && t.base == base && IsOurPrivateFolder(t.folder)) return t.folder;
  std::error_code ec;
  fs::create_directories(base, ec);
  std::string tmpl = base + "/zqt-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) return std::string();  // no temporary folder available
  t.base = base;
  t.folder = buf.data();
  return t.folder;
}

void RemovePrivateTempFolder() {
  TempState& t = Temp();
  if (!t.folder.empty()) {
    std::error_code ec;
    fs::remove_all(t.folder, ec);
  }
  t = TempState{};
}

std::string ProgramFile() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string ProgramFolder() {
  const std::string exe = ProgramFile();
  if (exe.empty()) return std::string();
  const std::string folder = fs::path(exe).parent_path().string();
  return folder.empty() ? std::string("/") : folder;
}

}  // namespace zqt
