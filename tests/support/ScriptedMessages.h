// Scripted answerer for message boxes: the message sink that every test runs
// with. A test queues the boxes it expects, in order, each with the answer to
// give; every box shown is recorded for inspection. A box that no test expected
// fails the running test with its text and is answered as if it had been closed
// (Cancel, or No), so a test never hangs on a question. Expected boxes that
// never appeared fail the test when it ends.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/text/Messages.h"

namespace zqt::test {

class ScriptedMessages : public MessageSink {
 public:
  // Expects a box whose text holds `textPart` (any text when empty).
  ScriptedMessages& Expect(std::string textPart, ModalResult answer = mrOk);
  // The same, and the box must be of `type`.
  ScriptedMessages& Expect(MsgDlgType type, std::string textPart, ModalResult answer = mrOk);

  ModalResult ShowMessage(const MessageBoxRequest& request) override;

  // Every box shown so far, expected or not.
  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  // Expected boxes not shown yet.
  std::size_t Pending() const { return expected_.size(); }
  // Fails the running test for every expected box not shown, then forgets them.
  void VerifyAllShown();

 private:
  struct Expectation {
    std::optional<MsgDlgType> type;
    std::string textPart;
    ModalResult answer;
  };
  std::deque<Expectation> expected_;
  std::vector<MessageBoxRequest> shown_;
};

// The answerer installed for the running test.
ScriptedMessages& Boxes();

// Installs a fresh answerer, forgets the main window, and empties the cursor
// stack with no screen hook (called before every test).
void ResetMessagesForTest();
// Checks that the running test saw every box it expected (called after every test).
void VerifyMessagesAfterTest();

}  // namespace zqt::test
