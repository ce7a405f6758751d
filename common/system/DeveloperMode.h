// Developer mode and the developer switch file. Developer mode is a setting,
// off by default, that the program reads once at start-up from its settings
// file; it takes the place of the earlier program's tests for a development
// machine. The switch file is an INI file of the developer build whose path is
// a setting too (empty by default, and then no file exists); it is read only in
// developer mode.
#pragma once

#include <string>

namespace zqt {

// Where the setting is kept: a whole number (0 off, anything else on) under
// this key and section of the program's settings file, k8t.ini.
inline constexpr const char* kDeveloperSection = "Developer";
inline constexpr const char* kDeveloperModeKey = "DeveloperMode";

// Reads the setting from the settings file (off when the file, the section,
// the key or a number is missing); the program calls it once at start-up.
void LoadDeveloperMode(const std::string& settingsIni);

void SetDeveloperMode(bool on);
bool DevSourcePresent();
// Developer mode and the switch file's "IsDevMachine" in section "Ident".
bool RunningOnDevMachine();

void SetDevIniFile(const std::string& path);
const std::string& DevIniFile();

// A Boolean from the developer switch file: the value is read as a whole
// number, any value other than 0 meaning true; the default when the file, the
// key or a number is missing.
bool DevIniFlag(const std::string& section, const std::string& key, bool defaultValue);

// Switches developer mode off and forgets the switch file; the test
// environment calls it before every test.
void ResetDeveloperMode();

}  // namespace zqt
