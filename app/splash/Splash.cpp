#include "app/splash/Splash.h"

#include "app/store/SysEdRun.h"

namespace zqt {

void ShowSplashStatus(const std::string& status) {
  if (auto* store = SysEdRun()) {
    if (auto* splash = store->Splash()) splash->ShowProgress(status);
  }
}
void FreeSplash() {
  if (auto* store = SysEdRun()) store->FreeSplash();
}
bool SplashExists() {
  auto* store = SysEdRun();
  return store && store->SplashExists();
}

}  // namespace zqt
