// String lists: ordered texts, each with an attached integer (a counter, a day
// number, or any other tag a caller keeps with it). A plain StringList keeps the
// order of adding and accepts duplicates; a sorted one keeps its texts in order
// and, by default, ignores a text it already holds. Texts are compared without
// regard to case unless the list is made case-sensitive. TMyStringlist is the
// program's sorted list without duplicates (event-day lists, token tables); a
// counting list is a plain list whose attached integers count how often a text
// was added (CountString).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

// The lines of a text as a string list takes them: split at CR LF or LF; a
// final break adds no line.
std::vector<std::string> TextLines(std::string_view text);

class StringList {
 public:
  enum class Duplicates { Ignore, Accept };

  StringList() = default;
  virtual ~StringList() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // The text at `index`; the index must be valid (see SafeListItem for a forgiving read).
  const std::string& operator[](int index) const { return items_[static_cast<std::size_t>(index)].text; }
  const std::string& Strings(int index) const { return (*this)[index]; }
  std::int64_t Object(int index) const { return items_[static_cast<std::size_t>(index)].object; }
  void SetObject(int index, std::int64_t object) { items_[static_cast<std::size_t>(index)].object = object; }

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  Duplicates GetDuplicates() const { return duplicates_; }
  void SetDuplicates(Duplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);

  // Adds a text and returns its index. A sorted list that ignores duplicates
  // returns the index of the text it already holds and adds nothing.
  int Add(std::string_view text);
  int AddObject(std::string_view text, std::int64_t object);
  // Inserts at `index` (clamped to 0..Count); a sorted list adds in order instead.
  int Insert(int index, std::string_view text, std::int64_t object = 0);
  void Delete(int index);
  void Clear() { items_.clear(); }

  // Index of the text, or -1.
  int IndexOf(std::string_view text) const;
  // Sorted lists: true when found; `index` is where the text is or would go.
  bool Find(std::string_view text, int& index) const;
  void Sort();

  std::vector<std::string> Texts() const;
  // The lines, each followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of `text` (see TextLines).
  void SetText(std::string_view text);

 protected:
  int CompareStrings(std::string_view a, std::string_view b) const;

 private:
  struct Item {
    std::string text;
    std::int64_t object = 0;
  };
  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  Duplicates duplicates_ = Duplicates::Accept;
};

// The sorted list that silently ignores a text it already holds.
class TMyStringlist : public StringList {
 public:
  TMyStringlist();
  static TMyStringlist Create() { return TMyStringlist(); }
};

// Adds the text with the count 1, or counts it once more; returns its index.
int CountString(StringList& list, std::string_view text);
// The item at `index`, or an empty text for an index outside the list.
std::string SafeListItem(const StringList& list, int index);
std::string SafeListItem(const std::vector<std::string>& list, int index);

}  // namespace zqt
