// The main window's reports, driven on a real window: the destinations are
// recorders, so what the window asks of the engine is seen without a printer,
// a file or a browser.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FZopal.h"
#include "app/MainReports.h"
#include "app/ZopalInputs.h"
#include "calc/IntRecords.h"
#include "calc/RepInt.h"
#include "calc/ReportFonts.h"
#include "calc/ui/ReportStyleDialog.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/files/Paths.h"
#include "common/text/Messages.h"
#include "common/ui/DateField.h"
#include "common/ui/Dbc1.h"
#include "common/ui/NumericField.h"
#include "common/ui/datamodules/Dmc.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "ui_FRepStyle.h"

namespace zqt {
namespace {

using test::Boxes;

struct MadeReport {
  int destination = 0;
  TRepInput request;
  std::string narrative;  // the narrative of the engine's lines when it was made
  bool payments = false;  // the lines held payments
};

void Record(std::vector<MadeReport>& made, TRepInt& engine, std::uint8_t destination) {
  MadeReport r;
  r.destination = destination;
  r.request = *engine.Request();
  r.narrative = engine.ReportNarrative();
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
    if (l->Flags & lfPayment) r.payments = true;
  made.push_back(r);
}

class RecordingSystem : public TReportSystem {
 public:
  explicit RecordingSystem(std::vector<MadeReport>& made) : made_(made) {}
  void Run(TRepInt& engine, std::uint8_t destination) override { Record(made_, engine, destination); }

 private:
  std::vector<MadeReport>& made_;
};

class RecordingDestinations : public TReportDestinations {
 public:
  explicit RecordingDestinations(std::vector<MadeReport>& made, bool fail = false)
      : made_(made), fail_(fail) {}
  void Produce(TRepInt& engine, std::uint8_t destination) override {
    Record(made_, engine, destination);
    if (fail_) throw 42;  // not a std::exception: the engine lets it through
  }

 private:
  std::vector<MadeReport>& made_;
  bool fail_;
};

constexpr int kDays365 = 3;  // "365 days/year" in _iDPY

class MainReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetToday(SafeEncodeDate(2024, 3, 15));
    window = std::make_unique<TFZopal>();
    window->Engine().SetReportSystem(std::make_unique<RecordingSystem>(made));
    window->Engine().SetDestinations(std::make_unique<RecordingDestinations>(made));
    // A dialog nobody expected fails the test instead of waiting for a person.
    Reports().SetStyleDialogRunner([this](QDialog& d) {
      ++styleDialogs;
      if (styleAnswer) return styleAnswer(static_cast<ReportStyleDialog&>(d));
      ADD_FAILURE() << "unexpected Report Style dialog";
      return static_cast<int>(QDialog::Rejected);
    });
    Reports().SetWebPageAsker([this](const std::string& file) {
      webPageDefaults.push_back(file);
      if (webPageAnswers.empty()) {
        ADD_FAILURE() << "unexpected web-page dialog";
        return std::string();
      }
      const std::string answer = webPageAnswers.front();
      webPageAnswers.erase(webPageAnswers.begin());
      return answer;
    });
  }
  void TearDown() override { window.reset(); }

  TMainReports& Reports() { return window->Reports(); }
  template <typename T>
  T* Ctl(const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QAction* Item(int code) {
    QAction* item = Reports().DestinationItem(code);
    EXPECT_NE(item, nullptr) << code;
    return item;
  }
  QToolButton* ReportButton() { return Ctl<QToolButton>("tbPrint"); }
  QString Memo() { return Ctl<QPlainTextEdit>("me")->toPlainText(); }

  // 1000.00 at 10 % over 2005, both days counted, 365 days a year.
  void EnterYearAtTenPercent() {
    Ctl<TNumericField>("edPrincipal")->setAsFloat(1000);
    Ctl<TNumericField>("edIRate")->setAsFloat(10);
    Ctl<QComboBox>("_iIntStyle")->setCurrentIndex(rsSingleRate);
    Ctl<QComboBox>("_iCompound")->setCurrentIndex(csNo);
    Ctl<QComboBox>("_iDPY")->setCurrentIndex(kDays365);
    Ctl<QCheckBox>("cbFirstDay")->setChecked(true);
    Ctl<QCheckBox>("cbLastDay")->setChecked(true);
    Ctl<TDateField>("cmbDTo")->setDate(SafeEncodeDate(2005, 12, 31));
    Ctl<TDateField>("cmbdfrom")->setDate(SafeEncodeDate(2005, 1, 1));
  }
  void CalculateYear() {
    EnterYearAtTenPercent();
    Ctl<QToolButton>("tbRecalc")->click();
    ASSERT_FALSE(window->Inputs().Changed());
  }
  // The Report Style dialog answered with a style button.
  void AnswerStyle(std::uint8_t style) {
    styleAnswer = [style](ReportStyleDialog& d) {
      (style == kTextStyle ? d.Form().SpeedButton2 : d.Form().SpeedButton1)->click();
      return d.result();
    };
  }

  std::unique_ptr<TFZopal> window;
  std::vector<MadeReport> made;
  int styleDialogs = 0;
  std::function<int(ReportStyleDialog&)> styleAnswer;
  std::vector<std::string> webPageDefaults;
  std::vector<std::string> webPageAnswers;
};

// ---- The menu ----

struct MenuRow {
  const char* name;
  const char* caption;
  const char* hint;
  int code;
  const char* shortcut;
  bool visible;
};

TEST_F(MainReportsTest, MenuOffersTheDestinationsInOrderWithTheirCodesHintsAndShortcuts) {
  const std::vector<MenuRow> rows = {
      {"miPreview", "P&rint Preview\tF9", "Hint", 2, "", true},
      {"miPrinter", "to &Printer", "Send report directly to Printer", 1, "Ctrl+P", true},
      {"toEmail1", "to E-mail draft", "Open the report as a draft email in your email program", 7, "", true},
      {"toWebpage1", "to Web page", "", 8, "", true},
      {"toMsWord1", "to MsWord", "", 9, "", false},
      {"miPrintSetup", "Pr&int Setup", "Hint", 3, "", true},
      {"miSheet", "to Spreads&heet File...",
       "Write a Comma Separated Variable Format file then load the spreadsheet program", 4, "", true},
      {"miDoc", "to &Document File...",
       "Write a word processing document then load the wordprocessor program", 5, "", true},
      {"miClip", "to &Clipboard", "Copy report to Windows Clipboard.", 6, "Ctrl+Shift+C", false},
  };
  std::vector<QAction*> destinations;
  QAction* ask = nullptr;
  QAction* abbreviate = nullptr;
  for (QAction* a : Reports().ReportMenu()->actions()) {
    if (a->objectName() == "miAskStyle") ask = a;
    if (a->objectName() == "miAbbreviate") abbreviate = a;
    if (!a->isSeparator() && a->property("tag").toInt() > 0) destinations.push_back(a);
  }
  ASSERT_EQ(destinations.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& r = rows[i];
    SCOPED_TRACE(r.name);
    QAction* a = destinations[i];
    EXPECT_EQ(a->objectName(), r.name);
    EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.hint));
    EXPECT_EQ(a->property("tag").toInt(), r.code);
    EXPECT_EQ(a->shortcut().toString(), r.shortcut);
    EXPECT_EQ(a->isVisible(), r.visible);
  }
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(ask->isChecked());
  EXPECT_FALSE(ask->isVisible());
  ASSERT_NE(abbreviate, nullptr);
  EXPECT_EQ(abbreviate->text(), "R&eplace repeated amounts with \"");
  EXPECT_TRUE(abbreviate->isCheckable());
  EXPECT_EQ(Reports().ReportMenu()->actions().back(), abbreviate);
  EXPECT_EQ(ReportButton()->menu(), Reports().ReportMenu());

  // F9 stays with Recalculate: no item of the window claims it twice.
  int f9 = 0;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->shortcut() == QKeySequence(Qt::Key_F9)) ++f9;
  EXPECT_EQ(f9, 1);
}

// Every item the Report menu shows runs from the keyboard: no two share the
// letter after their "&", else the menu only moves between them.
TEST_F(MainReportsTest, EveryShownItemOfTheReportMenuHasALetterOfItsOwn) {
  std::map<QChar, std::vector<std::string>> byLetter;
  for (QAction* a : Reports().ReportMenu()->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= caption.size()) continue;
    byLetter[caption[amp + 1].toLower()].push_back(caption.toStdString());
  }
  EXPECT_GE(byLetter.size(), 5u);
  for (const auto& [letter, captions] : byLetter)
    EXPECT_EQ(captions.size(), 1u) << "\"" << QString(letter).toStdString() << "\" is shared by "
                                   << ::testing::PrintToString(captions);
}

// ---- The changed-settings question ----

TEST_F(MainReportsTest, ReportBeforeAnyCalculationAsksAndCancelMakesNothing) {
  EnterYearAtTenPercent();
  ASSERT_TRUE(window->Inputs().Changed());
  Boxes().Expect("Recalculate now?", mrCancel);
  Item(kReportToPreview)->trigger();
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(styleDialogs, 0);
  EXPECT_EQ(Reports().DefaultDestination(), 0);
  EXPECT_TRUE(window->Inputs().Changed());
}

TEST_F(MainReportsTest, YesRecalculatesThenReports) {
  EnterYearAtTenPercent();
  Boxes().Expect(kRecalculateQuestion, mrYes);
  AnswerStyle(kTextStyle);
  Item(kReportToPreview)->trigger();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].destination, kReportToPreview);
  EXPECT_EQ(made[0].request.Style, kTextStyle);
  EXPECT_NE(made[0].narrative.find("is $99.99"), std::string::npos) << made[0].narrative;
  EXPECT_FALSE(window->Inputs().Changed());
  EXPECT_NE(Memo().indexOf("$99.99"), -1);
}

TEST_F(MainReportsTest, NoReportsTheLastResultsThoughTheInputsDiffer) {
  CalculateYear();
  Ctl<TNumericField>("edPrincipal")->setAsFloat(2000);
  ASSERT_TRUE(window->Inputs().Changed());
  Boxes().Expect(kRecalculateQuestion, mrNo);
  AnswerStyle(kTextStyle);
  Item(kReportToPreview)->trigger();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NE(made[0].narrative.find("$1,000.00"), std::string::npos) << made[0].narrative;
  EXPECT_EQ(made[0].narrative.find("$2,000.00"), std::string::npos) << made[0].narrative;
  EXPECT_TRUE(window->Inputs().Changed());
}

TEST_F(MainReportsTest, RecalculatingARepaymentPlanKeepsThePlan) {
  CalculateYear();
  bool answered = false;
  QTimer::singleShot(0, [&answered] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    d->findChild<TDbc1*>("dbcStyle")->setValue(rpFindEnd);
    d->findChild<TNumericField*>("edEachRepayment")->setAsFloat(300);
    d->findChild<TDbc1*>("dbcRepayFreq")->setValue(fqNMonth);
    d->findChild<TNumericField*>("edUnits")->setAsFloat(1);
    d->findChild<TDateField*>("edFirstRepay")->setDate(SafeEncodeDate(2005, 1, 15));
    d->findChild<TNumericField*>("edReduceToAmt")->setAsFloat(0);
    answered = true;
    d->findChild<QPushButton*>("sbAccept")->click();
  });
  QTimer::singleShot(5000, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  Boxes().Expect(MsgDlgType::Information, "must first apply interest on every repayment date", mrOk);
  Ctl<QAction>("miRepayPlan")->trigger();
  ASSERT_TRUE(answered);
  ASSERT_EQ(window->Inputs().IntInput().Repay.RepayStyle, rpFindEnd);

  Ctl<TNumericField>("edPrincipal")->setAsFloat(1500);
  Boxes().Expect(kRecalculateQuestion, mrYes);
  AnswerStyle(kTableStyle);
  Item(kReportToPreview)->trigger();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].payments);
  EXPECT_TRUE(made[0].request.PrincipalColumns);
  EXPECT_EQ(window->Inputs().IntInput().Repay.RepayStyle, rpFindEnd);
  EXPECT_NE(Memo().indexOf("Payment $300.00"), -1) << Memo().toStdString();

  // A plain calculation afterwards reports without the plan.
  Ctl<QToolButton>("tbRecalc")->click();
  Ctl<TNumericField>("edPrincipal")->setAsFloat(1000);
  Boxes().Expect(kRecalculateQuestion, mrYes);
  Item(kReportToPreview)->trigger();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FALSE(made[1].payments);
  EXPECT_FALSE(made[1].request.PrincipalColumns);
}

// ---- Style ----

TEST_F(MainReportsTest, SpreadsheetAsksNoStyleAndTakesTheTextStyle) {
  CalculateYear();
  window->Stored().Shade = false;
  window->Stored().ShadePercent = 33;
  Item(kReportToSpreadsheet)->trigger();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(styleDialogs, 0);
  EXPECT_EQ(made[0].destination, kReportToSpreadsheet);
  EXPECT_EQ(made[0].request.Style, kTextStyle);
  // The request starts from its reset, not from the stored shading.
  EXPECT_TRUE(made[0].request.Shaded);
  EXPECT_EQ(made[0].request.ShadePercent, 15);
  EXPECT_FALSE(window->Stored().Shade);
  EXPECT_EQ(window->Stored().ShadePercent, 33);
}

TEST_F(MainReportsTest, StyleDialogStartsFromTheStoredShadingAndKeepsTheChoice) {
  CalculateYear();
  window->Stored().Shade = false;
  window->Stored().ShadePercent = 25;
  bool shownShaded = true;
  int shownPercent = 0;
  styleAnswer = [&](ReportStyleDialog& d) {
    shownShaded = d.Form().cbShading->isChecked();
    shownPercent = static_cast<int>(d.Form().edPercent->AsInteger());
    d.Form().cbShading->click();
    d.Form().edPercent->setAsInteger(40);
    d.Form().SpeedButton1->click();
    return d.result();
  };
  Item(kReportToPrinter)->trigger();
  EXPECT_FALSE(shownShaded);
  EXPECT_EQ(shownPercent, 25);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].request.Style, kTableStyle);
  EXPECT_TRUE(made[0].request.Shaded);
  EXPECT_EQ(made[0].request.ShadePercent, 40);
  EXPECT_TRUE(window->Stored().Shade);
  EXPECT_EQ(window->Stored().ShadePercent, 40);
}

TEST_F(MainReportsTest, CancelInTheStyleDialogMakesNoReportAndKeepsTheSettings) {
  CalculateYear();
  window->Stored().ShadePercent = 25;
  styleAnswer = [](ReportStyleDialog& d) {
    d.Form().edPercent->setAsInteger(70);
    d.reject();
    return d.result();
  };
  Item(kReportToDocument)->trigger();
  EXPECT_EQ(styleDialogs, 1);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(window->Stored().ShadePercent, 25);
}

// ---- The request ----

TEST_F(MainReportsTest, RequestCarriesTitleFooterSwitchesAndTemplates) {
  CalculateYear();
  Ctl<QComboBox>("cmbReportTitle")->setEditText(QStringLiteral("Loan to Fred"));
  Reports().AbbreviateItem()->trigger();
  AnswerStyle(kTableStyle);
  Item(kReportToPreview)->trigger();
  ASSERT_EQ(made.size(), 1u);
  const TRepInput& r = made[0].request;
  EXPECT_EQ(r.Title, "Loan to Fred");
  EXPECT_TRUE(r.PrintTitle);
  EXPECT_TRUE(r.Abbreviate);
  EXPECT_FALSE(r.Bulk);
  EXPECT_FALSE(r.RateColumn);
  EXPECT_FALSE(r.PrincipalColumns);
  EXPECT_EQ(r.ProducedBy.rfind("Produced by Zopal - V", 0), 0u) << r.ProducedBy;
  EXPECT_EQ(std::filesystem::path(r.TableTemplate).filename(), "TableTemplate.html");
  EXPECT_EQ(std::filesystem::path(r.MemoTemplate).filename(), "MemoTemplate.html");
  EXPECT_EQ(std::filesystem::path(r.EmailTemplate).filename(), "EmailTemplate.html");
  EXPECT_EQ(std::filesystem::path(r.TableTemplate).parent_path(),
            std::filesystem::path(r.MemoTemplate).parent_path());
}

struct ColumnCase {
  const char* name;
  int page;
  std::uint8_t comFreq;
  std::uint8_t rateStyle;
  bool principalColumns;
  bool rateColumn;
};

TEST_F(MainReportsTest, OptionalColumnsFollowTheCalculation) {
  const std::vector<ColumnCase> cases = {
      {"daily, compounding frequency ignored", kDailyPage, fqNMonth, rsSingleRate, false, false},
      {"other tab without compounding", kOtherPage, fqNone, rsSingleRate, false, false},
      {"other tab compounding monthly", kOtherPage, fqNMonth, rsSingleRate, true, false},
      {"file rate", kDailyPage, fqNone, rsFileRate, false, true},
      {"adjusted file rate", kDailyPage, fqNone, rsAdjFileRate, false, true},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    made.clear();
    Ctl<QTabWidget>("pc1")->setCurrentIndex(c.page);
    // What the calculation used, as the engine's request is filled from it.
    TIntInput& in = window->Inputs().IntInput();
    in.ComFreq = c.comFreq;
    in.RateStyle = c.rateStyle;
    in.Repay.RepayStyle = rpNone;
    window->Inputs().SetChanged(false);
    AnswerStyle(kTableStyle);
    Item(kReportToPreview)->trigger();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].request.PrincipalColumns, c.principalColumns);
    EXPECT_EQ(made[0].request.RateColumn, c.rateColumn);
  }
}

// ---- Web page ----

TEST_F(MainReportsTest, WebPageSecondDialogOpensOnTheFirstChoice) {
  CalculateYear();
  const std::string chosen = (test::TestHome() / "pages" / "mine.html").string();
  webPageAnswers = {chosen, chosen};
  AnswerStyle(kTextStyle);
  Item(kReportToWebPage)->trigger();
  Item(kReportToWebPage)->trigger();
  ASSERT_EQ(webPageDefaults.size(), 2u);
  EXPECT_EQ(webPageDefaults[0], GetProductDataFolder() + "/webpage.html");
  EXPECT_EQ(webPageDefaults[1], chosen);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].destination, kReportToWebPage);
  EXPECT_EQ(made[0].request.WebPage, chosen);
  EXPECT_EQ(Reports().DefaultDestination(), 0);
}

TEST_F(MainReportsTest, WebPageCancelMakesNoReportAndKeepsTheEarlierFile) {
  CalculateYear();
  const std::string chosen = (test::TestHome() / "first.html").string();
  webPageAnswers = {chosen, ""};
  AnswerStyle(kTextStyle);
  Item(kReportToWebPage)->trigger();
  Item(kReportToWebPage)->trigger();
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(Reports().WebPage(), chosen);
}

// ---- The Report button ----

TEST_F(MainReportsTest, ButtonWithoutDefaultShowsTheArrowMessageThenFollowsTheMenu) {
  CalculateYear();
  Boxes().Expect(MsgDlgType::Error, "You must click the arrow", mrOk);
  ReportButton()->click();
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(styleDialogs, 0);

  AnswerStyle(kTextStyle);
  Item(kReportToPreview)->trigger();
  EXPECT_EQ(Reports().DefaultDestination(), kReportToPreview);
  EXPECT_EQ(ReportButton()->toolTip(), "Hint");
  EXPECT_EQ(window->Stored().Report, kReportToPreview);

  ReportButton()->click();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].destination, kReportToPreview);
}

TEST(MainReportsPicturesTest, ButtonTakesThePictureOfItsDefault) {
  Tdmc dmc;
  TFZopal window;
  TMainReports& reports = window.Reports();
  QAction* preview = reports.DestinationItem(kReportToPreview);
  QAction* sheet = reports.DestinationItem(kReportToSpreadsheet);
  ASSERT_FALSE(preview->icon().isNull());
  ASSERT_FALSE(sheet->icon().isNull());
  auto* button = window.findChild<QToolButton*>("tbPrint");
  EXPECT_TRUE(button->icon().isNull());
  reports.SetDefaultDestination(kReportToSpreadsheet);
  EXPECT_EQ(button->icon().pixmap(16).toImage(), sheet->icon().pixmap(16).toImage());
  reports.SetDefaultDestination(kReportToPreview);
  EXPECT_EQ(button->icon().pixmap(16).toImage(), preview->icon().pixmap(16).toImage());
  EXPECT_NE(button->icon().pixmap(16).toImage(), sheet->icon().pixmap(16).toImage());
}

TEST_F(MainReportsTest, EmailDraftAndWebPageNeverBecomeTheDefault) {
  CalculateYear();
  AnswerStyle(kTextStyle);
  Item(kReportToPrinter)->trigger();
  Item(kReportToEmail)->trigger();
  webPageAnswers = {(test::TestHome() / "w.html").string()};
  Item(kReportToWebPage)->trigger();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1].destination, kReportToEmail);
  EXPECT_EQ(Reports().DefaultDestination(), kReportToPrinter);
  EXPECT_EQ(ReportButton()->toolTip(), "Send report directly to Printer");

  Reports().SetDefaultDestination(kReportToEmail);
  Reports().SetDefaultDestination(kReportToWord);
  Reports().SetDefaultDestination(0);
  EXPECT_EQ(Reports().DefaultDestination(), kReportToPrinter);
}

TEST_F(MainReportsTest, ClipboardReachedAsTheButtonsDefault) {
  CalculateYear();
  window->Stored().Report = kReportToClipboard;
  Reports().SettingsLoaded();
  AnswerStyle(kTextStyle);
  ReportButton()->click();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].destination, kReportToClipboard);
}

TEST_F(MainReportsTest, AFailureInsideTheReportIsDropped) {
  CalculateYear();
  window->Engine().SetDestinations(std::make_unique<RecordingDestinations>(made, true));
  AnswerStyle(kTextStyle);
  EXPECT_NO_THROW(Item(kReportToDocument)->trigger());
  EXPECT_EQ(made.size(), 1u);
}

// ---- Settings ----

TEST_F(MainReportsTest, SettingsShowAndTakeBackTitleSwitchAndDefault) {
  TZopalSettings& s = window->Stored();
  s.ReportTitle = "Smith v Jones";
  s.Abbreviate = true;
  s.Report = kReportToSpreadsheet;
  Reports().SettingsLoaded();
  EXPECT_EQ(Ctl<QComboBox>("cmbReportTitle")->currentText(), "Smith v Jones");
  EXPECT_TRUE(Reports().AbbreviateItem()->isChecked());
  EXPECT_EQ(Reports().DefaultDestination(), kReportToSpreadsheet);

  Ctl<QComboBox>("cmbReportTitle")->setEditText(QStringLiteral("Estate of Brown"));
  EXPECT_EQ(s.ReportTitle, "Estate of Brown");
  Reports().AbbreviateItem()->trigger();
  EXPECT_FALSE(s.Abbreviate);

  s.Report = kReportToEmail;  // never a default: the one shown stays
  Reports().SettingsLoaded();
  Reports().SettingsSaving();
  EXPECT_EQ(s.Report, kReportToSpreadsheet);
}

// ---- Format menu ----

TEST_F(MainReportsTest, FormatMenuEditsTheReportStyles) {
  const std::string ini = (test::TestHome() / "fonts.ini").string();
  TRp fonts(ini, "Fonts");
  fonts.AddDefaultStyles();
  Reports().SetFonts(&fonts);
  EXPECT_EQ(Reports().Fonts(), &fonts);
  std::vector<std::string> edited;
  std::vector<FontSizeRange> sizes;
  fonts.SetFontDialog([&](ReportFontStyle& style, FontSizeRange range) {
    edited.push_back(style.style);
    sizes.push_back(range);
    style.size = 7;
    return true;
  });
  EXPECT_EQ(Ctl<QToolButton>("sbFormat")->menu(), Reports().FormatMenu());
  std::vector<QAction*> items;
  for (QAction* a : Reports().FormatMenu()->actions())
    if (!a->isSeparator() && !a->menu()) items.push_back(a);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0]->text(), "&Restore defaults");
  EXPECT_EQ(items[0]->statusTip(), "Restore Factory Preset Fonts");
  for (std::size_t i = 1; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->statusTip(), "Change Font Settings");
    items[i]->trigger();
  }
  EXPECT_EQ(edited,
            (std::vector<std::string>{"Report Title", "Column Heading", "Grid Text", "Body Text", "Footer"}));
  ASSERT_EQ(sizes.size(), 5u);
  EXPECT_EQ(sizes[4], FontSizeLimits(5, 0));
  EXPECT_EQ(fonts.FindStyle("Footer")->size, 7);

  Boxes().Expect("Restored original fonts", mrOk);
  items[0]->trigger();
  EXPECT_EQ(*fonts.FindStyle("Footer"), *FactoryFontStyle("Footer"));
}

}  // namespace
}  // namespace zqt
