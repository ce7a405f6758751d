#include "common/files/RecentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/PathMacros.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

std::string IniPath() { return (test::TestHome() / "k8t.ini").string(); }

// Writes the file's content as given, so tests can start from any stored text.
void WriteRaw(const std::string& content) { std::ofstream(IniPath(), std::ios::binary) << content; }

TEST(RecentFiles, KeepsTheNewestEightWithoutDuplicates) {
  RecentFiles mru;
  for (int i = 1; i <= 10; ++i) mru.Add("/lib/f" + std::to_string(i) + ".ci2");
  std::vector<std::string> expected;
  for (int i = 10; i >= 3; --i) expected.push_back("/lib/f" + std::to_string(i) + ".ci2");
  EXPECT_EQ(mru.Files(), expected);

  mru.Add("/LIB/F5.CI2");  // the same file, other case: moves to the front
  ASSERT_EQ(mru.Files().size(), 8u);
  EXPECT_EQ(mru.Files().front(), "/LIB/F5.CI2");
  EXPECT_EQ(std::count_if(mru.Files().begin(), mru.Files().end(),
                          [](const std::string& f) { return f == "/lib/f5.ci2"; }),
            0);
  EXPECT_EQ(mru.Files().back(), "/lib/f3.ci2");
  mru.Add("");
  EXPECT_EQ(mru.Files().front(), "/LIB/F5.CI2");
}

TEST(RecentFiles, NamesGoThroughThePathMacros) {
  SetMacroList("<LIB>=/data/Lib");
  RecentFiles mru;
  mru.Add("<LIB>\\Australia\\AU.ci2");
  mru.Add("/data/lib/australia/au.ci2");
  EXPECT_EQ(mru.Files(), std::vector<std::string>{"/data/lib/australia/au.ci2"});
}

TEST(RecentFiles, SaveLoadAndErase) {
  SetMacroList("<LIB>=/data/Lib");
  RecentFiles mru;
  for (const char* f : {"/a.ci2", "/b.ci2", "/c.ci2"}) mru.Add(f);
  ASSERT_TRUE(mru.Save(IniPath()));
  EXPECT_EQ(IniFile(IniPath()).ReadString("MRU", "1", ""), "/c.ci2");

  RecentFiles loaded;
  loaded.Load(IniPath());
  EXPECT_EQ(loaded.Files(), mru.Files());

  // Entries come in key order, expanded, at most the list's size.
  WriteRaw("[MRU]\nCount=4\n3=/three\n1=<LIB>/one.ci2\n2=/two\n4=/four\n");
  RecentFiles three(3);
  three.Load(IniPath());
  EXPECT_EQ(three.Files(), (std::vector<std::string>{"/data/Lib/one.ci2", "/two", "/three"}));

  ASSERT_TRUE(three.Erase(IniPath()));
  EXPECT_TRUE(three.Files().empty());
  EXPECT_FALSE(IniFile(IniPath()).SectionExists("MRU"));
}

}  // namespace
}  // namespace zqt
