// The main window's settings: every input and choice kept between runs in
// the settings file (k8t.ini), read and written by one routine so that load
// and save share keys, defaults and order, and the "Date Format" menu, which
// writes its own key at once. Inputs go through the window's input values,
// the other parts' choices through the window's stored record; the parts
// show what was read in their SettingsLoaded and put back what the user
// changed in their SettingsSaving.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <utility>

class QAction;
class QActionGroup;
class QMenu;

namespace zqt {

class TFZopal;

// A recent-files entry of a settings file written before the files moved to
// the shared data folder: the old program folder text, found without regard
// to case, becomes the data folder text. The rest keeps its case.
std::string ConvertOldMruEntry(const std::string& entry);

// At most this many recent rate files are taken from the settings file.
inline constexpr int kMaxMruEntries = 8;

class TMainSettings : public QObject {
  Q_OBJECT

 public:
  explicit TMainSettings(TFZopal& window);
  ~TMainSettings() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

  // Reads (load) or writes (save) every setting of the window; the skin only
  // with `withSkin`. A missing file or key gives the first-run value. A save
  // that does not reach the file is told on stderr and answers false; it never
  // throws, so that closing the window goes on. A load answers true.
  bool RWSettings(bool load, bool withSkin);

  // The section of the window's settings: the product's short name followed
  // by the country code of the international settings ("Zopal61").
  std::string SettingsSection() const;

  // The "Date Format" submenu (Automatic, mm/dd/yyyy, dd/mm/yyyy, yyyy/mm/dd),
  // appended to the Format menu of the reports part when it has one.
  QMenu* DateFormatMenu() const { return dateFormatMenu_; }
  // A click on one of its items: the program's date format becomes the
  // item's caption, written to the settings file at once, and every date
  // field of the window shows it.
  void SetDateFormatFromMenuClick(QAction* item);

  // Applies a skin file to the whole program; false (current skin kept) when
  // it cannot. The skins module's LoadSkin unless replaced (tests).
  using SkinLoader = std::function<bool(const std::string& path)>;
  void SetSkinLoader(SkinLoader loader) { skinLoader_ = std::move(loader); }

 private:
  void BuildDateFormatMenu();
  // The Format menu of the reports part may come after this part is made.
  void AttachDateFormatMenu();
  void CheckDateFormatItem(const std::string& format);
  void RefreshDateFields();

  TFZopal& window_;
  QMenu* dateFormatMenu_ = nullptr;
  QActionGroup* dateFormatGroup_ = nullptr;
  SkinLoader skinLoader_;
};

}  // namespace zqt
