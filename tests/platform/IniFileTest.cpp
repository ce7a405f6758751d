#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  std::string path = (zqt::test::TestHome() / "k8t.ini").string();
  void Put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Disk() {
    std::string s;
    ReadFileBytes(path, s);
    return s;
  }
};

const char* const kSample =
    "; settings of the calculator\r\n"
    "[Main]\r\n"
    "Principal = 1000 \r\n"
    "Name=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "junk line without equals\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "Key=value=with=equals\r\n"
    "[main]\r\n"
    "Late=hidden\r\n";

struct ReadCase {
  const char* name;
  const char* section;
  const char* key;
  const char* expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.section, c.key, c.expected);
}

class IniRead : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, FollowsTheProfileRules) {
  Put(kSample);
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "<default>"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(ReadCase{"blanks_trimmed", "Main", "Principal", "1000"},
                      ReadCase{"names_ignore_case", "MAIN", "principal", "1000"},
                      ReadCase{"double_quotes_stripped", "Main", "Name", "  quoted  "},
                      ReadCase{"single_quotes_stripped", "Main", "Single", "x"},
                      ReadCase{"mismatched_quotes_kept", "Main", "Mixed", "\"x'"},
                      ReadCase{"first_duplicate_wins", "Main", "DUP", "first"},
                      ReadCase{"section_name_trimmed", "Other", "Key", "value=with=equals"},
                      ReadCase{"second_section_of_same_name_unseen", "Main", "Late", "<default>"},
                      ReadCase{"missing_key", "Main", "Nope", "<default>"},
                      ReadCase{"missing_section", "Nope", "Principal", "<default>"},
                      ReadCase{"comment_is_no_key", "Main", "; settings of the calculator", "<default>"}),
    test::TestNames());

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "B", "d"), "d");
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(ini.SectionExists("A"));
}

struct IntCase {
  const char* text;
  int32_t expected;  // with default 99
};

void PrintTo(const IntCase& c, std::ostream* os) { test::PrintFields(os, c.text, c.expected); }

class IniReadInteger : public IniFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IniReadInteger, ReadsDecimalAndHexOrGivesTheDefault) {
  Put(std::string("[S]\nK=") + GetParam().text + "\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("S", "K", 99), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadInteger,
                         ::testing::Values(IntCase{"12", 12}, IntCase{" -5 ", -5}, IntCase{"+7", 7},
                                           IntCase{"$FF", 255}, IntCase{"$ff", 255}, IntCase{"0x10", 16},
                                           IntCase{"$FFFFFFFF", -1}, IntCase{"-$A", -10},
                                           IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", INT32_MIN}, IntCase{"2147483648", 99},
                                           IntCase{"$100000000", 99}, IntCase{"1.5", 99}, IntCase{"abc", 99},
                                           IntCase{"", 99}, IntCase{"12abc", 99}, IntCase{"\"7\"", 7}),
                         [](const auto& row) { return test::CaseName(row.param.text); });

struct BoolCase {
  const char* text;  // nullptr: key missing
  bool defaultValue;
  bool expected;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
  test::PrintFields(os, c.text, c.defaultValue, c.expected);
}

class IniReadBool : public IniFileTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(IniReadBool, IsAnIntegerOtherThanZero) {
  Put(GetParam().text ? std::string("[S]\nK=") + GetParam().text + "\n" : std::string("[S]\n"));
  IniFile ini(path);
  EXPECT_EQ(ini.ReadBool("S", "K", GetParam().defaultValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadBool,
                         ::testing::Values(BoolCase{"1", false, true}, BoolCase{"0", true, false},
                                           BoolCase{"2", false, true}, BoolCase{"-1", false, true},
                                           BoolCase{"True", false, false}, BoolCase{"True", true, true},
                                           BoolCase{nullptr, true, true}, BoolCase{nullptr, false, false}),
                         [](const auto& row) {
                           return test::CaseName(row.param.text, row.param.defaultValue);
                         });

TEST_F(IniFileTest, ListsSectionsKeysAndValues) {
  Put(kSample);
  IniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(ini.ReadSection("main"),
            (std::vector<std::string>{"Principal", "Name", "Single", "Mixed", "Dup"}));
  EXPECT_EQ(ini.ReadSectionValues("Other"), (std::vector<std::string>{"Key=value=with=equals"}));
  EXPECT_EQ(ini.ReadSectionValues("Main").at(1), "Name=  quoted  ");
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_FALSE(ini.SectionExists("Third"));
  EXPECT_TRUE(ini.ValueExists("Main", "single"));
  EXPECT_FALSE(ini.ValueExists("Main", "junk line without equals"));
}

TEST_F(IniFileTest, WritesKeepCommentsOrderAndUnknownLines) {
  Put("; head comment\n[A]\nx=1\n; inner comment\n\n[B]\ny=2\nstray text\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("a", "X", "10"));        // replaced in place, file's spelling kept
  ASSERT_TRUE(ini.WriteString("A", "z", "new"));       // after the section's last non-blank line
  ASSERT_TRUE(ini.WriteString("C", "k", " spaced "));  // new section at the end
  EXPECT_EQ(Disk(),
            "; head comment\n[A]\nx=10\n; inner comment\nz=new\n\n[B]\ny=2\nstray text\n\n[C]\nk= spaced \n");
  IniFile again(path);
  EXPECT_EQ(again.ReadString("C", "k", ""), "spaced");
  EXPECT_EQ(again.ReadInteger("A", "x", 0), 10);
}

TEST_F(IniFileTest, IntegersAndBooleansAreWrittenAsDecimalAndOneOrZero) {
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteInteger("S", "n", -42));
  ASSERT_TRUE(ini.WriteBool("S", "on", true));
  ASSERT_TRUE(ini.WriteBool("S", "off", false));
  EXPECT_EQ(Disk(), "[S]\nn=-42\non=1\noff=0\n");
}

struct RefusedCase {
  const char* name;
  std::string section;
  std::string key;
  std::string value;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.section, c.key, c.value);
}

class IniRefusedWrite : public IniFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(IniRefusedWrite, NeverBreaksTheLineStructure) {
  Put("[S]\nk=v\n");
  IniFile ini(path);
  EXPECT_FALSE(ini.WriteString(GetParam().section, GetParam().key, GetParam().value));
  EXPECT_FALSE(ini.errorString().empty());
  EXPECT_EQ(Disk(), "[S]\nk=v\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRefusedWrite,
                         ::testing::Values(RefusedCase{"value_newline", "S", "k", "a\n[Evil]\nx=1"},
                                           RefusedCase{"value_cr", "S", "k", "a\rb"},
                                           RefusedCase{"key_equals", "S", "a=b", "v"},
                                           RefusedCase{"key_bracket", "S", "[x", "v"},
                                           RefusedCase{"key_semicolon", "S", ";x", "v"},
                                           RefusedCase{"key_empty", "S", " ", "v"},
                                           RefusedCase{"section_bracket", "S]x", "k", "v"},
                                           RefusedCase{"section_empty", "", "k", "v"},
                                           RefusedCase{"key_newline", "S", "a\nb", "v"}),
                         test::TestNames());

TEST_F(IniFileTest, EraseSectionAndDeleteKeyRemoveEveryCopy) {
  Put("[MRU]\nCount=2\n1=a\n2=b\n[Keep]\nk=v\n[mru]\n3=c\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.DeleteKey("Keep", "K"));
  ASSERT_TRUE(ini.EraseSection("MRU"));
  EXPECT_EQ(Disk(), "[Keep]\n");
  EXPECT_FALSE(ini.SectionExists("mru"));
  EXPECT_TRUE(ini.DeleteKey("Nope", "x"));  // nothing to do is no failure
}

// Files written elsewhere may hold a CR of its own or a NUL byte. The reader
// ends a line at the CR and what a line says at the NUL, so every value and
// name it gives can be written back: the writer refuses line breaks and NULs.
struct ForeignBytesCase {
  const char* name;
  std::string content;
  std::string value;  // of S/K, before and after another key is written
};

void PrintTo(const ForeignBytesCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.content, c.value);
}

class IniForeignBytes : public IniFileTest, public ::testing::WithParamInterface<ForeignBytesCase> {};

TEST_P(IniForeignBytes, WhatIsReadCanBeWrittenBack) {
  Put(GetParam().content);
  IniFile ini(path);
  ASSERT_EQ(ini.ReadString("S", "K", "<default>"), GetParam().value);
  for (const std::string& section : ini.ReadSections()) {
    for (const std::string& line : ini.ReadSectionValues(section)) {
      const std::size_t eq = line.find('=');
      ASSERT_NE(eq, std::string::npos) << line;
      const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      EXPECT_TRUE(IniFile::CanHoldValue(key) && IniFile::CanHoldValue(value)) << line;
      EXPECT_TRUE(ini.WriteString(section, key, value)) << line << ": " << ini.errorString();
      EXPECT_EQ(IniFile(path).ReadString(section, key, "<default>"), value) << line;
    }
  }
  ASSERT_TRUE(ini.WriteString("S", "Other", "x"));
  IniFile again(path);
  EXPECT_EQ(again.ReadString("S", "K", "<default>"), GetParam().value);
  EXPECT_EQ(again.ReadString("S", "Other", ""), "x");
  ASSERT_TRUE(again.WriteString("T", "New", "y"));
  EXPECT_EQ(IniFile(path).ReadString("S", "K", "<default>"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniForeignBytes,
    ::testing::Values(ForeignBytesCase{"crlf_file", "[S]\r\nK=v\r\r\nJ=1\r\n", "v"},
                      ForeignBytesCase{"lf_file", "[S]\nK=v\r\r\nJ=1\n", "v"},
                      ForeignBytesCase{"two_crs", "[S]\r\nK=v\r\r\r\n", "v"},
                      ForeignBytesCase{"last_line_without_break", "[S]\nK=v\r\r", "v"},
                      ForeignBytesCase{"only_cr", "[S]\r\nK=\r\r\n", ""},
                      ForeignBytesCase{"cr_inside_value", "[S]\nK=v\rJ=1\n", "v"},
                      ForeignBytesCase{"cr_line_breaks", "[S]\rK=v\rJ=1\r", "v"},
                      ForeignBytesCase{"nul_inside_value", std::string("[S]\nK=v\0w\nJ=1\n", 14), "v"},
                      ForeignBytesCase{"nul_inside_key", std::string("[S]\nK=v\nJ\0x=1\n", 14), "v"},
                      ForeignBytesCase{"nul_in_section", std::string("[S]\nK=v\n[T\0]\nJ=1\n", 17), "v"},
                      ForeignBytesCase{"plain_crlf_line_break", "[S]\r\nK=v\r\n", "v"}),
    test::TestNames());

// Files made of the bytes that matter to the line structure, in every mix a
// fixed seed gives: whatever the reader hands out, the writer takes.
TEST_F(IniFileTest, EveryNameAndValueReadCanBeWrittenBack) {
  const std::string alphabet("[]=;\r\n\0 \"'aK", 13);
  std::mt19937 random(20240611u);
  for (int round = 0; round < 300; ++round) {
    std::string content;
    const int size = static_cast<int>(random() % 60);
    for (int i = 0; i < size; ++i) content += alphabet[random() % alphabet.size()];
    Put(content);
    IniFile ini(path);
    for (const std::string& section : ini.ReadSections()) {
      ASSERT_TRUE(IniFile::CanHoldValue(section)) << ::testing::PrintToString(content);
      for (const std::string& key : ini.ReadSection(section)) {
        const std::string value = ini.ReadString(section, key, "");
        ASSERT_TRUE(IniFile::CanHoldValue(key) && IniFile::CanHoldValue(value))
            << ::testing::PrintToString(content);
        // A section "[]" is read, but the writer makes no section without a name.
        if (section.empty()) continue;
        IniFile writer(path);
        EXPECT_TRUE(writer.WriteString(section, key, value))
            << ::testing::PrintToString(content) << ": " << writer.errorString();
        EXPECT_EQ(IniFile(path).ReadString(section, key, "<none>"), value)
            << ::testing::PrintToString(content);
      }
    }
  }
}

TEST_F(IniFileTest, BytesAfterANulStayInTheFile) {
  Put(std::string("[S]\nK=v\0tail\nJ=1\n", 17));
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "K", ""), "v");
  ASSERT_TRUE(ini.WriteString("S", "J", "2"));
  EXPECT_EQ(Disk(), std::string("[S]\nK=v\0tail\nJ=2\n", 17));
}

TEST_F(IniFileTest, AReplacedValueLosesTheOldCr) {
  Put("[S]\r\nK=v\rw\r\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("S", "K", "x"));
  EXPECT_EQ(Disk(), "[S]\nK=x\nw\n");
}

// A hundred thousand names: listing them one against all others would take
// seconds; the results must come out right and each name once.
TEST_F(IniFileTest, ManySectionsAndKeysAreListedOnceEach) {
  constexpr int kCount = 100000;
  std::string text = "[Keys]\n";
  for (int i = 0; i < kCount; ++i) text += "K" + std::to_string(i) + "=v\n";
  text += "k0=again\nK99999=again\n";
  for (int i = 0; i < kCount; ++i) text += "[S" + std::to_string(i) + "]\n";
  text += "[keys]\n[s5]\n";
  Put(text);
  IniFile ini(path);
  const std::vector<std::string> keys = ini.ReadSection("KEYS");
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(keys.front(), "K0");
  EXPECT_EQ(keys[12345], "K12345");
  EXPECT_EQ(keys.back(), "K99999");
  const std::vector<std::string> sections = ini.ReadSections();
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(kCount) + 1);
  EXPECT_EQ(sections.front(), "Keys");
  EXPECT_EQ(sections[1], "S0");
  EXPECT_EQ(sections.back(), "S99999");
}

TEST_F(IniFileTest, ManyCopiesOfASectionOrKeyAreRemovedInOnePass) {
  constexpr int kCount = 100000;
  std::string text = "[Keep]\nk=v\n[Dup]\n";
  for (int i = 0; i < kCount; ++i) text += "D=" + std::to_string(i) + "\n";
  text += "Other=1\n";
  for (int i = 0; i < kCount; ++i) text += "[mru]\n1=a\n";
  text += "[Tail]\nt=1\n";
  Put(text);
  IniFile ini(path);
  ASSERT_TRUE(ini.DeleteKey("dup", "d"));
  ASSERT_TRUE(ini.EraseSection("MRU"));
  EXPECT_EQ(Disk(), "[Keep]\nk=v\n[Dup]\nOther=1\n[Tail]\nt=1\n");
}

TEST_F(IniFileTest, AWriteThatFailsAnswersFalseAndTheFileStaysAsItWas) {
  Put("[S]\nk=old\n");
  IniFile ini(path);
  {
    ScopedAtomicFault fault([](AtomicStep step, const fs::path&) { return step == AtomicStep::Replace; });
    EXPECT_FALSE(ini.WriteString("S", "k", "new"));
    EXPECT_FALSE(ini.errorString().empty());
  }
  EXPECT_EQ(Disk(), "[S]\nk=old\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "old");  // memory does not claim the lost write
  EXPECT_TRUE(ini.WriteString("S", "k", "new"));
  EXPECT_TRUE(ini.errorString().empty());
}

TEST_F(IniFileTest, AMissingFolderIsAFailedWrite) {
  IniFile ini((zqt::test::TestHome() / "absent" / "x.ini").string());
  EXPECT_FALSE(ini.WriteString("S", "k", "v"));
  EXPECT_FALSE(fs::exists(zqt::test::TestHome() / "absent"));
}

TEST_F(IniFileTest, ReadsWindows1252AndRewritesAsUtf8) {
  Put("[S]\r\nName=Caf\xE9 \x80 5\r\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "Name", ""), "Caf\xC3\xA9 \xE2\x82\xAC 5");
  ASSERT_TRUE(ini.WriteString("S", "Other", "1"));
  EXPECT_EQ(Disk(), "[S]\nName=Caf\xC3\xA9 \xE2\x82\xAC 5\nOther=1\n");
}

TEST_F(IniFileTest, Utf8WithByteOrderMarkIsRead) {
  Put("\xEF\xBB\xBF[S]\nName=\xC3\xA9t\xC3\xA9\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("s", "name", ""), "\xC3\xA9t\xC3\xA9");
}

TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
  IniFile a(path);
  IniFile b(path);
  ASSERT_TRUE(a.WriteString("S", "one", "1"));
  EXPECT_EQ(b.ReadString("S", "one", ""), "1");
  ASSERT_TRUE(b.WriteString("S", "two", "2"));
  ASSERT_TRUE(a.WriteString("S", "three", "3"));  // must not drop b's key
  IniFile c(path);
  EXPECT_EQ(c.ReadSection("S"), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(IniFileTest, AnUpdateGathersWritesIntoOneReplace) {
  Put("[S]\nk=0\n");
  IniFile ini(path);
  ini.beginUpdate();
  ASSERT_TRUE(ini.WriteString("S", "k", "1"));
  ini.beginUpdate();
  ASSERT_TRUE(ini.WriteString("S", "j", "2"));
  EXPECT_TRUE(ini.endUpdate());
  EXPECT_EQ(ini.ReadString("S", "j", ""), "2");
  EXPECT_EQ(Disk(), "[S]\nk=0\n");
  EXPECT_TRUE(ini.endUpdate());
  EXPECT_EQ(Disk(), "[S]\nk=1\nj=2\n");
}

TEST_F(IniFileTest, AFailedGatheredUpdateAnswersFalse) {
  Put("[S]\nk=0\n");
  IniFile ini(path);
  ini.beginUpdate();
  ASSERT_TRUE(ini.WriteString("S", "k", "1"));
  ScopedAtomicFault fault([](AtomicStep step, const fs::path&) { return step == AtomicStep::Write; });
  EXPECT_FALSE(ini.endUpdate());
  EXPECT_EQ(Disk(), "[S]\nk=0\n");
}

}  // namespace
}  // namespace zqt
