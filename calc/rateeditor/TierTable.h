// The rate-file editor's tier table: the tiers being edited as an in-memory
// table kept in order of their start day, with the fields the grid shows
// (Rate "% Rate", DFrom "Date That~It Started", Comments). Tiers that start on
// the same day are all kept, in the order they were added. Every change posted
// or deleted is reported, so the editor knows it has unsaved work.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calc/RateFile.h"
#include "common/table/MemTable.h"

namespace zqt {

class TTierTable {
 public:
  TTierTable();

  MemTable& Table() { return table_; }
  const MemTable& Table() const { return table_; }

  // Called after a tier was posted or deleted, not while tiers are loaded.
  void SetOnChanged(std::function<void()> handler) { onChanged_ = std::move(handler); }

  // Deletes every tier.
  void Clear();
  // Adds the tiers; a tier the table refuses is left out. The last one added
  // becomes the current row. Returns the number added.
  int Load(const std::vector<InterestTier>& tiers);
  // Adds one tier as the user would, reporting the change.
  void AddTier(double dFrom, double rate, const std::string& comments);
  // The tiers in table order (by start day), comments cut to their 64 characters.
  std::vector<InterestTier> Tiers() const;

 private:
  bool AddRow(double dFrom, double rate, const std::string& comments);
  void Changed();

  MemTable table_;
  std::function<void()> onChanged_;
  bool loading_ = false;
};

}  // namespace zqt
