#include "common/table/MemDataCopy.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/table/DataSetPos.h"
#include "common/table/MemTable.h"
#include "common/text/ValueStack.h"

namespace zqt {

namespace {

void TakeOverFields(const MemTable& source, MemTable& target) {
  target.Close();
  target.ClearFields();
  for (MemFieldDef def : source.FieldDefs())
    if (def.role == FieldRole::Data) target.AddField(std::move(def));
}

// For each target field, the index of the source field of the same name
// (-1: none). Calculated target fields take nothing.
std::vector<int> MatchFields(const MemTable& source, const MemTable& target) {
  std::vector<int> from(static_cast<std::size_t>(target.FieldCount()), -1);
  for (int i = 1; i < target.FieldCount(); ++i) {
    const MemField& f = target.Field(i);
    if (!f.IsCalculated()) from[static_cast<std::size_t>(i)] = source.FieldIndex(f.FieldName());
  }
  return from;
}

void AppendViewRows(const MemTable& source, MemTable& target) {
  const std::vector<int> from = MatchFields(source, target);
  const int rows = source.RecordCount();
  target.BeginLoad();
  try {
    for (int r = 0; r < rows; ++r) {
      std::vector<MemValue> values(from.size());
      for (std::size_t i = 1; i < from.size(); ++i) {
        if (from[i] < 0) continue;
        const MemField& f = target.Field(static_cast<int>(i));
        const MemValue& v = source.ValueAt(r, from[i]);
        if (fieldvalue::CoerceValue(f.Kind(), f.Size(), f.FieldName(), v, values[i]).empty()) continue;
        values[i] = MemValue{};
      }
      target.AppendRow(std::move(values));
    }
  } catch (...) {
    target.EndLoad();
    throw;
  }
  target.EndLoad();
}

// Switches the source's filter off for the copy and back on afterwards; the
// old state travels on the value stack as the rest of the program's
// suspended states do.
class FilterSuspension {
 public:
  FilterSuspension(MemTable& table, bool suspend)
      : table_(table), suspend_(suspend), filtered_(table.Filtered()) {
    if (!suspend_) return;
    try {
      PushValue(filtered_);
      table_.SetFiltered(false);
    } catch (...) {
    }
  }
  ~FilterSuspension() {
    if (!suspend_) return;
    try {
      bool filtered = filtered_;  // kept here too, for a push the full stack dropped
      PopValue(filtered);
      if (table_.Filtered() != filtered) {
        table_.SetFiltered(filtered);
      } else if (filtered) {
        table_.Refilter();
      }
    } catch (...) {
    }
  }
  FilterSuspension(const FilterSuspension&) = delete;
  FilterSuspension& operator=(const FilterSuspension&) = delete;

 private:
  MemTable& table_;
  bool suspend_;
  bool filtered_;
};

}  // namespace

void ReopenDataSet(MemTable* table) {
  if (!table) return;
  table->Close();
  table->Open();
}

MemTable& CopyToMemData(MemTable& source, MemTable& target, bool suspend) {
  PushDataSetPos(&source);
  source.DisableControls();
  try {
    FilterSuspension suspension(source, suspend);
    TakeOverFields(source, target);
    target.Open();
    AppendViewRows(source, target);
  } catch (...) {
    source.EnableControls();
    RestoreDataSetPos(&source);
    throw;
  }
  source.EnableControls();
  RestoreDataSetPos(&source);
  return target;
}

std::unique_ptr<MemTable> CopyToNewMemData(MemTable& source, bool suspend) {
  auto copy = std::make_unique<MemTable>();
  CopyToMemData(source, *copy, suspend);
  return copy;
}

void CopyRows(MemTable& source, MemTable& target) {
  if (target.FieldCount() < 2) TakeOverFields(source, target);
  target.Open();
  AppendViewRows(source, target);
}

}  // namespace zqt
