// Writing interest-rate files: backups first, then the whole new content
// through a temporary file and a rename; a stale backup is deleted only after
// the new file is in place.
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
                   const std::vector<InterestTier>& tiers, const std::string& backupExt, bool deleteBackup) {
  if (fileName.empty()) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!deleteBackup && fs::exists(fileName, ec)) {
    // Without its backup the old content must not be replaced.
    std::string rotated;
    if (!RotateBackups(fileName, backupExt, rotated)) return false;
  }
  const std::vector<std::uint8_t> bytes = RateFileBytes(header, tiers);
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteFileAtomic(fileName, content) || !fs::exists(fileName, ec)) return false;
  if (deleteBackup) {
    // The stale backup goes only once the new file is in place, and never when
    // the backup's name is the file itself (a backup extension equal to the
    // file's own, or a link to it).
    const std::string ext = FirstBackupExtension(backupExt);
    if (!ext.empty()) {
      const std::string backup = ChangeFileExtension(fileName, ext);
      if (fs::exists(backup, ec) && !fs::equivalent(backup, fileName, ec) && !ec) fs::remove(backup, ec);
    }
  }
  return true;
}

}  // namespace zqt
