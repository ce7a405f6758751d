#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "common/dates/Clock.h"
#include "common/dates/Dates.h"
#include "support/FixedClock.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::D;
using test::FixedClock;

double LocalDateNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return D(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

TEST(ClockTest, SystemClockGivesTheLocalDate) {
  const double before = LocalDateNow();
  const double today = SystemClock().Today();
  const double after = LocalDateNow();
  // The day may turn between the readings.
  EXPECT_TRUE(today == before || today == after) << today;
}

TEST(ClockTest, SystemClockAnswersUntilAnotherIsInstalled) {
  EXPECT_NE(dynamic_cast<const SystemClock*>(&CurrentClock()), nullptr);
  const double before = LocalDateNow();
  const double today = Today();
  EXPECT_TRUE(today == before || today == LocalDateNow()) << today;
}

TEST(ClockTest, InstallingReturnsTheReplacedClock) {
  auto first = std::make_shared<FixedClock>(D(2024, 2, 29));
  auto second = std::make_shared<FixedClock>(D(2030, 1, 1));
  EXPECT_EQ(SetClock(first), nullptr);
  EXPECT_EQ(Today(), D(2024, 2, 29));
  EXPECT_EQ(SetClock(second), first);
  EXPECT_EQ(Today(), D(2030, 1, 1));
  EXPECT_EQ(SetClock(nullptr), second);
  EXPECT_NE(dynamic_cast<const SystemClock*>(&CurrentClock()), nullptr);
}

}  // namespace
}  // namespace zqt
