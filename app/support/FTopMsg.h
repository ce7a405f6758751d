// The closing notice: a small borderless window, always on top and centred on
// the main window, telling the user that the program is saving its settings
// and will close by itself. The main window makes it when it starts to close
// and frees it when it is destroyed.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class FTopMsg;
}

namespace zqt {

class TFTopMsg : public QWidget {
  Q_OBJECT

 public:
  explicit TFTopMsg(QWidget* owner);
  ~TFTopMsg() override;

  Ui::FTopMsg& Form() { return *ui_; }

  // Centres the notice on its owner (on the screen without one).
  void CentreOnOwner();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::FTopMsg> ui_;
};

}  // namespace zqt
