#include "calc/rateeditor/RateFileNames.h"

#include "calc/RateFile.h"
#include "common/files/FileCopy.h"
#include "platform/SafePath.h"

namespace zqt {
namespace {

std::string WithoutTrailingSeparators(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

std::string ProposedRateFileName(const std::string& ratesFolder, const std::string& menuName) {
  if (menuName.empty() || !IsSafeNamePart(menuName)) return {};
  const std::string folder = WithoutTrailingSeparators(ratesFolder);
  if (folder.empty()) return {};
  const auto joined = SafeJoin(folder, menuName + "." + kRateFileExt);
  return joined ? *joined : std::string();
}

std::string ProposedOpenPattern(const std::string& ratesFolder) {
  std::string folder = WithoutTrailingSeparators(ratesFolder);
  if (folder != "/") folder += '/';
  return folder + "*." + kRateFileExt;
}

std::string EditorBackupName(const std::string& fileName) {
  return ChangeFileExtension(fileName, std::string(".") + kRateEditorBackupExt);
}

std::string RateEditorCaption(const std::string& fileName) {
  // The name as it is on disk: another case names another file here.
  return "Interest Rates (" + fileName + ")";
}

std::string RateFileFolder(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return fileName.substr(0, slash);
}

}  // namespace zqt
