#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app/sysfile/SystemFile.h"
#include "common/packed/SectionStream.h"
#include "common/streams/Stream.h"
#include "common/system/KeyFile.h"
#include "common/table/MemTableStream.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

PackKey TestKey() {
  PackKey key;
  key.passphrase = "system-test-passphrase";
  key.check = 0x5EED1234;
  return key;
}

std::string Bytes(const MemTable& table) {
  MemoryStream stream;
  SaveMemTableToStream(table, stream);
  return stream.Data();
}

// A table stream of text fields and rows of texts, as another writer might declare it.
std::string TextTableStream(const std::vector<std::string>& fields,
                            const std::vector<std::vector<std::string>>& rows) {
  MemTable table;
  for (const std::string& f : fields) table.AddField(f, FieldKind::String, 40);
  table.Open();
  for (const auto& row : rows) {
    std::vector<MemValue> values(1);
    for (const std::string& v : row) values.emplace_back(v);
    table.AppendRow(std::move(values));
  }
  return Bytes(table);
}

// A stream of a system table with the given rows (values by field name).
std::string SystemStream(SystemTableId id, const std::vector<std::map<std::string, MemValue>>& rows) {
  MemTable table;
  DefineSystemTable(id, table);
  table.Open();
  for (const auto& row : rows) {
    std::vector<MemValue> values(static_cast<std::size_t>(table.FieldCount()));
    for (const auto& [name, value] : row) values[static_cast<std::size_t>(table.FieldIndex(name))] = value;
    table.AppendRow(std::move(values));
  }
  return Bytes(table);
}

// A body of sections 1 to 50 with the given payloads (others empty).
std::string BodyOf(const std::map<std::int32_t, std::string>& payloads) {
  MemoryStream stream;
  for (std::int32_t id = 1; id <= kSysBodyLastSection; ++id) {
    const auto it = payloads.find(id);
    const std::string payload = it == payloads.end() ? std::string() : it->second;
    WriteSectionHeader(stream, id, static_cast<std::int32_t>(payload.size()));
    stream.Write(payload);
  }
  return stream.Data();
}

std::string Text(const MemTable& table, std::string_view field) {
  return table.FieldByName(field).AsString();
}

// A small body: two products, shortcuts of each, a picture, and the records.
void FillSample(SystemFileBody& body) {
  SysHRecord h;
  h.guid = "{GUID-1}";
  h.build = 77;
  h.webFolder = "https://www.example.com/sys";
  h.updateIniName = "update.ini";
  PutSysHRecord(body.h, h);
  PutSysPathRecord(body.path, {"/srv/luf", "https://www.example.com/ruf"});
  MemTable& prd = body.tables.Prd();
  const int code = prd.FieldIndex("AppCode");
  const int key = prd.FieldIndex("UKey");
  const int pub = prd.FieldIndex("Pub");
  const int name = prd.FieldIndex("Name");
  auto addPrd = [&](const char* appCode, std::int64_t ukey, bool published, const char* title) {
    std::vector<MemValue> v(static_cast<std::size_t>(prd.FieldCount()));
    v[static_cast<std::size_t>(code)] = std::string(appCode);
    v[static_cast<std::size_t>(key)] = ukey;
    v[static_cast<std::size_t>(pub)] = published;
    v[static_cast<std::size_t>(name)] = std::string(title);
    prd.AppendRow(std::move(v));
  };
  addPrd(" zqt ", 1, true, "Zopal");
  addPrd("K8T", 2, false, "Keeper");
  MemTable& csp = body.tables.Csp();
  csp.AppendRow({MemValue{}, std::string("BIN"), std::string("ZQT"), std::int64_t{1}, std::string("bin"),
                 std::int64_t{1}});
  csp.AppendRow({MemValue{}, std::string("KEEP"), std::string("K8T"), std::int64_t{1}, std::string("keep"),
                 std::int64_t{2}});
  MemTable& bmp = body.tables.Bmp();
  bmp.AppendRow({MemValue{}, std::int64_t{1}, std::string("Splash"), MemValue{},
                 MemBlob{0x89, 'P', 'N', 'G', 0, 1, 2}, std::string("")});
  bmp.AppendRow(
      {MemValue{}, std::int64_t{2}, std::string("Keeper's"), MemValue{}, MemBlob{1}, std::string("K8T")});
  MemTable& kev = body.tables.Kev();
  kev.AppendRow({MemValue{}, std::string("agreement"), std::int64_t{1}, MemValue{},
                 std::string("Line one\r\nLine two"), MemValue{}, std::int64_t{10}, std::string("")});
  kev.AppendRow({MemValue{}, std::string("keeper"), std::int64_t{1}, std::string("x"), MemValue{}, MemValue{},
                 std::int64_t{11}, std::string("K8T")});
  MemTable& pkg = body.tables.Table(SystemTableId::Pkg);
  const int pMaster = pkg.FieldIndex("iMaster");
  const int pKey = pkg.FieldIndex("Ukey");
  for (std::int64_t k : {1, 2}) {
    std::vector<MemValue> v(static_cast<std::size_t>(pkg.FieldCount()));
    v[static_cast<std::size_t>(pMaster)] = k;
    v[static_cast<std::size_t>(pKey)] = k + 10;
    pkg.AppendRow(std::move(v));
  }
  MemTable& bld = body.tables.Table(SystemTableId::Bld);
  const int bMaster = bld.FieldIndex("Master");
  const int bBuild = bld.FieldIndex("BuildNo");
  for (std::int64_t k : {11, 12}) {
    std::vector<MemValue> v(static_cast<std::size_t>(bld.FieldCount()));
    v[static_cast<std::size_t>(bMaster)] = k;
    v[static_cast<std::size_t>(bBuild)] = k * 100;
    bld.AppendRow(std::move(v));
  }
}

TEST(SysFileHeaderTest, FieldsSitAtTheirOffsets) {
  SysFileHeader header;
  header.systemName = "Brenmor data";
  header.written = 46000.5;
  header.build = 101;
  header.updateInfo = "\r\n[ZQT]\r\n";
  const auto b = EncodeSysFileHeader(header);
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 1), 12), "Brenmor data");
  EXPECT_EQ(b[44], 3);  // format version 3
  EXPECT_EQ(b[56], 101);
  double written = 0;
  std::memcpy(&written, b.data() + 48, 8);
  EXPECT_EQ(written, 46000.5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 1024)), "\r\n[ZQT]\r\n");
  const SysFileHeader back = DecodeSysFileHeader(b.data(), b.size());
  EXPECT_EQ(back.systemName, header.systemName);
  EXPECT_EQ(back.version, kSysFileFormatVersion);
  EXPECT_EQ(back.written, header.written);
  EXPECT_EQ(back.build, 101);
  EXPECT_EQ(back.updateInfo, header.updateInfo);
}

TEST(SysFileHeaderTest, LongTextsAreCutAndTheUpdateTextStaysZeroTerminated) {
  SysFileHeader header;
  header.systemName = std::string(60, 'n');
  header.updateInfo = std::string(3072, 'u');
  const auto b = EncodeSysFileHeader(header);
  EXPECT_EQ(b[0], 40);
  EXPECT_EQ(b[41], 0);
  EXPECT_EQ(b[1024 + 3070], 'u');
  EXPECT_EQ(b[1024 + 3071], 0);
  const SysFileHeader back = DecodeSysFileHeader(b.data(), b.size());
  EXPECT_EQ(back.systemName, std::string(40, 'n'));
  EXPECT_EQ(back.updateInfo, std::string(3071, 'u'));
}

TEST(SysFileHeaderTest, DamagedLengthsAndAShortBlockReadSafely) {
  std::array<std::uint8_t, kSysFileHeaderSize> b{};
  b.fill('x');
  b[0] = 200;  // beyond the 40 characters of the field
  const SysFileHeader back = DecodeSysFileHeader(b.data(), b.size());
  EXPECT_EQ(back.systemName.size(), 40u);
  EXPECT_EQ(back.updateInfo.size(), 3072u);  // no zero: the text ends with the block
  const std::uint8_t shortBlock[3] = {2, 'A', 'B'};
  EXPECT_EQ(DecodeSysFileHeader(shortBlock, 3).systemName, "AB");
  EXPECT_EQ(DecodeSysFileHeader(nullptr, 0).build, 0);
}

TEST(SysRecordsTest, HAndPathFieldsSitAtTheirOffsets) {
  std::array<std::uint8_t, kSysHRecordSize> h{};
  PutSysHRecord(h, {"{G}", 1234, "https://w", "u.ini"});
  EXPECT_EQ(h[1], 3);
  EXPECT_EQ(h[2], '{');
  EXPECT_EQ(h[1052], 1234 & 0xFF);
  EXPECT_EQ(h[1053], 1234 >> 8);
  EXPECT_EQ(h[1379], 9);
  EXPECT_EQ(h[1380], 'h');
  EXPECT_EQ(h[1637], 5);
  EXPECT_EQ(h[1638], 'u');
  const SysHRecord back = GetSysHRecord(h);
  EXPECT_EQ(back.guid, "{G}");
  EXPECT_EQ(back.build, 1234);
  EXPECT_EQ(back.webFolder, "https://w");
  EXPECT_EQ(back.updateIniName, "u.ini");

  std::array<std::uint8_t, kSysPathRecordSize> path{};
  PutSysPathRecord(path, {"/l", "https://r"});
  EXPECT_EQ(path[512], 2);
  EXPECT_EQ(path[513], '/');
  EXPECT_EQ(path[768], 9);
  EXPECT_EQ(GetSysPathRecord(path).luf, "/l");
  EXPECT_EQ(GetSysPathRecord(path).ruf, "https://r");
}

TEST(SysUpdateInformationTest, OneBlockPerPublishedProductInTheGivenLayout) {
  SystemFileBody body;
  MemTable& prd = body.tables.Prd();
  auto set = [&](std::vector<MemValue>& v, const char* field, MemValue value) {
    v[static_cast<std::size_t>(prd.FieldIndex(field))] = std::move(value);
  };
  std::vector<MemValue> row(static_cast<std::size_t>(prd.FieldCount()));
  set(row, "AppCode", std::string(" zqt "));
  set(row, "Pub", true);
  set(row, "MinInstall", std::int64_t{400});
  set(row, "MinInstallMsg", std::string("Too old"));
  set(row, "MinExe", std::string("4.0.2.15"));
  set(row, "WebExe", std::string("zqt4"));
  set(row, "AppWebFolder", std::string("%Web%"));
  set(row, "WebExeLocBytes", std::int64_t{1000});
  set(row, "ExeVer4", std::string("%v%"));
  set(row, "iUrlDownloadLnk", std::int64_t{3});
  set(row, "InstallBuild", std::int64_t{402});
  set(row, "InstallSize", std::string("2048"));
  prd.AppendRow(row);
  std::vector<MemValue> hidden(static_cast<std::size_t>(prd.FieldCount()));
  set(hidden, "AppCode", std::string("K8T"));
  set(hidden, "Pub", false);
  set(hidden, "WebExe", std::string("<RUF>k8t"));
  prd.AppendRow(hidden);

  SysUpdateInfoServices services;
  services.expand = [](std::string_view text) {
    std::string out(text);
    if (out == "%Web%/zqt4") return std::string("https://w/zqt4");
    if (out == "%v%") return std::string("4000200");
    return out;
  };
  services.clickLink = [](std::int64_t n) {
    return n > 0 ? "https://c/" + std::to_string(n) : std::string();
  };
  EXPECT_EQ(SysUpdateInformation(prd, services),
            "\r\n[ZQT]\r\nMinInstall=400\r\nMinInstallMsg=Too old\r\nMinExe=4000215\r\nMinExeMsg=\r\n"
            "WebExe=https://w/zqt4\r\nWebExeSize=1000\r\nWebExeVer4=4000200\r\nWebInstall=https://c/3\r\n"
            "WebInstallIS=\r\nWebInstallBuild=402\r\nWebInstallSize=2048\r\n");
  // A copy for one product writes that product's block, published or not; a
  // WebExe holding a folder token stays as it is.
  const std::string one = SysUpdateInformation(prd, services, "k8t");
  EXPECT_TRUE(one.starts_with("\r\n[K8T]\r\n")) << one;
  EXPECT_NE(one.find("WebExe=<RUF>k8t\r\n"), std::string::npos);
  EXPECT_EQ(one.find("[ZQT]"), std::string::npos);
}

TEST(SystemFileTest, WrittenAndReadBackTableByTable) {
  SystemFileBody body;
  FillSample(body);
  SysFileHeader header;
  header.systemName = "Sample";
  header.build = 77;
  const fs::path file = test::TestHome() / "bin" / "ZQT.datz";
  fs::create_directories(file.parent_path());
  ASSERT_EQ(WriteSystemFile(file, TestKey(), header, body), "");

  SystemFileBody back;
  const SystemFileReadResult result = ReadSystemFile(file, TestKey(), back);
  ASSERT_TRUE(result.loaded) << result.error;
  EXPECT_TRUE(result.exists);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.header.systemName, "Sample");
  EXPECT_EQ(result.header.build, 77);
  EXPECT_EQ(result.header.version, 3);
  EXPECT_EQ(GetSysHRecord(back.h).guid, "{GUID-1}");
  EXPECT_EQ(GetSysHRecord(back.h).build, 77);
  EXPECT_EQ(GetSysPathRecord(back.path).ruf, "https://www.example.com/ruf");
  for (SystemTableId id : AllSystemTables()) {
    EXPECT_EQ(back.tables.Table(id).StoredRowCount(), body.tables.Table(id).StoredRowCount())
        << SystemTableName(id);
  }
  MemTable& prd = back.tables.Prd();
  prd.First();  // sorted by Name: Keeper, Zopal
  EXPECT_EQ(Text(prd, "AppCode"), "K8T");
  prd.Next();
  EXPECT_EQ(Text(prd, "AppCode"), " zqt ");
  EXPECT_TRUE(prd.FieldByName("Pub").AsBoolean());
  MemTable& bmp = back.tables.Bmp();
  ASSERT_TRUE(bmp.Locate("Ukey", MemValue{std::int64_t{1}}));
  EXPECT_EQ(bmp.FieldByName("Image").AsBlob(), (MemBlob{0x89, 'P', 'N', 'G', 0, 1, 2}));
  MemTable& kev = back.tables.Kev();
  ASSERT_TRUE(kev.Locate("Ukey", MemValue{std::int64_t{10}}));
  EXPECT_EQ(Text(kev, "sMemo"), "Line one\r\nLine two");

  std::array<std::uint8_t, kSysFileHeaderSize> raw{};
  EXPECT_TRUE(ReadSysHeader(file, raw));
  EXPECT_EQ(raw, result.rawHeader);
  EXPECT_FALSE(ReadSysHeader(file.parent_path() / "none.datz", raw));
}

TEST(SystemFileTest, TheBodyHasFiftySectionsInOrderWithTheThreeSectionContainer) {
  SystemFileBody body;
  FillSample(body);
  const std::string bytes = SystemFileBytes(TestKey(), {}, body);
  MemoryStream container(bytes);
  SectionHeader h;
  ASSERT_TRUE(ReadSectionHeader(container, h, false));
  EXPECT_EQ(h.id, 0);
  EXPECT_EQ(h.length, 4096);
  container.Seek(container.Position() + h.length);
  ASSERT_TRUE(ReadSectionHeader(container, h, false));
  EXPECT_EQ(h.id, 1);
  std::string plain;
  ASSERT_TRUE(UnpackBytes(container.ReadBytes(static_cast<std::size_t>(h.length)), plain,
                          CompressionMode::Normal, TestKey()));
  ASSERT_TRUE(ReadSectionHeader(container, h, false));
  EXPECT_EQ(h.id, 2);
  EXPECT_EQ(h.length, 0);
  EXPECT_EQ(container.Remaining(), 0);

  MemoryStream stream(plain);
  for (std::int32_t id = 1; id <= kSysBodyLastSection; ++id) {
    ASSERT_TRUE(ReadSectionHeader(stream, h, false)) << id;
    EXPECT_EQ(h.id, id);
    EXPECT_EQ(h.count, 0);
    if (id == 1) {
      EXPECT_EQ(h.length, 4096);
    } else if (id == 2) {
      EXPECT_EQ(h.length, 16384);
    } else if (id == 5 || id == 28 || id == 29 || id >= 32) {
      EXPECT_EQ(h.length, 0) << id;
    } else if (id == 3 || id == 16 || id == 30) {
      EXPECT_GT(h.length, 0) << id;
    }
    stream.Seek(stream.Position() + h.length);
  }
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_EQ(SystemSectionLabel(1), "H");
  EXPECT_EQ(SystemSectionLabel(2), "Path");
  EXPECT_EQ(SystemSectionLabel(5), "Spare");
  EXPECT_EQ(SystemSectionLabel(13), "cpi");
  EXPECT_EQ(SystemSectionLabel(31), "Sys");
  EXPECT_EQ(SystemSectionLabel(40), "40");
}

TEST(SystemFileTest, AWrongPassphraseIsNotLoadedAndLeavesTheTablesEmpty) {
  SystemFileBody body;
  FillSample(body);
  const std::string bytes = SystemFileBytes(TestKey(), {}, body);
  PackKey other = TestKey();
  other.passphrase = "another";
  SystemFileBody back;
  FillSample(back);  // what was held before goes
  const SystemFileReadResult result = ReadSystemFileBytes(bytes, other, back);
  EXPECT_TRUE(result.exists);
  EXPECT_FALSE(result.loaded);
  EXPECT_NE(result.error.find("another passphrase"), std::string::npos) << result.error;
  for (SystemTableId id : AllSystemTables()) EXPECT_EQ(back.tables.Table(id).StoredRowCount(), 0u);
  EXPECT_EQ(GetSysHRecord(back.h).build, 0);
}

TEST(SystemFileTest, ATruncatedFileIsNeverLoaded) {
  SystemFileBody body;
  FillSample(body);
  const std::string bytes = SystemFileBytes(TestKey(), {}, body);
  // Every cut before the empty third section damages the header, the body
  // section or the packed body itself.
  const std::size_t lastCut = bytes.size() - SectionHeader::kSize;
  for (std::size_t cut :
       {std::size_t{0}, std::size_t{10}, std::size_t{32}, std::size_t{4000}, std::size_t{4128},
        std::size_t{4160}, std::size_t{4200}, bytes.size() / 2, lastCut - 1}) {
    SystemFileBody back;
    const SystemFileReadResult result = ReadSystemFileBytes(bytes.substr(0, cut), TestKey(), back);
    EXPECT_FALSE(result.loaded) << "cut at " << cut;
    EXPECT_FALSE(result.error.empty()) << "cut at " << cut;
    EXPECT_EQ(back.tables.Prd().StoredRowCount(), 0u) << "cut at " << cut;
  }
}

TEST(SystemFileTest, ABodySectionLengthPastTheEndStopsTheReadAndKeepsTheTablesBefore) {
  SystemFileBody body;
  FillSample(body);
  MemoryStream plain;
  WriteSystemBody(plain, body);
  std::string bytes = plain.Data();
  // Walk to section 16 (Csp) and give it a length beyond the body.
  std::size_t at = 0;
  for (std::int32_t id = 1; id < 16; ++id) {
    std::int32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 8, 4);
    at += SectionHeader::kSize + static_cast<std::size_t>(length);
  }
  const std::int32_t huge = 0x7FFFFFF0;
  std::memcpy(bytes.data() + at + 8, &huge, 4);
  MemoryStream damaged(bytes);
  SystemFileBody back;
  const std::string error = ReadSystemBody(damaged, back);
  EXPECT_NE(error.find("section 16 (Csp) runs past the end"), std::string::npos) << error;
  EXPECT_EQ(back.tables.Prd().StoredRowCount(), 2u);
  EXPECT_EQ(back.tables.Csp().StoredRowCount(), 0u);
  EXPECT_EQ(back.tables.Bmp().StoredRowCount(), 0u);

  // A negative length is damage as well, and so is the container's own body length.
  std::int32_t negative = -5;
  std::memcpy(bytes.data() + at + 8, &negative, 4);
  MemoryStream again(bytes);
  SystemFileBody back2;
  EXPECT_FALSE(ReadSystemBody(again, back2).empty());

  std::string file = SystemFileBytes(TestKey(), {}, body);
  std::memcpy(file.data() + SectionHeader::kSize + kSysFileHeaderSize + 8, &huge, 4);
  SystemFileBody back3;
  const SystemFileReadResult result = ReadSystemFileBytes(file, TestKey(), back3);
  EXPECT_FALSE(result.loaded);
  EXPECT_NE(result.error.find("no data"), std::string::npos) << result.error;
}

TEST(SystemFileTest, ABodyThatEndsEarlyKeepsTheTablesReadBefore) {
  SystemFileBody body;
  FillSample(body);
  MemoryStream plain;
  WriteSystemBody(plain, body);
  // Cut inside the Bmp section: everything before it is read.
  std::string bytes = plain.Data();
  std::size_t at = 0;
  for (std::int32_t id = 1; id < 30; ++id) {
    std::int32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 8, 4);
    at += SectionHeader::kSize + static_cast<std::size_t>(length);
  }
  MemoryStream cut(bytes.substr(0, at + SectionHeader::kSize + 3));
  SystemFileBody back;
  EXPECT_FALSE(ReadSystemBody(cut, back).empty());
  EXPECT_EQ(back.tables.Prd().StoredRowCount(), 2u);
  EXPECT_EQ(back.tables.Csp().StoredRowCount(), 2u);
  EXPECT_EQ(back.tables.Bmp().StoredRowCount(), 0u);
}

TEST(SystemFileTest, SectionFiveAndSectionTwentyFiveBothLoadBuilds) {
  const std::string builds =
      SystemStream(SystemTableId::Bld, {{{"BuildNo", std::int64_t{7}}, {"Menu", std::string("spare")}},
                                        {{"BuildNo", std::int64_t{8}}, {"Menu", std::string("spare")}}});
  const std::string later = SystemStream(SystemTableId::Bld, {{{"BuildNo", std::int64_t{9}}}});
  {
    MemoryStream stream(BodyOf({{5, builds}}));
    SystemFileBody back;
    EXPECT_EQ(ReadSystemBody(stream, back), "");
    MemTable& bld = back.tables.Table(SystemTableId::Bld);
    EXPECT_EQ(bld.StoredRowCount(), 2u);  // an empty section 25 keeps section 5's rows
    bld.First();
    EXPECT_EQ(bld.FieldByName("BuildNo").AsInteger(), 8);  // newest first
  }
  {
    MemoryStream stream(BodyOf({{5, builds}, {25, later}}));
    SystemFileBody back;
    EXPECT_EQ(ReadSystemBody(stream, back), "");
    EXPECT_EQ(back.tables.Table(SystemTableId::Bld).StoredRowCount(), 1u);
  }
}

TEST(SystemFileTest, UnknownStreamFieldsAreSkippedAndMissingOnesStayUnset) {
  MemoryStream stream(
      BodyOf({{16, TextTableStream({"Token", "Unheard", "ChildPath"}, {{"BIN", "x", "bin"}})}}));
  SystemFileBody back;
  EXPECT_EQ(ReadSystemBody(stream, back), "");
  MemTable& csp = back.tables.Csp();
  ASSERT_EQ(csp.RecordCount(), 1);
  EXPECT_EQ(Text(csp, "Token"), "BIN");
  EXPECT_EQ(Text(csp, "ChildPath"), "bin");
  EXPECT_TRUE(csp.FieldByName("iMaster").IsNull());
  EXPECT_EQ(csp.FindField("Unheard"), nullptr);
}

TEST(SystemFileTest, OptionalSectionsAreSkippedByLengthWithoutTheirBits) {
  const std::string files = SystemStream(
      SystemTableId::Fil, {{{"Filename", std::string("a.txt")}}, {{"Filename", std::string("b.txt")}}});
  const std::string builds = SystemStream(SystemTableId::Bld, {{{"BuildNo", std::int64_t{3}}}});
  const std::string cpi = SystemStream(SystemTableId::Cpi, {{{"Year", std::int64_t{2024}}}});
  const std::string notices = SystemStream(SystemTableId::Tod, {{{"Caption", std::string("Hello")}}});
  const std::string versions = SystemStream(SystemTableId::Sdv, {{{"Version", std::int64_t{4}}}});
  const std::string body = BodyOf({{13, cpi}, {24, files}, {25, builds}, {26, notices}, {27, versions}});
  struct Case {
    std::uint16_t options;
    std::size_t cpi, fil, tod, sdv;
  };
  for (const Case c :
       {Case{kSysGlobalLoadOptions, 1, 2, 1, 1}, Case{0, 0, 0, 0, 0}, Case{kSysLoadCpi, 1, 0, 0, 0},
        Case{kSysLoadNotices, 1, 0, 1, 1}, Case{kSysLoadFil, 0, 2, 0, 0}}) {
    MemoryStream stream(body);
    SystemFileBody back;
    EXPECT_EQ(ReadSystemBody(stream, back, c.options), "") << c.options;
    EXPECT_EQ(back.tables.Table(SystemTableId::Cpi).StoredRowCount(), c.cpi) << c.options;
    EXPECT_EQ(back.tables.Table(SystemTableId::Fil).StoredRowCount(), c.fil) << c.options;
    EXPECT_EQ(back.tables.Table(SystemTableId::Tod).StoredRowCount(), c.tod) << c.options;
    EXPECT_EQ(back.tables.Table(SystemTableId::Sdv).StoredRowCount(), c.sdv) << c.options;
    EXPECT_EQ(back.tables.Table(SystemTableId::Bld).StoredRowCount(), 1u) << c.options;
  }
}

TEST(SystemFileTest, DatRowsAreConvertedFieldByFieldAndProductListTakesItsStreamsFields) {
  const std::string dat =
      TextTableStream({"Ukey", "Menu", "Default Rate", "Extra"}, {{"7", "Cash", "4.35", "x"}});
  const std::string prl = TextTableStream({"Code", "Title"}, {{"ZQT", "Zopal"}});
  MemoryStream stream(BodyOf({{8, dat}, {17, prl}}));
  SystemFileBody back;
  EXPECT_EQ(ReadSystemBody(stream, back), "");
  MemTable& datTable = back.tables.Table(SystemTableId::Dat);
  ASSERT_EQ(datTable.RecordCount(), 1);
  EXPECT_EQ(datTable.FieldByName("Ukey").Value(), MemValue{std::int64_t{7}});
  EXPECT_EQ(datTable.FieldByName("Default Rate").AsFloat(), 4.35);
  EXPECT_EQ(datTable.FindField("Extra"), nullptr);
  MemTable& prlTable = back.tables.Table(SystemTableId::Prl);
  ASSERT_NE(prlTable.FindField("Title"), nullptr);
  EXPECT_EQ(Text(prlTable, "Title"), "Zopal");
}

TEST(SystemFileTest, ASectionOutOfPlaceIsDamage) {
  MemoryStream stream;
  WriteSectionHeader(stream, 1, 0);
  WriteSectionHeader(stream, 3, 0);  // section 2 is missing
  stream.Seek(0);
  SystemFileBody back;
  const std::string error = ReadSystemBody(stream, back);
  EXPECT_NE(error.find("section 2 is out of place"), std::string::npos) << error;
}

TEST(SystemFileTest, OneProductsCopyKeepsThatProductsRows) {
  SystemFileBody body;
  FillSample(body);
  SystemWriteOptions options;
  options.options = kSysLoadOneProduct;
  options.appCodes = "k8t";
  MemoryStream plain;
  WriteSystemBody(plain, body, options);
  plain.Seek(0);
  SystemFileBody back;
  ASSERT_EQ(ReadSystemBody(plain, back), "");
  MemTable& prd = back.tables.Prd();
  ASSERT_EQ(prd.RecordCount(), 1);
  EXPECT_EQ(Text(prd, "AppCode"), "K8T");
  ASSERT_EQ(back.tables.Csp().RecordCount(), 1);
  EXPECT_EQ(Text(back.tables.Csp(), "Token"), "KEEP");
  EXPECT_EQ(back.tables.Bmp().RecordCount(), 2);  // no app codes, or K8T's
  EXPECT_EQ(back.tables.Kev().RecordCount(), 2);
  MemTable& pkg = back.tables.Table(SystemTableId::Pkg);
  ASSERT_EQ(pkg.RecordCount(), 1);
  EXPECT_EQ(pkg.FieldByName("Ukey").AsInteger(), 12);
  MemTable& bld = back.tables.Table(SystemTableId::Bld);
  ASSERT_EQ(bld.RecordCount(), 1);  // only the build of package 12
  EXPECT_EQ(bld.FieldByName("BuildNo").AsInteger(), 1200);

  options.appCodes = "ZQT";
  MemoryStream zqt;
  WriteSystemBody(zqt, body, options);
  zqt.Seek(0);
  SystemFileBody backZqt;
  ASSERT_EQ(ReadSystemBody(zqt, backZqt), "");
  EXPECT_EQ(backZqt.tables.Prd().RecordCount(), 1);  // " zqt " matches once trimmed and upper-cased
  EXPECT_EQ(backZqt.tables.Bmp().RecordCount(), 1);
  EXPECT_EQ(backZqt.tables.Kev().RecordCount(), 1);
}

// A temporary working folder for one test.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

TEST(SystemFileTest, AFileInTheWorkingFolderIsNotRead) {
  SystemFileBody body;
  FillSample(body);
  const fs::path work = test::TestHome() / "work";
  WorkingFolder here(work);
  ASSERT_EQ(WriteSystemFile(work / "ZQT.datz", TestKey(), {}, body), "");
  SystemFileBody back;
  const SystemFileReadResult result = ReadSystemFile("ZQT.datz", TestKey(), back);
  EXPECT_FALSE(result.loaded);
  EXPECT_FALSE(result.exists);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(back.tables.Prd().StoredRowCount(), 0u);
  std::array<std::uint8_t, kSysFileHeaderSize> raw{};
  EXPECT_FALSE(ReadSysHeader("ZQT.datz", raw));
  // A download folder that is not known yet gives a bare name: never looked up.
  EXPECT_EQ(ChooseSystemFile("", "ZQT.datz", ""), fs::path());
  EXPECT_EQ(ChooseSystemFile("", "ZQT.datz", work / "ZQT.datz"), work / "ZQT.datz");
}

TEST(SystemFileTest, AMissingFileIsNoErrorAndNotLoaded) {
  SystemFileBody back;
  const SystemFileReadResult result = ReadSystemFile(test::TestHome() / "none.datz", TestKey(), back);
  EXPECT_FALSE(result.exists);
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.error, "");
}

TEST(ChooseSystemFileTest, TheLaterFileWinsAndTheInitialOneOnATie) {
  const fs::path folder = test::TestHome() / "choose";
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "dl");
  const fs::path initial = folder / "bin" / "ZQT.datz";
  const fs::path downloaded = folder / "dl" / "ZQT.datz";
  ASSERT_TRUE(WriteFileAtomic(initial, "i"));
  ASSERT_TRUE(WriteFileAtomic(downloaded, "d"));
  const auto stamp = fs::last_write_time(initial);
  fs::last_write_time(downloaded, stamp);
  EXPECT_EQ(ChooseSystemFile(initial, downloaded, initial), initial);
  fs::last_write_time(downloaded, stamp + std::chrono::seconds(5));
  EXPECT_EQ(ChooseSystemFile(initial, downloaded, initial), downloaded);
  fs::last_write_time(downloaded, stamp - std::chrono::seconds(5));
  EXPECT_EQ(ChooseSystemFile(initial, downloaded, initial), initial);
  EXPECT_EQ(ChooseSystemFile(folder / "none", downloaded, initial), downloaded);
  EXPECT_EQ(ChooseSystemFile(folder / "none", folder / "none2", initial), initial);
  EXPECT_EQ(ChooseSystemFile(folder / "none", folder / "none2", folder / "none3"), fs::path());
}

TEST(SystemFileKeyTest, TakesThePassphraseAndCheckFromTheKeyFile) {
  KeyFile keys;
  std::string missing;
  EXPECT_FALSE(SystemFileKey(keys, &missing).has_value());
  EXPECT_EQ(missing, "SystemPassphrase");
  keys.Set(keys::kSystemPassphrase, "secret");
  EXPECT_FALSE(SystemFileKey(keys, &missing).has_value());
  EXPECT_EQ(missing, "CipherCheck");
  keys.Set(keys::kCipherCheck, "not hex");
  EXPECT_FALSE(SystemFileKey(keys).has_value());
  keys.Set(keys::kCipherCheck, "0x1A2B3C4D");
  const std::optional<PackKey> key = SystemFileKey(keys);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->passphrase, "secret");
  EXPECT_EQ(key->check, 0x1A2B3C4Du);
}

TEST(NormKeyTest, TrimsAndUpperCases) {
  EXPECT_EQ(NormKey("  zqt "), "ZQT");
  EXPECT_EQ(NormAppCode("k8t"), "K8T");
  EXPECT_EQ(NormKey(""), "");
}

}  // namespace
}  // namespace zqt
