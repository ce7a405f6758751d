// The tips and their walk: the shipped tips built by the tips tool and read
// back, the start after the tip shown last, Next and Previous passing over
// skipped tips and wrapping round, a missing or damaged file, the modified
// flag of edits, and a save read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/support/TipsBook.h"
#include "app/support/TipsTable.h"
#include "common/richtext/RtfReader.h"
#include "common/table/MemTableStream.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

fs::path MakeTipsTool() { return fs::path(ZQT_ROOT_DIR).parent_path() / "make_tips"; }

// Writes a tips file of tips titled "Tip 1", "Tip 2", ... with the given Skip marks.
std::string WriteTips(const std::vector<bool>& skips, const std::string& name = "tips.dat") {
  MemTable table;
  DefineTipsFields(table);
  table.Open();
  for (std::size_t i = 0; i < skips.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    AppendTip(table, "Tip " + n, "{\\rtf1 Text of tip " + n + "\\par}", skips[i]);
  }
  const fs::path file = test::TestHome() / name;
  SaveMemTableToFile(table, file);
  return file.string();
}

// The record numbers the walk visits.
std::vector<int> Walk(TTipsBook& book, int steps, bool forward) {
  std::vector<int> seen;
  for (int i = 0; i < steps; ++i) {
    forward ? book.Next() : book.Previous();
    seen.push_back(book.CurrentRecId());
  }
  return seen;
}

TEST(TipsBookTest, ShippedTipsAreBuiltByTheToolAndReadBack) {
  ASSERT_TRUE(fs::exists(MakeTipsTool())) << "build make_tips first";
  const fs::path source = test::TestHome() / "tips.txt";
  std::ofstream(source) << "# a comment\n"
                           "== First tip\n"
                           "One line\n"
                           "joined to this one.\n"
                           "\n"
                           "A second paragraph.\n"
                           "== [skip] Hidden tip\n"
                           "Not shown.\n"
                           "== Caf\xC3\xA9 prices\n"
                           "Three.\n";
  const fs::path out = test::TestHome() / "k8ttips.dat";
  const std::string command = MakeTipsTool().string() + " '" + source.string() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  TTipsBook book;
  book.SetFileName(out.string());
  ASSERT_TRUE(book.Load()) << book.ErrorString();
  MemTable& t = book.Table();
  ASSERT_EQ(t.RecordCount(), 3);
  struct Row {
    int ukey;
    bool skip;
    const char* title;
    const char* text;
  };
  const Row rows[] = {{1, false, "First tip", "One line joined to this one.\r\nA second paragraph."},
                      {2, true, "Hidden tip", "Not shown."},
                      {3, false, "Caf\xC3\xA9 prices", "Three."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    EXPECT_EQ(t.FieldByName("Ukey").AsInteger(), row.ukey);
    EXPECT_EQ(t.RecIdField().AsInteger(), row.ukey);
    EXPECT_EQ(t.FieldByName("Skip").AsBoolean(), row.skip);
    EXPECT_EQ(book.CurrentTitle(), row.title);
    RtfReader reader;
    EXPECT_EQ(reader.Read(book.CurrentRtf()).PlainText(), row.text);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(t.FieldByName("iSpecial").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("iEdition").AsInteger(), 0);
    t.Next();
  }
}

TEST(TipsBookTest, ToolRefusesSourceWithoutTips) {
  ASSERT_TRUE(fs::exists(MakeTipsTool())) << "build make_tips first";
  const fs::path out = test::TestHome() / "none.dat";
  for (const char* text : {"# only a comment\n", "text before any title\n== Title\nx\n", "==   \nbody\n"}) {
    SCOPED_TRACE(text);
    const fs::path source = test::TestHome() / "bad.txt";
    std::ofstream(source) << text;
    const std::string command =
        MakeTipsTool().string() + " '" + source.string() + "' '" + out.string() + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(TipsBookTest, ShippedSourceBuildsUsefulTips) {
  ASSERT_TRUE(fs::exists(MakeTipsTool())) << "build make_tips first";
  const fs::path out = test::TestHome() / "shipped.dat";
  const std::string command =
      MakeTipsTool().string() + " '" ZQT_SOURCE_DIR "/resources/tips/tips.txt' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  TTipsBook book;
  book.SetFileName(out.string());
  ASSERT_TRUE(book.Load());
  ASSERT_GT(book.Table().RecordCount(), 0);
  // Every shipped tip has a title and some text, and none is passed over.
  for (book.Table().First(); !book.Table().Eof(); book.Table().Next()) {
    EXPECT_FALSE(book.CurrentTitle().empty());
    EXPECT_GT(RtfReader().Read(book.CurrentRtf()).PlainText().size(), 20u) << book.CurrentTitle();
    EXPECT_FALSE(book.Table().FieldByName("Skip").AsBoolean()) << book.CurrentTitle();
  }
}

TEST(TipsBookTest, StartsAfterTheTipShownLast) {
  struct Case {
    const char* name;
    std::vector<bool> skips;
    int lastTip;
    int expected;
  };
  const Case cases[] = {
      {"after the third, the fourth skipped", {false, false, false, true, false}, 3, 5},
      {"after the second", {false, false, false}, 2, 3},
      {"after the last wraps to the first", {false, false, false}, 3, 1},
      {"after the last, the first skipped", {true, false, false}, 3, 2},
      {"none shown yet", {false, false, false}, 0, 1},
      {"an unknown last tip", {false, false, false}, 9, 1},
      {"a single tip", {false}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTipsBook book;
    book.SetFileName(WriteTips(c.skips));
    ASSERT_TRUE(book.Load());
    book.StartAfter(c.lastTip);
    EXPECT_EQ(book.CurrentRecId(), c.expected);
  }
}

TEST(TipsBookTest, NextAndPreviousPassOverSkippedTipsAndWrap) {
  TTipsBook book;
  book.SetFileName(WriteTips({false, true, false, true, false}));
  ASSERT_TRUE(book.Load());
  EXPECT_EQ(book.CurrentRecId(), 1);
  EXPECT_EQ(Walk(book, 4, true), (std::vector<int>{3, 5, 1, 3}));
  EXPECT_EQ(Walk(book, 4, false), (std::vector<int>{1, 5, 3, 1}));
}

TEST(TipsBookTest, EverySkippedTipStopsAfterOneRound) {
  TTipsBook book;
  book.SetFileName(WriteTips({true, true, true}));
  ASSERT_TRUE(book.Load());
  book.Table().Next();  // on the second
  EXPECT_EQ(Walk(book, 2, true), (std::vector<int>{2, 2}));
  EXPECT_EQ(Walk(book, 2, false), (std::vector<int>{2, 2}));
}

TEST(TipsBookTest, MissingFileGivesNoTips) {
  TTipsBook book;
  book.SetFileName((test::TestHome() / "help" / "k8ttips.dat").string());
  EXPECT_TRUE(book.Load());
  EXPECT_TRUE(book.ErrorString().empty());
  EXPECT_TRUE(book.Table().IsEmpty());
  EXPECT_EQ(book.CurrentRecId(), 0);
  EXPECT_EQ(book.CurrentTitle(), "");
  book.Next();
  book.Previous();
  book.StartAfter(4);
  EXPECT_EQ(book.CurrentRecId(), 0);
  EXPECT_FALSE(book.Modified());
  EXPECT_FALSE(fs::exists(book.FileName()));
}

TEST(TipsBookTest, DamagedFileGivesNoTipsAndSaysWhy) {
  const fs::path file = test::TestHome() / "damaged.dat";
  std::string bytes = "Ver";
  bytes += std::string(8, '\0');
  bytes += "\x01\x00\x00\x00";  // one field descriptor
  bytes += "\x00\x00\x00\x00\x01\x00";
  bytes += "\xFF\xFF";  // its name claims more than any name may hold
  std::ofstream(file, std::ios::binary) << bytes << std::string(300, 'x');
  TTipsBook book;
  book.SetFileName(file.string());
  EXPECT_FALSE(book.Load());
  EXPECT_FALSE(book.ErrorString().empty());
  EXPECT_TRUE(book.Table().IsEmpty());
}

TEST(TipsBookTest, EditsMarkTheBookModifiedAndSaveReadsBack) {
  TTipsBook book;
  book.SetFileName(WriteTips({false, false}));
  ASSERT_TRUE(book.Load());
  EXPECT_FALSE(book.Modified());

  MemTable& t = book.Table();
  t.Append();
  EXPECT_EQ(t.FieldByName("Ukey").AsInteger(), 3);
  EXPECT_FALSE(t.FieldByName("Skip").AsBoolean());
  t.FieldByName("Title").SetAsString("Added");
  t.Post();
  EXPECT_TRUE(book.Modified());
  ASSERT_TRUE(book.Save()) << book.ErrorString();
  EXPECT_FALSE(book.Modified());

  t.First();
  t.Delete();
  EXPECT_TRUE(book.Modified());
  ASSERT_TRUE(book.Save());

  TTipsBook again;
  again.SetFileName(book.FileName());
  ASSERT_TRUE(again.Load());
  std::vector<std::string> titles;
  for (again.Table().First(); !again.Table().Eof(); again.Table().Next())
    titles.push_back(again.CurrentTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"Tip 2", "Added"}));
}

TEST(TipsBookTest, SaveFailureIsReported) {
  TTipsBook book;
  const fs::path blocker = test::TestHome() / "not-a-folder";
  std::ofstream(blocker) << "a file where the folder should be";
  book.SetFileName((blocker / "k8ttips.dat").string());
  ASSERT_TRUE(book.Load());
  book.Table().Append();
  book.Table().Post();
  EXPECT_FALSE(book.Save());
  EXPECT_FALSE(book.ErrorString().empty());
  EXPECT_TRUE(book.Modified());
}

}  // namespace
}  // namespace zqt
