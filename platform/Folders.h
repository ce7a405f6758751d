// The operating system's folders as this program uses them. Where the program
// was written against Windows' special folders, these are the freedesktop (XDG)
// equivalents: common application data -> $XDG_DATA_HOME (~/.local/share), the
// user's application data -> $XDG_CONFIG_HOME (~/.config), local application
// data -> $XDG_STATE_HOME (~/.local/state), desktop and documents -> the XDG user
// folders of ~/.config/user-dirs.dirs (falling back to ~/Desktop, ~/Documents),
// and the temporary folder -> a private folder of this process (mode 0700) under
// $TMPDIR. Every getter creates its folder when it is missing (a failure to create
// it is ignored, as the callers expect) and returns it without a trailing '/'.
// The program folder is the folder of the running executable.
#pragma once

#include <string>

namespace zqt {

std::string HomeFolder();           // $HOME, else the password database's entry
std::string CommonAppDataFolder();  // $XDG_DATA_HOME
std::string UserAppDataFolder();    // $XDG_CONFIG_HOME
std::string LocalAppDataFolder();   // $XDG_STATE_HOME
std::string DesktopFolder();        // XDG_DESKTOP_DIR
std::string DocumentsFolder();      // XDG_DOCUMENTS_DIR

// A folder only this process uses, made once (mkdtemp, mode 0700) under $TMPDIR
// (or /tmp); made anew when $TMPDIR changes or the folder has gone.
std::string PrivateTempFolder();

// Removes the private temporary folder with its content (at program exit).
void RemovePrivateTempFolder();

// The running executable (/proc/self/exe) and its folder; empty when unknown.
std::string ProgramFile();
std::string ProgramFolder();

}  // namespace zqt
