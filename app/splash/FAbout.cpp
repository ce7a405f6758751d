#include "app/splash/FAbout.h"

#include "app/splash/SplashWindow.h"
#include "app/store/SysEdRun.h"

namespace zqt {

void ShowAboutBox(QWidget* parent) {
  TSysEdRun* store = SysEdRun();
  if (store == nullptr || !store->RememberedSplashData()) return;
  TadobesplashData10 data = *store->RememberedSplashData();
  data.Mode = 2;
  Tadobesplash10 about(std::move(data), parent);
  about.ShowModalBox();
  about.FreeForm();
}

}  // namespace zqt
