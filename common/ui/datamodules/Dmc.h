// The shared data module: made once at start-up before the main window and
// kept until the program ends. It holds what every form shares: the image
// lists, the action lists (dataset, edit, file and help actions carry captions,
// pictures and shortcuts only; the forms that show them give them handlers),
// the settings store that the main window points at its INI file, the
// rich-text formatting actions that follow the rich-text editor in focus, and
// the two call-backs that forms hand to the form-defaults walker: the control
// styling and the date hints. It also re-sorts a memory table keeping its
// current record. The one instance is reached by Dmc().
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>

#include "common/forms/FormDefaults.h"
#include "common/ui/datamodules/ImageList.h"

class QAction;
class QMenu;

namespace zqt {

class IniFile;
class MemTable;
class TMyRed;

// The tags that select the operation of a rich-text action.
enum WordActionTag : int {
  kWordTabs = 0,
  kWordEditRtf = 1,
  kWordBold = 2,
  kWordItalic = 3,
  kWordUnderline = 4,
  kWordStrikeout = 5,
  kWordParaLeft = 6,
  kWordParaRight = 7,
  kWordParaCentre = 8,
  kWordParaWrap = 9,
  kWordNumbering = 10,
  kWordBullet = 11,
  kWordHighlight = 12,
  kWordFont = 13,
  kWordFindDlg = 14,
  kWordReplaceDlg = 15,
  kWordSpell = 19,
};

// Help commands that the table-of-contents and topic-search actions send.
inline constexpr int kHelpCommandContents = 11;
inline constexpr int kHelpCommandSearch = 15;

// The font that rich-text editors and memos get from the styling.
inline constexpr const char* kSharedFontName = "Arial";
inline constexpr int kSharedFontSize = 9;

// The rich-text editors' length limit set by the styling.
inline constexpr int kStyledRichMaxLength = 524280;

inline constexpr const char* kDoubleClickToZoom = "Double-click to Zoom";
inline constexpr const char* kPopupEditorCaption = "Edit Rich Text Format (RTF)";

class Tdmc : public QObject {
  Q_OBJECT

 public:
  explicit Tdmc(QObject* parent = nullptr);
  ~Tdmc() override;
  Tdmc(const Tdmc&) = delete;
  Tdmc& operator=(const Tdmc&) = delete;

  // ---- image lists ----
  const TImageList& Iml16() const { return iml16_; }
  const TImageList& Im24() const { return im24_; }
  const TImageList& Iml32() const { return iml32_; }
  const TImageList& ImlReport32() const { return imlReport32_; }

  // ---- action lists ----
  const QList<QAction*>& Al16() const { return al16_; }
  const QList<QAction*>& AlBrenmor() const { return alBrenmor_; }
  const QList<QAction*>& AlWord() const { return alWord_; }
  // An action of any of the lists by its object name; null when none has it.
  QAction* Action(const QString& name) const;
  // The help pop-up menu (over the help actions); no form shows it.
  QMenu* PumHelp() const { return pumHelp_; }

  // Sends the help system a command (the table of contents and the topic
  // search); the application installs the routing. Without one the actions
  // do nothing.
  using HelpCommandHandler = std::function<void(int command, int data)>;
  void SetHelpCommandHandler(HelpCommandHandler handler) { helpCommand_ = std::move(handler); }
  // The global-help action's handler; nothing sets it in this program.
  void SetGlobalHelpHandler(std::function<void()> handler) { globalHelp_ = std::move(handler); }

  // ---- settings store ----
  // The settings store; until the main window points it at a file, reads give
  // defaults and writes fail.
  IniFile& iniBrenmor() { return *ini_; }
  void SetIniFileName(const std::string& fileName);

  // ---- rich-text actions ----
  // A rich-text editor took or left the focus.
  void EnterWordControl(QTextEdit* editor);
  void ExitWordControl(QTextEdit* editor);
  // Enables the formatting actions while an editor has the focus.
  void HandleWordActionEnable();
  int WordControlCount() const { return wordCount_; }
  QTextEdit* WordControl() const { return wordControl_; }
  // Runs the operation of the action's tag on the editor in focus: the check
  // marks are refreshed before and after. Nothing without an editor.
  void WordActionExecute(QAction* action);
  // The check marks of the formatting actions from the editor in focus.
  void RefreshWordChecks();

  // ---- call-backs for the form-defaults walker ----
  // Per-control styling; controls it has no rule for go to DateHint.
  void StyleControl(QObject* control);
  // The program's date format on date fields and pickers.
  void DateHint(QObject* control);
  FormDefaultsCallback StylingCallback();
  FormDefaultsCallback DateHintCallback();

  // Opens the pop-up editor of a rich-text editor (the pop-up action and a
  // double-click); unset, the modal pop-up editor of RichEditorDialogs.
  void SetPopupEditorOpener(std::function<void(QTextEdit&)> opener) { popupOpener_ = std::move(opener); }

  // The font that rich-text editors and memos get.
  QString FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  void SetFont(const QString& name, int size);

  // ---- tables ----
  // Sorts the table again by its sort field and goes back to the record that
  // was current, while the table's controls are switched off.
  void ResortKeepingPosition(MemTable& table);

 private:
  void MakeImageLists();
  void MakeActions();
  QAction* AddAction(QList<QAction*>& list, const char* name, const QString& caption, int image = -1,
                     const QKeySequence& shortcut = {});
  void StyleRichEdit(TMyRed& red, int tag);

  TImageList iml16_{16};
  TImageList im24_{24};
  TImageList iml32_{32};
  TImageList imlReport32_{32};
  QList<QAction*> al16_;
  QList<QAction*> alBrenmor_;
  QList<QAction*> alWord_;
  QMenu* pumHelp_ = nullptr;
  std::unique_ptr<IniFile> ini_;
  HelpCommandHandler helpCommand_;
  std::function<void()> globalHelp_;
  std::function<void(QTextEdit&)> popupOpener_;
  int wordCount_ = 0;
  QPointer<QTextEdit> wordControl_;
  QString fontName_ = QString::fromLatin1(kSharedFontName);
  int fontSize_ = kSharedFontSize;
};

// The first year that a date picker's calendar lists: 15 years before the
// financial year of `today`.
int FirstListedYear(double today);

// The shared data module; null before it is made and after it is gone.
Tdmc* Dmc();

}  // namespace zqt
