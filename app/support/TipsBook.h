// The tips of the tips dialog: the tips table loaded from the tips file, the
// walk through it that passes over tips marked Skip, and the modified flag of
// the developer's edits. Loading and saving report failure in an error text
// that is empty when all went well.
#pragma once

#include <string>

#include "common/table/MemTable.h"

namespace zqt {

class TTipsBook {
 public:
  TTipsBook();
  TTipsBook(const TTipsBook&) = delete;
  TTipsBook& operator=(const TTipsBook&) = delete;

  MemTable& Table() { return table_; }
  const MemTable& Table() const { return table_; }

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

  // Loads the tips file when it exists; a missing file leaves the table
  // empty. A file that cannot be read leaves it empty and false. The first
  // tip becomes current and the modified flag is cleared either way.
  bool Load();
  // Saves the table whole to the tips file; false when it cannot be written.
  // The modified flag is cleared after a save.
  bool Save();
  const std::string& ErrorString() const { return error_; }

  // Set when a tip is posted or deleted, cleared by Load and Save.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // The next (previous) tip, wrapping round the ends, passing over tips
  // marked Skip for at most one round: when every tip is skipped the walk
  // stops where the round ends.
  void Next();
  void Previous();
  // The tip after the one numbered `lastTip` (a record number) when that one
  // exists; else the first tip.
  void StartAfter(int lastTip);

  // The current tip's record number (0 when there is none), title and text.
  int CurrentRecId() const;
  std::string CurrentTitle() const;
  std::string CurrentRtf() const;

 private:
  void Step(bool forward);

  MemTable table_{"taTips"};
  std::string fileName_;
  std::string error_;
  bool modified_ = false;
};

}  // namespace zqt
