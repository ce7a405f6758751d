#include "common/system/OperatingSystem.h"

#include <unistd.h>

#include <cstdlib>

namespace zqt {
namespace {

// 0 means "not worked out yet"; a result of 0 is stored too and so is worked
// out again next time, as the earlier program did.
uint8_t g_generation = 0;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// What this system says about itself: it is neither a 9x nor an NT platform
// and has no management service.
OsVersionInfo RunningOsVersion() { return OsVersionInfo{}; }

}  // namespace

uint8_t ClassifyWindowsVersion(const OsVersionInfo& info) {
  const std::string apiText =
      std::to_string(info.major) + "." + std::to_string(info.minor) + "." + std::to_string(info.build);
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

bool IsEnglishUSLocale() {
  std::string name;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      name = v;
      break;
    }
  }
  // "en_US", "en_US.UTF-8", "en_US@euro": language, "_", territory, then extras.
  if (name.size() < 5 || name.compare(0, 3, "en_") != 0 || name.compare(3, 2, "US") != 0) return false;
  return name.size() == 5 || name[5] == '.' || name[5] == '@';
}

void TerminateNow() { _exit(0); }

void OperatingSystemStart() { g_generation = 0; }

void ResetOperatingSystem() { g_generation = 0; }

}  // namespace zqt
