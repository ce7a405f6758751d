#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/table/MemTable.h"
#include "common/ui/ControlTag.h"
#include "common/ui/DateField.h"
#include "common/ui/MyRed.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/DmcTokenHost.h"
#include "common/ui/datamodules/RichEditorDialogs.h"
#include "common/ui/datamodules/SharedPictures.h"
#include "common/ui/datamodules/WidgetComponents.h"
#include "platform/IniFile.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::CaseName;

// ---- actions ----

struct ActionCase {
  const char* name;
  const char* caption;
  int tag;
  const char* shortcut;  // portable text, empty for none
  bool visible;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.caption, c.tag, c.shortcut, c.visible);
}

class ActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTest, HasItsCaptionTagAndShortcut) {
  const ActionCase& c = GetParam();
  Tdmc dmc;
  QAction* action = dmc.Action(QString::fromLatin1(c.name));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text().toStdString(), c.caption);
  EXPECT_EQ(TagOf(action), c.tag);
  EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), c.shortcut);
  EXPECT_EQ(action->isVisible(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ActionTest,
    ::testing::Values(
        ActionCase{"acEditRtf", "Pop-up Editor", 1, "", true},
        ActionCase{"acBold", "Bold", 2, "Ctrl+B", true}, ActionCase{"acItalic", "Italic", 3, "Ctrl+I", true},
        ActionCase{"acUnderline", "Underline", 4, "Ctrl+U", true},
        ActionCase{"acStrikeout", "Strikeout", 5, "", false},
        ActionCase{"acParaLeft", "Paragraph Align Left", 6, "", true},
        ActionCase{"acParaRight", "Paragraph Align Right", 7, "", true},
        ActionCase{"acParaCentre", "Paragraph Align Centre", 8, "", true},
        ActionCase{"acParaWrap", "Paragraph Align Full", 9, "", false},
        ActionCase{"acNumbering", "Numbering", 10, "", false}, ActionCase{"acBullet", "Bullet", 11, "", true},
        ActionCase{"acHighlight", "Highlight Text", 12, "", false},
        ActionCase{"acFont", "Font...", 13, "", true},
        ActionCase{"acFindDlg", "Find Dialog Box", 14, "", true},
        ActionCase{"acReplaceDlg", "Replace Dialog Box", 15, "", true},
        ActionCase{"acSpell", "Spell Check...", 19, "", true}, ActionCase{"acTabs", "Tabs...", 0, "", true},
        ActionCase{"acWordFormat", "For&mat", 0, "", true}, ActionCase{"acAbout", "&About", 0, "", true},
        ActionCase{"acHomePage", "Brenmor Home Page", 0, "", true},
        ActionCase{"acHelpSearch", "&Topic Search", 0, "", true},
        ActionCase{"acHelpTOC", "Table of Contents", 0, "", true},
        ActionCase{"acManualA4", "Manual (A4 Portrait)", 1, "", true},
        ActionCase{"acManualA4Compact", "Compact Manual (A4 Landscape)", 2, "", true},
        ActionCase{"acManualLetter", "Manual (Letter 1 Page per Sheet)", 3, "", true},
        ActionCase{"acManualLetter2", "Manual (Letter 2 Pages per Sheet)", 4, "", true},
        ActionCase{"acHelp", "Help", 0, "F1", true}, ActionCase{"EditCopy1", "&Copy", 0, "Ctrl+C", true},
        ActionCase{"EditPaste1", "&Paste", 0, "Ctrl+V", true}),
    [](const auto& row) { return CaseName(row.param.name); });

TEST(DmcTest, IsReachableWhileItExists) {
  EXPECT_EQ(Dmc(), nullptr);
  {
    Tdmc dmc;
    EXPECT_EQ(Dmc(), &dmc);
  }
  EXPECT_EQ(Dmc(), nullptr);
}

TEST(DmcTest, HelpActionsSendTheirCommands) {
  Tdmc dmc;
  std::vector<std::pair<int, int>> sent;
  dmc.SetHelpCommandHandler([&sent](int command, int data) { sent.emplace_back(command, data); });
  dmc.Action(QStringLiteral("acHelpTOC"))->trigger();
  dmc.Action(QStringLiteral("acHelpSearch"))->trigger();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], std::make_pair(kHelpCommandContents, 0));
  EXPECT_EQ(sent[1], std::make_pair(kHelpCommandSearch, -2));
}

TEST(DmcTest, ReportMenuPicturesDifferFromTheNeutralTile) {
  Tdmc dmc;
  const QImage tile = dmc.Iml16().Pixmap(0).toImage();
  std::vector<QImage> seen;
  for (int index : {kImgPrinter, kImgPreview, kImgClipboard, kImgWebPage, kImgMail, kImgPrintSetup,
                    kImgSpreadsheet, kImgDocument, kImgRateFile, kImgRecentFile}) {
    const QPixmap pixmap = dmc.Iml16().Pixmap(index);
    ASSERT_FALSE(pixmap.isNull()) << index;
    EXPECT_EQ(pixmap.width(), 16) << index;
    const QImage image = pixmap.toImage();
    EXPECT_NE(image, tile) << index;
    for (const QImage& other : seen) EXPECT_NE(image, other) << index << " repeats a picture";
    seen.push_back(image);
  }
  EXPECT_TRUE(dmc.Iml16().Pixmap(dmc.Iml16().Count()).isNull());
  EXPECT_EQ(dmc.Iml32().Pixmap(kImgPrinter).width(), 32);
}

TEST(DmcTest, SettingsStoreWritesWhereTheWindowPointsIt) {
  Tdmc dmc;
  const std::string file = (test::TestHome() / "k8t.ini").string();
  dmc.SetIniFileName(file);
  ASSERT_TRUE(dmc.iniBrenmor().WriteString("Tip.FormState", "Left", "40"));
  EXPECT_EQ(IniFile(file).ReadString("Tip.FormState", "Left", ""), "40");
}

// ---- rich-text actions ----

class WordActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.setPlainText(QStringLiteral("Hello world\nSecond line"));
    Select(0, 5);
  }
  void Select(int from, int to) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
  }
  QTextCharFormat FormatAt(int position) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    return cursor.charFormat();
  }
  QAction* A(const char* name) { return dmc.Action(QString::fromLatin1(name)); }

  Tdmc dmc;
  QTextEdit editor;
};

TEST_F(WordActionTest, FormattingFollowsTheEditorsInFocus) {
  QTextEdit second;
  EXPECT_FALSE(A("acBold")->isEnabled());
  dmc.EnterWordControl(&editor);
  dmc.EnterWordControl(&second);
  dmc.ExitWordControl(&second);
  EXPECT_EQ(dmc.WordControlCount(), 1);
  for (const char* name : {"acWordFormat", "acBold", "acParaCentre", "acEditRtf", "acSpell", "acFont"})
    EXPECT_TRUE(A(name)->isEnabled()) << name;
  dmc.ExitWordControl(&editor);
  for (const char* name : {"acWordFormat", "acBold", "acParaCentre", "acEditRtf", "acSpell", "acFont"})
    EXPECT_FALSE(A(name)->isEnabled()) << name;
}

TEST_F(WordActionTest, BoldIsSetOnAPlainSelectionAndClearedOnABoldOne) {
  dmc.EnterWordControl(&editor);
  // A stale check mark must not decide: the marks are read from the text first.
  A("acBold")->setChecked(true);
  A("acBold")->trigger();
  EXPECT_EQ(FormatAt(3).fontWeight(), QFont::Bold);
  EXPECT_NE(FormatAt(8).fontWeight(), QFont::Bold) << "outside the selection";
  EXPECT_TRUE(A("acBold")->isChecked());
  A("acBold")->trigger();
  EXPECT_NE(FormatAt(3).fontWeight(), QFont::Bold);
  EXPECT_FALSE(A("acBold")->isChecked());
}

struct StyleCase {
  const char* action;
  bool (*on)(const QTextCharFormat&);
};
void PrintTo(const StyleCase& c, std::ostream* os) { test::PrintFields(os, c.action); }

class WordStyleTest : public WordActionTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(WordStyleTest, TogglesOnTheSelection) {
  const StyleCase& c = GetParam();
  dmc.EnterWordControl(&editor);
  A(c.action)->trigger();
  EXPECT_TRUE(c.on(FormatAt(3)));
  EXPECT_FALSE(c.on(FormatAt(8)));
  A(c.action)->trigger();
  EXPECT_FALSE(c.on(FormatAt(3)));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WordStyleTest,
    ::testing::Values(StyleCase{"acBold",
                                [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
                      StyleCase{"acItalic", [](const QTextCharFormat& f) { return f.fontItalic(); }},
                      StyleCase{"acUnderline", [](const QTextCharFormat& f) { return f.fontUnderline(); }}),
    [](const auto& row) { return CaseName(row.param.action); });

TEST_F(WordActionTest, AlignmentActionsAlignTheParagraphAndCheckTheirMark) {
  dmc.EnterWordControl(&editor);
  A("acParaCentre")->trigger();
  EXPECT_EQ(editor.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  EXPECT_NE(editor.document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter)
      << "the second paragraph keeps its alignment";
  EXPECT_TRUE(A("acParaCentre")->isChecked());
  EXPECT_FALSE(A("acParaLeft")->isChecked());
  A("acParaRight")->trigger();
  EXPECT_TRUE(A("acParaRight")->isChecked());
  EXPECT_FALSE(A("acParaCentre")->isChecked());
  A("acParaLeft")->trigger();
  EXPECT_TRUE(A("acParaLeft")->isChecked());
  EXPECT_FALSE(A("acParaRight")->isChecked());
}

TEST_F(WordActionTest, BulletTurnsOnAndOff) {
  dmc.EnterWordControl(&editor);
  A("acBullet")->trigger();
  EXPECT_NE(editor.textCursor().currentList(), nullptr);
  EXPECT_TRUE(A("acBullet")->isChecked());
  A("acBullet")->trigger();
  EXPECT_EQ(editor.textCursor().currentList(), nullptr);
  EXPECT_FALSE(A("acBullet")->isChecked());
}

TEST_F(WordActionTest, StrikeoutGoesOnTheEditorsFont) {
  dmc.EnterWordControl(&editor);
  A("acStrikeout")->trigger();
  EXPECT_TRUE(editor.font().strikeOut());
}

TEST_F(WordActionTest, NothingHappensWithoutAnEditorInFocus) {
  const QString before = editor.toHtml();
  dmc.EnterWordControl(&editor);
  dmc.ExitWordControl(&editor);
  for (const char* name : {"acBold", "acItalic", "acParaCentre", "acBullet", "acStrikeout"}) {
    A(name)->setEnabled(true);
    A(name)->trigger();
  }
  EXPECT_EQ(editor.toHtml(), before);
  EXPECT_FALSE(editor.font().strikeOut());
}

TEST_F(WordActionTest, PopupActionOpensTheEditorInFocus) {
  std::vector<QTextEdit*> opened;
  dmc.SetPopupEditorOpener([&opened](QTextEdit& e) { opened.push_back(&e); });
  dmc.EnterWordControl(&editor);
  A("acEditRtf")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], &editor);
}

TEST_F(WordActionTest, PopupEditorWritesTheTextBackOnOk) {
  editor.setProperty("popupCaption", QString::fromLatin1(kPopupEditorCaption));
  std::unique_ptr<QDialog> popup(MakePopupEditor(editor));
  EXPECT_EQ(popup->windowTitle().toStdString(), kPopupEditorCaption);
  auto* text = popup->findChild<QTextEdit*>(QStringLiteral("popupText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(), editor.toPlainText());
  text->setPlainText(QStringLiteral("Changed"));
  EXPECT_EQ(editor.toPlainText().toStdString(), "Hello world\nSecond line") << "not before OK";
  popup->accept();
  EXPECT_EQ(editor.toPlainText().toStdString(), "Changed");
}

struct PopupCloseCase {
  const char* name;
  bool noConfirmation;
  ModalResult answer;  // mrNone: no box is expected
  bool writtenBack;
  bool closes;
};
void PrintTo(const PopupCloseCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.noConfirmation, c.answer, c.writtenBack, c.closes);
}

class PopupCloseTest : public WordActionTest, public ::testing::WithParamInterface<PopupCloseCase> {};

TEST_P(PopupCloseTest, ClosingWithoutOkAsksOnlyWhenConfirmationIsWanted) {
  const PopupCloseCase& c = GetParam();
  editor.setProperty("popupNoConfirmation", c.noConfirmation);
  if (c.answer != mrNone) test::Boxes().Expect(MsgDlgType::Confirmation, "Save the changes", c.answer);
  std::unique_ptr<QDialog> popup(MakePopupEditor(editor));
  popup->show();
  // As typed: the change marks the text modified.
  QTextCursor typing(popup->findChild<QTextEdit*>(QStringLiteral("popupText"))->document());
  typing.insertText(QStringLiteral("Changed "));
  popup->reject();
  EXPECT_EQ(editor.toPlainText().startsWith(QStringLiteral("Changed Hello")), c.writtenBack);
  EXPECT_EQ(popup->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Answers, PopupCloseTest,
                         ::testing::Values(PopupCloseCase{"no confirmation", true, mrNone, false, true},
                                           PopupCloseCase{"confirmed yes", false, mrYes, true, true},
                                           PopupCloseCase{"confirmed no", false, mrNo, false, true},
                                           PopupCloseCase{"confirmed cancel", false, mrCancel, false, false}),
                         [](const auto& row) { return CaseName(row.param.name); });

TEST_F(WordActionTest, ReplaceAllReplacesEveryOccurrence) {
  editor.setPlainText(QStringLiteral("aa a aaa"));
  EXPECT_EQ(ReplaceAllInEditor(editor, QStringLiteral("a"), QStringLiteral("ba")), 6);
  EXPECT_EQ(editor.toPlainText().toStdString(), "baba ba bababa");
  EXPECT_TRUE(FindInEditor(editor, QStringLiteral("ba b")));
  EXPECT_EQ(editor.textCursor().selectedText().toStdString(), "ba b");
  EXPECT_FALSE(FindInEditor(editor, QStringLiteral("zz")));
}

// ---- re-sort ----

TEST(DmcResortTest, KeepsTheCurrentRecord) {
  Tdmc dmc;
  MemTable table("taWords");
  MemFieldDef name;
  name.name = "Name";
  name.kind = FieldKind::String;
  name.size = 20;
  table.AddField(name);
  table.Open();
  for (const char* word : {"pear", "apple", "fig", "kiwi", "banana"}) {
    table.Append();
    table.FieldByName("Name").SetAsString(word);
    table.Post();
  }
  table.SetSortedField("Name");
  ASSERT_TRUE(table.Locate("Name", MemValue(std::string("kiwi"))));
  dmc.ResortKeepingPosition(table);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "kiwi");
  EXPECT_EQ(table.SortedField(), "Name");
  EXPECT_FALSE(table.ControlsDisabled());
  std::vector<std::string> order;
  for (table.First(); !table.Eof(); table.Next()) order.push_back(table.FieldByName("Name").AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"apple", "banana", "fig", "kiwi", "pear"}));
}

// ---- the walker's call-backs ----

class StylingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
      saved_.emplace_back(v, std::getenv(v) ? std::getenv(v) : "");
    SetLocale("en_AU.UTF-8");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static void SetLocale(const char* lang) {
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", lang, 1);
  }
  template <class W>
  W* Add(const char* name, int tag = 0) {
    auto* w = new W(&form);
    w->setObjectName(QString::fromLatin1(name));
    if (tag != 0) w->setProperty("tag", tag);
    return w;
  }

  Tdmc dmc;
  QWidget form;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(StylingTest, WizardEditorIsHiddenAndOthersAreStyled) {
  auto* wiz = Add<TMyRed>("redWiz");
  auto* notes = Add<TMyRed>("redNotes");
  auto* titled = Add<TMyRed>("redTitled");
  titled->setToolTip(QStringLiteral("Notes for the report"));
  form.show();
  ApplyFormDefaults(&form, dmc.StylingCallback());
  EXPECT_TRUE(wiz->isHidden());
  EXPECT_EQ(wiz->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_FALSE(notes->isHidden());
  EXPECT_EQ(notes->MaxLength(), kStyledRichMaxLength) << "the styling overrides the walker's no-limit";
  EXPECT_EQ(notes->toolTip().toStdString(), kDoubleClickToZoom);
  EXPECT_EQ(titled->toolTip().toStdString(), "Notes for the report");
  EXPECT_EQ(notes->font().family().toStdString(), kSharedFontName);
  EXPECT_EQ(notes->font().pointSize(), kSharedFontSize);
  EXPECT_FALSE(notes->tabChangesFocus());
  EXPECT_EQ(notes->property("popupCaption").toString().toStdString(), kPopupEditorCaption);
  EXPECT_FALSE(notes->PrintJobName().isEmpty()) << "the kit's empty job name becomes the program's title";
  std::unique_ptr<QDialog> popup(MakePopupEditor(*notes));
  EXPECT_EQ(popup->windowTitle().toStdString(), kPopupEditorCaption);
  EXPECT_TRUE(popup->windowState() & Qt::WindowMaximized);
}

TEST_F(StylingTest, EditorWithNegativeTagIsLeftAlone) {
  auto* skip = Add<TMyRed>("redSkip", -1);
  skip->setMaxLength(77);
  skip->setPrintPageSize(kPaperLetter);
  ApplyFormDefaults(&form, dmc.StylingCallback());
  EXPECT_EQ(skip->MaxLength(), 77);
  EXPECT_EQ(skip->PrintPageSize(), kPaperLetter);
  EXPECT_TRUE(skip->toolTip().isEmpty());
  EXPECT_FALSE(skip->property("popupCaption").isValid());
}

TEST_F(StylingTest, ExistingJobNameIsKept) {
  auto* red = Add<TMyRed>("redNamed");
  red->setPrintJobName(QStringLiteral("Rate notes"));
  dmc.StyleControl(red);
  EXPECT_EQ(red->PrintJobName().toStdString(), "Rate notes");
}

struct PaperCase {
  const char* lang;
  int paper;
  const char* measurement;
};
void PrintTo(const PaperCase& c, std::ostream* os) { test::PrintFields(os, c.lang, c.paper, c.measurement); }

class PaperTest : public StylingTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperTest, PaperFollowsTheLocale) {
  const PaperCase& c = GetParam();
  SetLocale(c.lang);
  auto* red = Add<TMyRed>("redNotes");
  red->setPrintPageSize(0);
  dmc.StyleControl(red);
  EXPECT_EQ(red->PrintPageSize(), c.paper);
  EXPECT_EQ(red->property("pageMeasurement").toString().toStdString(), c.measurement);
}

INSTANTIATE_TEST_SUITE_P(Locales, PaperTest,
                         ::testing::Values(PaperCase{"en_US.UTF-8", kPaperLetter, "cm"},
                                           PaperCase{"en_AU.UTF-8", kPaperA4, "in"}),
                         [](const auto& row) { return CaseName(row.param.lang); });

TEST_F(StylingTest, PaleCyanEditorFillingAPaleCyanPanelTurnsWhiteWithIt) {
  const QColor cyan(0xE6, 0xFF, 0xFF);
  auto make = [&](const char* panelName, bool alone) {
    auto* panel = Add<QWidget>(panelName);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, cyan);
    panel->setPalette(p);
    auto* layout = new QVBoxLayout(panel);
    auto* red = new TMyRed(panel);
    QPalette rp = red->palette();
    rp.setColor(QPalette::Base, cyan);
    red->setPalette(rp);
    layout->addWidget(red);
    if (!alone) layout->addWidget(new QLabel(QStringLiteral("beside"), panel));
    return std::make_pair(panel, red);
  };
  auto [filled, filledRed] = make("paFilled", true);
  auto [shared, sharedRed] = make("paShared", false);
  dmc.StyleControl(filledRed);
  dmc.StyleControl(sharedRed);
  EXPECT_EQ(filledRed->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(filled->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(sharedRed->palette().color(QPalette::Base), cyan);
  EXPECT_EQ(shared->palette().color(QPalette::Window), cyan);
}

TEST_F(StylingTest, DoubleClickOpensThePopupEditor) {
  std::vector<QTextEdit*> opened;
  dmc.SetPopupEditorOpener([&opened](QTextEdit& e) { opened.push_back(&e); });
  auto* red = Add<TMyRed>("redNotes");
  dmc.StyleControl(red);
  dmc.StyleControl(red);  // styled twice, still one opener
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(red->viewport(), &click);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], red);
}

TEST_F(StylingTest, WizardControlsGetTheirLook) {
  auto* bar = Add<QToolBar>("tbWiz");
  auto* otherBar = Add<QToolBar>("tbMain");
  auto* panel = Add<QWidget>("paWizBase");
  auto* counter = Add<QLabel>("laWizCounter");
  auto* progress = Add<QProgressBar>("wizBar");
  auto* grid = Add<QTableView>("grRates");
  form.show();
  ApplyFormDefaults(&form, dmc.StylingCallback());
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(otherBar->isHidden());
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_TRUE(panel->autoFillBackground());
  EXPECT_EQ(counter->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(counter->palette().color(QPalette::Window), QColor(0x7A, 0x96, 0xDF));
  EXPECT_EQ(progress->palette().color(QPalette::Highlight), QColor(0x7A, 0x96, 0xDF));
  EXPECT_TRUE(grid->alternatingRowColors());
  EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(0xF0, 0xFB, 0xFF));
}

TEST_F(StylingTest, DateFieldsGetTheEntryHint) {
  auto* plain = Add<TDateField>("edFrom");
  auto* tagged = Add<TDateField>("edTo", 3);
  auto* skipped = Add<TDateField>("edNone", -1);
  ApplyFormDefaults(&form, dmc.StylingCallback());
  EXPECT_EQ(plain->toolTip().toStdString(), "Enter as: dd/mm/yyyy");
  EXPECT_TRUE(tagged->toolTip().isEmpty());
  EXPECT_TRUE(skipped->toolTip().isEmpty());
}

TEST_F(StylingTest, DatePickerListsYearsFromFifteenBeforeTheFinancialYear) {
  test::SetToday(test::D(2011, 3, 14));  // financial year ending 30 June 2011
  auto* picker = Add<QDateEdit>("dtStart");
  ApplyFormDefaults(&form, dmc.DateHintCallback());
  EXPECT_EQ(picker->property("firstListedYear").toInt(), 1996);
  EXPECT_EQ(picker->displayFormat().toStdString(), "dd/MM/yyyy");
  EXPECT_EQ(picker->toolTip().toStdString(), "dd/mm/yyyy");
  EXPECT_EQ(picker->calendarWidget()->font().family().toStdString(), kSharedFontName);
  test::SetToday(test::D(2011, 7, 1));  // the next financial year
  EXPECT_EQ(FirstListedYear(test::D(2011, 7, 1)), 1997);
}

TEST_F(StylingTest, InnerPartsOfToolkitWidgetsAreNotStyled) {
  auto* calendar = Add<QCalendarWidget>("calDue");
  ApplyFormDefaults(&form, dmc.StylingCallback());
  for (auto* view : calendar->findChildren<QTableView*>())
    EXPECT_NE(view->palette().color(QPalette::AlternateBase), QColor(0xF0, 0xFB, 0xFF))
        << view->objectName().toStdString();
}

TEST(DmcTokenHostTest, MergeTokenModuleIsStyledByTheSharedModuleWhileItExists) {
  TDmcTokenHost host;
  EXPECT_FALSE(host.Styling());
  Tdmc dmc;
  EXPECT_TRUE(host.Styling());
}

TEST_F(StylingTest, DateHintAloneLeavesEditorsUnstyled) {
  auto* red = Add<TMyRed>("redNotes");
  ApplyFormDefaults(&form, dmc.DateHintCallback());
  EXPECT_EQ(red->MaxLength(), 0) << "the walker's own setting stands";
  EXPECT_TRUE(red->toolTip().isEmpty());
}

}  // namespace
}  // namespace zqt
