#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/ui/datamodules/LocCtrls.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::CaseName;

const char* const kSampleSkin =
    "/* zqt-skin: sample */\n"
    "QPushButton { color: #102030; }\n"
    "QLabel { color: \"#203040\"; } /* a } inside a comment */\n";

std::string Fixture(const std::string& name) { return (test::TestHome() / name).string(); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(WriteFileAtomic(path, bytes));
}

class LocCtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override { before_ = qApp->styleSheet(); }
  void TearDown() override { qApp->setStyleSheet(before_); }
  QString before_;
};

TEST_F(LocCtrlsTest, CreatingItSkinsTheApplicationWithTheStoredSkin) {
  EXPECT_EQ(LocCtrls(), nullptr);
  {
    Tloctrls loc;
    EXPECT_EQ(LocCtrls(), &loc);
    EXPECT_EQ(qApp->styleSheet(), Tloctrls::StoredSkin());
    EXPECT_TRUE(loc.SkinFile().empty());
    EXPECT_EQ(loc.acK7HelpContextFromTAction()->text().toStdString(), "&Help");
    EXPECT_EQ(loc.acShowK7HelpMenu()->text().toStdString(), "&Help");
  }
  EXPECT_EQ(LocCtrls(), nullptr);
}

TEST_F(LocCtrlsTest, LoadedSkinBecomesTheApplicationsStyleSheet) {
  Tloctrls loc;
  const std::string file = Fixture("Sample.ini");
  WriteBytes(file, kSampleSkin);
  ASSERT_TRUE(loc.LoadSkin(file)) << loc.LastError();
  EXPECT_EQ(qApp->styleSheet().toStdString(), kSampleSkin);
  EXPECT_EQ(loc.SkinFile(), file);
  loc.UseStoredSkin();
  EXPECT_EQ(qApp->styleSheet(), Tloctrls::StoredSkin());
}

TEST_F(LocCtrlsTest, CompressedSkinLoadsWhateverItsExtension) {
  Tloctrls loc;
  for (const char* name : {"Packed.skn", "Packed.ini"}) {
    const std::string file = Fixture(name);
    ASSERT_EQ(WriteSkinFile(file, QString::fromUtf8(kSampleSkin), true), "");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_EQ(bytes.rfind(kSkinPackedMark, 0), 0u) << name;
    EXPECT_EQ(bytes.find("QPushButton"), std::string::npos) << name << " holds the sheet packed";
    loc.UseStoredSkin();
    ASSERT_TRUE(loc.LoadSkin(file)) << name << ": " << loc.LastError();
    EXPECT_EQ(qApp->styleSheet().toStdString(), kSampleSkin) << name;
  }
}

TEST_F(LocCtrlsTest, ByteOrderMarkBeforeTheSkinIsSkipped) {
  Tloctrls loc;
  const std::string file = Fixture("Marked.ini");
  WriteBytes(file, std::string("\xEF\xBB\xBF") + kSampleSkin);
  ASSERT_TRUE(loc.LoadSkin(file)) << loc.LastError();
  EXPECT_EQ(qApp->styleSheet().toStdString(), kSampleSkin);
}

struct BadSkinCase {
  const char* name;
  const char* file;   // under the test home; empty: no file is written
  std::string bytes;  // written unless `file` is to stay missing
  bool write;
};
void PrintTo(const BadSkinCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.file, c.write); }

class BadSkinTest : public LocCtrlsTest, public ::testing::WithParamInterface<BadSkinCase> {};

TEST_P(BadSkinTest, LeavesTheCurrentSkinAndSaysSo) {
  const BadSkinCase& c = GetParam();
  Tloctrls loc;
  const std::string good = Fixture("Good.ini");
  WriteBytes(good, kSampleSkin);
  ASSERT_TRUE(loc.LoadSkin(good));
  const std::string file = Fixture(c.file);
  if (c.write) WriteBytes(file, c.bytes);
  EXPECT_FALSE(loc.LoadSkin(file));
  EXPECT_FALSE(loc.LastError().empty());
  EXPECT_EQ(qApp->styleSheet().toStdString(), kSampleSkin);
  EXPECT_EQ(loc.SkinFile(), good);
}

std::string Packed(const std::string& tail) { return std::string(kSkinPackedMark) + tail; }

INSTANTIATE_TEST_SUITE_P(
    Files, BadSkinTest,
    ::testing::Values(
        BadSkinCase{"missing", "Nowhere.skn", "", false}, BadSkinCase{"folder", "", "", false},
        BadSkinCase{"empty", "Empty.skn", "", true},
        BadSkinCase{"foreign style sheet", "Foreign.skn", "QPushButton { color: red; }\n", true},
        BadSkinCase{"binary garbage", "Garbage.skn", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true},
        BadSkinCase{"not UTF-8", "Latin.ini", "/* zqt-skin: caf\xe9 */\nQLabel { }\n", true},
        BadSkinCase{"unbalanced braces", "Open.ini", "/* zqt-skin: x */\nQLabel { color: red;\n", true},
        BadSkinCase{"stray closing brace", "Close.ini", "/* zqt-skin: x */\nQLabel { } }\n", true},
        BadSkinCase{"unclosed comment", "Comment.ini", "/* zqt-skin: x */\nQLabel { } /* open\n", true},
        BadSkinCase{"damaged packed", "Damaged.skn", Packed("\xff\xfe\xfd\xfc not deflate"), true},
        BadSkinCase{"too large", "Huge.ini", "/* zqt-skin: big */\n" + std::string(kMaxSkinFileBytes, ' '),
                    true}),
    [](const auto& row) { return CaseName(row.param.name); });

TEST_F(LocCtrlsTest, PackedTextThatIsNoSkinIsRefused) {
  Tloctrls loc;
  const std::string file = Fixture("Foreign.skn");
  ASSERT_EQ(WriteSkinFile(file, QStringLiteral("QLabel { color: red; }"), true), "");
  const QString current = qApp->styleSheet();
  EXPECT_FALSE(loc.LoadSkin(file));
  EXPECT_EQ(qApp->styleSheet(), current);
}

struct NamedSkinCase {
  const char* name;
  const char* stored;
  bool loads;
};
void PrintTo(const NamedSkinCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.stored, c.loads); }

class NamedSkinTest : public LocCtrlsTest, public ::testing::WithParamInterface<NamedSkinCase> {};

TEST_P(NamedSkinTest, IsLookedForInTheSkinsFolderByItsFileName) {
  const NamedSkinCase& c = GetParam();
  const std::filesystem::path folder = test::TestHome() / "bin" / "rsc" / "skins";
  std::filesystem::create_directories(folder);
  WriteBytes((folder / "Sample.skn").string(), kSampleSkin);
  WriteBytes((test::TestHome() / "Outside.skn").string(), kSampleSkin);
  Tloctrls loc(nullptr, folder.string());
  EXPECT_EQ(loc.LoadNamedSkin(c.stored), c.loads);
  if (c.loads) {
    EXPECT_EQ(loc.SkinFile(), (folder / "Sample.skn").string());
    EXPECT_EQ(qApp->styleSheet().toStdString(), kSampleSkin);
  } else {
    EXPECT_TRUE(loc.SkinFile().empty());
    EXPECT_EQ(qApp->styleSheet(), Tloctrls::StoredSkin());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedSkinTest,
    ::testing::Values(NamedSkinCase{"bare name", "Sample.skn", true},
                      NamedSkinCase{"windows path", "C:\\Program Files\\Zopal\\Bin\\Rsc\\Skins\\Sample.skn",
                                    true},
                      NamedSkinCase{"other folder", "/somewhere/else/Sample.skn", true},
                      NamedSkinCase{"climbing out", "../../Outside.skn", false},
                      NamedSkinCase{"not in the folder", "Missing.skn", false},
                      NamedSkinCase{"empty", "", false}, NamedSkinCase{"folder only", "skins/", false}),
    [](const auto& row) { return CaseName(row.param.name); });

struct SheetCase {
  const char* name;
  const char* sheet;
  const char* error;  // empty when the text is a skin
};
void PrintTo(const SheetCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.sheet, c.error); }

class CheckSkinTextTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(CheckSkinTextTest, JudgesTheText) {
  const SheetCase& c = GetParam();
  EXPECT_EQ(CheckSkinText(QString::fromUtf8(c.sheet)), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CheckSkinTextTest,
    ::testing::Values(SheetCase{"skin", "/* zqt-skin */ QLabel { color: red; }", ""},
                      SheetCase{"brace in quotes", "/* zqt-skin */ QLabel { qproperty-text: \"}\"; }", ""},
                      SheetCase{"brace in comment", "/* zqt-skin */ QLabel { /* } */ }", ""},
                      SheetCase{"no mark", "QLabel { }", "The file is not a skin of this program."},
                      SheetCase{"mark later", " /* zqt-skin */", "The file is not a skin of this program."},
                      SheetCase{"open quote", "/* zqt-skin */ QLabel { color: \"red; }",
                                "A quoted text of the skin is not closed."},
                      SheetCase{"open brace", "/* zqt-skin */ QLabel {",
                                "The braces of the skin do not match."}),
    [](const auto& row) { return CaseName(row.param.name); });

TEST(SkinPartsTest, NamesTheControlKindsASheetDoesNotStyle) {
  EXPECT_EQ(MissingSkinParts(QStringLiteral("QPushButton{} QLabel{} QFrame{} QScrollBar:vertical{} "
                                            "QScrollBar:horizontal{} QToolButton{} QToolBar{}")),
            std::vector<std::string>{});
  EXPECT_EQ(
      MissingSkinParts(QStringLiteral("QPushButtonX{} /* QLabel{} */ QToolBar, QFrame {} QScrollBar{}")),
      (std::vector<std::string>{"button", "stdlabel", "vscrollbar", "hscrollbar", "resizebutton"}));
}

class ShippedSkinTest : public LocCtrlsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedSkinTest, LoadsAndStylesEveryControlKind) {
  const std::string path = std::string(ZQT_SOURCE_DIR) + "/resources/skins/" + GetParam();
  Tloctrls loc;
  ASSERT_TRUE(loc.LoadSkin(path)) << loc.LastError();
  EXPECT_EQ(qApp->styleSheet(), loc.SkinSheet());
  EXPECT_EQ(MissingSkinParts(loc.SkinSheet()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkinTest,
                         ::testing::Values(kDefaultSkinName, "Midnight_V4.skn", "Slate_V4.ini"),
                         [](const auto& row) { return CaseName(row.param); });

TEST(StoredSkinTest, IsASkinThatStylesEveryControlKind) {
  EXPECT_EQ(CheckSkinText(Tloctrls::StoredSkin()), "");
  EXPECT_EQ(MissingSkinParts(Tloctrls::StoredSkin()), std::vector<std::string>{});
}

TEST(SkinsFolderTest, LiesUnderTheProgramsFolder) {
  EXPECT_EQ(SkinsFolder("/opt/zqt/bin"), "/opt/zqt/bin/rsc/skins");
  EXPECT_EQ(SkinsFolder("/opt/zqt/bin/"), "/opt/zqt/bin/rsc/skins");
  const std::string own = SkinsFolder();
  EXPECT_EQ(own.substr(own.size() - 10), "/rsc/skins");
}

TEST_F(LocCtrlsTest, GoingAwayGivesBackTheStyleSheetItFound) {
  qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
  {
    Tloctrls loc;
    EXPECT_EQ(qApp->styleSheet(), Tloctrls::StoredSkin());
  }
  EXPECT_EQ(qApp->styleSheet().toStdString(), "QLabel { color: red; }");
}

TEST_F(LocCtrlsTest, HintsShowTheirAtSignsAsLineBreaks) {
  Tloctrls loc;
  QWidget widget;
  widget.setToolTip(QStringLiteral("Start date@of the calculation"));
  widget.show();
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&widget, &help);
  EXPECT_EQ(QToolTip::text().toStdString(), "Start date\nof the calculation");
  QToolTip::hideText();
}

TEST(HintLinesTest, AtSignSeparatesLines) {
  EXPECT_EQ(HintLines(QStringLiteral("First@Second@")).toStdString(), "First\nSecond\n");
  EXPECT_EQ(HintLines(QStringLiteral("Plain")).toStdString(), "Plain");
}

}  // namespace
}  // namespace zqt
