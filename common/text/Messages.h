// Message boxes: every information, error, warning and question box of the
// program goes through SkinMessageDlg and the five short forms (MsgInfo,
// MsgError, MsgWarning, MsgYesNo, MsgYesNoCancel). The logic here prepares the
// request (the text with "||" turned into line breaks, the box type, the buttons
// and the placement over the main window) and hands it to the installed
// MessageSink, which shows it and returns the modal result. The program installs
// a Qt sink; tests install a scripted answerer. The box never shows the busy
// cursor: the default cursor is pushed for its duration. Nothing here throws.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zqt {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a box, combined with '|'.
enum MsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
};
using MsgDlgButtons = unsigned;
inline constexpr MsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr MsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr MsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The platform's modal results (the numbers stored and compared by forms too).
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

// One box as the sink receives it.
struct MessageBoxRequest {
  std::string text;  // "||" already expanded to CR LF
  MsgDlgType type = MsgDlgType::Information;
  MsgDlgButtons buttons = mbOK;
  bool positioned = false;  // true: show the box's top-left corner at (left, top)
  int left = 0;
  int top = 0;
};

// Shows boxes. Called only from the user-interface thread.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual ModalResult ShowMessage(const MessageBoxRequest& request) = 0;
};

// Installs the sink and returns the one it replaces. Without a sink a box is
// written to standard error and answered as if it had been closed.
std::shared_ptr<MessageSink> SetMessageSink(std::shared_ptr<MessageSink> sink);
MessageSink* CurrentMessageSink();

// The main window's frame in screen pixels, for centring boxes over it.
struct WindowGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
// Gives the main window's geometry, or nothing while there is no main window.
using MainWindowGeometryProvider = std::function<std::optional<WindowGeometry>()>;
void SetMainWindowGeometryProvider(MainWindowGeometryProvider provider);

// Where a box goes over a main window: left = window's centre - 210, never
// below 0; top = window's middle - 65 (not corrected when negative).
void BoxPositionOver(const WindowGeometry& window, int& left, int& top);

// The answer a box gives when it is closed instead of answered: Cancel when it
// has a Cancel button, else No when it has No, else OK when it has OK, else Cancel.
ModalResult DismissedResult(MsgDlgButtons buttons);

std::string ExpandBars(std::string_view text);

ModalResult SkinMessageDlg(std::string_view text, MsgDlgType type, MsgDlgButtons buttons);
void MsgInfo(std::string_view text);
void MsgError(std::string_view text);
void MsgWarning(std::string_view text);
bool MsgYesNo(std::string_view text);
ModalResult MsgYesNoCancel(std::string_view text);
// Information box placed by the platform, not over the main window.
void MsgInfoPlain(std::string_view text);
// WrapText80, then MsgInfoPlain.
void MsgInfoWrapped(std::string_view text);

}  // namespace zqt
