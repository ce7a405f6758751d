#include "common/text/Csv.h"

#include <algorithm>

#include "common/text/MyStringList.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

// Moves every part from an open mark to the next close mark (marks included)
// into `out`. A close mark that comes before any open mark ends the work: only
// a close mark that follows its open mark delimits a part.
void ExtractBrackets(std::string& text, std::string_view open, std::string_view close, std::string* out) {
  for (;;) {
    const auto p1 = text.find(open);
    if (p1 == std::string::npos) break;
    const auto p2 = text.find(close, p1 + open.size());
    if (p2 == std::string::npos) break;
    const auto len = p2 + close.size() - p1;
    if (out != nullptr) out->append(text, p1, len);
    text.erase(p1, len);
  }
  text = Trim(text);
}

}  // namespace

void SplitCsvEx(std::string_view text, std::vector<std::string>* list, bool equalsAsDelimiter,
                std::string* bracketOut, std::string_view delimiter, std::string_view brackets,
                bool keepEmpty) {
  if (list == nullptr) return;
  std::string delim = CutChars(delimiter, 1);
  std::string s(text);
  if (equalsAsDelimiter) {
    // The '=' becomes a delimiter in the text; the delimiters looked for stay as given.
    if (auto p = s.find('='); p != std::string::npos) s.replace(p, 1, delim.empty() ? ";" : delim);
  }
  if (Utf8Length(brackets) == 2) {
    const std::string open = CutChars(brackets, 1);
    const std::string close(brackets.substr(open.size()));
    ExtractBrackets(s, open, close, bracketOut);
  }
  s = Trim(s);
  list->clear();

  // Only what stands outside quotes is trimmed: a quoted part is the value as
  // it was written, blanks and control characters at its ends included.
  std::string item;
  std::size_t keepFrom = std::string::npos;  // where the item's first quoted part begins
  std::size_t keepTo = 0;                    // where its last quoted part ends
  bool quoted = false;
  auto isTrimmed = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
  auto endItem = [&] {
    if (quoted) keepTo = item.size();
    std::size_t b = 0;
    const std::size_t leftLimit = std::min(keepFrom, item.size());
    while (b < leftLimit && isTrimmed(item[b])) ++b;
    std::size_t e = item.size();
    const std::size_t rightLimit = keepFrom == std::string::npos ? b : std::max(keepTo, b);
    while (e > rightLimit && isTrimmed(item[e - 1])) --e;
    std::string t = item.substr(b, e - b);
    if (!t.empty() || keepEmpty) list->push_back(std::move(t));
    item.clear();
    keepFrom = std::string::npos;
    keepTo = 0;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      // Inside quotes a doubled quote is one literal quote (as QuoteCsv writes it).
      if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
        item.push_back('"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      if (quoted && keepFrom == std::string::npos) keepFrom = item.size();
      if (!quoted) keepTo = item.size();
      ++i;
      continue;
    }
    if (!quoted) {
      if (delim.empty() ? (c == ',' || c == ';') : s.compare(i, delim.size(), delim) == 0) {
        endItem();
        i += delim.empty() ? 1 : delim.size();
        continue;
      }
    }
    item.push_back(c);
    ++i;
  }
  endItem();
}

void SplitCsv(std::string_view text, std::vector<std::string>* list, bool equalsAsDelimiter, bool keepEmpty) {
  SplitCsvEx(text, list, equalsAsDelimiter, nullptr, {}, {}, keepEmpty);
}

void SplitCsv(std::string_view text, StringList* list, bool equalsAsDelimiter, bool keepEmpty) {
  if (list == nullptr) return;
  std::vector<std::string> items;
  SplitCsv(text, &items, equalsAsDelimiter, keepEmpty);
  list->Clear();
  for (const auto& item : items) list->Add(item);
}

std::vector<std::string> SplitCsv(std::string_view text, bool equalsAsDelimiter, bool keepEmpty) {
  std::vector<std::string> items;
  SplitCsv(text, &items, equalsAsDelimiter, keepEmpty);
  return items;
}

std::string CsvField(int index, std::string_view text) {
  return SafeListItem(SplitCsv(text, false, true), index);
}

bool CsvListsIntersect(std::string_view listA, std::string_view listB) {
  const auto a = SplitCsv(AnsiLowerCase(listA));
  const auto b = SplitCsv(AnsiLowerCase(listB));
  return std::any_of(b.begin(), b.end(),
                     [&](const std::string& item) { return std::find(a.begin(), a.end(), item) != a.end(); });
}

std::string QuoteCsv(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string JoinCsv(std::string_view prefix, const std::vector<std::string>& list, std::string_view suffix,
                    std::string_view delimiter) {
  std::string delim = CutChars(delimiter, 1);
  if (delim.empty()) delim = ";";
  std::string out(prefix);
  bool first = true;
  for (const auto& item : list) {
    if (item.empty()) continue;
    if (!first) out += delim;
    out += QuoteCsv(item);
    first = false;
  }
  out += suffix;
  return out;
}

std::string JoinCsv(std::string_view prefix, const StringList& list, std::string_view suffix,
                    std::string_view delimiter) {
  return JoinCsv(prefix, list.Texts(), suffix, delimiter);
}

std::string JoinCsvDefault(const std::vector<std::string>& list) { return JoinCsv({}, list, {}, ";"); }

std::string JoinCsvDefault(const StringList& list) { return JoinCsvDefault(list.Texts()); }

std::string ListToSemicolonText(const std::vector<std::string>& list) {
  std::string text;
  for (const auto& item : list) text += item + "\r\n";
  StrReplaceAll(text, "\r\n", ";");
  return text;
}

std::string ListToSemicolonText(const StringList& list) { return ListToSemicolonText(list.Texts()); }

}  // namespace zqt
