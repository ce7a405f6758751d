/*
 * A modal dialog that edits one ReportFontStyle: family, size, four effects and a colour, with a
 * live sample. SetStyle loads a style into the controls and keeps a copy in style_. Style() builds
 * the result from that copy plus the current control values, so any fields the dialog does not
 * show pass through unchanged. Every control's change signal calls UpdateSample, which draws
 * Style() in the sample label. FontStyleDialogRunner wraps one modal run in a callable that writes
 * the style back only when the user accepts.
 */
#include "calc/ui/FontStyleDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/ui/QtReportFont.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

// Red takes the low byte and blue the high byte, for example Rgb(255, 0, 0) is 0x0000FF and Rgb(0,
// 0, 255) is 0xFF0000.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct NamedColour {
  const char* name;
  std::int32_t colour;
};

// Each item's data is the colour integer, which is what SetColour searches for and Style reads
// back.
constexpr NamedColour kColours[] = {
    {"Black", Rgb(0, 0, 0)},       {"Maroon", Rgb(128, 0, 0)},    {"Green", Rgb(0, 128, 0)},
    {"Olive", Rgb(128, 128, 0)},   {"Navy", Rgb(0, 0, 128)},      {"Purple", Rgb(128, 0, 128)},
    {"Teal", Rgb(0, 128, 128)},    {"Gray", Rgb(128, 128, 128)},  {"Silver", Rgb(192, 192, 192)},
    {"Red", Rgb(255, 0, 0)},       {"Lime", Rgb(0, 255, 0)},      {"Yellow", Rgb(255, 255, 0)},
    {"Blue", Rgb(0, 0, 255)},      {"Fuchsia", Rgb(255, 0, 255)}, {"Aqua", Rgb(0, 255, 255)},
    {"White", Rgb(255, 255, 255)},
};

// The sample shows the look of a style, not its full height.
constexpr int kSampleMaxPoints = 48;

// The swatch goes through FontStyleColour, so it converts the colour the same way the sample does.
QIcon Swatch(std::int32_t colour) {
  ReportFontStyle s;
  s.colour = colour;
  QPixmap pm(16, 16);
  pm.fill(FontStyleColour(s));
  return QIcon(pm);
}

}  // namespace

FontStyleDialog::FontStyleDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Font"));

  fontCombo_ = new QComboBox(this);
  fontCombo_->setObjectName("fontCombo");
  // Lists the font families the platform reports as installed.
  fontCombo_->addItems(QFontDatabase::families());
  sizeSpin_ = new QSpinBox(this);
  sizeSpin_->setObjectName("sizeSpin");
  colourCombo_ = new QComboBox(this);
  colourCombo_->setObjectName("colourCombo");
  for (const auto& c : kColours) colourCombo_->addItem(Swatch(c.colour), tr(c.name), c.colour);

  auto* fields = new QFormLayout;
  fields->addRow(tr("&Font:"), fontCombo_);
  fields->addRow(tr("&Size:"), sizeSpin_);
  fields->addRow(tr("&Colour:"), colourCombo_);

  boldCheck_ = new QCheckBox(tr("&Bold"), this);
  boldCheck_->setObjectName("boldCheck");
  italicCheck_ = new QCheckBox(tr("&Italic"), this);
  italicCheck_->setObjectName("italicCheck");
  underlineCheck_ = new QCheckBox(tr("&Underline"), this);
  underlineCheck_->setObjectName("underlineCheck");
  strikeoutCheck_ = new QCheckBox(tr("Stri&keout"), this);
  strikeoutCheck_->setObjectName("strikeoutCheck");
  auto* effects = new QGroupBox(tr("Effects"), this);
  auto* effectsLayout = new QHBoxLayout(effects);
  for (QCheckBox* c : {boldCheck_, italicCheck_, underlineCheck_, strikeoutCheck_})
    effectsLayout->addWidget(c);

  auto* sample = new QGroupBox(tr("Sample"), this);
  sampleLabel_ = new QLabel(QStringLiteral("AaBbYyZz"), sample);
  sampleLabel_->setObjectName("sampleLabel");
  sampleLabel_->setAlignment(Qt::AlignCenter);
  sampleLabel_->setMinimumHeight(60);
  auto* sampleLayout = new QVBoxLayout(sample);
  sampleLayout->addWidget(sampleLabel_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("buttonBox");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(effects);
  layout->addWidget(sample);
  layout->addWidget(buttons);

  // All widgets, the sample label included, exist before these connections are made, so no handler
  // can reach a missing widget.
  connect(fontCombo_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  connect(sizeSpin_, &QSpinBox::valueChanged, this, [this] { UpdateSample(); });
  connect(colourCombo_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  for (QCheckBox* c : {boldCheck_, italicCheck_, underlineCheck_, strikeoutCheck_})
    connect(c, &QCheckBox::toggled, this, [this] { UpdateSample(); });

  // Gives the controls a defined state before a caller's SetStyle replaces it.
  SetStyle(ReportFontStyle{}, FontSizeLimits(0, 0));
}

void FontStyleDialog::SetStyle(const ReportFontStyle& style, FontSizeRange sizes) {
  style_ = style;

  const QString family = QString::fromStdString(style.font);
  // An exact, case-sensitive match is tried first, so an installed family is never inserted a
  // second time.
  int index = fontCombo_->findText(family, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index < 0 && !family.isEmpty()) {
    // Keep the stored name as it is: the platform may draw it with a
    // substitute, but the style goes on naming the family the user chose.
    index = 0;
    // Walks to the first entry that sorts at or after the family, ignoring case. With "Arial" and
    // "Times" listed, "Calibri" stops at index 1 and goes between them. An empty family keeps
    // index -1, which clears the selection and leaves the current text empty.
    while (index < fontCombo_->count() &&
           fontCombo_->itemText(index).compare(family, Qt::CaseInsensitive) < 0)
      ++index;
    fontCombo_->insertItem(index, family);
  }
  fontCombo_->setCurrentIndex(index);

  // The range is set before the value so that QSpinBox clamps the size against the new limits, not
  // the old ones.
  sizeSpin_->setRange(sizes.smallest, sizes.largest);
  sizeSpin_->setValue(style.size);
  boldCheck_->setChecked(style.bold);
  italicCheck_->setChecked(style.italic);
  underlineCheck_->setChecked(style.underline);
  strikeoutCheck_->setChecked(style.strikeout);
  SetColour(style.colour);
  // Each setter above has already updated the sample if it changed something; this call covers the
  // case where nothing changed.
  UpdateSample();
}

void FontStyleDialog::SetColour(std::int32_t colour) {
  int index = colourCombo_->findData(colour);
  if (index < 0) {
    // A colour not in the list is appended once; setting it again later finds this entry, while a
    // different unlisted colour adds another "Custom" item.
    colourCombo_->addItem(Swatch(colour), tr("Custom"), colour);
    index = colourCombo_->count() - 1;
  }
  colourCombo_->setCurrentIndex(index);
}

ReportFontStyle FontStyleDialog::Style() const {
  // Starts from the stored style so any fields the dialog does not edit come back unchanged.
  ReportFontStyle s = style_;
  // The family name is cut to the stored name's limit.
  s.font = CutChars(fontCombo_->currentText().toStdString(), kFontStyleNameMax);
  s.size = static_cast<std::int16_t>(sizeSpin_->value());
  s.bold = boldCheck_->isChecked();
  s.italic = italicCheck_->isChecked();
  s.underline = underlineCheck_->isChecked();
  s.strikeout = strikeoutCheck_->isChecked();
  s.colour = colourCombo_->currentData().toInt();
  return s;
}

void FontStyleDialog::UpdateSample() {
  if (sampleLabel_ == nullptr) return;
  ReportFontStyle s = Style();
  // Only the sample is clamped, never the returned style: a size of 72 is shown at 48, and 0 is
  // shown at 1.
  s.size = static_cast<std::int16_t>(std::clamp<int>(s.size, 1, kSampleMaxPoints));
  sampleLabel_->setFont(FontStyleFont(s));
  QPalette palette = sampleLabel_->palette();
  palette.setColor(QPalette::WindowText, FontStyleColour(s));
  sampleLabel_->setPalette(palette);
}

TFontDialogRunner FontStyleDialogRunner(QWidget* parent) {
  // If the parent is destroyed before the runner is called, the QPointer becomes null and the
  // dialog opens without a parent.
  QPointer<QWidget> owner(parent);
  return [owner](ReportFontStyle& style, FontSizeRange sizes) {
    FontStyleDialog dialog(owner.data());
    dialog.SetStyle(style, sizes);
    // On cancel, `style` is left exactly as it came in.
    if (dialog.exec() != QDialog::Accepted) return false;
    style = dialog.Style();
    return true;
  };
}

}  // namespace zqt
