#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/text/CursorStack.h"

namespace zqt::test {
namespace {

std::shared_ptr<ScriptedMessages>& Current() {
  static std::shared_ptr<ScriptedMessages> current;
  return current;
}

const char* TypeName(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return "warning";
    case MsgDlgType::Error:
      return "error";
    case MsgDlgType::Information:
      return "information";
    case MsgDlgType::Confirmation:
      return "confirmation";
    case MsgDlgType::Custom:
      return "custom";
  }
  return "?";
}

}  // namespace

ScriptedMessages& ScriptedMessages::Expect(std::string textPart, ModalResult answer) {
  expected_.push_back({std::nullopt, std::move(textPart), answer});
  return *this;
}

ScriptedMessages& ScriptedMessages::Expect(MsgDlgType type, std::string textPart, ModalResult answer) {
  expected_.push_back({type, std::move(textPart), answer});
  return *this;
}

ModalResult ScriptedMessages::ShowMessage(const MessageBoxRequest& request) {
  shown_.push_back(request);
  if (expected_.empty()) {
    ADD_FAILURE() << "Unexpected " << TypeName(request.type) << " box: \"" << request.text << "\"";
    return DismissedResult(request.buttons);
  }
  const Expectation e = expected_.front();
  expected_.pop_front();
  bool matches = request.text.find(e.textPart) != std::string::npos;
  if (e.type && *e.type != request.type) matches = false;
  if (!matches) {
    ADD_FAILURE() << "Box \"" << request.text << "\" (" << TypeName(request.type) << ") shown where a box"
                  << (e.type ? std::string(" of type ") + TypeName(*e.type) : std::string()) << " holding \""
                  << e.textPart << "\" was expected";
    return DismissedResult(request.buttons);
  }
  return e.answer;
}

void ScriptedMessages::VerifyAllShown() {
  for (const auto& e : expected_)
    ADD_FAILURE() << "Expected box holding \"" << e.textPart << "\" was never shown";
  expected_.clear();
}

ScriptedMessages& Boxes() {
  if (!Current()) ResetMessagesForTest();
  return *Current();
}

void ResetMessagesForTest() {
  Current() = std::make_shared<ScriptedMessages>();
  SetMessageSink(Current());
  SetMainWindowGeometryProvider(nullptr);
  SetCursorHook(nullptr);
  ResetCursorStack();
}

void VerifyMessagesAfterTest() {
  if (Current()) Current()->VerifyAllShown();
}

}  // namespace zqt::test
