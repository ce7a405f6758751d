#include "common/table/DataSetPos.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/table/MemTable.h"

namespace zqt {
namespace {

struct PosEntry {
  std::uint64_t table = 0;  // InstanceId of the table the entry was taken from
  Bookmark bookmark = kNoBookmark;
  std::string sortName;  // the whole sorted-field text, never cut
  SortOptions sortOptions;
  std::int64_t recId = 0;
};

std::vector<PosEntry>& Stack() {
  static std::vector<PosEntry> stack;
  return stack;
}

// Pushes lost to a full stack; each one's pop must remove nothing.
std::size_t g_lostPushes = 0;

}  // namespace

void PushDataSetPos(MemTable* table) {
  if (!table || !table->Active()) return;
  auto& stack = Stack();
  if (stack.size() >= kDataSetPosStackSize) {
    ++g_lostPushes;
    return;
  }
  PosEntry entry;
  entry.table = table->InstanceId();
  try {
    entry.bookmark = table->GetBookmark();
  } catch (...) {
    entry.bookmark = kNoBookmark;
  }
  entry.sortName = table->SortedField();
  entry.sortOptions = table->GetSortOptions();
  try {
    entry.recId = table->RecIdField().AsInteger();
  } catch (...) {
    entry.recId = 0;
  }
  stack.push_back(std::move(entry));
}

void PopDataSetPos(MemTable* table, bool onlyIfMoved) {
  auto& stack = Stack();
  if (g_lostPushes > 0) {
    --g_lostPushes;
    return;
  }
  if (!table) {
    if (!stack.empty()) stack.pop_back();
    return;
  }
  if (!table->Active() || stack.empty()) return;
  std::size_t i = stack.size();
  while (i > 0 && stack[i - 1].table != table->InstanceId()) --i;
  if (i == 0) return;
  const PosEntry entry = stack[i - 1];
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i - 1));
  if (entry.bookmark == kNoBookmark) return;
  try {
    bool moved = false;
    if (table->SortedField() != entry.sortName || !(table->GetSortOptions() == entry.sortOptions)) {
      table->SetSortOptions(entry.sortOptions);
      table->SetSortedField(entry.sortName);
      moved = true;
    } else {
      moved = table->RecIdField().AsInteger() != entry.recId;
    }
    if ((moved || !onlyIfMoved) && table->IsValidBookmark(entry.bookmark))
      table->GotoBookmark(entry.bookmark);
  } catch (...) {
    // The position is given up; the caller's work is done either way.
  }
}

void RestoreDataSetPos(MemTable* table) { PopDataSetPos(table, false); }

void RestoreDataSetPosIfMoved(MemTable* table) { PopDataSetPos(table, true); }

std::size_t DataSetPosDepth() { return Stack().size(); }

void ResetDataSetPosStack() {
  Stack().clear();
  g_lostPushes = 0;
}

bool EditIfNotEditing(MemTable* table) {
  if (!table) return false;
  auto editing = [table] {
    const DataSetState s = table->State();
    return s == DataSetState::Edit || s == DataSetState::Insert || s == DataSetState::CalcFields;
  };
  try {
    if (!table->Active()) return false;
    if (!editing()) table->Edit();
  } catch (...) {
    // A refused edit leaves the table browsing; the caller sees false.
  }
  return editing();
}

void PostIfEditing(MemTable* table) {
  if (!table) return;
  try {
    if (!table->Active()) return;
    // The filter handler is set aside so that the posted record cannot drop out
    // of the view under the post; it is put back whatever the post does.
    FilterEvent handler = table->Events().OnFilterRecord;
    const bool detached = static_cast<bool>(handler);
    if (detached) table->Events().OnFilterRecord = nullptr;
    try {
      const DataSetState s = table->State();
      if (s == DataSetState::Edit || s == DataSetState::Insert) table->Post();
    } catch (...) {
      // The edit stays pending.
    }
    if (detached) {
      table->Events().OnFilterRecord = std::move(handler);
      if (table->State() == DataSetState::Browse) table->Refilter();
    }
  } catch (...) {
  }
}

}  // namespace zqt
