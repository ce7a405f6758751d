#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "support/ScriptedMessages.h"

namespace zqt {
namespace {

using test::Boxes;

TEST(ExpandBarsTest, DoubleBarsBecomeLineBreaks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"one||two", "one\r\ntwo"}, {"a|||b", "a\r\n|b"}, {"||||", "\r\n\r\n"}, {"a|b", "a|b"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ExpandBars(in), out) << in;
}

TEST(BoxPositionTest, CentredOverTheMainWindow) {
  struct Case {
    WindowGeometry window;
    int left, top;
  };
  const std::vector<Case> cases = {
      {{100, 200, 300, 100}, 40, 185},
      {{0, 200, 300, 100}, 0, 185},   // not -60
      {{50, 0, 1000, 50}, 340, -40},  // top is not corrected
      {{-500, -100, 301, 131}, 0, -100},
  };
  for (const auto& c : cases) {
    int left = 1, top = 1;
    BoxPositionOver(c.window, left, top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
  }
}

TEST(MessagesTest, BoxesGoOverTheMainWindowWhenThereIsOne) {
  Boxes().Expect("first").Expect("second").Expect("plain");
  MsgInfo("first");
  SetMainWindowGeometryProvider([] { return std::optional<WindowGeometry>({{100, 200, 300, 100}}); });
  MsgInfo("second");
  MsgInfoPlain("plain");
  const auto& shown = Boxes().Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_FALSE(shown[0].positioned);  // early start-up: the platform places it
  EXPECT_TRUE(shown[1].positioned);
  EXPECT_EQ(shown[1].left, 40);
  EXPECT_EQ(shown[1].top, 185);
  EXPECT_FALSE(shown[2].positioned);  // the plain box is never placed by us
}

TEST(MessagesTest, FailingGeometryProviderCountsAsNoMainWindow) {
  SetMainWindowGeometryProvider([]() -> std::optional<WindowGeometry> { throw std::runtime_error("gone"); });
  Boxes().Expect("x");
  MsgWarning("x");
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_FALSE(Boxes().Shown()[0].positioned);
}

TEST(MessagesTest, EachShortFormShowsItsTypeAndButtons) {
  struct Case {
    std::function<void()> show;
    MsgDlgType type;
    MsgDlgButtons buttons;
  };
  const std::vector<Case> cases = {
      {[] { MsgInfo("m"); }, MsgDlgType::Information, mbOK},
      {[] { MsgError("m"); }, MsgDlgType::Error, mbOK},
      {[] { MsgWarning("m"); }, MsgDlgType::Warning, mbOK},
      {[] { MsgYesNo("m"); }, MsgDlgType::Confirmation, mbYes | mbNo},
      {[] { MsgYesNoCancel("m"); }, MsgDlgType::Confirmation, mbYes | mbNo | mbCancel},
      {[] { MsgInfoPlain("m"); }, MsgDlgType::Information, mbOK},
      {[] { MsgInfoWrapped("m"); }, MsgDlgType::Information, mbOK},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Boxes().Expect(cases[i].type, "m", mrOk);
    cases[i].show();
    ASSERT_EQ(Boxes().Shown().size(), i + 1);
    EXPECT_EQ(Boxes().Shown()[i].buttons, cases[i].buttons) << i;
    EXPECT_EQ(Boxes().Shown()[i].text, "m");
  }
}

TEST(MessagesTest, YesNoIsTrueOnlyForYes) {
  const std::vector<std::pair<ModalResult, bool>> cases = {
      {mrYes, true}, {mrNo, false}, {mrCancel, false}, {mrOk, false}, {mrNone, false}};
  for (const auto& [answer, expected] : cases) {
    Boxes().Expect("Continue?", answer);
    EXPECT_EQ(MsgYesNo("Continue?"), expected) << answer;
  }
}

TEST(MessagesTest, YesNoCancelReturnsTheAnswer) {
  for (ModalResult answer : {mrYes, mrNo, mrCancel}) {
    Boxes().Expect("Save?", answer);
    EXPECT_EQ(MsgYesNoCancel("Save?"), answer);
  }
}

TEST(MessagesTest, TextIsExpandedBeforeTheSinkSeesIt) {
  Boxes().Expect("line one\r\nline two");
  MsgError("line one||line two");
  EXPECT_EQ(Boxes().Shown().at(0).text, "line one\r\nline two");
}

TEST(MessagesTest, WrappedInfoBreaksLongLines) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "lorem ";
  Boxes().Expect("lorem");
  MsgInfoWrapped(text);
  const std::string& shown = Boxes().Shown().at(0).text;
  const auto lineBreak = shown.find("\r\n");
  ASSERT_NE(lineBreak, std::string::npos);
  EXPECT_LE(lineBreak, 80u);
}

TEST(DismissedResultTest, ClosingABoxAnswersCancelThenNoThenOk) {
  const std::vector<std::pair<MsgDlgButtons, ModalResult>> cases = {
      {mbYesNoCancel, mrCancel}, {mbYesNo, mrNo}, {mbOK, mrOk},
      {mbOKCancel, mrCancel},    {0u, mrCancel},  {mbAbort | mbRetry | mbIgnore, mrCancel}};
  for (const auto& [buttons, result] : cases) EXPECT_EQ(DismissedResult(buttons), result) << buttons;
}

class CursorSpy : public CursorHook {
 public:
  TCursor ScreenCursor() const override { return cursor; }
  void SetScreenCursor(TCursor c) override { cursor = c; }
  TCursor cursor = crDefault;
};

class CursorSeenBySink : public MessageSink {
 public:
  explicit CursorSeenBySink(std::shared_ptr<CursorSpy> spy, bool fail) : spy_(std::move(spy)), fail_(fail) {}
  ModalResult ShowMessage(const MessageBoxRequest&) override {
    seen = spy_->cursor;
    if (fail_) throw std::runtime_error("cannot show");
    return mrYes;
  }
  TCursor seen = crNone;

 private:
  std::shared_ptr<CursorSpy> spy_;
  bool fail_;
};

TEST(MessagesCursorTest, BoxShowsDefaultCursorAndRestoresTheHourglass) {
  for (bool fail : {false, true}) {
    auto spy = std::make_shared<CursorSpy>();
    SetCursorHook(spy);
    auto sink = std::make_shared<CursorSeenBySink>(spy, fail);
    auto previous = SetMessageSink(sink);
    PushHourglass();
    const ModalResult r = MsgYesNoCancel("?");
    EXPECT_EQ(sink->seen, crDefault);
    EXPECT_EQ(spy->cursor, crHourGlass) << "fail=" << fail;
    // A box that could not be shown answers as if it had been closed.
    EXPECT_EQ(r, fail ? mrCancel : mrYes);
    PopCursor();
    SetMessageSink(previous);
    SetCursorHook(nullptr);
  }
}

TEST(MessagesTest, WithoutSinkBoxesAreAnsweredAsClosed) {
  auto previous = SetMessageSink(nullptr);
  EXPECT_EQ(CurrentMessageSink(), nullptr);
  EXPECT_FALSE(MsgYesNo("nobody to ask"));
  EXPECT_EQ(MsgYesNoCancel("nobody to ask"), mrCancel);
  SetMessageSink(previous);
  EXPECT_EQ(CurrentMessageSink(), &Boxes());
}

TEST(ScriptedMessagesTest, UnexpectedBoxFailsAndAnswersAsClosed) {
  test::ScriptedMessages scripted;
  ModalResult r = mrNone;
  EXPECT_NONFATAL_FAILURE(
      r = scripted.ShowMessage({"Overwrite file?", MsgDlgType::Confirmation, mbYesNoCancel}),
      "Overwrite file?");
  EXPECT_EQ(r, mrCancel);
  EXPECT_NONFATAL_FAILURE(r = scripted.ShowMessage({"Delete?", MsgDlgType::Confirmation, mbYesNo}),
                          "Delete?");
  EXPECT_EQ(r, mrNo);
}

TEST(ScriptedMessagesTest, WrongBoxFails) {
  test::ScriptedMessages scripted;
  scripted.Expect(MsgDlgType::Error, "disk full", mrOk);
  EXPECT_NONFATAL_FAILURE(scripted.ShowMessage({"disk full", MsgDlgType::Warning, mbOK}), "disk full");
  scripted.Expect("expected text", mrYes);
  ModalResult r = mrNone;
  EXPECT_NONFATAL_FAILURE(r = scripted.ShowMessage({"other text", MsgDlgType::Confirmation, mbYesNo}),
                          "expected text");
  EXPECT_EQ(r, mrNo);
}

TEST(ScriptedMessagesTest, ExpectedBoxNeverShownFails) {
  test::ScriptedMessages scripted;
  scripted.Expect("never comes");
  EXPECT_EQ(scripted.Pending(), 1u);
  EXPECT_NONFATAL_FAILURE(scripted.VerifyAllShown(), "never comes");
  EXPECT_EQ(scripted.Pending(), 0u);
}

TEST(ScriptedMessagesTest, AnswersInOrder) {
  test::ScriptedMessages scripted;
  scripted.Expect("a", mrYes).Expect("b", mrNo).Expect("", mrCancel);
  EXPECT_EQ(scripted.ShowMessage({"a?", MsgDlgType::Confirmation, mbYesNo}), mrYes);
  EXPECT_EQ(scripted.ShowMessage({"b?", MsgDlgType::Confirmation, mbYesNo}), mrNo);
  EXPECT_EQ(scripted.ShowMessage({"anything", MsgDlgType::Confirmation, mbYesNoCancel}), mrCancel);
  EXPECT_EQ(scripted.Shown().size(), 3u);
}

}  // namespace
}  // namespace zqt
