// The clipboard and the edit commands that go through it: putting a text on the
// clipboard and reading it back, and cut, copy and paste on whichever control
// of a form is active, as the forms' Edit menus and buttons do them.
#pragma once

#include <string>

class QWidget;

namespace zqt {

// Puts the text on the clipboard and returns it.
std::string TextToClipboard(const std::string& text);
// The clipboard's text; empty when it holds none.
std::string ClipboardText();

// Cut, copy and paste on the form's active control (its focus widget); nothing
// happens without one. Line edits, text edits and plain-text edits cut, copy
// and paste their selection (read-only ones only copy). An editable combo box
// only pastes: with no selection its text becomes the clipboard text,
// otherwise the selection is replaced by it; the caret goes back to where the
// selection started. Other controls (grids, lists, buttons) do nothing.
void CutActiveControl(QWidget* form);
void CopyActiveControl(QWidget* form);
void PasteActiveControl(QWidget* form);

}  // namespace zqt
