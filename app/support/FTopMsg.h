// The closing notice: a small borderless window on top of the main window
// telling the user that the program is saving its settings and will close.
#pragma once

#include <QWidget>

namespace zqt {

class TFTopMsg : public QWidget {
  Q_OBJECT
 public:
  explicit TFTopMsg(QWidget* owner);
};

}  // namespace zqt
