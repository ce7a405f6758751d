// The shell-open layer: hands a web address or a document to the desktop's own
// handler (the default browser, the mail program, the program associated with
// a file type). Only web pages (http, https), mail drafts (mailto) and local
// files are handed on; a text naming any other scheme is refused, so a stored
// or downloaded link can never start an arbitrary handler. A text without a
// scheme is a local path (a relative one is taken from the current folder).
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
