#include "app/UserLog.h"

#include <system_error>

#include "common/dates/Dates.h"
#include "common/files/Paths.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

std::string DateText(double date) { return DateStrCentury(date) + " (" + FloatToStrCut(4, date) + ")"; }

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

TIntInput UserLogInputs(const TZopalControls& c, const TIntInput& base, const std::string& rateFile) {
  TIntInput in = base;
  ControlsToIntInput(c, rateFile, in);
  return in;
}

std::vector<std::string> UserLogLines(const TIntInput& in, const TFileExists& exists) {
  const TFileExists& fileExists = exists ? exists : TFileExists(FileExists);
  // Each line is made only when its turn comes, so a failure keeps the lines before it.
  const std::vector<std::pair<const char*, std::function<std::string()>>> items = {
      {"Startdate", [&] { return DateText(in.Startdate); }},
      {"EndDate", [&] { return DateText(in.EndDate); }},
      {"IncludeStartDate", [&] { return BoolText(in.IncludeStartDate); }},
      {"IncludeEndDate", [&] { return BoolText(in.IncludeEndDate); }},
      {"StartPrincipal", [&] { return FormatMoney(in.StartPrincipal); }},
      {"DPY", [&] { return std::to_string(in.DPY); }},
      {"SingleIntRate", [&] { return FloatToStrCut(6, in.SingleIntRate); }},
      {"IntRateFilename",
       [&] {
         return "\"" + in.IntRateFilename + "\" (Exists: " + BoolText(fileExists(in.IntRateFilename)) + ")";
       }},
      {"IntFreq", [&] { return std::to_string(in.IntFreq); }},
      {"IntUnits", [&] { return std::to_string(in.IntUnits); }},
      {"IntSynchDate", [&] { return DateText(in.IntSynchDate); }},
      {"ComFreq", [&] { return std::to_string(in.ComFreq); }},
      {"ComUnits", [&] { return std::to_string(in.ComUnits); }},
      {"ComSynchDate", [&] { return DateText(in.ComSynchDate); }},
      {"IntAlwaysStartdate", [&] { return BoolText(in.IntAlwaysStartdate); }},
      {"IntAlwaysEndDate", [&] { return BoolText(in.IntAlwaysEndDate); }},
  };
  std::vector<std::string> lines;
  lines.reserve(items.size());
  for (const auto& [name, value] : items) {
    try {
      lines.push_back(std::string("IntInput.") + name + "=" + value());
    } catch (...) {
      break;
    }
  }
  return lines;
}

std::filesystem::path UserLogFile() { return std::filesystem::path(GetProductDataFolder()) / "user.log"; }

bool WriteUserLogFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  return WriteFileAtomic(file, text);
}

}  // namespace zqt
