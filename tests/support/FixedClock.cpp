#include "support/FixedClock.h"

#include <memory>

namespace zqt::test {

void SetToday(double day) { SetClock(std::make_shared<FixedClock>(day)); }

}  // namespace zqt::test
