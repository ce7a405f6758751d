// The interest-rate files delivered with the program (the folder "Rates"
// beside the program folder) copied into the library folder, each to the same
// relative path. The main window copies the missing ones before each rates
// update and all of them, overwriting, for the install switch.
#pragma once

#include <string>

namespace zqt {

// Copies every file below `sourceFolder`, at any depth, to the same relative
// path below `targetFolder` (its folder made first), when `overwrite` is set
// or the target does not exist. A file that fails is passed over and the next
// one tried; a missing source folder copies nothing. Returns the number of
// files copied.
int CopyShippedRates(const std::string& sourceFolder, const std::string& targetFolder, bool overwrite);
// The same from the program's own "Rates" folder (AppFolderFile("Rates")).
int CopyShippedRates(const std::string& targetFolder, bool overwrite);

}  // namespace zqt
