#include "app/support/FTopMsg.h"

namespace zqt {

TFTopMsg::TFTopMsg(QWidget* owner) : QWidget(owner) {}

}  // namespace zqt
