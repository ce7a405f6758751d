// Help routing: the program's help calls by topic number go to our own HTML
// pages in the help folder, opened in the browser.
#pragma once

#include <string>

namespace zqt {

// Makes the help file of the program; 0 when one was set, 254 when neither
// file exists (help then opens nothing).
int SetupHelpFile(const std::string& hlp, const std::string& chm);

// Opens the page of the help topic `context`; false when there is no help file
// or the page could not be opened.
bool ShowHelpTopic(int context);

}  // namespace zqt
