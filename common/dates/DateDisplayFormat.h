// The date texts that form localisation hands to date fields: the fixed edit
// mask, and the display format in the stored "dd/mm/yyyy" notation, which is
// the locale's short date widened to a four-digit year once a form has been
// localised. The display format is program-wide, so fields created after the
// first localisation show dates the same way.
#pragma once

#include <string>

namespace zqt {

// The edit mask that localised date fields get.
inline constexpr const char* DateEditMask = "!90/90/0000;1;_";

// "dd/mm/yyyy" until a form is localised, then the locale's short date with a
// four-digit year, cut to 20 characters.
const std::string& DateDisplayFormat();
void SetDateDisplayFormat(const std::string& format);

// The locale's short date format (stored notation) with the year forced to
// four digits ("d/mm/yy" -> "d/mm/yyyy").
std::string CenturyDateFormat(const std::string& shortDateFormat);

// Puts the display format back to "dd/mm/yyyy"; the test environment calls it
// before every test.
void ResetDateDisplayFormat();

}  // namespace zqt
