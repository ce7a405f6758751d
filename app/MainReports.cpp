#include "app/MainReports.h"

#include "app/FZopal.h"

namespace zqt {

TMainReports::TMainReports(TFZopal& window) : QObject(&window), window_(window) {}

TMainReports::~TMainReports() = default;

void TMainReports::SettingsLoaded() {}

void TMainReports::SettingsSaving() {}

void TMainReports::SetFonts(TRp* fonts) { fonts_ = fonts; }

void TMainReports::Print(QObject*) {}

void TMainReports::dispatchPrintChoice(QObject*) {}

void TMainReports::SetDefaultDestination(int) {}

}  // namespace zqt
