// The source data of the shipped system file: a text of our own that the
// maker's tool (tools/make_system_file) turns into ZQT.datz. Lines starting
// with '#' and blank lines are ignored. A "[file]" block gives the header and
// the two records, one Key=Value a line: SystemName, Build, Guid, WebFolder,
// UpdateIni, LUF, RUF. Every other block is named after a system table
// ("[Prd]", "[Csp]"); its first line names the fields, separated by '|', and
// each further line is a row with the values in that order. A value may hold
// "\n" (a CR LF line break), "\|" (a bar) and "\\" (a backslash); an empty
// value is null. Dates and date-times are written "yyyy-mm-dd" or
// "yyyy-mm-dd hh:nn[:ss]", Booleans True or False. A blob, graphic or memo
// value "@file:NAME" is the content of that file beside the source (no folder
// parts outside it), and a picture may be described as "@picture:WxH:RRGGBB:RRGGBB"
// (SourcePicture.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/sysfile/SystemFile.h"

namespace zqt {

// Reads the source text into the header (system name, build; the caller sets
// the time and the update information) and the body (emptied first), reading
// "@file:" values below `folder`. An error text naming the line, empty when
// all is well.
std::string ParseSystemFileSource(std::string_view text, const std::filesystem::path& folder,
                                  SysFileHeader& header, SystemFileBody& body);

}  // namespace zqt
