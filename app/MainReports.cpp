#include "app/MainReports.h"

#include "app/FZopal.h"

namespace zqt {

TMainReports::TMainReports(TFZopal& window) : QObject(&window), window_(window) {}

TMainReports::~TMainReports() = default;

void TMainReports::SettingsLoaded() {}

void TMainReports::SettingsSaving() {}

}  // namespace zqt
