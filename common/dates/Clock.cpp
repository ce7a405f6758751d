#include "common/dates/Clock.h"

#include <ctime>
#include <utility>

#include "common/dates/Dates.h"

namespace zqt {
namespace {

std::shared_ptr<const Clock>& Installed() {
  static std::shared_ptr<const Clock> clock;
  return clock;
}

}  // namespace

double SystemClock::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return SafeEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::shared_ptr<const Clock> SetClock(std::shared_ptr<const Clock> clock) {
  return std::exchange(Installed(), std::move(clock));
}

const Clock& CurrentClock() {
  static const SystemClock system;
  const auto& clock = Installed();
  return clock ? *clock : system;
}

}  // namespace zqt
