// Help routing: every help call of the program (a topic number from F1 or a
// menu, the help index, closing help) goes to our own help book, HTML pages
// in the program's help folder opened in the browser. The help book stands in
// for the help files the application globals name: a help file
// "<folder>/<name>.chm" (or ".hlp") is served by the book whose index page is
// "<folder>/index.html", with one page per topic beside it. A topic without a
// page of its own opens the index.
//
// One router exists at a time; it is installed by SetupHelpFile and released
// at the end of the program.
#pragma once

#include <functional>
#include <string>

namespace zqt {

// The help commands of a help call.
inline constexpr int kHelpCommandContext = 1;
inline constexpr int kHelpCommandQuit = 2;
inline constexpr int kHelpCommandContextPopup = 8;
inline constexpr int kHelpCommandKey = 257;

// The result of SetupHelpFile when no help file exists.
inline constexpr int kNoHelpFile = 254;

// The platforms the help generation tells apart.
enum class HelpPlatform { Win32s, Windows9x, WindowsNT, Other };

// The generation of the platform's help system, 0 to 6: 1 for Win32s; 4, 3 or
// 2 for the 9x line by version; 5 or 6 for the NT line; 0 for any other.
int HelpGeneration(HelpPlatform platform, int major, int minor);
// The generation of the running system (not a Windows: 0).
int HelpGeneration();
// False only for the generations that cannot show compiled HTML help (1, 2).
bool HasHtmlHelp(int generation);
bool HasHtmlHelp();

// The help book's index page that stands in for a help file.
std::string HelpBookIndexFor(const std::string& helpFile);

// Makes the help book of the .chm file the program's help and installs the
// router when that book exists, else the book of the .hlp file; 0 then.
// Neither: no help file and kNoHelpFile. `value1` and `value2` are kept by the
// router for the context call-back.
int SetupHelpFile(const std::string& hlp, const std::string& chm, int value1 = 0, int value2 = 0);

// The program's help file (the help book's index page); empty without one.
const std::string& ApplicationHelpFile();
// True while a router is installed for the program's help calls.
bool HelpRouterHooked();

// A call-back that may change a help call's command and data before the
// router acts on it; unset in this program.
using HelpContextCallback = std::function<void(int& command, int& data)>;
void SetHelpContextCallback(HelpContextCallback callback);

// The page of a topic number, a file name of the help book; the index page's
// name for a topic that has no page.
std::string HelpTopicPageName(int context);
// The full path of the page the topic opens: the topic's page when it exists
// beside the help file, else the help file itself; empty without a help file.
std::string HelpTopicPath(int context);

// Handles one help call of the program: a context (1) or context pop-up (8)
// opens the topic's page, a keyword call (257) and any other command the
// index, quit (2) closes nothing (the pages belong to the browser). False
// when there is no help file or the page could not be opened.
bool HelpCommand(int command, int data);

// Opens the page of the topic; false when there is no help file or the page
// could not be opened.
bool ShowHelpTopic(int context);

// Uninstalls the router and forgets the help file (the end of the program;
// tests call it too).
void ReleaseHelpRouter();

}  // namespace zqt
