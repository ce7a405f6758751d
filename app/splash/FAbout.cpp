#include "app/splash/FAbout.h"

namespace zqt {

void ShowAboutBox(QWidget*) {}

}  // namespace zqt
