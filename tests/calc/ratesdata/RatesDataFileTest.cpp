#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "calc/ratesdata/RatesDataFile.h"
#include "common/packed/SectionStream.h"
#include "common/streams/Stream.h"
#include "common/table/FieldGetters.h"
#include "common/table/MemTableStream.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char* name;
  const char* codes;
  const char* file;
};

void PrintTo(const NameCase& c, std::ostream* os) { test::PrintFields(os, c.codes, c.file); }

class RatesDataFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RatesDataFileNameTest, UpperCasesSortsAndJoinsTheCodes) {
  EXPECT_EQ(RatesDataFileName(GetParam().codes), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Codes, RatesDataFileNameTest,
                         ::testing::Values(NameCase{"one lower-case code", "au", "K7QAU.dat"},
                                           NameCase{"two codes out of order", "us;AU", "K7QAUUS.dat"},
                                           NameCase{"comma blanks and three codes", " us , nz,au ",
                                                    "K7QAUNZUS.dat"},
                                           NameCase{"empty items dropped", "AU;;", "K7QAU.dat"},
                                           NameCase{"no code", "", "K7Q.dat"}),
                         test::TestNames());

TEST(RatesDataSysh, FieldsSitAtTheirOffsetsAndReadBack) {
  RatesDataSysh sysh;
  sysh.dataSetName = "Sample rates";
  sysh.dataSetNumber = 7;
  sysh.version = 46203.375;
  sysh.packages = "AUUS";
  sysh.build = 101;
  const auto bytes = EncodeRatesSysh(sysh);
  EXPECT_EQ(bytes[0], 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 1), 12), "Sample rates");
  EXPECT_EQ(bytes[44], 7);
  double version = 0;
  std::memcpy(&version, bytes.data() + 48, 8);
  EXPECT_EQ(version, 46203.375);
  EXPECT_EQ(bytes[56], 4);
  EXPECT_EQ(bytes[312], 101);
  for (std::size_t i = 316; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;

  const RatesDataSysh back = DecodeRatesSysh(bytes.data(), bytes.size());
  EXPECT_EQ(back.dataSetName, "Sample rates");
  EXPECT_EQ(back.dataSetNumber, 7);
  EXPECT_EQ(back.version, 46203.375);
  EXPECT_EQ(back.packages, "AUUS");
  EXPECT_EQ(back.build, 101);
}

TEST(RatesDataSysh, LongNameIsCutToItsFieldAndShortBlockReadsAsZero) {
  RatesDataSysh sysh;
  sysh.dataSetName = std::string(60, 'x');
  sysh.build = 9;
  const auto bytes = EncodeRatesSysh(sysh);
  EXPECT_EQ(bytes[0], 40);
  EXPECT_EQ(bytes[41], 0);
  EXPECT_EQ(DecodeRatesSysh(bytes.data(), bytes.size()).dataSetName, std::string(40, 'x'));
  EXPECT_EQ(DecodeRatesSysh(bytes.data(), 100).build, 0);
}

class RatesDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::TestHome() / "ratesdata";
    fs::create_directories(folder_);
    key_.passphrase = "correct horse";
    key_.check = 0x5A17C0DE;
    body_.ShapeTables();
    body_.hh[0] = 0xAB;
    body_.hh[4095] = 0xCD;
    body_.Dat.AppendRow({{}, std::int64_t{1}, std::string("AU"), std::int64_t{0}});
    body_.Dat.AppendRow({{}, std::int64_t{2}, std::string("US"), std::int64_t{0}});
    body_.Rat.AppendRow({{}, std::int64_t{1}, MemDate{45000}, 4.35, std::string("Sample")});
    sysh_.version = 45000.5;
    sysh_.build = 12;
    sysh_.packages = "AUUS";
  }

  fs::path Write(const std::string& name) {
    const fs::path file = folder_ / name;
    EXPECT_EQ(WriteRatesDataFile(file, key_, sysh_, body_), "");
    return file;
  }

  fs::path folder_;
  PackKey key_;
  RatesDataSysh sysh_;
  RatesDataBody body_;
};

TEST_F(RatesDataFileTest, WrittenFileReadsBackWhole) {
  const fs::path file = Write("K7QAUUS.dat");
  RatesDataBody back;
  const RatesDataReadResult read = ReadRatesDataFile(file, key_, back);
  EXPECT_TRUE(read.exists);
  EXPECT_EQ(read.error, "");
  const RatesDataSysh sysh = DecodeRatesSysh(read.sysh.data(), read.sysh.size());
  EXPECT_EQ(sysh.version, 45000.5);
  EXPECT_EQ(sysh.build, 12);
  EXPECT_EQ(back.hh[0], 0xAB);
  EXPECT_EQ(back.hh[4095], 0xCD);
  ASSERT_EQ(back.Dat.RecordCount(), 2);
  back.Dat.Last();
  EXPECT_EQ(GetFieldStr(&back.Dat, "Pac"), "US");
  ASSERT_EQ(back.Rat.RecordCount(), 1);
  EXPECT_EQ(GetFieldFloat(&back.Rat, "Percent"), 4.35);
  EXPECT_EQ(GetFieldDate(&back.Rat, "DFrom"), 45000);
  EXPECT_EQ(GetFieldStr(&back.Rat, "Comment"), "Sample");
}

TEST_F(RatesDataFileTest, SyshIsPlainAndBodyIsEnciphered) {
  const fs::path file = Write("K7QAU.dat");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  MemoryStream stream(bytes);
  SectionHeader header;
  ASSERT_TRUE(ReadSectionHeader(stream, header, false));
  EXPECT_EQ(header.id, 0);
  EXPECT_EQ(header.length, 4096);
  stream.Seek(32 + 4096);
  ASSERT_TRUE(ReadSectionHeader(stream, header, false));
  EXPECT_EQ(header.id, 1);
  EXPECT_EQ(stream.Remaining(), header.length) << "no third section";
  EXPECT_EQ(bytes.find("Sample"), std::string::npos) << "rates text must not stand in the clear";
}

TEST_F(RatesDataFileTest, MissingFileIsNoErrorAndLeavesTheBodyEmpty) {
  RatesDataBody back;
  const RatesDataReadResult read = ReadRatesDataFile(folder_ / "K7QNZ.dat", key_, back);
  EXPECT_FALSE(read.exists);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(back.Dat.RecordCount(), 0);
}

TEST_F(RatesDataFileTest, WrongPassphraseIsAnErrorWithAnEmptyBody) {
  const fs::path file = Write("K7QAU.dat");
  PackKey other = key_;
  other.passphrase = "wrong";
  RatesDataBody back;
  const RatesDataReadResult read = ReadRatesDataFile(file, other, back);
  EXPECT_TRUE(read.exists);
  EXPECT_NE(read.error.find("another passphrase"), std::string::npos) << read.error;
  EXPECT_EQ(back.Dat.RecordCount(), 0);
  EXPECT_EQ(back.Rat.RecordCount(), 0);
}

TEST_F(RatesDataFileTest, DamagedFilesAreErrorsNeverCrashes) {
  const fs::path file = Write("K7QAU.dat");
  std::string good;
  ASSERT_TRUE(ReadFileBytes(file, good));
  struct Damage {
    const char* what;
    std::string bytes;
  };
  // Deflate carries no checksum, so the flip is made where it derails the
  // whole body: early in the enciphered stream, every later byte deciphers
  // to noise.
  std::string flipped = good;
  const std::size_t early = 32 + 4096 + 32 + 20;
  flipped[early] = static_cast<char>(flipped[early] ^ 0x5A);
  const Damage damages[] = {
      {"empty", ""},
      {"cut inside the sysh record", good.substr(0, 1000)},
      {"cut after the sysh record", good.substr(0, 32 + 4096)},
      {"cut inside the body", good.substr(0, good.size() - 30)},
      {"a byte of the body flipped", flipped},
      {"not a section stream", std::string(6000, 'z')},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(WriteFileAtomic(file, d.bytes));
    RatesDataBody back;
    const RatesDataReadResult read = ReadRatesDataFile(file, key_, back);
    EXPECT_TRUE(read.exists);
    EXPECT_NE(read.error, "");
  }
}

TEST_F(RatesDataFileTest, FurtherSectionsArePassedOverAndMissingTablesReported) {
  // A body with HH, Dat, an extra section 4 and Rat, written by hand.
  auto tableBytes = [](const MemTable& table) {
    MemoryStream s;
    SaveMemTableToStream(table, s);
    return s.Data();
  };
  auto writeBody = [&](bool withRat) {
    MemoryStream body;
    WriteSectionHeader(body, 1, 4096);
    body.Write(std::string(4096, '\0'));
    const std::string dat = tableBytes(body_.Dat);
    WriteSectionHeader(body, 2, static_cast<std::int32_t>(dat.size()));
    body.Write(dat);
    WriteSectionHeader(body, 4, 5);
    body.Write(std::string("extra"));
    if (withRat) {
      const std::string rat = tableBytes(body_.Rat);
      WriteSectionHeader(body, 3, static_cast<std::int32_t>(rat.size()));
      body.Write(rat);
    }
    std::string packed;
    EXPECT_TRUE(PackBytes(body.Data(), packed, CompressionMode::Normal, key_));
    MemoryStream file;
    const auto sysh = EncodeRatesSysh(sysh_);
    WriteSectionHeader(file, 0, 4096);
    file.Write(sysh.data(), sysh.size());
    WriteSectionHeader(file, 1, static_cast<std::int32_t>(packed.size()));
    file.Write(packed);
    EXPECT_TRUE(WriteFileAtomic(folder_ / "K7QAU.dat", file.Data()));
  };

  writeBody(true);
  RatesDataBody back;
  RatesDataReadResult read = ReadRatesDataFile(folder_ / "K7QAU.dat", key_, back);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(back.Dat.RecordCount(), 2);
  EXPECT_EQ(back.Rat.RecordCount(), 1);

  writeBody(false);
  read = ReadRatesDataFile(folder_ / "K7QAU.dat", key_, back);
  EXPECT_NE(read.error.find("rates table"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace zqt
