// The interest data module's word table: empty without a file, filled and
// sorted by its menu text from a file in the table-stream format, and empty
// again, with the reason kept, when the file cannot be made sense of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/IntData.h"
#include "common/files/Paths.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/tokens/TokenDataModule.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

class IntDataTest : public ::testing::Test {
 protected:
  IntDataTest() : folder_(test::TestHome() / "intdata") { fs::create_directories(folder_); }

  fs::path File(const std::string& name) const { return folder_ / name; }

  // A word table with the given menu texts, in this order, saved to `file`.
  void WriteWords(const fs::path& file, const std::vector<std::string>& menus) {
    std::unique_ptr<MemTable> words = tokens_.GetWrdTable();
    for (const std::string& menu : menus) {
      words->Append();
      words->FieldByName("Menu").SetAsString(menu);
      words->FieldByName("Value").SetAsString("value of " + menu);
      words->Post();
    }
    SaveMemTableToFile(*words, file);
  }

  static std::vector<std::string> Menus(MemTable& table) {
    std::vector<std::string> menus;
    for (table.First(); !table.Eof(); table.Next()) menus.push_back(table.FieldByName("Menu").AsString());
    return menus;
  }

  static void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }

  Tdmk tokens_{""};
  fs::path folder_;
};

TEST_F(IntDataTest, MissingFileLeavesAnEmptyWordTableQuietly) {
  const std::string path = File("wrd.dat").string();
  Tdmi module(path, &tokens_);
  EXPECT_EQ(module.WordTablePath(), path);
  EXPECT_TRUE(module.WordTable().Active());
  EXPECT_TRUE(module.WordTable().IsEmpty());
  EXPECT_TRUE(module.LoadError().empty());
  EXPECT_EQ(module.WordTable().SortedField(), "Menu");
  // The structure is the token module's word table.
  EXPECT_NE(module.WordTable().FindField("Token"), nullptr);
  EXPECT_NE(module.WordTable().FindField("AllowUserSee"), nullptr);
  EXPECT_NE(module.WordTable().FindField("HTML"), nullptr);
}

TEST_F(IntDataTest, NoPathGivenTakesTheFileBesideTheProgramAndKeepsIt) {
  Tdmi module("", &tokens_);
  EXPECT_EQ(module.WordTablePath(), AppFolderFile("bin/wrd.dat"));
  EXPECT_TRUE(module.WordTable().IsEmpty());
}

TEST_F(IntDataTest, LoadsTheWordFileSortedByMenu) {
  const fs::path file = File("wrd.dat");
  WriteWords(file, {"Mortgage", "Agreement", "Interest"});
  Tdmi module(file.string(), &tokens_);
  EXPECT_TRUE(module.LoadError().empty());
  EXPECT_EQ(Menus(module.WordTable()), (std::vector<std::string>{"Agreement", "Interest", "Mortgage"}));
  module.WordTable().First();
  EXPECT_EQ(module.WordTable().FieldByName("Value").AsString(), "value of Agreement");
}

TEST_F(IntDataTest, WithoutATokenModuleTheStructureIsStillTheWordTable) {
  const fs::path file = File("wrd.dat");
  WriteWords(file, {"Zeta", "Alpha"});
  Tdmi module(file.string());
  EXPECT_EQ(Menus(module.WordTable()), (std::vector<std::string>{"Alpha", "Zeta"}));
}

TEST_F(IntDataTest, AFolderInPlaceOfTheFileCountsAsNoFile) {
  const fs::path file = File("wrd.dat");
  fs::create_directories(file);
  Tdmi module(file.string(), &tokens_);
  EXPECT_TRUE(module.WordTable().IsEmpty());
  EXPECT_TRUE(module.LoadError().empty());
}

// A field name longer than the stream allows is the damage the stream reader
// refuses: the table stays empty and the reason is kept.
TEST_F(IntDataTest, RefusedStreamLeavesTheTableEmptyWithTheReason) {
  std::string bytes = "Ver";
  const double version = kMemTableStreamVersion;
  bytes.append(reinterpret_cast<const char*>(&version), sizeof version);
  bytes += std::string("\x01\x00\x00\x00", 4);  // one field
  bytes += std::string("\x41\x00\x00\x00", 4);  // its size
  bytes += std::string("\x01\x00", 2);          // a string
  bytes += std::string("\x2C\x01", 2);          // a name of 300 bytes
  bytes += std::string(300, 'M');
  const fs::path file = File("wrd.dat");
  WriteBytes(file, bytes);
  Tdmi module(file.string(), &tokens_);
  EXPECT_TRUE(module.WordTable().Active());
  EXPECT_TRUE(module.WordTable().IsEmpty());
  EXPECT_EQ(module.LoadError(), MemTableDataError().what());
}

TEST_F(IntDataTest, TextThatIsNoTableStreamGivesAnEmptyTable) {
  const fs::path file = File("wrd.dat");
  WriteBytes(file, "these are not the words you are looking for");
  Tdmi module(file.string(), &tokens_);
  EXPECT_TRUE(module.WordTable().Active());
  EXPECT_TRUE(module.WordTable().IsEmpty());
}

TEST_F(IntDataTest, AFileCutShortLosesOnlyTheRecordItEndsIn) {
  const fs::path file = File("wrd.dat");
  WriteWords(file, {"Beta", "Alpha", "Gamma"});
  fs::resize_file(file, fs::file_size(file) - 3);
  Tdmi module(file.string(), &tokens_);
  EXPECT_TRUE(module.LoadError().empty());
  EXPECT_EQ(Menus(module.WordTable()), (std::vector<std::string>{"Alpha", "Beta"}));
}

}  // namespace
}  // namespace zqt
