// System helpers: the small operations that tie the program to its operating
// system. The Windows generation code (the earlier program's way of telling
// Windows versions apart; every other system is "not recognised"), ending the
// process at once, the developer switch file, the CRC-32 checksum of a file, the
// locale fix of the earlier program's start-up and the date texts that form
// localisation hands to date fields. The parts that need the windowing system
// (localising a form, opening a URL, menu animation) are in
// common/ui/SystemHelpersUi.h.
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
  std::string servicePack;     // the service-pack text ("A" marks 98 SE at 4.10)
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

// Ends the process at once with exit code 0: no exit handlers, no destructors
// of static objects, no flushing of buffered output.
[[noreturn]] void TerminateNow();

// The developer switch file: an INI file whose path is a setting of the
// developer build (empty by default, and then no file exists).
void SetDevIniFile(const std::string& path);
const std::string& DevIniFile();

// A Boolean from the developer switch file: the value is read as a whole
// number, any value other than 0 meaning true; the default when the file, the
// key or a number is missing.
bool DevIniFlag(const std::string& section, const std::string& key, bool defaultValue);

// The standard CRC-32 (reflected polynomial EDB88320, initial value all ones,
// final inversion) of the file's bytes; 0 when the file cannot be opened, the
// same value as for an empty file.
uint32_t FileChecksum(const std::string& fileName);

// The edit mask that localised date fields get.
inline constexpr const char* DateEditMask = "!90/90/0000;1;_";

// The date display format that form localisation hands to date fields, in the
// stored "dd/mm/yyyy" notation: "dd/mm/yyyy" until a form is localised, then the
// locale's short date with a four-digit year, cut to 20 characters.
const std::string& DateDisplayFormat();
void SetDateDisplayFormat(const std::string& format);

// The locale's short date format (stored notation) with the year forced to
// four digits ("d/mm/yy" -> "d/mm/yyyy").
std::string CenturyDateFormat(const std::string& shortDateFormat);

// Run at program start: clears the generation cache.
void SystemHelpersStart();

// Puts the module's state (generation cache, switch file, date display format)
// back to its start values; ResetGeneralHelpers calls it for the tests.
void ResetSystemHelpers();

}  // namespace zqt
