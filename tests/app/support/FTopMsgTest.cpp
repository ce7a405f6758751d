// The closing notice: a borderless window on top of everything, of its fixed
// size, centred on the main window, with both of its texts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "app/support/FTopMsg.h"
#include "ui_FTopMsg.h"

namespace zqt {
namespace {

TEST(FTopMsgTest, CentredBorderlessNoticeOnTop) {
  QWidget main;
  main.setGeometry(200, 100, 1000, 600);
  main.show();
  auto* notice = new TFTopMsg(&main);
  notice->show();

  EXPECT_TRUE(notice->isWindow());
  EXPECT_TRUE(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(notice->size(), QSize(466, 94));
  const QRect frame = main.frameGeometry();
  EXPECT_EQ(notice->pos(),
            QPoint(frame.left() + (frame.width() - 466) / 2, frame.top() + (frame.height() - 94) / 2));
  EXPECT_EQ(notice->Form().Label1->height(), 57);
  EXPECT_FALSE(notice->Form().Label1->text().isEmpty());
  EXPECT_FALSE(notice->Form().Label2->text().isEmpty());

  // Moved with its owner, it centres again when shown again.
  notice->hide();
  main.move(20, 30);
  notice->show();
  const QRect moved = main.frameGeometry();
  EXPECT_EQ(notice->pos(),
            QPoint(moved.left() + (moved.width() - 466) / 2, moved.top() + (moved.height() - 94) / 2));
  // The owner frees it.
}

}  // namespace
}  // namespace zqt
