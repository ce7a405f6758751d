// Copying the shipped rate files into the library folder.
#include "app/rates/CopyShippedRates.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/files/FileCopy.h"
#include "common/files/FileSearch.h"
#include "common/files/Paths.h"
#include "platform/SafePath.h"

namespace zqt {

int CopyShippedRates(const std::string& sourceFolder, const std::string& targetFolder, bool overwrite) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (sourceFolder.empty() || targetFolder.empty() || !fs::is_directory(sourceFolder, ec)) return 0;
  std::vector<std::string> files;
  FindFilesToStrings(sourceFolder, "*", true, files);
  const fs::path source = fs::path(sourceFolder).lexically_normal();
  int copied = 0;
  for (const std::string& file : files) {
    const fs::path relative = fs::path(file).lexically_normal().lexically_relative(source);
    const std::optional<std::string> target = SafeJoinRelative(targetFolder, relative.generic_string());
    if (!target) continue;
    if (!overwrite && fs::exists(*target, ec)) continue;
    if (CopyFileChecked(file, *target) == kCopyDone) ++copied;
  }
  return copied;
}

int CopyShippedRates(const std::string& targetFolder, bool overwrite) {
  return CopyShippedRates(AppFolderFile("Rates"), targetFolder, overwrite);
}

}  // namespace zqt
