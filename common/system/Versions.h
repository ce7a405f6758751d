// Program version numbers: the packed form (one 32-bit number), its four parts
// and the text forms the windows, the splash and the crash report show, the
// version of a file on disk, and the rich-text editor's version test. A packed
// version number is major x 1000000 + minor x 10000 + release x 100 + build, for
// minor, release and build each below 100.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

struct VersionParts {
  int64_t major = 0;
  int64_t minor = 0;
  int64_t release = 0;
  int64_t build = 0;
};

int32_t PackVersion(int64_t major, int64_t minor, int64_t release, int64_t build);
VersionParts SplitVersion(int32_t packed);

// The version in one of the text forms, code 0 to 11 (others give ""):
//  0 major.minor.release.build   1 major.minor.build   2 major.minor
//  3 major.minor.release         4 the packed number   5 major,minor,release,build
//  6 first four characters of major, minor, release and a three-digit build
//  7 major.minor.release, then " Build " and the build when it is not 0
//  8 build  9 major  10 minor  11 release
std::string FormatVersion(int code, int64_t major, int64_t minor, int64_t release, int64_t build);

// A dotted version text ("4.0.2") as its packed number in decimal ("4000200").
std::string PackVersionText(const std::string& versionText);

// A version text as a version-information record gives it ("4.0.2.15 (beta)"):
// anything from the first "(" on is dropped, the rest split at '.' into four
// parts (blanks ignored, an empty or missing part counting as 0) and written
// with FormatVersion of the code.
std::string FormatVersionInfoText(const std::string& versionText, int code);

// The file's version in the text form of the code; empty when the file does
// not exist. Only the running program carries a version (the build's project
// version); any other existing file reads as version 0.0.0.0.
std::string VersionOfFile(const std::string& fileName, int code);
std::string ExeVersionStr(int code);

// True when the rich-text control offers the full editor (justify included);
// the toolkit's text editor always does.
bool RichEd20Ok();

}  // namespace zqt
