#include "app/globals/CrashReport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/files/FileSearch.h"
#include "common/files/Paths.h"
#include "common/system/Waypoints.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

bool FileExists(const std::string& file) {
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

void ListFolder(const std::string& folder, std::size_t maxListed, std::vector<std::string>& lines) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (lines.size() >= maxListed) return;
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    const std::string name = it->path().string();
    const auto size = it->file_size(fileError);
    lines.push_back(CrashListingLine(FileAgeStamp(name, 0), fileError ? 0 : size, name));
  }
}

}  // namespace

std::string CrashListingLine(const std::string& ageStamp, unsigned long long size,
                             const std::string& fullName) {
  std::string sizeText = std::to_string(size);
  if (sizeText.size() < 8) sizeText.append(8 - sizeText.size(), ' ');
  return ageStamp + " " + sizeText + " " + fullName;
}

void AddCrashReportFiles(TCrashReport& report, const TAppIF& app, const TCrashReportPlaces& places) {
  for (const std::string* log : {&WaypointLogFileName(), &ErrorLogFileName()}) {
    if (FileExists(*log)) report.infoZipFiles.push_back(*log);
  }
  if (app.CrashReportFiles) {
    for (const std::string& file : app.CrashReportFiles()) {
      if (FileExists(file)) report.infoZipFiles.push_back(file);
    }
  }

  std::vector<std::string> folders = places.listedFolders;
  if (folders.empty()) {
    const std::string programFolder = ProgramFolder();
    folders = {GetUserVukFolder(), GetCommonVukFolder(),
               programFolder.empty() ? std::string() : fs::path(programFolder).parent_path().string()};
  }
  std::vector<std::string> lines;
  for (const std::string& folder : folders) ListFolder(folder, places.maxListed, lines);
  std::sort(lines.begin(), lines.end());
  report.listingText.clear();
  for (const std::string& line : lines) report.listingText += line + "\r\n";

  if (!places.listingFile.empty() && WriteFileAtomic(places.listingFile, report.listingText)) {
    report.listingAttachment = places.listingFile;
  }
}

}  // namespace zqt
