#include "app/rates/RatesTime.h"

#include <chrono>
#include <utility>

namespace zqt {
namespace {

std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}

}  // namespace

double NowSeconds() {
  if (Source()) return Source()();
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

void SetNowSecondsSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace zqt
