// Writing interest-rate files: backups first, then the whole new content
// through a temporary file and a rename.
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/RateFile.h"
#include "common/files/FileCopy.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

// The first item of a backup extension list such as "~i2;~i3", with its dot;
// empty when the list names none.
std::string FirstBackupExtension(const std::string& list) {
  const std::size_t end = list.find_first_of(",;");
  std::string ext = list.substr(0, end);
  const std::size_t b = ext.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  ext = ext.substr(b, ext.find_last_not_of(" \t") - b + 1);
  if (ext.front() != '.') ext.insert(ext.begin(), '.');
  return ext;
}

}  // namespace

bool WriteRateFile(const std::string& fileName, const InterestFileHeader& header,
                   const std::vector<InterestTier>& tiers, const std::string& backupExt,
                   bool deleteBackup) {
  if (fileName.empty()) return false;
  std::error_code ec;
  if (deleteBackup) {
    const std::string ext = FirstBackupExtension(backupExt);
    if (!ext.empty()) std::filesystem::remove(ChangeFileExtension(fileName, ext), ec);
  } else if (std::filesystem::exists(fileName, ec)) {
    // Without its backup the old content must not be replaced.
    std::string rotated;
    if (!RotateBackups(fileName, backupExt, rotated)) return false;
  }
  const std::vector<std::uint8_t> bytes = RateFileBytes(header, tiers);
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return WriteFileAtomic(fileName, content) && std::filesystem::exists(fileName, ec);
}

}  // namespace zqt
