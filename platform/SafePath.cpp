#include "platform/SafePath.h"

namespace zqt {
namespace {

std::string JoinOne(std::string_view base, std::string_view part) {
  std::string out(base);
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(part);
  return out;
}

bool IsDriveLetter(std::string_view part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

bool IsSafeNamePart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  for (char c : part)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<std::string> SafeJoin(std::string_view base, std::string_view part) {
  if (base.empty() || !IsSafeNamePart(part)) return std::nullopt;
  return JoinOne(base, part);
}

std::optional<std::string> SafeJoinParts(std::string_view base, const std::vector<std::string>& parts) {
  if (base.empty() || parts.empty()) return std::nullopt;
  std::string out(base);
  for (const auto& p : parts) {
    if (!IsSafeNamePart(p)) return std::nullopt;
    out = JoinOne(out, p);
  }
  return out;
}

std::optional<std::string> SafeJoinRelative(std::string_view base, std::string_view relativePath) {
  if (base.empty() || relativePath.empty() || relativePath.front() == '/' || relativePath.front() == '\\')
    return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= relativePath.size()) {
    std::size_t end = relativePath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relativePath.size();
    std::string_view part = relativePath.substr(start, end - start);
    if (!part.empty()) {
      if (parts.empty() && IsDriveLetter(part)) return std::nullopt;
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return SafeJoinParts(base, parts);
}

}  // namespace zqt
