// TAppIF, the application interface record: what the program tells the
// shared system data store about itself (its app codes, its prime locale, an
// override of the system file) and the call-backs the store may make into
// it. The globals set it before anything reads it; nothing here has a side
// effect at static initialisation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/jurisdiction/Loc.h"

namespace zqt {

struct TAppIF {
  std::string SysFileOverride;        // empty: the system file from the program's own folder
  std::string AppCode = "ZQT";        // this program's code in the family
  std::string SecondAppCode = "ZQT";  // the code its product rows are filed under
  TLoc PrimeLoc = TLoc::loAuz;        // the program's prime locale
  std::function<void()> OnStartup;    // none in this program
  // Further files a crash report attaches; none in this program.
  std::function<std::vector<std::string>()> CrashReportFiles;
};

// The program-wide record, as InitAppGlobals left it.
TAppIF& AppIF();

}  // namespace zqt
