// The "Report Style" dialog: before a report the user picks the text style
// (the narrative, as the results screen shows it) or the table style (columns
// with headings), and whether table rows are shaded and how dark. The dialog
// works on a copy of the report request; only OK, which either style button
// gives, puts the copy back into the caller's request.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

#include "calc/RepInput.h"

namespace Ui {
class FRepStyle;
}

namespace zqt {

class ReportStyleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReportStyleDialog(const TRepInput& request, QWidget* parent = nullptr);
  ~ReportStyleDialog() override;

  // The request as the dialog leaves it: after OK with the chosen style, the
  // shading and the shade percent.
  const TRepInput& Copy() const { return copy_; }
  // "Shade percent" and its field are shown only while "Use shaded rows" is checked.
  void HandleVisibles();
  Ui::FRepStyle& Form() { return *ui_; }

 private:
  void Choose(std::uint8_t style);

  std::unique_ptr<Ui::FRepStyle> ui_;
  TRepInput copy_;
};

// Shows a dialog modally and gives its result; tests drive the dialog instead.
using TDialogRunner = std::function<int(QDialog&)>;

// The dialog on `request`, centred over `parent`. On OK the request takes the
// style, shading and percent chosen; otherwise it stays as it was. Gives the
// modal result (mrOk, or mrCancel).
int EditReportStyle(TRepInput& request, QWidget* parent = nullptr, const TDialogRunner& run = {});

}  // namespace zqt
