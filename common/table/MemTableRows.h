// The row storage behind MemTable: the rows it owns, the tree that keeps them
// in storage order and the tree of the view (the rows that pass the filter, in
// sort order). It is shared by the source files that make up the table and is
// not meant for use outside common/table.
#pragma once

#include <algorithm>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/table/MemTable.h"
#include "common/text/Strings.h"

namespace zqt {
namespace memtable {

// Field names are looked up without regard to case.
inline std::string NameKey(std::string_view name) { return AnsiLowerCase(name); }

// Field indexes and view rows are ints (as the callers count them); the
// containers count in size_t. Callers have checked the index is not negative.
inline std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

}  // namespace memtable

struct MemTable::Row {
  Bookmark bookmark = kNoBookmark;
  std::vector<MemValue> values;
  std::int64_t storeKey = 0;  // storage order
  bool inView = false;        // passes the filter
};

struct MemTable::Storage {
  struct StoreLess {
    bool operator()(const Row* a, const Row* b) const { return a->storeKey < b->storeKey; }
  };
  struct ViewLessFn {
    const MemTable* table;
    bool operator()(const Row* a, const Row* b) const { return table->ViewLess(a, b); }
  };
  template <class Less>
  using Tree = __gnu_pbds::tree<Row*, __gnu_pbds::null_type, Less, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;

  explicit Storage(const MemTable* table) : view(ViewLessFn{table}) {}
  using ViewIterator = Tree<ViewLessFn>::iterator;

  void Clear() {
    view.clear();
    store.clear();
    owned.clear();
    lastKey = 0;
  }

  // Declared first: destroyed after the trees that point into it.
  std::unordered_map<Bookmark, std::unique_ptr<Row>> owned;
  Tree<StoreLess> store;  // storage order
  Tree<ViewLessFn> view;  // the rows that pass the filter, in sort order
  std::int64_t lastKey = 0;
  // The current row's place in the view, kept beside MemTable::cur_ so that a
  // walk steps without comparing rows; meaningful only while cur_ is set.
  ViewIterator cur;
};

// Tells every listener, unless controls are disabled or a load is under way.
template <class F>
void MemTable::Notify(F&& f) {
  if (controlsDisabled_ > 0 || loading_ > 0 || listeners_.empty()) return;
  const auto copy = listeners_;  // a listener may remove itself
  for (MemTableListener* l : copy)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

}  // namespace zqt
