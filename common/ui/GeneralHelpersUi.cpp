/*
 * Routes cut, copy and paste by the class of the form's focus widget, answers key-state and tag
 * queries, and shows documents or pages through the desktop shell. All three edit commands go
 * through RunEditCommand, which tries an editable combo first, then line, rich and plain text
 * editors. HTML display writes a file and points a browser at it. Hidden editors hang off one
 * lazily made host widget that is deleted at shutdown.
 */
#include "common/ui/GeneralHelpersUi.h"

#include <stdlib.h>
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <filesystem>
#include <vector>

#include "common/system/GeneralHelpers.h"
#include "common/text/Messages.h"
#include "common/files/PathTexts.h"
#include "common/files/Paths.h"
#include "platform/Folders.h"
#include "common/ui/adapters/Shell.h"

namespace zqt {
namespace {

enum class EditCommand { Cut, Copy, Paste };

// The editable combo box a focus widget belongs to (the combo itself or its
// line edit), or null.
QComboBox* EditableComboOf(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable() ? combo : nullptr;
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
    // The line edit must be the combo's own editor, so a line edit that merely sits inside a combo
    // is not taken for its text.
    if (combo && combo->isEditable() && combo->lineEdit() == edit) return combo;
  }
  return nullptr;
}

void PasteIntoCombo(QComboBox* combo) {
  QLineEdit* edit = combo->lineEdit();
  if (!edit) return;
  const QString clip = QGuiApplication::clipboard()->text();
  QString text;
  // Example: with text "abcdef", "cd" selected and "XY" on the clipboard, the result is "abXYef"
  // with the caret at 2. With no selection the whole text becomes "XY", and a caret that stood at
  // 5 is clamped to 2 by the min below.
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
      if (edit->isReadOnly()) edit->copy(); else edit->cut();
      break;
    case EditCommand::Copy: edit->copy(); break;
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
    // Cut and copy on an editable combo do nothing. Returning here also keeps its line edit out of
    // the QLineEdit branch.
    if (command == EditCommand::Paste) PasteIntoCombo(combo);
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(active)) return ApplyEditCommand(edit, command);
  if (auto* edit = qobject_cast<QTextEdit*>(active)) return ApplyEditCommand(edit, command);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(active)) ApplyEditCommand(edit, command);
}

// A new, unique "*.html" file in the private temporary folder; empty on failure.
std::string NewTempHtmlFile() {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return {};
  std::string pattern = folder + "/zqt-XXXXXX.html";
  // mkstemps rewrites the six X in place, so it needs a writable, null-terminated copy. The 5
  // keeps the ".html" suffix out of the replaced part.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemps(buf.data(), 5);
  if (fd < 0) return {};
  // The file is created exclusively and left empty; only its unique name is kept for the caller to
  // write.
  close(fd);
  return std::string(buf.data());
}

// The host of the hidden rich-text editors: never shown, removed when the
// application closes down (before the widget system goes).
QWidget* HiddenHost() {
  // QPointer turns null if the host is ever deleted, and the next call then makes a fresh host
  // with its own shutdown routine.
  static QPointer<QWidget> host;
  if (!host) {
    host = new QWidget;
    host->setObjectName(QStringLiteral("HiddenRichEditHost"));
    // Runs when the core application is destroyed, and takes every hidden editor parented to the
    // host with it.
    qAddPostRoutine([] { delete host.data(); });
  }
  return host;
}

}  // namespace

bool CtrlDown() {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool AltDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

bool DevAltDown() { return DevSourcePresent() && AltDown(); }

int32_t TagOf(const QObject* object) {
  if (!object) return 0;
  const QVariant tag = object->property("tag");
  if (!tag.isValid()) return 0;
  bool ok = false;
  // A tag that does not convert to an int, such as a non-numeric string, yields 0 rather than a
  // partial value.
  const int value = tag.toInt(&ok);
  return ok ? value : 0;
}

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

void WebBrowserCopyAll(QTextBrowser* browser) {
  if (!browser) return;
  browser->selectAll();
  browser->copy();
}

std::string ShowHtmlInBrowser(QTextBrowser* browser, const std::string& html,
                              const std::string& fileName) {
  // The static flag makes a nested call return at once. It is cleared on the single exit path
  // below, so no later call is blocked.
  static bool running = false;
  if (running) return fileName;
  running = true;
  // If the temporary file cannot be made, the name stays empty, nothing is saved or shown, and
  // empty is returned.
  std::string file = fileName.empty() ? NewTempHtmlFile() : fileName;
  if (!file.empty()) {
    ForceFileFolder(file);
    if (SaveTextFile(html, file)) {
      const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
      if (browser) {
        // The same page name is shown again after each new calculation.
        if (browser->source() == url) browser->reload(); else browser->setSource(url);
      } else {
        ShellOpen(file);
      }
    }
  }
  running = false;
  return file;
}

int OpenUrl(const std::string& target) {
  ShellOpen(target);
  return 0;
}

void OpenDocOrUrl(const std::string& docPath, const std::string& webAddress, bool guidance,
                  int mode, const std::function<void()>& afterWeb,
                  const std::function<void()>& afterDoc) {
  std::error_code ec;
  // The error_code overload makes an unreadable path count as absent instead of throwing.
  const bool exists = !docPath.empty() && std::filesystem::exists(docPath, ec);
  if (exists && (mode == 0 || mode == 1)) {
    std::string why;
    const std::string program = FindExecutableFor(docPath, ExtractFolder(docPath), &why);
    if (!program.empty()) {
      ShellOpen(docPath);
      if (afterDoc) afterDoc();
    } else {
      MsgError(why.empty() ? NoAssociationText(docPath) : why);
    }
    return;
  }
  const std::string question = OpenDocConfirmText(docPath, guidance, mode);
  // An empty question ends the call without asking the user or opening anything.
  if (question.empty()) return;
  if (MsgYesNo(question)) {
    ShellOpen(webAddress);
    if (afterWeb) afterWeb();
  }
}

QTextEdit* NewHiddenRichEdit(bool visible) {
  auto* edit = new QTextEdit(HiddenHost());
  // Only the width changes. QTextEdit wraps at the widget width by default, so the wide editor
  // breaks long lines far less often.
  edit->resize(10000, edit->height());
  edit->setVisible(visible);
  return edit;
}

}  // namespace zqt
