#include "app/RateMenus.h"

#include "app/FZopal.h"

namespace zqt {

TRateMenus::TRateMenus(TFZopal& window) : QObject(&window), window_(window) {}

TRateMenus::~TRateMenus() = default;

void TRateMenus::SettingsLoaded() {}

void TRateMenus::SettingsSaving() {}

}  // namespace zqt
