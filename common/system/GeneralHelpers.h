// General helpers: the small routines that forms and modules share and that are
// not about dates, texts or tables. HTML snippets for calculator output, text
// files and file facts (size, date, read-only), listings of a folder, program
// version numbers and their text forms, the loan instalment formula, bit sets of
// the value-binding engine, GUID and MD5 texts, the developer-mode tests, a step
// counter and the operation waypoints. Everything here is plain C++; the parts
// that need the windowing system (clipboard, key states, active-control editing,
// opening pages) are in common/ui/GeneralHelpersUi.h.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

namespace zqt {

// ---------------------------------------------------------------------------
// HTML snippets. Each returns the text unchanged when HTML output is off or the
// text is empty; attributes, when there are any, follow the tag name after one
// blank.

// Program-wide switch of the snippets without a flag; false at start. A caller
// that sets it for one output puts the old value back afterwards.
extern bool HtmlOutput;

// The plain line break of every produced text.
inline constexpr const char* CrLf = "\r\n";

// "<br>" with the flag, else CR LF.
std::string LineBreak(bool html);

std::string HtmlTableIf(const std::string& attributes, const std::string& body, bool html);
std::string HtmlTdIf(const std::string& attributes, const std::string& text, bool html);
std::string HtmlTdRightIf(const std::string& text, bool html);
std::string HtmlTrIf(const std::string& attributes, const std::string& text, bool html);
std::string HtmlThIf(const std::string& attributes, const std::string& text, bool html);

// The same with HtmlOutput as the flag.
std::string HtmlTable(const std::string& attributes, const std::string& body);
std::string HtmlTd(const std::string& attributes, const std::string& text);
std::string HtmlTr(const std::string& attributes, const std::string& text);
std::string HtmlTh(const std::string& attributes, const std::string& text);

// ---------------------------------------------------------------------------
// Files.

// The whole text of the file; empty when it does not exist. Text that is not
// UTF-8 is taken as Windows-1252 (files written by the earlier program).
std::string LoadTextFile(const std::string& fileName);

// Writes the text as lines, each ending with CR LF (a final line break adds no
// empty line). The file is replaced atomically; false when it cannot be written.
bool SaveTextFile(const std::string& text, const std::string& fileName);

// Adds folder + name for every entry of the folder that matches the mask (any
// kind of entry, "." and ".." included), in the order the system lists them.
// The mask takes '*' and '?' and is matched without regard to case; "*.*"
// matches every name. A non-empty folder is tidied to end with '/'. The list is
// cleared first when asked.
void ListFiles(const std::string& mask, const std::string& folder, std::vector<std::string>& list,
               bool clear);

// The file's size in bytes; 0 when it is missing, cannot be opened, is not a
// regular file, or is the running program's own file (compared without regard
// to case). Sizes beyond the 32-bit range are cut to its largest value.
int32_t FileSizeOf(const std::string& fileName);

// The file's last-modified local date and time as a day number (days from
// 1899-12-30 with the time as fraction); 0 when the file is missing.
double FileDateTime(const std::string& fileName);
double ExeDateTime();

// Read-only means no write permission for anyone (the mode's write bits).
bool IsReadOnly(const std::string& fileName);
// Gives the owner write permission back when the file is read-only.
void ClearReadOnly(const std::string& fileName);

// The texts of opening a document or its download page (OpenDocOrUrl in
// common/ui/GeneralHelpersUi.h). The error text when no program is registered
// for the document's type:
std::string NoAssociationText(const std::string& docPath);
// The question asked before the download page is opened, for the modes 0, 2, 4
// and 6 (empty for every other mode): the download guidance when asked for,
// where to save the file (modes 0, 2 and 4), then "Proceed?". The file name and
// folder are shown as the path spells them, since they must be typed exactly.
std::string OpenDocConfirmText(const std::string& docPath, bool guidance, int mode);

// ---------------------------------------------------------------------------
// Versions. A packed version number is major x 1000000 + minor x 10000 +
// release x 100 + build, for minor, release and build each below 100.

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

// ---------------------------------------------------------------------------
// Numbers.

// The annuity instalment P x r / (1 - (1 + r)^-n) with r = R / 100 / k, for n
// instalments, k instalments a year, principal P and annual rate R in percent.
// A rate of 0 gives the principal spread evenly (P / n); n below 1 or k below 1
// gives 0.
double LoanPayment(int32_t instalments, int32_t perYear, double principal, double annualRate);

// Adds n to the program's step counter and returns the new total.
int32_t BumpCounter(int32_t n);

// A new random GUID in its braced, lower-case text form (38 characters).
std::string NewGuidStr();

// The MD5 digest of the text's Windows-1252 bytes as 32 upper-case hex digits.
std::string Md5HexUpper(const std::string& text);

// ---------------------------------------------------------------------------
// Bit sets of the value-binding engine. A set of width w bytes holds elements 0
// to 8w - 1, element e being bit e mod 8 of byte e div 8. Sets of 1, 2, 4 and 8
// bytes are held as unsigned integers of that width (bit e of the value), sets
// of 32 bytes as a byte array. Callers pass elements within the set's width.

using Set256 = std::array<uint8_t, 32>;

template <class T>
concept IntegerSet = std::same_as<T, uint8_t> || std::same_as<T, uint16_t> ||
                     std::same_as<T, uint32_t> || std::same_as<T, uint64_t>;

template <IntegerSet T>
void SetInclude(T& set, int element) {
  set = static_cast<T>(set | (T{1} << element));
}
template <IntegerSet T>
void SetExclude(T& set, int element) {
  set = static_cast<T>(set & ~(T{1} << element));
}
// Tests exist for 1, 2 and 4 bytes and for 32 bytes; the engine never tests an
// 8-byte set.
template <IntegerSet T>
  requires(!std::same_as<T, uint64_t>)
bool SetTest(T set, int element) {
  return ((set >> element) & T{1}) != 0;
}

void SetInclude(Set256& set, int element);
void SetExclude(Set256& set, int element);
bool SetTest(const Set256& set, int element);

// ---------------------------------------------------------------------------
// Developer mode: a setting, off by default, read once at start-up by the
// application and handed over here. The developer switch file (an INI file of
// the developer build) is read only in developer mode.

void SetDeveloperMode(bool on);
bool DevSourcePresent();
// Developer mode and the switch file's "IsDevMachine" in section "Ident".
bool RunningOnDevMachine();

// ---------------------------------------------------------------------------
// Operation waypoints. The system data store and the splash mark their steps
// with them; in this program the sinks write nothing.

void LogCalled(const std::string& name);     // "Called: " + name to the line sink
void LogExited(const std::string& name);     // "Exited Normally: " + name to the line sink
void LogException(const std::string& name);  // "Exception in: " + name to the error sink
void LogStart();
void LogLine(const std::string& text);   // the waypoint line sink
void LogError(const std::string& text);  // the waypoint error sink

// The log files of the waypoint facility; nothing sets them, so both are empty.
const std::string& WaypointLogFileName();
const std::string& ErrorLogFileName();

// Puts the module's state (HtmlOutput, step counter, developer mode) back to
// its start values; the test environment calls it before every test.
void ResetGeneralHelpers();

}  // namespace zqt
