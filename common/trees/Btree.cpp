#include "common/trees/Btree.h"

#include <algorithm>
#include <cstdint>

#include "common/text/Strings.h"

namespace zqt {

namespace {

// The tree whose routines are working, and whether a search is under way.
TBtree* gCurrentTree = nullptr;
bool gSearching = false;
std::uint64_t gIndexSerial = 0;

// Points the module at a tree for the time of one operation.
class CurrentTreeScope {
 public:
  explicit CurrentTreeScope(TBtree& tree) : previous_(gCurrentTree) { gCurrentTree = &tree; }
  ~CurrentTreeScope() { gCurrentTree = previous_; }
  CurrentTreeScope(const CurrentTreeScope&) = delete;
  CurrentTreeScope& operator=(const CurrentTreeScope&) = delete;

 private:
  TBtree* previous_;
};

class SearchScope {
 public:
  SearchScope() { gSearching = true; }
  ~SearchScope() { gSearching = false; }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;
};

int AllEqual(const void*, const void*) { return 0; }

int CompareStrings(const void* a, const void* b) {
  return CompareLocaleText(StringItem(a), StringItem(b), false);
}

int CompareLongInts(const void* a, const void* b) {
  const std::int32_t x = LongIntOf(a);
  const std::int32_t y = LongIntOf(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The custom order: the comparison in force of the working tree.
int CompareCustom(const void* a, const void* b) {
  const TBtree* tree = gCurrentTree;
  if (tree == nullptr || !tree->ComparisonInForce()) return 0;
  return tree->ComparisonInForce()(a, b);
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

void* NewStringItem(std::string_view text) { return new std::string(text); }

const std::string& StringItem(const void* item) { return *static_cast<const std::string*>(item); }

void* LongIntItem(std::int32_t value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }

std::int32_t LongIntOf(const void* item) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(item));
}

int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase) {
  const int folded = Sign(CompareText(a, b));
  if (ignoreCase || folded != 0) return folded;
  // Same letters: upper-case letters have the lower codes, and sort after.
  return -Sign(a.compare(b));
}

TBtree* CurrentBtree() { return gCurrentTree; }

// ---- TMyrbSearchTree ----

TMyrbSearchTree::TMyrbSearchTree(TBtree& owner) : owner_(&owner), compare_(AllEqual), items_(Less{this}) {}

TMyrbSearchTree::~TMyrbSearchTree() { Empty(); }

void TMyrbSearchTree::SetCompare(Compare compare) {
  if (!compare) compare = AllEqual;
  std::vector<void*> all(items_.begin(), items_.end());
  items_.clear();
  compare_ = std::move(compare);
  CurrentTreeScope scope(*owner_);
  for (void* item : all) items_.insert(item);
}

bool TMyrbSearchTree::Insert(void* item) {
  if (gSearching) return false;
  CurrentTreeScope scope(*owner_);
  SearchScope searching;
  if (items_.find(item) != items_.end()) return false;
  items_.insert(item);
  return true;
}

void* TMyrbSearchTree::Search(const void* key) {
  if (gSearching) return nullptr;  // no re-entry from a comparison
  CurrentTreeScope scope(*owner_);
  SearchScope searching;
  const auto it = items_.find(key);
  return it == items_.end() ? nullptr : *it;
}

bool TMyrbSearchTree::Erase(const void* key) {
  if (gSearching) return false;
  void* item = nullptr;
  {
    CurrentTreeScope scope(*owner_);
    SearchScope searching;
    const auto it = items_.find(key);
    if (it == items_.end()) return false;
    item = *it;
    items_.erase(it);
  }
  CurrentTreeScope scope(*owner_);
  if (dispose_) dispose_(item);
  return true;
}

void TMyrbSearchTree::Empty() {
  std::vector<void*> all(items_.begin(), items_.end());
  items_.clear();
  if (!dispose_) return;
  CurrentTreeScope scope(*owner_);
  for (void* item : all) dispose_(item);
}

void* TMyrbSearchTree::Iterate(const TIteratorObj& action, bool backwards, void* extraData) {
  if (!action) return nullptr;
  // A snapshot, so that an action that changes the tree walks what was there.
  std::vector<void*> all(items_.begin(), items_.end());
  if (backwards) std::reverse(all.begin(), all.end());
  for (void* item : all) {
    if (!action(*owner_, item, extraData)) return item;
  }
  return nullptr;
}

std::unique_ptr<TMyrbSearchTree> TMyrbSearchTree::Clone() const {
  if (!items_.empty() && !duplicate_) return nullptr;
  CurrentTreeScope scope(*owner_);
  auto copy = std::make_unique<TMyrbSearchTree>(*owner_);
  copy->compare_ = compare_;
  copy->dispose_ = dispose_;
  copy->duplicate_ = duplicate_;
  for (void* item : items_) copy->items_.insert(copy->items_.end(), duplicate_(item));
  return copy;
}

// ---- TBtree ----

TBtree::TBtree() : tree_(std::make_unique<TMyrbSearchTree>(*this)) {
  SetUniformMethod(TUniformMethod::umCustom);
}

TBtree::~TBtree() { tree_->Empty(); }

void TBtree::SetUniformMethod(TUniformMethod method) {
  uniformMethod_ = method;
  const int kind = static_cast<int>(method);
  SetCompareMethod(static_cast<TCompareMethod>(kind));
  SetDisposeMethod(static_cast<TDisposeMethod>(kind));
  SetDupDataMethod(static_cast<TDupDataMethod>(kind));
}

void TBtree::SetCompareMethod(TCompareMethod method) {
  compareMethod_ = method;
  switch (method) {
    case TCompareMethod::cmNone:
      tree_->SetCompare(AllEqual);
      break;
    case TCompareMethod::cmShortString:
    case TCompareMethod::cmString:
      tree_->SetCompare(CompareStrings);
      break;
    case TCompareMethod::cmLongInt:
      tree_->SetCompare(CompareLongInts);
      break;
    case TCompareMethod::cmCustom:
      tree_->SetCompare(CompareCustom);
      break;
  }
}

void TBtree::SetOnDisposeData(TOnDisposeData handler) {
  onDisposeData_ = std::move(handler);
  ApplyDisposal();
}

void TBtree::ApplyDisposal() {
  if (!onDisposeData_) {
    tree_->SetDisposeData(nullptr);
    return;
  }
  switch (disposeMethod_) {
    case TDisposeMethod::dmNone:
    case TDisposeMethod::dmLongInt:  // the value is in the pointer: nothing to free
      tree_->SetDisposeData(nullptr);
      break;
    case TDisposeMethod::dmShortString:
    case TDisposeMethod::dmString:
      tree_->SetDisposeData([](void* item) { delete static_cast<std::string*>(item); });
      break;
    case TDisposeMethod::dmCustom:
      tree_->SetDisposeData([](void* item) {
        TBtree* tree = gCurrentTree;
        if (tree == nullptr) return;
        if (tree->onDisposeData_) tree->onDisposeData_(item);
        if (tree->Ram != nullptr && tree->Ram->OnFreeRamSuccess) tree->Ram->OnFreeRamSuccess();
      });
      break;
  }
}

void TBtree::SetOnDuplicateData(TOnDuplicateData handler) {
  onDuplicateData_ = std::move(handler);
  ApplyDuplication();
}

void TBtree::ApplyDuplication() {
  switch (dupDataMethod_) {
    case TDupDataMethod::ddNone:
      tree_->SetDupData(nullptr);
      break;
    case TDupDataMethod::ddShortString:
      tree_->SetDupData([](const void* item) -> void* { return NewStringItem(ShortStr(StringItem(item))); });
      break;
    case TDupDataMethod::ddString:
      tree_->SetDupData([](const void* item) -> void* { return NewStringItem(StringItem(item)); });
      break;
    case TDupDataMethod::ddLongInt:
      tree_->SetDupData([](const void* item) -> void* { return const_cast<void*>(item); });
      break;
    case TDupDataMethod::ddCustom:
      tree_->SetDupData([](const void* item) -> void* {
        TBtree* tree = gCurrentTree;
        if (tree == nullptr || !tree->onDuplicateData_) return nullptr;
        return tree->onDuplicateData_(item);
      });
      break;
  }
}

const TEzdslIndex& TBtree::Index(TBtreeIndexNo index) const { return indexes_[static_cast<int>(index)]; }

void TBtree::SetIndex(TBtreeIndexNo index, TEzdslIndex method) {
  const auto i = static_cast<std::size_t>(index);
  indexes_[i] = std::move(method);
  indexSerials_[i] = ++gIndexSerial;
  SetIndexNo(indexNo_);
}

const std::string& TBtree::IndexName(TBtreeIndexNo index) const {
  return indexNames_[static_cast<int>(index)];
}

void TBtree::SetIndexName(TBtreeIndexNo index, std::string name) {
  indexNames_[static_cast<int>(index)] = std::move(name);
}

void TBtree::SetIndexNo(TBtreeIndexNo index) {
  if (compareMethod_ != TCompareMethod::cmCustom) return;
  const auto i = static_cast<std::size_t>(index);
  if (!indexes_[i] || indexSerials_[i] == inForceSerial_) return;
  inForce_ = indexes_[i];
  inForceSerial_ = indexSerials_[i];
  tree_->SetCompare(CompareCustom);
  indexNo_ = index;
}

std::vector<std::pair<std::string, TBtreeIndexNo>> TBtree::IndexNames() const {
  std::vector<std::pair<std::string, TBtreeIndexNo>> names;
  for (int i = 0; i < kBtreeIndexCount; ++i) {
    if (!indexes_[i]) continue;
    std::string name = indexNames_[i];
    if (name.empty()) name = "Index " + std::to_string(names.size() + 1);
    names.emplace_back(std::move(name), static_cast<TBtreeIndexNo>(i));
  }
  return names;
}

void TBtree::AddBytes(std::int64_t bytes) {
  bytesInUse_ += bytes;
  if (bytesInUse_ > peakBytes_) peakBytes_ = bytesInUse_;
}

}  // namespace zqt
