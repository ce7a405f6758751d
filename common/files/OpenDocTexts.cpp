#include "common/files/OpenDocTexts.h"

#include <filesystem>
#include <vector>

#include "common/files/PathTexts.h"
#include "common/text/Html.h"
#include "common/text/Strings.h"

namespace zqt {

std::string NoAssociationText(const std::string& docPath) {
  const std::string ext = std::filesystem::path(docPath).extension().string();
  return "Unable to execute " + docPath + CrLf + "because your computer has not registered any" + CrLf +
         "program associated with files of type \"" + ext + "\"";
}

std::string NotOpenedText(const std::string& target) {
  return std::string("Your desktop could not open") + CrLf + target + CrLf + CrLf +
         "No program to open it was found: the desktop's opener (xdg-open) comes with the package "
         "xdg-utils." +
         CrLf + CrLf + "It has been copied to the clipboard so that you can open it yourself.";
}

std::string OpenDocConfirmText(const std::string& docPath, bool guidance, int mode) {
  if (mode != 0 && mode != 2 && mode != 4 && mode != 6) return {};
  const std::string name = ExtractUrlFileName(docPath);
  const std::string folder = TidyPathNoSlash(ExtractFolder(docPath));
  std::vector<std::string> lines;
  if (guidance) {
    lines.insert(lines.end(), {"1. You are about to be transferred to the Brenmor website",
                               "to download this file: ", "", "\"" + name + "\"", "",
                               "This will only work if your internet", "browser it set up correctly."});
  }
  if (mode == 0 || mode == 2) {
    lines.insert(
        lines.end(),
        {"", "2. Either", "   (a) You will be asked where you want to save the file, or",
         "   (b) Adobe Acrobat Reader will download the file and you can use",
         "        its File -> Save As command to save the file.", "",
         "3. In each case you must save to this folder (write it down now):", "", "\"" + folder + "\""});
  } else if (mode == 4) {
    lines.insert(lines.end(),
                 {"", "2. You must save to this folder (write it down now), otherwise you",
                  "will not be able to access the file through the program:", "", "\"" + folder + "\""});
  }
  lines.insert(lines.end(), {"", "Proceed?"});
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += CrLf;
    text += lines[i];
  }
  return text;
}

}  // namespace zqt
