#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "common/links/VukLink.h"
#include "common/packed/PackedFile.h"
#include "common/table/MemTable.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

fs::path MakeLinksTool() {
  // The tools are built beside the program tree's root.
  return fs::path(ZQT_ROOT_DIR).parent_path() / "make_links";
}

// Runs the links tool over a source text; its exit code.
int RunMakeLinks(const fs::path& source, const fs::path& output) {
  const std::string command =
      "'" + MakeLinksTool().string() + "' '" + source.string() + "' '" + output.string() + "' 2>/dev/null";
  return std::system(command.c_str());
}

fs::path WriteText(const std::string& name, const std::string& text) {
  const fs::path file = test::TestHome() / name;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

fs::path LinksFromSource(const std::string& source) {
  const fs::path out = test::TestHome() / "links.memz";
  EXPECT_EQ(RunMakeLinks(WriteText("links.txt", source), out), 0);
  return out;
}

class VukLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(MakeLinksTool())) << "build make_links first"; }
};

TEST_F(VukLinkTest, LooksUpKeysWithoutCaseOrBlanks) {
  const fs::path file = LinksFromSource(
      "# comment\n"
      "\n"
      "K7TManual1ALink = https://brenmor.example.com/Docs/Manual1A.pdf?Lang=EN\n"
      "BRENMOR_HOME_PAGE=https://brenmor.example.com/\n");
  TVukLink links(file);
  EXPECT_FALSE(links.hasError()) << links.errorString();
  ASSERT_EQ(links.Entries().size(), 2u);
  EXPECT_EQ(links.Entries()[0].key, "k7tmanual1alink");
  // The address keeps its capitals: a path or query with capitals must still work.
  EXPECT_EQ(links.GetLink(" K7TManual1ALink "), "https://brenmor.example.com/Docs/Manual1A.pdf?Lang=EN");
  EXPECT_EQ(links.GetLink("k7tmanual1alink"), "https://brenmor.example.com/Docs/Manual1A.pdf?Lang=EN");
  EXPECT_EQ(links.GetLink(kLinkHomePage), "https://brenmor.example.com/");
  EXPECT_EQ(links.GetLink("K7TFAQWebPage"), "");
  EXPECT_EQ(links.GetLink(""), "");
}

TEST_F(VukLinkTest, TheFirstOfTwoEqualKeysWins) {
  TVukLink links(LinksFromSource("Key = https://one.example.com/\nKEY = https://two.example.com/\n"));
  ASSERT_EQ(links.Entries().size(), 2u);
  EXPECT_EQ(links.GetLink("key"), "https://one.example.com/");
}

TEST_F(VukLinkTest, LongLinksAreNotCut) {
  const std::string longLink = "https://brenmor.example.com/" + std::string(300, 'a');
  TVukLink links(LinksFromSource("long = " + longLink + "\n"));
  EXPECT_EQ(links.GetLink("LONG"), longLink);
}

TEST_F(VukLinkTest, RowsWithABlankKeyAreSkipped) {
  // The tool refuses blank keys, so the table is written directly.
  MemTable table;
  table.AddField("sKey", FieldKind::String, 64);
  table.AddField("link", FieldKind::String, 255);
  table.AddField("iOther", FieldKind::Integer);
  table.Open();
  table.AppendRow({{}, std::string("   "), std::string("https://blank.example.com/"), std::int64_t{1}});
  table.AppendRow({{}, std::string(" Kept "), std::string(" https://kept.example.com/ "), std::int64_t{2}});
  const fs::path file = test::TestHome() / "links.memz";
  ASSERT_EQ(SaveMemDataToPacked(table, file), "");

  TVukLink links(file);
  EXPECT_FALSE(links.hasError());
  ASSERT_EQ(links.Entries().size(), 1u);
  EXPECT_EQ(links.GetLink("kept"), "https://kept.example.com/");
  EXPECT_EQ(links.GetLink(""), "");
}

TEST_F(VukLinkTest, ATableWithoutKeyFieldIsTakenForDamage) {
  MemTable table;
  table.AddField("url", FieldKind::String, 255);
  table.Open();
  table.AppendRow({{}, std::string("https://x.example.com/")});
  const fs::path file = test::TestHome() / "links.memz";
  ASSERT_EQ(SaveMemDataToPacked(table, file), "");
  TVukLink links(file);
  EXPECT_TRUE(links.hasError());
  EXPECT_TRUE(links.Entries().empty());
}

TEST_F(VukLinkTest, AMissingFileGivesAnEmptyTableWithoutError) {
  TVukLink links(test::TestHome() / "none.memz");
  EXPECT_FALSE(links.hasError());
  EXPECT_TRUE(links.Entries().empty());
  EXPECT_EQ(links.GetLink(kLinkManual), "");
}

struct DamageCase {
  const char* name;
  int keepBytes;  // bytes of the good file kept; -1: replaced by garbage
};
void PrintTo(const DamageCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.keepBytes); }

class VukLinkDamageTest : public VukLinkTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(VukLinkDamageTest, ADamagedFileLeavesTheLinksEmpty) {
  std::string source;
  for (int i = 0; i < 40; ++i) {
    source += "key" + std::to_string(i) + " = https://e.example.com/" + std::to_string(i) + "\n";
  }
  const fs::path file = LinksFromSource(source);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  ASSERT_GT(bytes.size(), 20u);
  if (GetParam().keepBytes < 0) {
    bytes.assign(bytes.size(), '\x5A');
  } else {
    bytes.resize(static_cast<std::size_t>(GetParam().keepBytes) < bytes.size()
                     ? static_cast<std::size_t>(GetParam().keepBytes)
                     : bytes.size() / 2);
  }
  ASSERT_TRUE(WriteFileAtomic(file, bytes));

  TVukLink links;
  links.Create(file);
  EXPECT_TRUE(links.hasError());
  EXPECT_TRUE(links.Entries().empty());
  EXPECT_EQ(links.GetLink("key0"), "");
}

INSTANTIATE_TEST_SUITE_P(Damage, VukLinkDamageTest,
                         ::testing::Values(DamageCase{"Garbage", -1}, DamageCase{"CutToOneByte", 1},
                                           DamageCase{"CutToHalf", 1 << 30}),
                         test::TestNames());

TEST_F(VukLinkTest, CreateAgainReplacesTheEntries) {
  TVukLink links(LinksFromSource("a = https://a.example.com/\n"));
  EXPECT_EQ(links.GetLink("a"), "https://a.example.com/");
  links.Create(test::TestHome() / "none.memz");
  EXPECT_EQ(links.GetLink("a"), "");
}

TEST_F(VukLinkTest, TheShippedTableHasAnOpenableLinkForEveryKeyTheProgramUses) {
  const fs::path out = test::TestHome() / "shipped.memz";
  ASSERT_EQ(RunMakeLinks(fs::path(ZQT_SOURCE_DIR) / "resources/links/links.txt", out), 0);
  TVukLink links(out);
  for (const std::string_view key :
       {kLinkHomePage, kLinkFaqPage, kLinkManual, kLinkExamplesDoc, kLinkLicenceDoc}) {
    EXPECT_TRUE(IsOpenableLink(links.GetLink(key))) << key << ": " << links.GetLink(key);
  }
}

TEST_F(VukLinkTest, TheToolRefusesALineWithoutKey) {
  EXPECT_NE(RunMakeLinks(WriteText("bad.txt", "= https://x.example.com/\n"), test::TestHome() / "bad.memz"),
            0);
  EXPECT_NE(RunMakeLinks(WriteText("bad2.txt", "no equals sign\n"), test::TestHome() / "bad2.memz"), 0);
  EXPECT_FALSE(fs::exists(test::TestHome() / "bad.memz"));
}

// The table's texts are Windows-1252: a line holding a character outside it
// is refused with its line number instead of being stored with a '?'.
TEST_F(VukLinkTest, TheToolRefusesCharactersTheTableCannotHold) {
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {{"GreekInAddress", "omega = https://example.com/\xCE\xA9mega"},
                        {"CjkInKey", "\xE9\x93\xBE = https://example.com/"},
                        {"BadUtf8", "bad = https://example.com/\xFF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = test::TestHome() / "refused.memz";
    const fs::path errors = test::TestHome() / "errors.txt";
    const fs::path source =
        WriteText("refused.txt", "# links\nfine = https://example.com/caf\xC3\xA9\n" + c.line + "\n");
    const std::string command = "'" + MakeLinksTool().string() + "' '" + source.string() + "' '" +
                                out.string() + "' 2>'" + errors.string() + "'";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(out));
    std::string message;
    ASSERT_TRUE(ReadFileBytes(errors, message));
    EXPECT_NE(message.find("refused.txt:3:"), std::string::npos) << message;
  }
  // A character Windows-1252 holds is kept as it is.
  TVukLink links(
      LinksFromSource("cafe = https://example.com/caf\xC3\xA9?p=\xE2\x82\xAC"
                      "1\n"));
  EXPECT_EQ(links.GetLink("cafe"),
            "https://example.com/caf\xC3\xA9?p=\xE2\x82\xAC"
            "1");
}

struct OpenableCase {
  const char* name;
  const char* link;
  bool openable;
};
void PrintTo(const OpenableCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.link, c.openable); }

class IsOpenableLinkTest : public ::testing::TestWithParam<OpenableCase> {};

TEST_P(IsOpenableLinkTest, OnlyWebAndMailAddressesOpen) {
  EXPECT_EQ(IsOpenableLink(GetParam().link), GetParam().openable);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, IsOpenableLinkTest,
    ::testing::Values(
        OpenableCase{"Https", "https://brenmor.example.com/a", true},
        OpenableCase{"HttpUpperScheme", "HTTP://brenmor.example.com/", true},
        OpenableCase{"Mailto", "mailto:support@brenmor.example.com", true},
        OpenableCase{"EmptyMailto", "mailto:", false}, OpenableCase{"SchemeOnly", "https://", false},
        OpenableCase{"NoHost", "https:///etc/passwd", false},
        OpenableCase{"File", "file:///etc/passwd", false},
        OpenableCase{"Script", "javascript:alert(1)", false},
        OpenableCase{"Program", "/usr/bin/xterm", false}, OpenableCase{"Relative", "help/index.html", false},
        OpenableCase{"Empty", "", false}, OpenableCase{"LineBreak", "https://a.example.com/\r\nx", false},
        // The authority must hold a host (RFC 3986 3.2; RFC 7230 2.7.1: an http URI
        // with an empty host is invalid).
        OpenableCase{"UserWithoutHost", "https://x@", false},
        OpenableCase{"UserWithoutHostThenPath", "https://x@/path", false},
        OpenableCase{"UserAndHost", "https://jo:pw@brenmor.example.com/a", true},
        OpenableCase{"TwoAtSigns", "https://a@evil.example@brenmor.example.com/", false},
        OpenableCase{"PortOnly", "https://:8080/", false},
        OpenableCase{"HostAndPort", "https://brenmor.example.com:8443/a?b=c#d", true},
        OpenableCase{"EmptyPort", "http://brenmor.example.com:/", true},
        OpenableCase{"PortTooLarge", "https://brenmor.example.com:65536/", false},
        OpenableCase{"PortNotDigits", "https://brenmor.example.com:80a/", false},
        OpenableCase{"QueryWithoutHost", "https://?q=1", false},
        OpenableCase{"FragmentWithoutHost", "https://#top", false},
        OpenableCase{"Ipv4", "http://192.0.2.1/", true},
        OpenableCase{"Ipv6", "http://[2001:db8::1]:8080/", true},
        OpenableCase{"EmptyBrackets", "http://[]/", false},
        OpenableCase{"UnclosedBracket", "http://[2001:db8::1/", false},
        OpenableCase{"BlankInHost", "https://bad host.example.com/", false},
        OpenableCase{"BackslashInHost", "https://evil.example.com\\@brenmor.example.com/", false},
        OpenableCase{"BadPercent", "https://a%zz.example.com/", false},
        OpenableCase{"PercentInHost", "https://a%41.example.com/", true},
        OpenableCase{"InternationalHost",
                     "https://b\xC3\xBC"
                     "cher.example/",
                     true}),
    test::TestNames());

TEST(MakerNoticeLineTest, JoinsTheYears) {
  const std::string line = MakerNoticeLine(2000, 2026);
  EXPECT_NE(line.find("2000-2026"), std::string::npos) << line;
  EXPECT_EQ(line.rfind("\xC2\xA9 2000", 0), 0u) << line;
}

}  // namespace
}  // namespace zqt
