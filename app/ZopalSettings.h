// The choices the main window keeps between runs besides the input controls
// themselves. The window owns one record; each part of the window reads its
// values from it and puts the user's changes back, and the settings routine
// reads and writes the record with the controls.
#pragma once

#include <string>
#include <vector>

#include "calc/extracalc/ExtraCalcState.h"

namespace zqt {

struct TZopalSettings {
  std::string Skin = "ZopalLite_V4.skn";  // skin file name, without its folder
  TExtraCalcState XCalc;                  // the extra calculators' state ("xcalc")
  bool Restore = true;                    // "&Remember Inputs when Restart"
  bool Abbreviate = false;                // "&Replace repeated amounts with ""
  std::string OtherThan;                  // section Products, passed through unchanged
  std::string ReportTitle = "Interest Calculation";
  std::string DefaultIntFile;  // kept and written back
  bool Shade = true;           // shaded report rows
  int ShadePercent = 15;
  bool ShowTips = true;  // a tip at start
  int LastTip = 0;       // record id of the last tip shown
  // "dfmt": the Date Format menu's choice as read ("Automatic", "dd/mm/yyyy", ...,
  // or a short date format); the menu writes it at once, a save never does.
  std::string DateFormat;
  int SpeedTop = 1;              // passes through
  int Report = 0;                // the Report button's default destination
  std::string IntFilename;       // the current rate file's name as last chosen
  std::vector<std::string> Mru;  // recent rate files, newest first
  bool MruV6Converted = false;   // the recent files moved off the old program folder
};

}  // namespace zqt
