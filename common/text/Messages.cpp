#include "common/text/Messages.h"

#include <cstdio>
#include <utility>

#include "common/text/CursorStack.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

std::shared_ptr<MessageSink>& Sink() {
  static std::shared_ptr<MessageSink> sink;
  return sink;
}

MainWindowGeometryProvider& Provider() {
  static MainWindowGeometryProvider provider;
  return provider;
}

const char* TypeCaption(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return "Warning";
    case MsgDlgType::Error:
      return "Error";
    case MsgDlgType::Information:
      return "Information";
    case MsgDlgType::Confirmation:
      return "Confirm";
    case MsgDlgType::Custom:
      break;
  }
  return "Message";
}

// Shows a prepared request with the default cursor; a failing sink counts as a
// box that was closed, so no caller ever sees an exception from here.
ModalResult Show(const MessageBoxRequest& request) {
  CursorGuard cursor(crDefault);
  try {
    if (auto sink = Sink()) return sink->ShowMessage(request);
    std::fprintf(stderr, "[%s] %s\n", TypeCaption(request.type), request.text.c_str());
  } catch (...) {
  }
  return DismissedResult(request.buttons);
}

std::optional<WindowGeometry> MainWindowGeometry() {
  try {
    if (Provider()) return Provider()();
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<MessageSink> SetMessageSink(std::shared_ptr<MessageSink> sink) {
  return std::exchange(Sink(), std::move(sink));
}

MessageSink* CurrentMessageSink() { return Sink().get(); }

void SetMainWindowGeometryProvider(MainWindowGeometryProvider provider) { Provider() = std::move(provider); }

void BoxPositionOver(const WindowGeometry& window, int& left, int& top) {
  left = window.left + window.width / 2 - 210;
  if (left < 0) left = 0;
  top = window.top + window.height / 2 - 65;
}

ModalResult DismissedResult(MsgDlgButtons buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  if (buttons & mbOK) return mrOk;
  return mrCancel;
}

std::string ExpandBars(std::string_view text) {
  // "\r\n" holds no bar, so one left-to-right pass leaves no "||" behind.
  std::string s(text);
  StrReplaceAll(s, "||", "\r\n");
  return s;
}

ModalResult SkinMessageDlg(std::string_view text, MsgDlgType type, MsgDlgButtons buttons) {
  MessageBoxRequest request;
  request.text = ExpandBars(text);
  request.type = type;
  request.buttons = buttons;
  if (auto window = MainWindowGeometry()) {
    request.positioned = true;
    BoxPositionOver(*window, request.left, request.top);
  }
  return Show(request);
}

void MsgInfo(std::string_view text) { SkinMessageDlg(text, MsgDlgType::Information, mbOK); }

void MsgError(std::string_view text) { SkinMessageDlg(text, MsgDlgType::Error, mbOK); }

void MsgWarning(std::string_view text) { SkinMessageDlg(text, MsgDlgType::Warning, mbOK); }

bool MsgYesNo(std::string_view text) {
  return SkinMessageDlg(text, MsgDlgType::Confirmation, mbYesNo) == mrYes;
}

ModalResult MsgYesNoCancel(std::string_view text) {
  return SkinMessageDlg(text, MsgDlgType::Confirmation, mbYesNoCancel);
}

void MsgInfoPlain(std::string_view text) {
  MessageBoxRequest request;
  request.text = ExpandBars(text);
  request.type = MsgDlgType::Information;
  request.buttons = mbOK;
  Show(request);
}

void MsgInfoWrapped(std::string_view text) { MsgInfoPlain(WrapText80(text)); }

}  // namespace zqt
