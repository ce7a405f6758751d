// The income tax form: the user's face of the income tax calculator
// (calc/tax/TaxObj.h). The user picks an income year and types the taxable
// income, the other credits and the Medicare facts; every change, the year's
// too however it was made, runs the calculation again and shows its
// statement. The form keeps its inputs and results in one job record that
// the value binding fills from the controls; which controls show follows the
// Medicare type.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "calc/tax/TaxJobRecord.h"
#include "calc/tax/TaxObj.h"
#include "common/forms/FieldTransfer.h"

namespace Ui {
class FTax;
}

namespace zqt {

class TFAtxTaxCalc : public QDialog {
  Q_OBJECT

 public:
  explicit TFAtxTaxCalc(QWidget* parent = nullptr);
  ~TFAtxTaxCalc() override;

  Ui::FTax& Form() { return *ui_; }
  const TaxJobRecord& Job() const { return job_; }

  // Takes every control into the job record, calculates and shows the
  // statement; does nothing while it already runs.
  void RecalcTax();
  // Shows the controls that the Medicare type and the full-year box call for.
  void HandleVisibles();
  // The statement, exactly as shown, to the clipboard.
  void CopyTheResult();

 private:
  void FormCreate();
  void ConnectInputs();
  void TransferControls(TTransferOp op);
  int SelectedYear() const;
  void LimitMedicareDays();

  std::unique_ptr<Ui::FTax> ui_;
  TTaxObj tax_;
  TaxJobRecord job_{};
  bool recalculating_ = false;
  bool handlingVisibles_ = false;
};

// Creates the form with the given height and width, shows it modally and
// frees it. With `run` the form is shown without a modal loop and handed to
// it instead (for driving the form from code); it is freed when `run` ends.
void ShowTaxCalculator(QWidget* parent, int height, int width,
                       const std::function<void(TFAtxTaxCalc&)>& run = {});

}  // namespace zqt
