#include "common/table/FieldGetters.h"

#include <cmath>
#include <limits>

#include "common/table/MemTable.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

const MemField* FieldOf(const MemTable* table, std::string_view fieldName) {
  if (!table || !table->Active()) return nullptr;
  std::string name = ShortStr(fieldName);
  return table->FindField(name);
}

}  // namespace

std::string GetFieldStr(const MemTable* table, std::string_view fieldName) {
  try {
    const MemField* f = FieldOf(table, fieldName);
    return f ? ShortStr(f->AsString()) : std::string();
  } catch (...) {
    return std::string();
  }
}

int32_t GetFieldInt(const MemTable* table, std::string_view fieldName) {
  try {
    const MemField* f = FieldOf(table, fieldName);
    if (!f || f->IsNull() || f->AsString().empty()) return 0;
    std::int64_t v = f->AsInteger();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(v);
  } catch (...) {
    return 0;
  }
}

double GetFieldFloat(const MemTable* table, std::string_view fieldName) {
  try {
    const MemField* f = FieldOf(table, fieldName);
    double v = f ? f->AsFloat() : 0.0;
    return std::isfinite(v) ? v : 0.0;
  } catch (...) {
    return 0.0;
  }
}

double GetFieldDate(const MemTable* table, std::string_view fieldName) {
  try {
    const MemField* f = FieldOf(table, fieldName);
    double v = f ? f->AsDateTime() : 0.0;
    return std::isfinite(v) ? v : 0.0;
  } catch (...) {
    return 0.0;
  }
}

}  // namespace zqt
