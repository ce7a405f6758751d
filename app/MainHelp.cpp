#include "app/MainHelp.h"

#include "app/FZopal.h"

namespace zqt {

THelpMenu::THelpMenu(TFZopal& window) : QObject(&window), window_(window) {}

THelpMenu::~THelpMenu() = default;

void THelpMenu::SettingsLoaded() {}

void THelpMenu::SettingsSaving() {}

void THelpMenu::OpenQuickStart() {}

void THelpMenu::EnableRunProfessional() {}

void THelpMenu::DelayedShowTips() {}

void THelpMenu::ShowTipsForm() {}

void THelpMenu::SelectSkin() {}

void THelpMenu::RunExtraTool(int) {}

void THelpMenu::Help() {}

void THelpMenu::WriteUserLog() {}

void THelpMenu::ClosePgm() {}

}  // namespace zqt
