#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GlobalsTestSupport.h"
#include "app/globals/DeveloperLinkTests.h"
#include "common/packed/PackedFile.h"
#include "common/table/MemTable.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

TAppGlobals DocsUnderHome() {
  const std::string help = (test::TestHome() / "help").string();
  fs::create_directories(help);
  TAppGlobals g;
  g.ExamplesDoc = help + "/k7q.chm";
  g.Manual1ADoc = help + "/manual1a.pdf";
  g.HlpFileName = help + "/zopalau.hlp";
  g.ChmFileName = help + "/zopalau.chm";
  return g;
}

void Touch(const std::string& file) { std::ofstream(file) << "x"; }

TEST(TestDocLinksTest, AllDocumentsPresent) {
  const TAppGlobals g = DocsUnderHome();
  for (const std::string* f : {&g.ExamplesDoc, &g.Manual1ADoc, &g.HlpFileName, &g.ChmFileName}) Touch(*f);
  auto desktop = test::InstallRecordingDesktop();
  EXPECT_EQ(MissingDocsReport(g), "");
  test::Boxes().Expect(MsgDlgType::Information, "All links are working.");
  TestDocLinks(g);
  EXPECT_TRUE(desktop->clipboard.empty());
}

TEST(TestDocLinksTest, MissingDocumentsAreListedInOrder) {
  const TAppGlobals g = DocsUnderHome();
  Touch(g.Manual1ADoc);
  Touch(g.ChmFileName);
  const std::string expected = "ExamplesDoc does not exist:\r\n" + g.ExamplesDoc +
                               "\r\n\r\nHlpFileName does not exist:\r\n" + g.HlpFileName;
  EXPECT_EQ(MissingDocsReport(g), expected);
  auto desktop = test::InstallRecordingDesktop();
  test::Boxes().Expect(MsgDlgType::Error, expected + "\r\n\r\nMessage copied to Clipboard.");
  TestDocLinks(g);
  ASSERT_EQ(desktop->clipboard.size(), 1u);
  EXPECT_EQ(desktop->clipboard[0], expected);
}

TEST(TestWebLinksTest, OpensTheDocumentLinksAndListsThem) {
  MemTable table;
  table.AddField("sKey", FieldKind::String, 64);
  table.AddField("link", FieldKind::String, 255);
  table.Open();
  table.AppendRow(
      {{}, std::string("K7TExamplesDocLink"), std::string("https://brenmor.example.com/Ex.html")});
  table.AppendRow({{}, std::string("K7TManual1ALink"), std::string("file:///etc/passwd")});
  const fs::path file = test::TestHome() / "links.memz";
  ASSERT_EQ(SaveMemDataToPacked(table, file), "");
  TAppGlobals g;
  g.Links.Create(file);

  auto desktop = test::InstallRecordingDesktop();
  const std::string list = "https://brenmor.example.com/Ex.html\r\nfile:///etc/passwd\r\n\r\n";
  test::Boxes().Expect(MsgDlgType::Information,
                       "Required Links:\r\n\r\n" + list + "\r\nMessage copied to Clipboard.");
  TestWebLinks(g);
  // Only the web address is opened; the file link and the missing licence link are not.
  ASSERT_EQ(desktop->links.size(), 1u);
  EXPECT_EQ(desktop->links[0], "https://brenmor.example.com/Ex.html");
  ASSERT_EQ(desktop->clipboard.size(), 1u);
  EXPECT_EQ(desktop->clipboard[0], list);
}

}  // namespace
}  // namespace zqt
