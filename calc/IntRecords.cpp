#include "calc/IntRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/dates/Dates.h"

namespace zqt {

// ---- TTextPool ----

std::uint64_t TTextPool::Hash(std::string_view text) noexcept {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  if (i < text.size()) std::memcpy(&tail, text.data() + i, text.size() - i);
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  return h;
}

TTextPool::TTextPool() { Clear(); }

std::size_t TTextPool::SlotOf(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(hash) & mask;
  const std::uint32_t tag = TagOf(hash);
  for (;;) {
    const Slot& s = slots_[slot];
    if (s.index < 0) return slot;
    const auto index = static_cast<std::size_t>(s.index);
    if (s.tag == tag && hashes_[index] == hash && texts_[index] == text) return slot;
    slot = (slot + 1) & mask;
  }
}

void TTextPool::Grow() const {
  std::vector<Slot> slots(slots_.size() * 2);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t index = 0; index < hashes_.size(); ++index) {
    if (owner_[index] != static_cast<std::int32_t>(index)) continue;  // stored elsewhere, or put off
    std::size_t slot = static_cast<std::size_t>(hashes_[index]) & mask;
    while (slots[slot].index >= 0) slot = (slot + 1) & mask;
    slots[slot] = {static_cast<std::int32_t>(index), TagOf(hashes_[index])};
  }
  slots_.swap(slots);
}

void TTextPool::MakeRoom() const {
  if ((stored_ + 1) * 2 > slots_.size()) Grow();
  if (counts_.size() == counts_.capacity()) counts_.reserve(counts_.size() * 2);
  if (hashes_.size() == hashes_.capacity()) hashes_.reserve(hashes_.size() * 2);
  if (owner_.size() == owner_.capacity()) owner_.reserve(owner_.size() * 2);
}

std::int32_t TTextPool::CountString(std::string_view text) {
  const std::uint64_t hash = Hash(text);
  std::size_t slot = SlotOf(text, hash);
  if (slots_[slot].index >= 0) {
    ++counts_[static_cast<std::size_t>(slots_[slot].index)];
    return slots_[slot].index;
  }
  // Room first, so that a failure leaves the pool as it was.
  const std::size_t size = slots_.size();
  MakeRoom();
  if (slots_.size() != size) slot = SlotOf(text, hash);
  const auto index = static_cast<std::int32_t>(texts_.size());
  texts_.emplace_back(text);
  counts_.push_back(1);
  hashes_.push_back(hash);
  owner_.push_back(index);
  slots_[slot] = {index, TagOf(hash)};
  bytes_ += text.size();
  ++stored_;
  return index;
}

std::int32_t TTextPool::CountString(std::string_view text, std::int32_t hint) {
  if (text.empty()) {
    ++counts_[0];
    return 0;
  }
  if (hint >= 0 && hint < Count() && owner_[static_cast<std::size_t>(hint)] == hint &&
      texts_[static_cast<std::size_t>(hint)] == text) {
    ++counts_[static_cast<std::size_t>(hint)];
    return hint;
  }
  return CountString(text);
}

void TTextPool::CountAgain(std::int32_t index) {
  if (index >= 0 && index < Count() && owner_[static_cast<std::size_t>(index)] == index)
    ++counts_[static_cast<std::size_t>(index)];
}

std::int32_t TTextPool::Defer(const TTextSource& source, std::uint32_t ticket, std::size_t maxBytes) {
  if (counts_.size() == counts_.capacity()) counts_.reserve(counts_.size() * 2);
  if (hashes_.size() == hashes_.capacity()) hashes_.reserve(hashes_.size() * 2);
  if (owner_.size() == owner_.capacity()) owner_.reserve(owner_.size() * 2);
  if (deferred_.size() == deferred_.capacity())
    deferred_.reserve(std::max<std::size_t>(64, deferred_.size() * 2));
  const auto index = static_cast<std::int32_t>(texts_.size());
  texts_.emplace_back();
  counts_.push_back(0);
  hashes_.push_back(0);
  owner_.push_back(-1);
  deferred_.push_back({&source, ticket, index});
  deferredBytes_ += maxBytes;
  return index;
}

void TTextPool::PlaceMade(std::int32_t index, std::string_view text) const {
  const auto at = static_cast<std::size_t>(index);
  const std::uint64_t hash = Hash(text);
  std::size_t slot = SlotOf(text, hash);
  if (slots_[slot].index >= 0) {
    owner_[at] = slots_[slot].index;
    ++counts_[static_cast<std::size_t>(slots_[slot].index)];
    return;
  }
  const std::size_t size = slots_.size();
  MakeRoom();
  if (slots_.size() != size) slot = SlotOf(text, hash);
  texts_[at].assign(text);
  counts_[at] = 1;
  hashes_[at] = hash;
  owner_[at] = index;
  slots_[slot] = {index, TagOf(hash)};
  bytes_ += text.size();
  ++stored_;
}

void TTextPool::Settle() const {
  if (deferred_.empty() || settling_) return;
  settling_ = true;
  std::string text;
  std::size_t done = 0;
  try {
    for (; done < deferred_.size(); ++done) {
      const Deferred& d = deferred_[done];
      d.source->MakeText(d.ticket, text);
      PlaceMade(d.index, text);
    }
  } catch (...) {
    // Without memory for a text its line reads as having none, as a line whose
    // text could not be made when it was added.
    for (; done < deferred_.size(); ++done)
      if (owner_[static_cast<std::size_t>(deferred_[done].index)] < 0)
        owner_[static_cast<std::size_t>(deferred_[done].index)] = 0;
  }
  deferred_.clear();
  deferredBytes_ = 0;
  settling_ = false;
}

const std::string& TTextPool::Text(std::int32_t index) const {
  if (index < 0 || index >= Count()) return texts_.front();
  const auto at = static_cast<std::size_t>(index);
  if (owner_[at] < 0) Settle();
  return texts_[static_cast<std::size_t>(owner_[at])];
}

std::int32_t TTextPool::UseCount(std::int32_t index) const {
  if (index < 0 || index >= Count()) return 0;
  const auto at = static_cast<std::size_t>(index);
  if (owner_[at] < 0) Settle();
  return counts_[static_cast<std::size_t>(owner_[at])];
}

std::size_t TTextPool::Bytes() const {
  Settle();
  return bytes_;
}

bool TTextPool::Within(std::size_t more, std::size_t limit) const {
  if (more <= limit && bytes_ <= limit - more && deferredBytes_ <= limit - more - bytes_) return true;
  Settle();
  return more <= limit && bytes_ <= limit - more;
}

void TTextPool::Clear() {
  ++generation_;
  texts_.clear();
  counts_.clear();
  hashes_.clear();
  owner_.clear();
  deferred_.clear();
  deferredBytes_ = 0;
  bytes_ = 0;
  if (slots_.empty())
    slots_.assign(64, Slot{});
  else
    std::fill(slots_.begin(), slots_.end(), Slot{});
  // The empty text is always index 0, so zero-filled line fields read as "no text".
  const std::uint64_t hash = Hash({});
  texts_.emplace_back();
  counts_.push_back(0);
  hashes_.push_back(hash);
  owner_.push_back(0);
  slots_[SlotOf({}, hash)] = {0, TagOf(hash)};
  stored_ = 1;
}

void TTextPool::Release() {
  std::deque<std::string>().swap(texts_);
  std::vector<std::int32_t>().swap(counts_);
  std::vector<std::uint64_t>().swap(hashes_);
  std::vector<std::int32_t>().swap(owner_);
  std::vector<Slot>().swap(slots_);
  std::vector<Deferred>().swap(deferred_);
  Clear();
}

// ---- TEventList ----

bool TEventList::Add(double day) {
  if (!std::isfinite(day)) return false;
  const std::int32_t d = DateToInt(day);
  // Lists are mostly filled in day order: appending is the common case.
  if (days_.empty() || days_.back() < d) {
    days_.push_back(d);
    return true;
  }
  auto it = std::lower_bound(days_.begin(), days_.end(), d);
  if (it != days_.end() && *it == d) return false;
  days_.insert(it, d);
  return true;
}

bool TEventList::Contains(std::int32_t day) const {
  return std::binary_search(days_.begin(), days_.end(), day);
}

std::string TEventList::Key(std::int32_t index) const { return DateToYmd(Day(index)); }

void TEventList::Release() { std::vector<std::int32_t>().swap(days_); }

// ---- TRateTextList ----

void TRateTextList::Add(std::string_view text) {
  if (texts_.size() > sorted_ && texts_.back() == text) return;
  texts_.emplace_back(text);
}

void TRateTextList::Settle() const {
  if (sorted_ == texts_.size()) return;
  const auto middle = texts_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  std::sort(middle, texts_.end());
  texts_.erase(std::unique(middle, texts_.end()), texts_.end());
  std::inplace_merge(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(sorted_), texts_.end());
  texts_.erase(std::unique(texts_.begin(), texts_.end()), texts_.end());
  sorted_ = texts_.size();
}

std::int32_t TRateTextList::Count() const {
  Settle();
  return static_cast<std::int32_t>(texts_.size());
}

const std::string& TRateTextList::Text(std::int32_t index) const {
  Settle();
  return texts_[static_cast<std::size_t>(index)];
}

void TRateTextList::Clear() {
  texts_.clear();
  sorted_ = 0;
  ++generation_;
}

void TRateTextList::Release() {
  std::vector<std::string>().swap(texts_);
  sorted_ = 0;
  ++generation_;
}

// ---- TIntLineList ----

TIntLine* TIntLineList::Make() {
  if (count_ == blocks_.size() * kBlockLines) blocks_.push_back(std::make_unique<TIntLine[]>(kBlockLines));
  TIntLine& line = Node(count_);
  line = TIntLine{};
  ++count_;
  return &line;
}

void TIntLineList::LinkLast(TIntLine* line) {
  line->Prev = last_;
  line->Next = nullptr;
  if (last_)
    last_->Next = line;
  else
    first_ = line;
  last_ = line;
}

void TIntLineList::DropUnlinked(TIntLine* line) {
  if (count_ > 0 && &Node(count_ - 1) == line && line != last_) --count_;
}

void TIntLineList::FreeAfter(TIntLine* line) {
  if (!line) {
    Clear();
    return;
  }
  // Nodes are kept in list order, so the lines after `line` are the tail.
  while (count_ > 0 && &Node(count_ - 1) != line) --count_;
  if (count_ == 0) {
    first_ = last_ = nullptr;
    return;
  }
  line->Next = nullptr;
  last_ = line;
}

void TIntLineList::Clear() {
  // The blocks the cleared lines took are kept for the next calculation, any
  // more go: a long calculation's memory is not held after a short one.
  blocks_.resize(std::min(blocks_.size(), (count_ + kBlockLines - 1) / kBlockLines));
  count_ = 0;
  first_ = last_ = nullptr;
}

void TIntLineList::Release() {
  std::vector<std::unique_ptr<TIntLine[]>>().swap(blocks_);
  Clear();
}

}  // namespace zqt
