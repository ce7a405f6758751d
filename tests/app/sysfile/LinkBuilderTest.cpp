#include <gtest/gtest.h>

#include "app/sysfile/LinkBuilder.h"
#include "app/sysfile/SystemTables.h"
#include "common/system/KeyFile.h"
#include "common/table/MemTable.h"

namespace zqt {
namespace {

ClickLinkSettings Settings() {
  ClickLinkSettings s;
  s.secret = "s3cret";
  s.addressTemplate = "https://links.test/click?id=#attributes.id#&zpw=#zpw#&again=#attributes.id#";
  return s;
}

// Digests computed outside the program:
//   printf '42s3cret' | md5sum        -> ab35787319fcffb0ce02b404ba6e7eda
//   printf '7\xe9t\xe9' | md5sum      -> 81ed361613225a6e6fe51da21d1d4c39  ("é" as its Windows-1252 byte)
TEST(ClickLinkSignatureTest, IsTheDigestOfTheNumberAndTheSecret) {
  EXPECT_EQ(ClickLinkSignature(42, "s3cret"), "AB35787319FCFFB0CE02B404BA6E7EDA");
  EXPECT_EQ(ClickLinkSignature(7, "\xC3\xA9t\xC3\xA9"), "81ED361613225A6E6FE51DA21D1D4C39");
}

TEST(ExternalClickLinkTest, FillsEveryPlaceholderOfTheTemplate) {
  EXPECT_EQ(ExternalClickLink(42, Settings()),
            "https://links.test/click?id=42&zpw=AB35787319FCFFB0CE02B404BA6E7EDA&again=42");
  EXPECT_EQ(ExternalClickLink(0, Settings()), "");
  EXPECT_EQ(ExternalClickLink(-3, Settings()), "");
  ClickLinkSettings noSecret = Settings();
  noSecret.secret.clear();
  EXPECT_EQ(ExternalClickLink(42, noSecret), "");
}

TEST(ClickLinkSettingsTest, ComeFromTheKeyFileAndSayWhatIsMissing) {
  KeyFile keys;
  ClickLinkSettings none = ClickLinkSettingsFrom(keys);
  EXPECT_FALSE(none.Configured());
  EXPECT_NE(none.notConfigured.find("LinkSecret"), std::string::npos) << none.notConfigured;
  keys.Set(keys::kLinkSecret, "s3cret");
  ClickLinkSettings noTemplate = ClickLinkSettingsFrom(keys);
  EXPECT_NE(noTemplate.notConfigured.find("ClickLinkTemplate"), std::string::npos)
      << noTemplate.notConfigured;
  keys.Set(kClickLinkTemplateKey, "https://links.test/?#attributes.id#/#zpw#");
  ClickLinkSettings all = ClickLinkSettingsFrom(keys);
  EXPECT_TRUE(all.Configured());
  EXPECT_EQ(all.notConfigured, "");
  EXPECT_EQ(ExternalClickLink(42, all), "https://links.test/?42/AB35787319FCFFB0CE02B404BA6E7EDA");
}

class ClickLinkTables : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineSystemTable(SystemTableId::Clk, clk);
    clk.Open();
    DefineSystemTable(SystemTableId::Lnk, lnk);
    lnk.Open();
    // id, Active, iLink, Url, Menu
    AddClk(5, 0, "https://own.test/five", "Five");
    AddClk(6, 9, "https://own.test/six", "Six");
    AddClk(7, 99, "", "Seven");
    AddClk(0, 0, "https://own.test/zero", "Zero");
    lnk.AppendRow({MemValue{}, std::string("Nine"), std::int64_t{9}, std::int64_t{1},
                   std::string("https://lnk.test/9")});
    clk.Refresh();
    lnk.Refresh();
  }
  void AddClk(std::int64_t id, std::int64_t link, const std::string& url, const std::string& menu) {
    clk.AppendRow({MemValue{}, id, true, link, url, menu});
  }
  MemTable clk;
  MemTable lnk;
};

TEST_F(ClickLinkTables, InternalLinksComeFromTheRowOrTheLinkItNames) {
  EXPECT_EQ(ClickLink(clk, lnk, 5, true, Settings()), "https://own.test/five");
  EXPECT_EQ(ClickLink(clk, lnk, 6, true, Settings()), "https://lnk.test/9");
  EXPECT_EQ(ClickLink(clk, lnk, 7, true, Settings()), "") << "a link row that does not exist";
  EXPECT_EQ(ClickLink(clk, lnk, 8, true, Settings()), "") << "no click-link row";
  EXPECT_EQ(ClickLink(clk, lnk, 6, false, Settings()), ExternalClickLink(6, Settings()));
  MemTable small;
  small.AddField("id", FieldKind::Integer);
  small.Open();
  EXPECT_EQ(ClickLink(small, lnk, 6, false, Settings()), "") << "not the click-link table";
}

TEST_F(ClickLinkTables, RefreshFillsBothLinksOfEveryRowAndKeepsTheTableReadOnly) {
  ASSERT_TRUE(clk.ReadOnly());
  clk.Locate("id", MemValue{std::int64_t{6}});
  RefreshClickLinks(clk, lnk, Settings(), true);
  EXPECT_TRUE(clk.ReadOnly());
  EXPECT_EQ(clk.FieldByName("id").AsInteger(), 6) << "the position is kept";
  ASSERT_TRUE(clk.Locate("id", MemValue{std::int64_t{5}}));
  EXPECT_EQ(clk.FieldByName("IntClickLink").AsString(), "https://own.test/five");
  EXPECT_EQ(clk.FieldByName("ExtClickLink").AsString(), ExternalClickLink(5, Settings()));
  ASSERT_TRUE(clk.Locate("id", MemValue{std::int64_t{0}}));
  EXPECT_EQ(clk.FieldByName("IntClickLink").AsString(), "https://own.test/zero");
  EXPECT_EQ(clk.FieldByName("ExtClickLink").AsString(), "");
}

TEST_F(ClickLinkTables, ProductDownloadLinksAreTheSignedLinksOfTheirNumbers) {
  MemTable prd;
  DefineSystemTable(SystemTableId::Prd, prd);
  prd.Open();
  prd.Append();
  prd.FieldByName("Name").SetAsString("A");
  prd.FieldByName("iUrlDownloadLnk").SetAsInteger(5);
  prd.FieldByName("iUrlDownloadLnkIS").SetAsInteger(0);
  prd.Post();
  prd.Append();
  prd.FieldByName("Name").SetAsString("B");
  prd.FieldByName("iUrlDownloadLnk").SetAsInteger(6);
  prd.FieldByName("iUrlDownloadLnkIS").SetAsInteger(7);
  prd.Post();
  RefreshProductDownloadLinks(prd, clk, lnk, Settings(), true);
  prd.First();
  EXPECT_EQ(prd.FieldByName("UrlDownloadClk").AsString(), ExternalClickLink(5, Settings()));
  EXPECT_EQ(prd.FieldByName("UrlDownloadClkIS").AsString(), "");
  prd.Next();
  EXPECT_EQ(prd.FieldByName("UrlDownloadClk").AsString(), ExternalClickLink(6, Settings()));
  EXPECT_EQ(prd.FieldByName("UrlDownloadClkIS").AsString(), ExternalClickLink(7, Settings()));
}

}  // namespace
}  // namespace zqt
