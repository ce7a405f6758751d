/*
 * Runs the tips dialog over a TTipsBook. ShowTipsDialog builds a TFTip, points the book at the
 * tips file, loads it, moves past the last tip shown and restores the saved window size before
 * running the dialog modally. Every move (next, previous, insert, grid row) first posts any edits
 * the editors hold, then calls ShowCurrent. ShowCurrent refills the tip view, the editors, the
 * combos and the grid selection from the current record. The showing_ flag marks that refill, so
 * the editors' change signals and the grid's row signal do not treat it as an edit or a new
 * choice.
 */
#include "app/support/FTips.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QPalette>
#include <QShortcut>
#include <QTableView>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCursor>
#include <algorithm>

#include "app/support/HelpRouter.h"
#include "app/support/TipsTable.h"
#include "common/richtext/RtfReader.h"
#include "common/richtext/RtfWriter.h"
#include "common/text/Messages.h"
#include "common/ui/GridColumns.h"
#include "common/ui/KeyStates.h"
#include "common/ui/MemTableModel.h"
#include "common/ui/RichTextQt.h"
#include "common/ui/datamodules/Dmc.h"
#include "platform/IniFile.h"
#include "ui_FTips.h"

namespace zqt {
namespace {

// Section of the shared settings store that holds the window's geometry. RestoreFormState reads
// Width, Height and State from it; SaveFormState writes Left, Top, Width, Height and State.
constexpr const char* kFormStateSection = "Tip.FormState";

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// A tip's text as stored: RTF, or plain text when someone stored that.
RichDocument TipDocument(const std::string& stored) {
  // An empty blob, as a newly appended tip has, gives an empty document, so the views are cleared.
  if (stored.empty()) return {};
  // Text that fails the RTF check is shown as plain paragraphs instead of being parsed.
  if (!LooksLikeRtf(stored)) return RichDocumentFromPlainText(stored);
  RtfReader reader;
  return reader.Read(stored);
}

}  // namespace

TFTip::TFTip(QWidget* parent, bool editing)
    : QDialog(parent), ui_(std::make_unique<Ui::FTip>()), editing_(editing) {
  ui_->setupUi(this);
  setProperty("helpContext", kTipsHelpContext);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(kTipsHelpContext); });

  // The developer panel and the title editor appear only in editing mode, and the plain title
  // label only outside it, so the two are never shown together.
  ui_->paDev->setVisible(editing_);
  ui_->edTitle->setVisible(editing_);
  ui_->laWizCounter->setVisible(!editing_);
  ui_->pgViews->setCurrentWidget(ui_->tsTip);

  // The tip sits on the colour of information panels.
  QPalette info = ui_->redRun->palette();
  // Copies the tooltip colours into the view's Base and Text roles.
  info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
  info.setColor(QPalette::Text, info.color(QPalette::ToolTipText));
  ui_->redRun->setPalette(info);
  // The filter lets a double click on the tip view refill it from the record in editing mode (see
  // eventFilter).
  ui_->redRun->viewport()->installEventFilter(this);

  // Items are added in the order of the name arrays, so a combo index equals the stored iSpecial
  // or iEdition value.
  for (const char* name : kTipSpecialNames) ui_->cmbSpecial->addItem(QString::fromLatin1(name));
  for (const char* name : kTipEditionNames) ui_->cmbEdition->addItem(QString::fromLatin1(name));

  // The grid shows the number, the Skip mark and the title; the text is in
  // the editor beside it.
  for (const char* hidden : {"RTF", "iSpecial", "Html", "iEdition"})
    book_.Table().FieldByName(hidden).SetVisible(false);
  // Parented to the dialog, the model is freed with it.
  model_ = new MemTableModel(&book_.Table(), this);
  ui_->grTips->setModel(model_);
  ui_->grTips->verticalHeader()->hide();
  // The grid's selection model exists only after setModel, so this connection must follow it.
  connect(ui_->grTips->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { GridRowChosen(); });

  connect(ui_->sbNext, &QToolButton::clicked, this, &TFTip::NextTip);
  connect(ui_->sbBack, &QToolButton::clicked, this, &TFTip::PreviousTip);
  connect(ui_->tbAccept, &QToolButton::clicked, this, &QDialog::accept);
  connect(ui_->sbInsert, &QPushButton::clicked, this, &TFTip::InsertTip);
  connect(ui_->sbDelete, &QPushButton::clicked, this, &TFTip::DeleteTip);
  connect(ui_->sbSaveFile, &QPushButton::clicked, this, &TFTip::SaveTips);
  connect(ui_->sbView, &QPushButton::clicked, this, &TFTip::SwitchView);
  connect(ui_->sbPost, &QPushButton::clicked, this, &TFTip::PostTip);
  // Reloading drops unposted edits and the book's modified flag (LoadTips and Load clear both) and
  // shows the first tip. A read error is reported, but the dialog stays usable with an empty
  // table.
  const auto reload = [this] {
    LoadTips();
    if (!book_.ErrorString().empty()) MsgError("The tips file could not be read: " + book_.ErrorString());
    ShowCurrent();
  };
  connect(ui_->sbLoad, &QPushButton::clicked, this, reload);
  connect(ui_->sbOp, &QPushButton::clicked, this, reload);

  // While ShowCurrent fills the editors, showing_ is set and these signals are ignored, so only
  // the user's own edits mark the tip as changed.
  const auto changed = [this] {
    if (!showing_) editorsChanged_ = true;
  };
  connect(ui_->edTitle, &QLineEdit::textEdited, this, changed);
  connect(ui_->redRTF, &QTextEdit::textChanged, this, changed);
  connect(ui_->cmbSpecial, &QComboBox::activated, this, changed);
  connect(ui_->cmbEdition, &QComboBox::activated, this, changed);
}

TFTip::~TFTip() = default;

bool TFTip::GridShown() const { return ui_->pgViews->currentWidget() == ui_->tsGrid; }

// The editors may belong to a tip that no longer exists after the load, so their changes are
// forgotten; the caller must call ShowCurrent to refill them.
void TFTip::LoadTips() {
  book_.Load();
  editorsChanged_ = false;
}

void TFTip::ShowCurrent() {
  // Set for the whole refill so the change handlers and GridRowChosen ignore the signals the
  // refill itself raises.
  showing_ = true;
  const RichDocument doc = TipDocument(book_.CurrentRtf());
  RichDocumentToQt(doc, *ui_->redRun->document());
  // Paragraphs of a tip read better a little apart.
  QTextCursor all(ui_->redRun->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat spaced;
  spaced.setBottomMargin(6);
  all.mergeBlockFormat(spaced);
  // The editor gets the document without the extra spacing, so PostTip never writes that spacing
  // back.
  RichDocumentToQt(doc, *ui_->redRTF->document());
  const QString title = ToQ(book_.CurrentTitle());
  ui_->laWizCounter->setText(title);
  ui_->edTitle->setText(title);
  const MemTable& table = book_.Table();
  const bool any = !table.IsEmpty();
  // With no tips, both combos are set to -1, which clears their selection; PostTip turns -1 back
  // into 0.
  ui_->cmbSpecial->setCurrentIndex(any ? static_cast<int>(table.FieldByName("iSpecial").AsInteger()) : -1);
  ui_->cmbEdition->setCurrentIndex(any ? static_cast<int>(table.FieldByName("iEdition").AsInteger()) : -1);
  // RecNo is 1-based and grid rows are 0-based, so record 3 selects row 2. This moves the
  // selection, so it must stay inside the showing_ window to keep GridRowChosen from acting on it.
  if (any) ui_->grTips->setCurrentIndex(model_->index(table.RecNo() - 1, 0));
  showing_ = false;
  // The editors now match the record, so there is nothing left to post.
  editorsChanged_ = false;
}

void TFTip::NextTip() {
  // Posting before moving saves the editors into the tip being left; moving first would write them
  // into the next tip.
  if (editorsChanged_) PostTip();
  book_.Next();
  ShowCurrent();
}

void TFTip::PreviousTip() {
  if (editorsChanged_) PostTip();
  book_.Previous();
  ShowCurrent();
}

void TFTip::InsertTip() {
  if (editorsChanged_) PostTip();
  MemTable& table = book_.Table();
  // Append raises OnNewRecord, which sets the new tip's defaults and number; Post then sets the
  // book's modified flag through AfterPost.
  table.Append();
  table.Post();
  ShowCurrent();
}

void TFTip::DeleteTip() {
  MemTable& table = book_.Table();
  // An empty table has nothing to delete. Unposted edits are not posted first: they belong to the
  // deleted tip and are dropped by the refill.
  if (table.IsEmpty()) return;
  table.Delete();
  ShowCurrent();
}

void TFTip::SaveTips() {
  if (editorsChanged_) PostTip();
  if (!book_.Save()) MsgError("The tips could not be saved: " + book_.ErrorString());
}

void TFTip::SwitchView() {
  ui_->pgViews->setCurrentWidget(GridShown() ? ui_->tsTip : ui_->tsGrid);
  // The stretch is done only while the grid page shows, so it is redone on each switch.
  StretchTitleColumn();
}

void TFTip::PostTip() {
  MemTable& table = book_.Table();
  // Cleared first so that a failed post, or an empty table, does not make every later move try to
  // post again.
  editorsChanged_ = false;
  if (table.IsEmpty()) return;
  try {
    // If Edit, any field setter or Post throws, the record is cancelled back to browse state and
    // the error is shown.
    table.Edit();
    table.FieldByName("Title").SetAsString(ui_->edTitle->text().toStdString());
    const std::string rtf = RtfWriter().Write(RichDocumentFromQt(*ui_->redRTF->document()));
    table.FieldByName("RTF").SetAsBlob(MemBlob(rtf.begin(), rtf.end()));
    // A combo with nothing selected gives -1, which is stored as 0 (Plain, All).
    table.FieldByName("iSpecial").SetAsInteger(std::max(0, ui_->cmbSpecial->currentIndex()));
    table.FieldByName("iEdition").SetAsInteger(std::max(0, ui_->cmbEdition->currentIndex()));
    table.Post();
  } catch (const MemTableError& e) {
    if (table.State() != DataSetState::Browse) table.Cancel();
    MsgError(e.what());
  }
  // The refill runs even after a failure, so the editors show the record as it now stands.
  ShowCurrent();
}

void TFTip::RestoreFormState() {
  // Without the data module no state is read, and the design size stays.
  if (!Dmc()) return;
  const IniFile& ini = Dmc()->iniBrenmor();
  const int width = ini.ReadInteger(kFormStateSection, "Width", 0);
  const int height = ini.ReadInteger(kFormStateSection, "Height", 0);
  // A zero or missing width or height keeps the designed size; State 2 means maximized, as
  // SaveFormState writes it.
  if (width > 0 && height > 0) resize(width, height);
  if (ini.ReadInteger(kFormStateSection, "State", 0) == 2)
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFTip::SaveFormState() const {
  if (!Dmc()) return;
  IniFile& ini = Dmc()->iniBrenmor();
  // When maximized, the normal geometry is stored, so a restore gives back the size the window had
  // before it was maximized.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  ini.beginUpdate();
  ini.WriteInteger(kFormStateSection, "Left", normal.left());
  ini.WriteInteger(kFormStateSection, "Top", normal.top());
  ini.WriteInteger(kFormStateSection, "Width", normal.width());
  ini.WriteInteger(kFormStateSection, "Height", normal.height());
  ini.WriteInteger(kFormStateSection, "State", isMaximized() ? 2 : 0);
  ini.endUpdate();
}

// Every way of closing ends here. The window state is saved, pending edits are posted and the
// table is brought back to browse state before Modified is read, so the save question covers the
// last edit.
void TFTip::done(int result) {
  SaveFormState();
  if (editorsChanged_) PostTip();
  book_.Table().CheckBrowseMode();
  if (book_.Modified() && MsgYesNo("Save changes?")) SaveTips();
  QDialog::done(result);
}

bool TFTip::eventFilter(QObject* watched, QEvent* event) {
  // Only in editing mode; the event still passes on to the default handling.
  if (editing_ && watched == ui_->redRun->viewport() && event->type() == QEvent::MouseButtonDblClick)
    ShowCurrent();
  return QDialog::eventFilter(watched, event);
}

void TFTip::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  StretchTitleColumn();
}

void TFTip::StretchTitleColumn() {
  if (GridShown()) StretchGridColumns(ui_->grTips, "Title");
}

void TFTip::GridRowChosen() {
  // Row changes made by ShowCurrent's own setCurrentIndex are ignored.
  if (showing_) return;
  const int row = ui_->grTips->currentIndex().row();
  MemTable& table = book_.Table();
  // No row, or the row of the current record, needs no move; for example row 4 matches record 5.
  if (row < 0 || row + 1 == table.RecNo()) return;
  if (editorsChanged_) PostTip();
  table.SetRecNo(row + 1);
  ShowCurrent();
}

void ShowTipsDialog(bool& showTips, int& lastTip, const std::string& tipsFile, QWidget* centreOn) {
  // The static flag makes a nested call, made while the dialog's event loop runs, return at once.
  // The Guard clears it on every exit, including an exception.
  static bool running = false;
  if (running) return;
  running = true;
  struct Guard {
    ~Guard() { running = false; }
  } guard;

  // Editing mode depends on the key state at the moment the dialog is made.
  TFTip dialog(centreOn, DevAltDown());
  dialog.Book().SetFileName(tipsFile);
  dialog.Form().cbShowTips->setChecked(showTips);
  // The file name must be set before loading, and the start tip chosen after it, because Load
  // moves to the first tip.
  dialog.LoadTips();
  dialog.Book().StartAfter(lastTip);
  dialog.ShowCurrent();
  // The size is restored before centring, so the centring uses the restored size.
  dialog.RestoreFormState();
  if (centreOn) {
    const QRect main = centreOn->frameGeometry();
    // For example, a main window at left 100 and width 1000 with a dialog 400 wide puts the dialog
    // at left 100 + 300 = 400.
    dialog.move(main.left() + (main.width() - dialog.width()) / 2,
                main.top() + (main.height() - dialog.height()) / 2);
  }
  dialog.exec();
  // Read after exec, by which time done has posted the edits and perhaps saved the file.
  lastTip = dialog.Book().CurrentRecId();
  showTips = dialog.Form().cbShowTips->isChecked();
}

}  // namespace zqt
