/*
 * A dialog that runs the Australian income tax calculation again on every input change and shows
 * the resulting statement in a fixed-pitch text box. FormCreate fills the year and Medicare lists
 * and sets starting values, and only afterwards does ConnectInputs wire every control to
 * RecalcTax. RecalcTax pulls all controls into job_ through TransferControls, runs CalculateTaxJob
 * with tax_, prints both statement parts, and then calls HandleVisibles. Two guard flags stop
 * RecalcTax and HandleVisibles from re-entering themselves when the widget changes they make raise
 * signals.
 */
#include "calc/ui/FTax.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <string>

#include "common/dates/Dates.h"
#include "common/forms/LookupLists.h"
#include "common/ui/Clipboard.h"
#include "common/ui/Dbc1.h"
#include "common/ui/FormFieldTransfer.h"
#include "ui_FTax.h"

namespace zqt {

namespace {

// The Medicare types the form offers, each its caption, a tab and its code.
const QStringList& MedicareTypeEntries() {
  // Built once on first use, so the returned reference stays valid for the program's life.
  static const QStringList entries = {QStringLiteral("Exempt\t1"), QStringLiteral("Single\t2"),
                                      QStringLiteral("Single Senior's Tax Offset\t6"),
                                      QStringLiteral("Pensioner's Tax Offset\t8"),
                                      QStringLiteral("Family\t9")};
  return entries;
}

QString FromUtf8(const std::string& text) {
  // Passing the length converts the whole string, including any embedded NUL bytes, rather than
  // stopping at the first one.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFAtxTaxCalc::TFAtxTaxCalc(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FTax>()) {
  ui_->setupUi(this);
  // The starting values are put into the controls before ConnectInputs runs, so these writes do
  // not trigger a recalculation.
  FormCreate();
  ConnectInputs();
}

// Defined here rather than in the header because unique_ptr<Ui::FTax> needs the complete Ui type
// to delete it.
TFAtxTaxCalc::~TFAtxTaxCalc() = default;

void TFAtxTaxCalc::FormCreate() {
  // The statement is shown through setPlainText, so the HTML option stays off.
  tax_.Html = false;

  QComboBox& years = *ui_->_iTaxYearAtx;
  // Newest year first; each item carries its year as data, and SelectedYear reads that data.
  for (int year = kLastTaxYear; year >= kFirstTaxYear; --year)
    years.addItem(QString::number(year), QVariant(year));
  years.setMaxVisibleItems(20);
  setWindowTitle(QStringLiteral("Australian Income Tax %1 to %2").arg(kFirstTaxYear).arg(kLastTaxYear));
  // The default is the year before the last, which is also SelectedYear's fallback.
  job_.year = kLastTaxYear - 1;
  FormFieldTransfer(&years, job_.year, TTransferOp::Put);

  QComboBox& types = *ui_->edMediTypeAmndAtx;
  LoadMapList(&types, MedicareTypeEntries());
  // All five Medicare types show without a scroll bar.
  types.setMaxVisibleItems(types.count());
  job_.category = TMedSingle;
  FormFieldTransfer(&types, job_.category, TTransferOp::Put);

  // The statement is laid out in columns, so it needs a fixed-pitch face; the style hint lets Qt
  // pick another monospaced font when Courier New is missing.
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setFixedPitch(true);
  ui_->meResult->setFont(fixed);

  // The days range and visible controls start out matching the default year and the Single type.
  LimitMedicareDays();
  HandleVisibles();
}

void TFAtxTaxCalc::ConnectInputs() {
  for (TNumericField* field :
       {ui_->edTIAmndAtx, ui_->edRebatesAmndAtx, ui_->edSNIAmndAtx, ui_->edNumDepAmndAtx, ui_->edDaysAmndAtx})
    connect(field, &TNumericField::ValueChanged, this, [this](double) { RecalcTax(); });
  connect(ui_->edMediTypeAmndAtx, &QComboBox::currentIndexChanged, this, [this](int) { RecalcTax(); });
  // However the year changes (the list, the keyboard, the wheel), the
  // statement follows it.
  connect(ui_->_iTaxYearAtx, &QComboBox::currentIndexChanged, this, [this](int) { RecalcTax(); });
  for (QCheckBox* box : {ui_->cbPteHealthAmndAtx, ui_->cbFullYearAmndAtx})
    connect(box, &QCheckBox::toggled, this, [this](bool) { RecalcTax(); });
  connect(ui_->sbCopyResult, &QPushButton::clicked, this, [this] { CopyTheResult(); });
  connect(ui_->sbAccept, &QPushButton::clicked, this, &QDialog::accept);
}

// One list of control/field pairs serves both directions, so a field added here is both loaded and
// read back.
void TFAtxTaxCalc::TransferControls(TTransferOp op) {
  FormFieldTransfer(ui_->_iTaxYearAtx, job_.year, op);
  FormFieldTransfer(ui_->edTIAmndAtx, job_.result.taxableIncome, op);
  FormFieldTransfer(ui_->edRebatesAmndAtx, job_.result.credits, op);
  FormFieldTransfer(ui_->edMediTypeAmndAtx, job_.category, op);
  FormFieldTransfer(ui_->edSNIAmndAtx, job_.spouseSni, op);
  FormFieldTransfer(ui_->edNumDepAmndAtx, job_.dependants, op);
  FormFieldTransfer(ui_->cbPteHealthAmndAtx, job_.privateHealth, op);
  FormFieldTransfer(ui_->cbFullYearAmndAtx, job_.fullYear, op);
  FormFieldTransfer(ui_->edDaysAmndAtx, job_.medicareDays, op);
}

int TFAtxTaxCalc::SelectedYear() const {
  // An invalid value means no item is current (index -1); the fallback matches the default from
  // FormCreate.
  const QVariant year = ui_->_iTaxYearAtx->currentData(kItemObjectRole);
  return year.isValid() ? year.toInt() : kLastTaxYear - 1;
}

void TFAtxTaxCalc::LimitMedicareDays() {
  // The field never offers more days than the income year has; a count above
  // them is brought down when the year changes.
  ui_->edDaysAmndAtx->setRange(0, FinYearDays(SelectedYear()));
}

void TFAtxTaxCalc::RecalcTax() {
  // LimitMedicareDays may change the days field's value, and the signal from that change leads
  // back here; the flag turns that call into a no-op.
  if (recalculating_) return;
  recalculating_ = true;
  // The range is narrowed before Get so that the days read back fit the selected year.
  LimitMedicareDays();
  TransferControls(TTransferOp::Get);
  // The year is taken from the item's data, overriding whatever the transfer stored.
  job_.year = SelectedYear();
  CalculateTaxJob(tax_, job_);
  const std::string statement = job_.result.statement1 + job_.result.statement2;
  // CRLF line ends become LF so the text box shows no stray carriage returns.
  ui_->meResult->setPlainText(FromUtf8(statement).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Runs after the calculation because the Medicare type or the full-year box may have changed.
  HandleVisibles();
  recalculating_ = false;
}

void TFAtxTaxCalc::HandleVisibles() {
  if (handlingVisibles_) return;
  handlingVisibles_ = true;
  std::uint8_t category = 0;
  // Reads the combo itself rather than job_, because FormCreate calls this before any Get has
  // filled job_.
  FormFieldTransfer(ui_->edMediTypeAmndAtx, category, TTransferOp::Get);
  // The spouse's income is asked for only where it counts.
  const bool family = IsFamilyCategory(category);
  const bool exempt = category == TMedExempt;
  ui_->edSNIAmndAtx->setVisible(family);
  ui_->lbSNIAmndAtx->setVisible(family);
  ui_->cbPteHealthAmndAtx->setVisible(!exempt);
  ui_->lbPteHealthAmndAtx->setVisible(!exempt);
  ui_->cbFullYearAmndAtx->setVisible(!exempt);
  ui_->lbFullYearAmndAtx->setVisible(!exempt);
  // The days field makes sense only for a levy-paying type that is not covering the whole year.
  const bool days = !exempt && !ui_->cbFullYearAmndAtx->isChecked();
  ui_->edDaysAmndAtx->setVisible(days);
  ui_->lbDaysAmndAtx->setVisible(days);
  // The label follows the hidden state of its field, which this method does not set itself.
  ui_->lbNumDepAmndAtx->setVisible(!ui_->edNumDepAmndAtx->isHidden());
  handlingVisibles_ = false;
}

void TFAtxTaxCalc::CopyTheResult() {
  const QByteArray text = ui_->meResult->toPlainText().toUtf8();
  TextToClipboard(std::string(text.constData(), static_cast<std::size_t>(text.size())));
}

void ShowTaxCalculator(QWidget* parent, int height, int width,
                       const std::function<void(TFAtxTaxCalc&)>& run) {
  // Without a parent, the dialog centres over whichever window is active.
  TFAtxTaxCalc form(parent ? parent : QApplication::activeWindow());
  // The height is never less than the form's minimum; the fixed size stops the user from resizing.
  form.setFixedSize(width, std::max(height, form.minimumHeight()));
  if (run) {
    form.setModal(true);
    // show() starts no event loop, so `run` drives the dialog; the dialog is destroyed on return.
    form.show();
    run(form);
  } else {
    form.exec();
  }
}

}  // namespace zqt
