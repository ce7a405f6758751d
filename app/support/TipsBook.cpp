/*
 * Wraps a MemTable of tips with its file name, last error text and modified flag. The constructor
 * defines the fields and wires the table's events, so new records get defaults and each post or
 * delete sets the modified flag; it then opens the table. Load and Save turn a MemTableError into
 * the error text. Step walks the records round in a circle for Next and Previous.
 */
#include "app/support/TipsBook.h"

#include <filesystem>
#include <system_error>

#include "app/support/TipsTable.h"
#include "common/table/MemTableStream.h"

namespace zqt {

TTipsBook::TTipsBook() {
  DefineTipsFields(table_);
  table_.Events().OnNewRecord = [](MemTable& t) { SetNewTipDefaults(t); };
  table_.Events().AfterPost = [this](MemTable&) { modified_ = true; };
  table_.Events().AfterDelete = [this](MemTable&) { modified_ = true; };
  table_.Open();
}

bool TTipsBook::Load() {
  error_.clear();
  bool ok = true;
  std::error_code ec;
  if (!fileName_.empty() && std::filesystem::is_regular_file(fileName_, ec)) {
    try {
      LoadMemTableFromFile(table_, fileName_);
    } catch (const MemTableError& e) {
      error_ = e.what();
      ok = false;
      // A failed load may leave the table closed, so it is reopened and emptied; callers always
      // see an open table.
      if (!table_.Active()) table_.Open();
      table_.EmptyTable();
    }
  } else {
    // With no file, reopening the table leaves it empty.
    table_.Close();
    table_.Open();
  }
  table_.First();
  modified_ = false;
  return ok;
}

bool TTipsBook::Save() {
  error_.clear();
  if (fileName_.empty()) {
    error_ = "The tips have no file to be saved to";
    return false;
  }
  try {
    table_.CheckBrowseMode();
    SaveMemTableToFile(table_, fileName_);
  } catch (const MemTableError& e) {
    error_ = e.what();
    return false;
  }
  modified_ = false;
  return true;
}

void TTipsBook::Step(bool forward) {
  const int count = table_.RecordCount();
  if (count == 0) return;
  MemField& skip = table_.FieldByName("Skip");
  // At most count moves are made, so a walk stops after one full round. For example, with 3 tips
  // of which only tip 2 is shown, Next from tip 2 visits 3, then 1, then 2, and stops on 2.
  for (int moved = 0; moved < count; ++moved) {
    const int at = table_.RecNo();
    if (forward) {
      if (at >= count)
        table_.First();
      else
        table_.Next();
    } else {
      if (at <= 1)
        table_.Last();
      else
        table_.Prior();
    }
    // A single tip is shown even when it is marked Skip.
    if (count <= 1 || !skip.AsBoolean()) break;
  }
}

void TTipsBook::Next() { Step(true); }
void TTipsBook::Previous() { Step(false); }

void TTipsBook::StartAfter(int lastTip) {
  table_.First();
  // A number that is zero or below, or that is not found, leaves the first tip current.
  if (lastTip > 0 && table_.Locate("RecId", MemValue{std::int64_t{lastTip}})) Next();
}

int TTipsBook::CurrentRecId() const {
  if (table_.IsEmpty()) return 0;
  return static_cast<int>(table_.RecIdField().AsInteger());
}

std::string TTipsBook::CurrentTitle() const {
  if (table_.IsEmpty()) return {};
  return table_.FieldByName("Title").AsString();
}

std::string TTipsBook::CurrentRtf() const {
  if (table_.IsEmpty()) return {};
  const MemBlob blob = table_.FieldByName("RTF").AsBlob();
  return std::string(blob.begin(), blob.end());
}

}  // namespace zqt
