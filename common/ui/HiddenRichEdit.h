// Hidden rich-text editors: editors that are never on screen and serve text
// conversions (HTML or rich text in, plain text out). They live on one hidden
// host widget of the program, so they need no window of their own.
#pragma once

class QTextEdit;

namespace zqt {

// A new rich-text editor on the program's hidden host widget, 10000 pixels
// wide, shown or not by the flag; it serves text conversions and is never on
// screen. It lives until the caller deletes it or the program ends.
QTextEdit* NewHiddenRichEdit(bool visible);

}  // namespace zqt
