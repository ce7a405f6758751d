// A string pool: a keyed tree of numbered texts, so that many items can share
// one copy of a text and refer to it by its number. Index A orders the texts
// (with regard to case), index B the numbers; the texts are accounted for in
// the tree's bytes in use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/trees/Btree.h"

namespace zqt {

// An item of the pool.
struct TSlibItem {
  std::int32_t number = 0;
  std::string text;
};

class TSlibBtree : public TBtree {
 public:
  TSlibBtree();
  ~TSlibBtree() override;
  TSlibBtree(const TSlibBtree&) = delete;
  TSlibBtree& operator=(const TSlibBtree&) = delete;

  // Adds a numbered text; false when the order in force already holds an
  // equal item (the same text under index A, the same number under B).
  bool AddText(std::int32_t number, std::string_view text);
  // The text of a number, or an empty text. Leaves index B in force.
  std::string TextOf(std::int32_t number);
};

}  // namespace zqt
