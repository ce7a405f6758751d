// The operating system as the program sees it: the Windows generation code
// (the earlier program's way of telling Windows versions apart; every other
// system is "not recognised"), the locale fix of the earlier program's
// start-up, the test for the English (United States) locale, and ending the
// process at once. This folder, common/system, holds what ties the program to
// the system it runs on and to its own build: the operating system, program
// versions, developer mode and the operation waypoints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zqt {

// What the operating system says about itself, as the generation code needs it.
enum class OsPlatform { Other, Win9x, WinNT };

struct OsVersionInfo {
  OsPlatform platform = OsPlatform::Other;
  int major = 0;
  int minor = 0;
  int build = 0;
  std::string servicePack;  // the service-pack text ("A" marks 98 SE at 4.10)
  // The management service's version text ("10.0.19045"); nothing on a system
  // without that service, empty when the service found no object.
  std::optional<std::string> managementText;
};

// The generation code of a version record:
//  0 not recognised (also NT 5.2 and every platform other than 9x and NT)
//  1 Windows 95   2 Windows 98   3 Windows 98 SE   4 NT 4.0 or earlier
//  5 Windows Me   6 Windows 2000   7 XP   8 Vista   9 Windows 7   10 later
// When there is a management text and it differs from "major.minor.build", it
// decides alone ("6.0" -> 8, "6.1" -> 9, anything else 10).
uint8_t ClassifyWindowsVersion(const OsVersionInfo& info);

// The generation code of the running system, cached; on this system it is 0,
// and since 0 means "not cached" it is worked out again at each call.
uint8_t WindowsGeneration();

// The earlier program reset the thread locale on Windows 7 only; nothing to do
// elsewhere, so this does nothing unless the generation is 9.
void FixWin7Locale();

// True when the user's locale is English (United States): the first of
// LC_ALL, LC_MESSAGES and LANG that is set names language "en" and territory
// "US".
bool IsEnglishUSLocale();

// Ends the process at once with exit code 0: no exit handlers, no destructors
// of static objects, no flushing of buffered output.
[[noreturn]] void TerminateNow();

// Run at program start: clears the generation cache.
void OperatingSystemStart();

// Clears the generation cache; the test environment calls it before every test.
void ResetOperatingSystem();

}  // namespace zqt
