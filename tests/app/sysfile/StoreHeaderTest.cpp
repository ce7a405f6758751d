#include <gtest/gtest.h>

#include <string>

#include "app/sysfile/StoreHeader.h"
#include "common/packed/SectionStream.h"
#include "common/streams/Stream.h"

namespace zqt {
namespace {

std::array<std::uint8_t, kSysHRecordSize> HRecordOfBuild(std::int32_t build) {
  std::array<std::uint8_t, kSysHRecordSize> h{};
  SysHRecord fields;
  fields.build = build;
  PutSysHRecord(h, fields);
  return h;
}

TEST(StoreHeaderTest, HoldsTheNameTimeVersionBuildAndUpdateKeys) {
  const auto bytes = PrepareHeaderBytes("Brenmor system data", HRecordOfBuild(812),
                                        "\r\n[ZQT]\r\nMinInstall=3\r\n", 46000.5);
  const SysFileHeader header = DecodeSysFileHeader(bytes.data(), bytes.size());
  EXPECT_EQ(header.systemName, "Brenmor system data");
  EXPECT_EQ(header.version, 3);
  EXPECT_DOUBLE_EQ(header.written, 46000.5);
  EXPECT_EQ(header.build, 812);
  EXPECT_EQ(header.updateInfo, "\r\n[ZQT]\r\nMinInstall=3\r\n");
}

TEST(StoreHeaderTest, CutsTheNameAndTheUpdateKeysToTheirRoom) {
  const std::string longName(60, 'N');
  const std::string longKeys(5000, 'k');
  const auto bytes = PrepareHeaderBytes(longName, HRecordOfBuild(1), longKeys, 0);
  const SysFileHeader header = DecodeSysFileHeader(bytes.data(), bytes.size());
  EXPECT_EQ(header.systemName, std::string(40, 'N'));
  EXPECT_EQ(header.updateInfo, std::string(3071, 'k'));
  EXPECT_EQ(bytes[1024 + 3071], 0) << "the text stays zero-terminated";
}

TEST(StoreHeaderTest, ReplacesTheStreamWithSectionZero) {
  MemoryStream stream(std::string("left over from before"));
  ASSERT_TRUE(PrepareHeader(stream, "Sys", HRecordOfBuild(7), "keys", 1.0));
  EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(SectionHeader::kSize + kSysFileHeaderSize));
  stream.Seek(0);
  SectionHeader section;
  ASSERT_TRUE(ReadSectionHeader(stream, section, false));
  EXPECT_EQ(section.id, 0);
  EXPECT_EQ(section.length, static_cast<std::int32_t>(kSysFileHeaderSize));
  const std::string& data = stream.Data();
  const SysFileHeader header = DecodeSysFileHeader(
      reinterpret_cast<const std::uint8_t*>(data.data()) + SectionHeader::kSize, kSysFileHeaderSize);
  EXPECT_EQ(header.build, 7);
  EXPECT_EQ(header.updateInfo, "keys");
}

}  // namespace
}  // namespace zqt
