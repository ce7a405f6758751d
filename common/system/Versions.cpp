#include "common/system/Versions.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/files/FileFacts.h"
#include "common/text/Csv.h"
#include "common/text/Strings.h"
#include "platform/Folders.h"
#include "platform/Version.h"

namespace zqt {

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
    case 0:
      return s(major) + "." + s(minor) + "." + s(release) + "." + s(build);
    case 1:
      return s(major) + "." + s(minor) + "." + s(build);
    case 2:
      return s(major) + "." + s(minor);
    case 3:
      return s(major) + "." + s(minor) + "." + s(release);
    case 4:
      return s(PackVersion(major, minor, release, build));
    case 5:
      return s(major) + "," + s(minor) + "," + s(release) + "," + s(build);
    case 6: {
      std::string all = s(major) + s(minor) + s(release) + IntToStrZero(build, 3);
      return all.substr(0, 4);
    }
    case 7: {
      std::string t = s(major) + "." + s(minor) + "." + s(release);
      if (build != 0) t += " Build " + s(build);
      return t;
    }
    case 8:
      return s(build);
    case 9:
      return s(major);
    case 10:
      return s(minor);
    case 11:
      return s(release);
    default:
      return {};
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
  for (std::size_t i = 0; i < 4; ++i) {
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

}  // namespace zqt
