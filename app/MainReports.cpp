#include "app/MainReports.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <filesystem>

#include "app/FZopal.h"
#include "app/ProductTexts.h"
#include "app/ZopalInputs.h"
#include "app/globals/AppGlobals.h"
#include "calc/RepInt.h"
#include "calc/ReportFonts.h"
#include "calc/ui/FontStyleDialog.h"
#include "calc/ui/ReportProducer.h"
#include "common/dates/FreqDates.h"
#include "common/files/Paths.h"
#include "common/text/Messages.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

constexpr const char* kTag = "tag";
constexpr const char* kImageIndex = "imageIndex";
constexpr const char* kHelpContext = "helpContext";

// Help topics of the report and Format menus.
constexpr int kReportMenuTopic = 206;
constexpr int kFormatMenuTopic = 800;

// Pictures of the shared 16-pixel list.
constexpr int kImgPrinter = 5;
constexpr int kImgPreview = 6;
constexpr int kImgClipboard = 15;
constexpr int kImgWebPage = 44;
constexpr int kImgMail = 46;
constexpr int kImgPrintSetup = 66;
constexpr int kImgSpreadsheet = 75;
constexpr int kImgDocument = 76;

constexpr const char* kFontHint = "Change Font Settings";
// The smallest footer size: smaller is unreadable on paper.
constexpr int kSmallestFooterSize = 5;

int TagOf(const QObject* o) { return o ? o->property(kTag).toInt() : 0; }

// A picture of the shared 16-pixel list; none before the data module exists.
QIcon SharedIcon16(int index) {
  if (index < 0) return QIcon();
  if (const Tdmc* dmc = Dmc()) return dmc->Iml16().Icon(index);
  if (const Tloctrls* skins = LocCtrls()) return skins->Im16().Icon(index);
  return QIcon();
}

// The folder of the report page templates: rsc/eng of the program tree.
std::string ResourceFolder() {
  const std::string& rsc = AppGlobals().Folders.Rsc;
  if (!rsc.empty()) return rsc;
  return QCoreApplication::applicationDirPath().toStdString() + "/rsc/eng";
}

}  // namespace

TMainReports::TMainReports(TFZopal& window) : QObject(&window), window_(window) {
  TRepInt::InitRepInput(request_);
  BuildReportMenu();
  BuildFormatMenu();

  Ui::FZopal& form = window_.Form();
  form.tbPrint->setMenu(pumReport_);
  form.tbPrint->setPopupMode(QToolButton::MenuButtonPopup);
  form.tbPrint->setProperty(kTag, 0);
  connect(form.tbPrint, &QToolButton::clicked, this, [this] { dispatchPrintChoice(window_.Form().tbPrint); });
  form.sbFormat->setMenu(pumFormat_);
  form.sbFormat->setPopupMode(QToolButton::InstantPopup);

  connect(form.cmbReportTitle, &QComboBox::editTextChanged, this,
          [this](const QString& text) { window_.Stored().ReportTitle = text.toStdString(); });

  // The engine prints, previews and sets up the printer through Qt unless the
  // window gave it another report system.
  if (!window_.Engine().ReportSystem())
    window_.Engine().SetReportSystem(std::make_unique<ReportProducer>(&window_));

  // A repayment plan's report that must be recalculated first keeps the plan;
  // any plain calculation afterwards clears the plan's style.
  connect(form.miRepayPlan, &QAction::triggered, this, [this] {
    planCalculated_ = window_.Inputs().IntInput().Repay.RepayStyle != rpNone && !window_.Inputs().Changed();
  });
}

TMainReports::~TMainReports() = default;

QAction* TMainReports::AddDestination(const char* name, const char* caption, const char* hint, int code,
                                      int image) {
  auto* item = new QAction(QString::fromUtf8(caption), pumReport_);
  item->setObjectName(QString::fromLatin1(name));
  item->setProperty(kTag, code);
  item->setProperty(kImageIndex, image);
  item->setProperty(kHelpContext, kReportMenuTopic);
  const QString h = QString::fromUtf8(hint);
  item->setStatusTip(h);
  item->setToolTip(h);
  item->setIcon(SharedIcon16(image));
  connect(item, &QAction::triggered, this, [this, item] { Print(item); });
  pumReport_->addAction(item);
  return item;
}

void TMainReports::BuildReportMenu() {
  pumReport_ = new QMenu(&window_);
  pumReport_->setObjectName(QStringLiteral("pumReport"));
  pumReport_->setProperty(kHelpContext, kReportMenuTopic);
  pumReport_->setToolTipsVisible(true);

  // Its check decides whether the Report Style dialog is shown; nothing unchecks it.
  miAskStyle_ = pumReport_->addAction(QStringLiteral("Ask about Style..."));
  miAskStyle_->setObjectName(QStringLiteral("miAskStyle"));
  miAskStyle_->setCheckable(true);
  miAskStyle_->setChecked(true);
  miAskStyle_->setVisible(false);
  pumReport_->addSeparator()->setVisible(false);

  // F9 belongs to the window's Recalculate item: the preview only names it.
  AddDestination("miPreview", "P&rint Preview\tF9", "Hint", kReportToPreview, kImgPreview);
  QAction* printer = AddDestination("miPrinter", "to &Printer", "Send report directly to Printer",
                                    kReportToPrinter, kImgPrinter);
  printer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // The report becomes a draft that the desktop's mail program opens, whatever program that is.
  AddDestination("toEmail1", "to E-mail draft", kEmailDraftHint, kReportToEmail, kImgMail);
  AddDestination("toWebpage1", "to Web page", "", kReportToWebPage, kImgWebPage);
  AddDestination("toMsWord1", "to MsWord", "", kReportToWord, -1)->setVisible(false);
  AddDestination("miPrintSetup", "Pr&int Setup", "Hint", kReportToPrintSetup, kImgPrintSetup);
  pumReport_->addSeparator()->setVisible(false);
  AddDestination("miSheet", "to Spreads&heet File...",
                 "Write a Comma Separated Variable Format file then load the spreadsheet program",
                 kReportToSpreadsheet, kImgSpreadsheet);
  AddDestination("miDoc", "to &Document File...",
                 "Write a word processing document then load the wordprocessor program", kReportToDocument,
                 kImgDocument);
  QAction* clip = AddDestination("miClip", "to &Clipboard", "Copy report to Windows Clipboard.",
                                 kReportToClipboard, kImgClipboard);
  clip->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  clip->setVisible(false);

  pumReport_->addSeparator();
  // "R" belongs to "P&rint Preview": a shared letter would run neither from the keyboard.
  miAbbreviate_ = pumReport_->addAction(QStringLiteral("R&eplace repeated amounts with \""));
  miAbbreviate_->setObjectName(QStringLiteral("miAbbreviate"));
  miAbbreviate_->setCheckable(true);
  const QString abbreviateHint = QStringLiteral(
      "When amounts such as Principal or Interest Rate are the same as the previous row, use a quote sign "
      "for better readability");
  miAbbreviate_->setStatusTip(abbreviateHint);
  miAbbreviate_->setToolTip(abbreviateHint);
  connect(miAbbreviate_, &QAction::triggered, this, [this](bool checked) {
    window_.Stored().Abbreviate = checked;
    window_.Inputs().HvInt();
  });

  // The printer's shortcut works while the menu is closed too.
  window_.addAction(printer);
}

void TMainReports::BuildFormatMenu() {
  pumFormat_ = new QMenu(&window_);
  pumFormat_->setObjectName(QStringLiteral("pumFormat"));
  pumFormat_->setProperty(kHelpContext, kFormatMenuTopic);
  pumFormat_->setToolTipsVisible(true);

  auto add = [this](const char* name, const char* caption, const char* hint, std::function<void(TRp&)> act) {
    QAction* item = pumFormat_->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    item->setStatusTip(QString::fromUtf8(hint));
    item->setToolTip(QString::fromUtf8(hint));
    item->setProperty(kHelpContext, kFormatMenuTopic);
    connect(item, &QAction::triggered, this, [this, act = std::move(act)] {
      if (TRp* fonts = Fonts()) act(*fonts);
    });
  };
  add("Restoredefaults1", "&Restore defaults", "Restore Factory Preset Fonts",
      [](TRp& rp) { rp.RestoreDefaults(); });
  add("ReportTitle1", "Report &Title", kFontHint, [](TRp& rp) { rp.EditStyle(kStyleReportTitle); });
  add("ColumnHeading1", "&Column Heading", kFontHint, [](TRp& rp) { rp.EditStyle(kStyleColumnHeading); });
  add("Table1", "T&able Text", kFontHint, [](TRp& rp) { rp.EditStyle(kStyleGridText); });
  add("TextBody1", "&Document Text", kFontHint, [](TRp& rp) { rp.EditStyle(kStyleBodyText); });
  add("Footer1", "Report &Footer", kFontHint,
      [](TRp& rp) { rp.EditStyleLimited(kStyleFooter, kSmallestFooterSize, 0, false); });
}

void TMainReports::SettingsLoaded() {
  const TZopalSettings& s = window_.Stored();
  const std::string title = s.ReportTitle;
  window_.Form().cmbReportTitle->setEditText(QString::fromStdString(title));
  window_.Stored().ReportTitle = title;
  miAbbreviate_->setChecked(s.Abbreviate);
  SetDefaultDestination(s.Report);
}

void TMainReports::SettingsSaving() {
  TZopalSettings& s = window_.Stored();
  s.ReportTitle = window_.Form().cmbReportTitle->currentText().toStdString();
  s.Abbreviate = miAbbreviate_->isChecked();
  s.Report = DefaultDestination();
}

void TMainReports::SetFonts(TRp* fonts) {
  fonts_ = fonts;
  if (fonts) fonts->SetFontDialog(FontStyleDialogRunner(&window_));
  if (!window_.Engine().Rp) window_.Engine().Rp = fonts;
}

TRp* TMainReports::Fonts() const { return fonts_ ? fonts_ : window_.Engine().Rp; }

QAction* TMainReports::DestinationItem(int code) const {
  if (code <= 0) return nullptr;
  for (QAction* item : pumReport_->actions())
    if (item != miAskStyle_ && item != miAbbreviate_ && !item->isSeparator() && TagOf(item) == code)
      return item;
  return nullptr;
}

int TMainReports::DefaultDestination() const { return TagOf(window_.Form().tbPrint); }

void TMainReports::SetDefaultDestination(int d) {
  if (d < kReportToPrinter || d > kReportToClipboard) return;
  QAction* item = DestinationItem(d);
  if (!item || item->property(kImageIndex).toInt() < 0) return;
  QToolButton* button = window_.Form().tbPrint;
  button->setProperty(kTag, d);
  button->setToolTip(item->toolTip());
  button->setStatusTip(item->statusTip());
  button->setIcon(item->icon());
  window_.Stored().Report = d;
}

void TMainReports::dispatchPrintChoice(QObject* sender) {
  QToolButton* button = window_.Form().tbPrint;
  if (sender != button) return;
  QCoreApplication::processEvents();
  const int d = DefaultDestination();
  QAction* item = d >= kReportToPrinter && d <= kReportToClipboard ? DestinationItem(d) : nullptr;
  if (!item) {
    MsgError(kChooseDestinationText);
    return;
  }
  item->trigger();
}

void TMainReports::RecalculateBeforeReport() {
  TZopalInputs& in = window_.Inputs();
  const std::uint8_t plan = in.IntInput().Repay.RepayStyle;
  const int mode = in.CalcMode();
  if (planCalculated_ && plan != rpNone && mode >= cmDaily && mode <= cmAdv)
    in.CalculateSingle(plan);
  else
    in.Recalculate();
}

void TMainReports::Print(QObject* sender) {
  if (window_.Inputs().Changed()) {
    const ModalResult answer = MsgYesNoCancel(kRecalculateQuestion);
    if (answer == mrCancel) return;
    if (answer == mrYes) RecalculateBeforeReport();
  }

  int d = 0;
  if (auto* item = qobject_cast<QAction*>(sender); item && item->parent() == pumReport_) {
    d = TagOf(item);
    SetDefaultDestination(d);
  } else if (sender == window_.Form().tbPrint) {
    d = DefaultDestination();
  }

  // The bulk table and the price-index face are not offered, and a face
  // without a report makes none.
  const int mode = window_.Inputs().CalcMode();
  if (mode < cmDaily || mode > cmBulk) return;

  TRepInt::InitRepInput(request_);
  TZopalSettings& s = window_.Stored();
  if (d == kReportToSpreadsheet) {
    request_.Style = kTextStyle;
  } else if (miAskStyle_->isChecked()) {
    request_.Shaded = s.Shade;
    request_.ShadePercent = static_cast<std::uint8_t>(std::clamp(s.ShadePercent, 0, 100));
    if (EditReportStyle(request_, &window_, styleRunner_) != mrOk) return;
    s.Shade = request_.Shaded;
    s.ShadePercent = request_.ShadePercent;
  }

  FillRequest();

  if (d == kReportToWebPage && !AskWebPage()) return;
  request_.WebPage = webPage_;

  if (mode == cmBulk) request_.OnlySelected = MsgYesNo(kOnlySelectedQuestion);

  try {
    window_.Engine().Produce(request_, static_cast<std::uint8_t>(d));
  } catch (...) {
    // The engine has told the user what went wrong.
  }
}

void TMainReports::FillRequest() {
  TZopalInputs& in = window_.Inputs();
  const TIntInput& input = in.IntInput();
  const int mode = in.CalcMode();
  request_.DataSet = nullptr;  // the bulk table is not offered
  request_.Bulk = mode == cmBulk;
  request_.Abbreviate = miAbbreviate_->isChecked();
  request_.PrincipalColumns =
      (mode == cmOther && input.ComFreq != fqNone) || input.Repay.RepayStyle != rpNone;
  request_.RateColumn = input.RateStyle == rsFileRate || input.RateStyle == rsAdjFileRate;
  request_.PrintTitle = true;
  request_.Title = window_.Form().cmbReportTitle->currentText().toStdString();
  const TProductTexts product = ProductTexts();
  request_.ProducedBy = "Produced by " + product.ShortName + " - " + product.VersionText;
  const std::string data = ResourceFolder();
  request_.TableTemplate = data + "/TableTemplate.html";
  request_.MemoTemplate = data + "/MemoTemplate.html";
  request_.EmailTemplate = data + "/EmailTemplate.html";
}

bool TMainReports::AskWebPage() {
  if (webPage_.empty()) webPage_ = GetProductDataFolder() + "/webpage.html";
  const std::string chosen = webPageAsker_ ? webPageAsker_(webPage_) : AskWebPageFile(webPage_);
  if (chosen.empty()) return false;
  webPage_ = chosen;
  return true;
}

std::string TMainReports::AskWebPageFile(const std::string& defaultFile) {
  QFileDialog dialog(&window_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  dialog.setNameFilter(QStringLiteral("HTML Files (*.html)"));
  const std::filesystem::path file(defaultFile);
  dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
  dialog.selectFile(QString::fromStdString(file.filename().string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace zqt
