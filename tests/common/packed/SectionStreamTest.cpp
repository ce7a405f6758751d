#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/packed/SectionStream.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

const PackKey kKey{"s3ction key", 0x5EC70000u};

std::string Sample(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "Section line " + std::to_string(i) + "\r\n";
  return text;
}

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i)
    bits |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

TEST(SectionHeaderTest, WrittenLayoutIsLittleEndianWithMagicAndZeroTail) {
  MemoryStream stream("xx");
  stream.Seek(2);
  WriteSectionHeader(stream, 0x01020304, 77, -2);
  const std::string& bytes = stream.Data();
  ASSERT_EQ(bytes.size(), 2 + SectionHeader::kSize);
  EXPECT_EQ(Int32At(bytes, 2), 0x01020304);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x04u);
  EXPECT_EQ(Int32At(bytes, 6), -2);
  EXPECT_EQ(Int32At(bytes, 10), 77);
  EXPECT_EQ(bytes[14], 7);
  EXPECT_EQ(bytes.substr(15, 7), "1234567");
  EXPECT_EQ(bytes.substr(22), std::string(12, '\0'));
}

TEST(SectionHeaderTest, ReadBackWithAndWithoutPeek) {
  MemoryStream stream;
  WriteSectionHeader(stream, 9, 3, 1);
  stream.Write("abc");
  stream.Seek(0);
  SectionHeader header;
  EXPECT_TRUE(ReadSectionHeader(stream, header, true));
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(header.id, 9);
  EXPECT_EQ(header.length, 3);
  EXPECT_EQ(header.count, 1);
  EXPECT_TRUE(ReadSectionHeader(stream, header, false));
  EXPECT_EQ(stream.Position(), 32);
}

TEST(SectionHeaderTest, FewerThan32BytesReadNothingAndGiveAZeroHeader) {
  MemoryStream stream;
  WriteSectionHeader(stream, 9, 3);
  MemoryStream cut(stream.Data().substr(0, 31));
  SectionHeader header;
  header.id = 5;
  EXPECT_FALSE(ReadSectionHeader(cut, header, false));
  EXPECT_EQ(cut.Position(), 0);
  EXPECT_EQ(header.id, 0);
  EXPECT_EQ(header.length, 0);
  EXPECT_EQ(header.magicLength, 0);
}

TEST(SectionHeaderTest, BadMagicFailsButKeepsWhatWasRead) {
  MemoryStream stream;
  WriteSectionHeader(stream, 4, 10);
  std::string bytes = stream.Data();
  bytes[19] = '8';
  MemoryStream damaged(bytes);
  SectionHeader header;
  EXPECT_FALSE(ReadSectionHeader(damaged, header, false));
  EXPECT_EQ(header.id, 4);
  EXPECT_EQ(header.length, 10);
  EXPECT_EQ(damaged.Position(), 32);
  bytes = stream.Data();
  bytes[12] = 6;
  MemoryStream shortMagic(bytes);
  EXPECT_FALSE(ReadSectionHeader(shortMagic, header, true));
}

struct PackedRow {
  const char* name;
  CompressionMode mode;
  bool withPassphrase;
};
void PrintTo(const PackedRow& row, std::ostream* os) {
  test::PrintFields(os, row.name, row.mode, row.withPassphrase);
}

class PackedSectionRoundTrip : public ::testing::TestWithParam<PackedRow> {};

TEST_P(PackedSectionRoundTrip, SectionsReadBackInOrder) {
  const PackedRow& row = GetParam();
  const PackKey key = row.withPassphrase ? kKey : PackKey{};
  MemoryStream container;
  MemoryStream first(Sample(200));
  MemoryStream third("tail bytes");
  third.Seek(5);  // the whole payload is written whatever its position
  ASSERT_TRUE(RWPackedSection(container, &first, kSectionWrite, key, row.mode, 10));
  ASSERT_TRUE(RWPackedSection(container, nullptr, 6, key, row.mode, 11));
  ASSERT_TRUE(RWPackedSection(container, &third, kSectionWrite, key, row.mode, 12));

  container.Seek(0);
  MemoryStream target("stale");
  ASSERT_TRUE(RWPackedSection(container, &target, kSectionRead, key, row.mode, 999));
  EXPECT_EQ(target.Data(), Sample(200));
  EXPECT_EQ(target.Position(), 0);
  ASSERT_TRUE(RWPackedSection(container, &target, 5, key, row.mode, 0));
  EXPECT_EQ(target.Data(), "");
  ASSERT_TRUE(RWPackedSection(container, &target, 4, key, row.mode, 0));
  EXPECT_EQ(target.Data(), "tail bytes");
  EXPECT_EQ(container.Position(), container.Size());
  EXPECT_FALSE(RWPackedSection(container, &target, kSectionRead, key, row.mode, 0));
}

INSTANTIATE_TEST_SUITE_P(Modes, PackedSectionRoundTrip,
                         ::testing::Values(PackedRow{"maximum", CompressionMode::Maximum, false},
                                           PackedRow{"normal", CompressionMode::Normal, false},
                                           PackedRow{"fast", CompressionMode::Fast, false},
                                           PackedRow{"super fast", CompressionMode::SuperFast, false},
                                           PackedRow{"plain", CompressionMode::Stored, false},
                                           PackedRow{"normal with passphrase", CompressionMode::Normal, true},
                                           PackedRow{"o letter with passphrase", CompressionMode::Stored,
                                                     true}),
                         test::TestNames{});

TEST(SectionStreamTest, ModeFourWithoutPassphraseStoresThePayloadAsItIs) {
  MemoryStream container;
  MemoryStream payload("plain payload");
  RWPlainSection(container, &payload, kSectionWrite, 3);
  EXPECT_EQ(container.Data().substr(32), "plain payload");
  EXPECT_EQ(Int32At(container.Data(), 8), 13);
}

TEST(SectionStreamTest, PackedSectionHoldsThePackedLength) {
  MemoryStream container;
  MemoryStream payload(Sample(100));
  RWPackedSection(container, &payload, kSectionWrite, kKey, CompressionMode::Normal, 3);
  EXPECT_EQ(Int32At(container.Data(), 8), static_cast<std::int32_t>(container.Size() - 32));
  EXPECT_LT(container.Size(), payload.Size());
}

TEST(SectionStreamTest, PlainSectionReadWithAnotherModeGoesThroughTheInflaterAndYieldsNothing) {
  MemoryStream container;
  MemoryStream payload("hello, plain world");  // 'h' opens a stored block whose lengths disagree
  RWPlainSection(container, &payload, kSectionWrite, 1);
  container.Seek(0);
  MemoryStream target;
  EXPECT_TRUE(RWPackedSection(container, &target, kSectionRead, PackKey{}, CompressionMode::Normal, 1));
  EXPECT_EQ(target.Data(), "");
  EXPECT_EQ(container.Position(), container.Size());
}

TEST(SectionStreamTest, WrongPassphraseDoesNotDeliverThePayload) {
  MemoryStream container;
  MemoryStream payload(Sample(50));
  RWPackedSection(container, &payload, kSectionWrite, kKey, CompressionMode::Normal, 1);
  container.Seek(0);
  MemoryStream target("stale");
  // The magic is fine, so the read itself reports true; the unpack fails.
  EXPECT_TRUE(RWPackedSection(container, &target, kSectionRead, PackKey{"other", kKey.check},
                              CompressionMode::Normal, 1));
  EXPECT_NE(target.Data(), Sample(50));
}

TEST(SectionStreamTest, ReadNextSectionWithRestoreAndWithoutTarget) {
  MemoryStream container;
  MemoryStream payload("abc");
  RWPlainSection(container, &payload, kSectionWrite, 1);
  container.Seek(0);
  MemoryStream target;
  EXPECT_TRUE(ReadNextSection(container, &target, true, PackKey{}, CompressionMode::Stored));
  EXPECT_EQ(target.Data(), "abc");
  EXPECT_EQ(container.Position(), 0);
  // Without a target only the header is passed; the payload is not skipped.
  EXPECT_TRUE(ReadNextSection(container, nullptr, false, PackKey{}, CompressionMode::Stored));
  EXPECT_EQ(container.Position(), 32);
}

TEST(SectionStreamTest, ReadNextSectionOnBadMagicLeavesTheContainerAndEmptiesTheTarget) {
  MemoryStream container(std::string(40, 'z'));
  MemoryStream target("stale");
  EXPECT_FALSE(ReadNextSection(container, &target, false, PackKey{}, CompressionMode::Stored));
  EXPECT_EQ(target.Data(), "");
  EXPECT_EQ(container.Position(), 0);
}

TEST(SectionStreamTest, RawSectionsAreReadById) {
  MemoryStream container;
  const char first[6] = "first";
  RWRawSection(container, SectionBuffer{const_cast<char*>(first), 5}, 1, kSectionWrite);
  MemoryStream second("second");
  RWRawSection(container, &second, 2, 6);
  RWRawSection(container, SectionBuffer{}, 3, kSectionWrite);
  container.Seek(0);

  // Asking for 2 when 1 comes next skips exactly section 1 and delivers nothing.
  MemoryStream target;
  EXPECT_FALSE(RWRawSection(container, &target, 2, kSectionRead));
  EXPECT_EQ(target.Size(), 0);
  EXPECT_EQ(container.Position(), 32 + 5);
  EXPECT_TRUE(RWRawSection(container, &target, 2, 5));
  EXPECT_EQ(target.Data(), "second");

  // An empty section leaves the buffer untouched.
  char buffer[4] = {'k', 'e', 'p', 't'};
  EXPECT_TRUE(RWRawSection(container, SectionBuffer{buffer, sizeof buffer}, 3, kSectionRead));
  EXPECT_EQ(std::string(buffer, 4), "kept");
  EXPECT_FALSE(RWRawSection(container, SectionBuffer{buffer, sizeof buffer}, 3, kSectionRead));
}

TEST(SectionStreamTest, RawBufferTakesAtMostItsSizeAndKeepsItsTail) {
  MemoryStream container;
  MemoryStream payload("abcdef");
  RWRawSection(container, &payload, 7, kSectionWrite);
  container.Seek(0);
  char small[3] = {};
  EXPECT_TRUE(RWRawSection(container, SectionBuffer{small, sizeof small}, 7, kSectionRead));
  EXPECT_EQ(std::string(small, 3), "abc");
  container.Seek(0);
  char big[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  EXPECT_TRUE(RWRawSection(container, SectionBuffer{big, sizeof big}, 7, kSectionRead));
  EXPECT_EQ(std::string(big, 8), "abcdef78");
}

TEST(SectionStreamTest, OtherDirectionsDoNothing) {
  MemoryStream container;
  MemoryStream payload("abc");
  EXPECT_FALSE(RWRawSection(container, &payload, 1, 3));
  EXPECT_FALSE(RWRawSection(container, &payload, 1, 0));
  EXPECT_EQ(container.Size(), 0);
  // The packed form writes for every value that does not read.
  EXPECT_TRUE(RWPackedSection(container, &payload, 3, PackKey{}, CompressionMode::Stored, 1));
  EXPECT_EQ(container.Size(), 35);
}

TEST(SectionStreamTest, TruncatedAndDamagedContainersAreReadWithoutACrash) {
  MemoryStream whole;
  MemoryStream a(Sample(30));
  MemoryStream b("second section");
  RWPackedSection(whole, &a, kSectionWrite, kKey, CompressionMode::Normal, 1);
  RWPlainSection(whole, &b, kSectionWrite, 2);
  for (std::size_t cut = 0; cut <= whole.Data().size(); ++cut) {
    MemoryStream container(whole.Data().substr(0, cut));
    MemoryStream first;
    MemoryStream second;
    RWPackedSection(container, &first, kSectionRead, kKey, CompressionMode::Normal, 1);
    RWRawSection(container, &second, 2, kSectionRead);
    EXPECT_LE(container.Position(), container.Size());
    if (cut == whole.Data().size()) {
      EXPECT_EQ(first.Data(), Sample(30));
      EXPECT_EQ(second.Data(), "second section");
    } else {
      EXPECT_NE(second.Data(), "second section");
    }
  }
  // A header announcing a huge or negative length.
  for (const std::int32_t length : {-1, -100000, 0x7FFFFFFF}) {
    MemoryStream container;
    WriteSectionHeader(container, 1, length);
    container.Write("xyz");
    container.Seek(0);
    MemoryStream target;
    RWPackedSection(container, &target, kSectionRead, PackKey{}, CompressionMode::Stored, 1);
    EXPECT_EQ(target.Data(), length > 0 ? "xyz" : "");
    container.Seek(0);
    MemoryStream raw;
    EXPECT_FALSE(RWRawSection(container, &raw, 2, kSectionRead));
    EXPECT_LE(container.Position(), container.Size());
  }
}

}  // namespace
}  // namespace zqt
