// The text of a rate file that the main window shows in its rate menus and
// hints: menu name, description, default rate and one entry per tier.
#pragma once

#include <string>

#include "calc/RateFile.h"

namespace zqt {

// Empty without an image. Entries are separated by "\r\n" when `multiLine`,
// else by ", ".
std::string DescribeRateFile(const TIntFileImage* image, bool multiLine);

}  // namespace zqt
