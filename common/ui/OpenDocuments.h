// Opening documents and web addresses with the desktop's handlers (http,
// https, mailto and local files only), and opening a document that may not be
// on disk yet: when it is missing, the user is offered its download page with
// guidance on where to save it (the texts are in common/files/OpenDocTexts.h).
#pragma once

#include <functional>
#include <string>

namespace zqt {

// Opens an address or document with the desktop's handler; returns 0 whatever
// happened.
int OpenUrl(const std::string& target);

// The same as OpenUrl; both names are in use.
int LaunchUrl(const std::string& target);

// Opens a document, or offers its download page.
// 1. When the document exists and the mode is 0 or 1, it is opened with the
//    program registered for its type and afterDoc runs; with no such program
//    an error box says so (NoAssociationText) and nothing else happens.
// 2. Otherwise, for the modes 0, 2, 4 and 6, the user is asked
//    (OpenDocConfirmText); on Yes the web address is opened and afterWeb runs.
//    Other modes do nothing.
void OpenDocOrUrl(const std::string& docPath, const std::string& webAddress, bool guidance, int mode,
                  const std::function<void()>& afterWeb = {}, const std::function<void()>& afterDoc = {});

}  // namespace zqt
