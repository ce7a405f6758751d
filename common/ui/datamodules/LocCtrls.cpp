#include "common/ui/datamodules/LocCtrls.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/files/Paths.h"
#include "common/packed/RunCodec.h"
#include "common/ui/datamodules/SharedPictures.h"
#include "platform/AtomicFile.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

Tloctrls*& Instance() {
  static Tloctrls* instance = nullptr;
  return instance;
}

// The skin stored inside the program: calm greys with blue accents.
const char* const kStoredSkin = R"qss(/* zqt-skin: Zopal V4 (stored in the program) */
QWidget { background-color: #eef1f5; color: #1f2630; }
QMainWindow, QDialog { background-color: #eef1f5; }
QFrame { background-color: #eef1f5; }
QLabel { background: transparent; color: #1f2630; }
QWidget:disabled { color: #8a94a0; }
QPushButton {
  background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #dfe5ec);
  border: 1px solid #8fa0b5; border-radius: 3px; padding: 3px 12px; min-height: 18px;
}
QPushButton:hover { border-color: #3a6ec4; }
QPushButton:pressed { background-color: #cbd6e4; }
QPushButton:disabled { color: #8a94a0; }
QToolButton { background: transparent; border: 1px solid transparent; border-radius: 3px; padding: 2px; }
QToolButton:hover { border-color: #8fa0b5; background-color: #f8fafc; }
QToolButton:pressed, QToolButton:checked { background-color: #cbd6e4; }
QToolButton[popupMode="1"] { padding-right: 16px; }
QToolButton[popupMode="2"] { padding-right: 12px; }
QToolButton::menu-button { border: none; background: transparent; width: 14px; }
QToolBar { background-color: #e2e7ee; border-bottom: 1px solid #b8c3d1; spacing: 3px; }
QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QAbstractSpinBox {
  background-color: #ffffff; border: 1px solid #a7b4c4; border-radius: 2px; selection-background-color: #3a6ec4;
}
QMenu { background-color: #fbfcfd; border: 1px solid #8fa0b5; }
QMenu::item:selected { background-color: #3a6ec4; color: #ffffff; }
QMenu::item:disabled { color: #8a94a0; }
QTabWidget::pane { border: 1px solid #a7b4c4; }
QScrollBar:vertical { background: #e2e7ee; width: 14px; margin: 0; }
QScrollBar:horizontal { background: #e2e7ee; height: 14px; margin: 0; }
QScrollBar::handle { background: #a7b4c4; border-radius: 4px; min-height: 20px; min-width: 20px; }
QToolTip { background-color: #ffffe1; color: #1f2630; border: 1px solid #8fa0b5; }
)qss";

struct SkinPart {
  const char* name;
  const char* pattern;
};
// The kinds of control every skin must style, by the selector that styles them.
const SkinPart kSkinParts[] = {
    {"button", R"((^|[\s,}>])QPushButton(?![\w-]))"},
    {"stdlabel", R"((^|[\s,}>])QLabel(?![\w-]))"},
    {"panel", R"((^|[\s,}>])QFrame(?![\w-]))"},
    {"vscrollbar", R"((^|[\s,}>])QScrollBar:vertical)"},
    {"hscrollbar", R"((^|[\s,}>])QScrollBar:horizontal)"},
    {"resizebutton", R"((^|[\s,}>])QToolButton(?![\w-]))"},
    {"resizetoolpanel", R"((^|[\s,}>])QToolBar(?![\w-]))"},
};

// The sheet without its comments; an unclosed comment reads to the end.
QString WithoutComments(const QString& sheet) {
  QString out;
  out.reserve(sheet.size());
  qsizetype i = 0;
  while (i < sheet.size()) {
    if (sheet[i] == u'/' && i + 1 < sheet.size() && sheet[i + 1] == u'*') {
      const qsizetype end = sheet.indexOf(QStringLiteral("*/"), i + 2);
      if (end < 0) break;
      out += u' ';
      i = end + 2;
    } else {
      out += sheet[i++];
    }
  }
  return out;
}

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

}  // namespace

std::string CheckSkinText(const QString& sheet) {
  if (!sheet.startsWith(QString::fromLatin1(kSkinTextMark))) return "The file is not a skin of this program.";
  if (sheet.contains(QChar(u'\0'))) return "The skin holds binary data.";
  int depth = 0;
  QChar quote;
  qsizetype i = 0;
  while (i < sheet.size()) {
    const QChar c = sheet[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      ++i;
      continue;
    }
    if (c == u'/' && i + 1 < sheet.size() && sheet[i + 1] == u'*') {
      const qsizetype end = sheet.indexOf(QStringLiteral("*/"), i + 2);
      if (end < 0) return "A comment of the skin is not closed.";
      i = end + 2;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (--depth < 0) return "The braces of the skin do not match.";
    }
    ++i;
  }
  if (!quote.isNull()) return "A quoted text of the skin is not closed.";
  if (depth != 0) return "The braces of the skin do not match.";
  return {};
}

bool ReadSkinFile(const std::string& path, QString& sheet, std::string* error) {
  SetError(error, {});
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    SetError(error, "The skin file " + path + " does not exist.");
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxSkinFileBytes) {
    SetError(error, "The skin file " + path + " is too large.");
    return false;
  }
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    SetError(error, "The skin file " + path + " cannot be read.");
    return false;
  }
  const std::size_t markSize = std::strlen(kSkinPackedMark);
  if (bytes.compare(0, markSize, kSkinPackedMark) == 0) {
    std::string plain;
    if (!UnpackBytes(std::string_view(bytes).substr(markSize), plain, CompressionMode::Normal, {},
                     kMaxSkinSheetBytes)) {
      SetError(error, "The compressed skin " + path + " is damaged.");
      return false;
    }
    bytes = std::move(plain);
  }
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (!IsValidUtf8(bytes)) {
    SetError(error, "The skin file " + path + " is not a skin of this program.");
    return false;
  }
  const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::string problem = CheckSkinText(text);
  if (!problem.empty()) {
    SetError(error, path + ": " + problem);
    return false;
  }
  sheet = text;
  return true;
}

std::string WriteSkinFile(const std::string& path, const QString& sheet, bool packed) {
  const QByteArray utf8 = sheet.toUtf8();
  std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  if (packed) {
    std::string deflated;
    if (!PackBytes(bytes, deflated, CompressionMode::Normal)) return "The skin could not be compressed.";
    bytes = std::string(kSkinPackedMark) + deflated;
  }
  AtomicError error;
  if (!WriteFileAtomic(path, bytes, &error))
    return error.message.empty() ? "The skin could not be written." : error.message;
  return {};
}

std::vector<std::string> MissingSkinParts(const QString& sheet) {
  const QString rules = WithoutComments(sheet);
  std::vector<std::string> missing;
  for (const SkinPart& part : kSkinParts) {
    const QRegularExpression selector(QString::fromLatin1(part.pattern));
    if (!selector.match(rules).hasMatch()) missing.emplace_back(part.name);
  }
  return missing;
}

std::string SkinNotLoadedText(const std::string& file, const std::string& why) {
  return "The skin could not be loaded:\r\n" + (why.empty() ? file : why) +
         "\r\n\r\nThe current skin stays in use.";
}

QString HintLines(const QString& hint) {
  QString lines = hint;
  lines.replace(u'@', u'\n');
  return lines;
}

std::string SkinsFolder(const std::string& exeFolder) {
  std::string folder = exeFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/rsc/skins";
}

std::string SkinsFolder() { return SkinsFolder(GetExeFolder()); }

Tloctrls* LocCtrls() { return Instance(); }

Tloctrls::Tloctrls(QObject* parent, std::string skinsFolder)
    : QObject(parent), skinsFolder_(std::move(skinsFolder)) {
  setObjectName(QStringLiteral("loctrls"));
  for (TImageList* list : {&im16_, &im24_, &im32_}) {
    const QPixmap tile = DrawGlyph(Glyph::Tile, list->Size());
    for (int i = 0; i < kSharedImageCount; ++i) list->Add(tile);
    list->Set(0, DrawGlyph(Glyph::Help, list->Size()));
  }
  helpContext_ = new QAction(QStringLiteral("&Help"), this);
  helpContext_->setObjectName(QStringLiteral("acK7HelpContextFromTAction"));
  helpContext_->setIcon(im32_.Icon(0));
  showHelpMenu_ = new QAction(QStringLiteral("&Help"), this);
  showHelpMenu_->setObjectName(QStringLiteral("acShowK7HelpMenu"));
  showHelpMenu_->setIcon(im32_.Icon(0));
  pumHelp_ = new QMenu();
  pumHelp_->setObjectName(QStringLiteral("pumHelp"));
  if (qApp != nullptr) {
    previousSheet_ = qApp->styleSheet();
    qApp->installEventFilter(this);
  }
  UseStoredSkin();
  Instance() = this;
}

Tloctrls::~Tloctrls() {
  if (Instance() == this) Instance() = nullptr;
  if (qApp != nullptr) {
    qApp->removeEventFilter(this);
    qApp->setStyleSheet(previousSheet_);
  }
  delete pumHelp_;
}

QString Tloctrls::StoredSkin() { return QString::fromUtf8(kStoredSkin); }

void Tloctrls::Apply(const QString& sheet, const std::string& file) {
  sheet_ = sheet;
  skinFile_ = file;
  if (qApp != nullptr) qApp->setStyleSheet(sheet_);
}

bool Tloctrls::LoadSkin(const std::string& path) {
  QString sheet;
  if (!ReadSkinFile(path, sheet, &lastError_)) return false;
  Apply(sheet, path);
  return true;
}

bool Tloctrls::LoadNamedSkin(const std::string& storedName) {
  // Settings written on Windows hold the name with a backslash path.
  const std::size_t cut = storedName.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? storedName : storedName.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") {
    lastError_ = "No skin file is named.";
    return false;
  }
  return LoadSkin(SkinsFolder() + "/" + name);
}

void Tloctrls::UseStoredSkin() {
  lastError_.clear();
  Apply(StoredSkin(), {});
}

std::string Tloctrls::SkinsFolder() const { return skinsFolder_.empty() ? zqt::SkinsFolder() : skinsFolder_; }

bool Tloctrls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const QString tip = widget->toolTip();
    if (tip.contains(u'@')) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), HintLines(tip), widget);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zqt
