// The general helpers that need the windowing system: key states, the tag of
// a control, the clipboard, cut, copy and paste on a form's active control,
// opening documents and web pages (with the guidance shown before a download),
// showing an HTML page in a browser control or the desktop's browser, and the
// hidden rich-text editors used for text conversion. The plain logic behind
// them (texts, versions, files) is in common/system/GeneralHelpers.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QObject;
class QTextBrowser;
class QTextEdit;
class QWidget;

namespace zqt {

// True while the Ctrl (or Alt) key is held.
bool CtrlDown();
bool AltDown();
// Developer mode with the Alt key held: the developer items are offered.
bool DevAltDown();

// The "tag" property of a control or action (an event's sender); 0 for a
// missing object or one without a whole-number tag.
int32_t TagOf(const QObject* object);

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

// Selects the whole shown page and copies it to the clipboard.
void WebBrowserCopyAll(QTextBrowser* browser);

// Saves the HTML as lines to the file (a new "*.html" file in the private
// temporary folder when no name is given; the folder is made first) and shows
// it: in the browser control when one is given, else in the desktop's browser.
// Returns the file name. A call made while another is running does nothing and
// returns the given name; failures of saving and showing are ignored.
std::string ShowHtmlInBrowser(QTextBrowser* browser, const std::string& html,
                              const std::string& fileName);

// Opens an address or document with the desktop's handler (http, https,
// mailto and local files only); returns 0 whatever happened.
int OpenUrl(const std::string& target);

// Opens a document, or offers its download page.
// 1. When the document exists and the mode is 0 or 1, it is opened with the
//    program registered for its type and afterDoc runs; with no such program
//    an error box says so (NoAssociationText) and nothing else happens.
// 2. Otherwise, for the modes 0, 2, 4 and 6, the user is asked
//    (OpenDocConfirmText); on Yes the web address is opened and afterWeb runs.
//    Other modes do nothing.
void OpenDocOrUrl(const std::string& docPath, const std::string& webAddress, bool guidance,
                  int mode, const std::function<void()>& afterWeb = {},
                  const std::function<void()>& afterDoc = {});

// A new rich-text editor on the program's hidden host widget, 10000 pixels
// wide, shown or not by the flag; it serves text conversions and is never on
// screen. It lives until the caller deletes it or the program ends.
QTextEdit* NewHiddenRichEdit(bool visible);

}  // namespace zqt
