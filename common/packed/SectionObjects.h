// RWSection: one in-memory object written as a plain section of a section
// stream and read back from it. The object kinds are a caller's buffer, a
// byte string (also the RTF text of a rich-text payload), a stream, lines of
// text (one line per CR LF in the payload) and a memory table (the
// memory-table stream). Reading by id skips a section with another id, so
// callers read sections in stored order; every error is swallowed.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/packed/SectionStream.h"

namespace zqt {

class MemTable;
class StringList;

// What a section holds: nothing (skip on read, an empty payload on write),
// a buffer, bytes, a stream, lines, or a table.
using SectionObject = std::variant<std::monostate, SectionBuffer, std::string*, Stream*, StringList*,
                                   std::vector<std::string>*, MemTable*>;

// Direction 1 or 5 reads, 2 or 6 writes, anything else does nothing. With
// `skip` (implied when the object is empty) the wanted section is consumed
// and nothing is delivered. Reading: a buffer receives min(size, length)
// bytes, bytes and lines are replaced, a stream has the payload appended at
// its position, a table has its rows replaced (its fields created from the
// stream first when it has none of its own). Returns true when the wanted
// section was read or a section was written.
bool RWSection(Stream& container, const SectionObject& object, std::int32_t id, bool skip, int direction);
// RWSection without the skip flag.
bool RWObjSection(Stream& container, const SectionObject& object, std::int32_t id, int direction);

}  // namespace zqt
