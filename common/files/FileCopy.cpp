#include "common/files/FileCopy.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/files/FileFacts.h"
#include "common/text/Csv.h"
#include "common/text/CursorStack.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace fs = std::filesystem;

namespace {

std::size_t ExtensionStart(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName.size();
  return dot;
}

}  // namespace

std::string ChangeFileExtension(const std::string& fileName, std::string_view extension) {
  std::string out = fileName.substr(0, ExtensionStart(fileName));
  out.append(extension);
  return out;
}

int CopyFileChecked(const std::string& source, const std::string& target) {
  std::string bytes;
  {
    CursorGuard hourglass;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec) || !ReadFileBytes(source, bytes)) return kCopyNoSource;
  }
  const fs::path folder = fs::path(target).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return kCopyNoFolder;
  }
  AtomicError error;
  if (!WriteFileAtomic(target, bytes, &error))
    return error.step == AtomicStep::Replace ? kCopyCannotReplace : kCopyCannotSave;
  return fs::exists(target, ec) ? kCopyDone : kCopyCannotReplace;
}

bool RotateBackups(const std::string& fileName, std::string_view backupExtensions, std::string& result,
                   std::string* error) {
  CursorGuard hourglass;
  std::vector<std::string> extensions = SplitCsv(backupExtensions);
  const std::size_t start = ExtensionStart(fileName);
  extensions.insert(extensions.begin(), fileName.substr(start));
  for (auto& e : extensions)
    if (e.empty() || e.front() != '.') e.insert(e.begin(), '.');

  for (std::size_t i = extensions.size(); i-- > 1;) {
    const std::string from = i - 1 == 0 ? fileName : ChangeFileExtension(fileName, extensions[i - 1]);
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    ClearReadOnly(from);
    AtomicError err;
    if (!CopyFileAtomic(from, ChangeFileExtension(fileName, extensions[i]), &err)) {
      if (error) *error = err.message;
      return false;
    }
  }
  result = fileName;
  if (error) error->clear();
  return true;
}

}  // namespace zqt
