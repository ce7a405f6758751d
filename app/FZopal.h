// The main window: the one window through which the user works. Its Interest
// face holds the inputs of a calculation (principal, first and last day, rate
// style with a single rate or a rate file and its adjustment, and on the tabs
// "Daily" and "Other" the days-per-year basis, compounding, inclusion of the
// end days and the interest and compounding frequencies), the toolbar with
// "Calculate" and its menu, and the result memo that shows the narrative of
// the last calculation. The window is thin: every decision is TZopalInputs'
// (app/ZopalInputs.h), which reaches the controls through the view this window
// implements. The window owns the report engine that runs the calculations.
#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "app/ZopalInputs.h"
#include "app/ZopalSettings.h"
#include "common/forms/FieldTransfer.h"

class QMenu;

namespace Ui {
class FZopal;
}

namespace zqt {

class TDateField;
class THelpMenu;
class TMainReports;
class TMainSettings;
class TFTopMsg;
class TRateMenus;
class TRepInt;
class TRp;

class TFZopal : public QMainWindow, private TZopalView {
  Q_OBJECT

 public:
  explicit TFZopal(QWidget* parent = nullptr);
  ~TFZopal() override;

  // What the window decides, and the records it keeps.
  TZopalInputs& Inputs() { return *inputs_; }
  TRepInt& Engine() { return *engine_; }

  // The menu of the "Calculate" button.
  QMenu* CalcMenu() const { return pumCalc_; }

  // The input controls' values; setting them runs none of their handlers.
  TZopalControls InputValues() const { return Controls(); }
  void SetInputValues(const TZopalControls& values) { SetControls(values); }

  // The window's controls, for the parts of the window kept in their own files.
  Ui::FZopal& Form() { return *ui_; }
  // The choices kept between runs (see app/ZopalSettings.h).
  TZopalSettings& Stored() { return stored_; }
  TMainReports& Reports() { return *reports_; }
  TMainSettings& Settings() { return *settings_; }
  TRateMenus& RateMenus() { return *rateMenus_; }
  THelpMenu& HelpMenu() { return *helpMenu_; }

  // The report font styles, made when the window is created.
  TRp* Fonts() const { return fonts_.get(); }
  // How often the window was activated; the first activation starts the
  // silent rates check and the delayed tip.
  int Activations() const { return activations_; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // TZopalView
  TZopalControls Controls() const override;
  void SetControls(const TZopalControls& controls) override;
  int PageIndex() const override;
  void SetPageIndex(int page) override;
  void ClearOutputTexts() override;
  TNarrativeTarget& Memo() override;
  void ApplyLayout(const TZopalLayout& layout) override;
  void ShowRateCaption(const std::string& caption) override;
  void FocusPrincipal() override;
  bool DateUnreadable(TZopalDate date) const override;
  void FocusDate(TZopalDate date) override;
  bool EditRepayPlan(TRepayParams& params) override;

  TDateField* DateInput(TZopalDate date) const;

  // The start steps of the window, in the order its creation runs them.
  void FormCreate();
  void FormActivate();

  void ConnectHandlers();
  // Moves every input control's value into `c` (Get) or out of it (Put).
  void TransferControls(TZopalControls& c, TTransferOp op) const;
  std::vector<QWidget*> InputControls() const;

  std::unique_ptr<Ui::FZopal> ui_;
  std::unique_ptr<TRepInt> engine_;
  std::unique_ptr<TNarrativeTarget> memo_;
  std::unique_ptr<TZopalInputs> inputs_;
  QMenu* pumCalc_ = nullptr;
  TZopalSettings stored_;
  std::unique_ptr<TMainReports> reports_;
  std::unique_ptr<TMainSettings> settings_;
  std::unique_ptr<TRateMenus> rateMenus_;
  std::unique_ptr<THelpMenu> helpMenu_;
  std::unique_ptr<TRp> fonts_;
  TFTopMsg* closingNotice_ = nullptr;
  int activations_ = 0;
  bool placed_ = false;  // the first show has centred the window
};

}  // namespace zqt
