#include "app/FZopal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <initializer_list>
#include <vector>

#include "app/FRepay.h"
#include "app/MainHelp.h"
#include "app/MainReports.h"
#include "app/MainSettings.h"
#include "app/ProductTexts.h"
#include "app/RateMenus.h"
#include "app/globals/AppGlobals.h"
#include "app/splash/Splash.h"
#include "app/support/FTopMsg.h"
#include "app/support/HelpRouter.h"
#include "calc/RepInt.h"
#include "calc/ReportFonts.h"
#include "calc/ui/ReportDestinationsQt.h"
#include "common/dates/Dates.h"
#include "common/forms/FieldTransfer.h"
#include "common/forms/LookupLists.h"
#include "common/text/Messages.h"
#include "common/ui/DateField.h"
#include "common/ui/FormFieldTransfer.h"
#include "common/ui/NumericField.h"
#include "common/ui/ScreenPlacement.h"
#include "common/ui/TagItemsByIndex.h"
#include "common/ui/adapters/ApplicationTitle.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/WidgetComponents.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

// The first item of the frequency lists whose caption is made from month
// names ("End of Mar,Jun,Sep,Dec"); the window keeps its own captions before it.
constexpr int kFirstMonthNamedFrequency = 6;

// The first activation shows a tip this long after it, once the window is up.
constexpr int kTipDelayMs = 1000;

// The memo holds at most this many characters; a longer narrative is refused
// and the engine puts its notice there instead.
constexpr qsizetype kMemoMaxLength = 4096000;

// Produced texts break lines with CR LF; the memo shows plain line feeds, and a
// break at the very end starts no further line.
QString ToMemoText(const std::string& text) {
  std::string t;
  t.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    t += text[i] == '\r' ? '\n' : text[i];
  }
  if (!t.empty() && t.back() == '\n') t.pop_back();
  return QString::fromStdString(t);
}

// The glyph of the "Clear Settings" button: a cross in the button's text
// colour. Drawn rather than taken from the style's standard icons, whose
// icon theme search would be the largest part of opening the window.
QIcon ClearGlyph(const QWidget& button) {
  const int side = button.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &button);
  const qreal ratio = button.devicePixelRatioF();
  QPixmap glyph(QSize(side, side) * ratio);
  glyph.setDevicePixelRatio(ratio);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(button.palette().color(QPalette::ButtonText));
  pen.setWidthF(side / 8.0);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const qreal in = side / 4.0;
  painter.drawLine(QPointF(in, in), QPointF(side - in, side - in));
  painter.drawLine(QPointF(in, side - in), QPointF(side - in, in));
  return QIcon(glyph);
}

class MemoTarget : public TNarrativeTarget {
 public:
  explicit MemoTarget(QPlainTextEdit* memo) : memo_(memo) {}
  void Clear() override { memo_->clear(); }
  bool SetText(const std::string& text) override {
    const QString shown = ToMemoText(text);
    if (shown.size() > kMemoMaxLength) return false;
    memo_->setPlainText(shown);
    return true;
  }

 private:
  QPlainTextEdit* memo_;
};

}  // namespace

TFZopal::TFZopal(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::FZopal>()), engine_(std::make_unique<TRepInt>()) {
  ShowSplashStatus("Main form - initializing");
  ui_->setupUi(this);
  if (Dmc() != nullptr) Dmc()->SetIniFileName(AppGlobals().SettingsIni);

  ui_->mePrint1->hide();
  ui_->sbClr->setIcon(ClearGlyph(*ui_->sbClr));

  pumCalc_ = new QMenu(this);
  pumCalc_->setObjectName(QStringLiteral("pumCalc"));
  pumCalc_->addAction(ui_->miClearInputs);
  pumCalc_->addAction(ui_->miRepayPlan);
  pumCalc_->addSeparator();
  ui_->tbRecalc->setMenu(pumCalc_);
  // Shortcuts work wherever the focus is in the window, also while no menu is open.
  addAction(ui_->Recalculate1);
  addAction(ui_->miClearInputs);

  // The frequency captions made from month names come from the lookup lists,
  // as the repayment plan's list has them, so both forms spell them alike.
  const std::vector<std::string> frequencies = BuiltInCaptions(ltFrequency);
  for (QComboBox* list : {ui_->_iIntFreq, ui_->_iComFreq}) {
    for (int item = kFirstMonthNamedFrequency; item < list->count(); ++item) {
      const auto ordinal = static_cast<std::size_t>(item);
      if (ordinal < frequencies.size()) list->setItemText(item, QString::fromStdString(frequencies[ordinal]));
    }
  }
  for (QComboBox* list : {ui_->_iIntStyle, ui_->_iDPY, ui_->_iCompound, ui_->_iIntFreq, ui_->_iComFreq})
    TagItemsByIndex(list);
  for (TNumericField* units : {ui_->edIntDays, ui_->edComDays}) units->setRange(1, 9999);

  memo_ = std::make_unique<MemoTarget>(ui_->me);
  inputs_ = std::make_unique<TZopalInputs>(static_cast<TZopalView&>(*this), *engine_);
  engine_->SetDestinations(MakeReportDestinations(this));
  ShowRateCaption(RateButtonCaption(nullptr));
  ConnectHandlers();

  // The parts of the window kept in their own files. They are QObject children
  // of the window so that tests can find them; their unique_ptrs delete them
  // before the window's QObject base would.
  reports_ = std::make_unique<TMainReports>(*this);
  settings_ = std::make_unique<TMainSettings>(*this);
  rateMenus_ = std::make_unique<TRateMenus>(*this);
  helpMenu_ = std::make_unique<THelpMenu>(*this);

  FormCreate();
}

void TFZopal::FormCreate() {
  const TProductTexts& product = ProductTexts();
  SetupHelpFile(AppGlobals().HlpFileName, AppGlobals().ChmFileName);
  SetApplicationTitle(QString::fromStdString(product.ShortName + " - " + product.VersionText));
  setWindowTitle(QString::fromStdString(product.ShortName + " " + product.VersionText));

  ShowSplashStatus("Main form - setting dialogs");
  fonts_ = std::make_unique<TRp>(AppGlobals().SettingsIni, product.ShortName + " Fonts", true, 5);
  engine_->Rp = fonts_.get();
  reports_->SetFonts(fonts_.get());

  rateMenus_->FillRunParams();
  TZopalControls units = Controls();
  units.IntUnits = 1;
  units.ComUnits = 1;
  SetControls(units);

  // The settings give every input its value, the first run's included.
  settings_->RWSettings(true, true);
  if (Dmc() != nullptr) ApplyFormDefaults(this, Dmc()->StylingCallback());

  // The window always opens on the "Daily" tab, whatever tab was stored.
  inputs_->SelectPage(kDailyPage);
  inputs_->HvInt();
  inputs_->ChangePageState();
  ShowSplashStatus("Main form - completing");
}

TFZopal::~TFZopal() {
  // The controls outlive the logic their handlers call: cut them off first.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  engine_->ClearLines();
  engine_->Rp = nullptr;
  reports_->SetFonts(nullptr);
  FreeAndSave(fonts_, true);
  if (closingNotice_ != nullptr) {
    closingNotice_->hide();
    delete closingNotice_;
    closingNotice_ = nullptr;
  }
}

bool TFZopal::event(QEvent* e) {
  const bool result = QMainWindow::event(e);
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return result;
}

void TFZopal::showEvent(QShowEvent* e) {
  // The window opens centred on the screen the user works on; later shows
  // (back from the notification area) leave it where the user put it.
  if (!placed_ && !e->spontaneous()) {
    placed_ = true;
    CentreOnScreenOfCursor(*this);
  }
  QMainWindow::showEvent(e);
}

void TFZopal::FormActivate() {
  ++activations_;
  if (activations_ == 1) {
    // Framed by the desktop by now: a frame taller than centring allowed for
    // comes back onto the screen.
    KeepOnScreen(*this);
    helpMenu_->EnableRunProfessional();
    ui_->paFaceInt->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    rateMenus_->FirstActivationCheck();
    QTimer::singleShot(kTipDelayMs, this, [this] { helpMenu_->DelayedShowTips(); });
  }
  QCoreApplication::processEvents();
}

void TFZopal::closeEvent(QCloseEvent* e) {
  // A rates check processes window messages while it waits; closing under it
  // would free what it still uses.
  if (rateMenus_->Updating()) {
    e->ignore();
    return;
  }
  if (closingNotice_ == nullptr) closingNotice_ = new TFTopMsg(this);
  closingNotice_->show();
  closingNotice_->raise();
  QCoreApplication::processEvents();
  // A settings file that cannot be written is logged by the settings part;
  // the window closes all the same. Without the globals (a window made on its
  // own) there is no settings file to write.
  if (!AppGlobals().SettingsIni.empty()) settings_->RWSettings(false, false);
  QMainWindow::closeEvent(e);
}

void TFZopal::ConnectHandlers() {
  TZopalInputs* in = inputs_.get();
  auto logModify = [in] { in->LogModifyPlain(); };
  auto conditional = [in] { in->ConditionalRecalculate(); };
  auto recalc = [in] { in->Recalculate(); };

  connect(ui_->tbRecalc, &QToolButton::clicked, this, recalc);
  connect(ui_->Recalculate1, &QAction::triggered, this, recalc);
  connect(ui_->miClearInputs, &QAction::triggered, this, [in] { in->ClearInputs(); });
  connect(ui_->sbClr, &QToolButton::clicked, this, [in] { in->ClearInputs(); });
  connect(ui_->miRepayPlan, &QAction::triggered, this, [in] { in->RecalculateRepay(); });

  for (TNumericField* field : {ui_->edPrincipal, ui_->edIRate, ui_->edFileAdj})
    connect(field, &TNumericField::ValueChanged, this, logModify);
  for (TDateField* date : {ui_->cmbdfrom, ui_->cmbDTo, ui_->edIntSynch, ui_->edComSynch})
    connect(date, &TDateField::DateChanged, this, logModify);
  // The units fields carry their own spinners, whose clicks re-lay the face out.
  for (TNumericField* units : {ui_->edIntDays, ui_->edComDays})
    connect(units, &TNumericField::ValueChanged, this, conditional);
  connect(ui_->_iIntFreq, &QComboBox::currentIndexChanged, this, conditional);
  connect(ui_->_iComFreq, &QComboBox::currentIndexChanged, this, conditional);
  connect(ui_->cbAlwaysFirstDay, &QCheckBox::toggled, this, conditional);
  connect(ui_->cbAlwaysLastDay, &QCheckBox::toggled, this, conditional);
  connect(ui_->_iIntStyle, &QComboBox::currentIndexChanged, this, [in] { in->IntStyleChange(); });

  connect(ui_->_iDPY, &QComboBox::currentIndexChanged, this, recalc);
  connect(ui_->_iCompound, &QComboBox::currentIndexChanged, this, recalc);
  connect(ui_->cbFirstDay, &QCheckBox::toggled, this, recalc);
  connect(ui_->cbLastDay, &QCheckBox::toggled, this, recalc);

  connect(ui_->pc1, &QTabWidget::currentChanged, this, [in] { in->ChangePageState(); });
}

void TFZopal::TransferControls(TZopalControls& c, TTransferOp op) const {
  FormFieldTransfer(ui_->edPrincipal, c.Principal, op);
  FormFieldTransfer(ui_->cmbdfrom, c.FirstDay, op);
  FormFieldTransfer(ui_->cmbDTo, c.LastDay, op);
  FormFieldTransfer(ui_->_iIntStyle, c.IntStyle, op);
  FormFieldTransfer(ui_->edIRate, c.Rate, op);
  FormFieldTransfer(ui_->edFileAdj, c.FileAdj, op);
  FormFieldTransfer(ui_->_iDPY, c.DPY, op);
  FormFieldTransfer(ui_->_iCompound, c.Compound, op);
  FormFieldTransfer(ui_->cbFirstDay, c.FirstDayIncluded, op);
  FormFieldTransfer(ui_->cbLastDay, c.LastDayIncluded, op);
  FormFieldTransfer(ui_->_iIntFreq, c.IntFreq, op);
  FormFieldTransfer(ui_->edIntDays, c.IntUnits, op);
  FormFieldTransfer(ui_->edIntSynch, c.IntSynch, op);
  FormFieldTransfer(ui_->_iComFreq, c.ComFreq, op);
  FormFieldTransfer(ui_->edComDays, c.ComUnits, op);
  FormFieldTransfer(ui_->edComSynch, c.ComSynch, op);
  FormFieldTransfer(ui_->cbAlwaysFirstDay, c.AlwaysFirstDay, op);
  FormFieldTransfer(ui_->cbAlwaysLastDay, c.AlwaysLastDay, op);
}

TZopalControls TFZopal::Controls() const {
  TZopalControls c;
  TransferControls(c, TTransferOp::Get);
  return c;
}

void TFZopal::SetControls(const TZopalControls& controls) {
  // The logic runs the handlers that a change calls for; the controls stay silent.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QWidget* w : InputControls()) blockers.push_back(std::make_unique<QSignalBlocker>(w));
  TZopalControls c = controls;
  TransferControls(c, TTransferOp::Put);
}

std::vector<QWidget*> TFZopal::InputControls() const {
  return {ui_->edPrincipal,      ui_->cmbdfrom,       ui_->cmbDTo,    ui_->_iIntStyle,
          ui_->edIRate,          ui_->edFileAdj,      ui_->_iDPY,     ui_->_iCompound,
          ui_->cbFirstDay,       ui_->cbLastDay,      ui_->_iIntFreq, ui_->edIntDays,
          ui_->edIntSynch,       ui_->_iComFreq,      ui_->edComDays, ui_->edComSynch,
          ui_->cbAlwaysFirstDay, ui_->cbAlwaysLastDay};
}

int TFZopal::PageIndex() const { return ui_->pc1->currentIndex(); }

void TFZopal::SetPageIndex(int page) {
  const QSignalBlocker block(ui_->pc1);
  ui_->pc1->setCurrentIndex(page);
}

void TFZopal::ClearOutputTexts() {
  ui_->me->clear();
  ui_->mePrint1->clear();
  ui_->mel->clear();
}

TNarrativeTarget& TFZopal::Memo() { return *memo_; }

void TFZopal::ApplyLayout(const TZopalLayout& l) {
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->edPrincipal, ui_->laPrincipal, ui_->cmbdfrom,
                                                    ui_->ladfrom, ui_->cmbDTo, ui_->laDTo, ui_->sbClr})
    w->setVisible(l.DatesVisible);
  ui_->edFileAdj->setVisible(l.AdjustVisible);
  ui_->laFileAdj->setVisible(l.AdjustVisible);
  ui_->nbIrate->setVisible(l.RateBookVisible);
  ui_->laRateStyle->setVisible(l.RateBookVisible);
  ui_->_iIntStyle->setVisible(true);
  ui_->nbIrate->setCurrentIndex(l.RatePage);

  for (QAction* item : {ui_->miClearInputs, ui_->miRepayPlan}) {
    item->setVisible(l.CalcItemsVisible);
    item->setEnabled(l.CalcItemsEnabled);
  }
  ui_->tbRecalc->setMenu(l.CalcDropDown ? pumCalc_ : nullptr);
  ui_->tbRecalc->setPopupMode(l.CalcDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  ui_->tbRecalc->setEnabled(l.RecalcEnabled);

  ui_->nbInt->setCurrentIndex(l.IntUnitsPage);
  if (!l.IntUnitsCaption.empty()) ui_->laIntDays->setText(QString::fromStdString(l.IntUnitsCaption));
  ui_->nbCom->setCurrentIndex(l.ComUnitsPage);
  if (!l.ComUnitsCaption.empty()) ui_->laComDays->setText(QString::fromStdString(l.ComUnitsCaption));

  if (l.DailyBoxesVisible) {
    ui_->cbFirstDay->setVisible(true);
    ui_->cbLastDay->setVisible(true);
  }
}

void TFZopal::ShowRateCaption(const std::string& caption) {
  ui_->lsbIntRate->setText(QString::fromStdString(caption));
}

void TFZopal::FocusPrincipal() {
  if (ui_->edPrincipal->isVisibleTo(this) && ui_->edPrincipal->isEnabled())
    ui_->edPrincipal->setFocus(Qt::OtherFocusReason);
}

TDateField* TFZopal::DateInput(TZopalDate date) const {
  switch (date) {
    case zdFirstDay:
      return ui_->cmbdfrom;
    case zdLastDay:
      return ui_->cmbDTo;
    case zdIntSynch:
      return ui_->edIntSynch;
    case zdComSynch:
      return ui_->edComSynch;
  }
  return nullptr;
}

bool TFZopal::DateUnreadable(TZopalDate date) const {
  const TDateField* field = DateInput(date);
  return field != nullptr && !field->HasValidDate();
}

void TFZopal::FocusDate(TZopalDate date) {
  TDateField* field = DateInput(date);
  if (field != nullptr && field->isVisibleTo(this) && field->isEnabled()) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }
}

bool TFZopal::EditRepayPlan(TRepayParams& params) { return ShowRepayPlan(params, this) == mrOk; }

}  // namespace zqt
