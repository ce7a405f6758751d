#include "common/trees/SlibBtree.h"

#include <exception>

namespace zqt {

namespace {

const TSlibItem& Item(const void* item) { return *static_cast<const TSlibItem*>(item); }

// What a pooled text costs beyond its characters: the number, the item and
// the text's terminator.
constexpr std::int64_t kItemOverhead = 13;

}  // namespace

TSlibBtree::TSlibBtree() {
  InsertSequence = true;
  SetIndex(TBtreeIndexNo::biIndexA,
           [](const void* a, const void* b) { return CompareLocaleText(Item(a).text, Item(b).text, false); });
  SetIndex(TBtreeIndexNo::biIndexB, [](const void* a, const void* b) {
    const std::int32_t x = Item(a).number;
    const std::int32_t y = Item(b).number;
    return x < y ? -1 : (x > y ? 1 : 0);
  });
  SetIndexNo(TBtreeIndexNo::biIndexA);
  SetCompareMethod(TCompareMethod::cmCustom);
  SetDisposeMethod(TDisposeMethod::dmCustom);
  SetOnDisposeData([this](void* item) {
    auto* pooled = static_cast<TSlibItem*>(item);
    SubtractBytes(static_cast<std::int64_t>(pooled->text.size()) + kItemOverhead);
    delete pooled;
  });
}

TSlibBtree::~TSlibBtree() { EmptyTree(); }

bool TSlibBtree::AddText(std::int32_t number, std::string_view text) {
  auto* item = new TSlibItem{number, std::string(text)};
  if (!Tree().Insert(item)) {
    delete item;
    return false;
  }
  AddBytes(static_cast<std::int64_t>(text.size()) + kItemOverhead);
  return true;
}

std::string TSlibBtree::TextOf(std::int32_t number) {
  try {
    SetIndexNo(TBtreeIndexNo::biIndexB);
    const TSlibItem key{number, {}};
    const void* found = Find(&key);
    return found == nullptr ? std::string() : Item(found).text;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace zqt
