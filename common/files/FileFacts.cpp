#include "common/files/FileFacts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "common/files/PathTexts.h"
#include "platform/Folders.h"

namespace zqt {
namespace {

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

// Days from 1899-12-30 of a civil date (proleptic Gregorian calendar).
double DayNumber(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  const sys_days d =
      year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  const sys_days base = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
  return static_cast<double>((d - base).count());
}

}  // namespace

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

bool IsRunningProgram(const std::string& fileName) {
  const std::string exe = ProgramFile();
  if (exe.empty()) return false;
  return SameFileNameNoCase(CanonicalOrSelf(fileName), CanonicalOrSelf(exe));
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
                         static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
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

}  // namespace zqt
