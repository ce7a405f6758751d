// The family's built-in path shortcuts: the vocabulary of tokens and base
// codes that every product of the maker knows, used when the resolver is built
// without the system data's shortcut table, and as seed rows of that table.
// A shortcut names a folder by a base-folder code (see ShortcutFolders.h)
// followed by a child path that may itself begin with a token, for the
// installed case and for the development case. Child paths use '/' as every
// path of this program does; the maker's shared folder is spelled as it lies
// on disk ("Brenmor/VUK"). The other parts name the family's installation
// tree and keep the spelling the family gives them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zqt {

// One built-in record. Records of a kind other than 1 or 2 are not loaded.
struct BuiltInShortcut {
  std::string_view token;         // without brackets, at most 10 characters
  int kind = 1;                   // 1 or 2
  int relPath = 0;                // base-folder code, installed case
  std::string_view childPath;     // at most 33 characters
  int devRelPath = 0;             // base-folder code, development case
  std::string_view devChildPath;  // at most 28 characters
};

// Field widths of the built-in record.
inline constexpr std::size_t kBuiltInTokenMax = 10;
inline constexpr std::size_t kBuiltInChildMax = 33;
inline constexpr std::size_t kBuiltInDevChildMax = 28;

// The built-in set, in its order (43 records).
const std::vector<BuiltInShortcut>& BuiltInShortcuts();

// The normal path of the tokens that serve only the development case.
inline constexpr std::string_view kDoNotUsePath = "** Do Not Use **";

}  // namespace zqt
