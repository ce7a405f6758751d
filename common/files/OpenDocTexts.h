// The texts of opening a document or, when it is not on disk, its download page
// (OpenDocOrUrl in common/ui/OpenDocuments.h does the opening): the error when
// no program is registered for the document's type or the desktop could not
// open what it was given, and the question asked
// before the browser goes to the download page, which tells the user where the
// downloaded file must be saved for the program to find it.
#pragma once

#include <string>

namespace zqt {

// The error text when no program is registered for the document's type.
std::string NoAssociationText(const std::string& docPath);

// The question asked before the download page is opened, for the modes 0, 2, 4
// and 6 (empty for every other mode): the download guidance when asked for,
// where to save the file (modes 0, 2 and 4), then "Proceed?". The file name and
// folder are shown as the path spells them, since they must be typed exactly.
std::string OpenDocConfirmText(const std::string& docPath, bool guidance, int mode);

// The error text when the desktop could not open a page, file or address the
// program handed it (no opener installed, or none for its type): it names the
// target, which the caller puts on the clipboard, and the package that gives
// the desktop its opener.
std::string NotOpenedText(const std::string& target);

}  // namespace zqt
