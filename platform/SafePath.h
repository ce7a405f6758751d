// Safe joining of names that come from outside the program (a downloaded rate
// series, a table row, an INI value) under a base folder. A name part is
// accepted only when it cannot lead out of the base folder: it must not be
// empty, "." or "..", and must hold no '/', '\\' or NUL character; a relative
// path may hold several such parts separated by '/' or '\\' but must not be
// absolute (no leading separator, no drive letter such as "C:"). The base must
// not be empty: joining under "" would turn the name into a path from the root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

// True when `part` is a single acceptable name part (see above).
bool IsSafeNamePart(std::string_view part);

// base + "/" + part, or nothing when the part is not a safe single name.
std::optional<std::string> SafeJoin(std::string_view base, std::string_view part);

// base + "/" + each part in turn, or nothing when any part is refused.
std::optional<std::string> SafeJoinParts(std::string_view base, const std::vector<std::string>& parts);

// Joins a relative path whose parts are separated by '/' or '\\' (doubled
// separators are tolerated) under base, writing '/' between parts; nothing when
// the path is empty, absolute or holds a refused part.
std::optional<std::string> SafeJoinRelative(std::string_view base, std::string_view relativePath);

}  // namespace zqt
