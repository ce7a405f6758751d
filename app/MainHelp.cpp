#include "app/MainHelp.h"

#include "app/FZopal.h"

namespace zqt {

THelpMenu::THelpMenu(TFZopal& window) : QObject(&window), window_(window) {}

THelpMenu::~THelpMenu() = default;

void THelpMenu::SettingsLoaded() {}

void THelpMenu::SettingsSaving() {}

}  // namespace zqt
