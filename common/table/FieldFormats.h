// Display formats of a table's fields: the number and date formats a table
// shows its float and date fields with, and the date field set-up (format,
// label, edit mask) that forms give their date columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zqt {

class MemField;
class MemTable;

// The formats ApplyFieldFormats hands out. The number format is at most 32
// characters, the date format at most 24; longer ones are cut when applied.
struct FieldFormats {
  std::string numberFormat = "###0.0000";
  std::string dateFormat = "dd/mm/yyyy";
};

inline constexpr std::size_t kMaxNumberFormatChars = 32;
inline constexpr std::size_t kMaxDateFormatChars = 24;

// Every float field gets the number format as display format and the
// format's length in characters as display width; every date and date-time
// field gets the date format. Other fields are left alone. Without formats
// the default record is used.
void ApplyFieldFormats(MemTable& table, const FieldFormats* formats = nullptr);

// The field's display format becomes `displayFormat`, its display label
// `labelPrefix` followed by the format, its edit mask `editMask` (empty: the
// date entry mask "!99/99/0000;1;_").
void SetDateFieldFormatEx(std::string_view displayFormat, std::string_view editMask, MemField& field,
                          std::string_view labelPrefix);
// SetDateFieldFormatEx with the program's date display format and date entry mask.
void SetDateFieldFormat(MemField& field, std::string_view labelPrefix);

}  // namespace zqt
