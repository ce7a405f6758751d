// The merge-token tree: a keyed tree (common/trees) of tokens, each a named
// value of a token table, ordered by table code and then by name, both
// without regard to case. Document text refers to a token by its table code
// and name; the tree can list its tokens as text, filtered by table code.
// Values are kept with their token, or, for a tree made to pool them, in a
// string pool under a number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/trees/Btree.h"
#include "common/trees/SlibBtree.h"

namespace zqt {

// An item of the token tree.
struct TToken {
  std::int32_t spare = 0;  // kept with the token; nothing reads it
  std::string tableCode;   // at most 3 characters
  std::string name;
  std::string value;             // the value, when the tree keeps values with their tokens
  std::int32_t valueNumber = 0;  // the value's number in the pool, when the tree pools them
};

// What a listing of the tokens is given and builds.
struct TTokListContext {
  std::string output;
  int mode = 1;                // 1: names with values; any other: names as written in a document
  std::string openChar = "<";  // one character of the token syntax each
  std::string closeChar = ">";
  std::string filter;    // table codes in lower case, each between semicolons (";tax;alt;"); empty: all
  bool exclude = false;  // list the tokens of the tables the filter does not name
};

// Whether a token of the table passes the listing's filter.
bool TokenPassesFilter(std::string_view tableCode, std::string_view filter, bool exclude);
// Two tokens in the tree's order: by table code, then by name, both without regard to case.
int CompareTokens(const TToken& a, const TToken& b);
// The entry of one token in a listing (without the blank lines between entries).
std::string TokenListEntry(const TToken& token, std::string_view value, const TTokListContext& context);

class TTokBtree : public TBtree {
 public:
  explicit TTokBtree(bool poolValues = false);
  ~TTokBtree() override;
  TTokBtree(const TTokBtree&) = delete;
  TTokBtree& operator=(const TTokBtree&) = delete;

  bool UsesPool() const { return pool_ != nullptr; }
  const std::string& CurrentTable() const { return currentTable_; }
  void SetCurrentTable(std::string_view code);

  // Adds a token (the code cut to 3 characters); false when the tree holds
  // one of that table and name already.
  bool AddToken(std::string_view tableCode, std::string_view name, std::string_view value);
  // The token of a table and name, or null.
  const TToken* FindToken(std::string_view tableCode, std::string_view name);
  // The token's value: from the pool when the tree pools values, else its
  // own text; empty for no token.
  std::string ValueText(const TToken* token);

  // Lists the tokens in order through OnIterate (the listing handler):
  // entries that pass the filter, separated by a blank line.
  std::string ListTokens(TTokListContext context);

 private:
  std::unique_ptr<TSlibBtree> pool_;
  std::int32_t nextPoolNumber_ = 1;
  std::string currentTable_ = "tok";
};

}  // namespace zqt
