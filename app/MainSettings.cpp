#include "app/MainSettings.h"

#include "app/FZopal.h"

namespace zqt {

TMainSettings::TMainSettings(TFZopal& window) : QObject(&window), window_(window) {}

TMainSettings::~TMainSettings() = default;

void TMainSettings::SettingsLoaded() {}

void TMainSettings::SettingsSaving() {}

}  // namespace zqt
