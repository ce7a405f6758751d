// The dialogs that the rich-text actions and the styling open over a
// rich-text editor: the pop-up editor (a larger copy of the editor's text,
// written back on OK), and find and replace. What the styling decides about
// the pop-up editor is kept in the editor's properties:
//   popupCaption         the window title ("Edit Rich Text" when unset)
//   popupMaximised       opens maximised
//   popupNoConfirmation  closing without OK drops changes without asking
//   popupJustifyButton   offers full justification beside the other alignments
#pragma once

#include <QString>

class QDialog;
class QTextEdit;

namespace zqt {

inline constexpr const char* kPopupDefaultCaption = "Edit Rich Text";

// Makes the pop-up editor over the editor (not shown); the caller owns it.
// Its text editor is named "popupText"; accepting it copies the text back.
QDialog* MakePopupEditor(QTextEdit& editor);
// Shows the pop-up editor modally; true when the text was taken back.
bool OpenPopupEditor(QTextEdit& editor);

// Looks for the text from the cursor on, wrapping round once; true when found
// (the found text is then selected).
bool FindInEditor(QTextEdit& editor, const QString& text);
// Replaces every occurrence; the number of replacements.
int ReplaceAllInEditor(QTextEdit& editor, const QString& text, const QString& by);

// The find and replace dialogs.
void ShowFindDialog(QTextEdit& editor);
void ShowReplaceDialog(QTextEdit& editor);

}  // namespace zqt
