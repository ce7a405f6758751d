// A numeric entry field for amounts, rates and counts, shaped by a picture
// such as "$##,###,###.##" (money), "###.####%" (a percent) or "iiii" (a
// whole number). In the picture "#", "9", "0" and "i" stand for digits, "."
// for the decimal point, "," for grouping, "$" for the locale's currency
// symbol; anything else before or after the digits is shown as it stands.
// The field shows its value rounded (half away from zero, on the decimal
// value) to the picture's decimals with the locale's separators, accepts only
// what fits the picture, and reads back the number it shows. An optional
// range bounds the value and an optional spinner steps it.
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace zqt {

// The parts of a number picture.
struct TNumberPicture {
  std::string Prefix;     // literal text before the digits ("$" is the currency symbol)
  std::string Suffix;     // literal text after them
  int IntegerDigits = 0;  // digit places before the decimal point
  int Decimals = 0;       // digit places after it
  bool Grouped = false;   // thousands separators shown
};

TNumberPicture ParseNumberPicture(std::string_view picture);
// The value as the picture shows it, with the locale's separators and
// currency symbol; a negative value has "-" in front of everything.
std::string FormatNumberPictureText(const TNumberPicture& picture, double value);
// Reads a text in the picture's form (literals, symbol, separators and blanks
// ignored); an empty text is 0. False when the rest is no number.
bool ParseNumberPictureText(const TNumberPicture& picture, std::string_view text, double& value);

class TNumericField : public QAbstractSpinBox {
  Q_OBJECT
  Q_PROPERTY(QString Picture READ Picture WRITE setPicture)
  Q_PROPERTY(double Value READ AsFloat WRITE setAsFloat NOTIFY ValueChanged USER true)
  Q_PROPERTY(double Step READ Step WRITE setStep)
  Q_PROPERTY(bool Spinner READ Spinner WRITE setSpinner)

 public:
  explicit TNumericField(QWidget* parent = nullptr);

  QString Picture() const { return picture_; }
  // Keeps the value, shown in the new form.
  void setPicture(const QString& picture);
  const TNumberPicture& PictureParts() const { return parts_; }

  // The number shown (0 for an empty or unreadable text).
  double AsFloat() const;
  // Shows the value, rounded to the picture's decimals and kept in the range.
  void setAsFloat(double value);
  // AsFloat rounded half away from zero to a whole number.
  int64_t AsInteger() const;
  void setAsInteger(int64_t value) { setAsFloat(static_cast<double>(value)); }

  // Bounds of the value; without a range any value the picture holds is
  // taken (negative ones too).
  void setRange(double low, double high);
  void clearRange();
  bool HasRange() const { return hasRange_; }
  double RangeLo() const { return low_; }
  double RangeHi() const { return high_; }

  double Step() const { return step_; }
  void setStep(double step) { step_ = step; }
  bool Spinner() const { return buttonSymbols() != QAbstractSpinBox::NoButtons; }
  void setSpinner(bool shown);

  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void stepBy(int steps) override;

 signals:
  void ValueChanged(double value);

 protected:
  StepEnabled stepEnabled() const override;

 private:
  double Bounded(double value) const;
  bool AllowsNegative() const { return !hasRange_ || low_ < 0; }

  QString picture_;
  TNumberPicture parts_;
  bool hasRange_ = false;
  double low_ = 0;
  double high_ = 0;
  double step_ = 1;
};

}  // namespace zqt
