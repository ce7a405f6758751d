// The output path of a rate series.
#include "app/rates/SeriesOutputPath.h"

#include <vector>

#include "platform/SafePath.h"

namespace zqt {
namespace {

// A folder level: empty is left out, anything else must be one safe name.
bool AddLevel(std::vector<std::string>& parts, std::string_view label, const std::string& text,
              std::string* why) {
  if (text.empty()) return true;
  if (!IsSafeNamePart(text)) {
    if (why) *why = std::string(label) + " \"" + text + "\" is not a plain folder name";
    return false;
  }
  parts.push_back(text);
  return true;
}

}  // namespace

std::string ReduceDoubledSeparators(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> SeriesOutputPath(std::string_view baseFolder, bool countryLevel,
                                            const SeriesPathParts& parts, std::string_view extension,
                                            std::string* why) {
  std::string base = ReduceDoubledSeparators(baseFolder);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base.empty()) {
    if (why) *why = "no output folder";
    return std::nullopt;
  }
  std::vector<std::string> levels;
  if (countryLevel && !AddLevel(levels, "Country", parts.Country, why)) return std::nullopt;
  if (!AddLevel(levels, "Province", parts.Province, why)) return std::nullopt;
  const std::string name = parts.Prefix + parts.fname;
  if (!IsSafeNamePart(name)) {
    if (why) {
      *why = name.empty() ? std::string("the series has no file name")
                          : "file name \"" + name + "\" is not a plain file name";
    }
    return std::nullopt;
  }
  levels.push_back(name + "." + std::string(extension));
  std::optional<std::string> path = SafeJoinParts(base, levels);
  if (!path) {
    if (why) *why = "the path cannot be joined";
    return std::nullopt;
  }
  return *path;
}

}  // namespace zqt
