#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/packed/PackedFile.h"
#include "common/packed/SectionStream.h"
#include "common/table/MemTable.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

const PackKey kKey{"file passphrase", 0xF11E0000u};

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Body() {
  MemoryStream body;
  MemoryStream first("system record");
  MemoryStream second(std::string(5000, 'r'));
  RWPlainSection(body, &first, kSectionWrite, 1);
  RWPlainSection(body, &second, kSectionWrite, 2);
  return body.Take();
}

TEST(PackedFileTest, ThreeSectionFormRoundTrips) {
  const auto file = test::TestHome() / "system.dat";
  MemoryStream header("sysh record");
  MemoryStream body(Body());
  MemoryStream extra("extra block");
  ASSERT_EQ(SavePackedFile(&header, &body, &extra, kKey, CompressionMode::Maximum, file), "");

  MemoryStream header2;
  MemoryStream body2;
  MemoryStream extra2;
  LoadPackedFile(&header2, &body2, &extra2, kKey, CompressionMode::Maximum, file);
  EXPECT_EQ(header2.Data(), "sysh record");
  EXPECT_EQ(body2.Data(), Body());
  EXPECT_EQ(extra2.Data(), "extra block");
  EXPECT_EQ(header2.Position(), 0);
  EXPECT_EQ(body2.Position(), 0);
  EXPECT_EQ(extra2.Position(), 0);
}

TEST(PackedFileTest, ThreeSectionLayoutIsPlainPackedPlain) {
  const auto file = test::TestHome() / "rates.dat";
  MemoryStream header("HDR");
  MemoryStream body(Body());
  ASSERT_EQ(SavePackedFile(&header, &body, nullptr, PackKey{}, CompressionMode::Normal, file), "");
  MemoryStream container(FileBytes(file));
  SectionHeader section;
  ASSERT_TRUE(ReadSectionHeader(container, section, false));
  EXPECT_EQ(section.id, 0);
  EXPECT_EQ(container.ReadBytes(3), "HDR");
  ASSERT_TRUE(ReadSectionHeader(container, section, false));
  EXPECT_EQ(section.id, 1);
  EXPECT_LT(section.length, static_cast<std::int32_t>(Body().size()));
  std::string unpacked;
  EXPECT_TRUE(UnpackBytes(container.ReadBytes(static_cast<std::size_t>(section.length)), unpacked,
                          CompressionMode::Normal));
  EXPECT_EQ(unpacked, Body());
  ASSERT_TRUE(ReadSectionHeader(container, section, false));
  EXPECT_EQ(section.id, 2);
  EXPECT_EQ(section.length, 0);
  EXPECT_EQ(container.Remaining(), 0);
}

TEST(PackedFileTest, SectionsAreTakenInOrderWhateverStreamsAreGiven) {
  const auto file = test::TestHome() / "order.dat";
  MemoryStream header("head");
  MemoryStream body("body");
  MemoryStream extra("extra");
  ASSERT_EQ(SavePackedFile(&header, &body, &extra, kKey, CompressionMode::Fast, file), "");
  MemoryStream onlyExtra;
  LoadPackedFile(nullptr, nullptr, &onlyExtra, kKey, CompressionMode::Fast, file);
  EXPECT_EQ(onlyExtra.Data(), "extra");
}

TEST(PackedFileTest, WrongPassphraseGivesAnEmptyBodyButTheHeader) {
  const auto file = test::TestHome() / "locked.dat";
  MemoryStream header("head");
  MemoryStream body(Body());
  ASSERT_EQ(SavePackedFile(&header, &body, nullptr, kKey, CompressionMode::Normal, file), "");
  MemoryStream header2;
  MemoryStream body2;
  MemoryStream extra2("stale");
  LoadPackedFile(&header2, &body2, &extra2, PackKey{"wrong", kKey.check}, CompressionMode::Normal, file);
  EXPECT_EQ(header2.Data(), "head");
  EXPECT_NE(body2.Data(), Body());
  EXPECT_EQ(extra2.Data(), "");
}

TEST(PackedFileTest, WholeFileFormRoundTripsWithAndWithoutKey) {
  const auto file = test::TestHome() / "links.memz";
  MemoryStream source(Body());
  ASSERT_EQ(SaveWholePackedFile(source, file, CompressionMode::Normal), "");
  MemoryStream target;
  LoadWholePackedFileNoKey(target, file, CompressionMode::Normal);
  EXPECT_EQ(target.Data(), Body());
  EXPECT_EQ(target.Position(), 0);

  ASSERT_EQ(SaveWholePackedFile(source, file, CompressionMode::SuperFast, kKey), "");
  MemoryStream keyed;
  LoadWholePackedFile(keyed, file, CompressionMode::SuperFast, kKey);
  EXPECT_EQ(keyed.Data(), Body());
  MemoryStream noKey;
  LoadPackedFile(nullptr, &noKey, nullptr, PackKey{}, CompressionMode::SuperFast, file);
  EXPECT_NE(noKey.Data(), Body());
}

TEST(PackedFileTest, WholeFileOfAnotherEncoderIsRead) {
  // Python: zlib.compressobj(9, zlib.DEFLATED, -15) over
  // b'Simple interest, 7.25% p.a., 30/360 days.\r\n' * 3
  const std::vector<unsigned char> deflated = {
      0x0B, 0xCE, 0xCC, 0x2D, 0xC8, 0x49, 0x55, 0xC8, 0xCC, 0x2B, 0x49, 0x2D, 0x4A, 0x2D, 0x2E, 0xD1,
      0x51, 0x30, 0xD7, 0x33, 0x32, 0x55, 0x55, 0x28, 0xD0, 0x4B, 0xD4, 0xD3, 0x51, 0x30, 0x36, 0xD0,
      0x37, 0x36, 0x33, 0x50, 0x48, 0x49, 0xAC, 0x2C, 0xD6, 0xE3, 0xE5, 0x0A, 0xA6, 0x89, 0x52, 0x00};
  const auto file = test::TestHome() / "python.memz";
  WriteBytes(file, std::string(deflated.begin(), deflated.end()));
  MemoryStream target;
  LoadWholePackedFileNoKey(target, file, CompressionMode::Normal);
  EXPECT_EQ(target.Data().substr(0, 43), "Simple interest, 7.25% p.a., 30/360 days.\r\n");
  EXPECT_EQ(target.Size(), 3 * 43);
}

TEST(PackedFileTest, MissingFileLeavesTheStreamsAsTheyWereAtZero) {
  MemoryStream header("h");
  header.Seek(1);
  MemoryStream body("b");
  body.Seek(1);
  LoadPackedFile(&header, &body, nullptr, kKey, CompressionMode::Normal, test::TestHome() / "none.dat");
  EXPECT_EQ(header.Data(), "h");
  EXPECT_EQ(body.Data(), "b");
  EXPECT_EQ(header.Position(), 0);
  EXPECT_EQ(body.Position(), 0);
}

TEST(PackedFileTest, UnreadableFileThrows) {
  const auto folder = test::TestHome() / "folder.dat";
  std::filesystem::create_directory(folder);
  MemoryStream body;
  EXPECT_THROW(LoadWholePackedFileNoKey(body, folder, CompressionMode::Normal), PackedFileError);
  MemTable table;
  EXPECT_THROW(LoadMemDataFromPacked(table, folder), PackedFileError);
}

TEST(PackedFileTest, DamagedFilesLoadWithoutACrash) {
  const auto file = test::TestHome() / "damaged.dat";
  MemoryStream header("head");
  MemoryStream body(Body());
  ASSERT_EQ(SavePackedFile(&header, &body, nullptr, kKey, CompressionMode::Normal, file), "");
  const std::string whole = FileBytes(file);
  for (std::size_t cut = 0; cut < whole.size(); cut += 5) {
    std::string damaged = whole.substr(0, cut);
    if (cut % 2 == 0 && cut > 0) damaged[cut / 2] = static_cast<char>(damaged[cut / 2] ^ 0x21);
    WriteBytes(file, damaged);
    MemoryStream h;
    MemoryStream b;
    MemoryStream e;
    LoadPackedFile(&h, &b, &e, kKey, CompressionMode::Normal, file);
    LoadWholePackedFile(b, file, CompressionMode::Normal, kKey);
  }
}

TEST(PackedFileTest, WriteFailureKeepsTheOldFileAndSaysSo) {
  const auto file = test::TestHome() / "kept.dat";
  WriteBytes(file, "old content");
  MemoryStream source("new content");
  ScopedAtomicFault fault(
      [](AtomicStep step, const std::filesystem::path&) { return step == AtomicStep::Write; });
  EXPECT_NE(SaveWholePackedFile(source, file, CompressionMode::Normal), "");
  EXPECT_NE(SavePackedFile(&source, &source, nullptr, PackKey{}, CompressionMode::Normal, file), "");
  EXPECT_EQ(FileBytes(file), "old content");
}

TEST(PackedFileTest, MemoryTableRoundTripsThroughAPackedFile) {
  const auto file = test::TestHome() / "links.memz";
  MemTable out;
  out.AddField("sLink", FieldKind::String, 60);
  out.AddField("iOrder", FieldKind::Integer);
  out.Open();
  out.AppendRow({{}, std::string("https://example.org/rates"), std::int64_t{1}});
  out.AppendRow({{}, std::string("https://example.org/help"), std::int64_t{2}});
  ASSERT_EQ(SaveMemDataToPacked(out, file), "");

  MemTable in;
  in.AddField("iOrder", FieldKind::Integer);  // the table lacks sLink: it is created
  ASSERT_TRUE(LoadMemDataFromPacked(in, file));
  ASSERT_EQ(in.FieldCount(), 3);
  ASSERT_EQ(in.StoredRowCount(), 2u);
  EXPECT_EQ(std::get<std::string>(in.StoredValue(1, in.FieldIndex("sLink"))), "https://example.org/help");
  EXPECT_FALSE(LoadMemDataFromPacked(in, test::TestHome() / "none.memz"));
}

}  // namespace
}  // namespace zqt
