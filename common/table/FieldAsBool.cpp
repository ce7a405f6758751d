#include "common/table/FieldAsBool.h"

#include <cstdint>
#include <string>

#include "common/table/MemTable.h"

namespace zqt {

bool FieldAsBool(const MemField& field) {
  try {
    switch (field.Kind()) {
      case FieldKind::Boolean:
        return field.AsBoolean();
      case FieldKind::SmallInt:
      case FieldKind::Integer:
      case FieldKind::Word:
        return field.AsInteger() != 0;
      default: {
        const std::string text = field.AsString();
        std::int64_t n = 0;
        return !text.empty() && fieldvalue::ParseInt64(text, n) && n != 0;
      }
    }
  } catch (...) {
    return false;
  }
}

}  // namespace zqt
