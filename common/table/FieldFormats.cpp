#include "common/table/FieldFormats.h"

#include "common/dates/IntlSettings.h"
#include "common/table/MemTable.h"
#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {

void ApplyFieldFormats(MemTable& table, const FieldFormats* formats) {
  static const FieldFormats kDefault;
  const FieldFormats& use = formats ? *formats : kDefault;
  const std::string number = CutChars(use.numberFormat, kMaxNumberFormatChars);
  const std::string date = CutChars(use.dateFormat, kMaxDateFormatChars);
  const auto width = static_cast<int>(Utf8Length(number));
  for (int i = 1; i < table.FieldCount(); ++i) {
    MemField& field = table.Field(i);
    if (field.Kind() == FieldKind::Float) {
      field.SetDisplayFormat(number);
      field.SetDisplayWidth(width);
    } else if (field.Kind() == FieldKind::Date || field.Kind() == FieldKind::DateTime) {
      field.SetDisplayFormat(date);
    }
  }
}

void SetDateFieldFormatEx(std::string_view displayFormat, std::string_view editMask, MemField& field,
                          std::string_view labelPrefix) {
  field.SetDisplayFormat(std::string(displayFormat));
  field.SetDisplayLabel(std::string(labelPrefix) + std::string(displayFormat));
  field.SetEditMask(editMask.empty() ? std::string(intl::DateEditMask) : std::string(editMask));
}

void SetDateFieldFormat(MemField& field, std::string_view labelPrefix) {
  SetDateFieldFormatEx(DisplayDateFormat(), intl::DateEditMask, field, labelPrefix);
}

}  // namespace zqt
