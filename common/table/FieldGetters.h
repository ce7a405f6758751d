// Typed getters of a table field by name, for code that reads a value where a
// missing field, a closed table or a value that does not convert is no error
// but simply "nothing": each gives its empty value (an empty text or 0) then,
// and none of them throws. Field names are at most 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zqt {

class MemTable;

// The field's text cut to 255 characters; empty without a table, when it is
// closed, when the field is missing, or on any error.
std::string GetFieldStr(const MemTable* table, std::string_view fieldName);
// 0 when the field is null or its text is empty; else its integer value; 0
// without a table, when it is closed, the field is missing or on any error.
int32_t GetFieldInt(const MemTable* table, std::string_view fieldName);
// The field's float value; 0 on any error.
double GetFieldFloat(const MemTable* table, std::string_view fieldName);
// The field's date-time value; 0 on any error.
double GetFieldDate(const MemTable* table, std::string_view fieldName);

}  // namespace zqt
