// The crash log: when the program fails, the inputs of the calculation in
// hand are written to user.log in the program's per-user data folder, one
// "IntInput.<name>=<value>" line per input, so that a user's report of a
// failure says what was being calculated. The lines hold no secret and making
// them shows nothing; a line that cannot be made ends the list, and the lines
// made before it are written all the same.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ZopalInputs.h"
#include "calc/IntRecords.h"

namespace zqt {

// Whether a file exists; the crash log asks it of the rate file.
using TFileExists = std::function<bool(const std::string& path)>;

// The inputs as a calculation would gather them from the controls now, on
// `base`: the dates as shown (a reversed pair is not put in order, which
// would show a box), the rate as a fraction, the rate file by its name.
TIntInput UserLogInputs(const TZopalControls& controls, const TIntInput& base, const std::string& rateFile);

// The lines of the inputs, in their fixed order, up to the first that could
// not be made. Dates show in the short date format with a four-digit year
// (empty for no date) followed by their day number in brackets.
std::vector<std::string> UserLogLines(const TIntInput& input, const TFileExists& exists = {});

// The crash log's file: user.log in the program's per-user data folder.
std::filesystem::path UserLogFile();

// Writes the lines, each ended by CR LF, as the whole new content of `file`,
// replacing an earlier one in one step; false when it could not be written.
bool WriteUserLogFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace zqt
