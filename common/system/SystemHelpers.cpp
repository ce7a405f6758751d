#include "common/system/SystemHelpers.h"

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/IniFile.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

// 0 means "not worked out yet"; a result of 0 is stored too and so is worked
// out again next time, as the earlier program did.
uint8_t g_generation = 0;
std::string g_devIniFile;

const std::string kDefaultDateDisplayFormat = "dd/mm/yyyy";
std::string g_dateDisplayFormat = kDefaultDateDisplayFormat;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// What this system says about itself: it is neither a 9x nor an NT platform
// and has no management service.
OsVersionInfo RunningOsVersion() { return OsVersionInfo{}; }

}  // namespace

uint8_t ClassifyWindowsVersion(const OsVersionInfo& info) {
  const std::string apiText = std::to_string(info.major) + "." + std::to_string(info.minor) + "." +
                              std::to_string(info.build);
  // A program without a compatibility manifest is told an old version by the
  // version call; the management service tells the truth.
  if (info.managementText && *info.managementText != apiText) {
    if (StartsWith(*info.managementText, "6.0")) return 8;
    if (StartsWith(*info.managementText, "6.1")) return 9;
    return 10;
  }
  switch (info.platform) {
    case OsPlatform::Win9x:
      if (info.major == 4 && info.minor == 0) return 1;
      if (info.major == 4 && info.minor == 10) {
        return info.servicePack.size() >= 2 && info.servicePack[1] == 'A' ? 3 : 2;
      }
      if (info.major == 4 && info.minor == 90) return 5;
      return 0;
    case OsPlatform::WinNT:
      if (info.major <= 4) return 4;
      if (info.major == 5 && info.minor == 0) return 6;
      if (info.major == 5 && info.minor == 1) return 7;
      if (info.major == 6 && info.minor == 0) return 8;
      if (info.major == 6 && info.minor == 1) return 9;
      if (info.major > 6 || (info.major == 6 && info.minor > 1)) return 10;
      return 0;  // 5.2 and anything else unknown
    case OsPlatform::Other:
      return 0;
  }
  return 0;
}

uint8_t WindowsGeneration() {
  if (g_generation != 0) return g_generation;
  g_generation = ClassifyWindowsVersion(RunningOsVersion());
  return g_generation;
}

void FixWin7Locale() {
  // The locale is read once at start-up from the user's settings on every
  // system we run on; only the earlier program's Windows 7 needed a repair.
  if (WindowsGeneration() != 9) return;
}

void TerminateNow() { _exit(0); }

void SetDevIniFile(const std::string& path) { g_devIniFile = path; }

const std::string& DevIniFile() { return g_devIniFile; }

bool DevIniFlag(const std::string& section, const std::string& key, bool defaultValue) {
  if (g_devIniFile.empty()) return defaultValue;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(g_devIniFile, ec)) return defaultValue;
  IniFile ini(g_devIniFile);
  return ini.ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

uint32_t FileChecksum(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> block(4096);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
  }
  return static_cast<uint32_t>(crc);
}

const std::string& DateDisplayFormat() { return g_dateDisplayFormat; }

void SetDateDisplayFormat(const std::string& format) { g_dateDisplayFormat = CutChars(format, 20); }

std::string CenturyDateFormat(const std::string& shortDateFormat) {
  std::string out;
  out.reserve(shortDateFormat.size() + 2);
  bool yearWritten = false;
  for (std::size_t i = 0; i < shortDateFormat.size();) {
    const char c = shortDateFormat[i];
    if (c == 'y' || c == 'Y') {
      while (i < shortDateFormat.size() && (shortDateFormat[i] == 'y' || shortDateFormat[i] == 'Y')) ++i;
      if (!yearWritten) out += "yyyy";
      yearWritten = true;
      continue;
    }
    // Quoted literal parts are copied as they stand.
    if (c == '"' || c == '\'') {
      const std::size_t close = shortDateFormat.find(c, i + 1);
      const std::size_t end = close == std::string::npos ? shortDateFormat.size() : close + 1;
      out.append(shortDateFormat, i, end - i);
      i = end;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

void SystemHelpersStart() { g_generation = 0; }

void ResetSystemHelpers() {
  g_generation = 0;
  g_devIniFile.clear();
  g_dateDisplayFormat = kDefaultDateDisplayFormat;
}

}  // namespace zqt
