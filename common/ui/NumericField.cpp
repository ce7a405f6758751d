#include "common/ui/NumericField.h"

#include <QLineEdit>
#include <charconv>
#include <cmath>

#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"

namespace zqt {
namespace {

bool IsDigitPlace(char c) { return c == '#' || c == '9' || c == '0' || c == 'i'; }

std::string WithCurrencySymbol(std::string_view literal) {
  std::string s;
  for (char c : literal) {
    if (c == '$') {
      s += IntlSettings().CurrencySymbol;
    } else {
      s += c;
    }
  }
  return s;
}

void EraseAll(std::string& s, std::string_view what) {
  if (what.empty()) return;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

// The text reduced to "-", digits and one "." (the decimal separator mapped);
// false when anything else is left.
bool NumberCore(const TNumberPicture& picture, std::string_view text, std::string& core) {
  const TIntlSettings& intl = IntlSettings();
  std::string s(text);
  EraseAll(s, WithCurrencySymbol(picture.Prefix));
  EraseAll(s, WithCurrencySymbol(picture.Suffix));
  EraseAll(s, intl.CurrencySymbol);
  for (char c : picture.Prefix + picture.Suffix) {
    if (c != '$') EraseAll(s, std::string_view(&c, 1));
  }
  EraseAll(s, "\xC2\xA0");
  EraseAll(s, " ");
  const std::string& dec = intl.DecimalSeparator.empty() ? std::string(".") : intl.DecimalSeparator;
  if (!intl.ThousandSeparator.empty() && intl.ThousandSeparator != dec) EraseAll(s, intl.ThousandSeparator);
  core.clear();
  for (std::size_t i = 0; i < s.size();) {
    if (s.compare(i, dec.size(), dec) == 0) {
      core += '.';
      i += dec.size();
    } else if ((s[i] >= '0' && s[i] <= '9') || s[i] == '-') {
      core += s[i++];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

TNumberPicture ParseNumberPicture(std::string_view picture) {
  TNumberPicture p;
  std::size_t first = picture.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (IsDigitPlace(picture[i])) {
      if (first == picture.size()) first = i;
      last = i;
    }
  }
  if (first == picture.size()) {
    p.Prefix = std::string(picture);
    return p;
  }
  // Separators that lead the digits belong to the body as well.
  while (first > 0 && (picture[first - 1] == ',' || picture[first - 1] == '.')) --first;
  p.Prefix = std::string(picture.substr(0, first));
  p.Suffix = std::string(picture.substr(last + 1));
  bool afterPoint = false;
  for (std::size_t i = first; i <= last; ++i) {
    const char c = picture[i];
    if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      p.Grouped = true;
    } else if (IsDigitPlace(c)) {
      (afterPoint ? p.Decimals : p.IntegerDigits)++;
    }
  }
  return p;
}

std::string FormatNumberPictureText(const TNumberPicture& picture, double value) {
  if (!std::isfinite(value)) value = 0;
  std::string machine = FloatToGroupedText(picture.Decimals, value);
  bool negative = !machine.empty() && machine[0] == '-';
  if (negative) machine.erase(0, 1);
  if (machine.find_first_of("123456789") == std::string::npos) negative = false;  // no "-0.00"
  const TIntlSettings& intl = IntlSettings();
  std::string number;
  for (char c : machine) {
    if (c == ',') {
      if (picture.Grouped) number += intl.ThousandSeparator;
    } else if (c == '.') {
      number += intl.DecimalSeparator.empty() ? std::string(".") : intl.DecimalSeparator;
    } else {
      number += c;
    }
  }
  return (negative ? "-" : "") + WithCurrencySymbol(picture.Prefix) + number +
         WithCurrencySymbol(picture.Suffix);
}

bool ParseNumberPictureText(const TNumberPicture& picture, std::string_view text, double& value) {
  std::string core;
  if (!NumberCore(picture, text, core)) return false;
  if (core.empty()) {
    value = 0;
    return true;
  }
  double v = 0;
  const auto [p, ec] = std::from_chars(core.data(), core.data() + core.size(), v);
  if (ec != std::errc() || p != core.data() + core.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

TNumericField::TNumericField(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { emit ValueChanged(AsFloat()); });
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { setAsFloat(AsFloat()); });
  setAsFloat(0);
}

void TNumericField::setPicture(const QString& picture) {
  const double value = AsFloat();
  picture_ = picture;
  parts_ = ParseNumberPicture(picture.toStdString());
  setAsFloat(value);
}

double TNumericField::AsFloat() const {
  double v = 0;
  if (!ParseNumberPictureText(parts_, lineEdit()->text().toStdString(), v)) return 0;
  return v;
}

void TNumericField::setAsFloat(double value) {
  const double before = AsFloat();
  const double shown = RoundToPlaces(Bounded(value), parts_.Decimals);
  lineEdit()->setText(QString::fromStdString(FormatNumberPictureText(parts_, shown)));
  if (AsFloat() != before) emit ValueChanged(AsFloat());
}

int64_t TNumericField::AsInteger() const {
  const double r = RoundToPlaces(AsFloat(), 0);
  if (!(r > -9.2e18 && r < 9.2e18)) return 0;
  return static_cast<int64_t>(r);
}

void TNumericField::setRange(double low, double high) {
  if (high < low) std::swap(low, high);
  hasRange_ = true;
  low_ = low;
  high_ = high;
  setAsFloat(AsFloat());
}

void TNumericField::clearRange() { hasRange_ = false; }

void TNumericField::setSpinner(bool shown) {
  setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}

double TNumericField::Bounded(double value) const {
  if (!std::isfinite(value)) return hasRange_ ? low_ : 0;
  if (!hasRange_) return value;
  return std::min(std::max(value, low_), high_);
}

QValidator::State TNumericField::validate(QString& input, int& /*pos*/) const {
  std::string core;
  if (!NumberCore(parts_, input.toStdString(), core)) return QValidator::Invalid;
  const auto minus = core.find('-');
  if (minus != std::string::npos &&
      (minus != 0 || !AllowsNegative() || core.find('-', 1) != std::string::npos))
    return QValidator::Invalid;
  const auto point = core.find('.');
  if (point != std::string::npos && (parts_.Decimals == 0 || core.find('.', point + 1) != std::string::npos))
    return QValidator::Invalid;
  const std::string whole = core.substr(
      minus == 0 ? 1 : 0, point == std::string::npos ? std::string::npos : point - (minus == 0 ? 1 : 0));
  const std::string fraction = point == std::string::npos ? std::string() : core.substr(point + 1);
  if (parts_.IntegerDigits > 0 && static_cast<int>(whole.size()) > parts_.IntegerDigits) {
    // Leading zeros take no place.
    const auto significant = whole.find_first_not_of('0');
    if (significant != std::string::npos &&
        static_cast<int>(whole.size() - significant) > parts_.IntegerDigits)
      return QValidator::Invalid;
  }
  if (static_cast<int>(fraction.size()) > parts_.Decimals) return QValidator::Invalid;
  double v = 0;
  if (core.empty() || core == "-" || core == "." || core == "-." ||
      !ParseNumberPictureText(parts_, input.toStdString(), v))
    return QValidator::Intermediate;
  if (hasRange_ && (v < low_ || v > high_)) return QValidator::Intermediate;
  return QValidator::Acceptable;
}

void TNumericField::fixup(QString& input) const {
  double v = 0;
  if (!ParseNumberPictureText(parts_, input.toStdString(), v)) v = 0;
  input = QString::fromStdString(FormatNumberPictureText(parts_, RoundToPlaces(Bounded(v), parts_.Decimals)));
}

void TNumericField::stepBy(int steps) { setAsFloat(AsFloat() + steps * step_); }

QAbstractSpinBox::StepEnabled TNumericField::stepEnabled() const {
  if (!Spinner() || isReadOnly()) return StepNone;
  if (!hasRange_) return StepUpEnabled | StepDownEnabled;
  const double v = AsFloat();
  StepEnabled e = StepNone;
  if (v < high_) e |= StepUpEnabled;
  if (v > low_) e |= StepDownEnabled;
  return e;
}

}  // namespace zqt
