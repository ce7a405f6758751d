#include "common/ui/DateField.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include "common/dates/DateFormat.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/adapters/QtDateFormat.h"

namespace zqt {
namespace {

// The entry mask fits formats that show day and month at two digits and a
// four-digit year, each part two characters from the next.
bool FitsEntryMask(const std::string& format) {
  const std::string sample = FormatDateText(format, 36525, "/");  // 31/12/1999
  return sample.size() == 10 && sample[2] == '/' && sample[5] == '/';
}

// The calendar button's arrow, drawn once by the style for every date field.
// The style's standard arrow icon would cost an icon theme search and image
// decoding, more than the rest of a form together; the drawn arrow is the one
// the style puts on its own drop-down buttons. It goes with the application.
const QIcon& CalendarIcon(const QWidget& field) {
  static QIcon* icon = nullptr;
  if (icon == nullptr) {
    const QStyle* style = field.style();
    const int side = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &field);
    const qreal ratio = field.devicePixelRatioF();
    QPixmap arrow(QSize(side, side) * ratio);
    arrow.setDevicePixelRatio(ratio);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    QStyleOption option;
    option.initFrom(&field);
    option.rect = QRect(0, 0, side, side);
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &field);
    painter.end();
    icon = new QIcon(arrow);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
      delete icon;
      icon = nullptr;
    });
  }
  return *icon;
}

QDate ToQDate(double date) {
  int y = 0, m = 0, d = 0;
  SafeDecodeDate(date, y, m, d);
  return QDate(y, m, d);
}

}  // namespace

TDateField::TDateField(QWidget* parent) : QLineEdit(parent) {
  QAction* pick = addAction(CalendarIcon(*this), QLineEdit::TrailingPosition);
  pick->setToolTip(tr("Calendar"));
  connect(pick, &QAction::triggered, this, &TDateField::ShowCalendar);
  connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
    double date = 0;
    if (IsEmpty() || ParseShown(date)) {
      const double now = IsEmpty() ? 0 : date;
      if (now != lastReported_) {
        lastReported_ = now;
        emit DateChanged(now);
      }
    }
  });
  RefreshFormat();
}

bool TDateField::ParseShown(double& date) const {
  if (!hasAcceptableInput()) return false;
  // Any of the usual separators stands for the locale's one.
  const std::string& separator = IntlSettings().DateSeparator;
  std::string text;
  for (char c : this->text().toStdString()) {
    if (c == '.' || c == '-' || c == '/') {
      text += separator.empty() ? std::string("/") : separator;
    } else {
      text += c;
    }
  }
  return ParseDateText(format_, text, separator, Today(), date) && date != 0;
}

double TDateField::Date() const {
  double date = 0;
  if (IsEmpty() || !ParseShown(date)) return 0;
  return date;
}

void TDateField::setDate(double date) {
  const double day = static_cast<double>(DateToInt(date));
  std::string text;
  if (day != 0) text = FormatDateText(format_, day, IntlSettings().DateSeparator);
  if (text.empty()) {
    clear();
  } else {
    setText(QString::fromStdString(text));
  }
  const double now = Date();
  if (now != lastReported_) {
    lastReported_ = now;
    emit DateChanged(now);
  }
}

bool TDateField::IsEmpty() const {
  for (QChar c : text()) {
    if (c.isDigit()) return false;
  }
  return true;
}

bool TDateField::HasValidDate() const {
  double date = 0;
  return IsEmpty() || ParseShown(date);
}

void TDateField::RefreshFormat() {
  const double date = format_.empty() ? 0 : Date();
  format_ = DisplayDateFormat();
  setInputMask(FitsEntryMask(format_) ? ToQtInputMask(intl::DateEditMask) : QString());
  setDate(date);
}

void TDateField::ShowCalendar() {
  if (calendar_ == nullptr) {
    calendar_ = new QCalendarWidget(this);
    calendar_->setWindowFlags(Qt::Popup);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate picked) {
      setDate(SafeEncodeDate(picked.year(), picked.month(), picked.day()));
      calendar_->hide();
      emit editingFinished();
    });
  }
  const double shown = Date();
  calendar_->setSelectedDate(ToQDate(shown != 0 ? shown : Today()));
  calendar_->move(mapToGlobal(QPoint(0, height())));
  calendar_->show();
}

}  // namespace zqt
