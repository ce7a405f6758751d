#include "common/ui/Clipboard.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace zqt {
namespace {

enum class EditCommand { Cut, Copy, Paste };

// The editable combo box a focus widget belongs to (the combo itself or its
// line edit), or null.
QComboBox* EditableComboOf(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable() ? combo : nullptr;
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
    if (combo && combo->isEditable() && combo->lineEdit() == edit) return combo;
  }
  return nullptr;
}

void PasteIntoCombo(QComboBox* combo) {
  QLineEdit* edit = combo->lineEdit();
  if (!edit) return;
  const QString clip = QGuiApplication::clipboard()->text();
  QString text;
  int start = edit->cursorPosition();
  if (edit->hasSelectedText()) {
    start = edit->selectionStart();
    text = edit->text();
    text.remove(start, edit->selectedText().size());
    text.insert(start, clip);
  } else {
    text = clip;
  }
  combo->setEditText(text);
  edit->setCursorPosition(std::min<int>(start, static_cast<int>(text.size())));
}

// Line and text editors share the clipboard calls but no base class. Cut in a
// read-only editor only copies.
template <typename Editor>
void ApplyEditCommand(Editor* edit, EditCommand command) {
  switch (command) {
    case EditCommand::Cut:
      if (edit->isReadOnly())
        edit->copy();
      else
        edit->cut();
      break;
    case EditCommand::Copy:
      edit->copy();
      break;
    case EditCommand::Paste:
      if (!edit->isReadOnly()) edit->paste();
      break;
  }
}

void RunEditCommand(QWidget* form, EditCommand command) {
  if (!form) return;
  QWidget* active = form->focusWidget();
  if (!active) return;
  if (QComboBox* combo = EditableComboOf(active)) {
    if (command == EditCommand::Paste) PasteIntoCombo(combo);
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(active)) return ApplyEditCommand(edit, command);
  if (auto* edit = qobject_cast<QTextEdit*>(active)) return ApplyEditCommand(edit, command);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(active)) ApplyEditCommand(edit, command);
}

}  // namespace

std::string TextToClipboard(const std::string& text) {
  if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(QString::fromStdString(text));
  return text;
}

std::string ClipboardText() {
  QClipboard* clip = QGuiApplication::clipboard();
  return clip ? clip->text().toStdString() : std::string();
}

void CutActiveControl(QWidget* form) { RunEditCommand(form, EditCommand::Cut); }
void CopyActiveControl(QWidget* form) { RunEditCommand(form, EditCommand::Copy); }
void PasteActiveControl(QWidget* form) { RunEditCommand(form, EditCommand::Paste); }

}  // namespace zqt
