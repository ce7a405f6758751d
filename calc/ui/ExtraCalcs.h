// The "Extra Calculators" window: the date calculator, loans, the mortgage
// schedule page, present and future value, a pointer to the income tax
// calculator and the wish-list page, one tab each. It is thin over the
// calculators of calc/extracalc: it moves the caller's state into its
// controls, and every calculation first takes the controls back into that
// state, so the caller keeps the inputs last used even when the window is
// closed without "Exit". The mortgage page is shown in the window's own
// browser from a page saved in the private temporary folder; the wish-list
// message becomes an e-mail draft opened by the desktop's mail program.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "calc/extracalc/ExtraCalcState.h"
#include "calc/extracalc/WishList.h"

namespace Ui {
class FExtraCalcs;
}

namespace zqt {

// The pages, in the order of the tabs.
enum TExtraCalcPage : int {
  xpDate = 0,
  xpLoans = 1,
  xpMortgage = 2,
  xpPvFv = 3,
  xpTax = 4,
  xpOther = 5,
};

// What the window needs from the application.
struct TExtraCalcContext {
  TWishListSender Sender;
  // The folder of the page templates (mortgage.html); empty: rsc/eng beside the program.
  std::string ResourceFolder;
};

class TFExtraCalcs : public QDialog {
  Q_OBJECT

 public:
  TFExtraCalcs(TExtraCalcState& state, const TExtraCalcContext& context, QWidget* parent = nullptr);
  ~TFExtraCalcs() override;

  Ui::FExtraCalcs& Form() { return *ui_; }
  // The page shown: 1 date, 2 loans, 3 mortgage, 4 PV/FV, 5 tax; any other
  // number keeps the designed page (the mortgage).
  void ShowStartPage(int startPage);

  // The calculations, as their buttons and controls run them.
  void CalculateDate();
  void CalculateLoans();
  void CalculateMortgage();
  void CalculatePvFv();
  // The PV/FV labels and which of its fields show, by the page's lists.
  void ApplyPvFvLayout();
  void CopyResult();
  void SendEmail();
  // The file the mortgage page was last saved in.
  const std::string& MortgageFile() const { return mortgageFile_; }

  // Takes the controls into the state, then closes with OK.
  void accept() override;

 private:
  void PutState();
  void GetState();
  void ShowPageButtons();
  void FillYearsMenu();

  std::unique_ptr<Ui::FExtraCalcs> ui_;
  TExtraCalcState& state_;
  TExtraCalcContext context_;
  std::string mortgageFile_;
  bool loading_ = false;  // controls being filled: their signals calculate nothing
  bool loansRunning_ = false;
  bool mortgageRunning_ = false;
};

// Shows the window modally over `parent` on the caller's state, at the start
// page (see ShowStartPage). True when the user left with "Exit", the controls
// then read back into the state. `run` stands in for the modal loop in tests.
bool ShowExtraCalculators(TExtraCalcState& state, int startPage, const TExtraCalcContext& context,
                          QWidget* parent = nullptr, const std::function<void(TFExtraCalcs&)>& run = {});

}  // namespace zqt
