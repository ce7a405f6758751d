/*
 * Keeps one process-wide help state in a function-local static: the help book's index path,
 * whether the router is installed, two stored values and an optional call-back. SetupHelpFile
 * fills it, and HelpCommand reads it to turn a help command into a page opened through the
 * desktop. Topic numbers are mapped to page names, and a missing page falls back to the index.
 * ReleaseHelpRouter empties the state again, except for the call-back.
 */
#include "app/support/HelpRouter.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "app/globals/DesktopHost.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIndexPage = "index.html";

struct HelpRouterState {
  std::string helpFile;
  bool hooked = false;
  int value1 = 0;
  int value2 = 0;
  HelpContextCallback callback;
};

HelpRouterState& State() {
  static HelpRouterState state;
  return state;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // A filesystem error counts as a missing file; an empty path is not looked up at all.
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Installing the router releases an earlier one first.
void InstallRouter(const std::string& helpFile, int value1, int value2) {
  // Releasing first resets the path, the hooked flag and the stored values, but keeps the
  // call-back.
  ReleaseHelpRouter();
  HelpRouterState& s = State();
  s.helpFile = helpFile;
  s.hooked = true;
  s.value1 = value1;
  s.value2 = value2;
}

bool OpenPage(const std::string& path) { return !path.empty() && DesktopOpenLocal(path); }

}  // namespace

int HelpGeneration(HelpPlatform platform, int major, int minor) {
  switch (platform) {
    case HelpPlatform::Win32s:
      return 1;
    case HelpPlatform::Windows9x:
      // For example, 4.10 gives 3, 4.0 gives 2 and any 5.x gives 4.
      if (major > 4) return 4;
      if (major == 4 && minor > 0) return 3;
      return 2;
    case HelpPlatform::WindowsNT:
      // Major 5 gives 5; any other major, older or newer, gives 6.
      return major == 5 ? 5 : 6;
    case HelpPlatform::Other:
      break;
  }
  return 0;
}

// Always asks with Other, so it returns 0, and HasHtmlHelp() is therefore true.
int HelpGeneration() { return HelpGeneration(HelpPlatform::Other, 0, 0); }

bool HasHtmlHelp(int generation) { return generation != 1 && generation != 2; }

bool HasHtmlHelp() { return HasHtmlHelp(HelpGeneration()); }

std::string HelpBookIndexFor(const std::string& helpFile) {
  if (helpFile.empty()) return {};
  return (fs::path(helpFile).parent_path() / kIndexPage).string();
}

int SetupHelpFile(const std::string& hlp, const std::string& chm, int value1, int value2) {
  // Every system this program runs on shows the HTML pages, so the book of
  // the .chm file is always usable when it exists.
  const std::string chmBook = HelpBookIndexFor(chm);
  if (HasHtmlHelp() && FileExists(chmBook)) {
    InstallRouter(chmBook, value1, value2);
    return 0;
  }
  const std::string hlpBook = HelpBookIndexFor(hlp);
  if (FileExists(hlpBook)) {
    // The .hlp book becomes the help file without the router being installed, so HelpRouterHooked
    // stays false while help pages still open.
    ReleaseHelpRouter();
    State().helpFile = hlpBook;
    return 0;
  }
  ReleaseHelpRouter();
  return kNoHelpFile;
}

const std::string& ApplicationHelpFile() { return State().helpFile; }

bool HelpRouterHooked() { return State().hooked; }

void SetHelpContextCallback(HelpContextCallback callback) { State().callback = std::move(callback); }

std::string HelpTopicPageName(int context) {
  static const std::map<int, const char*> kPages = {
      {206, "reports.html"},        {210, "calculate-menu.html"}, {500, "main-window.html"},
      {600, "interest-rates.html"}, {610, "repayment-plan.html"}, {700, "inputs.html"},
      {720, "other-tab.html"},      {800, "format-menu.html"},    {2510, "tips.html"},
  };
  const auto it = kPages.find(context);
  // An unknown number, such as 999, gives index.html.
  return it == kPages.end() ? kIndexPage : it->second;
}

std::string HelpTopicPath(int context) {
  const std::string& helpFile = State().helpFile;
  if (helpFile.empty()) return {};
  const std::string page = (fs::path(helpFile).parent_path() / HelpTopicPageName(context)).string();
  // A topic page missing from the folder falls back to the index page.
  return FileExists(page) ? page : helpFile;
}

bool HelpCommand(int command, int data) {
  HelpRouterState& s = State();
  if (s.helpFile.empty()) return false;
  // The call-back runs only while hooked. It receives the local copies by reference, so it can
  // change which case below runs and which topic opens.
  if (s.hooked && s.callback) s.callback(command, data);
  switch (command) {
    case kHelpCommandContext:
    case kHelpCommandContextPopup:
      return OpenPage(HelpTopicPath(data));
    case kHelpCommandQuit:
      // The pages are open in the browser, so there is nothing to close; quit counts as success.
      return true;
    default:
      // A keyword call opens the index: the pages have no keyword search.
      return OpenPage(s.helpFile);
  }
}

bool ShowHelpTopic(int context) { return HelpCommand(kHelpCommandContext, context); }

void ReleaseHelpRouter() {
  HelpRouterState& s = State();
  s.helpFile.clear();
  s.hooked = false;
  s.value1 = 0;
  s.value2 = 0;
}

}  // namespace zqt
