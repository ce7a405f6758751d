// The shell-open layer: hands a web address or a document to the desktop's own
// handler (the default browser, the mail program, the program associated with
// a file type). Only web pages (http, https), mail drafts (mailto) and local
// documents are handed on; a text naming any other scheme is refused, so a
// stored or downloaded link can never start an arbitrary handler. A mail draft
// keeps only its address and the fields to, cc, subject and body (never an
// attachment). A local document is a text without a scheme (a relative one is
// taken from the current folder) or a file: address without a host; it is
// handed on only when it exists, is a regular file of a document type (pages,
// reports, exports, drafts, manuals, pictures) and nobody may execute it, so a
// program, a script or a desktop entry is never opened through here.
#pragma once

#include <QUrl>
#include <string>

namespace zqt {

// The address the desktop would be given for the text; an empty (invalid) URL
// when the text is empty or names a refused scheme.
QUrl ShellUrlFor(const std::string& target);

// Opens the address or document; false when it was refused or the desktop
// could not open it.
bool ShellOpen(const std::string& target);

}  // namespace zqt
