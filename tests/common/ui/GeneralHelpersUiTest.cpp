/*
 * Exercises the general UI helpers. The tests cover reading an object's "tag" property, reporting
 * held keys, clipboard round-trips, and cut, copy and paste on a form's focused control. They also
 * cover copying a browser page, showing generated HTML in a browser control or on the desktop,
 * opening a document or its download URL, and making a hidden rich edit. Desktop tests inherit a
 * recorder whose opened list holds the URLs the helpers hand to the desktop. Message-box tests
 * script the expected box and its answer through test::Boxes() before the call, then inspect
 * Shown() afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/system/GeneralHelpers.h"
#include "common/ui/GeneralHelpersUi.h"
#include "platform/Folders.h"
#include "support/DesktopRecorder.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs, so tests can compare the exact bytes a helper wrote.
std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopTest : public ::testing::Test {
 protected:
  // Records URLs given to the desktop for these schemes, so tests can compare desktop_.opened
  // against what they expect.
  test::DesktopRecorder desktop_{"http", "https", "mailto", "file"};
};

// --- Tags, keys, clipboard --------------------------------------------------

struct TagCase {
  const char* name;
  // An invalid QVariant means the property is never set on the action.
  QVariant tag;  // invalid: no tag
  int32_t expected;
};

class TagOfTest : public ::testing::TestWithParam<TagCase> {};

// The cases show text that parses as a number is converted, as with "42" giving 42. Non-numeric
// text gives 0, and so does a missing property.
TEST_P(TagOfTest, ReadsTheTagProperty) {
  QAction action;
  if (GetParam().tag.isValid()) action.setProperty("tag", GetParam().tag);
  EXPECT_EQ(TagOf(&action), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TagOfTest,
                         ::testing::Values(TagCase{"Number", QVariant(7), 7},
                                           TagCase{"Negative", QVariant(-1), -1},
                                           TagCase{"NumberText", QVariant(QStringLiteral("42")), 42},
                                           TagCase{"Word", QVariant(QStringLiteral("abc")), 0},
                                           TagCase{"None", QVariant(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TagOfTest, NoObjectHasTagZero) { EXPECT_EQ(TagOf(nullptr), 0); }

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // ctrl, alt and devAlt are the expected answers of CtrlDown, AltDown and DevAltDown while the
  // key is held.
  bool developerMode;
  bool ctrl, alt, devAlt;
};

class KeyStateTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStateTest, ReportsTheHeldKeys) {
  const auto& c = GetParam();
  QWidget window;
  window.show();
  // The window must be exposed before key events sent to it can be delivered.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The cases show DevAltDown is true only when developer mode is on and Alt is held. Alt without
  // developer mode gives alt true but devAlt false.
  SetDeveloperMode(c.developerMode);
  QTest::keyPress(&window, c.key, c.modifiers);
  EXPECT_EQ(CtrlDown(), c.ctrl);
  EXPECT_EQ(AltDown(), c.alt);
  EXPECT_EQ(DevAltDown(), c.devAlt);
  // Releasing with no modifiers must clear all three answers. This shows they follow the current
  // key state rather than latching.
  QTest::keyRelease(&window, c.key, Qt::NoModifier);
  EXPECT_FALSE(CtrlDown());
  EXPECT_FALSE(AltDown());
  EXPECT_FALSE(DevAltDown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateTest,
    ::testing::Values(KeyCase{"Alt", Qt::Key_Alt, Qt::AltModifier, false, false, true, false},
                      KeyCase{"AltInDeveloperMode", Qt::Key_Alt, Qt::AltModifier, true, false, true, true},
                      KeyCase{"Ctrl", Qt::Key_Control, Qt::ControlModifier, true, true, false, false},
                      KeyCase{"CtrlAlt", Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier, true,
                              true, true, true},
                      KeyCase{"Shift", Qt::Key_Shift, Qt::ShiftModifier, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardTest, TextGoesThereAndBack) {
  // TextToClipboard returns the text it placed, and tabs and CR LF line breaks survive unchanged.
  EXPECT_EQ(TextToClipboard("Principal\t$1,000.00\r\nRate\t5%"), "Principal\t$1,000.00\r\nRate\t5%");
  EXPECT_EQ(ClipboardText(), "Principal\t$1,000.00\r\nRate\t5%");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Principal\t$1,000.00\r\nRate\t5%"));
  QGuiApplication::clipboard()->clear();
  // An empty system clipboard reads back as an empty string.
  EXPECT_EQ(ClipboardText(), "");
}

// --- Active-control editing -------------------------------------------------

enum class Kind { Line, ReadOnlyLine, Rich, Plain, ReadOnlyMemo, Combo, Button };
enum class Command { Cut, Copy, Paste };

struct EditCase {
  const char* name;
  Kind kind;
  Command command;
  // With selLength 0 there is no selection, only the caret at selStart.
  int selStart, selLength;  // selLength 0: caret at selStart
  std::string textAfter;
  std::string clipboardAfter;
  // -1 skips the caret check for cases where its place after the command is not part of the rule.
  int caretAfter;  // -1: not checked
};

// A form with one control of each kind; the one under test has the focus.
class ActiveControlTest : public ::testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override {
    form_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form_.get());
    line_ = new QLineEdit(QStringLiteral("Hello World"));
    readOnly_ = new QLineEdit(QStringLiteral("Hello World"));
    readOnly_->setReadOnly(true);
    rich_ = new QTextEdit;
    rich_->setPlainText(QStringLiteral("Hello World"));
    plain_ = new QPlainTextEdit(QStringLiteral("Hello World"));
    readOnlyMemo_ = new QPlainTextEdit(QStringLiteral("Hello World"));
    readOnlyMemo_->setReadOnly(true);
    combo_ = new QComboBox;
    combo_->setEditable(true);
    combo_->setEditText(QStringLiteral("Hello World"));
    button_ = new QPushButton(QStringLiteral("Hello World"));
    for (QWidget* w : {static_cast<QWidget*>(line_), static_cast<QWidget*>(readOnly_),
                       static_cast<QWidget*>(rich_), static_cast<QWidget*>(plain_),
                       static_cast<QWidget*>(readOnlyMemo_),
                       static_cast<QWidget*>(combo_), static_cast<QWidget*>(button_)}) {
      layout->addWidget(w);
    }
  }

  // The switch covers every Kind, so the final nullptr is reached only for a value outside the
  // enum.
  QWidget* Control(Kind kind) {
    switch (kind) {
      case Kind::Line: return line_;
      case Kind::ReadOnlyLine: return readOnly_;
      case Kind::Rich: return rich_;
      case Kind::Plain: return plain_;
      case Kind::ReadOnlyMemo: return readOnlyMemo_;
      case Kind::Combo: return combo_;
      case Kind::Button: return button_;
    }
    return nullptr;
  }

  // The QLineEdit cast covers both Line and ReadOnlyLine. The editable combo is driven through its
  // inner line edit. The rich and plain text edits use a cursor anchored at start and moved to
  // start+length, which makes length 0 a plain caret.
  void Select(Kind kind, int start, int length) {
    if (auto* l = qobject_cast<QLineEdit*>(Control(kind))) {
      length ? l->setSelection(start, length) : l->setCursorPosition(start);
    } else if (kind == Kind::Combo) {
      length ? combo_->lineEdit()->setSelection(start, length)
             : combo_->lineEdit()->setCursorPosition(start);
    } else if (kind == Kind::Rich) {
      QTextCursor c = rich_->textCursor();
      c.setPosition(start);
      c.setPosition(start + length, QTextCursor::KeepAnchor);
      rich_->setTextCursor(c);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(kind))) {
      QTextCursor c = memo->textCursor();
      c.setPosition(start);
      c.setPosition(start + length, QTextCursor::KeepAnchor);
      memo->setTextCursor(c);
    }
  }

  // The line-edit cast is tried first and fails for the combo, which is a QComboBox. The combo
  // therefore falls through to its currentText branch, and anything left is the button.
  std::string Text(Kind kind) {
    QWidget* w = Control(kind);
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text().toStdString();
    if (kind == Kind::Rich) return rich_->toPlainText().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText().toStdString();
    if (kind == Kind::Combo) return combo_->currentText().toStdString();
    return button_->text().toStdString();
  }

  // Returns -1 for the button, which has no caret.
  int Caret(Kind kind) {
    QWidget* w = Control(kind);
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->cursorPosition();
    if (kind == Kind::Combo) return combo_->lineEdit()->cursorPosition();
    if (kind == Kind::Rich) return rich_->textCursor().position();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->textCursor().position();
    return -1;
  }

  std::unique_ptr<QWidget> form_;
  QLineEdit* line_ = nullptr;
  QLineEdit* readOnly_ = nullptr;
  QTextEdit* rich_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QPlainTextEdit* readOnlyMemo_ = nullptr;
  QComboBox* combo_ = nullptr;
  QPushButton* button_ = nullptr;
};

TEST_P(ActiveControlTest, WorksOnTheFocusedControl) {
  const auto& c = GetParam();
  // The assertion guards the premise that the helpers act on the form's focus widget. If focus
  // landed elsewhere, every later expectation would test the wrong control.
  Control(c.kind)->setFocus();
  ASSERT_EQ(form_->focusWidget(), Control(c.kind)) << "the control under test is the active one";
  Select(c.kind, c.selStart, c.selLength);
  // Seeding the clipboard with "clip" gives paste known text. It also lets cases where a command
  // does nothing show the clipboard unchanged.
  TextToClipboard("clip");
  switch (c.command) {
    case Command::Cut: CutActiveControl(form_.get()); break;
    case Command::Copy: CopyActiveControl(form_.get()); break;
    case Command::Paste: PasteActiveControl(form_.get()); break;
  }
  EXPECT_EQ(Text(c.kind), c.textAfter);
  EXPECT_EQ(ClipboardText(), c.clipboardAfter);
  if (c.caretAfter >= 0) {
    EXPECT_EQ(Caret(c.kind), c.caretAfter);
  }
  // Only the active control changes.
  for (Kind other : {Kind::Line, Kind::ReadOnlyLine, Kind::Rich, Kind::Plain, Kind::ReadOnlyMemo,
                     Kind::Combo, Kind::Button}) {
    if (other != c.kind) {
      EXPECT_EQ(Text(other), "Hello World");
    }
  }
}

// Worked example for LinePaste: selecting 6..11 ("World") and pasting "clip" gives "Hello clip"
// with the caret at 6+4=10. Read-only controls copy on cut but never change. The combo only
// pastes, and a paste with no selection there replaces the whole text ("clip") and leaves the
// caret at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveControlTest,
    ::testing::Values(
        EditCase{"LineCut", Kind::Line, Command::Cut, 0, 6, "World", "Hello ", -1},
        EditCase{"LineCopy", Kind::Line, Command::Copy, 6, 5, "Hello World", "World", -1},
        EditCase{"LinePaste", Kind::Line, Command::Paste, 6, 5, "Hello clip", "clip", 10},
        EditCase{"ReadOnlyCutOnlyCopies", Kind::ReadOnlyLine, Command::Cut, 0, 5, "Hello World",
                 "Hello", -1},
        EditCase{"ReadOnlyPasteDoesNothing", Kind::ReadOnlyLine, Command::Paste, 0, 5,
                 "Hello World", "clip", -1},
        EditCase{"ReadOnlyMemoPasteDoesNothing", Kind::ReadOnlyMemo, Command::Paste, 0, 5,
                 "Hello World", "clip", -1},
        EditCase{"RichCut", Kind::Rich, Command::Cut, 5, 6, "Hello", " World", -1},
        EditCase{"RichPaste", Kind::Rich, Command::Paste, 0, 0, "clipHello World", "clip", 4},
        EditCase{"MemoCopy", Kind::Plain, Command::Copy, 0, 5, "Hello World", "Hello", -1},
        EditCase{"MemoPaste", Kind::Plain, Command::Paste, 0, 11, "clip", "clip", 4},
        // The combo box only pastes; the caret goes back to the selection start.
        EditCase{"ComboPasteOverSelection", Kind::Combo, Command::Paste, 6, 5, "Hello clip", "clip", 6},
        EditCase{"ComboPasteWithoutSelection", Kind::Combo, Command::Paste, 3, 0, "clip", "clip", 3},
        EditCase{"ComboCutDoesNothing", Kind::Combo, Command::Cut, 0, 5, "Hello World", "clip", -1},
        EditCase{"ComboCopyDoesNothing", Kind::Combo, Command::Copy, 0, 5, "Hello World", "clip", -1},
        EditCase{"ButtonIgnored", Kind::Button, Command::Paste, 0, 0, "Hello World", "clip", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The form's controls never receive focus, so there is no active control. Neither call, nor one
// with a null form, may touch the edit or the clipboard.
TEST(ActiveControlTest, NothingHappensWithoutAnActiveControl) {
  QWidget form;
  auto* edit = new QLineEdit(QStringLiteral("text"), &form);
  edit->selectAll();
  TextToClipboard("clip");
  CutActiveControl(&form);
  PasteActiveControl(&form);
  CutActiveControl(nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("text"));
  EXPECT_EQ(ClipboardText(), "clip");
}

// --- Browser pages ----------------------------------------------------------

TEST(WebBrowserCopyAllTest, CopiesTheWholeShownPage) {
  QTextBrowser browser;
  browser.setHtml(QStringLiteral("<table><tr><td>Payment</td><td>$470.73</td></tr></table><p>Total</p>"));
  TextToClipboard("old");
  // The browser has no selection, so any of the page text found on the clipboard shows the whole
  // shown page was copied. The stale "old" clipboard value is replaced.
  WebBrowserCopyAll(&browser);
  const std::string copied = ClipboardText();
  EXPECT_NE(copied.find("Payment"), std::string::npos) << copied;
  EXPECT_NE(copied.find("$470.73"), std::string::npos) << copied;
  EXPECT_NE(copied.find("Total"), std::string::npos) << copied;
}

using ShowHtmlTest = DesktopTest;

TEST_F(ShowHtmlTest, SavesThePageAndShowsItInTheBrowserControl) {
  QTextBrowser browser;
  const std::string file = (test::TestHome() / "data" / "temp" / "mortgage1.html").string();
  // The helper returns the file name it wrote. The file gets each LF turned into CR LF plus a
  // trailing CR LF, and the browser's source becomes that file's URL.
  EXPECT_EQ(ShowHtmlInBrowser(&browser, "<html><body>\n<p>First run</p>\n</body></html>", file), file);
  EXPECT_EQ(ReadBytes(file), "<html><body>\r\n<p>First run</p>\r\n</body></html>\r\n");
  EXPECT_EQ(browser.source(), QUrl::fromLocalFile(QString::fromStdString(file)));
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("First run")));
  // The next calculation shows its page under the same name.
  ShowHtmlInBrowser(&browser, "<p>Second run</p>", file);
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Second run")));
  EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("First run")));
  EXPECT_TRUE(desktop_.opened.empty()) << "the page stays inside the program";
}

TEST_F(ShowHtmlTest, WithoutANameMakesANewPageAndOpensItInTheDesktopBrowser) {
  // With no browser and no name, each call writes a fresh .html file in PrivateTempFolder and
  // passes it to the desktop. Two calls give two distinct files, opened in call order.
  const std::string first = ShowHtmlInBrowser(nullptr, "<p>a</p>", "");
  const std::string second = ShowHtmlInBrowser(nullptr, "<p>b</p>", "");
  EXPECT_NE(first, second);
  for (const std::string& f : {first, second}) {
    EXPECT_EQ(fs::path(f).parent_path(), fs::path(PrivateTempFolder()));
    EXPECT_EQ(fs::path(f).extension(), ".html");
  }
  EXPECT_EQ(ReadBytes(first), "<p>a</p>\r\n");
  EXPECT_EQ(desktop_.opened, (std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(first)),
                                                QUrl::fromLocalFile(QString::fromStdString(second))}));
}

// The helper answers 0 for both URLs, yet only the http one appears among the recorded desktop
// opens.
TEST_F(ShowHtmlTest, OpenUrlUsesTheDesktopAndAnswersZero) {
  EXPECT_EQ(OpenUrl("http://www.example.com/"), 0);
  EXPECT_EQ(OpenUrl("ftp://www.example.com/"), 0);
  EXPECT_EQ(desktop_.opened, (std::vector<QUrl>{QUrl("http://www.example.com/")}));
}

// --- Opening documents ------------------------------------------------------

struct OpenDocCase {
  const char* name;
  bool docExists;
  // A number passed through to OpenDocOrUrl and OpenDocConfirmText; the cases show which values
  // ask a question.
  int mode;
  bool guidance;
  std::optional<ModalResult> answer;  // the question and its answer; none: no question
  // Expects the error box that reports no program is registered for the document's type.
  bool showsNoAssociation;
  // Expects the download URL to be handed to the desktop and the after-web callback to run.
  bool opensWeb;
};

class OpenDocOrUrlTest : public DesktopTest, public ::testing::WithParamInterface<OpenDocCase> {};

TEST_P(OpenDocOrUrlTest, OpensTheDocumentOrOffersTheDownload) {
  const auto& c = GetParam();
  // A type that no desktop has a program for.
  const std::string doc = (test::TestHome() / "Manuals" / "Guide.zqtnoassoc").string();
  // The file's content does not matter, only that it exists with a type no program handles.
  if (c.docExists) {
    fs::create_directories(fs::path(doc).parent_path());
    std::ofstream(doc, std::ios::binary) << std::string("\x01\x02\x03\x00", 4);
  }
  // The scripted box must be queued before the call, which consumes it when the confirmation is
  // shown.
  if (c.answer) test::Boxes().Expect(MsgDlgType::Confirmation, "Proceed?", *c.answer);
  if (c.showsNoAssociation) {
    test::Boxes().Expect(MsgDlgType::Error,
                         "Unable to execute " + doc + "\r\nbecause your computer has not registered any");
  }
  bool afterWeb = false;
  bool afterDoc = false;
  OpenDocOrUrl(doc, "https://www.example.com/manual.pdf", c.guidance, c.mode,
               [&] { afterWeb = true; }, [&] { afterDoc = true; });
  EXPECT_EQ(afterWeb, c.opensWeb);
  // The after-document callback runs in none of these cases, not even when the document exists.
  EXPECT_FALSE(afterDoc);
  if (c.opensWeb) {
    EXPECT_EQ(desktop_.opened, (std::vector<QUrl>{QUrl("https://www.example.com/manual.pdf")}));
  } else {
    EXPECT_TRUE(desktop_.opened.empty());
  }
  if (c.answer) {
    ASSERT_FALSE(test::Boxes().Shown().empty());
    // The question shown must be exactly the text OpenDocConfirmText builds for the same document,
    // guidance flag and mode.
    EXPECT_EQ(test::Boxes().Shown().front().text, OpenDocConfirmText(doc, c.guidance, c.mode));
  }
  if (!c.answer && !c.showsNoAssociation) {
    EXPECT_TRUE(test::Boxes().Shown().empty());
  }
}

// A missing document with modes 1 or 3 shows nothing and opens nothing. Modes 0, 4 and 6 ask, and
// only a Yes opens the download page. A present document with mode 2 still asks. A present
// document with modes 0 or 1 goes straight to the no-association error.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDocOrUrlTest,
    ::testing::Values(
        OpenDocCase{"MissingMode1DoesNothing", false, 1, true, std::nullopt, false, false},
        OpenDocCase{"MissingMode0AnsweredNo", false, 0, true, mrNo, false, false},
        OpenDocCase{"MissingMode0AnsweredYes", false, 0, true, mrYes, false, true},
        OpenDocCase{"MissingMode4AnsweredYes", false, 4, false, mrYes, false, true},
        OpenDocCase{"MissingMode6AnsweredYes", false, 6, false, mrYes, false, true},
        OpenDocCase{"MissingMode3DoesNothing", false, 3, true, std::nullopt, false, false},
        OpenDocCase{"PresentMode2StillAsks", true, 2, true, mrNo, false, false},
        OpenDocCase{"PresentWithoutProgramMode0", true, 0, true, std::nullopt, true, false},
        OpenDocCase{"PresentWithoutProgramMode1", true, 1, false, std::nullopt, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Hidden rich edits ------------------------------------------------------

TEST(NewHiddenRichEditTest, SitsOnAHiddenHostAndConvertsText) {
  // The argument sets only the edit's own visibility flag. The host parent is never shown, so the
  // edit is never actually visible, but isVisibleTo its host reflects the argument. Either way it
  // is 10000 wide and turns HTML into plain text.
  for (bool visible : {true, false}) {
    std::unique_ptr<QTextEdit> edit(NewHiddenRichEdit(visible));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->parentWidget(), nullptr);
    EXPECT_FALSE(edit->parentWidget()->isVisible()) << "the host is never shown";
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(edit->isVisibleTo(edit->parentWidget()), visible);
    EXPECT_EQ(edit->width(), 10000);
    edit->setHtml(QStringLiteral("<p><b>Bold</b> text</p>"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Bold text"));
  }
}

}  // namespace
}  // namespace zqt
