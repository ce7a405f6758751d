#include "common/text/MyStringList.h"

#include <algorithm>

#include "common/text/Strings.h"

namespace zqt {

void StringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    sorted_ = true;
    Sort();
  }
  sorted_ = sorted;
}

void StringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  caseSensitive_ = caseSensitive;
  if (sorted_) Sort();
}

int StringList::CompareStrings(std::string_view a, std::string_view b) const {
  if (caseSensitive_) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return CompareText(a, b);
}

bool StringList::Find(std::string_view text, int& index) const {
  if (!sorted_) {
    index = IndexOf(text);
    if (index >= 0) return true;
    index = Count();
    return false;
  }
  int lo = 0;
  int hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (CompareStrings(items_[static_cast<std::size_t>(mid)].text, text) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return lo < Count() && CompareStrings(items_[static_cast<std::size_t>(lo)].text, text) == 0;
}

int StringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    int index = 0;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(items_[static_cast<std::size_t>(i)].text, text) == 0) return i;
  return -1;
}

int StringList::Add(std::string_view text) { return AddObject(text, 0); }

int StringList::AddObject(std::string_view text, std::int64_t object) {
  if (!sorted_) {
    items_.push_back(Item{std::string(text), object});
    return Count() - 1;
  }
  int index = 0;
  if (Find(text, index) && duplicates_ == Duplicates::Ignore) return index;
  items_.insert(items_.begin() + index, Item{std::string(text), object});
  return index;
}

int StringList::Insert(int index, std::string_view text, std::int64_t object) {
  if (sorted_) return AddObject(text, object);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, Item{std::string(text), object});
  return index;
}

void StringList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
}

void StringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
}

std::vector<std::string> StringList::Texts() const {
  std::vector<std::string> out;
  out.reserve(items_.size());
  for (const auto& item : items_) out.push_back(item.text);
  return out;
}

std::string StringList::Text() const {
  std::string out;
  for (const auto& item : items_) out += item.text + "\r\n";
  return out;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void StringList::SetText(std::string_view text) {
  Clear();
  for (const std::string& line : TextLines(text)) Add(line);
}

TMyStringlist::TMyStringlist() {
  SetSorted(true);
  SetDuplicates(Duplicates::Ignore);
}

int CountString(StringList& list, std::string_view text) {
  const int index = list.IndexOf(text);
  if (index < 0) return list.AddObject(text, 1);
  list.SetObject(index, list.Object(index) + 1);
  return index;
}

std::string SafeListItem(const StringList& list, int index) {
  if (index < 0 || index >= list.Count()) return {};
  return list[index];
}

std::string SafeListItem(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}

}  // namespace zqt
