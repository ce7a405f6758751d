#include "common/table/SetFieldFloat.h"

#include "common/table/MemTable.h"

namespace zqt {

void SetFieldFloat(MemTable* dataset, std::string_view fieldName, double value) {
  if (dataset == nullptr) return;
  try {
    if (dataset->State() != DataSetState::Edit && dataset->State() != DataSetState::Insert) dataset->Edit();
    MemField& field = dataset->FieldByName(fieldName);
    const bool wasReadOnly = field.ReadOnly();
    field.SetReadOnly(false);
    try {
      field.SetAsFloat(value);
    } catch (...) {
      field.SetReadOnly(wasReadOnly);
      throw;
    }
    field.SetReadOnly(wasReadOnly);
  } catch (...) {
    try {
      if (dataset->State() == DataSetState::Edit || dataset->State() == DataSetState::Insert)
        dataset->Cancel();
    } catch (...) {
      // a veto of the cancel leaves the table as it is
    }
  }
}

}  // namespace zqt
