// The rate-file editor: a modal guided form in which the user makes or changes
// an interest-rate file (menu name, description, tiers, default rate and the
// calculation style) in four steps.
#pragma once

#include <string>

#include "calc/rateeditor/RunParams2.h"

class QWidget;

namespace zqt {

// Modes of EditRateFileWizard.
inline constexpr int kRateEditNew = 2;
inline constexpr int kRateEditOpen = 3;
inline constexpr int kRateEditSave = 4;

// Shows the editor modally on a copy of `params` (mode 2 new file, 3 open
// `params.RateFile`, 4 save) and returns the name of the file last opened or
// saved in it (empty when none). The caller's record is not changed.
std::string EditRateFileWizard(TRunParams_2& params, int mode, QWidget* parent);

}  // namespace zqt
