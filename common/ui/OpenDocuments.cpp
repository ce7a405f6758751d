#include "common/ui/OpenDocuments.h"

#include <filesystem>

#include "common/files/OpenDocTexts.h"
#include "common/files/PathTexts.h"
#include "common/files/Paths.h"
#include "common/text/Messages.h"
#include "common/ui/adapters/Shell.h"

namespace zqt {

int OpenUrl(const std::string& target) {
  ShellOpen(target);
  return 0;
}

int LaunchUrl(const std::string& target) { return OpenUrl(target); }

void OpenDocOrUrl(const std::string& docPath, const std::string& webAddress, bool guidance, int mode,
                  const std::function<void()>& afterWeb, const std::function<void()>& afterDoc) {
  std::error_code ec;
  const bool exists = !docPath.empty() && std::filesystem::exists(docPath, ec);
  if (exists && (mode == 0 || mode == 1)) {
    std::string why;
    const std::string program = FindExecutableFor(docPath, ExtractFolder(docPath), &why);
    if (!program.empty()) {
      ShellOpen(docPath);
      if (afterDoc) afterDoc();
    } else {
      MsgError(why.empty() ? NoAssociationText(docPath) : why);
    }
    return;
  }
  const std::string question = OpenDocConfirmText(docPath, guidance, mode);
  if (question.empty()) return;
  if (MsgYesNo(question)) {
    ShellOpen(webAddress);
    if (afterWeb) afterWeb();
  }
}

}  // namespace zqt
