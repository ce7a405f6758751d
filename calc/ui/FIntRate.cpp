#include "calc/ui/FIntRate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "calc/rateeditor/RateFileNames.h"
#include "calc/rateeditor/WizardSteps.h"
#include "calc/ui/WizCtrl.h"
#include "common/dates/DateDisplayFormat.h"
#include "common/dates/Dates.h"
#include "common/text/Messages.h"
#include "common/ui/FormLocalisation.h"
#include "common/ui/GridColumns.h"
#include "common/ui/MemTableModel.h"
#include "common/ui/MyRed.h"
#include "common/ui/NumericField.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/WidgetComponents.h"
#include "platform/Folders.h"
#include "ui_FIntRate.h"

namespace zqt {

const char kTierDateError[] =
    "You must enter the date in the indicated format - eg 03/03/2010,\r\nusing two digits for days and "
    "months - "
    "eg \"03\" not \"3\" for March,\r\nor select the field and press the Esc key to cancel.";

namespace {

std::string& PageFolderSetting() {
  static std::string folder;
  return folder;
}

std::function<void(int)>& HelpSetting() {
  static std::function<void(int)> showTopic;
  return showTopic;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Titles of the steps, in the order of the notebook's pages.
const char* const kStepTitles[] = {"Name", "Description", "Rates", "Default"};
constexpr int kStepCount = 4;
constexpr int kRatesPage = 2;
constexpr int kDescriptionRoom = 255;
constexpr int kNoTopic = 100;

// Field labels write a title's line break as "~".
class TTitleBreaks : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    QVariant value = QIdentityProxyModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) return value.toString().replace('~', '\n');
    return value;
  }
};

// The grid's editors hand their text to the tier table only once the grid has
// closed them. A new start day re-sorts the table, which takes the row out of
// the grid and puts it in again at its place: done while the editor was still
// open, the grid let go of the editor as the row went and was then asked to
// close an editor it no longer had.
class TCommitAfterClose : public QStyledItemDelegate {
 public:
  using Commit = std::function<void(const QPersistentModelIndex& cell, const QVariant& value)>;
  TCommitAfterClose(Commit commit, QObject* parent)
      : QStyledItemDelegate(parent), commit_(std::move(commit)) {}

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QMetaProperty value = editor->metaObject()->userProperty();
    if (!value.isValid()) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    QMetaObject::invokeMethod(
        parent(),
        [commit = commit_, cell = QPersistentModelIndex(index), text = value.read(editor)] {
          commit(cell, text);
        },
        Qt::QueuedConnection);
  }

 private:
  Commit commit_;
};

}  // namespace

void SetRateEditorPageFolder(const std::string& folder) { PageFolderSetting() = folder; }

std::string RateEditorPageFolder() {
  if (!PageFolderSetting().empty()) return PageFolderSetting();
  return (std::filesystem::path(ProgramFile()).parent_path() / "rsc" / "eng" / "wiz").string();
}

void SetRateEditorHelp(std::function<void(int topic)> showTopic) { HelpSetting() = std::move(showTopic); }

TFIntRate::TFIntRate(const TRunParams_2& params, int mode, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FIntRate>()), editor_(params), mode_(mode) {
  ui_->setupUi(this);
  LocaliseForm(this);
  // Localising set the program's date format; the grid shows start days in it.
  editor_.Tiers().Table().FieldByName("DFrom").SetDisplayFormat(DateDisplayFormat());
  ApplyFormDefaults(this, Dmc() != nullptr ? Dmc()->StylingCallback() : FormDefaultsCallback{});
  for (int i = 0; i < kRuleListItems; ++i) ui_->edRvw->addItem(QString::fromUtf8(RuleListItem(i)));

  model_ = std::make_unique<MemTableModel>(&editor_.Tiers().Table());
  grid_ = std::make_unique<TTitleBreaks>();
  grid_->setSourceModel(model_.get());
  ui_->dbgInt->setModel(grid_.get());
  ui_->dbgInt->setItemDelegate(new TCommitAfterClose(
      [this](const QPersistentModelIndex& cell, const QVariant& value) { CommitTierCell(cell, value); },
      ui_->dbgInt));

  // The page text is read-only here: editing pages belongs to the page authors.
  wizard_ = std::make_unique<TWizCtrl>(
      ui_->reWizard, ui_->ggProgress, ui_->lbStep, [this] { return RateEditorPageNumber(Step()); },
      RateEditorPageFolder());
  ui_->tbWizard->hide();
  ui_->reWizard->installEventFilter(this);

  BuildMenus();
  ConnectControls();
  GoStep(1);
  GoStep(-1);
}

TFIntRate::~TFIntRate() {
  // The grid must let go of the model before the table goes.
  ui_->dbgInt->setModel(nullptr);
}

void TFIntRate::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  layout()->setMenuBar(menuBar_);

  QMenu* file = menuBar_->addMenu("&File");
  QAction* acNew = file->addAction("New");
  QAction* acOpen = file->addAction("Open");
  QAction* acSave = file->addAction("Save");
  file->addAction("Save As");
  file->addSeparator();
  file->addAction("Print");
  file->addAction("Print Preview");
  file->addAction("Setup Printer");
  file->addSeparator();
  QAction* acExit = file->addAction("Exit");
  connect(acNew, &QAction::triggered, this, [this] { NewFile(); });
  connect(acOpen, &QAction::triggered, this, [this] { OpenFile(true); });
  connect(acSave, &QAction::triggered, this, [this] { SaveFile(false); });
  connect(acExit, &QAction::triggered, this, [this] { close(); });

  QMenu* edit = menuBar_->addMenu("&Edit");
  QAction* acCut = edit->addAction("Cut");
  QAction* acCopy = edit->addAction("Copy");
  QAction* acPaste = edit->addAction("Paste");
  const auto onFocus = [](const char* slot) {
    if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
  };
  connect(acCut, &QAction::triggered, this, [onFocus] { onFocus("cut"); });
  connect(acCopy, &QAction::triggered, this, [onFocus] { onFocus("copy"); });
  connect(acPaste, &QAction::triggered, this, [onFocus] { onFocus("paste"); });
  edit->addSeparator();
  for (const char* item : {"Insert", "Edit", "Save", "Cancel", "Delete"}) edit->addAction(item);
  edit->addSeparator();
  for (const char* item : {"First", "Prior", "Next", "Last", "Refresh"}) edit->addAction(item);
  edit->addSeparator();
  edit->addAction("Preferences");

  QMenu* view = menuBar_->addMenu("&View");
  view->addAction("Normal View");
  view->addAction("Guided View");
  view->addSeparator();
  for (const char* item : {"Toolbar", "Wizard Toolbar"}) {
    QAction* toggle = view->addAction(item);
    toggle->setCheckable(true);
    toggle->setChecked(true);
  }
  menuBar_->addMenu("Format");

  QMenu* help = menuBar_->addMenu("&Help");
  QAction* acContents = help->addAction("Contents");
  connect(acContents, &QAction::triggered, this, [this] { ShowContents(); });
  for (const char* item : {"Help on Help", "Topic Search", "User Manual", "Home Page...", "Ask Brenmor...",
                           "Other Products", "About..."}) {
    help->addAction(item);
  }

  ui_->tbMain->addAction(acNew);
  ui_->tbMain->addAction(acOpen);
  ui_->tbMain->addAction(acSave);
  ui_->tbMain->addAction(acExit);
}

void TFIntRate::ConnectControls() {
  connect(ui_->btnNext, &QPushButton::clicked, this, [this] { GoStep(1); });
  connect(ui_->btnBack, &QPushButton::clicked, this, [this] { GoStep(-1); });

  connect(ui_->edMenu, &QLineEdit::textEdited, this, [this](const QString& text) {
    editor_.SetMenu(text.toStdString());
    editor_.SetChanged(true);
  });
  connect(ui_->meDescription, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    QString text = ui_->meDescription->toPlainText();
    if (text.size() > kDescriptionRoom) {
      // The file has room for 255 characters: what does not fit is not taken.
      showing_ = true;
      text.truncate(kDescriptionRoom);
      ui_->meDescription->setPlainText(text);
      ui_->meDescription->moveCursor(QTextCursor::End);
      showing_ = false;
    }
    editor_.SetDescription(text.toStdString());
    editor_.SetChanged(true);
  });
  connect(ui_->edDefault, &TNumericField::ValueChanged, this, [this](double value) {
    if (showing_) return;
    editor_.SetDefaultRate(value);
    editor_.SetChanged(true);
  });
  connect(ui_->edRvw, &QComboBox::activated, this, [this](int index) {
    editor_.ChooseRuleItem(index);
    editor_.SetChanged(true);
    // An empty item stands for no rule of its own: the list keeps showing the rule.
    if (editor_.RuleItem() != index) ui_->edRvw->setCurrentIndex(editor_.RuleItem());
  });

  connect(model_.get(), &MemTableModel::EditRefused, this, [this](const QString& m) { TierEditRefused(m); });
  connect(ui_->navFirst, &QToolButton::clicked, this, [this] { MoveTierCursor(0); });
  connect(ui_->navPrior, &QToolButton::clicked, this, [this] { MoveTierCursor(-1); });
  connect(ui_->navNext, &QToolButton::clicked, this, [this] { MoveTierCursor(1); });
  connect(ui_->navLast, &QToolButton::clicked, this, [this] { MoveTierCursor(2); });
  connect(ui_->navInsert, &QToolButton::clicked, this, [this] { AddTierRow(); });
  connect(ui_->navDelete, &QToolButton::clicked, this, [this] { DeleteTierRow(); });

  QHeaderView* header = ui_->dbgInt->horizontalHeader();
  connect(header, &QHeaderView::sectionResized, this, [this] { StretchComments(); });
  connect(header, &QHeaderView::sectionMoved, this, [this] { StretchComments(); });
  connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { StretchComments(); });
}

bool TFIntRate::eventFilter(QObject* watched, QEvent* event) {
  // The shared formatting actions follow the rich-text control in focus.
  if (watched == ui_->reWizard && Dmc() != nullptr) {
    if (event->type() == QEvent::FocusIn) Dmc()->EnterWordControl(ui_->reWizard);
    if (event->type() == QEvent::FocusOut) Dmc()->ExitWordControl(ui_->reWizard);
  }
  return QDialog::eventFilter(watched, event);
}

void TFIntRate::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!activated_) {
    activated_ = true;
    // After the form is on screen, so a file dialog of the mode opens over it.
    QTimer::singleShot(0, this, [this] { Activate(); });
  }
}

void TFIntRate::Activate() {
  activated_ = true;
  if (modeRan_) return;
  modeRan_ = true;
  switch (mode_) {
    case kRateEditNew:
      editor_.New();
      ShowHeader();
      SetCaption();
      break;
    case kRateEditOpen: {
      std::error_code ec;
      const std::string& given = editor_.FileName();
      const bool exists = !given.empty() && std::filesystem::is_regular_file(given, ec);
      OpenNamed(given, !exists);
      break;
    }
    case kRateEditSave:
      SaveFile(true);
      break;
    default:
      break;
  }
  StretchComments();
}

void TFIntRate::NewFile() {
  ControlsToHeader();
  if (!editor_.ConfirmLoseChanges([this] { return SaveFile(true); })) return;
  editor_.New();
  ShowHeader();
  SetCaption();
}

int TFIntRate::OpenFile(bool withDialog) {
  ControlsToHeader();
  if (!editor_.ConfirmLoseChanges([this] { return SaveFile(true); })) return -1;
  return OpenNamed(editor_.FileName(), withDialog);
}

int TFIntRate::OpenNamed(const std::string& fileName, bool withDialog) {
  std::string name = fileName;
  if (withDialog) {
    name = ChooseOpen(editor_.ProposedOpenName());
    if (name.empty()) return -1;
  }
  std::string message;
  const int result = editor_.Open(name, message);
  if (result != 0) {
    MsgWarning(message);
    SetCaption();
    return result;
  }
  ShowHeader();
  SelectLastTier();
  SetCaption();
  return result;
}

bool TFIntRate::SaveFile(bool withDialog) {
  ControlsToHeader();
  std::string name = editor_.ProposedSaveName();
  if (withDialog || name.empty()) {
    // A menu name that cannot be a file name under the rates folder proposes the folder alone.
    const std::string proposed = name.empty() ? editor_.Params().RatesFolder : name;
    name = ChooseSave(proposed);
    if (name.empty()) return false;
  }
  if (!editor_.Save(name)) {
    MsgError("Cannot write the interest rate file " + name);
    return false;
  }
  SetCaption();
  return true;
}

int TFIntRate::Step() const { return ui_->nbExpert->currentIndex() + 1; }

void TFIntRate::GoStep(int direction) {
  if (stepping_) return;
  stepping_ = true;
  ui_->nbExpert->setCurrentIndex(StepPage(ui_->nbExpert->currentIndex(), kStepCount, direction));
  StepChanged();
  stepping_ = false;
}

void TFIntRate::StepChanged() {
  const int page = ui_->nbExpert->currentIndex();
  const TStepButtons buttons = StepButtons(page, kStepCount);
  ui_->btnBack->setEnabled(buttons.back);
  ui_->btnHome->setEnabled(buttons.home);
  ui_->btnNext->setEnabled(buttons.next);
  wizard_->ShowStep();
  wizard_->SetStepCounter({}, page, kStepCount - 1);
  ui_->nav1->setVisible(page == kRatesPage);
  ui_->sbMain->showMessage(QString::fromUtf8(kStepTitles[page]));
  StretchComments();
}

void TFIntRate::StretchComments() {
  if (stretching_) return;
  stretching_ = true;
  StretchGridColumns(ui_->dbgInt, "Comments");
  stretching_ = false;
}

void TFIntRate::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  StretchComments();
}

void TFIntRate::ShowHeader() {
  showing_ = true;
  const InterestFileHeader& h = editor_.Header();
  ui_->edMenu->setText(Q(h.Menu));
  ui_->meDescription->setPlainText(Q(h.ShortHint));
  ui_->edDefault->setAsFloat(h.defaultRate);
  ui_->edRvw->setCurrentIndex(editor_.RuleItem());
  showing_ = false;
}

void TFIntRate::ControlsToHeader() {
  editor_.SetMenu(ui_->edMenu->text().toStdString());
  editor_.SetDescription(ui_->meDescription->toPlainText().toStdString());
  editor_.SetDefaultRate(ui_->edDefault->AsFloat());
  // The rule is taken when the user chooses an item, never from what the list shows.
}

void TFIntRate::SetCaption() { setWindowTitle(Q(editor_.Caption())); }

void TFIntRate::SelectLastTier() {
  const int rows = model_->rowCount();
  if (rows > 0) ui_->dbgInt->selectRow(rows - 1);
}

void TFIntRate::MoveTierCursor(int where) {
  const int rows = model_->rowCount();
  if (rows == 0) return;
  int row = ui_->dbgInt->currentIndex().isValid() ? ui_->dbgInt->currentIndex().row() : 0;
  switch (where) {
    case 0:
      row = 0;
      break;
    case -1:
      row = std::max(0, row - 1);
      break;
    case 1:
      row = std::min(rows - 1, row + 1);
      break;
    default:
      row = rows - 1;
  }
  ui_->dbgInt->selectRow(row);
}

void TFIntRate::AddTierRow() {
  // A new tier starts today at the default rate; the user edits it in the grid.
  const double day = Today();
  editor_.Tiers().AddTier(day, editor_.Header().defaultRate, "");
  MemTable& t = editor_.Tiers().Table();
  const int row = t.RecNo() - 1;
  if (row >= 0) ui_->dbgInt->selectRow(row);
}

void TFIntRate::DeleteTierRow() {
  const QModelIndex current = ui_->dbgInt->currentIndex();
  if (!current.isValid()) return;
  MemTable& t = editor_.Tiers().Table();
  if (!t.GotoBookmark(t.BookmarkAt(current.row()))) return;
  t.Delete();
}

void TFIntRate::CommitTierCell(const QPersistentModelIndex& cell, const QVariant& value) {
  // The row may have gone meanwhile (deleted, or the file replaced).
  if (!cell.isValid() || cell.model() != grid_.get()) return;
  committedColumn_ = cell.column();
  grid_->setData(cell, value, Qt::EditRole);
  committedColumn_ = -1;
}

void TFIntRate::TierEditRefused(const QString& message) {
  // The grid may have moved on to another cell since the editor closed.
  const QModelIndex current = ui_->dbgInt->currentIndex();
  const int column = committedColumn_ >= 0 ? committedColumn_ : current.isValid() ? current.column() : -1;
  if (column >= 0 && column == model_->ColumnOf("DFrom")) {
    MsgError(kTierDateError);
  } else {
    MsgError(message.toStdString());
  }
}

void TFIntRate::ShowContents() {
  if (!HelpSetting()) return;
  int topic = kNoTopic;
  if (QWidget* w = QApplication::focusWidget()) {
    bool ok = false;
    const int context = w->property("HelpContext").toInt(&ok);
    if (ok && context != 0) topic = context;
  }
  HelpSetting()(topic);
}

std::string TFIntRate::ChooseOpen(const std::string& proposed) {
  if (openChooser_) return openChooser_(proposed);
  return QFileDialog::getOpenFileName(this, "Open", Q(proposed),
                                      "Interest Files (*.ci2);;Backup Interest Files (*.~i2)")
      .toStdString();
}

std::string TFIntRate::ChooseSave(const std::string& proposed) {
  if (saveChooser_) return saveChooser_(proposed);
  QString name = QFileDialog::getSaveFileName(this, "Save As", Q(proposed), "Interest File (*.ci2)");
  if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".ci2";
  return name.toStdString();
}

bool TFIntRate::CanClose() {
  ControlsToHeader();
  return editor_.ConfirmLoseChanges([this] { return SaveFile(true); });
}

void TFIntRate::closeEvent(QCloseEvent* event) {
  if (!closeAgreed_ && !CanClose()) {
    event->ignore();
    return;
  }
  closeAgreed_ = true;
  QDialog::closeEvent(event);
  closeAgreed_ = false;
}

void TFIntRate::reject() {
  if (!closeAgreed_ && !CanClose()) return;
  QDialog::reject();
}

std::string EditRateFileWizard(TRunParams_2& params, int mode, QWidget* parent) {
  TFIntRate form(params, mode, parent);
  form.exec();
  return form.Editor().FileName();
}

}  // namespace zqt
