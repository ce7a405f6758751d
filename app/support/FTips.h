// The tips dialog: one tip of the tips file at a time, with Previous and Next
// and the choice to show tips at start-up. Made in developer mode with the
// Alt key held, it also carries the editing panel of the tips file: add,
// delete, reload and save tips, and a view of the tips as a grid beside an
// editor of the selected tip's text.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "app/support/TipsBook.h"

class QWidget;

namespace Ui {
class FTip;
}

namespace zqt {

class MemTableModel;

inline constexpr int kTipsHelpContext = 2510;

class TFTip : public QDialog {
  Q_OBJECT

 public:
  // `editing`: the editing panel and the editable title are shown.
  TFTip(QWidget* parent, bool editing);
  ~TFTip() override;

  Ui::FTip& Form() { return *ui_; }
  TTipsBook& Book() { return book_; }
  bool Editing() const { return editing_; }
  bool GridShown() const;

  // Loads the tips file (see TTipsBook::Load).
  void LoadTips();
  // Shows the current tip: its text in the tip view, its title in the title
  // strip, and in the editors of the editing panel.
  void ShowCurrent();

  void NextTip();
  void PreviousTip();
  // The editing panel's commands.
  void InsertTip();
  void DeleteTip();
  void SaveTips();
  void SwitchView();
  // Writes the title, text and kinds in the editors into the current tip.
  void PostTip();

  // The window's size and state in the section "Tip.FormState" of the
  // shared settings store (nothing while there is no store).
  void RestoreFormState();
  void SaveFormState() const;

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StretchTitleColumn();
  void GridRowChosen();

  std::unique_ptr<Ui::FTip> ui_;
  TTipsBook book_;
  MemTableModel* model_ = nullptr;
  bool editing_ = false;
  bool showing_ = false;  // the editors are being filled, not edited
  bool editorsChanged_ = false;
};

// Shows the tips of `tipsFile` modally, centred on `centreOn`, beginning with
// the tip after `lastTip`; on closing, `lastTip` holds the record number of
// the tip shown last and `showTips` the state of "Show tips at startup". A
// missing file shows an empty dialog. A call while the dialog is open does
// nothing.
void ShowTipsDialog(bool& showTips, int& lastTip, const std::string& tipsFile, QWidget* centreOn);

}  // namespace zqt
