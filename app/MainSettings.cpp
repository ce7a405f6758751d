#include "app/MainSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <vector>

#include "app/FZopal.h"
#include "app/MainHelp.h"
#include "app/MainReports.h"
#include "app/ProductTexts.h"
#include "app/RateMenus.h"
#include "app/globals/AppGlobals.h"
#include "calc/Repay.h"
#include "common/dates/Clock.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/files/IniHelpers.h"
#include "common/files/PathMacros.h"
#include "common/text/MyStringList.h"
#include "common/text/Strings.h"
#include "common/ui/DateField.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "common/ui/datamodules/WidgetComponents.h"
#include "platform/IniFile.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

constexpr const char* kDefaultSkin = "ZopalLite_V4.skn";
constexpr const char* kDefaultReportTitle = "Interest Calculation";
constexpr const char* kMruSection = "MRU";
constexpr const char* kProductsSection = "Products";

// The Date Format items, in menu order; the first one stands for the system's
// own short date format.
constexpr const char* kAutomaticDateFormat = "Automatic";
constexpr const char* kDateFormatItems[] = {kAutomaticDateFormat, "mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd"};
// The order in which a stored format is matched against the items.
constexpr const char* kDateFormatMatchOrder[] = {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"};

// Where the program lived before it kept its files in the shared data folder.
constexpr const char* kOldProgramFolder = ":\\Program Files\\Brenmor\\Vuk\\";
constexpr const char* kSharedDataFolder =
    ":\\DOCUMENTS AND SETTINGS\\ALL USERS\\APPLICATION DATA\\BRENMOR\\VUK\\";

// Stored dates before this day are no dates worth restoring.
double EarliestRestoredDate() { return SafeEncodeDate(1975, 1, 1); }
constexpr double kDaysBeforeToday = 100;

// A file name stored with or without its folder, either separator.
std::string FileNameOnly(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A list choice: a stored value that is no item of the list reads as the default.
bool RWChoice(IniFile& ini, const std::string& section, const char* key, bool reading,
              std::uint8_t defaultValue, std::uint8_t& value, const QComboBox* list) {
  const int count = list ? list->count() : 0;
  if (!reading || count <= 0) return IniRWByte(ini, section, key, reading, defaultValue, value);
  return IniRWByteInRange(ini, section, key, true, defaultValue, value, 0,
                          static_cast<std::uint8_t>(std::min(count - 1, 255)));
}

void LogStoreError(const std::string& what, const std::string& fileName, const std::string& error) {
  std::cerr << "Settings: " << what << " could not be written to " << fileName;
  if (!error.empty()) std::cerr << ": " << error;
  std::cerr << std::endl;
}

}  // namespace

std::string ConvertOldMruEntry(const std::string& entry) {
  std::string converted = entry;
  ReplaceAllNoCase(converted, kOldProgramFolder, kSharedDataFolder);
  return converted;
}

TMainSettings::TMainSettings(TFZopal& window)
    : QObject(&window), window_(window), skinLoader_([](const std::string& path) {
        return LocCtrls() != nullptr && LocCtrls()->LoadSkin(path);
      }) {
  BuildDateFormatMenu();
}

TMainSettings::~TMainSettings() = default;

void TMainSettings::SettingsLoaded() {
  AttachDateFormatMenu();
  CheckDateFormatItem(window_.Stored().DateFormat);
}

void TMainSettings::SettingsSaving() {}

std::string TMainSettings::SettingsSection() const {
  return ProductTexts().ShortName + std::to_string(IntlSettings().Country);
}

void TMainSettings::BuildDateFormatMenu() {
  dateFormatMenu_ = new QMenu(QStringLiteral("Date Format"), &window_);
  dateFormatMenu_->setObjectName(QStringLiteral("miDateFormat"));
  dateFormatGroup_ = new QActionGroup(dateFormatMenu_);
  // A click on the checked item clears it, as the menu always did.
  dateFormatGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const char* caption : kDateFormatItems) {
    QAction* item = dateFormatMenu_->addAction(QString::fromLatin1(caption));
    // The format is kept apart from the caption, which a desktop may give accelerators.
    item->setData(QString::fromLatin1(caption));
    item->setCheckable(true);
    item->setActionGroup(dateFormatGroup_);
  }
  dateFormatMenu_->actions().front()->setChecked(true);
  connect(dateFormatGroup_, &QActionGroup::triggered, this,
          [this](QAction* item) { SetDateFormatFromMenuClick(item); });
  AttachDateFormatMenu();
}

void TMainSettings::AttachDateFormatMenu() {
  QMenu* format = window_.Reports().FormatMenu();
  if (format == nullptr || format->actions().contains(dateFormatMenu_->menuAction())) return;
  format->addMenu(dateFormatMenu_);
}

void TMainSettings::CheckDateFormatItem(const std::string& format) {
  QString caption = QString::fromLatin1(kAutomaticDateFormat);
  for (const char* candidate : kDateFormatMatchOrder)
    if (format == candidate) {
      caption = QString::fromLatin1(candidate);
      break;
    }
  for (QAction* item : dateFormatMenu_->actions()) item->setChecked(item->data().toString() == caption);
}

void TMainSettings::RefreshDateFields() {
  for (TDateField* field : window_.findChildren<TDateField*>()) {
    const QSignalBlocker block(field);
    field->RefreshFormat();
  }
}

void TMainSettings::SetDateFormatFromMenuClick(QAction* item) {
  if (item == nullptr) return;
  window_.Inputs().HvInt();
  const std::string format = item->data().toString().toStdString();
  ApplyDateFormat(format);
  window_.Stored().DateFormat = format;
  IniFile ini(AppGlobals().SettingsIni);
  if (!ini.WriteString(SettingsSection(), "dfmt", format))
    LogStoreError("the date format", ini.fileName(), ini.errorString());
  // The shared module's styling gives every date control the new format; the
  // window's own date fields take it up also when that module is not there.
  if (Dmc() != nullptr) ApplyFormDefaultsEx(&window_, kFormDefaultsReapply, Dmc()->StylingCallback());
  RefreshDateFields();
  QCoreApplication::processEvents();
}

bool TMainSettings::RWSettings(bool load, bool withSkin) {
  const std::string fileName = AppGlobals().SettingsIni;
  const std::string section = SettingsSection();
  TZopalSettings& s = window_.Stored();
  Ui::FZopal& form = window_.Form();
  bool ok = true;

  if (!load) {
    window_.Reports().SettingsSaving();
    SettingsSaving();
    window_.RateMenus().SettingsSaving();
    window_.HelpMenu().SettingsSaving();
  }

  try {
    IniFile ini(fileName);
    // A save replaces the file once, so a failure leaves the old one whole.
    if (!load) ini.beginUpdate();

    if (withSkin) {
      ok = IniRWString(ini, section, "Skin", load, kDefaultSkin, s.Skin) && ok;
      if (load) {
        s.Skin = FileNameOnly(s.Skin);
        const std::filesystem::path skin = std::filesystem::path(AppGlobals().Folders.Skn) / s.Skin;
        std::error_code error;
        if (!s.Skin.empty() && std::filesystem::is_regular_file(skin, error) && skinLoader_)
          skinLoader_(skin.string());
      }
    }

    std::string xcalc = load ? std::string() : ExtraCalcStateToHex(s.XCalc);
    ok = IniRWString(ini, section, "xcalc", load, "", xcalc) && ok;
    if (load) {
      try {
        if (xcalc.empty() || !ExtraCalcStateFromHex(xcalc, s.XCalc)) InitExtraCalcState(s.XCalc);
      } catch (const std::exception&) {
        InitExtraCalcState(s.XCalc);
      }
    }

    ok = IniRWBool(ini, section, "Restore", load, true, s.Restore) && ok;
    ok = IniRWBool(ini, section, "Abbreviate", load, false, s.Abbreviate) && ok;
    ok =
        IniRWString(ini, kProductsSection, "Other Than " + ProductTexts().ShortName, load, "", s.OtherThan) &&
        ok;
    ok = IniRWString(ini, section, "ReportTitle", load, kDefaultReportTitle, s.ReportTitle) && ok;
    if (load && s.ReportTitle.empty()) s.ReportTitle = kDefaultReportTitle;
    ok = IniRWString(ini, section, "DefaultIntFile", load, "", s.DefaultIntFile) && ok;
    ok = IniRWBool(ini, section, "Shade", load, true, s.Shade) && ok;
    ok = IniRWInt(ini, section, "ShadePercent", load, 15, s.ShadePercent) && ok;
    ok = IniRWBool(ini, section, "ShowTips", load, true, s.ShowTips) && ok;
    ok = IniRWInt(ini, section, "LastTip", load, 0, s.LastTip) && ok;

    if (load) {
      IniRWString(ini, section, "dfmt", true, ShortDateFormat(), s.DateFormat);
      CheckDateFormatItem(s.DateFormat);
      ApplyDateFormat(s.DateFormat);
      RefreshDateFields();
    }

    if (!load || s.Restore) ok = RWRepaySettings(ini, section, window_.Inputs().IntInput(), load) && ok;

    TZopalControls c = window_.InputValues();
    if (load) {
      const double today = Today();
      IniRWFloat(ini, section, "Rate", true, 10, c.Rate);
      double principal = 0;
      IniRWFloat(ini, section, "Principal", true, 0, principal);
      c.Principal = s.Restore ? principal : 0;
      IniRWString(ini, section, "IntFilename", true, "", s.IntFilename);
      double from = today;
      double to = today;
      IniRWDate(ini, section, "From", true, today, from);
      IniRWDate(ini, section, "To", true, today, to);
      if (!s.Restore) {
        from = today;
        to = today;
      }
      if (from < EarliestRestoredDate()) from = today - kDaysBeforeToday;
      if (to < EarliestRestoredDate()) to = today;
      c.FirstDay = from;
      c.LastDay = to;
      window_.SetInputValues(c);
      window_.Inputs().SwapReversedDates(false);
      c = window_.InputValues();

      RWChoice(ini, section, "DPY", true, 1, c.DPY, form._iDPY);
      RWChoice(ini, section, "Compound", true, 0, c.Compound, form._iCompound);
      RWChoice(ini, section, "IntStyle", true, 0, c.IntStyle, form._iIntStyle);
      int page = 0;
      IniRWInt(ini, section, "PageState", true, 0, page);
      if (page >= 0 && page < form.pc1->count()) {
        const QSignalBlocker block(form.pc1);
        form.pc1->setCurrentIndex(page);
      }
      IniRWInt(ini, section, "IntDays", true, 1, c.IntUnits);
      c.IntUnits = std::max(c.IntUnits, std::int32_t{1});
      IniRWInt(ini, section, "SpeedTop", true, 1, s.SpeedTop);
      IniRWInt(ini, section, "ComDays", true, 1, c.ComUnits);
      c.ComUnits = std::max(c.ComUnits, std::int32_t{1});
      RWChoice(ini, section, "IntFreq", true, 1, c.IntFreq, form._iIntFreq);
      RWChoice(ini, section, "ComFreq", true, 0, c.ComFreq, form._iComFreq);
      IniRWBool(ini, section, "FirstDay", true, false, c.FirstDayIncluded);
      IniRWBool(ini, section, "Lastday", true, false, c.LastDayIncluded);
      window_.SetInputValues(c);
      IniRWInt(ini, section, "Report", true, 0, s.Report);

      // The recent files, first stored first.
      StringList stored;
      IniReadNumbered(stored, kMruSection, fileName);
      std::vector<int> order(static_cast<std::size_t>(stored.Count()));
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(),
                       [&stored](int a, int b) { return stored.Object(a) < stored.Object(b); });
      IniRWBool(ini, section, "MRUV6Converted", true, false, s.MruV6Converted);
      s.Mru.clear();
      for (int index : order) {
        if (static_cast<int>(s.Mru.size()) >= kMaxMruEntries) break;
        std::string entry = stored[index];
        if (!s.MruV6Converted) entry = ConvertOldMruEntry(entry);
        s.Mru.push_back(ExpandPathMacros(entry));
      }
      if (!s.MruV6Converted) {
        s.MruV6Converted = true;
        // Without a settings file (a window made without the globals) nothing is kept.
        if (!fileName.empty() && !IniRWBool(ini, section, "MRUV6Converted", false, false, s.MruV6Converted))
          LogStoreError("MRUV6Converted", fileName, ini.errorString());
      }
    } else {
      ok = IniRWInt(ini, section, "SpeedTop", false, 1, s.SpeedTop) && ok;
      if (!std::isfinite(c.Rate)) {
        c.Rate = 0;
        window_.SetInputValues(c);
      }
      ok = IniRWFloat(ini, section, "Rate", false, 10, c.Rate) && ok;
      ok = IniRWFloat(ini, section, "Principal", false, 0, c.Principal) && ok;
      ok = IniRWDate(ini, section, "From", false, 0, c.FirstDay) && ok;
      ok = IniRWDate(ini, section, "To", false, 0, c.LastDay) && ok;
      ok = IniRWByte(ini, section, "Compound", false, 0, c.Compound) && ok;
      ok = IniRWByte(ini, section, "DPY", false, 1, c.DPY) && ok;
      ok = IniRWByte(ini, section, "IntStyle", false, 0, c.IntStyle) && ok;
      ok = IniRWByte(ini, section, "IntFreq", false, 1, c.IntFreq) && ok;
      ok = IniRWByte(ini, section, "ComFreq", false, 0, c.ComFreq) && ok;
      int page = form.pc1->currentIndex();
      ok = IniRWInt(ini, section, "PageState", false, 0, page) && ok;
      ok = IniRWBool(ini, section, "FirstDay", false, false, c.FirstDayIncluded) && ok;
      ok = IniRWBool(ini, section, "Lastday", false, false, c.LastDayIncluded) && ok;
      ok = IniRWInt(ini, section, "IntDays", false, 1, c.IntUnits) && ok;
      ok = IniRWInt(ini, section, "ComDays", false, 1, c.ComUnits) && ok;
      ok = IniRWInt(ini, section, "Report", false, 0, s.Report) && ok;
      std::string rateFile = ExpandPathMacros(s.IntFilename);
      ok = IniRWString(ini, section, "IntFilename", false, "", rateFile) && ok;
      ok = ini.endUpdate() && ok;
      if (!ok) LogStoreError("the window's settings", fileName, ini.errorString());

      StringList mru;
      for (const std::string& entry : s.Mru) mru.Add(entry);
      if (!IniWriteStrings(mru, kMruSection, fileName)) {
        LogStoreError("the recent files", fileName, "");
        ok = false;
      }
    }
  } catch (const std::exception& e) {
    if (load) {
      std::cerr << "Settings: " << fileName << " could not be read: " << e.what() << std::endl;
    } else {
      LogStoreError("the settings", fileName, e.what());
      return false;
    }
  }

  if (load) {
    window_.Inputs().HvInt();
    window_.Reports().SettingsLoaded();
    SettingsLoaded();
    window_.RateMenus().SettingsLoaded();
    window_.HelpMenu().SettingsLoaded();
    return true;
  }
  return ok;
}

}  // namespace zqt
