// common/table holds the common library's in-memory table: the dataset (this
// header), its field values (FieldValue.h) and the helpers that work on tables
// (position stack, typed getters, field setters, grid column widths).
//
// The in-memory table: the one table type of this program. A table has an
// ordered list of typed, named fields (field 0 is always "RecId", the record
// number the table hands out itself), rows kept in storage order, and a view
// over them that a cursor walks: the rows that pass the filter, in the order
// of the sorted fields. Changes go through the browse / edit / insert states
// of a dataset: Edit or Insert opens a record buffer, field writes go into it,
// Post stores it and Cancel drops it. Before-events can veto an operation by
// throwing (MemTableVeto); a vetoed operation leaves rows, view, cursor and
// state exactly as they were. Bookmarks name rows and stay valid across
// sorts, filters and edits until the row is deleted. System data, merge
// tokens, tier tables, tips and links are all held in these tables; the
// stream format and the grid model are built on the low-level row access at
// the end of the class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "common/table/FieldValue.h"

namespace zqt {

class MemTable;

// A data field is stored with the row; a calculated field is filled by the
// table's OnCalcFields handler and never stored or streamed.
enum class FieldRole { Data, Calculated };

// Everything that defines a field; what a structure clone copies.
struct MemFieldDef {
  std::string name;
  FieldKind kind = FieldKind::String;
  int size = 0;  // String, WideString: declared characters (0 gives 20); else unused
  FieldRole role = FieldRole::Data;
  std::string displayLabel;   // empty: the field name is shown
  std::string displayFormat;  // "###0.0000", "dd/mm/yyyy", ... (empty: none)
  std::string editMask;
  int displayWidth = 0;  // characters; 0: the kind's default
  bool visible = true;
  bool readOnly = false;
  std::string componentName;  // the design name of the field object, when it has one
};

// An error of a table operation: a missing field, a wrong state, a value a
// field cannot hold. The text is the one to show the user.
class MemTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by an event handler to refuse an operation ("You must delete the
// detail records first!"). A silent veto carries no message to show: the
// caller drops it quietly.
class MemTableVeto : public MemTableError {
 public:
  explicit MemTableVeto(const std::string& message) : MemTableError(message), silent_(false) {}
  // The silent form: the operation is abandoned and nothing is shown.
  static MemTableVeto Silent() { return MemTableVeto(); }
  bool IsSilent() const { return silent_; }

 private:
  MemTableVeto() : MemTableError("Operation aborted"), silent_(true) {}
  bool silent_;
};

// One field of a table. Reads and writes go to the table's active record: the
// current row when browsing, the record buffer when editing or inserting, the
// row under test inside OnFilterRecord, the row being calculated inside
// OnCalcFields. Writes need the edit or insert state (calculated fields also
// take writes inside OnCalcFields).
class MemField {
 public:
  MemField(const MemField&) = delete;
  MemField& operator=(const MemField&) = delete;

  MemTable& Table() const { return *table_; }
  int Index() const { return index_; }
  const MemFieldDef& Def() const { return def_; }
  const std::string& FieldName() const { return def_.name; }
  FieldKind Kind() const { return def_.kind; }
  int Size() const { return def_.size; }
  bool IsCalculated() const { return def_.role == FieldRole::Calculated; }

  // The label, or the field name when no label is set.
  const std::string& DisplayLabel() const;
  void SetDisplayLabel(std::string label) { def_.displayLabel = std::move(label); }
  const std::string& DisplayFormat() const { return def_.displayFormat; }
  void SetDisplayFormat(std::string format) { def_.displayFormat = std::move(format); }
  const std::string& EditMask() const { return def_.editMask; }
  void SetEditMask(std::string mask) { def_.editMask = std::move(mask); }
  int DisplayWidth() const { return def_.displayWidth; }
  void SetDisplayWidth(int width) { def_.displayWidth = width; }
  bool Visible() const { return def_.visible; }
  void SetVisible(bool visible) { def_.visible = visible; }
  bool ReadOnly() const { return def_.readOnly; }
  void SetReadOnly(bool readOnly) { def_.readOnly = readOnly; }
  const std::string& ComponentName() const { return def_.componentName; }

  // The value of the active record; null when there is none.
  const MemValue& Value() const;
  bool IsNull() const;

  // Conversions of the value. Null reads as 0, false, an empty text, an empty
  // blob. AsString gives integers in decimal, floats with up to 15
  // significant digits and "." as decimal point, Booleans "True"/"False",
  // dates in the program's short date form (DateStr), a date-time adding
  // " hh:nn:ss" when it has a time of day, a time "hh:nn:ss".
  // AsInteger and AsFloat of a text field read the trimmed text and throw
  // MemTableError when it is not a number; AsInteger of a float field rounds
  // half to even. AsBoolean of a text is true when it starts with T, t, Y or y.
  // SetAsString reads numbers the same way, Booleans from "True"/"False"
  // (also T/F, Y/N, Yes/No, 1/0, any case) and dates with SafeStrToDate.
  std::string AsString() const;
  // The value as grids and reports show it. With a display format: numbers by
  // the picture ("###0.0000", "#,##0.00"; "0" a digit always shown, "#" a
  // digit shown when needed, "," grouping, up to three sections
  // positive;negative;zero, quoted or other characters written as they stand),
  // rounded half away from zero, with the locale's separators; dates by the
  // date notation ("dd/mm/yyyy"). Without one: floats at up to 15 significant
  // digits with the locale's decimal separator, currency as money
  // (FormatMoney), everything else as AsString. Blobs show nothing.
  std::string DisplayText() const;
  // DisplayText of any value of this field (a grid shows rows that are not current).
  std::string DisplayTextOf(const MemValue& value) const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  double AsDateTime() const;
  MemBlob AsBlob() const;

  // Writes. Each value is converted to the field's kind: a text longer than
  // the field's size is cut to the size (in characters); an integer outside
  // the kind's range, or a text that does not read as the kind, throws
  // MemTableError and leaves the value as it was. An empty text written to a
  // field that is not a text field sets it null.
  void SetValue(const MemValue& value);
  void SetAsString(std::string_view text);
  void SetAsInteger(std::int64_t value);
  void SetAsFloat(double value);
  void SetAsBoolean(bool value);
  void SetAsDateTime(double days);
  void SetAsBlob(MemBlob bytes);
  void Clear();  // sets null

 private:
  friend class MemTable;
  MemField(MemTable* table, int index, MemFieldDef def)
      : table_(table), index_(index), def_(std::move(def)) {}
  MemTable* table_;
  int index_;
  MemFieldDef def_;
};

// States of a table, after those of a dataset.
enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// Sort options apply to every sorted field.
struct SortOptions {
  bool descending = false;
  bool caseInsensitive = true;  // texts compared without regard to case
  friend bool operator==(const SortOptions&, const SortOptions&) = default;
};

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // a text matches when it starts with the sought text
};

// Opaque row names; 0 names no row.
using Bookmark = std::uint64_t;
inline constexpr Bookmark kNoBookmark = 0;

using TableEvent = std::function<void(MemTable&)>;
using FilterEvent = std::function<bool(MemTable&)>;

// The event handlers of a table. Before-events may throw to veto; after-events
// run once the operation is complete (an exception from one reaches the
// caller, the operation stays done).
struct MemTableEvents {
  TableEvent BeforeInsert;  // Insert/Append, before anything changes
  TableEvent OnNewRecord;   // the new record buffer exists: set defaults here
  TableEvent AfterInsert;
  TableEvent BeforeEdit;
  TableEvent AfterEdit;
  TableEvent BeforePost;  // the buffer may still be changed here
  TableEvent AfterPost;
  TableEvent BeforeCancel;
  TableEvent AfterCancel;
  TableEvent BeforeDelete;
  TableEvent AfterDelete;
  TableEvent BeforeScroll;
  TableEvent AfterScroll;
  TableEvent OnCalcFields;     // fill the calculated fields of the active record
  FilterEvent OnFilterRecord;  // applies while Filtered() is on
};

// Observer of a table, for grids and data-aware controls. While the table's
// controls are disabled it hears nothing; DisableControls announces a reset
// and the last EnableControls completes it.
class MemTableListener {
 public:
  virtual ~MemTableListener() = default;
  virtual void TableAboutToReset(MemTable&) {}
  virtual void TableReset(MemTable&) {}
  virtual void RowAboutToBeInserted(MemTable&, int /*viewRow*/) {}
  virtual void RowInserted(MemTable&, int /*viewRow*/) {}
  virtual void RowAboutToBeRemoved(MemTable&, int /*viewRow*/) {}
  virtual void RowRemoved(MemTable&, int /*viewRow*/) {}
  // Values of a row in the view changed in place.
  virtual void RowChanged(MemTable&, int /*viewRow*/) {}
  // The active record changed: another current row, a post, a cancel, a new
  // insert buffer (field == nullptr), or one field of the buffer (field set).
  virtual void RecordChanged(MemTable&, const MemField* /*field*/) {}
  virtual void StateChanged(MemTable&) {}
  // The table is being destroyed: forget it.
  virtual void TableDestroyed(MemTable&) {}
};

class MemTable {
 public:
  explicit MemTable(std::string name = {});
  ~MemTable();
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  // The component name ("taPrd"); it prefixes the table's error texts.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A number distinct for every table made during the run (never reused).
  std::uint64_t InstanceId() const { return instanceId_; }
  // A free integer for the table's users (key numbering keeps a value here).
  std::int64_t Tag() const { return tag_; }
  void SetTag(std::int64_t tag) { tag_ = tag; }

  // --- Fields. Added or cleared only while the table is closed. ---
  MemField& AddField(MemFieldDef def);
  MemField& AddField(std::string name, FieldKind kind, int size = 0, FieldRole role = FieldRole::Data);
  // Removes every field but RecId.
  void ClearFields();
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  MemField& Field(int index) const;
  // Name lookups ignore case. FieldByName throws MemTableError
  // ("<table>: Field '<name>' not found") for a missing field.
  MemField* FindField(std::string_view name) const;
  MemField& FieldByName(std::string_view name) const;
  int FieldIndex(std::string_view name) const;  // -1 when missing
  MemField& RecIdField() const { return *fields_[0]; }
  // The definitions of all fields but RecId, in order.
  std::vector<MemFieldDef> FieldDefs() const;

  // --- Open and close. A table opens empty; closing drops every row. ---
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  DataSetState State() const { return state_; }
  // Drops every row and restarts RecId at 1; the table stays open.
  void EmptyTable();
  // A read-only table refuses Insert, Append, Edit, Post and Delete.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // --- Events and listeners. ---
  MemTableEvents& Events() { return events_; }
  const MemTableEvents& Events() const { return events_; }
  // These two also re-apply the filter or recalculate at once.
  void SetOnFilterRecord(FilterEvent handler);
  void SetOnCalcFields(TableEvent handler);
  void AddListener(MemTableListener* listener);
  void RemoveListener(MemTableListener* listener);
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }
  // True between BeginLoad and EndLoad (the table is being filled from a stream).
  bool IsLoading() const { return loading_ > 0; }

  // --- Sort and filter. The view is always in order and filtered. ---
  // One or more field names separated by ';' ("" for storage order). Ties keep
  // storage order. On an open table an unknown or calculated field throws
  // MemTableError; on a closed one the names are resolved when it opens and
  // names that do not resolve then are passed over.
  void SetSortedField(std::string names);
  const std::string& SortedField() const { return sortedField_; }
  void SetSortOptions(SortOptions options);
  const SortOptions& GetSortOptions() const { return sortOptions_; }
  void SetFiltered(bool filtered);
  bool Filtered() const { return filtered_; }
  // Re-applies the filter and the sort. The current row stays current when it
  // is still in the view, else the first row becomes current.
  void Refilter();
  // Refilter, then the calculated fields of every row in the view are
  // worked out again and listeners are told to reset.
  void Refresh();

  // --- Cursor. A pending edit is posted (or cancelled when nothing was
  // changed) before the cursor moves or the view changes. ---
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);  // the number of rows actually moved, signed
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const;
  int RecordCount() const;  // rows in the view
  // 1-based position of the current row in the view; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int recNo);
  Bookmark GetBookmark() const;  // kNoBookmark when there is no current row
  // True while the row exists (hidden by the filter or not).
  bool IsValidBookmark(Bookmark bookmark) const;
  // Makes the row current; false (and no move) when it is deleted or hidden.
  bool GotoBookmark(Bookmark bookmark);
  // The first row in view order whose fields (names separated by ';') equal
  // the values; it becomes current. False and no move when none matches.
  bool Locate(std::string_view fieldNames, const std::vector<MemValue>& values, LocateOptions options = {});
  bool Locate(std::string_view fieldName, const MemValue& value, LocateOptions options = {});

  // --- Editing. ---
  void Insert();  // a new record before the current row (storage order)
  void Append();  // a new record at the end of storage
  // Edits the current row; on an empty table it inserts. Nothing when
  // already editing or inserting.
  void Edit();
  void Post();
  void Cancel();
  void Delete();  // the current row; in insert state the same as Cancel
  bool Modified() const { return modified_; }
  // Posts when the buffer was changed, cancels otherwise; nothing in browse.
  void CheckBrowseMode();

  // --- Row access without the cursor (grids, streams, copies). No events. ---
  // Each access costs O(log n); so do inserts, deletes, bookmarks and RecNo,
  // while Next and Prior step in constant time. View rows are 0-based.
  const MemValue& ValueAt(int viewRow, int fieldIndex) const;
  Bookmark BookmarkAt(int viewRow) const;
  int ViewRowOf(Bookmark bookmark) const;  // -1 when deleted or hidden
  // Every stored row, hidden ones included, in storage order.
  std::size_t StoredRowCount() const;
  const MemValue& StoredValue(std::size_t storeIndex, int fieldIndex) const;
  // A filled row is added at the end of storage without events (the filter
  // still applies; calculated fields are worked out when the row becomes
  // current or the table is refreshed). The values are given per field
  // (RecId's slot is ignored: the row gets the next record number); missing
  // trailing values are null. Values are converted as field writes convert
  // them; a value a field cannot hold throws MemTableError and adds nothing.
  void AppendRow(std::vector<MemValue> values);
  // Bulk filling: between the two, AppendRow does not touch the view;
  // EndLoad builds it and makes the first row current.
  void BeginLoad();
  void EndLoad();

 private:
  friend class MemField;
  struct Row;
  class StateScope;

  const MemValue& ReadValue(int fieldIndex) const;
  void WriteValue(MemField& field, MemValue value);
  MemValue Coerce(const MemField& field, const MemValue& value) const;
  [[noreturn]] void Fail(const std::string& text) const;
  void CheckActive() const;
  void CheckCanModify() const;
  void CheckFieldsChangeable() const;
  const std::vector<MemValue>* ActiveValues() const;

  bool PassesFilter(std::vector<MemValue>& values);
  void Calculate(std::vector<MemValue>& values);
  void CalculateCurrent();
  bool HasCalcFields() const;
  int CompareRows(const Row& a, const Row& b) const;
  bool ViewLess(const Row* a, const Row* b) const;
  void ResolveSort();
  // Rebuilds the view; listeners hear the reset (announce: also its start).
  void RebuildView(bool keepCurrent, bool announce);
  void FixCursor();
  Row* ViewAt(int viewRow) const;
  int ViewIndexOf(const Row* row) const;
  int CurIndex() const;
  std::int64_t StoreKeyBefore(Row* anchor);
  int InsertIntoView(Row* row);
  void RemoveFromView(Row* row);
  void RemoveRow(Row* row);
  Row* CurrentRow() const;
  void SetCurrent(int viewRow);
  void SetCur(Row* row);
  void BeginInsertAppend(bool append);
  void Fire(const TableEvent& event);
  template <class F>
  void Notify(F&& f);
  void SetState(DataSetState state);

  std::string name_;
  std::uint64_t instanceId_;
  std::int64_t tag_ = 0;
  std::vector<std::unique_ptr<MemField>> fields_;
  std::unordered_map<std::string, int> fieldIndex_;  // lower-cased name -> index

  DataSetState state_ = DataSetState::Inactive;
  bool readOnly_ = false;
  bool filtered_ = false;
  std::string sortedField_;
  SortOptions sortOptions_;
  std::vector<int> sortFields_;  // resolved indexes

  // The rows, owned by bookmark, ordered by storage and by view (order
  // statistics trees: positions, inserts and removals in O(log n)).
  struct Storage;
  std::unique_ptr<Storage> rows_;
  Bookmark nextBookmark_ = 1;
  std::int64_t nextRecId_ = 1;
  Row* cur_ = nullptr;  // the current row; null only when the view is empty
  bool bof_ = true;
  bool eof_ = true;

  std::vector<MemValue> buffer_;  // the record buffer of edit and insert
  Row* editRow_ = nullptr;        // the row being edited
  Row* insertBefore_ = nullptr;   // insert: the row the new one goes before; null: at the end
  bool modified_ = false;
  bool posting_ = false;
  std::vector<MemValue>* override_ = nullptr;  // the record under filter test or calculation

  MemTableEvents events_;
  std::vector<MemTableListener*> listeners_;
  int controlsDisabled_ = 0;
  int loading_ = 0;
};

}  // namespace zqt
