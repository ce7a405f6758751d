// The clock: where the program learns what day it is. Every routine that needs
// "today" asks the installed clock through Today() (Dates.h), so the program
// runs on the system's calendar while a test installs a clock that stands
// still on the day its figures need. Without an installed clock the system
// clock answers.
#pragma once

#include <memory>

namespace zqt {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date as a day number (Dates.h); a time of day in the fraction is
  // allowed, Today() drops it.
  virtual double Today() const = 0;
};

// The local calendar date of the machine.
class SystemClock : public Clock {
 public:
  double Today() const override;
};

// Installs `clock` and returns the one it replaces; an empty pointer goes back
// to the system clock.
std::shared_ptr<const Clock> SetClock(std::shared_ptr<const Clock> clock);
// The installed clock.
const Clock& CurrentClock();

}  // namespace zqt
