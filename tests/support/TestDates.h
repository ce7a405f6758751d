// Dates for test tables, worked out with std::chrono instead of the program's
// own date routines, so a fault in those cannot hide in the expected values.
#pragma once

#include <chrono>

namespace zqt::test {

// The day number of a civil date (days since 1899-12-30).
inline double D(int y, int m, int d) {
  using namespace std::chrono;
  const sys_days base = year{1899} / December / 30;
  const sys_days date = year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)};
  return static_cast<double>((date - base).count());
}

}  // namespace zqt::test
