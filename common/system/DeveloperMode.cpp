#include "common/system/DeveloperMode.h"

#include <filesystem>

#include "platform/IniFile.h"

namespace zqt {
namespace {

bool g_developerMode = false;
std::string g_devIniFile;

}  // namespace

void LoadDeveloperMode(const std::string& settingsIni) {
  std::error_code ec;
  if (settingsIni.empty() || !std::filesystem::is_regular_file(settingsIni, ec)) {
    g_developerMode = false;
    return;
  }
  g_developerMode = IniFile(settingsIni).ReadInteger(kDeveloperSection, kDeveloperModeKey, 0) != 0;
}

void SetDeveloperMode(bool on) { g_developerMode = on; }

bool DevSourcePresent() { return g_developerMode; }

bool RunningOnDevMachine() { return g_developerMode && DevIniFlag("Ident", "IsDevMachine", false); }

void SetDevIniFile(const std::string& path) { g_devIniFile = path; }

const std::string& DevIniFile() { return g_devIniFile; }

bool DevIniFlag(const std::string& section, const std::string& key, bool defaultValue) {
  if (g_devIniFile.empty()) return defaultValue;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(g_devIniFile, ec)) return defaultValue;
  IniFile ini(g_devIniFile);
  return ini.ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ResetDeveloperMode() {
  g_developerMode = false;
  g_devIniFile.clear();
}

}  // namespace zqt
