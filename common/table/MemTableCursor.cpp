// The table's cursor: moving through the view, record numbers, bookmarks and
// Locate. The rest of MemTable is in MemTable.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "common/table/MemTable.h"
#include "common/table/MemTableRows.h"
#include "common/text/Strings.h"

namespace zqt {

using fieldvalue::CompareValues;
using fieldvalue::TrimBlanks;
using memtable::Slot;

// ---------------------------------------------------------------------------
// Cursor

void MemTable::First() {
  CheckActive();
  CheckBrowseMode();
  Fire(events_.BeforeScroll);
  const Row* before = cur_;
  SetCurrent(0);
  bof_ = true;
  eof_ = IsEmpty();
  CalculateCurrent();
  if (cur_ != before) Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterScroll);
}

void MemTable::Last() {
  CheckActive();
  CheckBrowseMode();
  Fire(events_.BeforeScroll);
  const Row* before = cur_;
  SetCurrent(RecordCount() - 1);
  eof_ = true;
  bof_ = IsEmpty();
  CalculateCurrent();
  if (cur_ != before) Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterScroll);
}

void MemTable::Next() { MoveBy(1); }

void MemTable::Prior() { MoveBy(-1); }

int MemTable::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0 || IsEmpty()) return 0;
  if ((distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  Fire(events_.BeforeScroll);
  if (IsEmpty()) return 0;  // the handler emptied the table
  int moved = 0;
  if (distance == 1) {
    // A step walks the tree: no rows are compared.
    auto next = rows_->cur;
    ++next;
    if (next == rows_->view.end()) {
      eof_ = true;
      bof_ = false;
    } else {
      rows_->cur = next;
      cur_ = *next;
      moved = 1;
      bof_ = eof_ = false;
    }
  } else if (distance == -1) {
    if (rows_->cur == rows_->view.begin()) {
      bof_ = true;
      eof_ = false;
    } else {
      --rows_->cur;
      cur_ = *rows_->cur;
      moved = -1;
      bof_ = eof_ = false;
    }
  } else {
    const long long last = static_cast<long long>(RecordCount()) - 1;
    const long long from = CurIndex();
    long long target = from + distance;
    if (target > last) {
      target = last;
      eof_ = true;
      bof_ = false;
    } else if (target < 0) {
      target = 0;
      bof_ = true;
      eof_ = false;
    } else {
      bof_ = eof_ = false;
    }
    moved = static_cast<int>(target - from);
    if (moved != 0) SetCurrent(static_cast<int>(target));
  }
  if (moved != 0) {
    CalculateCurrent();
    Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  }
  Fire(events_.AfterScroll);
  return moved;
}

int MemTable::RecNo() const {
  if (state_ == DataSetState::Insert || !cur_) return 0;
  return CurIndex() + 1;
}

void MemTable::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  if (IsEmpty()) return;
  const int target = std::clamp(recNo, 1, RecordCount()) - 1;
  if (target == CurIndex()) return;
  Fire(events_.BeforeScroll);
  SetCurrent(target);
  bof_ = eof_ = false;
  CalculateCurrent();
  Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterScroll);
}

Bookmark MemTable::GetBookmark() const {
  if (state_ == DataSetState::Insert) return kNoBookmark;
  if (state_ == DataSetState::Edit && editRow_) return editRow_->bookmark;
  return cur_ ? cur_->bookmark : kNoBookmark;
}

bool MemTable::IsValidBookmark(Bookmark bookmark) const {
  return bookmark != kNoBookmark && rows_->owned.count(bookmark) > 0;
}

bool MemTable::GotoBookmark(Bookmark bookmark) {
  CheckActive();
  CheckBrowseMode();
  auto it = rows_->owned.find(bookmark);
  if (bookmark == kNoBookmark || it == rows_->owned.end() || !it->second->inView) return false;
  Fire(events_.BeforeScroll);
  // The handler may have changed the table: look again.
  it = rows_->owned.find(bookmark);
  if (it == rows_->owned.end() || !it->second->inView) return false;
  const Row* before = cur_;
  SetCur(it->second.get());
  bof_ = eof_ = false;
  CalculateCurrent();
  if (cur_ != before) Notify([&](MemTableListener& l) { l.RecordChanged(*this, nullptr); });
  Fire(events_.AfterScroll);
  return true;
}

bool MemTable::Locate(std::string_view fieldNames, const std::vector<MemValue>& values,
                      LocateOptions options) {
  CheckActive();
  std::vector<const MemField*> fields;
  std::string_view rest = fieldNames;
  while (true) {
    const auto semi = rest.find(';');
    const std::string_view name = TrimBlanks(rest.substr(0, semi));
    if (!name.empty()) fields.push_back(&FieldByName(name));
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  if (fields.empty() || fields.size() != values.size()) Fail("Locate needs one value for each field");
  // The sought values in the fields' own kinds; texts folded once.
  std::vector<MemValue> wanted;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    MemValue v = Coerce(*fields[i], values[i]);
    if (options.caseInsensitive)
      if (auto s = std::get_if<std::string>(&v)) *s = AnsiLowerCase(*s);
    wanted.push_back(std::move(v));
  }
  CheckBrowseMode();
  auto matches = [&](const Row& row) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const MemValue& have = row.values[Slot(fields[i]->Index())];
      const MemValue& want = wanted[i];
      const auto* ws = std::get_if<std::string>(&want);
      const auto* hs = std::get_if<std::string>(&have);
      if (ws && hs) {
        const std::string h = options.caseInsensitive ? AnsiLowerCase(*hs) : *hs;
        if (options.partialKey ? h.compare(0, ws->size(), *ws) != 0 : h != *ws) return false;
      } else if (CompareValues(have, want, false) != 0) {
        return false;
      }
    }
    return true;
  };
  for (Row* row : rows_->view)
    if (matches(*row)) return GotoBookmark(row->bookmark);
  return false;
}

bool MemTable::Locate(std::string_view fieldName, const MemValue& value, LocateOptions options) {
  return Locate(fieldName, std::vector<MemValue>{value}, options);
}

}  // namespace zqt
