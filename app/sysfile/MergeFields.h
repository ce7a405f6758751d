// Merge fields of the system data: the "%Name%" and "«Name»" fields that
// texts of the system data (product names, update information, links) carry,
// and the bracketed folder tokens ("<LUF>", "<APPDATA>", path shortcuts).
// ExpandSysTokens replaces them from the current product and package rows,
// the user token table Tok, today's date and the folders. Replacement runs in
// rounds, so a value may itself hold fields, but never more than four rounds.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zqt {

class MemTable;

// One system folder token and its folder ("<LUF>", "/srv/www").
using FolderToken = std::pair<std::string, std::string>;

// What the expansion reads. Missing tables give no fields.
struct MergeFieldSources {
  const MemTable* prd = nullptr;  // the current product row
  const MemTable* pkg = nullptr;  // the current package row
  const MemTable* tok = nullptr;  // the user tokens: Token, Value
  // Without the system file's record the text comes back unchanged.
  bool hasFileRecord = false;
  // Set while the product table's own fields are worked out: the
  // "%Prd...%" fields are then left alone.
  bool productFieldsBusy = false;
  // The system folder tokens, in order; a token with an empty folder stays.
  std::vector<FolderToken> folderTokens;
  // The store's folder expansion of a whole text (path shortcuts), applied
  // when brackets remain after the folder tokens.
  std::function<std::string(const std::string&)> expandFolder;
};

// The merge fields of the product row (ExeVerMaj ... InstallDateDD), in the
// order they are replaced.
const std::vector<std::string>& ProductMergeFieldNames();

// Expands the text; see the header comment. An empty text comes back as it is.
std::string ExpandSysTokens(const std::string& text, const MergeFieldSources& sources);

}  // namespace zqt
