// The start-up splash: one window, owned by the run's system data store,
// made hidden on first use and shown by the first status text. The program
// entry frees it before the message loop; a status text after that shows
// nothing, so a later rates check reports on the splash only while it exists.
#pragma once

#include <string>

namespace zqt {

// Shows the splash (making it on first use) with "text..." in its status line.
void ShowSplashStatus(const std::string& status);
void FreeSplash();
bool SplashExists();

}  // namespace zqt
