// HTML pages of calculation results shown in a browser: saving a page and
// showing it in the program's browser control or, without one, in the
// desktop's browser, and copying the whole shown page to the clipboard.
#pragma once

#include <string>

class QTextBrowser;

namespace zqt {

// Selects the whole shown page and copies it to the clipboard.
void WebBrowserCopyAll(QTextBrowser* browser);

// Saves the HTML as lines to the file (a new "*.html" file in the private
// temporary folder when no name is given; the folder is made first) and shows
// it: in the browser control when one is given, else in the desktop's browser.
// Returns the file name. A call made while another is running does nothing and
// returns the given name; failures of saving and showing are ignored.
std::string ShowHtmlInBrowser(QTextBrowser* browser, const std::string& html, const std::string& fileName);

}  // namespace zqt
