#include "common/table/TableKeys.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "common/table/DataSetPos.h"
#include "common/table/MemDataCopy.h"
#include "common/table/MemTable.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {

using RowTest = std::function<bool(MemTable&)>;

bool LocateBy(MemTable& table, const RowTest& test) {
  auto passes = [&] { return !table.IsEmpty() && test(table); };
  if (passes()) return true;
  table.DisableControls();
  try {
    table.First();
    while (!table.Eof() && !passes()) table.Next();
  } catch (...) {
    table.EnableControls();
    throw;
  }
  table.EnableControls();
  return passes();
}

}  // namespace

std::int32_t MaxFieldValue(MemTable& table, std::string_view fieldName) {
  PushDataSetPos(&table);
  std::int64_t most = 0;
  try {
    const auto copy = CopyToNewMemData(table, false);
    const MemField& field = copy->FieldByName(fieldName);
    for (copy->First(); !copy->Eof(); copy->Next()) most = std::max(most, field.AsInteger());
  } catch (...) {
    RestoreDataSetPos(&table);
    throw;
  }
  RestoreDataSetPos(&table);
  return static_cast<std::int32_t>(std::min<std::int64_t>(most, std::numeric_limits<std::int32_t>::max()));
}

bool LocateIntValue(MemTable* table, std::string_view fieldName, std::int32_t value) {
  if (!table) return false;
  return LocateBy(*table, [fieldName, value](MemTable& t) {
    const MemField* field = t.FindField(fieldName);
    return field && field->AsInteger() == value;
  });
}

bool LocateLowerText(MemTable* table, std::string_view fieldName, std::string_view text) {
  if (!table) return false;
  const MemField& field = table->FieldByName(fieldName);
  return LocateBy(*table, [&field, text](MemTable&) { return AnsiLowerCase(field.AsString()) == text; });
}

}  // namespace zqt
