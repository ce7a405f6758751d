#include "common/system/GeneralHelpers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "common/files/PathTexts.h"
#include "common/text/Strings.h"
#include "common/system/SystemHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/Version.h"
#include "common/text/Csv.h"

namespace zqt {

bool HtmlOutput = false;

namespace {

int32_t g_counter = 0;
bool g_developerMode = false;

std::string WithAttributes(const char* tag, const std::string& attributes) {
  std::string open = "<";
  open += tag;
  if (!attributes.empty()) {
    open += ' ';
    open += attributes;
  }
  open += '>';
  return open;
}

std::string Wrap(const char* tag, const std::string& attributes, const std::string& text,
                 bool html) {
  if (!html || text.empty()) return text;
  return WithAttributes(tag, attributes) + text + "</" + tag + ">";
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows wildcard matching of a name: '*' any run, '?' any one character,
// without regard to case.
bool WildMatch(const std::string& mask, const std::string& name) {
  std::size_t m = 0, n = 0, starM = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool SameFileNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The absolute, link-free form of a path where it exists; the path otherwise.
std::string CanonicalOrSelf(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? path : p.string();
}

bool IsRunningProgram(const std::string& fileName) {
  const std::string exe = ProgramFile();
  if (exe.empty()) return false;
  return SameFileNameNoCase(CanonicalOrSelf(fileName), CanonicalOrSelf(exe));
}

// Days from 1899-12-30 of a civil date (proleptic Gregorian calendar).
double DayNumber(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  const sys_days d = year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                    std::chrono::day{day}};
  const sys_days base = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
  return static_cast<double>((d - base).count());
}

std::string ReadAll(const std::string& fileName, bool& ok) {
  std::ifstream in(fileName, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

}  // namespace

// ---------------------------------------------------------------------------
// HTML snippets

std::string LineBreak(bool html) { return html ? "<br>" : CrLf; }

std::string HtmlTableIf(const std::string& attributes, const std::string& body, bool html) {
  if (!html || body.empty()) return body;
  return WithAttributes("table", attributes) + "<tbody>" + body + "</tbody></table>";
}

std::string HtmlTdIf(const std::string& attributes, const std::string& text, bool html) {
  return Wrap("td", attributes, text, html);
}

std::string HtmlTdRightIf(const std::string& text, bool html) {
  return Wrap("td", "align=right", text, html);
}

std::string HtmlTrIf(const std::string& attributes, const std::string& text, bool html) {
  return Wrap("tr", attributes, text, html);
}

std::string HtmlThIf(const std::string& attributes, const std::string& text, bool html) {
  return Wrap("th", attributes, text, html);
}

std::string HtmlTable(const std::string& attributes, const std::string& body) {
  return HtmlTableIf(attributes, body, HtmlOutput);
}
std::string HtmlTd(const std::string& attributes, const std::string& text) {
  return HtmlTdIf(attributes, text, HtmlOutput);
}
std::string HtmlTr(const std::string& attributes, const std::string& text) {
  return HtmlTrIf(attributes, text, HtmlOutput);
}
std::string HtmlTh(const std::string& attributes, const std::string& text) {
  return HtmlThIf(attributes, text, HtmlOutput);
}

// ---------------------------------------------------------------------------
// Files

std::string LoadTextFile(const std::string& fileName) {
  bool ok = false;
  std::string bytes = ReadAll(fileName, ok);
  if (!ok) return {};
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (IsValidUtf8(bytes)) return bytes;
  return Cp1252ToUtf8(bytes);
}

bool SaveTextFile(const std::string& text, const std::string& fileName) {
  // Lines end at CR LF, a lone CR or a lone LF; each is written with CR LF.
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      out.append(text, i, std::string::npos);
      out += CrLf;
      break;
    }
    out.append(text, i, end - i);
    out += CrLf;
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return WriteFileAtomic(fileName, out);
}

void ListFiles(const std::string& mask, const std::string& folder, std::vector<std::string>& list,
               bool clear) {
  const std::string prefix = folder.empty() ? std::string() : TidyPathSlash(folder);
  if (clear) list.clear();
  // The earlier system's "*.*" matched names without a dot as well.
  const std::string pattern = (mask == "*.*") ? std::string("*") : mask;
  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (WildMatch(pattern, name)) list.push_back(prefix + name);
  }
  closedir(dir);
}

int32_t FileSizeOf(const std::string& fileName) {
  if (fileName.empty() || IsRunningProgram(fileName)) return 0;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return 0;
  struct stat st {};
  if (stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const auto limit = static_cast<off_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(std::min(st.st_size, limit));
}

double FileDateTime(const std::string& fileName) {
  struct stat st {};
  if (fileName.empty() || stat(fileName.c_str(), &st) != 0) return 0;
  const time_t secs = st.st_mtim.tv_sec;
  std::tm local{};
  if (!localtime_r(&secs, &local)) return 0;
  const double day = DayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday));
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         st.st_mtim.tv_nsec / 1e9;
  return day + seconds / 86400.0;
}

double ExeDateTime() { return FileDateTime(ProgramFile()); }

bool IsReadOnly(const std::string& fileName) {
  struct stat st {};
  if (fileName.empty() || stat(fileName.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

void ClearReadOnly(const std::string& fileName) {
  if (!IsReadOnly(fileName)) return;
  struct stat st {};
  if (stat(fileName.c_str(), &st) != 0) return;
  chmod(fileName.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

std::string NoAssociationText(const std::string& docPath) {
  const std::string ext = std::filesystem::path(docPath).extension().string();
  return "Unable to execute " + docPath + CrLf + "because your computer has not registered any" +
         CrLf + "program associated with files of type \"" + ext + "\"";
}

std::string OpenDocConfirmText(const std::string& docPath, bool guidance, int mode) {
  if (mode != 0 && mode != 2 && mode != 4 && mode != 6) return {};
  const std::string name = ExtractUrlFileName(docPath);
  const std::string folder = TidyPathNoSlash(ExtractFolder(docPath));
  std::vector<std::string> lines;
  if (guidance) {
    lines.insert(lines.end(), {"1. You are about to be transferred to the Brenmor website",
                               "to download this file: ", "", "\"" + name + "\"", "",
                               "This will only work if your internet",
                               "browser it set up correctly."});
  }
  if (mode == 0 || mode == 2) {
    lines.insert(lines.end(),
                 {"", "2. Either", "   (a) You will be asked where you want to save the file, or",
                  "   (b) Adobe Acrobat Reader will download the file and you can use",
                  "        its File -> Save As command to save the file.", "",
                  "3. In each case you must save to this folder (write it down now):", "",
                  "\"" + folder + "\""});
  } else if (mode == 4) {
    lines.insert(lines.end(),
                 {"", "2. You must save to this folder (write it down now), otherwise you",
                  "will not be able to access the file through the program:", "",
                  "\"" + folder + "\""});
  }
  lines.insert(lines.end(), {"", "Proceed?"});
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += CrLf;
    text += lines[i];
  }
  return text;
}

// ---------------------------------------------------------------------------
// Versions

int32_t PackVersion(int64_t major, int64_t minor, int64_t release, int64_t build) {
  const int64_t packed = major * 1000000 + minor * 10000 + release * 100 + build;
  return static_cast<int32_t>(packed);
}

VersionParts SplitVersion(int32_t packed) {
  VersionParts v;
  v.major = packed / 1000000;
  v.minor = (packed % 1000000) / 10000;
  v.release = (packed % 10000) / 100;
  v.build = packed % 100;
  return v;
}

std::string FormatVersion(int code, int64_t major, int64_t minor, int64_t release, int64_t build) {
  auto s = [](int64_t n) { return std::to_string(n); };
  switch (code) {
    case 0: return s(major) + "." + s(minor) + "." + s(release) + "." + s(build);
    case 1: return s(major) + "." + s(minor) + "." + s(build);
    case 2: return s(major) + "." + s(minor);
    case 3: return s(major) + "." + s(minor) + "." + s(release);
    case 4: return s(PackVersion(major, minor, release, build));
    case 5: return s(major) + "," + s(minor) + "," + s(release) + "," + s(build);
    case 6: {
      std::string all = s(major) + s(minor) + s(release) + IntToStrZero(build, 3);
      return all.substr(0, 4);
    }
    case 7: {
      std::string t = s(major) + "." + s(minor) + "." + s(release);
      if (build != 0) t += " Build " + s(build);
      return t;
    }
    case 8: return s(build);
    case 9: return s(major);
    case 10: return s(minor);
    case 11: return s(release);
    default: return {};
  }
}

std::string PackVersionText(const std::string& versionText) {
  std::string text = versionText;
  std::replace(text.begin(), text.end(), '.', ';');
  std::vector<std::string> items;
  SplitCsv(text, &items, false, false);
  int64_t parts[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i < items.size(); ++i) parts[i] = SafeStrToInt64(items[i]);
  return FormatVersion(4, parts[0], parts[1], parts[2], parts[3]);
}

std::string FormatVersionInfoText(const std::string& versionText, int code) {
  std::string text = versionText.substr(0, versionText.find('('));
  text = Trim(text);
  int64_t parts[4] = {0, 0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    if (start > text.size()) break;
    std::size_t dot = text.find('.', start);
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
    parts[i] = part.empty() ? 0 : SafeStrToInt64(part);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return FormatVersion(code, parts[0], parts[1], parts[2], parts[3]);
}

std::string VersionOfFile(const std::string& fileName, int code) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::exists(fileName, ec)) return {};
  // Only our own program carries version information on this system.
  const std::string info = IsRunningProgram(fileName) ? std::string(ZQT_VERSION_TEXT) : std::string();
  return FormatVersionInfoText(info, code);
}

std::string ExeVersionStr(int code) { return VersionOfFile(ProgramFile(), code); }

bool RichEd20Ok() { return true; }

// ---------------------------------------------------------------------------
// Numbers

double LoanPayment(int32_t instalments, int32_t perYear, double principal, double annualRate) {
  if (instalments < 1 || perYear < 1) return 0;
  const double r = annualRate / 100.0 / perYear;
  if (r == 0) return principal / instalments;
  return principal * r / (1.0 - std::pow(1.0 + r, -static_cast<double>(instalments)));
}

int32_t BumpCounter(int32_t n) {
  // Wraps like the earlier program's 32-bit counter instead of overflowing.
  g_counter = static_cast<int32_t>(static_cast<uint32_t>(g_counter) + static_cast<uint32_t>(n));
  return g_counter;
}

std::string NewGuidStr() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) {
    std::random_device rd;
    for (auto& c : b) c = static_cast<unsigned char>(rd());
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string out = "{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 0x0F];
  }
  out += '}';
  return out;
}

std::string Md5HexUpper(const std::string& text) {
  const std::string bytes = Utf8ToCp1252(text);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * len);
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0x0F];
  }
  return out;
}

// ---------------------------------------------------------------------------
// Bit sets

void SetInclude(Set256& set, int element) {
  set[static_cast<std::size_t>(element) / 8] |= static_cast<uint8_t>(1u << (element % 8));
}

void SetExclude(Set256& set, int element) {
  set[static_cast<std::size_t>(element) / 8] &= static_cast<uint8_t>(~(1u << (element % 8)));
}

bool SetTest(const Set256& set, int element) {
  return (set[static_cast<std::size_t>(element) / 8] >> (element % 8)) & 1u;
}

// ---------------------------------------------------------------------------
// Developer mode

void SetDeveloperMode(bool on) { g_developerMode = on; }

bool DevSourcePresent() { return g_developerMode; }

bool RunningOnDevMachine() {
  return g_developerMode && DevIniFlag("Ident", "IsDevMachine", false);
}

// ---------------------------------------------------------------------------
// Waypoints

void LogCalled(const std::string& name) { LogLine("Called: " + name); }
void LogExited(const std::string& name) { LogLine("Exited Normally: " + name); }
void LogException(const std::string& name) { LogError("Exception in: " + name); }
void LogStart() {}
void LogLine(const std::string&) {}
void LogError(const std::string&) {}

const std::string& WaypointLogFileName() {
  static const std::string none;
  return none;
}

const std::string& ErrorLogFileName() {
  static const std::string none;
  return none;
}

void ResetGeneralHelpers() {
  HtmlOutput = false;
  g_counter = 0;
  g_developerMode = false;
  ResetSystemHelpers();
}

}  // namespace zqt
