#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/shortcuts/BuiltInShortcuts.h"

namespace zqt {
namespace {

// The family's table lists 43 records (the count its heading gives, 44, is one
// more than the rows it holds).
TEST(BuiltInShortcutsTest, HoldsTheFamilysRecordsInOrder) {
  const auto& set = BuiltInShortcuts();
  ASSERT_EQ(set.size(), 43u);
  EXPECT_EQ(set.front().token, "APPDATA");
  EXPECT_EQ(set[15].token, "INSTALL");
  EXPECT_EQ(set[15].relPath, 14);
  EXPECT_EQ(set.back().token, "APPALLDATA");
  EXPECT_EQ(set.back().relPath, 24);
  EXPECT_EQ(set.back().devRelPath, 5);
}

TEST(BuiltInShortcutsTest, EveryRecordFitsItsFieldsAndIsLoaded) {
  std::set<std::string> tokens;
  for (const BuiltInShortcut& r : BuiltInShortcuts()) {
    SCOPED_TRACE(std::string(r.token));
    EXPECT_LE(r.token.size(), kBuiltInTokenMax);
    EXPECT_LE(r.childPath.size(), kBuiltInChildMax);
    EXPECT_LE(r.devChildPath.size(), kBuiltInDevChildMax);
    EXPECT_TRUE(r.kind == 1 || r.kind == 2);
    EXPECT_EQ(r.childPath.find('\\'), std::string_view::npos);
    EXPECT_EQ(r.devChildPath.find('\\'), std::string_view::npos);
    EXPECT_TRUE(tokens.insert(std::string(r.token)).second) << "token listed twice";
  }
}

// A chain that names a token the set does not define would never resolve.
TEST(BuiltInShortcutsTest, ChildPathsNameOnlyDefinedTokens) {
  std::set<std::string> tokens;
  for (const BuiltInShortcut& r : BuiltInShortcuts()) tokens.insert(std::string(r.token));
  for (const BuiltInShortcut& r : BuiltInShortcuts()) {
    for (std::string_view child : {r.childPath, r.devChildPath}) {
      const std::size_t open = child.find('<');
      if (open == std::string_view::npos) continue;
      const std::size_t close = child.find('>', open);
      ASSERT_NE(close, std::string_view::npos) << r.token;
      EXPECT_TRUE(tokens.count(std::string(child.substr(open + 1, close - open - 1))))
          << r.token << ": " << child;
    }
  }
}

}  // namespace
}  // namespace zqt
