#include "common/files/PathTexts.h"

#include <algorithm>

#include "common/text/Strings.h"

namespace zqt {
namespace {

std::string CollapseSeparators(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == kPathSep && !out.empty() && out.back() == kPathSep) continue;
    out.push_back(c);
  }
  return out;
}

std::string StripSurroundingQuotes(const std::string& s) {
  std::string t = Trim(s);
  if (!t.empty() && t.front() == '"') t.erase(0, 1);
  if (!t.empty() && t.back() == '"') t.pop_back();
  return t;
}

}  // namespace

std::string TidyPathSlash(const std::string& path) {
  std::string s = CollapseSeparators(Trim(path));
  if (s.empty() || s.back() != kPathSep) s.push_back(kPathSep);
  return s;
}

std::string TidyPathNoSlash(const std::string& path) {
  std::string s = CollapseSeparators(Trim(path));
  if (s.size() > 1 && s.back() == kPathSep) s.pop_back();
  return s;
}

std::string NormalizeSlashes(const std::string& path) {
  std::string s = path;
  std::replace(s.begin(), s.end(), '\\', kPathSep);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (s[i] == kPathSep && i + 1 < s.size() && s[i + 1] == kPathSep) ++i;
  }
  return out;
}

std::string ExtractFolder(const std::string& fileName) {
  std::string s = TidyPathNoSlash(StripSurroundingQuotes(fileName));
  std::size_t pos = s.rfind(kPathSep);
  if (pos == std::string::npos) return std::string();
  return TidyPathNoSlash(s.substr(0, pos + 1));
}

std::string ExtractPathPart(const std::string& path) {
  std::string s;
  s.reserve(path.size());
  for (char c : path)
    if (c != '"') s.push_back(c);
  std::size_t pos = s.rfind(kPathSep);
  if (pos == std::string::npos) return std::string();
  return s.substr(0, pos + 1);
}

bool IsUrl(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.find("http:") != std::string::npos || lower.find("https:") != std::string::npos ||
         lower.find("ftp:") != std::string::npos;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == kPathSep; }

}  // namespace zqt
