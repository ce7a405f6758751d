#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/sysfile/SourcePicture.h"
#include "app/sysfile/SystemFileSource.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string Text(const MemTable& table, std::string_view field) {
  return table.FieldByName(field).AsString();
}

TEST(SystemFileSourceTest, ReadsTheFileBlockAndTheTables) {
  const std::string source =
      "# a comment\r\n"
      "[file]\r\n"
      "SystemName = Family data\r\n"
      "Build=12\n"
      "Guid={G}\n"
      "WebFolder=https://w\n"
      "UpdateIni=u.ini\n"
      "LUF=/l\n"
      "RUF=https://r\n"
      "\n"
      "[Prd]\n"
      "Name|AppCode|UKey|Pub|InstallDate\n"
      "Zopal \\| more|ZQT|1|True|2026-11-30 09:30\n"
      "[Kev]\n"
      "sKey|sMemo|Ukey\n"
      "agreement|one\\ntwo \\\\ three|10\n"
      "empty||11\n";
  SysFileHeader header;
  SystemFileBody body;
  ASSERT_EQ(ParseSystemFileSource(source, test::TestHome(), header, body), "");
  EXPECT_EQ(header.systemName, "Family data");
  EXPECT_EQ(header.build, 12);
  const SysHRecord h = GetSysHRecord(body.h);
  EXPECT_EQ(h.build, 12);
  EXPECT_EQ(h.guid, "{G}");
  EXPECT_EQ(h.webFolder, "https://w");
  EXPECT_EQ(h.updateIniName, "u.ini");
  EXPECT_EQ(GetSysPathRecord(body.path).luf, "/l");
  EXPECT_EQ(GetSysPathRecord(body.path).ruf, "https://r");

  MemTable& prd = body.tables.Prd();
  ASSERT_EQ(prd.RecordCount(), 1);
  EXPECT_EQ(Text(prd, "Name"), "Zopal | more");
  EXPECT_EQ(prd.FieldByName("UKey").Value(), MemValue{std::int64_t{1}});
  EXPECT_TRUE(prd.FieldByName("Pub").AsBoolean());
  // 30 November 2026 is day 46356; 09:30 is 0.395833...
  EXPECT_DOUBLE_EQ(prd.FieldByName("InstallDate").AsDateTime(), 46356 + 9.5 / 24);

  MemTable& kev = body.tables.Kev();
  ASSERT_TRUE(kev.Locate("Ukey", MemValue{std::int64_t{10}}));
  EXPECT_EQ(Text(kev, "sMemo"), "one\r\ntwo \\ three");
  ASSERT_TRUE(kev.Locate("Ukey", MemValue{std::int64_t{11}}));
  EXPECT_TRUE(kev.FieldByName("sMemo").IsNull());
}

struct BadSource {
  const char* label;
  const char* text;
  const char* error;
};

std::string BadSourceName(const testing::TestParamInfo<BadSource>& info) { return info.param.label; }

class SystemFileSourceErrorTest : public testing::TestWithParam<BadSource> {};

const BadSource kBadSources[] = {
    {"UnknownTable", "[Frm]\nA\n", "line 1: no system table is named Frm"},
    {"UnknownField", "[Prd]\nAppCode|Nope\n", "line 2: table Prd has no stored field Nope"},
    {"CalculatedField", "[Prd]\nMenu\n", "line 2: table Prd has no stored field Menu"},
    {"TooFewValues", "[Prd]\nAppCode|UKey\nZQT\n", "line 3: 1 values for 2 fields"},
    {"NotANumber", "[Prd]\nUKey\none\n", "line 3:"},
    {"BadDate", "[Prd]\nInstallDate\n2026-13-01\n", "line 3: InstallDate: 2026-13-01 is no date"},
    {"BadBuild", "[file]\nBuild=x\n", "line 2: Build is no whole number"},
    {"UnknownFileKey", "[file]\nColour=blue\n", "line 2: unknown [file] key Colour"},
    {"RowOutsideBlock", "ZQT|1\n", "line 1: a line outside any block"},
    {"BadPicture", "[Bmp]\nUkey|Image\n1|@picture:0x10:FFFFFF:000000\n", "line 3: no picture can be made"},
    {"FileOutsideTheFolder", "[Bmp]\nUkey|Image\n1|@file:../secret.png\n",
     "line 3: cannot read @file:../secret.png"},
    {"MissingFile", "[Bmp]\nUkey|Image\n1|@file:none.png\n", "line 3: cannot read @file:none.png"},
};

TEST_P(SystemFileSourceErrorTest, NamesTheLine) {
  SysFileHeader header;
  SystemFileBody body;
  const std::string error = ParseSystemFileSource(GetParam().text, test::TestHome(), header, body);
  EXPECT_TRUE(error.starts_with(GetParam().error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Errors, SystemFileSourceErrorTest, testing::ValuesIn(kBadSources), BadSourceName);

TEST(SystemFileSourceTest, FileValuesComeFromBesideTheSource) {
  const fs::path folder = test::TestHome() / "src";
  fs::create_directories(folder / "pics");
  ASSERT_TRUE(WriteFileAtomic(folder / "pics" / "a.png", std::string("\x89PNG\0x", 6)));
  ASSERT_TRUE(WriteFileAtomic(folder / "agreement.txt", "Terms\r\n"));
  SysFileHeader header;
  SystemFileBody body;
  ASSERT_EQ(ParseSystemFileSource("[Bmp]\nUkey|Image\n1|@file:pics/a.png\n2|@picture:3x2:FF0000:0000FF\n"
                                  "[Kev]\nUkey|sMemo\n1|@file:agreement.txt\n",
                                  folder, header, body),
            "");
  MemTable& bmp = body.tables.Bmp();
  ASSERT_TRUE(bmp.Locate("Ukey", MemValue{std::int64_t{1}}));
  EXPECT_EQ(bmp.FieldByName("Image").AsBlob(), (MemBlob{0x89, 'P', 'N', 'G', 0, 'x'}));
  ASSERT_TRUE(bmp.Locate("Ukey", MemValue{std::int64_t{2}}));
  EXPECT_EQ(bmp.FieldByName("Image").AsBlob(), *MakeSourcePicture("@picture:3x2:FF0000:0000FF"));
  EXPECT_EQ(Text(body.tables.Kev(), "sMemo"), "Terms\r\n");
}

TEST(SourcePictureTest, MakesAPngOfTheGivenSize) {
  const auto png = MakeSourcePicture("@picture:300x20:1F4E79:9DC3E6");
  ASSERT_TRUE(png.has_value());
  ASSERT_GT(png->size(), 33u);
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
  EXPECT_EQ(std::string(png->begin() + 12, png->begin() + 16), "IHDR");
  EXPECT_EQ((*png)[16 + 2] * 256 + (*png)[16 + 3], 300);  // width, big-endian
  EXPECT_EQ((*png)[20 + 3], 20);                          // height
  EXPECT_EQ(std::string(png->end() - 8, png->end() - 4), "IEND");
}

TEST(SourcePictureTest, RefusesDescriptionsItCannotMake) {
  for (const char* text :
       {"picture:1x1:000000:000000", "@picture:1x1:000000", "@picture:0x1:000000:000000",
        "@picture:1x3000:000000:000000", "@picture:1x1:00000G:000000", "@picture:1x1:0000:000000",
        "@picture:ax1:000000:000000", "@picture:1-1:000000:000000"}) {
    EXPECT_FALSE(MakeSourcePicture(text).has_value()) << text;
  }
  EXPECT_TRUE(MakeSourcePicture("@picture:1x1:000000:FFFFFF").has_value());
}

}  // namespace
}  // namespace zqt
