#include "common/table/MemTable.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "common/table/MemTableRows.h"
#include "common/text/Strings.h"

namespace zqt {

using fieldvalue::CompareValues;
using fieldvalue::Quoted;
using fieldvalue::TrimBlanks;
using memtable::NameKey;
using memtable::Slot;

namespace {

const MemValue kNullValue{};

std::atomic<std::uint64_t> g_nextInstance{1};

}  // namespace

// Puts the table into the filter or calculation state for one handler call,
// with `values` as the active record, and back again whatever happens.
class MemTable::StateScope {
 public:
  StateScope(MemTable& table, DataSetState state, std::vector<MemValue>* values)
      : table_(table), state_(table.state_), override_(table.override_) {
    table.state_ = state;
    table.override_ = values;
  }
  ~StateScope() {
    table_.state_ = state_;
    table_.override_ = override_;
  }
  StateScope(const StateScope&) = delete;
  StateScope& operator=(const StateScope&) = delete;

 private:
  MemTable& table_;
  DataSetState state_;
  std::vector<MemValue>* override_;
};

// ---------------------------------------------------------------------------
// MemTable: construction and fields

MemTable::MemTable(std::string name)
    : name_(std::move(name)), instanceId_(g_nextInstance++), rows_(std::make_unique<Storage>(this)) {
  MemFieldDef recId;
  recId.name = "RecId";
  recId.kind = FieldKind::Integer;
  recId.visible = false;
  recId.readOnly = true;
  fields_.emplace_back(new MemField(this, 0, recId));
  fieldIndex_[NameKey(recId.name)] = 0;
}

MemTable::~MemTable() {
  const auto listeners = listeners_;
  for (MemTableListener* l : listeners) l->TableDestroyed(*this);
}

void MemTable::Fail(const std::string& text) const {
  throw MemTableError(name_.empty() ? text : name_ + ": " + text);
}

void MemTable::CheckActive() const {
  if (!Active()) Fail("Cannot perform this operation on a closed dataset");
  if (state_ == DataSetState::Filter || state_ == DataSetState::CalcFields)
    Fail("Cannot perform this operation while records are being filtered or calculated");
}

void MemTable::CheckCanModify() const {
  if (readOnly_) Fail("Cannot modify a read-only dataset");
}

void MemTable::CheckFieldsChangeable() const {
  if (Active()) Fail("Cannot perform this operation on an open dataset");
}

MemField& MemTable::AddField(MemFieldDef def) {
  CheckFieldsChangeable();
  if (TrimBlanks(def.name).empty()) Fail("Field name missing");
  const auto code = static_cast<std::uint16_t>(def.kind);
  if (code < 1 || code > 21) Fail("Field " + Quoted(def.name) + " is of an unknown kind");
  if (def.size < 0) Fail("Invalid field size");
  if ((def.kind == FieldKind::String || def.kind == FieldKind::WideString) && def.size == 0) def.size = 20;
  const std::string key = NameKey(def.name);
  if (fieldIndex_.count(key)) Fail("Duplicate field name " + Quoted(def.name));
  const int index = FieldCount();
  fields_.emplace_back(new MemField(this, index, std::move(def)));
  fieldIndex_[key] = index;
  return *fields_.back();
}

MemField& MemTable::AddField(std::string name, FieldKind kind, int size, FieldRole role) {
  MemFieldDef def;
  def.name = std::move(name);
  def.kind = kind;
  def.size = size;
  def.role = role;
  return AddField(std::move(def));
}

void MemTable::ClearFields() {
  CheckFieldsChangeable();
  fields_.resize(1);
  fieldIndex_.clear();
  fieldIndex_[NameKey(fields_[0]->FieldName())] = 0;
}

MemField& MemTable::Field(int index) const {
  if (index < 0 || index >= FieldCount()) Fail("Field index out of range");
  return *fields_[Slot(index)];
}

MemField* MemTable::FindField(std::string_view name) const {
  const int i = FieldIndex(name);
  return i < 0 ? nullptr : fields_[Slot(i)].get();
}

MemField& MemTable::FieldByName(std::string_view name) const {
  MemField* f = FindField(name);
  if (!f) Fail("Field " + Quoted(name) + " not found");
  return *f;
}

int MemTable::FieldIndex(std::string_view name) const {
  const auto it = fieldIndex_.find(NameKey(name));
  return it == fieldIndex_.end() ? -1 : it->second;
}

std::vector<MemFieldDef> MemTable::FieldDefs() const {
  std::vector<MemFieldDef> defs;
  for (std::size_t i = 1; i < fields_.size(); ++i) defs.push_back(fields_[i]->Def());
  return defs;
}

bool MemTable::HasCalcFields() const {
  for (const auto& f : fields_)
    if (f->IsCalculated()) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Values

const std::vector<MemValue>* MemTable::ActiveValues() const {
  if (override_) return override_;
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return &buffer_;
  if (state_ == DataSetState::Browse && cur_) return &cur_->values;
  return nullptr;
}

const MemValue& MemTable::ReadValue(int fieldIndex) const {
  const auto* values = ActiveValues();
  if (!values || fieldIndex < 0 || static_cast<std::size_t>(fieldIndex) >= values->size()) return kNullValue;
  return (*values)[Slot(fieldIndex)];
}

MemValue MemTable::Coerce(const MemField& field, const MemValue& value) const {
  MemValue out;
  const std::string error =
      fieldvalue::CoerceValue(field.Kind(), field.Size(), field.FieldName(), value, out);
  if (!error.empty()) Fail(error);
  return out;
}

void MemTable::WriteValue(MemField& field, MemValue value) {
  if (!Active()) Fail("Cannot perform this operation on a closed dataset");
  if (field.ReadOnly()) Fail("Field " + Quoted(field.FieldName()) + " cannot be modified");
  std::vector<MemValue>* target = nullptr;
  bool dataWrite = false;
  if (state_ == DataSetState::CalcFields) {
    if (!field.IsCalculated()) Fail("Field " + Quoted(field.FieldName()) + " cannot be modified");
    target = override_;
  } else if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    target = &buffer_;
    dataWrite = !field.IsCalculated();
  } else {
    Fail("Dataset not in edit or insert mode");
  }
  MemValue coerced = Coerce(field, value);
  (*target)[Slot(field.Index())] = std::move(coerced);
  if (!dataWrite) return;
  modified_ = true;
  Calculate(buffer_);
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, &field); });
}

// ---------------------------------------------------------------------------
// Events, listeners, state

void MemTable::Fire(const TableEvent& event) {
  if (event) event(*this);
}

void MemTable::SetState(DataSetState state) {
  if (state_ == state) return;
  state_ = state;
  Notify([&](MemTableListener& l) { l.StateChanged(*this); });
}

void MemTable::AddListener(MemTableListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void MemTable::RemoveListener(MemTableListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void MemTable::DisableControls() {
  Notify([&](MemTableListener& l) { l.TableAboutToReset(*this); });
  ++controlsDisabled_;
}

void MemTable::EnableControls() {
  if (controlsDisabled_ == 0) return;
  --controlsDisabled_;
  Notify([&](MemTableListener& l) { l.TableReset(*this); });
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
}

void MemTable::SetOnFilterRecord(FilterEvent handler) {
  events_.OnFilterRecord = std::move(handler);
  if (Active() && filtered_) Refilter();
}

void MemTable::SetOnCalcFields(TableEvent handler) {
  events_.OnCalcFields = std::move(handler);
  if (Active() && state_ == DataSetState::Browse) {
    for (Row* r : rows_->view) Calculate(r->values);
    Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  }
}

bool MemTable::PassesFilter(std::vector<MemValue>& values) {
  if (!filtered_ || !events_.OnFilterRecord) return true;
  StateScope scope(*this, DataSetState::Filter, &values);
  return events_.OnFilterRecord(*this);
}

void MemTable::Calculate(std::vector<MemValue>& values) {
  if (!events_.OnCalcFields) return;
  bool any = false;
  for (const auto& f : fields_) {
    if (!f->IsCalculated()) continue;
    values[Slot(f->Index())] = MemValue{};
    any = true;
  }
  if (!any) return;
  StateScope scope(*this, DataSetState::CalcFields, &values);
  events_.OnCalcFields(*this);
}

void MemTable::CalculateCurrent() {
  if (Row* r = CurrentRow()) Calculate(r->values);
}

// ---------------------------------------------------------------------------
// The rows and the view

namespace {
// Storage keys are spaced so that a row inserted between two others almost
// always finds a free key; when none is left the keys are handed out again.
constexpr std::int64_t kStoreKeyGap = std::int64_t{1} << 20;
}  // namespace

int MemTable::CompareRows(const Row& a, const Row& b) const {
  for (int f : sortFields_) {
    const int c = CompareValues(a.values[Slot(f)], b.values[Slot(f)], sortOptions_.caseInsensitive);
    if (c != 0) return sortOptions_.descending ? -c : c;
  }
  return 0;
}

bool MemTable::ViewLess(const Row* a, const Row* b) const {
  const int c = CompareRows(*a, *b);
  if (c != 0) return c < 0;
  return a->storeKey < b->storeKey;
}

void MemTable::ResolveSort() {
  sortFields_.clear();
  std::string_view names = sortedField_;
  while (!names.empty()) {
    const auto semi = names.find(';');
    const std::string_view name = TrimBlanks(names.substr(0, semi));
    if (!name.empty()) {
      const int i = FieldIndex(name);
      if (i >= 0 && !fields_[Slot(i)]->IsCalculated()) sortFields_.push_back(i);
    }
    if (semi == std::string_view::npos) break;
    names.remove_prefix(semi + 1);
  }
}

bool MemTable::IsEmpty() const { return rows_->view.empty(); }

int MemTable::RecordCount() const { return static_cast<int>(rows_->view.size()); }

std::size_t MemTable::StoredRowCount() const { return rows_->store.size(); }

MemTable::Row* MemTable::ViewAt(int viewRow) const { return *rows_->view.find_by_order(Slot(viewRow)); }

int MemTable::ViewIndexOf(const Row* row) const {
  return static_cast<int>(rows_->view.order_of_key(const_cast<Row*>(row)));
}

int MemTable::CurIndex() const { return cur_ ? ViewIndexOf(cur_) : -1; }

MemTable::Row* MemTable::CurrentRow() const { return cur_; }

void MemTable::SetCurrent(int viewRow) {
  const int n = RecordCount();
  if (n == 0) {
    cur_ = nullptr;
    return;
  }
  rows_->cur = rows_->view.find_by_order(Slot(std::clamp(viewRow, 0, n - 1)));
  cur_ = *rows_->cur;
}

void MemTable::SetCur(Row* row) {
  cur_ = row;
  if (row) rows_->cur = rows_->view.find(row);
}

std::int64_t MemTable::StoreKeyBefore(Row* anchor) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto it = rows_->store.find(anchor);
    const std::int64_t hi = anchor->storeKey;
    std::int64_t lo = hi - 2 * kStoreKeyGap;
    if (it != rows_->store.begin()) {
      auto prev = it;
      --prev;
      lo = (*prev)->storeKey;
    }
    if (hi - lo >= 2) return lo + (hi - lo) / 2;
    // No key left between the two: hand out the keys again, order unchanged
    // (so both trees stay in order).
    std::int64_t key = 0;
    for (Row* r : rows_->store) r->storeKey = (key += kStoreKeyGap);
    rows_->lastKey = key;
  }
  Fail("Cannot place the new record");
}

void MemTable::RebuildView(bool keepCurrent, bool announce) {
  if (announce) Notify([&](MemTableListener& l) { l.TableAboutToReset(*this); });
  struct Done {
    MemTable& t;
    ~Done() {
      t.Notify([&](MemTableListener& l) { l.TableReset(t); });
      t.Notify([&](MemTableListener& l) { l.RecordChanged(t, nullptr); });
    }
  } done{*this};
  Row* current = keepCurrent ? cur_ : nullptr;
  std::vector<Row*> next;
  next.reserve(rows_->store.size());
  for (Row* r : rows_->store)
    if (PassesFilter(r->values)) next.push_back(r);
  // Nothing has changed until here: a failing filter leaves the old view.
  if (!sortFields_.empty())
    std::sort(next.begin(), next.end(), [this](const Row* a, const Row* b) { return ViewLess(a, b); });
  for (Row* r : rows_->store) r->inView = false;
  rows_->view.clear();
  for (Row* r : next) {
    rows_->view.insert(r);
    r->inView = true;
  }
  if (current && current->inView) {
    SetCur(current);
    bof_ = eof_ = false;
  } else {
    SetCurrent(0);
    bof_ = true;
    eof_ = IsEmpty();
  }
}

void MemTable::FixCursor() {
  if (IsEmpty()) {
    cur_ = nullptr;
    bof_ = eof_ = true;
  } else if (!cur_) {
    SetCurrent(0);
    bof_ = true;
    eof_ = false;
  }
}

int MemTable::InsertIntoView(Row* row) {
  const int pos = ViewIndexOf(row);
  Notify([&](MemTableListener& l) { l.RowAboutToBeInserted(*this, pos); });
  rows_->view.insert(row);
  row->inView = true;
  Notify([&](MemTableListener& l) { l.RowInserted(*this, pos); });
  return pos;
}

void MemTable::RemoveFromView(Row* row) {
  if (!row->inView) return;
  const int pos = ViewIndexOf(row);
  Notify([&](MemTableListener& l) { l.RowAboutToBeRemoved(*this, pos); });
  rows_->view.erase(row);
  row->inView = false;
  if (cur_ == row) SetCurrent(pos);  // the row that took its place, or the last
  Notify([&](MemTableListener& l) { l.RowRemoved(*this, pos); });
}

void MemTable::RemoveRow(Row* row) {
  RemoveFromView(row);
  if (insertBefore_ == row) insertBefore_ = nullptr;
  if (editRow_ == row) editRow_ = nullptr;
  if (cur_ == row) SetCur(nullptr);
  rows_->store.erase(row);
  rows_->owned.erase(row->bookmark);  // frees the row: last
}

// ---------------------------------------------------------------------------
// Open, close, empty

void MemTable::Open() {
  if (Active()) return;
  ResolveSort();
  rows_->Clear();
  nextRecId_ = 1;
  cur_ = nullptr;
  bof_ = eof_ = true;
  buffer_.clear();
  editRow_ = insertBefore_ = nullptr;
  modified_ = false;
  Notify([&](MemTableListener& l) { l.TableAboutToReset(*this); });
  SetState(DataSetState::Browse);
  Notify([&](MemTableListener& l) { l.TableReset(*this); });
}

void MemTable::Close() {
  if (!Active()) return;
  if (state_ == DataSetState::Filter || state_ == DataSetState::CalcFields)
    Fail("Cannot perform this operation while records are being filtered or calculated");
  Notify([&](MemTableListener& l) { l.TableAboutToReset(*this); });
  cur_ = nullptr;
  editRow_ = insertBefore_ = nullptr;
  rows_->Clear();
  buffer_.clear();
  modified_ = false;
  nextRecId_ = 1;
  bof_ = eof_ = true;
  SetState(DataSetState::Inactive);
  Notify([&](MemTableListener& l) { l.TableReset(*this); });
}

void MemTable::EmptyTable() {
  CheckActive();
  Notify([&](MemTableListener& l) { l.TableAboutToReset(*this); });
  cur_ = nullptr;
  editRow_ = insertBefore_ = nullptr;
  rows_->Clear();
  buffer_.clear();
  modified_ = false;
  nextRecId_ = 1;
  bof_ = eof_ = true;
  SetState(DataSetState::Browse);
  Notify([&](MemTableListener& l) { l.TableReset(*this); });
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
}

// ---------------------------------------------------------------------------
// Sort and filter

void MemTable::SetSortedField(std::string names) {
  if (!Active()) {
    sortedField_ = std::move(names);
    return;
  }
  CheckActive();
  // Every name must resolve before anything changes.
  std::string_view rest = names;
  while (!rest.empty()) {
    const auto semi = rest.find(';');
    const std::string_view name = TrimBlanks(rest.substr(0, semi));
    if (!name.empty()) {
      const MemField& f = FieldByName(name);
      if (f.IsCalculated()) Fail("Calculated field " + Quoted(f.FieldName()) + " cannot be sorted on");
    }
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  CheckBrowseMode();
  const std::string oldName = sortedField_;
  const std::vector<int> oldFields = sortFields_;
  sortedField_ = std::move(names);
  ResolveSort();
  try {
    RebuildView(true, true);
  } catch (...) {
    sortedField_ = oldName;
    sortFields_ = oldFields;
    throw;
  }
}

void MemTable::SetSortOptions(SortOptions options) {
  if (options == sortOptions_) return;
  if (!Active()) {
    sortOptions_ = options;
    return;
  }
  CheckActive();
  CheckBrowseMode();
  const SortOptions old = sortOptions_;
  sortOptions_ = options;
  try {
    RebuildView(true, true);
  } catch (...) {
    sortOptions_ = old;
    throw;
  }
}

void MemTable::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  if (!Active()) {
    filtered_ = filtered;
    return;
  }
  CheckActive();
  CheckBrowseMode();
  filtered_ = filtered;
  if (loading_ > 0) return;  // EndLoad builds the view
  try {
    RebuildView(true, true);
  } catch (...) {
    filtered_ = !filtered;
    throw;
  }
}

void MemTable::Refilter() {
  CheckActive();
  CheckBrowseMode();
  if (loading_ > 0) return;
  RebuildView(true, true);
}

void MemTable::Refresh() {
  Refilter();
  if (loading_ > 0) return;
  for (Row* r : rows_->view) Calculate(r->values);
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
}

// ---------------------------------------------------------------------------
// Editing

void MemTable::CheckBrowseMode() {
  if (!Active()) Fail("Cannot perform this operation on a closed dataset");
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (modified_)
    Post();
  else
    Cancel();
}

void MemTable::BeginInsertAppend(bool append) {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  Fire(events_.BeforeInsert);
  Fire(events_.BeforeScroll);
  if (state_ != DataSetState::Browse) Fail("Dataset not in browse mode");
  insertBefore_ = append ? nullptr : cur_;
  editRow_ = nullptr;
  buffer_.assign(fields_.size(), MemValue{});
  buffer_[0] = nextRecId_++;
  modified_ = false;
  SetState(DataSetState::Insert);
  try {
    Fire(events_.OnNewRecord);
    Calculate(buffer_);
  } catch (...) {
    if (state_ == DataSetState::Insert) {
      buffer_.clear();
      insertBefore_ = nullptr;
      modified_ = false;
      SetState(DataSetState::Browse);
    }
    throw;
  }
  modified_ = false;  // defaults of a new record are no change of the user's
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterInsert);
  Fire(events_.AfterScroll);
}

void MemTable::Insert() { BeginInsertAppend(false); }

void MemTable::Append() { BeginInsertAppend(true); }

void MemTable::Edit() {
  CheckActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  CheckCanModify();
  Fire(events_.BeforeEdit);
  if (state_ != DataSetState::Browse) return;  // the handler began the edit itself
  Row* row = cur_;
  if (!row) Fail("Cannot perform this operation on an empty dataset");
  editRow_ = row;
  buffer_ = row->values;
  modified_ = false;
  SetState(DataSetState::Edit);
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterEdit);
}

void MemTable::Post() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    Fail("Dataset not in edit or insert mode");
  if (posting_) Fail("The record is already being posted");
  CheckCanModify();
  {
    posting_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{posting_};
    Fire(events_.BeforePost);
  }
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;  // the handler ended the edit
  if (state_ == DataSetState::Edit && !editRow_) Fail("The record being edited no longer exists");
  const bool visible = PassesFilter(buffer_);

  if (state_ == DataSetState::Insert) {
    auto owned = std::make_unique<Row>();
    owned->bookmark = nextBookmark_++;
    owned->values = buffer_;
    owned->storeKey = insertBefore_ ? StoreKeyBefore(insertBefore_) : (rows_->lastKey += kStoreKeyGap);
    Row* row = owned.get();
    rows_->owned.emplace(row->bookmark, std::move(owned));
    rows_->store.insert(row);
    buffer_.clear();
    insertBefore_ = nullptr;
    modified_ = false;
    state_ = DataSetState::Browse;
    if (visible) {
      InsertIntoView(row);
      SetCur(row);
      bof_ = eof_ = false;
    }
    FixCursor();
  } else {
    Row* row = editRow_;
    bool keyChanged = false;
    for (int f : sortFields_)
      if (CompareValues(row->values[Slot(f)], buffer_[Slot(f)], sortOptions_.caseInsensitive) != 0)
        keyChanged = true;
    editRow_ = nullptr;
    modified_ = false;
    state_ = DataSetState::Browse;
    // The view finds a row by its values: it leaves the view before they change.
    if (!visible) {
      const bool wasLast = row->inView && ViewIndexOf(row) == RecordCount() - 1;
      RemoveFromView(row);
      row->values.swap(buffer_);
      if (IsEmpty()) {
        FixCursor();
      } else {
        bof_ = false;
        eof_ = wasLast;
      }
    } else if (!row->inView || keyChanged) {
      RemoveFromView(row);
      row->values.swap(buffer_);
      InsertIntoView(row);
      SetCur(row);
      bof_ = eof_ = false;
    } else {
      row->values.swap(buffer_);
      const int pos = ViewIndexOf(row);
      Notify([&](MemTableListener& l) { l.RowChanged(*this, pos); });
    }
    buffer_.clear();
  }
  Notify([&](MemTableListener& l) { l.StateChanged(*this); });
  CalculateCurrent();
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterPost);
}

void MemTable::Cancel() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  Fire(events_.BeforeCancel);
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  const bool wasInsert = state_ == DataSetState::Insert;
  buffer_.clear();
  editRow_ = insertBefore_ = nullptr;
  modified_ = false;
  SetState(DataSetState::Browse);
  CalculateCurrent();
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterCancel);
  if (wasInsert) Fire(events_.AfterScroll);
}

void MemTable::Delete() {
  CheckActive();
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (IsEmpty()) Fail("Cannot perform this operation on an empty dataset");
  CheckCanModify();
  Fire(events_.BeforeDelete);
  Fire(events_.BeforeScroll);
  if (state_ == DataSetState::Insert) {  // a handler began an insert: that is what gets dropped
    Cancel();
    return;
  }
  Row* row = state_ == DataSetState::Edit && editRow_ ? editRow_ : cur_;
  if (!row) Fail("Cannot perform this operation on an empty dataset");
  const int pos = row->inView ? ViewIndexOf(row) : CurIndex();
  const bool wasLast = pos == RecordCount() - 1;
  buffer_.clear();
  editRow_ = nullptr;
  modified_ = false;
  RemoveRow(row);
  if (IsEmpty()) {
    FixCursor();
  } else {
    SetCurrent(pos);
    bof_ = false;
    eof_ = wasLast;
  }
  SetState(DataSetState::Browse);
  CalculateCurrent();
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterDelete);
  Fire(events_.AfterScroll);
}

// ---------------------------------------------------------------------------
// Row access without the cursor

const MemValue& MemTable::ValueAt(int viewRow, int fieldIndex) const {
  if (viewRow < 0 || viewRow >= RecordCount()) Fail("Row index out of range");
  if (fieldIndex < 0 || fieldIndex >= FieldCount()) Fail("Field index out of range");
  return ViewAt(viewRow)->values[Slot(fieldIndex)];
}

Bookmark MemTable::BookmarkAt(int viewRow) const {
  if (viewRow < 0 || viewRow >= RecordCount()) Fail("Row index out of range");
  return ViewAt(viewRow)->bookmark;
}

int MemTable::ViewRowOf(Bookmark bookmark) const {
  const auto it = rows_->owned.find(bookmark);
  if (it == rows_->owned.end() || !it->second->inView) return -1;
  return ViewIndexOf(it->second.get());
}

const MemValue& MemTable::StoredValue(std::size_t storeIndex, int fieldIndex) const {
  if (storeIndex >= rows_->store.size()) Fail("Row index out of range");
  if (fieldIndex < 0 || fieldIndex >= FieldCount()) Fail("Field index out of range");
  return (*rows_->store.find_by_order(storeIndex))->values[Slot(fieldIndex)];
}

void MemTable::AppendRow(std::vector<MemValue> values) {
  CheckActive();
  values.resize(fields_.size());
  for (std::size_t i = 1; i < fields_.size(); ++i)
    values[i] = fields_[i]->IsCalculated() ? MemValue{} : Coerce(*fields_[i], values[i]);
  values[0] = nextRecId_;
  const bool visible = loading_ > 0 || PassesFilter(values);
  auto owned = std::make_unique<Row>();
  owned->bookmark = nextBookmark_++;
  owned->values = std::move(values);
  owned->storeKey = (rows_->lastKey += kStoreKeyGap);
  Row* row = owned.get();
  rows_->owned.emplace(row->bookmark, std::move(owned));
  rows_->store.insert(row);
  ++nextRecId_;
  if (loading_ > 0 || !visible) return;
  InsertIntoView(row);
  if (!cur_) {
    SetCur(row);
    bof_ = eof_ = false;
    if (state_ == DataSetState::Browse) Calculate(row->values);
  }
}

void MemTable::BeginLoad() {
  CheckActive();
  CheckBrowseMode();
  Notify([&](MemTableListener& l) { l.TableAboutToReset(*this); });
  ++loading_;
}

void MemTable::EndLoad() {
  if (loading_ == 0) return;
  --loading_;
  if (loading_ > 0) return;
  RebuildView(false, false);
  CalculateCurrent();
}

}  // namespace zqt
