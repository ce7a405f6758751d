// The read-only viewer of the licence agreement: the rich text in an editor
// that cannot be changed, with printing and copying. While printing or
// copying, the whole text is shown in black, so a coloured agreement prints
// and pastes readably.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class FAbout;
}

namespace zqt {

class TAgreementViewer : public QDialog {
  Q_OBJECT
 public:
  explicit TAgreementViewer(QWidget* parent = nullptr);
  ~TAgreementViewer() override;

  // RTF, or plain text with "\n" or "\r\n" line breaks.
  void SetAgreement(const std::string& text);
  Ui::FAbout& Form() { return *ui_; }

  void CopyAll();
  void Print();

 private:
  template <class Action>
  void InBlack(Action action);

  std::unique_ptr<Ui::FAbout> ui_;
};

}  // namespace zqt
