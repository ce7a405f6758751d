// Key values of a table: the largest integer key, with which tables hand out
// the next one, and positioning a table on the row that holds a key. Both
// leave what the user sees alone: the largest key is found on a copy with the
// table's position saved and restored, and a search runs with the table's
// controls disabled.
#pragma once

#include <cstdint>
#include <string_view>

namespace zqt {

class MemTable;

// The largest integer value of the field over the rows of the table's view,
// starting from 0 (so 0 for no rows or when every value is 0 or below). The
// current row and the sort are as they were afterwards. A missing field
// raises MemTableError.
std::int32_t MaxFieldValue(MemTable& table, std::string_view fieldName);

// Make current the row whose field holds the integer `value`: the current row
// stays when it holds it, otherwise the rows are tried from the first until
// one does or the end is reached. True when the row where the search stopped
// holds it; false without a table or rows, and when the table lacks the field
// (the search then ends on the last row).
bool LocateIntValue(MemTable* table, std::string_view fieldName, std::int32_t value);

// The same search for a row whose field's text, lower-cased, equals `text`
// (the caller passes it lower-cased). A missing field raises MemTableError.
bool LocateLowerText(MemTable* table, std::string_view fieldName, std::string_view text);

}  // namespace zqt
