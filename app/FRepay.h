// The repayment plan dialog: the modal window in which the user sets up the
// repayment plan of the next calculation (find the rate of repayment by a
// given day, or the time needed at a given repayment; the frequency, the
// first repayment and the amount to reduce the debt to). It works on its own
// copy of the caller's settings, puts them into its controls once when it
// opens (so the user's edits survive a message box or a switch to another
// window) and copies them back only when the user accepts. Its decisions are
// in app/RepayPlan.h.
#pragma once

#include <QDialog>
#include <memory>

#include "app/RepayPlan.h"
#include "calc/IntRecords.h"
#include "common/forms/FieldTransfer.h"
#include "common/text/Messages.h"

namespace Ui {
class FRepay;
}

namespace zqt {

class TFRepInp : public QDialog {
  Q_OBJECT

 public:
  explicit TFRepInp(const TRepayParams& params, QWidget* parent = nullptr);
  ~TFRepInp() override;

  // The dialog's settings: as they came in, and after Accept as the user left them.
  const TRepayParams& Params() const { return plan_.Params(); }

  // Takes the controls' values into the dialog's settings, then closes with OK.
  void accept() override;

  // Shows the page of the chosen style and the units field of the chosen frequency.
  void ApplyLayout();

 private:
  void Transfer(TTransferOp op);

  std::unique_ptr<Ui::FRepay> ui_;
  TRepayPlan plan_;
};

// Shows the dialog modally over `parent` (the active window when none is
// given) on a copy of `params`; on OK the user's settings are copied back.
// Returns mrOk or mrCancel.
ModalResult ShowRepayPlan(TRepayParams& params, QWidget* parent = nullptr);

}  // namespace zqt
