// The shipped system file as the tool makes it from resources/system, read
// back table by table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ShippedSystemFile.h"
#include "app/sysfile/SystemFile.h"
#include "common/shortcuts/TdmCsp.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

using test::RunSystemFileTool;

const char* const kSource = ZQT_SOURCE_DIR "/resources/system/system-data.txt";
const PackKey kKey{"tool-test-pass", test::kTestCipherCheck};

fs::path ShippedFile() { return test::TestHome() / "bin" / "ZQT.datz"; }

// The shipped file as the tool makes it, read back whole.
void ReadShippedFile(SystemFileBody& body, SystemFileReadResult& result) {
  const fs::path file = ShippedFile();
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(test::MakeShippedSystemFile(file, kKey.passphrase));
  result = ReadSystemFile(file, kKey, body);
  ASSERT_TRUE(result.loaded) << result.error;
}

std::string Text(const MemTable& table, std::string_view field) {
  return table.FieldByName(field).AsString();
}

class MakeSystemFileToolTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(test::SystemFileTool())) << "build make_system_file first"; }
};

TEST_F(MakeSystemFileToolTest, TheShippedFileReadsBackTableByTable) {
  SystemFileBody body;
  SystemFileReadResult result;
  ASSERT_NO_FATAL_FAILURE(ReadShippedFile(body, result));
  EXPECT_EQ(result.header.systemName, "Brenmor VUK system data");
  EXPECT_EQ(result.header.version, 3);
  EXPECT_EQ(result.header.build, 101);
  EXPECT_GT(result.header.written, 46000.0);
  EXPECT_NE(result.header.updateInfo.find("\r\n[ZQT]\r\nMinInstall=400\r\n"), std::string::npos);
  EXPECT_NE(result.header.updateInfo.find("MinExe=4000000\r\n"), std::string::npos);
  EXPECT_EQ(result.header.updateInfo.find("[K8T]"), std::string::npos);  // not published
  EXPECT_EQ(GetSysHRecord(body.h).build, 101);
  EXPECT_EQ(GetSysHRecord(body.h).updateIniName, "update.ini");
  EXPECT_EQ(GetSysPathRecord(body.path).ruf, "https://www.example.com/brenmor/files");

  MemTable& prd = body.tables.Prd();
  ASSERT_EQ(prd.RecordCount(), 2);
  ASSERT_TRUE(prd.Locate("AppCode", MemValue{std::string("ZQT")}));
  EXPECT_EQ(prd.FieldByName("UKey").AsInteger(), 1);
  EXPECT_EQ(Text(prd, "DatzCode"), "ZQT");
  EXPECT_EQ(Text(prd, "FormalName"), "Zopal");
  EXPECT_EQ(Text(prd, "slnkHome"), "home");
  EXPECT_EQ(prd.FieldByName("iPrimeLoc").AsInteger(), 14);
  EXPECT_EQ(prd.FieldByName("iSplashBg").AsInteger(), 1);

  MemTable& lnk = body.tables.Lnk();
  EXPECT_EQ(lnk.RecordCount(), 5);
  ASSERT_TRUE(lnk.Locate("sKey", MemValue{std::string("home")}));
  EXPECT_EQ(Text(lnk, "Link"), "https://www.example.com/brenmor");

  MemTable& csp = body.tables.Csp();
  EXPECT_EQ(csp.RecordCount(), 16);
  csp.First();
  EXPECT_EQ(Text(csp, "Token"), "APPDATA");  // sorted by token

  MemTable& kev = body.tables.Kev();
  ASSERT_TRUE(kev.Locate("Ukey", MemValue{prd.FieldByName("ilfNormal").AsInteger()}));
  EXPECT_NE(Text(kev, "sMemo").find("\r\n"), std::string::npos);

  MemTable& sys = body.tables.Sys();
  ASSERT_EQ(sys.RecordCount(), 1);
  MemTable& bmp = body.tables.Bmp();
  EXPECT_EQ(bmp.RecordCount(), 5);
  for (const char* field : {"iCSlice", "iOvla", "iAbout", "iWhiteout"}) {
    ASSERT_TRUE(bmp.Locate("Ukey", MemValue{sys.FieldByName(field).AsInteger()})) << field;
    const MemBlob image = bmp.FieldByName("Image").AsBlob();
    ASSERT_GT(image.size(), 8u) << field;
    EXPECT_EQ(image[1], 'P') << field;
  }
  EXPECT_EQ(body.tables.Table(SystemTableId::Clk).RecordCount(), 3);
  EXPECT_EQ(body.tables.Table(SystemTableId::Jur).RecordCount(), 4);
  EXPECT_EQ(body.tables.Table(SystemTableId::Bld).RecordCount(), 2);
  EXPECT_EQ(body.tables.Table(SystemTableId::Tip).RecordCount(), 2);

  // The same file with another passphrase is not loaded.
  SystemFileBody other;
  const SystemFileReadResult wrong = ReadSystemFile(ShippedFile(), PackKey{"wrong", kKey.check}, other);
  EXPECT_FALSE(wrong.loaded);
  EXPECT_EQ(other.tables.Prd().RecordCount(), 0);
}

// Folders of a made-up installation, so the paths are known.
class InstalledFolders : public ShortcutFolders {
 public:
  std::string ProgramFolder() const override { return "/p/Brenmor/VUK/ZQT4/Bin"; }
  std::string Folder(ShortcutBase base) const override {
    return base == ShortcutBase::UserVuk ? "/home/u/.config/Brenmor/VUK" : std::string();
  }
};

// The bracketed tokens of a text.
std::set<std::string> TokensOf(const std::string& text) {
  std::set<std::string> tokens;
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    tokens.insert(text.substr(open + 1, close - open - 1));
  }
  return tokens;
}

TEST_F(MakeSystemFileToolTest, EveryShortcutOfTheShippedProductsAndPackagesResolves) {
  SystemFileBody body;
  SystemFileReadResult result;
  ASSERT_NO_FATAL_FAILURE(ReadShippedFile(body, result));

  MemTable& prd = body.tables.Prd();
  TdmCsp resolver(&prd, TLoc::loAuz, "ZQT", &body.tables.Csp(), std::make_shared<InstalledFolders>());
  resolver.Reload();
  ASSERT_TRUE(resolver.Loaded());

  // The system file's own folders stand beside the shortcuts; the store
  // expands them separately.
  const std::set<std::string> systemFolders = {"LUF", "RUF"};
  int checked = 0;
  for (const auto& [table, masterField] :
       {std::pair{SystemTableId::Prd, "AppCode"}, std::pair{SystemTableId::Pkg, "Master"}}) {
    MemTable& rows = body.tables.Table(table);
    ASSERT_GT(rows.RecordCount(), 0);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string master = Text(rows, masterField);
      for (int field = 0; field < rows.FieldCount(); ++field) {
        const std::string value = rows.Field(field).AsString();
        if (TokensOf(value).empty()) continue;
        const std::string expanded = resolver.ExpandShortcuts(master, value, 10, false);
        for (const std::string& token : TokensOf(expanded))
          EXPECT_TRUE(systemFolders.contains(token))
              << master << " " << rows.Field(field).FieldName() << ": <" << token << "> in " << expanded;
        EXPECT_EQ(expanded.find('%'), std::string::npos) << expanded;
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 8);

  // The installation is three folders above the program's, as the family lays it out.
  EXPECT_EQ(resolver.ExpandShortcuts("ZQT", "<BIN>", 10, false), "/p/Brenmor/Def/Eng/Common/Bin");
  EXPECT_EQ(resolver.ExpandShortcuts("K8T", "<APPDATP>", 10, false),
            "/home/u/.config/Brenmor/VUK/K8T/Def/Packages");
  EXPECT_EQ(resolver.ExpandShortcuts("ZQT", "<PIN>", 10, false), "/p/Brenmor/DEF/Packages/Initial");
}

TEST_F(MakeSystemFileToolTest, WithoutAKeyFileTheBuildsRunSkipsAndADirectRunFails) {
  const fs::path folder = test::TestHome() / "nokeys";
  fs::create_directories(folder);
  const fs::path file = folder / "ZQT.datz";
  const std::string args = "\"" + std::string(kSource) + "\" \"" + file.string() + "\" --keys \"" +
                           (folder / "keys.ini").string() + "\"";
  EXPECT_EQ(RunSystemFileTool(args + " --skip-without-keys"), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(RunSystemFileTool(args), 1);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(WriteFileAtomic(folder / "keys.ini", "[Keys]\nCipherCheck=1\n"));
  EXPECT_EQ(RunSystemFileTool(args), 1);  // no passphrase
  EXPECT_EQ(RunSystemFileTool("\"" + (folder / "none.txt").string() + "\" \"" + file.string() + "\""), 1);
  EXPECT_EQ(RunSystemFileTool("onlyone"), 2);
}

}  // namespace
}  // namespace zqt
