/*
 * Tests how the main window reads its settings from an INI file and writes them back. Each test
 * points the global settings path at a test file. It may write file text first, builds a window
 * and calls RWSettings(true, …) to load or RWSettings(false, …) to save, then checks the window's
 * inputs and stored settings, or the keys in the file. The fixture pins today's date and the skins
 * folder, and puts the global paths back afterwards. Parameterized suites cover every key's round
 * trip, repaired stored dates and units, damaged calculator state, date order across format
 * changes and stored Date Format choices. Plain tests cover first run, recent files, skins, a save
 * that fails and the Date Format menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FZopal.h"
#include "app/MainSettings.h"
#include "app/ZopalInputs.h"
#include "app/ZopalSettings.h"
#include "app/globals/AppGlobals.h"
#include "calc/IntRecords.h"
#include "calc/RateFile.h"
#include "calc/Repay.h"
#include "calc/extracalc/ExtraCalcState.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/files/PathMacros.h"
#include "common/ui/DateField.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "platform/IniFile.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/FixedClock.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

// The pinned today. First-run dates, dates read under Restore=0 and the fallbacks for bad stored
// dates are all measured from it; for example a From that cannot be used becomes kToday - 100.
const double kToday = SafeEncodeDate(2024, 3, 15);
constexpr const char* kSection = "Zopal61";  // the product's short name and the Australian country code

// Compared as the stored record, so that every field counts.
bool SameState(const TExtraCalcState& a, const TExtraCalcState& b) {
  return ExtraCalcStateRecord(a) == ExtraCalcStateRecord(b);
}

// The state InitExtraCalcState gives. A first run and every damaged xcalc value must load as
// exactly this.
TExtraCalcState DefaultState() {
  TExtraCalcState state;
  InitExtraCalcState(state);
  return state;
}

// A whole settings file as the program would find it.
void WriteFile(const std::string& fileName, const std::string& text) {
  // trunc replaces the whole file, so no key from an earlier write in the same test can answer a
  // later read. binary keeps the "\n" line ends exactly as given.
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << text;
}

// Shared fixture for every test here, and the base of each parameterized suite below.
class MainSettingsTest : public ::testing::Test {
 protected:
  // The order matters: today and both global paths are set before the window is built, because
  // building the window already loads settings (see the save-order test). A window built first
  // would read the real settings file.
  void SetUp() override {
    test::SetToday(kToday);
    // Kept so that TearDown can put the process-wide paths back for the tests that follow.
    savedIni_ = AppGlobals().SettingsIni;
    savedSkins_ = AppGlobals().Folders.Skn;
    // The file need not exist. A load that finds no file gives the first-run values.
    iniName = (test::TestHome() / "k8t.ini").string();
    AppGlobals().SettingsIni = iniName;
    AppGlobals().Folders.Skn = (test::TestHome() / "skins").string();
    window = std::make_unique<TFZopal>();
  }
  // The window is destroyed first, while the globals still name the test file and skins folder.
  // Only then are the saved paths put back.
  void TearDown() override {
    window.reset();
    AppGlobals().SettingsIni = savedIni_;
    AppGlobals().Folders.Skn = savedSkins_;
  }

  // A window as the next start makes it, with the stored settings loaded.
  std::unique_ptr<TFZopal> Restart(bool withSkin = true) {
    auto next = std::make_unique<TFZopal>();
    EXPECT_TRUE(next->Settings().RWSettings(true, withSkin));
    return next;
  }

  // Gives "<missing>" when the key is absent, so a test can tell an absent key from an empty
  // value.
  std::string Stored(const char* key, const char* section = kSection) const {
    return IniFile(iniName).ReadString(section, key, "<missing>");
  }

  // Inputs that no first run has, so that a load that fails to set a value shows.
  static TZopalControls Scrambled() {
    TZopalControls c;
    c.Principal = 777;
    c.FirstDay = SafeEncodeDate(1999, 9, 9);
    c.LastDay = SafeEncodeDate(1999, 9, 19);
    c.IntStyle = 1;
    c.Rate = 3.5;
    c.DPY = 3;
    c.Compound = 2;
    c.FirstDayIncluded = true;
    c.LastDayIncluded = true;
    c.IntFreq = 4;
    c.IntUnits = 6;
    c.ComFreq = 3;
    c.ComUnits = 5;
    return c;
  }

  // Matches the caption exactly. A missing item records a failure but returns nullptr, so the test
  // keeps running and reports its other checks.
  static QAction* Item(TFZopal& w, const char* caption) {
    for (QAction* a : w.Settings().DateFormatMenu()->actions())
      if (a->text() == QString::fromLatin1(caption)) return a;
    ADD_FAILURE() << "no Date Format item " << caption;
    return nullptr;
  }
  // Chooses a Date Format item as a click on an unchecked item does.
  static void Choose(TFZopal& w, const char* caption) {
    // Triggers only an unchecked item, because triggering the checked item clears its check (shown
    // in the menu click test). Choosing the current format must not turn it off.
    QAction* item = Item(w, caption);
    if (item != nullptr && !item->isChecked()) item->trigger();
  }

  // Path of the test settings file. It is also written into AppGlobals().SettingsIni.
  std::string iniName;
  // Replaced or reset by tests that need a fresh start, such as the two-digit-year test.
  std::unique_ptr<TFZopal> window;

 private:
  // The global values from before SetUp, put back by TearDown.
  std::string savedIni_;
  std::string savedSkins_;
};

// ---- Every input and key, read and written back ----

struct RoundTripCase {
  // Printed and used as the test's name.
  const char* name;
  const char* section;  // nullptr: the window's section
  const char* key;
  const char* text;  // what the file holds for the value (none of them a first-run value)
  // Runs after the load and checks that the window shows the value given in text.
  std::function<void(TFZopal&)> expectRestored;
};

// gtest calls this to print a parameter in failure messages. A null section prints as kSection,
// which is the section the test uses.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name << " [" << (c.section ? c.section : kSection) << "] " << c.key << "=" << c.text;
}

// Reads the inputs, changes them and sets them back. Only the fields the lambda touches change;
// every other input keeps what the window showed.
void Edit(TFZopal& w, const std::function<void(TZopalControls&)>& change) {
  TZopalControls c = w.InputValues();
  change(c);
  w.SetInputValues(c);
}

// A function-local static, built once and returned by reference, so ValuesIn copies from a vector
// that stays alive. Each text is written exactly as a save writes it, because the test compares
// the saved text byte for byte. For example Principal's text has a thousands separator and ten
// decimals. OtherThan is the only key in a different section.
const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"Rate", nullptr, "Rate", "7.2500000000",
       [](TFZopal& w) { EXPECT_DOUBLE_EQ(w.InputValues().Rate, 7.25); }},
      {"Principal", nullptr, "Principal", "12,345.6700000000",
       [](TFZopal& w) { EXPECT_DOUBLE_EQ(w.InputValues().Principal, 12345.67); }},
      {"FirstDay", nullptr, "From", "03/02/2020",
       [](TFZopal& w) { EXPECT_EQ(w.InputValues().FirstDay, SafeEncodeDate(2020, 2, 3)); }},
      {"LastDay", nullptr, "To", "09/07/2025",
       [](TFZopal& w) { EXPECT_EQ(w.InputValues().LastDay, SafeEncodeDate(2025, 7, 9)); }},
      {"DaysPerYear", nullptr, "DPY", "3", [](TFZopal& w) { EXPECT_EQ(w.InputValues().DPY, 3); }},
      {"Compound", nullptr, "Compound", "2", [](TFZopal& w) { EXPECT_EQ(w.InputValues().Compound, 2); }},
      {"RateStyle", nullptr, "IntStyle", "1", [](TFZopal& w) { EXPECT_EQ(w.InputValues().IntStyle, 1); }},
      {"InterestFrequency", nullptr, "IntFreq", "3",
       [](TFZopal& w) { EXPECT_EQ(w.InputValues().IntFreq, 3); }},
      {"CompoundFrequency", nullptr, "ComFreq", "2",
       [](TFZopal& w) { EXPECT_EQ(w.InputValues().ComFreq, 2); }},
      {"InterestUnits", nullptr, "IntDays", "7", [](TFZopal& w) { EXPECT_EQ(w.InputValues().IntUnits, 7); }},
      {"CompoundUnits", nullptr, "ComDays", "9", [](TFZopal& w) { EXPECT_EQ(w.InputValues().ComUnits, 9); }},
      {"FirstDayIncluded", nullptr, "FirstDay", "1",
       [](TFZopal& w) { EXPECT_TRUE(w.InputValues().FirstDayIncluded); }},
      {"LastDayIncluded", nullptr, "Lastday", "1",
       [](TFZopal& w) { EXPECT_TRUE(w.InputValues().LastDayIncluded); }},
      {"PageState", nullptr, "PageState", "1",
       [](TFZopal& w) { EXPECT_EQ(w.Form().pc1->currentIndex(), kOtherPage); }},
      {"Skin", nullptr, "Skin", "Ocean.skn", [](TFZopal& w) { EXPECT_EQ(w.Stored().Skin, "Ocean.skn"); }},
      {"Restore", nullptr, "Restore", "0", [](TFZopal& w) { EXPECT_FALSE(w.Stored().Restore); }},
      {"Abbreviate", nullptr, "Abbreviate", "1", [](TFZopal& w) { EXPECT_TRUE(w.Stored().Abbreviate); }},
      {"OtherThan", "Products", "Other Than Zopal", "K8R",
       [](TFZopal& w) { EXPECT_EQ(w.Stored().OtherThan, "K8R"); }},
      {"ReportTitle", nullptr, "ReportTitle", "Loan to Smith",
       [](TFZopal& w) { EXPECT_EQ(w.Stored().ReportTitle, "Loan to Smith"); }},
      {"DefaultIntFile", nullptr, "DefaultIntFile", "/rates/NZ.ci2",
       [](TFZopal& w) { EXPECT_EQ(w.Stored().DefaultIntFile, "/rates/NZ.ci2"); }},
      {"Shade", nullptr, "Shade", "0", [](TFZopal& w) { EXPECT_FALSE(w.Stored().Shade); }},
      {"ShadePercent", nullptr, "ShadePercent", "35",
       [](TFZopal& w) { EXPECT_EQ(w.Stored().ShadePercent, 35); }},
      {"ShowTips", nullptr, "ShowTips", "0", [](TFZopal& w) { EXPECT_FALSE(w.Stored().ShowTips); }},
      {"LastTip", nullptr, "LastTip", "12", [](TFZopal& w) { EXPECT_EQ(w.Stored().LastTip, 12); }},
      {"SpeedTop", nullptr, "SpeedTop", "-1", [](TFZopal& w) { EXPECT_EQ(w.Stored().SpeedTop, -1); }},
      {"ReportDestination", nullptr, "Report", "3", [](TFZopal& w) { EXPECT_EQ(w.Stored().Report, 3); }},
      {"RepayEachAmount", nullptr, "REachRepayment", "250.5000000000",
       [](TFZopal& w) { EXPECT_DOUBLE_EQ(w.Inputs().IntInput().Repay.REachRepayment, 250.5); }},
      {"RepayStyle", nullptr, "RepayStyle", "2",
       [](TFZopal& w) { EXPECT_EQ(w.Inputs().IntInput().Repay.RepayStyle, rpFindEnd); }},
      {"RepayBy", nullptr, "RepayBy", "04/05/2026",
       [](TFZopal& w) { EXPECT_EQ(w.Inputs().IntInput().Repay.RepayBy, SafeEncodeDate(2026, 5, 4)); }},
      {"RepayUnits", nullptr, "RepUnits", "3",
       [](TFZopal& w) { EXPECT_EQ(w.Inputs().IntInput().Repay.RepUnits, 3); }},
  };
  return cases;
}

// Fixture plus one RoundTripCase per test instance.
class MainSettingsRoundTrip : public MainSettingsTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Each part of the window shows what was read and puts it back before a save,
// so a value read at start is what the window writes when it closes.
TEST_P(MainSettingsRoundTrip, IsReadIntoTheWindowAndWrittenBackUnderItsKey) {
  // One key per test, so a wrong key name or section makes that case fail on its own.
  const RoundTripCase& c = GetParam();
  const std::string section = c.section ? c.section : kSection;
  // The file holds only this one key. Every other key is absent and reads as its default.
  WriteFile(iniName, "[" + section + "]\n" + c.key + "=" + c.text + "\n");
  // Scrambled inputs make sure that a restored input value came from the file, not from what the
  // window already showed.
  window->SetInputValues(Scrambled());
  ASSERT_TRUE(window->Settings().RWSettings(true, true));
  // Checks the value after the load, before any save can overwrite what the window shows.
  c.expectRestored(*window);

  // Removing the file means the text checked below can only come from this save, not from the file
  // written at the start.
  std::filesystem::remove(iniName);
  // Skin is passed as true so that the Skin key is written too.
  ASSERT_TRUE(window->Settings().RWSettings(false, true));
  EXPECT_EQ(Stored(c.key, section.c_str()), c.text);
}

// Builds the suite from every round-trip case; test::TestNames supplies the instance names.
INSTANTIATE_TEST_SUITE_P(EveryKey, MainSettingsRoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         test::TestNames());

TEST_F(MainSettingsTest, SaveWritesWhatTheInputsShowAndTheNextStartShowsItAgain) {
  // Starts from Scrambled so that the included flags and the list choices also differ from first
  // run.
  TZopalControls shown = Scrambled();
  shown.Principal = 2500.5;
  shown.Rate = 6.125;
  shown.FirstDay = SafeEncodeDate(2021, 1, 2);
  shown.LastDay = SafeEncodeDate(2022, 12, 11);
  window->SetInputValues(shown);
  // The file holds nothing before this save, so every key read back below was written by it.
  ASSERT_TRUE(window->Settings().RWSettings(false, false));

  // Each date is written twice: as text in the short date format, and as year-month-day under the
  // same key with ".iso" added. Numbers get ten decimals, so 6.125 is written as "6.1250000000".
  const std::vector<std::pair<const char*, const char*>> expected = {{"Principal", "2,500.5000000000"},
                                                                     {"Rate", "6.1250000000"},
                                                                     {"From", "02/01/2021"},
                                                                     {"From.iso", "2021-01-02"},
                                                                     {"To", "11/12/2022"},
                                                                     {"To.iso", "2022-12-11"},
                                                                     {"IntStyle", "1"},
                                                                     {"DPY", "3"},
                                                                     {"Compound", "2"},
                                                                     {"IntFreq", "4"},
                                                                     {"IntDays", "6"},
                                                                     {"ComFreq", "3"},
                                                                     {"ComDays", "5"},
                                                                     {"FirstDay", "1"},
                                                                     {"Lastday", "1"}};
  for (const auto& [key, text] : expected) EXPECT_EQ(Stored(key), text) << key;

  // The first window goes before the restart, so the restarted window is the only one and reads
  // only what was saved.
  window.reset();
  auto next = Restart(false);
  const TZopalControls c = next->InputValues();
  // Exact equality works because 2500.5 and 6.125 are exactly representable and the ten written
  // decimals bring them back unchanged.
  EXPECT_EQ(c.Principal, shown.Principal);
  EXPECT_EQ(c.Rate, shown.Rate);
  EXPECT_EQ(c.FirstDay, shown.FirstDay);
  EXPECT_EQ(c.LastDay, shown.LastDay);
  EXPECT_EQ(c.IntStyle, shown.IntStyle);
  EXPECT_EQ(c.DPY, shown.DPY);
  EXPECT_EQ(c.Compound, shown.Compound);
  EXPECT_EQ(c.IntFreq, shown.IntFreq);
  EXPECT_EQ(c.IntUnits, shown.IntUnits);
  EXPECT_EQ(c.ComFreq, shown.ComFreq);
  EXPECT_EQ(c.ComUnits, shown.ComUnits);
  EXPECT_EQ(c.FirstDayIncluded, shown.FirstDayIncluded);
  EXPECT_EQ(c.LastDayIncluded, shown.LastDayIncluded);
}

TEST_F(MainSettingsTest, OtherPartsShowWhatWasReadAndHandBackTheUsersChangesBeforeASave) {
  // The title is read into the report title combo, which is not part of TZopalControls.
  WriteFile(iniName, std::string("[") + kSection + "]\nReportTitle=Estate of Jones\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->Form().cmbReportTitle->currentText(), "Estate of Jones");

  // Only the combo's edit text is changed. The save must still write it, so the save reads the
  // window's parts back before writing.
  window->Form().cmbReportTitle->setEditText(QStringLiteral("Estate of Brown"));
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  EXPECT_EQ(Stored("ReportTitle"), "Estate of Brown");
}

TEST_F(MainSettingsTest, ExtraCalculatorsStateIsStoredAsHexAndRestored) {
  // Three fields changed from the defaults, among them a date, so a restore that gave the defaults
  // would fail.
  TExtraCalcState state;
  InitExtraCalcState(state);
  state.LoanRate = 6.75;
  state.MortgageMonths = 240;
  state.DateFirst = SafeEncodeDate(2019, 5, 6);
  window->Stored().XCalc = state;
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  // The key holds exactly ExtraCalcStateToHex of the state, with no other encoding.
  EXPECT_EQ(Stored("xcalc"), ExtraCalcStateToHex(state));
  window.reset();
  auto next = Restart(false);
  // Compared with SameState, so every field of the record must match, not just the three that were
  // changed.
  EXPECT_TRUE(SameState(next->Stored().XCalc, state));
}

TEST_F(MainSettingsTest, SaveWritesTheKeysInTheOrderOfTheRoutine) {
  // The window's creation has loaded the settings, which marks the recent
  // files as converted; only the save's own order is looked at here.
  std::filesystem::remove(iniName);
  // A save with skin on, so that Skin heads the list.
  ASSERT_TRUE(window->Settings().RWSettings(false, true));
  // The whole section, in order. Recent files go to their own [MRU] section and do not appear
  // here; dfmt is written by the Date Format menu, not by this save.
  const std::vector<std::string> expected = {"Skin",
                                             "xcalc",
                                             "Restore",
                                             "Abbreviate",
                                             "ReportTitle",
                                             "DefaultIntFile",
                                             "Shade",
                                             "ShadePercent",
                                             "ShowTips",
                                             "LastTip",
                                             "FirstRepay",
                                             "FirstRepay.iso",
                                             "RepayBy",
                                             "RepayBy.iso",
                                             "RepayStyle",
                                             "REachRepayment",
                                             "ReduceToAmt",
                                             "RepayFreq",
                                             "RepUnits",
                                             "RCalcIntOnRepayDates",
                                             "RCalcComOnRepayDates",
                                             "SpeedTop",
                                             "Rate",
                                             "Principal",
                                             "From",
                                             "From.iso",
                                             "To",
                                             "To.iso",
                                             "Compound",
                                             "DPY",
                                             "IntStyle",
                                             "IntFreq",
                                             "ComFreq",
                                             "PageState",
                                             "FirstDay",
                                             "Lastday",
                                             "IntDays",
                                             "ComDays",
                                             "Report",
                                             "IntFilename"};
  // ReadSection gives the keys in the order they appear in the file.
  EXPECT_EQ(IniFile(iniName).ReadSection(kSection), expected);
}

TEST_F(MainSettingsTest, SaveWithoutSkinLeavesTheStoredSkinAlone) {
  // The file already holds a different skin from the one the window holds.
  WriteFile(iniName, std::string("[") + kSection + "]\nSkin=Forest.skn\n");
  window->Stored().Skin = "Ocean.skn";
  // A save with skin off must write no Skin key, so the older value stays in the file.
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  EXPECT_EQ(Stored("Skin"), "Forest.skn");
}

// ---- First run and defaults ----

TEST_F(MainSettingsTest, FirstRunGivesTheFirstRunInputsWhateverTheWindowShowed) {
  // The window is made to show anything but first-run values. Nothing writes the settings file
  // before this load, so the load finds no stored keys.
  window->SetInputValues(Scrambled());
  window->Form().pc1->setCurrentIndex(kOtherPage);
  // Restore, Report and ReportTitle are also set away from their defaults, so that the checks
  // below prove the load reset them.
  window->Stored().Restore = false;
  window->Stored().Report = 4;
  window->Stored().ReportTitle.clear();

  ASSERT_TRUE(window->Settings().RWSettings(true, true));

  const TZopalControls c = window->InputValues();
  EXPECT_EQ(c.Principal, 0);
  EXPECT_EQ(c.Rate, 10);
  // Both dates become the pinned today.
  EXPECT_EQ(c.FirstDay, kToday);
  EXPECT_EQ(c.LastDay, kToday);
  EXPECT_EQ(c.DPY, yd36525);
  EXPECT_EQ(c.IntFreq, 1);  // "Day(s) apart"
  EXPECT_EQ(c.Compound, 0);
  EXPECT_EQ(c.IntStyle, rsSingleRate);
  EXPECT_EQ(c.ComFreq, 0);
  EXPECT_EQ(c.IntUnits, 1);
  EXPECT_EQ(c.ComUnits, 1);
  EXPECT_FALSE(c.FirstDayIncluded);
  EXPECT_FALSE(c.LastDayIncluded);
  // The pages go back to the daily page, even though kOtherPage was showing.
  EXPECT_EQ(window->Form().pc1->currentIndex(), kDailyPage);

  const TZopalSettings& s = window->Stored();
  EXPECT_TRUE(s.Restore);
  EXPECT_EQ(s.Report, 0);
  EXPECT_EQ(s.ReportTitle, "Interest Calculation");
  EXPECT_EQ(s.Skin, "ZopalLite_V4.skn");
  EXPECT_TRUE(s.Shade);
  EXPECT_EQ(s.ShadePercent, 15);
  EXPECT_TRUE(s.ShowTips);
  EXPECT_EQ(s.SpeedTop, 1);
  // No recent files without stored MRU entries.
  EXPECT_TRUE(s.Mru.empty());
  EXPECT_EQ(s.DateFormat, "dd/mm/yyyy");  // the system's short date format
  EXPECT_TRUE(SameState(s.XCalc, DefaultState()));
}

TEST_F(MainSettingsTest, ReportTitleStoredEmptyReadsAsTheDefaultTitle) {
  // The key is present but empty. It must still give the default title, just as an absent key
  // does.
  WriteFile(iniName, std::string("[") + kSection + "]\nReportTitle=\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->Stored().ReportTitle, "Interest Calculation");
}

// ---- Dates at load ----

struct StoredDatesCase {
  // Case name. From and To are the stored texts, and the expected fields are the dates the window
  // should show.
  const char* name;
  const char* from;
  const char* to;
  double expectedFrom;
  double expectedTo;
};

// Names the case and prints both stored texts in failure messages.
void PrintTo(const StoredDatesCase& c, std::ostream* os) {
  *os << c.name << " From=" << c.from << " To=" << c.to;
}

class MainSettingsStoredDates : public MainSettingsTest,
                                public ::testing::WithParamInterface<StoredDatesCase> {};

// Restore=1 is needed because without it the load sets both dates to today whatever is stored (see
// the Restore=0 test).
TEST_P(MainSettingsStoredDates, EarlyOrMissingDatesBecomeRecentOnes) {
  const StoredDatesCase& c = GetParam();
  WriteFile(iniName, std::string("[") + kSection + "]\nRestore=1\nFrom=" + c.from + "\nTo=" + c.to + "\n");
  // Scrambled dates differ from every expected value, so a load that sets no date fails.
  window->SetInputValues(Scrambled());
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->InputValues().FirstDay, c.expectedFrom);
  EXPECT_EQ(window->InputValues().LastDay, c.expectedTo);
}

// Worked cases. An unreadable or empty From becomes kToday - 100. An empty To or one before the
// cutoff becomes kToday. A readable To is kept even when it is later than today. Dates from the
// start of 1975 on are kept. A To earlier than From is swapped with it.
INSTANTIATE_TEST_SUITE_P(
    Restore, MainSettingsStoredDates,
    ::testing::Values(StoredDatesCase{"NoDateText", "00/00/0000", "20/03/2024", kToday - 100,
                                      SafeEncodeDate(2024, 3, 20)},
                      StoredDatesCase{"Empty", "", "", kToday - 100, kToday},
                      StoredDatesCase{"Before1975", "31/12/1974", "01/06/1970", kToday - 100, kToday},
                      StoredDatesCase{"From1975", "01/01/1975", "02/01/1975", SafeEncodeDate(1975, 1, 1),
                                      SafeEncodeDate(1975, 1, 2)},
                      StoredDatesCase{"ReversedAreSwapped", "20/03/2024", "01/02/2024",
                                      SafeEncodeDate(2024, 2, 1), SafeEncodeDate(2024, 3, 20)}),
    test::TestNames());

TEST_F(MainSettingsTest, WithoutRestoreOnlyPrincipalDatesAndRepaymentStartAfresh) {
  // Restore=0 plus a value for every input and for three repayment keys, each different from what
  // the window shows.
  WriteFile(iniName, std::string("[") + kSection +
                         "]\nRestore=0\nPrincipal=5,000.0000000000\nFrom=01/02/2020\nTo=01/03/2020\n"
                         "Rate=4.5000000000\nIntStyle=1\nDPY=3\nCompound=2\nIntFreq=3\nComFreq=2\n"
                         "IntDays=4\nFirstDay=1\nRepayStyle=2\nREachRepayment=999.0000000000\nRepUnits=7\n");
  window->SetInputValues(Scrambled());
  // A value that the file's 999 would replace, so an unwanted repayment read shows.
  window->Inputs().IntInput().Repay.REachRepayment = 1;
  ASSERT_TRUE(window->Settings().RWSettings(true, false));

  const TZopalControls c = window->InputValues();
  // Principal and both dates start afresh: 0 and today.
  EXPECT_EQ(c.Principal, 0);
  EXPECT_EQ(c.FirstDay, kToday);
  EXPECT_EQ(c.LastDay, kToday);
  // The rate, styles, frequencies, units and included flag are still read, even with Restore=0.
  EXPECT_DOUBLE_EQ(c.Rate, 4.5);
  EXPECT_EQ(c.IntStyle, 1);
  EXPECT_EQ(c.DPY, 3);
  EXPECT_EQ(c.Compound, 2);
  EXPECT_EQ(c.IntFreq, 3);
  EXPECT_EQ(c.ComFreq, 2);
  EXPECT_EQ(c.IntUnits, 4);
  EXPECT_TRUE(c.FirstDayIncluded);
  // The repayment settings are left as they were.
  const TRepayParams& repay = window->Inputs().IntInput().Repay;
  // Every repayment value the file held was ignored, and the marker value of 1 is still there.
  EXPECT_EQ(repay.REachRepayment, 1);
  EXPECT_NE(repay.RepayStyle, rpFindEnd);
  EXPECT_NE(repay.RepUnits, 7);
}

TEST_F(MainSettingsTest, WithRestoreTheRepaymentSettingsAreRead) {
  // The same repayment keys with Restore=1. This time they are read, unlike in the test above.
  WriteFile(iniName,
            std::string("[") + kSection + "]\nRestore=1\nRepayStyle=2\nREachRepayment=999.0000000000\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->Inputs().IntInput().Repay.RepayStyle, rpFindEnd);
  EXPECT_EQ(window->Inputs().IntInput().Repay.REachRepayment, 999);
}

// Each case stores one units text for both IntDays and ComDays and gives the value both inputs
// should show.
struct UnitsCase {
  const char* name;
  const char* stored;
  int expected;
};

void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.name << " " << c.stored; }

class MainSettingsUnits : public MainSettingsTest, public ::testing::WithParamInterface<UnitsCase> {};

// The same text is stored under both keys, so the interest and compound units are checked against
// one rule.
TEST_P(MainSettingsUnits, AreAtLeastOne) {
  const UnitsCase& c = GetParam();
  WriteFile(iniName, std::string("[") + kSection + "]\nIntDays=" + c.stored + "\nComDays=" + c.stored + "\n");
  window->SetInputValues(Scrambled());
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->InputValues().IntUnits, c.expected);
  EXPECT_EQ(window->InputValues().ComUnits, c.expected);
}

// Worked cases: 0 and -5 are raised to 1, while 1 and 12 are kept as they stand.
INSTANTIATE_TEST_SUITE_P(StoredUnits, MainSettingsUnits,
                         ::testing::Values(UnitsCase{"Zero", "0", 1}, UnitsCase{"Negative", "-5", 1},
                                           UnitsCase{"One", "1", 1}, UnitsCase{"Twelve", "12", 12}),
                         test::TestNames());

// Each stored value is outside what its list offers, and each must fall back to its first-run
// choice rather than keep the scrambled value.
TEST_F(MainSettingsTest, ListChoicesThatAreNoItemReadAsTheirDefault) {
  WriteFile(iniName, std::string("[") + kSection + "]\nDPY=260\nIntFreq=99\nCompound=-1\n");
  window->SetInputValues(Scrambled());
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->InputValues().DPY, yd36525);
  EXPECT_EQ(window->InputValues().IntFreq, 1);
  EXPECT_EQ(window->InputValues().Compound, 0);
}

TEST_F(MainSettingsTest, PageStateIsRestoredIntoThePages) {
  WriteFile(iniName, std::string("[") + kSection + "]\nPageState=1\n");
  // Checks first that the window starts on the daily page, so the change to kOtherPage below can
  // only come from the load.
  ASSERT_EQ(window->Form().pc1->currentIndex(), kDailyPage);
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->Form().pc1->currentIndex(), kOtherPage);
}

// ---- Recent files ----

TEST_F(MainSettingsTest, OldProgramFolderEntriesMoveToTheDataFolderOnce) {
  // Two entries that start with the old program folder under a drive letter, one of them in
  // different letter case.
  WriteFile(iniName,
            "[MRU]\nCount=2\n1=C:\\Program Files\\Brenmor\\Vuk\\Lib\\AU.ci2\n"
            "2=d:\\PROGRAM FILES\\brenmor\\vuk\\Usr\\Mine.ci2\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  // The old folder part, matched whatever its case, becomes the shared data folder text in
  // capitals. The rest of the path keeps its case, and backslashes become forward slashes.
  EXPECT_EQ(window->Stored().Mru,
            (std::vector<std::string>{
                "C:/DOCUMENTS AND SETTINGS/ALL USERS/APPLICATION DATA/BRENMOR/VUK/Lib/AU.ci2",
                "d:/DOCUMENTS AND SETTINGS/ALL USERS/APPLICATION DATA/BRENMOR/VUK/Usr/Mine.ci2"}));
  // The flag is set in memory and also written to the file during this load call. That stops the
  // next start from converting again.
  EXPECT_TRUE(window->Stored().MruV6Converted);
  EXPECT_EQ(Stored("MRUV6Converted"), "1");

  // The next start takes the entries as they stand.
  auto next = Restart(false);
  // The flag is now set, so the same raw entries only have their slashes changed and keep the old
  // folder text.
  EXPECT_EQ(next->Stored().Mru, (std::vector<std::string>{"C:/Program Files/Brenmor/Vuk/Lib/AU.ci2",
                                                          "d:/PROGRAM FILES/brenmor/vuk/Usr/Mine.ci2"}));
}

TEST_F(MainSettingsTest, ConvertingAnEntryTouchesOnlyTheOldFolderText) {
  // Called directly, the conversion keeps backslashes and changes only the old folder text.
  EXPECT_EQ(ConvertOldMruEntry("E:\\program files\\BRENMOR\\Vuk\\rates\\x.ci2"),
            "E:\\DOCUMENTS AND SETTINGS\\ALL USERS\\APPLICATION DATA\\BRENMOR\\VUK\\rates\\x.ci2");
  // The old folder text that does not start right after a drive letter is not matched, so the
  // entry comes back unchanged.
  EXPECT_EQ(ConvertOldMruEntry("/home/Ann/Program Files/Brenmor/Vuk/a.ci2"),
            "/home/Ann/Program Files/Brenmor/Vuk/a.ci2");
}

TEST_F(MainSettingsTest, RecentFilesAreReadInKeyOrderExpandedAndAtMostEight) {
  // Makes <LIB> expand to a fixed folder, so the expected paths can be built below.
  SetMacroList("<LIB>=/opt/Zopal/Lib");
  // The flag is already set, so no old-folder conversion takes part. Count claims 10 entries.
  std::string text = std::string("[") + kSection + "]\nMRUV6Converted=1\n[MRU]\nCount=10\n";
  // The keys are written out of order on purpose: 3 first, then 1 and 2.
  for (int key : {3, 1, 2, 4, 5, 6, 7, 8, 9, 10})
    text += std::to_string(key) + "=<LIB>/F" + std::to_string(key) + ".ci2\n";
  WriteFile(iniName, text);
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  std::vector<std::string> expected;
  // The expected list is numbered keys 1 to kMaxMruEntries in numeric order with <LIB> expanded,
  // so 9 and 10 are dropped even though Count is 10.
  for (int key = 1; key <= kMaxMruEntries; ++key)
    expected.push_back("/opt/Zopal/Lib/F" + std::to_string(key) + ".ci2");
  EXPECT_EQ(window->Stored().Mru, expected);
}

TEST_F(MainSettingsTest, RecentFilesAreWrittenBackAsACountAndNumberedKeys) {
  // Two rate files that really exist on disk, so that the recent list holds real files.
  const std::string first = test::WriteTestRates({InterestTier{SafeEncodeDate(2000, 1, 1), 5.0, ""}}, 5.0,
                                                 rrFloating, "First", "First.ci2");
  const std::string second = test::WriteTestRates({InterestTier{SafeEncodeDate(2000, 1, 1), 6.0, ""}}, 6.0,
                                                  rrFloating, "Second", "Second.ci2");
  WriteFile(iniName, std::string("[") + kSection + "]\nMRUV6Converted=1\n[MRU]\nCount=2\n1=" + first +
                         "\n2=" + second + "\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_EQ(window->Stored().Mru, (std::vector<std::string>{first, second}));

  // Removing the file means the [MRU] section below comes from this save alone.
  std::filesystem::remove(iniName);
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  IniFile ini(iniName);
  // The save writes Count first and then keys numbered from 1, in list order.
  EXPECT_EQ(ini.ReadSection("MRU"), (std::vector<std::string>{"Count", "1", "2"}));
  EXPECT_EQ(ini.ReadString("MRU", "Count", ""), "2");
  EXPECT_EQ(ini.ReadString("MRU", "1", ""), first);
  EXPECT_EQ(ini.ReadString("MRU", "2", ""), second);
}

TEST_F(MainSettingsTest, RateFileNameIsSavedWithItsFolderExpandedAndItsCaseKept) {
  // A rate file in the test home folder, which the macro below points at.
  test::WriteTestRates({InterestTier{SafeEncodeDate(2000, 1, 1), 5.0, ""}}, 5.0, rrFloating, "Mine",
                       "MyRates.ci2");
  // Only <USR> is defined, but the stored text uses <usr> in lower case. The expected path shows
  // that the expansion still happens.
  SetMacroList("<USR>=" + test::TestHome().string());
  WriteFile(iniName, std::string("[") + kSection + "]\nIntFilename=<usr>/MyRates.ci2\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  std::filesystem::remove(iniName);
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  // The saved name has the folder in full, with no macro, and keeps the file name's case as
  // "MyRates".
  EXPECT_EQ(Stored("IntFilename"), (test::TestHome() / "MyRates.ci2").string());
}

// ---- The extra calculators' state ----

struct DamagedStateCase {
  const char* name;
  // A function rather than a string, because two cases build their text from ExtraCalcStateToHex
  // when the suite is set up.
  std::function<std::string()> text;
};

void PrintTo(const DamagedStateCase& c, std::ostream* os) { *os << c.name; }

class MainSettingsDamagedState : public MainSettingsTest,
                                 public ::testing::WithParamInterface<DamagedStateCase> {};

// Non-default LoanRate and DateFirst make sure that a load which leaves the old state alone does
// not pass as a reset.
TEST_P(MainSettingsDamagedState, GivesTheDefaultStateWithoutAMessage) {
  WriteFile(iniName, std::string("[") + kSection + "]\nxcalc=" + GetParam().text() + "\n");
  window->Stored().XCalc.LoanRate = 1.5;
  window->Stored().XCalc.DateFirst = 12;
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_TRUE(SameState(window->Stored().XCalc, DefaultState()));
}

// Valid hex of a non-default state with one character flipped in the middle: any character that is
// not '0' becomes '0', and '0' becomes '1'. For a 40-character string, index 20 changes. The
// length and the hex alphabet stay the same, so only a check on the content can reject it.
std::string ChangedHex() {
  TExtraCalcState s;
  InitExtraCalcState(s);
  s.LoanRate = 8;
  std::string hex = ExtraCalcStateToHex(s);
  std::string& middle = hex;
  const std::size_t at = middle.size() / 2;
  middle[at] = middle[at] == '0' ? '1' : '0';
  return hex;
}

INSTANTIATE_TEST_SUITE_P(Xcalc, MainSettingsDamagedState,
                         ::testing::Values(DamagedStateCase{"NotHex",
                                                            [] { return std::string("not hex at all"); }},
                                           DamagedStateCase{"OneDigitChanged", ChangedHex},
                                           DamagedStateCase{"Cut",
                                                            [] {
                                                              TExtraCalcState s;
                                                              InitExtraCalcState(s);
                                                              const std::string hex = ExtraCalcStateToHex(s);
                                                              // The default state's hex with its last six
                                                              // characters removed: still hex, but too short.
                                                              return hex.substr(0, hex.size() - 6);
                                                            }}),
                         test::TestNames());

// ---- Skin ----

TEST_F(MainSettingsTest, StoredSkinIsAppliedFromTheSkinsFolderOnlyWhenItIsThere) {
  std::filesystem::create_directories(AppGlobals().Folders.Skn);
  // A skin file that exists in the skins folder. Missing.skn below is not written.
  WriteFile(AppGlobals().Folders.Skn + "/Ocean.skn", "QWidget {}");
  std::vector<std::string> applied;
  // The loader records each path instead of applying a style, so the test can see which files were
  // applied, if any.
  window->Settings().SetSkinLoader([&applied](const std::string& path) {
    applied.push_back(path);
    return true;
  });

  // A full path with backslashes from an old setup. The load keeps only the file name and applies
  // it from the skins folder.
  WriteFile(iniName, std::string("[") + kSection + "]\nSkin=C:\\Old\\Skins\\Ocean.skn\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, true));
  EXPECT_EQ(window->Stored().Skin, "Ocean.skn");
  EXPECT_EQ(applied, std::vector<std::string>{AppGlobals().Folders.Skn + "/Ocean.skn"});

  applied.clear();
  // A skin file that is not in the folder is not applied.
  WriteFile(iniName, std::string("[") + kSection + "]\nSkin=Missing.skn\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, true));
  EXPECT_TRUE(applied.empty());

  WriteFile(iniName, std::string("[") + kSection + "]\nSkin=Ocean.skn\n");
  // With skin off, even a skin that exists is not applied.
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  EXPECT_TRUE(applied.empty());
}

TEST_F(MainSettingsTest, StoredSkinReachesTheSkinsModule) {
  std::filesystem::create_directories(AppGlobals().Folders.Skn);
  const std::string path = AppGlobals().Folders.Skn + "/Plain.skn";
  // An empty string from WriteSkinFile means the write succeeded.
  ASSERT_EQ(WriteSkinFile(path, QStringLiteral("/* zqt-skin plain */\nQWidget { color: black; }\n"), true),
            "");
  // A separate skins module on the same folder, with no loader set. It must report the skin the
  // load chose.
  Tloctrls skins(nullptr, AppGlobals().Folders.Skn);
  WriteFile(iniName, std::string("[") + kSection + "]\nSkin=Plain.skn\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, true));
  EXPECT_EQ(skins.SkinFile(), path);
}

// ---- A save that cannot be written ----

TEST_F(MainSettingsTest, SaveThatCannotBeWrittenAnswersFalseAndSaysWhy) {
  // A file where the settings folder should be: no write can reach the file.
  const std::filesystem::path blocker = test::TestHome() / "blocked";
  WriteFile(blocker.string(), "");
  AppGlobals().SettingsIni = (blocker / "k8t.ini").string();

  testing::internal::CaptureStderr();
  // Starts as true, so a false afterwards can only come from the call's answer.
  bool saved = true;
  // The failure must come back as the result, not as an exception.
  EXPECT_NO_THROW(saved = window->Settings().RWSettings(false, true));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  // The message on stderr must name the file that could not be written.
  EXPECT_NE(log.find((blocker / "k8t.ini").string()), std::string::npos) << log;
}

// ---- Dates never change their day and month ----

struct DateOrderCase {
  const char* name;
  // Both fields hold the caption of a Date Format item, which is also the format text it sets.
  const char* savedUnder;   // the Date Format item chosen when the window closed
  const char* loadedUnder;  // the item chosen after that, before the next start
};

void PrintTo(const DateOrderCase& c, std::ostream* os) { *os << c.name; }

class MainSettingsDateOrder : public MainSettingsTest, public ::testing::WithParamInterface<DateOrderCase> {};

// The format changes between the save and the next start. 3 February and 2 March share the text
// 03/02 under day-first and month-first, so the dates prove that day and month were kept as they
// were.
TEST_P(MainSettingsDateOrder, DayAndMonthComeBackAsTheyWere) {
  const DateOrderCase& c = GetParam();
  // Choose writes dfmt at once, so the next start also starts under that format.
  Choose(*window, c.savedUnder);
  Edit(*window, [](TZopalControls& v) {
    v.FirstDay = SafeEncodeDate(2020, 2, 3);
    v.LastDay = SafeEncodeDate(2020, 11, 5);
  });
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  // Changed after the save, so the file's date texts were written under a different format from
  // the one in force at the next start.
  Choose(*window, c.loadedUnder);
  window.reset();

  auto next = Restart(false);
  EXPECT_EQ(next->InputValues().FirstDay, SafeEncodeDate(2020, 2, 3));
  EXPECT_EQ(next->InputValues().LastDay, SafeEncodeDate(2020, 11, 5));
  // The format chosen last is the one in force after the restart.
  EXPECT_EQ(ShortDateFormat(), c.loadedUnder);
}

// Same formats both times, swapped formats, and year-first followed by month-first.
INSTANTIATE_TEST_SUITE_P(
    Formats, MainSettingsDateOrder,
    ::testing::Values(DateOrderCase{"DayFirst", "dd/mm/yyyy", "dd/mm/yyyy"},
                      DateOrderCase{"MonthFirst", "mm/dd/yyyy", "mm/dd/yyyy"},
                      DateOrderCase{"DayFirstThenMonthFirst", "dd/mm/yyyy", "mm/dd/yyyy"},
                      DateOrderCase{"MonthFirstThenDayFirst", "mm/dd/yyyy", "dd/mm/yyyy"},
                      DateOrderCase{"YearFirstThenMonthFirst", "yyyy/mm/dd", "mm/dd/yyyy"}),
    test::TestNames());

TEST_F(MainSettingsTest, DatesAreWrittenWithFourDigitYearsUnderATwoDigitSystemFormat) {
  // Australian settings with a short date format that has a two-digit year and no zero padding.
  TIntlSource source = test::AustralianIntlSource();
  source["sShortDate"] = "d/m/yy";
  // The provider must be set before StartIntlSettings, and the window rebuilt after it, so that
  // the new window sees this format.
  SetIntlSourceProvider([source] { return source; });
  StartIntlSettings();
  window = std::make_unique<TFZopal>();
  ASSERT_TRUE(window->Settings().RWSettings(true, false));  // "Automatic": the system's format
  Edit(*window, [](TZopalControls& v) {
    v.FirstDay = SafeEncodeDate(2020, 2, 3);
    // A year whose last two digits would be "61" under yy.
    v.LastDay = SafeEncodeDate(2061, 12, 1);
  });
  ASSERT_TRUE(window->Settings().RWSettings(false, false));
  // Still four-digit years and two-digit days and months, so a two-digit year never reaches the
  // file.
  EXPECT_EQ(Stored("From"), "03/02/2020");
  EXPECT_EQ(Stored("To"), "01/12/2061");

  window.reset();
  auto next = Restart(false);
  EXPECT_EQ(next->InputValues().FirstDay, SafeEncodeDate(2020, 2, 3));
  EXPECT_EQ(next->InputValues().LastDay, SafeEncodeDate(2061, 12, 1));
}

// ---- The Date Format menu ----

TEST_F(MainSettingsTest, DateFormatMenuIsASubmenuOfTheFormatButtonsMenu) {
  // The Format button's own menu must exist before its actions can be searched.
  QMenu* format = window->Form().sbFormat->menu();
  ASSERT_NE(format, nullptr);
  // The Date Format menu is reached through its menuAction placed in that menu.
  EXPECT_TRUE(format->actions().contains(window->Settings().DateFormatMenu()->menuAction()));
  EXPECT_EQ(window->Settings().DateFormatMenu()->title(), "Date Format");
}

TEST_F(MainSettingsTest, DateFormatMenuClickWritesTheFormatAtOnceAndTheDateFieldsShowIt) {
  // A date whose day and month differ, so the field text shows which order is in force.
  Edit(*window, [](TZopalControls& v) { v.FirstDay = SafeEncodeDate(2020, 2, 3); });
  QAction* monthFirst = Item(*window, "mm/dd/yyyy");
  ASSERT_NE(monthFirst, nullptr);
  monthFirst->trigger();

  EXPECT_TRUE(monthFirst->isChecked());
  EXPECT_EQ(ShortDateFormat(), "mm/dd/yyyy");
  // The click writes dfmt to the file at once, with no save call.
  EXPECT_EQ(Stored("dfmt"), "mm/dd/yyyy");
  EXPECT_EQ(window->Stored().DateFormat, "mm/dd/yyyy");
  // The field is shown again in the new order, while the date value it holds stays the same.
  EXPECT_EQ(window->Form().cmbdfrom->text(), "02/03/2020");
  EXPECT_EQ(window->InputValues().FirstDay, SafeEncodeDate(2020, 2, 3));
  EXPECT_EQ(Stored("From"), "<missing>");  // nothing else is written

  // A click on the checked item clears its check.
  monthFirst->trigger();
  EXPECT_FALSE(monthFirst->isChecked());
  for (QAction* a : window->Settings().DateFormatMenu()->actions())
    EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
}

TEST_F(MainSettingsTest, DateFormatMenuAutomaticGivesTheSystemFormat) {
  // Another format first, so that the switch to Automatic is seen to change the format.
  Item(*window, "yyyy/mm/dd")->trigger();
  ASSERT_EQ(ShortDateFormat(), "yyyy/mm/dd");
  Item(*window, "Automatic")->trigger();
  // Automatic uses the system's short date format, which is dd/mm/yyyy under these test settings.
  EXPECT_EQ(ShortDateFormat(), "dd/mm/yyyy");
  // The file holds the word Automatic itself, not the format it stands for.
  EXPECT_EQ(Stored("dfmt"), "Automatic");
}

struct StoredFormatCase {
  const char* name;
  const char* stored;
  // Caption of the menu item that should be the only one checked.
  const char* checkedItem;
  const char* format;     // the program's short date format afterwards
  const char* fieldText;  // how the First day field shows 3 February 2020
};

void PrintTo(const StoredFormatCase& c, std::ostream* os) { *os << c.name << " dfmt=" << c.stored; }

class MainSettingsStoredFormat : public MainSettingsTest,
                                 public ::testing::WithParamInterface<StoredFormatCase> {};

// Each stored dfmt must check exactly one item: the matching item, or Automatic when the text
// matches none of them.
TEST_P(MainSettingsStoredFormat, ChecksTheMatchingItemAndAppliesTheFormat) {
  const StoredFormatCase& c = GetParam();
  // Both dates are stored as the same date, with its .iso copy, so the field text depends only on
  // the format in force.
  WriteFile(iniName, std::string("[") + kSection + "]\ndfmt=" + c.stored +
                         "\nFrom=03/02/2020\nFrom.iso=2020-02-03\nTo=03/02/2020\nTo.iso=2020-02-03\n");
  ASSERT_TRUE(window->Settings().RWSettings(true, false));
  for (QAction* a : window->Settings().DateFormatMenu()->actions())
    EXPECT_EQ(a->isChecked(), a->text() == QString::fromLatin1(c.checkedItem)) << a->text().toStdString();
  EXPECT_EQ(ShortDateFormat(), c.format);
  // The stored text is kept as read, even when no menu item matches it.
  EXPECT_EQ(window->Stored().DateFormat, c.stored);
  EXPECT_EQ(window->Form().cmbdfrom->text().toStdString(), c.fieldText);
}

// An unknown text such as "m/d/yy" checks Automatic but is still applied as the format. The field
// then shows "02/03/2020", with a four-digit year and zero padding.
INSTANTIATE_TEST_SUITE_P(
    Dfmt, MainSettingsStoredFormat,
    ::testing::Values(StoredFormatCase{"YearFirst", "yyyy/mm/dd", "yyyy/mm/dd", "yyyy/mm/dd", "2020/02/03"},
                      StoredFormatCase{"MonthFirst", "mm/dd/yyyy", "mm/dd/yyyy", "mm/dd/yyyy", "02/03/2020"},
                      StoredFormatCase{"DayFirst", "dd/mm/yyyy", "dd/mm/yyyy", "dd/mm/yyyy", "03/02/2020"},
                      StoredFormatCase{"Automatic", "Automatic", "Automatic", "dd/mm/yyyy", "03/02/2020"},
                      StoredFormatCase{"NoItemOfTheMenu", "m/d/yy", "Automatic", "m/d/yy", "02/03/2020"}),
    test::TestNames());

}  // namespace
}  // namespace zqt
