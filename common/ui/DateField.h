// A date entry field that can be empty. It shows a date in the program's
// date display format ("dd/mm/yyyy" or the user's choice) under the date
// entry mask, and an empty field stands for "no date", the day number 0, as
// the settings and records of the program keep it. A button beside the text
// opens a calendar to pick the date from.
#pragma once

#include <QLineEdit>
#include <string>

class QCalendarWidget;

namespace zqt {

class TDateField : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double Date READ Date WRITE setDate NOTIFY DateChanged USER true)

 public:
  explicit TDateField(QWidget* parent = nullptr);

  // The day number shown; 0 when the field is empty or holds no real date.
  double Date() const;
  // 0 empties the field; so does a date that cannot be shown. The time of day
  // is dropped.
  void setDate(double date);
  // True when no digit has been entered.
  bool IsEmpty() const;
  // True when the field is empty or holds a real date (every place of the
  // entry mask that needs a digit has one).
  bool HasValidDate() const;

  // Takes up the program's current date format again (after the user chose
  // another), keeping the date.
  void RefreshFormat();

  // Opens the calendar (at the shown date, else today).
  void ShowCalendar();
  QCalendarWidget* Calendar() const { return calendar_; }

 signals:
  // The date changed: set by code, picked, or typed to a real date or empty.
  void DateChanged(double date);

 private:
  bool ParseShown(double& date) const;

  std::string format_;  // the date format the field shows its date in
  QCalendarWidget* calendar_ = nullptr;
  double lastReported_ = 0;
};

}  // namespace zqt
