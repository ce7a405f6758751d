/*
 * A frameless, always-on-top tool window of fixed size that centres itself each time it is shown:
 * on its owner's frame, or on the primary screen's available area when it has no owner.
 */
#include "app/support/FTopMsg.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "ui_FTopMsg.h"

namespace zqt {

TFTopMsg::TFTopMsg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::FTopMsg>()) {
  ui_->setupUi(this);
  // The notice keeps its own colours whatever skin the program wears.
  setAttribute(Qt::WA_StyledBackground, true);
  setFixedSize(466, 94);
}

TFTopMsg::~TFTopMsg() = default;

void TFTopMsg::CentreOnOwner() {
  QRect area;
  if (const QWidget* owner = parentWidget()) {
    area = owner->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  // An invalid area (no owner and no screen) leaves the position unchanged. For example, an owner
  // 1000 wide at left 0 puts the 466-wide notice at left 267.
  if (area.isValid())
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void TFTopMsg::showEvent(QShowEvent* event) {
  CentreOnOwner();
  QWidget::showEvent(event);
}

}  // namespace zqt
