/*
 * Checks the clipboard helpers in two ways. The first is a round trip of text through
 * TextToClipboard and ClipboardText, compared with the system clipboard. The second is a
 * parameterised suite in which CutActiveControl, CopyActiveControl and PasteActiveControl act on
 * whichever control of a form has the focus. Each row names a control kind, a command and a
 * selection to make first, then gives the text, clipboard contents and caret expected afterwards.
 * The fixture builds a fresh form for every row with seven controls that all hold "Hello World",
 * so each row also checks that the unfocused controls stay as they were. The clipboard is set to
 * "clip" before each command, so a row can tell whether the command wrote to it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>

#include "common/ui/Clipboard.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(ClipboardTest, TextGoesThereAndBack) {
  // TextToClipboard is expected to hand back exactly the text it was given; the tab, CR LF, dollar
  // sign and percent sign check that no character is altered on the way.
  EXPECT_EQ(TextToClipboard("Principal\t$1,000.00\r\nRate\t5%"), "Principal\t$1,000.00\r\nRate\t5%");
  EXPECT_EQ(ClipboardText(), "Principal\t$1,000.00\r\nRate\t5%");
  // Reads the system clipboard directly, so the helpers are checked against Qt and not only
  // against each other.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Principal\t$1,000.00\r\nRate\t5%"));
  // After the clipboard is cleared, ClipboardText is expected to give an empty string and not
  // fail.
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(ClipboardText(), "");
}

// --- Active-control editing -------------------------------------------------

enum class Kind { Line, ReadOnlyLine, Rich, Plain, ReadOnlyMemo, Combo, Button };
// Selects which of the three active-control functions a row calls.
enum class Command { Cut, Copy, Paste };

// One row of the active-control suite: the control, the command, the selection made before the
// command, and the text, clipboard contents and caret expected afterwards.
struct EditCase {
  const char* name;
  Kind kind;
  Command command;
  int selStart, selLength;  // selLength 0: caret at selStart
  std::string textAfter;
  std::string clipboardAfter;
  int caretAfter;  // -1: not checked
};

// Lets gtest print a failing row field by field; the two enums are printed as their integer
// values.
void PrintTo(const EditCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, static_cast<int>(c.kind), static_cast<int>(c.command), c.selStart,
                    c.selLength, c.textAfter, c.clipboardAfter, c.caretAfter);
}

// A form with one control of each kind; the one under test has the focus.
class ActiveControlTest : public ::testing::TestWithParam<EditCase> {
 protected:
  // Builds a new form for every row. addWidget reparents each control onto form_, so destroying
  // form_ frees them all. The read-only line and memo differ from their editable twins only by
  // setReadOnly. The combo is made editable so that it has a line edit whose selection Select can
  // set.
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
    // The casts let controls of different types go into one initializer list of QWidget pointers.
    for (QWidget* w :
         {static_cast<QWidget*>(line_), static_cast<QWidget*>(readOnly_), static_cast<QWidget*>(rich_),
          static_cast<QWidget*>(plain_), static_cast<QWidget*>(readOnlyMemo_), static_cast<QWidget*>(combo_),
          static_cast<QWidget*>(button_)}) {
      layout->addWidget(w);
    }
  }

  // Maps a kind to its widget; the trailing nullptr is reached only for a value outside the enum.
  QWidget* Control(Kind kind) {
    switch (kind) {
      case Kind::Line:
        return line_;
      case Kind::ReadOnlyLine:
        return readOnly_;
      case Kind::Rich:
        return rich_;
      case Kind::Plain:
        return plain_;
      case Kind::ReadOnlyMemo:
        return readOnlyMemo_;
      case Kind::Combo:
        return combo_;
      case Kind::Button:
        return button_;
    }
    return nullptr;
  }

  // Sets the selection in the way each widget type needs. Line edits, including the combo's own
  // line edit, take a start and a length. The two text editors move a QTextCursor to the start and
  // then extend it with KeepAnchor. A length of 0 only places the caret, and the button matches no
  // branch, so it gets no selection.
  void Select(Kind kind, int start, int length) {
    if (auto* l = qobject_cast<QLineEdit*>(Control(kind))) {
      // The conditional operator is used only for its side effect: select when there is a length,
      // otherwise just move the caret.
      length ? l->setSelection(start, length) : l->setCursorPosition(start);
    } else if (kind == Kind::Combo) {
      length ? combo_->lineEdit()->setSelection(start, length) : combo_->lineEdit()->setCursorPosition(start);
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

  // Reads each control through the accessor its type has: the combo gives its current edit text,
  // and the button's caption is the final fallback.
  std::string Text(Kind kind) {
    QWidget* w = Control(kind);
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text().toStdString();
    if (kind == Kind::Rich) return rich_->toPlainText().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText().toStdString();
    if (kind == Kind::Combo) return combo_->currentText().toStdString();
    return button_->text().toStdString();
  }

  // Gives -1 for the button, which has no caret; the button row also passes -1, so its caret is
  // never compared.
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

// The row means nothing unless this control is the form's focus widget, so the ASSERT stops the
// row when focus could not be set.
TEST_P(ActiveControlTest, WorksOnTheFocusedControl) {
  const auto& c = GetParam();
  Control(c.kind)->setFocus();
  ASSERT_EQ(form_->focusWidget(), Control(c.kind)) << "the control under test is the active one";
  Select(c.kind, c.selStart, c.selLength);
  // The clipboard is filled after the selection is made, so a row that still expects "clip"
  // afterwards shows that the command never wrote to the clipboard.
  TextToClipboard("clip");
  switch (c.command) {
    case Command::Cut:
      CutActiveControl(form_.get());
      break;
    case Command::Copy:
      CopyActiveControl(form_.get());
      break;
    case Command::Paste:
      PasteActiveControl(form_.get());
      break;
  }
  EXPECT_EQ(Text(c.kind), c.textAfter);
  EXPECT_EQ(ClipboardText(), c.clipboardAfter);
  // Only rows with a caret of 0 or more check where the caret ends up.
  if (c.caretAfter >= 0) {
    EXPECT_EQ(Caret(c.kind), c.caretAfter);
  }
  // Only the active control changes.
  for (Kind other : {Kind::Line, Kind::ReadOnlyLine, Kind::Rich, Kind::Plain, Kind::ReadOnlyMemo, Kind::Combo,
                     Kind::Button}) {
    // Every control other than the one under test must still hold its starting text.
    if (other != c.kind) {
      EXPECT_EQ(Text(other), "Hello World");
    }
  }
}

// Worked rows: LinePaste selects 6 to 11 ("World") and pastes "clip", giving "Hello clip" with the
// caret at 6 + 4 = 10. MemoPaste replaces all 11 characters, leaving the caret at 4. The combo
// rows expect cut and copy to do nothing, and a paste with no selection to replace the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveControlTest,
    ::testing::Values(
        EditCase{"LineCut", Kind::Line, Command::Cut, 0, 6, "World", "Hello ", -1},
        EditCase{"LineCopy", Kind::Line, Command::Copy, 6, 5, "Hello World", "World", -1},
        EditCase{"LinePaste", Kind::Line, Command::Paste, 6, 5, "Hello clip", "clip", 10},
        EditCase{"ReadOnlyCutOnlyCopies", Kind::ReadOnlyLine, Command::Cut, 0, 5, "Hello World", "Hello", -1},
        EditCase{"ReadOnlyPasteDoesNothing", Kind::ReadOnlyLine, Command::Paste, 0, 5, "Hello World", "clip",
                 -1},
        EditCase{"ReadOnlyMemoPasteDoesNothing", Kind::ReadOnlyMemo, Command::Paste, 0, 5, "Hello World",
                 "clip", -1},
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
    test::TestNames{});

// The edit is never given the focus, so the form has no active control. Cut and paste are expected
// to leave both the edit and the clipboard unchanged, and a null form is accepted without effect.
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

}  // namespace
}  // namespace zqt
