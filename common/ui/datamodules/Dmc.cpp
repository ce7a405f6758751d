#include "common/ui/datamodules/Dmc.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/system/OperatingSystem.h"
#include "common/system/Versions.h"
#include "common/table/MemTable.h"
#include "common/text/Messages.h"
#include "common/ui/ControlTag.h"
#include "common/ui/DateField.h"
#include "common/ui/MyRed.h"
#include "common/ui/adapters/ApplicationTitle.h"
#include "common/ui/adapters/QtDateFormat.h"
#include "common/ui/datamodules/RichEditorDialogs.h"
#include "common/ui/datamodules/SharedPictures.h"
#include "common/ui/datamodules/WidgetComponents.h"
#include "platform/IniFile.h"

namespace zqt {
namespace {

Tdmc*& Instance() {
  static Tdmc* instance = nullptr;
  return instance;
}

// Colours of the wizard-style forms.
const QColor kWizardBlue(0x7A, 0x96, 0xDF);
const QColor kPaleCyan(0xE6, 0xFF, 0xFF);
const QColor kGridAlternate(0xF0, 0xFB, 0xFF);

void MakeWhite(QWidget* widget, QPalette::ColorRole role) {
  QPalette palette = widget->palette();
  palette.setColor(role, Qt::white);
  widget->setPalette(palette);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

bool IsPanel(const QWidget* widget) {
  const QMetaObject* meta = widget->metaObject();
  return meta == &QFrame::staticMetaObject || meta == &QWidget::staticMetaObject;
}

// The editor takes the whole of its parent: it is the only item of the
// parent's layout, or covers the parent where there is no layout.
bool FillsParent(const QWidget* editor) {
  const QWidget* parent = editor->parentWidget();
  if (parent == nullptr) return false;
  if (const QLayout* layout = parent->layout()) {
    return layout->count() == 1 && layout->itemAt(0)->widget() == editor;
  }
  return editor->geometry() == parent->rect();
}

// Opens the pop-up editor on a double-click of the editor.
class ZoomOnDoubleClick : public QObject {
 public:
  ZoomOnDoubleClick(QTextEdit* editor, std::function<void(QTextEdit&)> open)
      : QObject(editor), editor_(editor), open_(std::move(open)) {
    setObjectName(QStringLiteral("zoomOnDoubleClick"));
    editor->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && watched == editor_->viewport()) {
      open_(*editor_);
      return true;
    }
    return false;
  }

 private:
  QTextEdit* editor_;
  std::function<void(QTextEdit&)> open_;
};

// The kit's own print-job name is empty or names the toolkit.
bool IsKitJobName(const QString& name) { return name.isEmpty() || name.contains(QStringLiteral("Qt")); }

}  // namespace

Tdmc* Dmc() { return Instance(); }

Tdmc::Tdmc(QObject* parent) : QObject(parent), ini_(std::make_unique<IniFile>(std::string())) {
  setObjectName(QStringLiteral("dmc"));
  MakeImageLists();
  MakeActions();
  HandleWordActionEnable();
  Instance() = this;
}

Tdmc::~Tdmc() {
  if (Instance() == this) Instance() = nullptr;
  delete pumHelp_;
}

void Tdmc::SetIniFileName(const std::string& fileName) { ini_ = std::make_unique<IniFile>(fileName); }

void Tdmc::SetFont(const QString& name, int size) {
  fontName_ = name;
  fontSize_ = size;
}

// ---- image lists ----

void Tdmc::MakeImageLists() {
  const std::pair<int, Glyph> meaningful[] = {
      {kImgPrinter, Glyph::Printer},
      {kImgPreview, Glyph::Preview},
      {kImgClipboard, Glyph::Clipboard},
      {kImgWebPage, Glyph::WebPage},
      {kImgMail, Glyph::Mail},
      {kImgRateFile, Glyph::RateFile},
      {kImgPrintSetup, Glyph::PrintSetup},
      {kImgSpreadsheet, Glyph::Spreadsheet},
      {kImgDocument, Glyph::Document},
      {kImgRecentFile, Glyph::RecentFile},
  };
  for (TImageList* list : {&iml16_, &im24_, &iml32_, &imlReport32_}) {
    const QPixmap tile = DrawGlyph(Glyph::Tile, list->Size());
    for (int i = 0; i < kSharedImageCount; ++i) list->Add(tile);
    for (const auto& [index, glyph] : meaningful) list->Set(index, DrawGlyph(glyph, list->Size()));
  }
}

// ---- actions ----

QAction* Tdmc::AddAction(QList<QAction*>& list, const char* name, const QString& caption, int image,
                         const QKeySequence& shortcut) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  if (image >= 0) action->setIcon(iml16_.Icon(image));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  list.append(action);
  return action;
}

void Tdmc::MakeActions() {
  // Dataset and edit actions: captions, pictures and shortcuts; the forms that
  // show them give them handlers.
  AddAction(al16_, "DataSetCancel1", QStringLiteral("&Cancel"), -1, QKeySequence(Qt::CTRL | Qt::Key_Escape));
  AddAction(al16_, "DataSetDelete1", QStringLiteral("&Delete"), -1, QKeySequence(Qt::CTRL | Qt::Key_Delete));
  AddAction(al16_, "DataSetEdit1", QStringLiteral("&Edit"));
  AddAction(al16_, "DataSetFirst1", QStringLiteral("&First"));
  AddAction(al16_, "DataSetLast1", QStringLiteral("&Last"));
  AddAction(al16_, "DataSetNext1", QStringLiteral("&Next"));
  AddAction(al16_, "DataSetPost1", QStringLiteral("P&ost"));
  AddAction(al16_, "DataSetPrior1", QStringLiteral("&Prior"));
  AddAction(al16_, "DataSetRefresh1", QStringLiteral("&Refresh"));
  AddAction(al16_, "EditCopy1", QStringLiteral("&Copy"), kImgClipboard, QKeySequence(Qt::CTRL | Qt::Key_C));
  AddAction(al16_, "EditCut1", QStringLiteral("Cu&t"), -1, QKeySequence(Qt::CTRL | Qt::Key_X));
  AddAction(al16_, "EditPaste1", QStringLiteral("&Paste"), -1, QKeySequence(Qt::CTRL | Qt::Key_V));
  AddAction(al16_, "EditSelectAll1", QStringLiteral("Select &All"), -1, QKeySequence(Qt::CTRL | Qt::Key_A));
  AddAction(al16_, "EditUndo1", QStringLiteral("&Undo"), -1, QKeySequence(Qt::CTRL | Qt::Key_Z));
  AddAction(al16_, "FileOpen1", QStringLiteral("&Open..."), kImgDocument, QKeySequence(Qt::CTRL | Qt::Key_O));
  AddAction(al16_, "FileSaveAs1", QStringLiteral("Save &As..."), kImgDocument);
  AddAction(al16_, "FilePrintSetup1", QStringLiteral("Print Set&up..."), kImgPrintSetup);
  AddAction(al16_, "FilePrint1", QStringLiteral("&Print..."), kImgPrinter,
            QKeySequence(Qt::CTRL | Qt::Key_P));
  AddAction(al16_, "FilePreview1", QStringLiteral("Print Pre&view"), kImgPreview);
  AddAction(al16_, "FileExit1", QStringLiteral("E&xit"));
  AddAction(al16_, "FormatFont1", QStringLiteral("&Font..."));
  AddAction(al16_, "InsertDate1", QStringLiteral("Insert &Date"));
  AddAction(al16_, "FileRun1", QStringLiteral("&Run..."));

  AddAction(alBrenmor_, "acAbout", QStringLiteral("&About"));
  AddAction(alBrenmor_, "acHomePage", QStringLiteral("Brenmor Home Page"), kImgWebPage);
  AddAction(alBrenmor_, "acAskBrenmor", QStringLiteral("Ask Brenmor"), kImgMail);
  AddAction(alBrenmor_, "acOtherProducts", QStringLiteral("Other Products"), kImgWebPage);
  QAction* search = AddAction(alBrenmor_, "acHelpSearch", QStringLiteral("&Topic Search"));
  QAction* contents = AddAction(alBrenmor_, "acHelpTOC", QStringLiteral("Table of Contents"));
  AddAction(alBrenmor_, "acUserManual", QStringLiteral("User Manual"), kImgDocument);
  const char* manualNames[] = {"acManualA4", "acManualA4Compact", "acManualLetter", "acManualLetter2"};
  const char* manualCaptions[] = {"Manual (A4 Portrait)", "Compact Manual (A4 Landscape)",
                                  "Manual (Letter 1 Page per Sheet)", "Manual (Letter 2 Pages per Sheet)"};
  for (int i = 0; i < 4; ++i) {
    QAction* manual =
        AddAction(alBrenmor_, manualNames[i], QString::fromLatin1(manualCaptions[i]), kImgDocument);
    manual->setProperty("tag", i + 1);
  }
  AddAction(alBrenmor_, "acDownloadFaq", QStringLiteral("Download Latest FAQ"));
  AddAction(alBrenmor_, "acDisplayFaq", QStringLiteral("Display FAQ"));
  AddAction(alBrenmor_, "acViewFaqWeb", QStringLiteral("View FAQ Web Page"), kImgWebPage);
  AddAction(alBrenmor_, "acHelp", QStringLiteral("Help"), -1, QKeySequence(Qt::Key_F1));
  QAction* global = AddAction(alBrenmor_, "acGlobalHelp", QStringLiteral("Help"));
  connect(contents, &QAction::triggered, this, [this] {
    if (helpCommand_) helpCommand_(kHelpCommandContents, 0);
  });
  connect(search, &QAction::triggered, this, [this] {
    if (helpCommand_) helpCommand_(kHelpCommandSearch, -2);
  });
  connect(global, &QAction::triggered, this, [this] {
    if (globalHelp_) globalHelp_();
  });

  struct WordDef {
    const char* name;
    const char* caption;
    int tag;
    bool checkable;
    bool visible;
    QKeySequence shortcut;
  };
  const WordDef words[] = {
      {"acEditRtf", "Pop-up Editor", kWordEditRtf, false, true, {}},
      {"acBold", "Bold", kWordBold, true, true, QKeySequence(Qt::CTRL | Qt::Key_B)},
      {"acItalic", "Italic", kWordItalic, true, true, QKeySequence(Qt::CTRL | Qt::Key_I)},
      {"acUnderline", "Underline", kWordUnderline, true, true, QKeySequence(Qt::CTRL | Qt::Key_U)},
      {"acStrikeout", "Strikeout", kWordStrikeout, true, false, {}},
      {"acParaLeft", "Paragraph Align Left", kWordParaLeft, true, true, {}},
      {"acParaRight", "Paragraph Align Right", kWordParaRight, true, true, {}},
      {"acParaCentre", "Paragraph Align Centre", kWordParaCentre, true, true, {}},
      {"acParaWrap", "Paragraph Align Full", kWordParaWrap, true, false, {}},
      {"acNumbering", "Numbering", kWordNumbering, false, false, {}},
      {"acBullet", "Bullet", kWordBullet, true, true, {}},
      {"acHighlight", "Highlight Text", kWordHighlight, false, false, {}},
      {"acFont", "Font...", kWordFont, false, true, {}},
      {"acFindDlg", "Find Dialog Box", kWordFindDlg, false, true, {}},
      {"acReplaceDlg", "Replace Dialog Box", kWordReplaceDlg, false, true, {}},
      {"acSpell", "Spell Check...", kWordSpell, false, true, {}},
      {"acTabs", "Tabs...", kWordTabs, false, true, {}},
  };
  for (const WordDef& def : words) {
    QAction* action = AddAction(alWord_, def.name, QString::fromLatin1(def.caption), -1, def.shortcut);
    action->setProperty("tag", def.tag);
    action->setCheckable(def.checkable);
    action->setVisible(def.visible);
    connect(action, &QAction::triggered, this, [this, action] { WordActionExecute(action); });
  }
  Action(QStringLiteral("acBold"))->setIcon(DrawGlyph(Glyph::Bold, 16));
  Action(QStringLiteral("acItalic"))->setIcon(DrawGlyph(Glyph::Italic, 16));
  Action(QStringLiteral("acUnderline"))->setIcon(DrawGlyph(Glyph::Underline, 16));
  // A menu heading, enabled with the formatting actions; it runs nothing.
  AddAction(alWord_, "acWordFormat", QStringLiteral("For&mat"));

  pumHelp_ = new QMenu();
  pumHelp_->setObjectName(QStringLiteral("_pumHelp"));
  pumHelp_->addAction(contents);
  pumHelp_->addAction(QStringLiteral("&Help on Help"));
  pumHelp_->addAction(search);
  pumHelp_->addSeparator();
  pumHelp_->addAction(Action(QStringLiteral("acUserManual")));
  pumHelp_->addAction(Action(QStringLiteral("acHomePage")));
  pumHelp_->addAction(Action(QStringLiteral("acAskBrenmor")));
  pumHelp_->addAction(Action(QStringLiteral("acOtherProducts")));
  pumHelp_->addSeparator();
  pumHelp_->addAction(Action(QStringLiteral("acAbout")));
}

QAction* Tdmc::Action(const QString& name) const {
  for (const QList<QAction*>* list : {&al16_, &alBrenmor_, &alWord_}) {
    for (QAction* action : *list)
      if (action->objectName() == name) return action;
  }
  return nullptr;
}

// ---- rich-text actions ----

void Tdmc::EnterWordControl(QTextEdit* editor) {
  ++wordCount_;
  wordControl_ = editor;
  HandleWordActionEnable();
}

void Tdmc::ExitWordControl(QTextEdit* /*editor*/) {
  --wordCount_;
  wordControl_ = nullptr;
  HandleWordActionEnable();
}

void Tdmc::HandleWordActionEnable() {
  static const char* const kFollowing[] = {
      "acWordFormat", "acBold",      "acItalic",     "acUnderline", "acParaLeft", "acParaRight",
      "acParaCentre", "acNumbering", "acParaWrap",   "acStrikeout", "acBullet",   "acHighlight",
      "acEditRtf",    "acFindDlg",   "acReplaceDlg", "acFont",      "acSpell"};
  const bool enabled = wordCount_ > 0;
  for (const char* name : kFollowing) {
    if (QAction* action = Action(QString::fromLatin1(name))) action->setEnabled(enabled);
  }
}

void Tdmc::RefreshWordChecks() {
  QTextEdit* editor = wordControl_;
  if (editor == nullptr) return;
  const QTextCursor cursor = editor->textCursor();
  const QTextCharFormat format = cursor.charFormat();
  // Left and right count whether or not they follow the writing direction.
  const Qt::Alignment align =
      editor->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
  auto check = [this](const char* name, bool on) {
    if (QAction* action = Action(QString::fromLatin1(name))) action->setChecked(on);
  };
  check("acParaLeft", align == Qt::AlignLeft);
  check("acParaCentre", align == Qt::AlignHCenter);
  check("acParaRight", align == Qt::AlignRight);
  check("acParaWrap", false);
  check("acBold", format.fontWeight() >= QFont::Bold);
  check("acItalic", format.fontItalic());
  check("acUnderline", format.fontUnderline());
  check("acStrikeout", format.fontStrikeOut() || editor->font().strikeOut());
  check("acBullet", cursor.currentList() != nullptr);
}

void Tdmc::WordActionExecute(QAction* action) {
  QTextEdit* editor = wordControl_;
  if (action == nullptr || editor == nullptr) return;
  RefreshWordChecks();
  const bool checked = action->isChecked();
  switch (TagOf(action)) {
    case kWordEditRtf:
      if (popupOpener_) {
        popupOpener_(*editor);
      } else {
        OpenPopupEditor(*editor);
      }
      break;
    case kWordBold: {
      QTextCharFormat f;
      f.setFontWeight(checked ? QFont::Normal : QFont::Bold);
      editor->mergeCurrentCharFormat(f);
      break;
    }
    case kWordItalic: {
      QTextCharFormat f;
      f.setFontItalic(!checked);
      editor->mergeCurrentCharFormat(f);
      break;
    }
    case kWordUnderline: {
      QTextCharFormat f;
      f.setFontUnderline(!checked);
      editor->mergeCurrentCharFormat(f);
      break;
    }
    case kWordStrikeout: {
      QFont font = editor->font();
      font.setStrikeOut(true);
      editor->setFont(font);
      break;
    }
    case kWordParaLeft:
      editor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
      break;
    case kWordParaRight:
      editor->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
      break;
    case kWordParaCentre:
      editor->setAlignment(Qt::AlignHCenter);
      break;
    case kWordBullet: {
      QTextCursor cursor = editor->textCursor();
      if (checked) {
        if (QTextList* list = cursor.currentList()) {
          list->remove(cursor.block());
          QTextBlockFormat block = cursor.blockFormat();
          block.setIndent(0);
          cursor.setBlockFormat(block);
        }
      } else {
        cursor.createList(QTextListFormat::ListDisc);
      }
      break;
    }
    case kWordFont: {
      bool ok = false;
      const QFont font = QFontDialog::getFont(&ok, editor->currentFont(), editor);
      if (ok) editor->setCurrentFont(font);
      break;
    }
    case kWordFindDlg:
      ShowFindDialog(*editor);
      break;
    case kWordReplaceDlg:
      ShowReplaceDialog(*editor);
      break;
    case kWordSpell:
      if (qobject_cast<TMyRed*>(editor)) MsgInfo("No spelling checker is available on this system.");
      break;
    default:
      // Tabs, full justification, numbering and highlighting do nothing.
      break;
  }
  RefreshWordChecks();
}

// ---- call-backs ----

void Tdmc::StyleControl(QObject* control) {
  if (control == nullptr) return;
  const int tag = TagOf(control);
  if (tag < 0) return;
  const QString name = control->objectName().toLower();
  auto* widget = qobject_cast<QWidget*>(control);

  if (qobject_cast<QToolBar*>(control) && name == QStringLiteral("tbwiz")) {
    widget->hide();
  } else if (widget && IsPanel(widget) &&
             (name == QStringLiteral("pawiz") || name == QStringLiteral("pawizbase"))) {
    MakeWhite(widget, QPalette::Window);
  } else if (auto* red = qobject_cast<TMyRed*>(control)) {
    StyleRichEdit(*red, tag);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control); memo && !memo->isReadOnly()) {
    QFont font = memo->font();
    font.setFamily(fontName_.isEmpty() ? QString::fromLatin1(kSharedFontName) : fontName_);
    font.setPointSize(fontSize_);
    memo->setFont(font);
  } else if (auto* label = qobject_cast<QLabel*>(control); label && name == QStringLiteral("lawizcounter")) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, kWizardBlue);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
  } else if (auto* bar = qobject_cast<QProgressBar*>(control)) {
    if (name == QStringLiteral("wizbar")) {
      QPalette palette = bar->palette();
      palette.setColor(QPalette::Highlight, kWizardBlue);
      bar->setPalette(palette);
    }
  } else if (auto* grid = qobject_cast<QTableView*>(control);
             grid && !grid->property("ownCellColours").toBool()) {
    grid->setAlternatingRowColors(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase, kGridAlternate);
    grid->setPalette(palette);
  } else {
    DateHint(control);
  }
}

void Tdmc::StyleRichEdit(TMyRed& red, int tag) {
  red.setProperty("popupNoConfirmation", true);
  const QString name = red.objectName().toLower();
  if (name == QStringLiteral("redwiz") || name == QStringLiteral("redlocsit")) {
    red.hide();
    MakeWhite(&red, QPalette::Base);
  } else if (red.palette().color(QPalette::Base) == kPaleCyan && FillsParent(&red)) {
    QWidget* parent = red.parentWidget();
    if (IsPanel(parent) && parent->palette().color(QPalette::Window) == kPaleCyan) {
      MakeWhite(&red, QPalette::Base);
      MakeWhite(parent, QPalette::Window);
    }
  }
  red.setProperty("popupMaximised", true);
  if (!red.property("ownDoubleClick").toBool() &&
      red.findChild<QObject*>(QStringLiteral("zoomOnDoubleClick"), Qt::FindDirectChildrenOnly) == nullptr) {
    // The editor may outlive the module (a form kept past the program's end).
    new ZoomOnDoubleClick(&red, [self = QPointer<Tdmc>(this)](QTextEdit& editor) {
      if (self && self->popupOpener_) {
        self->popupOpener_(editor);
      } else {
        OpenPopupEditor(editor);
      }
    });
    if (red.toolTip().isEmpty()) red.setToolTip(QString::fromLatin1(kDoubleClickToZoom));
  }
  // The paper follows the locale; the measurements pair with it as they
  // always have.
  if (IsEnglishUSLocale()) {
    red.setPrintPageSize(kPaperLetter);
    red.setProperty("pageMeasurement", QStringLiteral("cm"));
  } else {
    red.setPrintPageSize(kPaperA4);
    red.setProperty("pageMeasurement", QStringLiteral("in"));
  }
  if (RichEd20Ok()) red.setProperty("popupJustifyButton", true);
  if (tag < 0) return;
  try {
    if (IsKitJobName(red.PrintJobName())) red.setPrintJobName(ApplicationTitle());
    red.setProperty("popupCaption", QString::fromLatin1(kPopupEditorCaption));
    QFont font = red.font();
    font.setFamily(fontName_.isEmpty() ? QString::fromLatin1(kSharedFontName) : fontName_);
    font.setPointSize(fontSize_);
    red.setFont(font);
    red.setProperty("autoUrlDetect", true);
    red.setMaxLength(kStyledRichMaxLength);
    red.setTabChangesFocus(false);
  } catch (...) {
    // The editor keeps what was set before the failure.
  }
}

void Tdmc::DateHint(QObject* control) {
  if (control == nullptr) return;
  const int tag = TagOf(control);
  if (tag < 0) return;
  const QString format = QString::fromStdString(DisplayDateFormat());
  if (auto* field = qobject_cast<TDateField*>(control)) {
    field->RefreshFormat();
    if (tag == 0) field->setToolTip(QStringLiteral("Enter as: ") + format);
  } else if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
    picker->setProperty("firstListedYear", FirstListedYear(Today()));
    picker->setDisplayFormat(ToQtDateFormat(DisplayDateFormat()));
    if (picker->toolTip().isEmpty()) picker->setToolTip(format);
    picker->setCalendarPopup(true);
    if (QCalendarWidget* calendar = picker->calendarWidget()) {
      QFont font = calendar->font();
      font.setFamily(QString::fromLatin1(kSharedFontName));
      calendar->setFont(font);
    }
  }
}

int FirstListedYear(double today) { return FinancialYear(today) - 15; }

FormDefaultsCallback Tdmc::StylingCallback() {
  return [this](FormComponent& component) { StyleControl(ControlOf(component)); };
}

FormDefaultsCallback Tdmc::DateHintCallback() {
  return [this](FormComponent& component) { DateHint(ControlOf(component)); };
}

// ---- tables ----

void Tdmc::ResortKeepingPosition(MemTable& table) {
  struct ControlsOff {
    MemTable& t;
    explicit ControlsOff(MemTable& table) : t(table) { t.DisableControls(); }
    ~ControlsOff() { t.EnableControls(); }
  };
  {
    ControlsOff off(table);
    const Bookmark mark = table.GetBookmark();
    const std::string sorted = table.SortedField();
    table.SetSortedField(std::string());
    table.SetSortedField(sorted);
    if (mark != kNoBookmark && table.IsValidBookmark(mark)) table.GotoBookmark(mark);
  }
  QCoreApplication::processEvents();
}

}  // namespace zqt
