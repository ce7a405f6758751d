// Setting one float field of a table's current row in a single call, for code
// that fills computed values into a row: the table is put in edit mode when it
// is neither editing nor inserting, a read-only field is made writable for the
// assignment only, and any failure cancels the edit and is dropped.
#pragma once

#include <string_view>

namespace zqt {

class MemTable;

// Never throws; a null table does nothing.
void SetFieldFloat(MemTable* dataset, std::string_view fieldName, double value);

}  // namespace zqt
