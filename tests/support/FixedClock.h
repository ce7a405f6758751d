// A clock that stands still: tests whose figures depend on "today" install one
// on the day they need. The test environment puts the system clock back before
// every test, so a test never sees another test's day.
#pragma once

#include "common/dates/Clock.h"

namespace zqt::test {

class FixedClock : public Clock {
 public:
  explicit FixedClock(double day) : day_(day) {}
  double Today() const override { return day_; }

 private:
  double day_;
};

// Installs a FixedClock on `day` for the running test.
void SetToday(double day);

}  // namespace zqt::test
