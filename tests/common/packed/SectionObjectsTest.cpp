#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/packed/SectionObjects.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/text/MyStringList.h"

namespace zqt {
namespace {

void FillTable(MemTable& table) {
  table.AddField("sName", FieldKind::String, 20);
  table.AddField("fRate", FieldKind::Float);
  table.AddField("iDays", FieldKind::Integer);
  table.Open();
  table.AppendRow({{}, std::string("Standard"), 7.25, std::int64_t{365}});
  table.AppendRow({{}, std::string("Overdraft"), 12.5, std::int64_t{360}});
}

std::string NameAt(const MemTable& table, std::size_t row) {
  return std::get<std::string>(table.StoredValue(row, table.FieldIndex("sName")));
}

// A container with one section of every kind, ids 1-7.
std::string EveryKind() {
  MemoryStream container;
  const char buffer[] = "fixed record";
  std::string rtf = "{\\rtf1\\ansi Tip {\\b one}\\par}";
  MemoryStream stream("stream payload");
  StringList list;
  list.Add("first line");
  list.Add("second line");
  std::vector<std::string> lines = {"alpha", "", "gamma"};
  MemTable table("taRates");
  FillTable(table);
  EXPECT_TRUE(RWObjSection(container, SectionBuffer{const_cast<char*>(buffer), 12}, 1, kSectionWrite));
  EXPECT_TRUE(RWObjSection(container, &rtf, 2, kSectionWrite));
  EXPECT_TRUE(RWObjSection(container, &stream, 3, 6));
  EXPECT_TRUE(RWObjSection(container, &list, 4, kSectionWrite));
  EXPECT_TRUE(RWObjSection(container, &lines, 5, kSectionWrite));
  EXPECT_TRUE(RWObjSection(container, &table, 6, kSectionWrite));
  EXPECT_TRUE(RWObjSection(container, {}, 7, kSectionWrite));
  return container.Take();
}

TEST(SectionObjectsTest, EveryKindRoundTrips) {
  MemoryStream container(EveryKind());
  std::array<char, 16> buffer;
  buffer.fill('.');
  std::string rtf = "stale";
  MemoryStream stream("head:");
  stream.Seek(5);
  StringList list;
  list.Add("stale");
  std::vector<std::string> lines = {"stale"};
  MemTable table("taRates");
  table.AddField("sName", FieldKind::String, 20);
  table.AddField("fRate", FieldKind::Float);
  table.AddField("iDays", FieldKind::Integer);
  table.Open();

  EXPECT_TRUE(RWObjSection(container, SectionBuffer{buffer.data(), buffer.size()}, 1, kSectionRead));
  EXPECT_TRUE(RWObjSection(container, &rtf, 2, kSectionRead));
  EXPECT_TRUE(RWObjSection(container, &stream, 3, 5));
  EXPECT_TRUE(RWObjSection(container, &list, 4, kSectionRead));
  EXPECT_TRUE(RWObjSection(container, &lines, 5, kSectionRead));
  EXPECT_TRUE(RWObjSection(container, &table, 6, kSectionRead));
  EXPECT_TRUE(RWObjSection(container, {}, 7, kSectionRead));
  EXPECT_EQ(container.Position(), container.Size());

  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "fixed record....");
  EXPECT_EQ(rtf, "{\\rtf1\\ansi Tip {\\b one}\\par}");
  EXPECT_EQ(stream.Data(), "head:stream payload");
  EXPECT_EQ(list.Text(), "first line\r\nsecond line\r\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"alpha", "", "gamma"}));
  ASSERT_EQ(table.StoredRowCount(), 2u);
  EXPECT_EQ(NameAt(table, 0), "Standard");
  EXPECT_EQ(std::get<double>(table.StoredValue(1, table.FieldIndex("fRate"))), 12.5);
}

TEST(SectionObjectsTest, PayloadsAreThePlainBytesOfTheObject) {
  MemoryStream container;
  std::vector<std::string> lines = {"a", "b"};
  RWObjSection(container, &lines, 9, kSectionWrite);
  EXPECT_EQ(container.Data().substr(SectionHeader::kSize), "a\r\nb\r\n");
  MemTable table;
  FillTable(table);
  MemoryStream tableSection;
  RWObjSection(tableSection, &table, 9, kSectionWrite);
  MemoryStream saved;
  SaveMemTableToStream(table, saved);
  EXPECT_EQ(tableSection.Data().substr(SectionHeader::kSize), saved.Data());
}

TEST(SectionObjectsTest, ATableWithoutFieldsTakesThemFromTheStream) {
  MemoryStream container(EveryKind());
  MemTable table;
  for (int id = 1; id <= 5; ++id) RWSection(container, {}, id, true, kSectionRead);
  EXPECT_TRUE(RWObjSection(container, &table, 6, kSectionRead));
  ASSERT_EQ(table.FieldCount(), 4);
  ASSERT_EQ(table.StoredRowCount(), 2u);
  EXPECT_EQ(NameAt(table, 1), "Overdraft");
}

TEST(SectionObjectsTest, ReadingByIdSkipsOneSectionAndSkipFlagDeliversNothing) {
  MemoryStream container(EveryKind());
  std::string rtf = "untouched";
  EXPECT_FALSE(RWObjSection(container, &rtf, 2, kSectionRead));  // section 1 comes first: passed over
  EXPECT_EQ(rtf, "untouched");
  EXPECT_TRUE(RWSection(container, &rtf, 2, true, kSectionRead));  // consumed, not delivered
  EXPECT_EQ(rtf, "untouched");
  MemoryStream stream;
  EXPECT_TRUE(RWObjSection(container, &stream, 3, kSectionRead));
  EXPECT_EQ(stream.Data(), "stream payload");
}

TEST(SectionObjectsTest, OtherDirectionsDoNothing) {
  MemoryStream container(EveryKind());
  std::string rtf;
  for (const int direction : {0, 3, 4, 7}) {
    EXPECT_FALSE(RWObjSection(container, &rtf, 1, direction));
    EXPECT_EQ(container.Position(), 0);
  }
  MemoryStream empty;
  EXPECT_FALSE(RWObjSection(empty, &rtf, 1, 3));
  EXPECT_EQ(empty.Size(), 0);
}

TEST(SectionObjectsTest, DamagedTablePayloadIsSwallowed) {
  // A descriptor name longer than 255 bytes is what the table stream raises on.
  std::string payload = "Ver" + std::string("\xCD\xCC\xCC\xCC\xCC\xCC\xFC\x3F", 8) +
                        std::string("\x01\x00\x00\x00", 4) +
                        std::string("\x04\x00\x00\x00\x03\x00\x00\x04", 8) + std::string(1024, 'n');
  MemoryStream source(payload);
  MemoryStream container;
  RWObjSection(container, &source, 6, kSectionWrite);
  container.Seek(0);
  MemTable table;
  FillTable(table);
  EXPECT_NO_THROW(EXPECT_TRUE(RWObjSection(container, &table, 6, kSectionRead)));
  EXPECT_EQ(container.Position(), container.Size());
}

TEST(SectionObjectsTest, TruncatedContainersAreReadWithoutACrash) {
  const std::string whole = EveryKind();
  for (std::size_t cut = 0; cut < whole.size(); cut += 3) {
    MemoryStream container(whole.substr(0, cut));
    std::array<char, 16> buffer{};
    std::string rtf;
    MemoryStream stream;
    StringList list;
    std::vector<std::string> lines;
    MemTable table;
    RWObjSection(container, SectionBuffer{buffer.data(), buffer.size()}, 1, kSectionRead);
    RWObjSection(container, &rtf, 2, kSectionRead);
    RWObjSection(container, &stream, 3, kSectionRead);
    RWObjSection(container, &list, 4, kSectionRead);
    RWObjSection(container, &lines, 5, kSectionRead);
    EXPECT_NO_THROW(RWObjSection(container, &table, 6, kSectionRead));
    EXPECT_LE(container.Position(), container.Size());
  }
}

}  // namespace
}  // namespace zqt
