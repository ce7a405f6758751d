#include "calc/ui/ExtraCalcs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QTextBrowser>

#include "calc/extracalc/DateCalculator.h"
#include "calc/extracalc/Loans.h"
#include "calc/extracalc/MortgageSchedule.h"
#include "calc/extracalc/PresentFutureValue.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Messages.h"
#include "common/ui/BrowserPages.h"
#include "common/ui/Clipboard.h"
#include "common/ui/adapters/Shell.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/WidgetComponents.h"
#include "platform/Folders.h"
#include "platform/MailDraft.h"
#include "ui_ExtraCalcs.h"

namespace zqt {
namespace {

// Produced texts break lines with CR LF; a label shows plain line feeds.
QString Shown(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// The value behind each item of the page's lists, by position.
constexpr int kEntryValues[] = {pveNumberOfPeriods, pveDateRange};

void SetComboValue(QComboBox* combo, int value) { combo->setCurrentIndex(combo->findData(value)); }

int ComboValue(const QComboBox* combo, int otherwise) {
  const QVariant v = combo->currentData();
  return v.isValid() ? v.toInt() : otherwise;
}

void SetItemValues(QComboBox* combo, const int* values, int count) {
  for (int i = 0; i < count && i < combo->count(); ++i) combo->setItemData(i, values[i]);
}

template <class T>
T Narrow(int64_t value, T low, T high) {
  return static_cast<T>(value < low ? low : (value > high ? high : value));
}

}  // namespace

TFExtraCalcs::TFExtraCalcs(TExtraCalcState& state, const TExtraCalcContext& context, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FExtraCalcs>()), state_(state), context_(context) {
  ui_->setupUi(this);
  if (context_.ResourceFolder.empty()) context_.ResourceFolder = ProgramFolder() + "/rsc/eng";

  // The lists store the number behind each item.
  const int kinds[] = {pvkPresentValue, pvkFutureValue};
  const int timings[] = {pvtEndOfPeriod, pvtStartOfPeriod};
  const int periods[] = {pvpGeneric, pvpWeeks, pvpMonths, pvpYears, pvpDays};
  const int perMonth[] = {1, 2};
  SetItemValues(ui_->dbcPvFvKind, kinds, 2);
  SetItemValues(ui_->dbcPvFvTiming, timings, 2);
  SetItemValues(ui_->dbcPvFvPeriodKind, periods, 5);
  SetItemValues(ui_->dbcPvFvEntry, kEntryValues, 2);
  SetItemValues(ui_->cbMortPerMonth, perMonth, 2);
  // Spinners step by one, the counts down to 0 (which the loans report), units to 1.
  ui_->edLoanCount->setRange(0, 999999);
  ui_->edLoanPerYear->setRange(0, 999999);
  ui_->edPvFvUnits->setRange(1, 65535);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ui_->laLoanResult->setFont(fixed);
  ui_->laPvFvResult->setFont(fixed);
  ui_->btnTax->setToolTip(tr("The income tax calculator opens from the main window."));
  // The date labels name the format the date fields show and take.
  const QString format = QString::fromStdString(DisplayDateFormat());
  ui_->laDateFrom->setText(QStringLiteral("Date From (%1)").arg(format));
  ui_->laDateTo->setText(QStringLiteral("Date To (%1)").arg(format));

  // The program's common form settings (lists of 25 lines, the date fields'
  // entry hints); the window still opens on its designed page unless the
  // caller asks for another.
  const int designedPage = ui_->PageControl1->currentIndex();
  ApplyFormDefaults(this, Dmc() != nullptr ? Dmc()->StylingCallback() : FormDefaultsCallback{});
  ui_->PageControl1->setCurrentIndex(designedPage);
  // The PV/FV calendars list their years from two financial years back and
  // from this one.
  const int financialYear = FinancialYear(Today());
  ui_->edPvFvFirst->setProperty("firstListedYear", financialYear - 2);
  ui_->edPvFvLast->setProperty("firstListedYear", financialYear);

  auto* years = new QMenu(ui_->btnSelectYears);
  ui_->btnSelectYears->setMenu(years);
  connect(years, &QMenu::aboutToShow, this, &TFExtraCalcs::FillYearsMenu);

  PutState();
  ApplyPvFvLayout();
  ui_->calMonth->setSelectedDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(Today())));
  ShowPageButtons();

  connect(ui_->PageControl1, &QTabWidget::currentChanged, this, &TFExtraCalcs::ShowPageButtons);
  connect(ui_->btnExit, &QPushButton::clicked, this, &TFExtraCalcs::accept);
  connect(ui_->btnCopy, &QPushButton::clicked, this, &TFExtraCalcs::CopyResult);
  connect(ui_->btnSend, &QPushButton::clicked, this, &TFExtraCalcs::SendEmail);
  connect(ui_->btnCalculate, &QPushButton::clicked, this, [this] {
    switch (ui_->PageControl1->currentIndex()) {
      case xpDate:
        CalculateDate();
        break;
      case xpLoans:
        CalculateLoans();
        break;
      case xpMortgage:
        CalculateMortgage();
        break;
      case xpPvFv:
        CalculatePvFv();
        break;
      default:
        break;
    }
  });
  // The date calculator follows every change of its dates and boxes.
  connect(ui_->edDateFrom, &TDateField::DateChanged, this, &TFExtraCalcs::CalculateDate);
  connect(ui_->edDateTo, &TDateField::DateChanged, this, &TFExtraCalcs::CalculateDate);
  connect(ui_->cbIncludeFirst, &QCheckBox::toggled, this, &TFExtraCalcs::CalculateDate);
  connect(ui_->cbIncludeLast, &QCheckBox::toggled, this, &TFExtraCalcs::CalculateDate);
  connect(ui_->cbMortPerMonth, &QComboBox::activated, this, &TFExtraCalcs::CalculateMortgage);
  // The PV/FV lists set the labels first, then calculate; so do its dates.
  for (QComboBox* list : {ui_->dbcPvFvKind, ui_->dbcPvFvTiming, ui_->dbcPvFvPeriodKind, ui_->dbcPvFvEntry}) {
    connect(list, &QComboBox::currentIndexChanged, this, [this] {
      ApplyPvFvLayout();
      CalculatePvFv();
    });
  }
  connect(ui_->edPvFvFirst, &TDateField::DateChanged, this, &TFExtraCalcs::CalculatePvFv);
  connect(ui_->edPvFvLast, &TDateField::DateChanged, this, &TFExtraCalcs::CalculatePvFv);
}

TFExtraCalcs::~TFExtraCalcs() = default;

void TFExtraCalcs::ShowStartPage(int startPage) {
  if (startPage >= 1 && startPage <= 5) ui_->PageControl1->setCurrentIndex(startPage - 1);
}

void TFExtraCalcs::PutState() {
  loading_ = true;
  const TExtraCalcState& s = state_;
  ui_->edDateFrom->setDate(s.DateFirst);
  ui_->edDateTo->setDate(s.DateLast);
  ui_->cbIncludeFirst->setChecked(s.IncludeFirst);
  ui_->cbIncludeLast->setChecked(s.IncludeLast);
  ui_->edLoanPrincipal->setAsFloat(s.LoanPrincipal);
  ui_->edLoanRate->setAsFloat(s.LoanRate);
  ui_->edLoanCount->setAsInteger(s.LoanCount);
  ui_->edLoanPerYear->setAsInteger(s.LoanPerYear);
  ui_->edMortPrincipal->setAsFloat(s.MortgagePrincipal);
  ui_->edMortRate->setAsFloat(s.MortgageRate);
  ui_->edMortMonths->setAsInteger(s.MortgageMonths);
  SetComboValue(ui_->cbMortPerMonth, s.MortgagePerMonth);
  SetComboValue(ui_->dbcPvFvKind, s.PvFvKind);
  ui_->edPvFvBase->setAsFloat(s.PvFvBase);
  ui_->edPvFvRate->setAsFloat(s.PvFvRate);
  ui_->edPvFvPeriods->setAsInteger(s.PvFvPeriods);
  ui_->edPvFvPayment->setAsFloat(s.PvFvPayment);
  SetComboValue(ui_->dbcPvFvTiming, s.PvFvTiming);
  SetComboValue(ui_->dbcPvFvEntry, s.PvFvEntry);
  ui_->edPvFvUnits->setAsInteger(s.PvFvUnits);
  ui_->edPvFvFirst->setDate(s.PvFvFirst);
  ui_->edPvFvLast->setDate(s.PvFvLast);
  SetComboValue(ui_->dbcPvFvPeriodKind, s.PvFvPeriodKind);
  loading_ = false;
}

void TFExtraCalcs::GetState() {
  TExtraCalcState& s = state_;
  s.DateFirst = ui_->edDateFrom->Date();
  s.DateLast = ui_->edDateTo->Date();
  s.IncludeFirst = ui_->cbIncludeFirst->isChecked();
  s.IncludeLast = ui_->cbIncludeLast->isChecked();
  s.LoanPrincipal = ui_->edLoanPrincipal->AsFloat();
  s.LoanRate = ui_->edLoanRate->AsFloat();
  s.LoanCount = Narrow<int32_t>(ui_->edLoanCount->AsInteger(), INT32_MIN, INT32_MAX);
  s.LoanPerYear = Narrow<int32_t>(ui_->edLoanPerYear->AsInteger(), INT32_MIN, INT32_MAX);
  s.MortgagePrincipal = ui_->edMortPrincipal->AsFloat();
  s.MortgageRate = ui_->edMortRate->AsFloat();
  s.MortgageMonths = Narrow<int32_t>(ui_->edMortMonths->AsInteger(), INT32_MIN, INT32_MAX);
  s.MortgagePerMonth = ComboValue(ui_->cbMortPerMonth, 0);
  s.PvFvKind = static_cast<uint8_t>(ComboValue(ui_->dbcPvFvKind, pvkPresentValue));
  s.PvFvBase = ui_->edPvFvBase->AsFloat();
  s.PvFvRate = ui_->edPvFvRate->AsFloat();
  s.PvFvPeriods = Narrow<int32_t>(ui_->edPvFvPeriods->AsInteger(), INT32_MIN, INT32_MAX);
  s.PvFvPayment = ui_->edPvFvPayment->AsFloat();
  s.PvFvTiming = static_cast<uint8_t>(ComboValue(ui_->dbcPvFvTiming, pvtEndOfPeriod));
  s.PvFvEntry = static_cast<uint8_t>(ComboValue(ui_->dbcPvFvEntry, pveDateRange));
  s.PvFvUnits = Narrow<uint16_t>(ui_->edPvFvUnits->AsInteger(), 0, UINT16_MAX);
  s.PvFvFirst = ui_->edPvFvFirst->Date();
  s.PvFvLast = ui_->edPvFvLast->Date();
  s.PvFvPeriodKind = static_cast<uint8_t>(ComboValue(ui_->dbcPvFvPeriodKind, pvpGeneric));
}

void TFExtraCalcs::ShowPageButtons() {
  const int page = ui_->PageControl1->currentIndex();
  ui_->btnCalculate->setVisible(page >= xpDate && page <= xpPvFv);
  ui_->btnSend->setVisible(page == xpOther);
}

void TFExtraCalcs::CalculateDate() {
  if (loading_) return;
  GetState();
  // An empty field is no date: nothing to count until both are given.
  if (ui_->edDateFrom->IsEmpty() || ui_->edDateTo->IsEmpty()) return;
  const TDateCalcResult r =
      DateCalculation(state_.DateFirst, state_.DateLast, state_.IncludeFirst, state_.IncludeLast);
  if (!r.Worked) return;
  state_.DayCount = r.Days;
  ui_->laDateResult->setText(Shown(r.Text));
}

void TFExtraCalcs::CalculateLoans() {
  if (loading_ || loansRunning_) return;
  loansRunning_ = true;
  GetState();
  const TLoanResult r =
      LoanCalculation(state_.LoanPrincipal, state_.LoanRate, state_.LoanCount, state_.LoanPerYear);
  ui_->laLoanResult->setText(Shown(r.Text));
  loansRunning_ = false;
}

void TFExtraCalcs::CalculateMortgage() {
  if (loading_ || mortgageRunning_) return;
  mortgageRunning_ = true;
  GetState();
  const std::string schedule = MortgageSchedule(state_.MortgageMonths, state_.MortgagePerMonth, false,
                                                state_.MortgageRate, state_.MortgagePrincipal);
  const std::string page = MortgagePage(schedule, context_.ResourceFolder);
  // One page per window, under a name no other process can have taken.
  mortgageFile_ = ShowHtmlInBrowser(ui_->wbMortgage, page, mortgageFile_);
  mortgageRunning_ = false;
}

void TFExtraCalcs::ApplyPvFvLayout() {
  const auto kind = static_cast<uint8_t>(ComboValue(ui_->dbcPvFvKind, pvkPresentValue));
  const auto period = static_cast<uint8_t>(ComboValue(ui_->dbcPvFvPeriodKind, pvpGeneric));
  const bool byNumber = ComboValue(ui_->dbcPvFvEntry, pveDateRange) == pveNumberOfPeriods;
  ui_->laPvFvBase->setText(QString::fromStdString(PvFvBaseLabel(kind)));
  ui_->laPvFvRate->setText(QString::fromStdString(PvFvRateLabel(period)));
  ui_->edPvFvUnits->setVisible(period != pvpGeneric);
  ui_->laPvFvPeriods->setVisible(byNumber);
  ui_->edPvFvPeriods->setVisible(byNumber);
  for (QWidget* w : {static_cast<QWidget*>(ui_->laPvFvRange), static_cast<QWidget*>(ui_->edPvFvFirst),
                     static_cast<QWidget*>(ui_->laPvFvTo), static_cast<QWidget*>(ui_->edPvFvLast)})
    w->setVisible(!byNumber);
}

void TFExtraCalcs::CalculatePvFv() {
  if (loading_) return;
  GetState();
  const TPvFvResult r = PresentFutureValue(PvFvInputsOf(state_));
  ui_->laPvFvResult->setText(Shown(r.Text));
}

void TFExtraCalcs::CopyResult() {
  switch (ui_->PageControl1->currentIndex()) {
    case xpDate:
      TextToClipboard(ui_->laDateResult->text().toStdString());
      break;
    case xpLoans:
      TextToClipboard(ui_->laLoanResult->text().toStdString());
      break;
    case xpPvFv:
      TextToClipboard(ui_->laPvFvResult->text().toStdString());
      break;
    case xpMortgage:
      WebBrowserCopyAll(ui_->wbMortgage);
      CalculateMortgage();
      break;
    default:
      break;
  }
}

void TFExtraCalcs::SendEmail() {
  const TMailDraft draft = WishListDraft(context_.Sender, ui_->meWish->toPlainText().toStdString());
  std::string error;
  const std::string file = WriteMailDraft(draft, PrivateTempFolder(), "wishlist", error);
  // Without a mail program for drafts, the mail handler gets a mailto: address.
  if ((file.empty() || !ShellOpen(file)) && !ShellOpen(MailtoAddress(draft))) {
    MsgError(kWishListFailed);
    return;
  }
  MsgInfoWrapped(WishListSentText(!draft.Attachments.empty()));
  reject();  // the state is not written back
}

void TFExtraCalcs::FillYearsMenu() {
  QMenu* menu = ui_->btnSelectYears->menu();
  menu->clear();
  for (int n = 1; n <= 30; ++n) {
    menu->addAction(QString::number(n), this, [this, n] {
      ui_->edMortMonths->setAsInteger(12 * n);
      CalculateMortgage();
    });
  }
}

void TFExtraCalcs::accept() {
  GetState();
  QDialog::accept();
}

bool ShowExtraCalculators(TExtraCalcState& state, int startPage, const TExtraCalcContext& context,
                          QWidget* parent, const std::function<void(TFExtraCalcs&)>& run) {
  TFExtraCalcs window(state, context, parent ? parent : QApplication::activeWindow());
  window.ShowStartPage(startPage);
  if (run) {
    window.setModal(true);
    window.show();
    run(window);
  } else {
    window.exec();
  }
  return window.result() == QDialog::Accepted;
}

}  // namespace zqt
