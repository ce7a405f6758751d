// Delimited lists: the program's way of keeping several values in one text
// ("a;b;c", "name=value", "x, \"y;z\""). Items are split at ',' or ';' (or one
// given delimiter) outside double quotes, trimmed of blanks and control
// characters outside quotes (a quoted part keeps them), and empty items dropped
// unless asked for. A doubled double quote inside a quoted part is a literal
// quote, so a value written with QuoteCsv or JoinCsv reads back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zqt {

class StringList;

// Splits `text` into `list` (cleared first; nothing happens when `list` is null).
// equalsAsDelimiter: the first '=' of the text becomes the delimiter (or ';' when
// no delimiter is given). brackets: an open and a close mark; every bracketed part
// is moved into *bracketOut first (bracketOut may be null). delimiter: at most one
// character; empty means ',' or ';'.
void SplitCsvEx(std::string_view text, std::vector<std::string>* list, bool equalsAsDelimiter,
                std::string* bracketOut, std::string_view delimiter, std::string_view brackets,
                bool keepEmpty);
void SplitCsv(std::string_view text, std::vector<std::string>* list, bool equalsAsDelimiter, bool keepEmpty);
void SplitCsv(std::string_view text, StringList* list, bool equalsAsDelimiter, bool keepEmpty);
// Convenience form returning the items.
std::vector<std::string> SplitCsv(std::string_view text, bool equalsAsDelimiter = false,
                                  bool keepEmpty = false);

std::string CsvField(int index, std::string_view text);
bool CsvListsIntersect(std::string_view listA, std::string_view listB);
std::string QuoteCsv(std::string_view text);
std::string JoinCsv(std::string_view prefix, const std::vector<std::string>& list, std::string_view suffix,
                    std::string_view delimiter);
std::string JoinCsv(std::string_view prefix, const StringList& list, std::string_view suffix,
                    std::string_view delimiter);
std::string JoinCsvDefault(const std::vector<std::string>& list);
std::string JoinCsvDefault(const StringList& list);
std::string ListToSemicolonText(const std::vector<std::string>& list);
std::string ListToSemicolonText(const StringList& list);

}  // namespace zqt
