// The font dialog of the report font styles: family, size, effects (bold,
// italic, underline, strikeout) and colour of one style, with a sample. Qt's
// own font dialog offers no colour and no size limits, so the report styles have
// this one. The family list shows the stored family even when it is not
// installed, so opening and confirming the dialog never renames a style's font.
// The colours offered are the sixteen standard ones, plus the style's own when
// it is none of them.
#pragma once

#include <QDialog>
#include <cstdint>

#include "calc/ReportFonts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zqt {

class FontStyleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FontStyleDialog(QWidget* parent = nullptr);

  // Shows `style`, offering the sizes of `sizes` (a size outside them is
  // brought to the nearest one).
  void SetStyle(const ReportFontStyle& style, FontSizeRange sizes);
  // The style last set, with the family, size, colour and effects now chosen.
  ReportFontStyle Style() const;
  // Selects a colour (Windows RGB); one that is not listed is added as "Custom".
  void SetColour(std::int32_t colour);

 private:
  void UpdateSample();

  ReportFontStyle style_;
  QComboBox* fontCombo_ = nullptr;
  QSpinBox* sizeSpin_ = nullptr;
  QCheckBox* boldCheck_ = nullptr;
  QCheckBox* italicCheck_ = nullptr;
  QCheckBox* underlineCheck_ = nullptr;
  QCheckBox* strikeoutCheck_ = nullptr;
  QComboBox* colourCombo_ = nullptr;
  QLabel* sampleLabel_ = nullptr;
};

// The dialog runner for TRp::SetFontDialog: a modal FontStyleDialog over `parent`.
TFontDialogRunner FontStyleDialogRunner(QWidget* parent = nullptr);

}  // namespace zqt
