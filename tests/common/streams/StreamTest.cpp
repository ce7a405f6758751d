#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/streams/Stream.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MemoryStreamTest, WritesOverwriteThenGrowAndReadsStopAtTheEnd) {
  MemoryStream stream("abcdef");
  stream.Seek(4);
  EXPECT_TRUE(stream.Write("XYZ"));
  EXPECT_EQ(stream.Data(), "abcdXYZ");
  EXPECT_EQ(stream.Position(), 7);
  stream.Seek(5);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 2u);
  EXPECT_EQ(std::string(buffer, 2), "YZ");
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(stream.Remaining(), 0);
}

TEST(MemoryStreamTest, SeekIsClampedToTheContent) {
  MemoryStream stream("abc");
  stream.Seek(-5);
  EXPECT_EQ(stream.Position(), 0);
  stream.Seek(99);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(stream.ReadBytes(4), "");
}

TEST(MemoryStreamTest, ReadBytesAndReadRestDeliverWhatIsThere) {
  MemoryStream stream("0123456789");
  EXPECT_EQ(stream.ReadBytes(3), "012");
  EXPECT_EQ(stream.ReadBytes(0), "");
  EXPECT_EQ(stream.ReadRest(), "3456789");
  stream.Seek(8);
  EXPECT_EQ(stream.ReadBytes(100), "89");
}

TEST(MemoryStreamTest, ClearAssignAndTake) {
  MemoryStream stream("abc");
  stream.Seek(2);
  EXPECT_TRUE(stream.Clear());
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
  stream.Assign("xyz");
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Take(), "xyz");
  EXPECT_EQ(stream.Size(), 0);
}

TEST(MemoryStreamTest, CopyToCopiesFromThePositionIntoTheTargetPosition) {
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  MemoryStream source(big);
  source.Seek(10);
  MemoryStream target("head");
  target.Seek(4);
  EXPECT_TRUE(source.CopyTo(target));
  EXPECT_EQ(target.Data(), "head" + big.substr(10));
}

TEST(FileStreamTest, MissingFileIsNotOpenAndDeliversNothing) {
  FileStream stream(test::TestHome() / "none.bin", FileStream::Mode::Read);
  EXPECT_FALSE(stream.IsOpen());
  char c = 0;
  EXPECT_EQ(stream.Read(&c, 1), 0u);
  EXPECT_FALSE(stream.Write("x"));
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_FALSE(stream.Clear());
}

TEST(FileStreamTest, CreateWritesReadsBackAndAlternatesReadAndWrite) {
  const auto file = test::TestHome() / "data.bin";
  {
    FileStream stream(file, FileStream::Mode::Create);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_TRUE(stream.Write("hello world"));
    EXPECT_EQ(stream.Size(), 11);
    stream.Seek(6);
    EXPECT_EQ(stream.ReadBytes(3), "wor");
    // A write straight after a read lands at the position the read left.
    EXPECT_TRUE(stream.Write("LD"));
    EXPECT_EQ(stream.Position(), 11);
    stream.Seek(0);
    EXPECT_EQ(stream.ReadRest(), "hello worLD");
    EXPECT_TRUE(stream.Write("!"));
    stream.Seek(0);
    EXPECT_EQ(stream.ReadRest(), "hello worLD!");
  }
  EXPECT_EQ(FileBytes(file), "hello worLD!");
}

TEST(FileStreamTest, ReadWriteKeepsTheContentAndClearEmptiesTheFile) {
  const auto file = test::TestHome() / "keep.bin";
  std::ofstream(file, std::ios::binary) << "abcdef";
  {
    FileStream stream(file, FileStream::Mode::ReadWrite);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Size(), 6);
    stream.Seek(100);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_TRUE(stream.Clear());
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_TRUE(stream.Write("new"));
  }
  EXPECT_EQ(FileBytes(file), "new");
}

TEST(FileStreamTest, ReadModeRefusesToWrite) {
  const auto file = test::TestHome() / "ro.bin";
  std::ofstream(file, std::ios::binary) << "abc";
  FileStream stream(file, FileStream::Mode::Read);
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_FALSE(stream.Write("zz"));
  stream.Seek(0);
  EXPECT_EQ(stream.ReadRest(), "abc");
}

}  // namespace
}  // namespace zqt
