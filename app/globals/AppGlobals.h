// The application globals: the program-wide values that start-up fills in
// once (product texts, folder layout, settings files, help files, the links
// table and the path-macro list), the announcement of the program's folders
// to the maker's other programs in brenmor.ini, and the lookup of the
// professional sibling program.
//
// Folders follow the platform's layout: <ROOT> is the folder above the
// running program's folder, the program's own user data lies in the maker's
// folder of the user's configuration, the rates library in the program's
// data folder. The parts this program adds to a folder are spelled in lower
// case, as the program tree has them on disk (bin, rsc/eng, help); a folder
// that came from the system or the user keeps its case, as do the parts
// "Custom Rates" and "Data" of the user's folders. A system folder this
// platform lacks is listed without a folder, so it expands to nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/links/VukLink.h"
#include "platform/PathFacts.h"

namespace zqt {

struct TAppFolders {
  std::string Root, Bin, Lib, Pkg, AppData, AppDatP, Dat, Mrg, Usr, UsrRat, UsrDat, Rsc, Skn, Jur, Hlp, Sys,
      Wiz, Pin;
  // The country folders under <LIB>, in the order of CountryMacros.
  std::array<std::string, 9> Countries;
};

// <LAU>, <LUS>, <LCA>, <LUK>, <LNZ>, <LSA>, <LKY>, <LEI>, <LIN> and their folder names.
const std::array<const char*, 9>& CountryMacros();
const std::array<const char*, 9>& CountryFolderNames();

// Where the layout starts from; each empty text is taken from the system.
struct TAppPlaces {
  std::string programFile;    // the running program file
  std::string userVukFolder;  // the maker's folder in the user's application data
  std::string ratesLib;       // the installed rates library (made when missing)
};

TAppFolders MakeAppFolders(const TAppPlaces& places);

// NAME=VALUE items separated by ';' in the order the family has always used
// (<LIB> first, <ROOT> last), then the system folder tags.
std::string MakeMacroList(const TAppFolders& folders);

// The folders a stored file name may lie in (for ResolveStoredPath).
std::vector<std::string> KnownProgramFolders(const TAppFolders& folders);

struct TAppGlobals {
  std::string ProductTitle;    // product name and version text, at most 63 characters
  std::string SettingsIni;     // k8t.ini in the maker's common settings folder
  std::string MakerIni;        // brenmor.ini in the maker's common data folder
  std::string LanguageFolder;  // "Eng"
  TAppFolders Folders;
  std::string MacroList;
  std::string HlpFileName, ChmFileName, Manual1ADoc, ExamplesDoc, FaqDoc;
  TVukLink Links;
  std::string WordTablePath;  // <SYS>/wrd.dat
  std::string PublishError;   // why the folders could not be announced; empty when they were
};

// The values as InitAppGlobals left them.
TAppGlobals& AppGlobals();

struct TAppGlobalsOptions {
  TAppPlaces places;
  int country = -1;          // the locale's dialling code; -1: IntlSettings().Country
  std::string versionCode7;  // the program's version (ExeVersionStr code 7); empty: the running program's
};

// Fills every value of the globals, the product record's version texts, the
// program's macro list (SetMacroList), creates the listed folders, announces
// them in brenmor.ini and loads the links table. Failures to create folders
// or write brenmor.ini do not stop it (PublishError tells the latter).
void InitAppGlobals(const TAppGlobalsOptions& options = {});

// "AU" for the dialling codes 61, 2, 27, 44 and 64, "US" for any other.
std::string HelpRegion(int country);

// Writes section K8T of brenmor.ini: EXE, BIN_DIR, SKIN_DIR, RSC_DIR,
// HELP_DIR, LIB_DIR, SYS_DIR. Returns an error text, empty when written.
std::string PublishProgramFolders(const std::string& makerIni, const std::string& programFile,
                                  const TAppFolders& folders);

// The professional sibling program, version 4 (K8R) or 5 (K9R), as brenmor.ini
// names it: [K8R] Exe when that file is startable, else [K8R_IS] isExe with
// every "<TargetDir>" (any case) replaced by Target, when that is startable;
// else empty. Nothing from brenmor.ini is offered that IsStartableProgram refuses.
std::string FindK8RExe();
std::string FindK9RExe();
std::string FindSiblingExe(const std::string& makerIni, const std::string& section,
                           const std::string& installSection);

// True for an absolute path to an existing regular file that is executable
// and that nobody but the user or root can change: the file and every folder
// up to the root belong to the user or root, and none is writable by group or
// others (a folder with the sticky bit may be, as only an entry's owner can
// rename or remove that entry). Both the path as given and the file its links
// lead to are checked. What another program left in a shared settings file
// may be started only then.
bool IsStartableProgram(const std::string& path);
// The same checks on `path` as it stands (links are not resolved), with the
// facts of each path from `factsOf`, for the user `user`.
bool IsStartableProgramAt(const std::string& path, const PathFactsSource& factsOf, unsigned user);

}  // namespace zqt
