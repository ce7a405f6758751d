// The splash window and the component behind it (Tadobesplash10): one window
// of fixed layout that shows the product's pictures, the program's version, a
// notice and a status line. As the start-up splash (mode 0) it shows progress
// texts without waiting; as the About box (mode 2) it is shown modally with
// its corner pictures and the agreement spot. Spots on the window open the
// maker's web site, the product's home page and the version history (only
// web and mail addresses, only when the user clicks), close the window or
// show the licence agreement.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>
#include <string>

#include "app/store/SysEdRun.h"

namespace Ui {
class FSplash;
}

namespace zqt {

class TSplashForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSplashForm(const TadobesplashData10& splashData, QWidget* parent = nullptr);
  ~TSplashForm() override;

  Ui::FSplash& Form() { return *ui_; }
  std::uint8_t Mode() const { return data_.Mode; }
  // Status line := text + "..." (empty stays empty); the bottom strip and the
  // window are shown.
  void SetStatus(const std::string& text);
  std::string Status() const;
  // What a click on each spot does; public for the program's own callers.
  void OpenLink(int index);
  void ShowAgreement();

  // The picture drawn where the system data has no background.
  static QPixmap PlaceholderBackground(const QString& title);

  // Puts the notice and the version wholly inside the window with the margin
  // its About picture keeps from the right edge: the version ends at the right
  // margin and is as wide as its text needs (at least as wide as the form gives
  // it), the notice starts at the left margin and keeps the form's gap to the
  // version, and the status line starts at the left margin too, ending where
  // the form ends it. The first show does it; a caller that changes the notice
  // or the version again.
  void KeepTextsInsideMargin();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyLayout();
  void SetPicture(QWidget* label, const std::string& bytes);

  std::unique_ptr<Ui::FSplash> ui_;
  TadobesplashData10 data_;
  bool laidOut_ = false;
};

class Tadobesplash10 : public TStoreSplash {
 public:
  explicit Tadobesplash10(TadobesplashData10 splashData, QWidget* parent = nullptr);
  ~Tadobesplash10() override;

  // Builds the window (again, when it was freed); errors are logged.
  void SetupForm();
  void ShowProgress(const std::string& text) override;
  void SetStatus(const std::string& text) override;
  int ShowModalBox();
  void FreeForm();
  // A text through the splash data's hook, or the common message box.
  void ShowError(const std::string& text);
  void ShowInfo(const std::string& text);
  void ShowWarning(const std::string& text);
  TSplashForm* Form() const { return form_.get(); }

 private:
  TadobesplashData10 data_;
  QWidget* parent_;
  std::unique_ptr<TSplashForm> form_;
};

}  // namespace zqt
