#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/text/CursorStack.h"
#include "common/ui/adapters/ApplicationTitle.h"
#include "common/ui/adapters/QtCursorHook.h"
#include "common/ui/adapters/QtMessageSink.h"
#include "support/ScriptedMessages.h"

namespace zqt {
namespace {

// What the box looked like while it was up.
struct Seen {
  bool shown = false;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QPoint pos;
  std::vector<QString> buttons;
  bool overrideCursor = true;
};

// Waits (inside the box's own event loop) for the modal box, records it and
// lets `act` answer it. The timer gives up after a few seconds so that a box
// that never comes cannot keep the test waiting.
void AnswerNextBox(Seen& seen, std::function<void(QMessageBox*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, &seen, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      if (++*tries > 500) {
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    seen.shown = true;
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.icon = box->icon();
    seen.pos = box->pos();
    for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(b->text().remove('&'));
    seen.overrideCursor = QGuiApplication::overrideCursor() != nullptr;
    act(box);
  });
  timer->start(10);
}

std::function<void(QMessageBox*)> Click(QMessageBox::StandardButton which) {
  return [which](QMessageBox* box) { box->button(which)->click(); };
}

std::function<void(QMessageBox*)> ClickText(QString text) {
  return [text](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons())
      if (b->text().remove('&') == text) b->click();
  };
}

std::function<void(QMessageBox*)> CloseBox() {
  return [](QMessageBox* box) { box->close(); };
}

TEST(QtMessageSinkTest, ClickedButtonGivesItsModalResult) {
  struct Case {
    MsgDlgButtons buttons;
    std::function<void(QMessageBox*)> act;
    ModalResult expected;
  };
  const std::vector<Case> cases = {
      {mbYesNo, Click(QMessageBox::Yes), mrYes},
      {mbYesNo, Click(QMessageBox::No), mrNo},
      {mbYesNoCancel, Click(QMessageBox::Cancel), mrCancel},
      {mbOK, Click(QMessageBox::Ok), mrOk},
      {mbAbort | mbRetry | mbIgnore, Click(QMessageBox::Retry), mrRetry},
      {mbYes | mbAll | mbNoToAll, ClickText("All"), mrAll},
      {mbYes | mbNo | mbYesToAll, Click(QMessageBox::YesToAll), mrYesToAll},
      // Closing the box answers as its escape button does.
      {mbYesNoCancel, CloseBox(), mrCancel},
      {mbYesNo, CloseBox(), mrNo},
      {mbOK, CloseBox(), mrOk},
  };
  QtMessageSink sink;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Seen seen;
    AnswerNextBox(seen, cases[i].act);
    const ModalResult r = sink.ShowMessage({"Question?", MsgDlgType::Confirmation, cases[i].buttons});
    EXPECT_TRUE(seen.shown) << i;
    EXPECT_EQ(r, cases[i].expected) << i;
  }
}

TEST(QtMessageSinkTest, BoxShowsTypeTextAndButtons) {
  struct Case {
    MsgDlgType type;
    QMessageBox::Icon icon;
    QString title;
  };
  const std::vector<Case> cases = {
      {MsgDlgType::Information, QMessageBox::Information, "Information"},
      {MsgDlgType::Error, QMessageBox::Critical, "Error"},
      {MsgDlgType::Warning, QMessageBox::Warning, "Warning"},
      {MsgDlgType::Confirmation, QMessageBox::Question, "Confirm"},
  };
  QtMessageSink sink;
  for (const auto& c : cases) {
    Seen seen;
    AnswerNextBox(seen, Click(QMessageBox::Ok));
    sink.ShowMessage({"line one\r\nline two", c.type, mbOK});
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.text, QString("line one\nline two"));
    EXPECT_EQ(seen.buttons, std::vector<QString>{"OK"});
  }
}

// A box of no particular kind carries the program's title, which is not Qt's
// display name (the desktop would add that to every window's caption).
TEST(QtMessageSinkTest, BoxOfNoKindCarriesTheProgramsTitle) {
  const QString displayName = QGuiApplication::applicationDisplayName();
  SetApplicationTitle(QStringLiteral("Zopal - V4.0.0"));
  QtMessageSink sink;
  Seen seen;
  AnswerNextBox(seen, Click(QMessageBox::Ok));
  sink.ShowMessage({"Note", MsgDlgType::Custom, mbOK});
  EXPECT_EQ(seen.title, QStringLiteral("Zopal - V4.0.0"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
  SetApplicationTitle({});
  EXPECT_EQ(ApplicationTitle(), QCoreApplication::applicationName());
}

TEST(QtMessageSinkTest, PositionedBoxGoesWhereAsked) {
  QtMessageSink sink;
  Seen seen;
  AnswerNextBox(seen, Click(QMessageBox::Ok));
  MessageBoxRequest request{"Here", MsgDlgType::Information, mbOK, true, 40, 185};
  sink.ShowMessage(request);
  EXPECT_EQ(seen.pos, QPoint(40, 185));
}

class InstalledSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallQtMessageSink(); }
  void TearDown() override { SetMessageMainWindow(nullptr); }
};

TEST_F(InstalledSinkTest, BoxIsCentredOverTheMainWindow) {
  QWidget window;
  window.setGeometry(100, 200, 300, 100);
  window.show();
  SetMessageMainWindow(&window);
  const QRect frame = window.frameGeometry();
  Seen seen;
  AnswerNextBox(seen, Click(QMessageBox::Yes));
  EXPECT_TRUE(MsgYesNo("Centred?"));
  EXPECT_EQ(seen.pos, QPoint(std::max(0, frame.left() + frame.width() / 2 - 210),
                             frame.top() + frame.height() / 2 - 65));
}

TEST_F(InstalledSinkTest, DestroyedMainWindowIsForgotten) {
  auto* window = new QWidget;
  window->setGeometry(1000, 1000, 300, 100);
  SetMessageMainWindow(window);
  delete window;
  Seen seen;
  AnswerNextBox(seen, Click(QMessageBox::No));
  EXPECT_FALSE(MsgYesNo("Still there?"));
  EXPECT_TRUE(seen.shown);
  EXPECT_NE(seen.pos, QPoint(1000 + 150 - 210, 1000 + 50 - 65));  // not over the old window
}

TEST_F(InstalledSinkTest, BoxNeverShowsTheHourglass) {
  InstallQtCursorHook();
  PushHourglass();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  Seen seen;
  AnswerNextBox(seen, Click(QMessageBox::Ok));
  MsgInfo("Busy?");
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(seen.overrideCursor);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  PopCursor();
  SetCursorHook(nullptr);
}

TEST(QtCursorHookTest, StackDrivesTheOverrideCursor) {
  InstallQtCursorHook();
  auto shape = [] {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : -1;
  };
  EXPECT_EQ(shape(), -1);
  PushCursor(crHandPoint);
  EXPECT_EQ(shape(), Qt::PointingHandCursor);
  PushHourglass();
  EXPECT_EQ(shape(), Qt::WaitCursor);
  PopCursor();
  EXPECT_EQ(shape(), Qt::PointingHandCursor);
  PopCursor();
  EXPECT_EQ(shape(), -1);
  PopCursor();  // one too many: still no override
  EXPECT_EQ(shape(), -1);
  SetCursorHook(nullptr);
}

TEST(QtCursorHookTest, HookNeverPilesUpOverrides) {
  {
    QtCursorHook hook;
    for (TCursor c : {crHourGlass, crIBeam, crHourGlass, crCross}) hook.SetScreenCursor(c);
    EXPECT_EQ(hook.ScreenCursor(), crCross);
    hook.SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    hook.SetScreenCursor(crHourGlass);
  }
  // The hook took its override away with it.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtCursorHookTest, CursorShapes) {
  const std::vector<std::pair<TCursor, Qt::CursorShape>> cases = {
      {crHourGlass, Qt::WaitCursor}, {crHandPoint, Qt::PointingHandCursor}, {crIBeam, Qt::IBeamCursor},
      {crArrow, Qt::ArrowCursor},    {crNo, Qt::ForbiddenCursor},           {crSizeWE, Qt::SizeHorCursor},
      {1234, Qt::ArrowCursor}};
  for (const auto& [id, s] : cases) EXPECT_EQ(CursorShapeOf(id), s) << id;
}

}  // namespace
}  // namespace zqt
