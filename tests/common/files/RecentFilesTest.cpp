#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/PathMacros.h"
#include "common/files/RecentFiles.h"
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
  for (const char* f : {"/data/Lib/a.ci2", "/data/Lib/b.ci2", "/data/Lib/c.ci2"}) mru.Add(f);
  ASSERT_TRUE(mru.Save(IniPath()));
  EXPECT_EQ(IniFile(IniPath()).ReadString("MRU", "1", ""), "/data/Lib/c.ci2");

  RecentFiles loaded;
  loaded.Load(IniPath());
  EXPECT_EQ(loaded.Files(), mru.Files());

  // Entries come in key order, expanded, at most the list's size.
  WriteRaw("[MRU]\nCount=4\n3=/data/Lib/three\n1=<LIB>/one.ci2\n2=/data/Lib/two\n4=/data/Lib/four\n");
  RecentFiles three(3);
  three.Load(IniPath());
  EXPECT_EQ(three.Files(),
            (std::vector<std::string>{"/data/Lib/one.ci2", "/data/Lib/two", "/data/Lib/three"}));

  ASSERT_TRUE(three.Erase(IniPath()));
  EXPECT_TRUE(three.Files().empty());
  EXPECT_FALSE(IniFile(IniPath()).SectionExists("MRU"));
}

// A settings file edited by hand (or by anyone) cannot make the program open
// files outside its folders and the folders the user chose, and a stored name
// is expanded once only.
TEST(RecentFiles, StoredNamesStayInsideTheKnownFolders) {
  SetMacroList("<LIB>=/data/Lib;<USRRAT>=/home/u/Custom Rates");
  WriteRaw(
      "[MRU]\nCount=8\n1=<LIB>/../../etc/passwd\n2=/etc/shadow\n3=<USRRAT>/mine.ci2\n"
      "4=/data/Lib/../secret.ci2\n5=/home/u/Chosen/x.ci2\n6=/data/Lib/<LIB>/odd.ci2\n7=<XYZ>/a.ci2\n"
      "8=AU.ci2\n");
  RecentFiles mru;
  mru.SetKnownFolders({"/home/u/Chosen"});
  mru.Load(IniPath());
  EXPECT_EQ(mru.Files(), (std::vector<std::string>{"/home/u/Custom Rates/mine.ci2", "/home/u/Chosen/x.ci2",
                                                   "/data/Lib/<LIB>/odd.ci2", "/data/Lib/AU.ci2"}));
}

}  // namespace
}  // namespace zqt
