// Path macros. A path macro is a bracketed name such as "<LIB>" that stands in
// a stored path, normally at its start (in settings, menus and data files), and
// is replaced by a folder when the path is used. The macros and their folders
// form one text, the macro list: items "NAME=VALUE" separated by ';', where the
// name is the whole bracketed macro and the value a folder with or without a
// trailing '/'. A double quote groups characters (the quotes are dropped and a
// ';' inside them does not split); items are trimmed, empty items ignored, an
// item without '=' never matches; names are compared without regard to case and
// the first item whose name occurs in a path wins. A ',' belongs to the folder:
// folders may hold commas. The program builds one list at start-up and every
// expansion uses it (SetMacroList / MacroList).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zqt {

// One item of a macro list.
struct MacroItem {
  std::string name;   // "<LIB>"; empty for an item without '='
  std::string value;  // the folder as listed
};

// The items of a macro list, in list order.
std::vector<MacroItem> SplitMacroList(const std::string& macroList);

// "NAME=VALUE" ready to be added to a list; the value is quoted when it holds
// a ';' that would otherwise split it.
std::string MacroListItem(const std::string& name, const std::string& folder);

// The program-wide macro list that the application globals set at start-up.
const std::string& MacroList();
void SetMacroList(std::string macroList);

// Replaces the first listed macro that occurs in the path by its folder (with
// one trailing '/'), then normalises the separators unless the path is a URL.
// A path whose macro is not listed, or is listed without a folder, keeps its
// macro: it is never turned into a path at the file-system root. The case of
// the path and of the folder is kept; macro names match without regard to case.
std::string ExpandPathMacros(const std::string& macroList, const std::string& path);
// The same with the program-wide list.
std::string ExpandPathMacros(const std::string& path);

// The absolute folders a macro list names, in list order, tidied without a
// trailing '/'.
std::vector<std::string> MacroFolders(const std::string& macroList);

// A file name read from a settings file (a rate file, a recent file), made a
// path the program may open, or nothing. Its path macro is expanded once: a
// name that begins with a listed macro is the rest of the name joined under
// that macro's folder by SafeJoinRelative (no "..", no absolute part); any
// other macro in it is refused. A name without macro that is absolute must lie
// inside one of `knownFolders` (the rates folder, the program's folders, the
// folders the user chose) with no "." or ".." part; a relative name is joined
// under the first known folder. Names are never expanded again, so a folder
// whose name happens to hold "<...>" stays as it is.
std::optional<std::string> ResolveStoredPath(const std::string& macroList, const std::string& stored,
                                             const std::vector<std::string>& knownFolders);

// Creates every absolute folder named in the list that does not exist; the
// failure of one item is ignored and the walk goes on. Folders are made as
// they are listed: their case is what will be opened later, so the
// proper-case flag changes nothing here.
void CreateMacroFolders(const std::string& macroList, bool properCase);

// The list with the system folder tags <WINCOMAPP>, <WINUSRAPP>, <WINDOWS>,
// <WINSYS>, <WINTEMP>, <WINDESK>, <WINRECDOC>, <WINMYDOC> appended in this
// order; a tag already named in the list is kept as it is. The result has no
// final ';'.
std::string AddWinFolderTags(const std::string& macroList);

}  // namespace zqt
