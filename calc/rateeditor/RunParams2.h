// The record the main window hands to the rate-file editor: which file to
// open, the folders rate files live in, where new files are proposed, and the
// main window's settings place. The trailing texts and numbers are filled by
// the main window for its own calculations and are not read by the editor.
#pragma once

#include <string>
#include <vector>

namespace zqt {

struct TRunParams_2 {
  std::string RateFile;              // the file to open; empty for a new file
  std::vector<std::string> Folders;  // the editor adds the folder of every file it opens or saves
  std::string RatesFolder;           // where new files are proposed
  std::string SettingsFile;          // the main window's settings file (k8t.ini)
  std::string Section;               // product name and country code, at most 255 characters
  // Filled by the main window, not read by the editor.
  std::string ProductText;
  std::string DaysPerYearChoices;
  std::string CompoundChoices;
  int Value1 = 0;
  int Value2 = 0;
  double Value3 = 0;
};

// Limits the section to its 255 characters.
void SetRunParamsSection(TRunParams_2& params, const std::string& section);

}  // namespace zqt
