// Keyed trees: TBtree keeps untyped, pointer-sized items in a balanced search
// tree whose order is not fixed. Up to six orderings (indexes A to F), each a
// comparison of the tree's owner, can be attached and switched; what happens
// to an item when it is removed, and how an item is copied when the tree is
// cloned, are chosen from built-in kinds (short strings, strings, long
// integers) or custom handlers. The merge-token tree derives from it.
//
// Items of the built-in kinds: a string item is a std::string made with
// NewStringItem (the tree frees it when its disposal is the string kind); a
// long-integer item is the value itself held in the pointer (LongIntItem).
//
// The tree's routines reach the owner's handlers through one module-wide
// current-tree pointer, set for the time of each operation that compares;
// a search started while another is under way finds nothing. Trees are used
// from one thread, one call at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/MyStringList.h"

namespace zqt {

enum class TUniformMethod { umNone, umShortString, umString, umLongInt, umCustom };
enum class TCompareMethod { cmNone, cmShortString, cmString, cmLongInt, cmCustom };
enum class TDisposeMethod { dmNone, dmShortString, dmString, dmLongInt, dmCustom };
enum class TDupDataMethod { ddNone, ddShortString, ddString, ddLongInt, ddCustom };
enum class TBtreeIndexNo { biIndexA, biIndexB, biIndexC, biIndexD, biIndexE, biIndexF };
inline constexpr int kBtreeIndexCount = 6;

class TBtree;

// Negative, 0 or positive as Data1 sorts before, with or after Data2.
using TEzdslIndex = std::function<int(const void* data1, const void* data2)>;
using TOnDisposeData = std::function<void(void* aData)>;
using TOnDuplicateData = std::function<void*(const void* aData)>;
// True to go on with the next item.
using TIteratorObj = std::function<bool(TBtree& container, void* aData, void* extraData)>;
using TMyBtreeAdd = std::function<void(TBtree& sender, void* aData)>;

// Items of the built-in kinds.
void* NewStringItem(std::string_view text);
const std::string& StringItem(const void* item);
void* LongIntItem(std::int32_t value);
std::int32_t LongIntOf(const void* item);

// Texts compared as the locale orders them: -1, 0 or 1. Without regard to
// case, letters compare as their upper-case forms; with it, texts that differ
// only in case put the lower-case letter first.
int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase);

// The tree whose routines are working, or null between calls.
TBtree* CurrentBtree();

// Memory-accounting events; kept for the owner, never raised by the trees.
struct TRam {
  std::function<void()> OnGetRamFail;
  std::function<void()> OnGetRamSuccess;
  std::function<void()> OnFreeRamSuccess;
};

// A list of texts a tree may be given; kept, never consulted by the trees.
struct TStringLib {
  StringList strings;
  int count() const { return strings.Count(); }
};

// The base of the program's non-visual objects.
class Tabaseobj {
 public:
  virtual ~Tabaseobj() = default;
};

// The balanced tree under a TBtree: an ordered container of untyped items
// with a replaceable comparison, disposal and duplication.
class TMyrbSearchTree {
 public:
  using Compare = std::function<int(const void*, const void*)>;

  explicit TMyrbSearchTree(TBtree& owner);
  ~TMyrbSearchTree();
  TMyrbSearchTree(const TMyrbSearchTree&) = delete;
  TMyrbSearchTree& operator=(const TMyrbSearchTree&) = delete;

  TBtree& Owner() const { return *owner_; }
  std::size_t Count() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }

  // Sets the order; the items are put in the new order at once.
  void SetCompare(Compare compare);
  void SetDisposeData(TOnDisposeData dispose) { dispose_ = std::move(dispose); }
  void SetDupData(TOnDuplicateData duplicate) { duplicate_ = std::move(duplicate); }
  bool HasDupData() const { return static_cast<bool>(duplicate_); }

  // False (and the item not taken) when an equal item is there already.
  bool Insert(void* item);
  // The stored item equal to the key, or null (also while another search runs).
  void* Search(const void* key);
  // Removes the item equal to the key and disposes of it; false when none.
  bool Erase(const void* key);
  // Disposes of every item.
  void Empty();
  // Calls the action for each item in order (or backwards) until it returns
  // false; gives the item it stopped at, or null when it went through all.
  void* Iterate(const TIteratorObj& action, bool backwards, void* extraData);
  // A tree of the same owner and routines holding copies of the items; null
  // when there are items and no way to copy them.
  std::unique_ptr<TMyrbSearchTree> Clone() const;

 private:
  struct Less {
    using is_transparent = void;  // keys are looked up as const items
    const TMyrbSearchTree* tree;
    bool operator()(const void* a, const void* b) const { return tree->compare_(a, b) < 0; }
  };
  TBtree* owner_;
  Compare compare_;
  TOnDisposeData dispose_;
  TOnDuplicateData duplicate_;
  std::multiset<void*, Less> items_;
};

class TBtree : public Tabaseobj {
 public:
  TBtree();
  ~TBtree() override;
  TBtree(const TBtree&) = delete;
  TBtree& operator=(const TBtree&) = delete;

  TMyrbSearchTree& Tree() { return *tree_; }
  const TMyrbSearchTree& Tree() const { return *tree_; }

  TBtreeIndexNo IndexNo() const { return indexNo_; }
  void SetIndexNo(TBtreeIndexNo index);
  TUniformMethod UniformMethod() const { return uniformMethod_; }
  void SetUniformMethod(TUniformMethod method);
  TCompareMethod CompareMethod() const { return compareMethod_; }
  void SetCompareMethod(TCompareMethod method);
  TDisposeMethod DisposeMethod() const { return disposeMethod_; }
  void SetDisposeMethod(TDisposeMethod method) { disposeMethod_ = method; }
  TDupDataMethod DupDataMethod() const { return dupDataMethod_; }
  void SetDupDataMethod(TDupDataMethod method) { dupDataMethod_ = method; }
  const TOnDisposeData& OnDisposeData() const { return onDisposeData_; }
  void SetOnDisposeData(TOnDisposeData handler);
  const TOnDuplicateData& OnDuplicateData() const { return onDuplicateData_; }
  void SetOnDuplicateData(TOnDuplicateData handler);
  const TEzdslIndex& Index(TBtreeIndexNo index) const;
  void SetIndex(TBtreeIndexNo index, TEzdslIndex method);
  const std::string& IndexName(TBtreeIndexNo index) const;
  void SetIndexName(TBtreeIndexNo index, std::string name);

  // Stored for the owner; no operation of the tree consults them.
  TIteratorObj OnIterate;
  TMyBtreeAdd OnBeforeAdd;
  TMyBtreeAdd OnAfterAdd;
  std::function<void(TBtree&)> OnBeforeLoop;
  std::function<void(TBtree&)> OnAfterLoop;
  TRam* Ram = nullptr;
  TStringLib* StringLib = nullptr;
  bool InsertSequence = false;
  std::int64_t Sequence() const { return sequence_; }

  // The comparison of the index in force (empty when none), which a custom
  // order compares by.
  const TEzdslIndex& ComparisonInForce() const { return inForce_; }

  // The names of the indexes that have a method, in index order, each with
  // its index: its own name, or "Index " and its position in this list + 1.
  std::vector<std::pair<std::string, TBtreeIndexNo>> IndexNames() const;

  // The stored item equal to the key, or null.
  void* Find(const void* key) { return tree_->Search(key); }

  // Memory accounting: the bytes the items take, and the most they took.
  void AddBytes(std::int64_t bytes);
  void SubtractBytes(std::int64_t bytes) { bytesInUse_ -= bytes; }
  std::int64_t BytesInUse() const { return bytesInUse_; }
  std::int64_t PeakBytes() const { return peakBytes_; }

 protected:
  // Disposes of the items while the derived tree's handlers still exist.
  void EmptyTree() { tree_->Empty(); }

 private:
  void ApplyDisposal();
  void ApplyDuplication();

  std::unique_ptr<TMyrbSearchTree> tree_;
  TBtreeIndexNo indexNo_ = TBtreeIndexNo::biIndexA;
  TUniformMethod uniformMethod_ = TUniformMethod::umNone;
  TCompareMethod compareMethod_ = TCompareMethod::cmNone;
  TDisposeMethod disposeMethod_ = TDisposeMethod::dmNone;
  TDupDataMethod dupDataMethod_ = TDupDataMethod::ddNone;
  TOnDisposeData onDisposeData_;
  TOnDuplicateData onDuplicateData_;
  TEzdslIndex indexes_[kBtreeIndexCount];
  std::uint64_t indexSerials_[kBtreeIndexCount] = {};  // which assignment each index holds
  std::string indexNames_[kBtreeIndexCount];
  TEzdslIndex inForce_;
  std::uint64_t inForceSerial_ = 0;
  std::int64_t sequence_ = 0;
  std::int64_t bytesInUse_ = 0;
  std::int64_t peakBytes_ = 0;
};

}  // namespace zqt
