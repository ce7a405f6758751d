#include "app/splash/Splash.h"

#include "app/splash/SplashWindow.h"
#include "app/store/SysEdRun.h"

namespace zqt {

namespace {

void InstallSplashFactory(TSysEdRun& store) {
  store.SetSplashFactory([](TSysEdRun& owner) -> std::unique_ptr<TStoreSplash> {
    TadobesplashData10 data = owner.RememberedSplashData().value_or(owner.SplashData());
    data.Mode = 0;
    return std::make_unique<Tadobesplash10>(std::move(data));
  });
}

}  // namespace

void ShowSplashStatus(const std::string& status) {
  TSysEdRun* store = SysEdRun();
  if (store == nullptr) return;
  InstallSplashFactory(*store);
  if (TStoreSplash* splash = store->Splash()) splash->ShowProgress(status);
}

void FreeSplash() {
  if (TSysEdRun* store = SysEdRun()) store->FreeSplash();
}

bool SplashExists() {
  const TSysEdRun* store = SysEdRun();
  return store != nullptr && store->SplashExists();
}

}  // namespace zqt
