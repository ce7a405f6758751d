#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc/IntObj.h"
#include "calc/RateFile.h"
#include "platform/AtomicFile.h"
#include "support/CalcFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::D;

std::string PathIn(const std::string& name) { return (zqt::test::TestHome() / name).string(); }

Bytes ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteRaw(const std::string& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::int32_t Int32At(const Bytes& b, std::size_t off) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[off + i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

double DoubleAt(const Bytes& b, std::size_t off) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b[off + i]) << (8 * i);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

void PutInt32(Bytes& b, std::size_t off, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutDouble(Bytes& b, std::size_t off, double value) {
  std::uint64_t v = 0;
  std::memcpy(&v, &value, sizeof v);
  for (std::size_t i = 0; i < 8; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets of the first tier's start day and rate, and of the second tier.
constexpr std::size_t kTier1 = 1024;
constexpr std::size_t kTier2 = 1024 + 128;
constexpr std::size_t kRateOffset = 8;

InterestFileHeader SampleHeader() {
  InterestFileHeader h;
  h.jurisdiction = -7;
  h.defaultRate = 4.0;
  h.Menu = "Court rates";
  h.ShortHint = "Pre-judgment interest";
  h.LockRvw = true;
  h.rateRule = 0;
  h.Compound = 2;
  h.Dpy = 3;
  h.exportStamp = {1, 2, 3, 4, 5, 6, 7, 8};
  h.exportMark = 1;
  return h;
}

// Tiers 2001-01-01 at 5 % and 2002-01-01 at 6 %, default 4 %.
std::vector<InterestTier> TwoTiers() {
  return {{D(2001, 1, 1), 5.0, "First"}, {D(2002, 1, 1), 6.0, "Second"}};
}

TIntFileImage ImageOf(const InterestFileHeader& header, std::vector<InterestTier> tiers) {
  TIntFileImage image;
  image.header = header;
  image.tiers = std::move(tiers);
  return image;
}

// ---------------------------------------------------------------- format

TEST(RateFileFormat, WriterPutsEveryFieldAtItsOffset) {
  InterestFileHeader h = SampleHeader();
  h.imageSize = 4242;
  h.rateRule = 5;
  const Bytes b = RateFileBytes(h, TwoTiers());
  ASSERT_EQ(b.size(), 1024u + 2 * 128u);

  struct IntField {
    std::size_t off;
    std::int32_t want;
    const char* what;
  };
  const IntField ints[] = {
      {4, -7, "jurisdiction"}, {8, 1024, "header size"},  {12, 128, "tier size"},
      {340, 2, "count"},       {676, 4242, "image size"},
  };
  for (const auto& f : ints) EXPECT_EQ(Int32At(b, f.off), f.want) << f.what;
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 0);

  struct ByteField {
    std::size_t off;
    std::uint8_t want;
    const char* what;
  };
  const ByteField bytes[] = {
      {680, 1, "LockRvw"},      {681, 5, "rule"},          {682, 2, "Compound"},
      {683, 3, "Dpy"},          {684, 1, "stamp[0]"},      {691, 8, "stamp[7]"},
      {692, 1, "export mark"},  {16, 26, "notice length"}, {81, 0, "file name length"},
      {352, 11, "menu length"}, {417, 21, "hint length"},
  };
  for (const auto& f : bytes) EXPECT_EQ(b[f.off], f.want) << f.what;

  EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 43), kRateFileNotice);
  EXPECT_EQ(std::string(b.begin() + 353, b.begin() + 364), "Court rates");
  EXPECT_EQ(DoubleAt(b, 344), 4.0);
  EXPECT_EQ(DoubleAt(b, 1024), D(2001, 1, 1));
  EXPECT_EQ(DoubleAt(b, 1032), 5.0);
  EXPECT_EQ(b[1024 + 16], 5);
  EXPECT_EQ(std::string(b.begin() + 1024 + 17, b.begin() + 1024 + 22), "First");
  EXPECT_EQ(DoubleAt(b, 1024 + 128), D(2002, 1, 1));

  // Reserved areas stay zero.
  const std::pair<std::size_t, std::size_t> reserved[] = {{2, 4},     {43, 81},    {337, 340},
                                                          {673, 676}, {693, 1024}, {1024 + 81, 1024 + 128}};
  for (auto [from, to] : reserved)
    for (std::size_t i = from; i < to; ++i) ASSERT_EQ(b[i], 0) << "byte " << i;
}

TEST(RateFileFormat, WriterFixesVersionNoticeSizesAndCount) {
  InterestFileHeader h;
  h.version = 9;
  h.headerSize = 1;
  h.tierSize = 2;
  h.count = 77;
  h.notice = "something else";
  const Bytes b = RateFileBytes(h, {{1, 2, ""}});
  const InterestFileHeader back = DecodeRateHeader(b.data());
  EXPECT_EQ(back.version, 2);
  EXPECT_EQ(back.headerSize, 1024);
  EXPECT_EQ(back.tierSize, 128);
  EXPECT_EQ(back.count, 1);
  EXPECT_EQ(back.notice, kRateFileNotice);
}

TEST(RateFileFormat, TextsAreCutToTheirWidthsAndKeepWindows1252Characters) {
  struct Case {
    std::string in;
    std::string want;
  };
  const std::string eighty(80, 'c');
  const Case cases[] = {
      {eighty, eighty.substr(0, 64)},
      {"Zins \xE2\x82\xAC caf\xC3\xA9", "Zins \xE2\x82\xAC caf\xC3\xA9"},  // euro sign, e acute
      {"\xE4\xB8\xAD rate", "? rate"},                                     // not in Windows-1252
      {std::string(70, 'x') + "\xC3\xA9", std::string(64, 'x')},
      {"", ""},
  };
  for (const auto& c : cases) {
    InterestTier t{1, 1, c.in};
    EXPECT_EQ(DecodeRateTier(EncodeRateTier(t).data()).Comments, c.want) << c.in;
    InterestFileHeader h;
    h.Menu = c.in;
    EXPECT_EQ(DecodeRateHeader(EncodeRateHeader(h).data()).Menu, c.want) << c.in;
  }
  InterestFileHeader h;
  h.ShortHint = std::string(300, 'd');
  EXPECT_EQ(DecodeRateHeader(EncodeRateHeader(h).data()).ShortHint, std::string(255, 'd'));
}

TEST(RateFileFormat, LengthByteBeyondTheFieldReadsOnlyTheField) {
  InterestTier t{1, 2, "short"};
  auto tier = EncodeRateTier(t);
  std::memset(tier.data() + 17, 'a', 64);
  tier[16] = 200;  // claims more than the 64 characters the field holds
  tier[81] = 'Z';  // the reserved byte just behind the field
  EXPECT_EQ(DecodeRateTier(tier.data()).Comments, std::string(64, 'a'));

  InterestFileHeader h;
  auto head = EncodeRateHeader(h);
  std::memset(head.data() + 353, 'm', 64);
  head[352] = 255;
  head[417] = 3;  // description length byte directly behind the menu field
  EXPECT_EQ(DecodeRateHeader(head.data()).Menu, std::string(64, 'm'));
}

// ---------------------------------------------------------------- check

struct CheckCase {
  const char* what;
  std::function<void(Bytes&)> damage;  // applied to a valid two-tier file
  std::string wantPrefix;              // '' when the file must pass
};

TEST(CheckRateFile, FirstFailingTestGivesItsMessageWithTheFileName) {
  const std::string valid = PathIn("valid.ci2");
  ASSERT_TRUE(WriteRateFile(valid, SampleHeader(), TwoTiers(), kRateBackupExt, false));
  const Bytes good = ReadAll(valid);
  ASSERT_EQ(good.size(), 1024u + 256u);

  const CheckCase cases[] = {
      {"valid", [](Bytes&) {}, ""},
      {"empty", [](Bytes& b) { b.clear(); }, "File is faulty:\r\n"},
      {"one byte", [](Bytes& b) { b.resize(1); }, "File is faulty:\r\n"},
      {"version 3, full size", [](Bytes& b) { b[0] = 3; }, "Interest File is wrong version:\r\n"},
      {"version 3, two bytes",
       [](Bytes& b) {
         b = {3, 0};
       },
       "Interest File is wrong version:\r\n"},
      {"version 2 in high byte",
       [](Bytes& b) {
         b[0] = 0;
         b[1] = 2;
       },
       "Interest File is wrong version:\r\n"},
      {"500 bytes", [](Bytes& b) { b.resize(500); },
       "File has incorrect format.\r\nShould be at least 1024 bytes, but is only 500:\r\n"},
      {"header size", [](Bytes& b) { PutInt32(b, 8, 1000); }, "Header size incorrect in:\r\n"},
      {"tier size", [](Bytes& b) { PutInt32(b, 12, 64); }, "Tier size incorrect in:\r\n"},
      {"count 3 with 2 tiers", [](Bytes& b) { PutInt32(b, 340, 3); }, "Wrong tier count in file:\r\n"},
      {"negative count", [](Bytes& b) { PutInt32(b, 340, -1); }, "Wrong tier count in file:\r\n"},
      {"huge count", [](Bytes& b) { PutInt32(b, 340, 0x7fffffff); }, "Wrong tier count in file:\r\n"},
      {"trailing byte", [](Bytes& b) { b.push_back(0); }, "Wrong tier count in file:\r\n"},
      {"header only, count 0",
       [](Bytes& b) {
         b.resize(1024);
         PutInt32(b, 340, 0);
       },
       ""},
      {"tiers unsorted and odd values pass",
       [](Bytes& b) { std::swap_ranges(b.begin() + 1024, b.begin() + 1152, b.begin() + 1152); }, ""},
      {"tier records overwritten with 0xFF",
       [](Bytes& b) { std::fill(b.begin() + kTier1, b.begin() + kTier2 + 128, 0xFF); },
       "Tier 1 date incorrect in:\r\n"},
      {"second start day not a number",
       [](Bytes& b) { PutDouble(b, kTier2, std::numeric_limits<double>::quiet_NaN()); },
       "Tier 2 date incorrect in:\r\n"},
      {"start day after 9999-12-31", [](Bytes& b) { PutDouble(b, kTier1, 2958466); },
       "Tier 1 date incorrect in:\r\n"},
      {"start day before 0001-01-01", [](Bytes& b) { PutDouble(b, kTier2, -693594); },
       "Tier 2 date incorrect in:\r\n"},
      {"start day infinite", [](Bytes& b) { PutDouble(b, kTier1, std::numeric_limits<double>::infinity()); },
       "Tier 1 date incorrect in:\r\n"},
      {"first and last calendar days pass",
       [](Bytes& b) {
         PutDouble(b, kTier1, -693593);
         PutDouble(b, kTier2, 2958465.75);
       },
       ""},
      {"rate not a number",
       [](Bytes& b) { PutDouble(b, kTier1 + kRateOffset, std::numeric_limits<double>::quiet_NaN()); },
       "Tier 1 rate incorrect in:\r\n"},
      {"rate infinite",
       [](Bytes& b) { PutDouble(b, kTier2 + kRateOffset, -std::numeric_limits<double>::infinity()); },
       "Tier 2 rate incorrect in:\r\n"},
      {"negative and huge rates are numbers",
       [](Bytes& b) {
         PutDouble(b, kTier1 + kRateOffset, -3.5);
         PutDouble(b, kTier2 + kRateOffset, 1e300);
       },
       ""},
      {"default rate not a number",
       [](Bytes& b) { PutDouble(b, 344, std::numeric_limits<double>::quiet_NaN()); },
       "Default rate incorrect in:\r\n"},
      {"size is checked before the tiers",
       [](Bytes& b) {
         std::fill(b.begin() + kTier1, b.end(), 0xFF);
         b.push_back(0);
       },
       "Wrong tier count in file:\r\n"},
  };
  for (const auto& c : cases) {
    const std::string file = PathIn("case.ci2");
    Bytes b = good;
    c.damage(b);
    WriteRaw(file, b);
    const std::string want = c.wantPrefix.empty() ? "" : c.wantPrefix + file;
    EXPECT_EQ(CheckRateFile(file), want) << c.what;
    EXPECT_EQ(LoadRateFile(file, "") != nullptr, c.wantPrefix.empty()) << c.what;
  }
}

TEST(CheckRateFile, EveryTierOfALongFileIsCheckedAndLoaded) {
  // Long enough that the tiers are read in several slices.
  std::vector<InterestTier> tiers;
  for (int i = 0; i < 1500; ++i) tiers.push_back({D(1900, 1, 1) + i, 1 + i / 100.0, std::to_string(i)});
  const std::string file = PathIn("long.ci2");
  ASSERT_TRUE(WriteRateFile(file, SampleHeader(), tiers, kRateBackupExt, true));
  EXPECT_EQ(CheckRateFile(file), "");
  const TIntFileImagePtr image = LoadRateFile(file, "");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->tiers.size(), tiers.size());
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    ASSERT_EQ(image->tiers[i].DFrom, tiers[i].DFrom) << i;
    ASSERT_EQ(image->tiers[i].Rate, tiers[i].Rate) << i;
    ASSERT_EQ(image->tiers[i].Comments, tiers[i].Comments) << i;
  }

  for (const std::size_t bad : {511u, 512u, 1499u}) {
    Bytes b = ReadAll(file);
    PutDouble(b, 1024 + 128 * bad, std::numeric_limits<double>::quiet_NaN());
    const std::string damaged = PathIn("long-damaged.ci2");
    WriteRaw(damaged, b);
    EXPECT_EQ(CheckRateFile(damaged),
              "Tier " + std::to_string(bad + 1) + " date incorrect in:\r\n" + damaged);
    EXPECT_EQ(LoadRateFile(damaged, ""), nullptr) << bad;
  }
}

TEST(CheckRateFile, TheEngineRefusesADamagedCopyInsteadOfUsingItsDefaultRate) {
  // 5 % then 7 % from 1 July; the default of 4 % applies to no day of 2005.
  const std::string good = PathIn("good.ci2");
  InterestFileHeader header = SampleHeader();
  header.defaultRate = 4;
  ASSERT_TRUE(WriteRateFile(good, header, {{D(2000, 1, 1), 5, "five"}, {D(2005, 7, 1), 7, "seven"}},
                            kRateBackupExt, true));
  Bytes b = ReadAll(good);
  std::fill(b.begin() + kTier1, b.begin() + kTier2 + 128, 0xFF);
  const std::string damaged = PathIn("damaged copy.ci2");
  WriteRaw(damaged, b);

  TIntInput in = test::SingleRateInput(10000, 0, D(2005, 1, 1), D(2005, 12, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = good;
  TIntObj engine;
  ASSERT_EQ(engine.Calculate(&in), 0);
  ASSERT_NE(engine.Image, nullptr);
  EXPECT_GT(engine.Lines.Count(), 0);

  in.IntRateFilename = damaged;
  test::Boxes().Expect(MsgDlgType::Warning, "Invalid file: <" + damaged + ">");
  EXPECT_EQ(engine.Calculate(&in), -1);
  EXPECT_EQ(engine.Image, nullptr);
  EXPECT_EQ(engine.Lines.Count(), 0);
}

TEST(CheckRateFile, MissingOrUnreadableFilesAreReportedNotThrown) {
  const fs::path folder = zqt::test::TestHome() / "folder.ci2";
  fs::create_directories(folder);
  const fs::path pipe = zqt::test::TestHome() / "pipe.ci2";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  struct Case {
    const char* what;
    std::string name;
    std::string wantPrefix;
  };
  const Case cases[] = {
      {"missing", PathIn("nothere.ci2"), "File does not exist:\r\n"},
      {"no name", "", "File does not exist:\r\n"},
      {"under a missing folder", PathIn("nothere.ci2/x.ci2"), "File does not exist:\r\n"},
      {"a folder is no file", folder.string(), "File does not exist:\r\n"},
      {"a pipe exists but is no readable file", pipe.string(), "File cannot be read:\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckRateFile(c.name), c.wantPrefix + c.name) << c.what;
    EXPECT_EQ(LoadRateFile(c.name, ""), nullptr) << c.what;
  }
}

// ---------------------------------------------------------------- load

TEST(LoadRateFile, ReadsWhatWasWrittenAndNamesTheFile) {
  const std::string file = PathIn("court.ci2");
  std::vector<InterestTier> tiers = TwoTiers();
  tiers.push_back({D(2003, 7, 1), 7.25, std::string(80, 'k')});
  InterestFileHeader h = SampleHeader();
  h.fileName = "ignored by nobody";
  ASSERT_TRUE(WriteRateFile(file, h, tiers, kRateBackupExt, false));

  TIntFileImagePtr image = LoadRateFile(file, "");
  ASSERT_NE(image, nullptr);
  const InterestFileHeader& got = image->header;
  EXPECT_EQ(got.fileName, file);
  EXPECT_EQ(got.imageSize, 1024 + 3 * 128);
  EXPECT_EQ(got.count, 3);
  EXPECT_EQ(got.version, 2);
  EXPECT_EQ(got.notice, kRateFileNotice);
  EXPECT_EQ(got.jurisdiction, h.jurisdiction);
  EXPECT_EQ(got.defaultRate, h.defaultRate);
  EXPECT_EQ(got.Menu, h.Menu);
  EXPECT_EQ(got.ShortHint, h.ShortHint);
  EXPECT_EQ(got.LockRvw, h.LockRvw);
  EXPECT_EQ(got.rateRule, h.rateRule);
  EXPECT_EQ(got.Compound, h.Compound);
  EXPECT_EQ(got.Dpy, h.Dpy);
  EXPECT_EQ(got.exportStamp, h.exportStamp);
  EXPECT_EQ(got.exportMark, h.exportMark);
  ASSERT_EQ(image->tiers.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(image->tiers[i].DFrom, tiers[i].DFrom);
    EXPECT_EQ(image->tiers[i].Rate, tiers[i].Rate);
  }
  EXPECT_EQ(image->tiers[0].Comments, "First");
  EXPECT_EQ(image->tiers[2].Comments, std::string(64, 'k'));

  FreeRateFile(image);
  EXPECT_EQ(image, nullptr);
  FreeRateFile(image);  // freeing none is harmless
}

TEST(LoadRateFile, ExpandsAPathMacroInTheName) {
  const fs::path folder = zqt::test::TestHome() / "Rates";
  fs::create_directories(folder);
  const std::string file = (folder / "bank.ci2").string();
  ASSERT_TRUE(WriteRateFile(file, SampleHeader(), TwoTiers(), kRateBackupExt, false));

  const std::string macros = "<USR>=/nowhere;<RAT>=" + folder.string();
  TIntFileImagePtr image = LoadRateFile("<RAT>bank.ci2", macros);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(fs::equivalent(image->header.fileName, file)) << image->header.fileName;
  EXPECT_EQ(LoadRateFile("<NONE>bank.ci2", macros), nullptr);
}

// ---------------------------------------------------------------- write

struct BackupCase {
  const char* what;
  std::string ext;
  bool deleteBackup;
  bool preexisting;                        // a file with the name exists before writing
  std::vector<std::string> backupsBefore;  // extensions that already hold copies
  // extension -> menu name its copy must hold afterwards ("" = must not exist)
  std::vector<std::pair<std::string, std::string>> after;
};

TEST(WriteRateFile, BackupsFollowTheFlagAndTheExtensionList) {
  const BackupCase cases[] = {
      {"rotate into ~i2", "~i2", false, true, {}, {{".~i2", "old"}}},
      {"rotate replaces older ~i2", "~i2", false, true, {".~i2"}, {{".~i2", "old"}}},
      {"two extensions shift the older copy on",
       "~i2;~i3",
       false,
       true,
       {".~i2"},
       {{".~i2", "old"}, {".~i3", "backup .~i2"}}},
      {"editor's ~nt copy", "~nt", false, true, {}, {{".~nt", "old"}}},
      {"dotted extension", ".~nt", false, true, {}, {{".~nt", "old"}}},
      {"new file has no backup", "~i2", false, false, {}, {{".~i2", ""}}},
      {"export deletes the backup", "~i2", true, true, {".~i2"}, {{".~i2", ""}}},
      {"export without a backup", "~i2", true, true, {}, {{".~i2", ""}}},
  };
  for (const auto& c : cases) {
    const fs::path dir = zqt::test::TestHome() / "w";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "rates.ci2").string();
    InterestFileHeader h;
    if (c.preexisting) {
      h.Menu = "old";
      WriteRaw(file, RateFileBytes(h, {}));
    }
    for (const auto& ext : c.backupsBefore) {
      h.Menu = "backup " + ext;
      WriteRaw((dir / ("rates" + ext)).string(), RateFileBytes(h, {}));
    }
    h.Menu = "new";
    ASSERT_TRUE(WriteRateFile(file, h, TwoTiers(), c.ext, c.deleteBackup)) << c.what;
    TIntFileImagePtr written = LoadRateFile(file, "");
    ASSERT_NE(written, nullptr) << c.what;
    EXPECT_EQ(written->header.Menu, "new") << c.what;
    for (const auto& [ext, menu] : c.after) {
      const std::string copy = (dir / ("rates" + ext)).string();
      if (menu.empty()) {
        EXPECT_FALSE(fs::exists(copy)) << c.what << " " << ext;
      } else {
        TIntFileImagePtr image = LoadRateFile(copy, "");
        ASSERT_NE(image, nullptr) << c.what << " " << ext;
        EXPECT_EQ(image->header.Menu, menu) << c.what << " " << ext;
      }
    }
  }
}

TEST(WriteRateFile, AFailedWriteKeepsTheOldFileAndReportsFailure) {
  const std::string file = PathIn("keep.ci2");
  InterestFileHeader h;
  h.Menu = "good";
  ASSERT_TRUE(WriteRateFile(file, h, TwoTiers(), kRateBackupExt, true));
  const Bytes before = ReadAll(file);

  for (AtomicStep failing : {AtomicStep::Create, AtomicStep::Write, AtomicStep::Replace}) {
    ScopedAtomicFault fault([&](AtomicStep step, const fs::path& target) {
      return step == failing && target.filename() == "keep.ci2";
    });
    h.Menu = "half";
    EXPECT_FALSE(WriteRateFile(file, h, {}, kRateBackupExt, true)) << static_cast<int>(failing);
    EXPECT_EQ(ReadAll(file), before) << static_cast<int>(failing);
  }
  EXPECT_EQ(CheckRateFile(file), "");
}

TEST(WriteRateFile, NoNameOrMissingFolderFails) {
  EXPECT_FALSE(WriteRateFile("", SampleHeader(), TwoTiers(), kRateBackupExt, false));
  const std::string file = PathIn("no/such/folder/x.ci2");
  EXPECT_FALSE(WriteRateFile(file, SampleHeader(), TwoTiers(), kRateBackupExt, false));
  EXPECT_FALSE(fs::exists(file));
}

// ---------------------------------------------------------------- lookups

TEST(ApplyRateAdjust, KindsAddMultiplyOrLeave) {
  struct Case {
    std::uint8_t kind;
    double amount;
    double rate;
    double want;
  };
  const Case cases[] = {
      {raNone, 2.0, 5.25, 5.25}, {raAdd, 2.0, 5.25, 7.25}, {raMultiply, 1.1, 5.25, 5.25 * 1.1},
      {raAdd, -5.25, 5.25, 0.0}, {7, 3.0, 5.25, 5.25},
  };
  for (const auto& c : cases) {
    TRateAdjust a{c.kind, c.amount};
    EXPECT_DOUBLE_EQ(ApplyRateAdjust(&a, c.rate), c.want) << int(c.kind);
  }
  EXPECT_EQ(ApplyRateAdjust(nullptr, 5.25), 5.25);
}

TEST(RateOnDay, LastTierAtOrBeforeTheDayElseTheDefault) {
  const TIntFileImage image = ImageOf(SampleHeader(), TwoTiers());
  struct Case {
    double day;
    TRateAdjust adjust;
    double want;
    std::string comment;
  };
  const Case cases[] = {
      {D(2000, 12, 31), {}, 0.04, ""},
      {D(2001, 1, 1), {}, 0.05, "First"},
      {D(2001, 12, 31), {}, 0.05, "First"},
      {D(2002, 6, 30), {}, 0.06, "Second"},
      {D(2001, 1, 1) - 0.5, {}, 0.04, ""},
      {D(2001, 1, 1) + 0.5, {}, 0.05, "First"},
      {D(2002, 6, 30), {raAdd, 2}, 0.08, "Second"},
      {D(2000, 1, 1), {raAdd, 2}, 0.06, ""},
      {D(2002, 6, 30), {raMultiply, 1.1}, 6.0 * 1.1 / 100, "Second"},
  };
  for (const auto& c : cases) {
    const DayRate r = RateOnDay(&image, c.adjust, c.day);
    EXPECT_DOUBLE_EQ(r.rate, c.want) << c.day;
    EXPECT_EQ(r.comment, c.comment) << c.day;
  }
}

TEST(RateOnDay, AdjustmentsWorkInPercentPoints) {
  InterestFileHeader h;
  const TIntFileImage image = ImageOf(h, {{D(2005, 1, 1), 5.25, ""}});
  EXPECT_DOUBLE_EQ(RateOnDay(&image, {raAdd, 2}, D(2005, 3, 1)).rate, 0.0725);
  EXPECT_DOUBLE_EQ(RateOnDay(&image, {raMultiply, 1.1}, D(2005, 3, 1)).rate, 0.05775);
  EXPECT_DOUBLE_EQ(RateOnDay(&image, {}, D(2005, 3, 1)).rate, 0.0525);
}

TEST(RateOnDay, EqualStartDaysTakeTheLaterTier) {
  const TIntFileImage image = ImageOf(SampleHeader(), {{D(2001, 1, 1), 5, "a"}, {D(2001, 1, 1), 9, "b"}});
  const DayRate r = RateOnDay(&image, {}, D(2001, 1, 1));
  EXPECT_DOUBLE_EQ(r.rate, 0.09);
  EXPECT_EQ(r.comment, "b");
}

TEST(RateOnDay, FileWithoutTiersGivesTheAdjustedDefaultEveryDay) {
  const std::string file = PathIn("empty.ci2");
  InterestFileHeader h;
  h.defaultRate = 8.5;
  ASSERT_TRUE(WriteRateFile(file, h, {}, kRateBackupExt, false));
  ASSERT_EQ(fs::file_size(file), 1024u);
  TIntFileImagePtr image = LoadRateFile(file, "");
  ASSERT_NE(image, nullptr);
  for (double day : {D(1950, 1, 1), D(2024, 2, 29), D(2100, 12, 31)}) {
    EXPECT_DOUBLE_EQ(RateOnDay(image.get(), {}, day).rate, 0.085);
    EXPECT_DOUBLE_EQ(RateOnDay(image.get(), {raAdd, 1.5}, day).rate, 0.10);
    EXPECT_DOUBLE_EQ(RateForDay(image.get(), {}, D(1950, 1, 1), D(2100, 12, 31), day).rate, 0.085);
  }
}

TEST(RateLookups, WithoutAnImageTheRateIsZeroAndNoComment) {
  const double d = D(2005, 1, 1);
  const DayRate rates[] = {RateOnDay(nullptr, {raAdd, 2}, d),
                           RateByRule(nullptr, {raAdd, 2}, TRateRule{rrFirstDay}, d, d, d),
                           RateForDay(nullptr, {raAdd, 2}, d, d, d)};
  for (const DayRate& r : rates) {
    EXPECT_EQ(r.rate, 0.0);
    EXPECT_EQ(r.comment, "");
  }
}

TEST(RuleDay, EachKindChoosesItsDay) {
  struct Case {
    const char* what;
    TRateRule rule;
    double day, first, last;
    double want;
  };
  const double first = D(2003, 1, 15);  // a Wednesday
  const double last = D(2006, 6, 30);
  const Case cases[] = {
      {"floating", {rrFloating}, D(2004, 3, 1) + 0.75, first, last, D(2004, 3, 1)},
      {"first day", {rrFirstDay}, D(2004, 3, 1), first + 0.5, last, first},
      {"last day", {rrLastDay}, D(2004, 3, 1), first, last + 0.5, last},
      // Yearly Friday rule: the Friday before the start of the current yearly step.
      {"yearly, first year", {rrYearlyFriday}, D(2003, 6, 1), first, last, D(2003, 1, 10)},
      {"yearly, on the first day", {rrYearlyFriday}, first, first, last, D(2003, 1, 10)},
      {"yearly, second year", {rrYearlyFriday}, D(2004, 3, 1), first, last, D(2004, 1, 9)},
      {"yearly, anniversary", {rrYearlyFriday}, D(2005, 1, 15), first, last, D(2005, 1, 14)},
      {"yearly, day before anniversary", {rrYearlyFriday}, D(2005, 1, 14), first, last, D(2004, 1, 9)},
      {"yearly, step on a Friday rolls a week",
       {rrYearlyFriday},
       D(2003, 2, 1),
       D(2003, 1, 10),
       last,
       D(2003, 1, 3)},
      // From 29 February the steps move on a year at a time, as the engine's
      // yearly rate days do: 28 February from the next year on.
      {"yearly from a leap day, on a step",
       {rrYearlyFriday},
       D(2008, 2, 28),
       D(2004, 2, 29),
       last,
       D(2008, 2, 22)},
      {"yearly from a leap day, before a step",
       {rrYearlyFriday},
       D(2008, 2, 27),
       D(2004, 2, 29),
       last,
       D(2007, 2, 23)},
      {"post-judgment is the yearly rule",
       {rrFederalPostJudgment},
       D(2004, 3, 1),
       first,
       last,
       D(2004, 1, 9)},
      {"stepped without frequency floats", {rrStepped}, D(2004, 3, 1), first, last, D(2004, 3, 1)},
      {"stepped with zero periods floats", {rrStepped, 3, 0}, D(2004, 3, 1), first, last, D(2004, 3, 1)},
      {"stepped quarterly months", {rrStepped, 3, 3}, D(2024, 5, 15), D(2024, 1, 31), last, D(2024, 4, 30)},
      {"stepped, before the first step",
       {rrStepped, 3, 3},
       D(2024, 2, 10),
       D(2024, 1, 31),
       last,
       D(2024, 1, 31)},
      {"stepped, day before the first day",
       {rrStepped, 3, 3},
       D(2023, 12, 1),
       D(2024, 1, 31),
       last,
       D(2024, 1, 31)},
      {"stepped weekly on the step day",
       {rrStepped, 2, 1},
       D(2024, 1, 15),
       D(2024, 1, 1),
       last,
       D(2024, 1, 15)},
      {"stepped every second week", {rrStepped, 2, 2}, D(2024, 1, 28), D(2024, 1, 1), last, D(2024, 1, 15)},
      {"stepped every third day, on a step",
       {rrStepped, 1, 3},
       D(2024, 1, 10),
       D(2024, 1, 1),
       last,
       D(2024, 1, 10)},
      {"stepped every third day, between steps",
       {rrStepped, 1, 3},
       D(2024, 1, 9),
       D(2024, 1, 1),
       last,
       D(2024, 1, 7)},
      {"stepped by a kind that does not move",
       {rrStepped, 12, 1},
       D(2024, 5, 1),
       D(2024, 1, 1),
       last,
       D(2024, 1, 1)},
      {"weekday roll without always",
       {rrFloating, 0, 0, 2, false},
       D(2024, 1, 15),
       first,
       last,
       D(2024, 1, 15)},  // already a Monday
      {"weekday roll with always", {rrFloating, 0, 0, 2, true}, D(2024, 1, 15), first, last, D(2024, 1, 8)},
      {"weekday roll to Sunday", {rrFloating, 0, 0, 1, false}, D(2024, 1, 17), first, last, D(2024, 1, 14)},
      {"weekday roll to Saturday", {rrFloating, 0, 0, 7, false}, D(2024, 1, 19), first, last, D(2024, 1, 13)},
      {"weekday out of range is ignored",
       {rrFloating, 0, 0, 9, true},
       D(2024, 1, 17),
       first,
       last,
       D(2024, 1, 17)},
  };
  for (const auto& c : cases) EXPECT_EQ(RuleDay(c.rule, c.day, c.first, c.last), c.want) << c.what;
}

TEST(RuleDay, DaysOutsideTheCalendarAreNeitherSteppedNorRolled) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double first = D(2003, 1, 15);
  const double firstFriday = D(2003, 1, 10);
  struct Case {
    const char* what;
    TRateRule rule;
    double day;
    double first;
    double want;
  };
  const Case cases[] = {
      {"no day", {rrYearlyFriday}, nan, first, firstFriday},
      {"endless day", {rrYearlyFriday}, inf, first, firstFriday},
      {"day far beyond any date", {rrYearlyFriday}, 1e300, first, firstFriday},
      {"no first day", {rrYearlyFriday}, D(2004, 1, 1), nan, nan},
      {"first day far before any date", {rrYearlyFriday}, D(2004, 1, 1), -1e300, -1e300},
      {"daily steps to a far day", {rrStepped, 1, 1}, 1e18, first, first},
      {"roll of an endless day", {rrFloating, 0, 0, 6, true}, -inf, first, -inf},
  };
  for (const auto& c : cases) {
    const double got = RuleDay(c.rule, c.day, c.first, D(2010, 1, 1));
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << c.what;
    else
      EXPECT_EQ(got, c.want) << c.what;
  }
  const TIntFileImage image = ImageOf(SampleHeader(), TwoTiers());
  EXPECT_DOUBLE_EQ(RateForDay(&image, {}, first, first, nan).rate, 0.04);
  EXPECT_DOUBLE_EQ(RateForDay(&image, {}, first, first, inf).rate, 0.06);
}

TEST(RateForDay, TheStoredRuleDecidesWhichDaysRateApplies) {
  // Weekly tiers around the dates the rules pick, so each pick shows in the rate.
  const std::vector<InterestTier> tiers = {
      {D(2003, 1, 3), 3.0, "week of 3 Jan"},     {D(2003, 1, 10), 4.0, "week of 10 Jan"},
      {D(2003, 1, 15), 5.0, "from 15 Jan"},      {D(2004, 1, 9), 6.0, "week of 9 Jan 2004"},
      {D(2004, 1, 15), 7.0, "from 15 Jan 2004"}, {D(2004, 6, 30), 8.0, "from 30 Jun 2004"},
  };
  const double first = D(2003, 1, 15);
  const double last = D(2004, 6, 30);
  struct Case {
    std::uint8_t stored;
    double day;
    double want;
    std::string comment;
  };
  const Case cases[] = {
      {0, D(2003, 6, 1), 0.05, "from 15 Jan"},        {0, D(2004, 3, 1), 0.07, "from 15 Jan 2004"},
      {1, D(2004, 3, 1), 0.05, "from 15 Jan"},        {2, D(2003, 6, 1), 0.08, "from 30 Jun 2004"},
      {3, D(2004, 3, 1), 0.07, "from 15 Jan 2004"},  // no frequency in a file: floats
      {4, D(2003, 6, 1), 0.04, "week of 10 Jan"},     {4, D(2004, 3, 1), 0.06, "week of 9 Jan 2004"},
      {5, D(2003, 6, 1), 0.04, "week of 10 Jan"},     {5, D(2004, 3, 1), 0.06, "week of 9 Jan 2004"},
      {200, D(2004, 3, 1), 0.07, "from 15 Jan 2004"},
  };
  for (const auto& c : cases) {
    InterestFileHeader h = SampleHeader();
    h.rateRule = c.stored;
    const TIntFileImage image = ImageOf(h, tiers);
    const DayRate r = RateForDay(&image, {}, first, last, c.day);
    EXPECT_DOUBLE_EQ(r.rate, c.want) << int(c.stored) << " " << c.day;
    EXPECT_EQ(r.comment, c.comment) << int(c.stored) << " " << c.day;
    // RateByRule with the rule the byte stands for gives the same.
    const DayRate same = RateByRule(&image, {}, RateRuleOf(c.stored), c.day, first, last);
    EXPECT_EQ(same.rate, r.rate);
  }
}

TEST(RateRuleOf, StoredBytesMapToTheRulesTheEngineKnows) {
  struct Case {
    std::uint8_t stored;
    std::uint8_t kind;
  };
  const Case cases[] = {{0, rrFloating},     {1, rrFirstDay},     {2, rrLastDay},  {3, rrFloating},
                        {4, rrYearlyFriday}, {5, rrYearlyFriday}, {6, rrFloating}, {255, rrFloating}};
  for (const auto& c : cases) {
    const TRateRule r = RateRuleOf(c.stored);
    EXPECT_EQ(r.kind, c.kind) << int(c.stored);
    EXPECT_EQ(r.frequency, 0);
    EXPECT_EQ(r.periods, 0);
  }
}

TEST(TRateIndex, GivesWhatRateOnDayGivesForAnyTierOrder) {
  // Files are written in day order, but nothing makes them so: the index must
  // agree with the scan of the file order on unsorted tiers, equal start days,
  // start days that are not a number or infinite, and any day asked.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<InterestTier> tiers;
  };
  const std::vector<Case> cases = {
      {"no tiers", {}},
      {"sorted", {{100, 3, "a"}, {200, 4, "b"}, {300, 5, "c"}}},
      {"unsorted", {{300, 5, "c"}, {100, 3, "a"}, {200, 4, "b"}, {150, 6, "d"}}},
      {"equal days", {{100, 3, "a"}, {100, 4, "b"}, {50, 7, "e"}, {100, 5, "c"}}},
      {"odd days", {{nan, 9, "n"}, {-inf, 1, "m"}, {200, 4, "b"}, {inf, 8, "i"}, {150.5, 2, "h"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIntFileImage image;
    image.header.defaultRate = 5.25;
    image.tiers = c.tiers;
    const TRateIndex index(&image);
    EXPECT_TRUE(index.Covers(&image));
    for (double day : {-inf, -1.0, 49.0, 50.0, 99.0, 100.0, 150.0, 150.5, 151.0, 199.9, 200.0, 250.0, 300.0,
                       1e9, inf, nan}) {
      SCOPED_TRACE(day);
      for (const TRateAdjust& adjust : {TRateAdjust{}, TRateAdjust{raAdd, 1.5}}) {
        const DayRate expected = RateOnDay(&image, adjust, day);
        const DayRate got = index.RateOnDay(adjust, day);
        EXPECT_EQ(got.rate, expected.rate);
        EXPECT_EQ(got.comment, expected.comment);
      }
    }
    image.tiers.push_back({400, 6, "later"});
    EXPECT_FALSE(index.Covers(&image)) << "a changed image needs a new index";
  }
}

TEST(TRateIndex, DaysAskedInAnyOrderAcrossTwoIndexesGiveTheScansRate) {
  // The index starts its search where the last look-up of the thread ended:
  // days in order, backwards, jumping about, and two indexes asked by turns.
  TIntFileImage a;
  TIntFileImage b;
  a.header.defaultRate = 4;
  b.header.defaultRate = 9;
  for (int i = 0; i < 300; ++i) a.tiers.push_back({1000.0 + 7 * i, 3.0 + i % 11, "a" + std::to_string(i)});
  for (int i = 0; i < 40; ++i) b.tiers.push_back({1500.0 + 29 * i, 6.0 + i % 5, "b" + std::to_string(i)});
  const TRateIndex ia(&a);
  const TRateIndex ib(&b);
  std::vector<double> days;
  for (double d = 990; d < 3200; d += 1) days.push_back(d);
  for (double d = 3200; d > 990; d -= 3) days.push_back(d);
  std::mt19937 gen(77);
  std::uniform_int_distribution<int> any(900, 3300);
  for (int i = 0; i < 2000; ++i) days.push_back(any(gen));
  for (double day : days) {
    for (const auto& [image, index] : {std::pair{&a, &ia}, std::pair{&b, &ib}}) {
      const DayRate expected = RateOnDay(image, {}, day);
      const DayRate got = index->RateOnDay({}, day);
      ASSERT_EQ(got.rate, expected.rate) << day;
      ASSERT_EQ(got.comment, expected.comment) << day;
    }
  }
}

TEST(TRateIndex, FollowsTheRateReviewRule) {
  TIntFileImage image;
  image.header.defaultRate = 5;
  image.tiers = {{D(2005, 1, 1), 6, "six"}, {D(2005, 7, 1), 7, "seven"}};
  for (std::uint8_t rule : {rrFloating, rrFirstDay, rrLastDay, rrYearlyFriday}) {
    SCOPED_TRACE(static_cast<int>(rule));
    image.header.rateRule = rule;
    const TRateIndex index(&image);
    for (double day = D(2004, 12, 1); day < D(2006, 3, 1); day += 17) {
      const DayRate expected = RateForDay(&image, {}, D(2004, 12, 15), D(2006, 2, 1), day);
      const DayRate got = index.RateForDay({}, D(2004, 12, 15), D(2006, 2, 1), day);
      EXPECT_EQ(got.rate, expected.rate) << day;
      EXPECT_EQ(got.comment, expected.comment) << day;
    }
  }
}

}  // namespace
}  // namespace zqt
