// The help pages and the tips name the program's captions as they read: a
// help page sets each caption in bold, a tip quotes it in double quotes. Every
// caption so named must be one that the program's windows show: an item of a
// menu that is offered, a button, a label, a tab, a list item or a window's
// title, with accelerator marks ignored.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/FRepay.h"
#include "app/FZopal.h"
#include "app/support/FTips.h"
#include "calc/IntRecords.h"
#include "calc/RepInput.h"
#include "calc/extracalc/ExtraCalcState.h"
#include "calc/rateeditor/RunParams2.h"
#include "calc/ui/ExtraCalcs.h"
#include "calc/ui/FIntRate.h"
#include "calc/ui/ReportStyleDialog.h"
#include "common/dates/Dates.h"
#include "support/FixedClock.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A caption as the user reads it: accelerator marks gone ("&&" is a shown
// "&"), the shortcut after a tab gone, line breaks and runs of blanks as one
// blank, no blanks at the ends.
std::string Shown(const QString& caption) {
  QString text = caption.section(QLatin1Char('\t'), 0, 0);
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out.simplified().toStdString();
}

std::string DecodeEntities(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""},
                                                          {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), plain);
  }
  return text;
}

// The captions a help page names: the texts set in bold.
std::vector<std::string> PageCaptions(const std::string& html) {
  std::vector<std::string> captions;
  static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  for (auto it = bold.globalMatch(QString::fromStdString(html)); it.hasNext();) {
    const QString inner = it.next().captured(1);
    captions.push_back(
        QString::fromStdString(DecodeEntities(inner.toStdString())).simplified().toStdString());
  }
  return captions;
}

// The captions a tips source names: the texts in double quotes of its tips.
std::vector<std::string> TipCaptions(const std::string& source) {
  std::vector<std::string> captions;
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind('#', 0) == 0) continue;
    for (std::size_t open = line.find('"'); open != std::string::npos;) {
      const std::size_t close = line.find('"', open + 1);
      if (close == std::string::npos) {
        captions.push_back(line.substr(open));  // an unclosed quote cannot match
        break;
      }
      captions.push_back(
          QString::fromStdString(line.substr(open + 1, close - open - 1)).simplified().toStdString());
      open = line.find('"', close + 1);
    }
  }
  return captions;
}

void AddWidgetCaptions(QWidget& window, std::set<std::string>& captions) {
  captions.insert(Shown(window.windowTitle()));
  for (const QLabel* label : window.findChildren<QLabel*>()) captions.insert(Shown(label->text()));
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    captions.insert(Shown(button->text()));
  for (const QGroupBox* group : window.findChildren<QGroupBox*>()) captions.insert(Shown(group->title()));
  for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) captions.insert(Shown(tabs->tabText(i)));
  }
  for (const QComboBox* list : window.findChildren<QComboBox*>()) {
    for (int i = 0; i < list->count(); ++i) captions.insert(Shown(list->itemText(i)));
  }
  // Only items that a menu offers: a hidden item (one that only carries a
  // shortcut, or one that is not offered) is no caption the user sees.
  std::vector<const QWidget*> menus;
  for (const QMenu* menu : window.findChildren<QMenu*>()) menus.push_back(menu);
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) menus.push_back(bar);
  for (const QWidget* menu : menus) {
    for (const QAction* item : menu->actions())
      if (item->isVisible() && !item->isSeparator()) captions.insert(Shown(item->text()));
  }
  captions.erase(std::string());
}

class HelpCaptionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::SetToday(SafeEncodeDate(2024, 3, 15));
    known_ = new std::set<std::string>;
    auto window = std::make_unique<TFZopal>();
    AddWidgetCaptions(*window, *known_);
    TRepayParams repay;
    TFRepInp plan(repay);
    AddWidgetCaptions(plan, *known_);
    TExtraCalcState state;
    InitExtraCalcState(state);
    TFExtraCalcs extra(state, TExtraCalcContext{});
    AddWidgetCaptions(extra, *known_);
    TRunParams_2 params;
    TFIntRate editor(params, 2);
    AddWidgetCaptions(editor, *known_);
    TFTip tips(nullptr, false);
    AddWidgetCaptions(tips, *known_);
    ReportStyleDialog style{TRepInput{}};
    AddWidgetCaptions(style, *known_);
  }
  static void TearDownTestSuite() {
    delete known_;
    known_ = nullptr;
  }

  // The named captions that no window shows.
  static std::vector<std::string> Unknown(const std::vector<std::string>& named) {
    std::vector<std::string> unknown;
    for (const std::string& caption : named)
      if (known_->count(caption) == 0) unknown.push_back(caption);
    return unknown;
  }

  static std::set<std::string>* known_;
};

std::set<std::string>* HelpCaptionsTest::known_ = nullptr;

std::string Listed(const std::vector<std::string>& captions) {
  std::string text;
  for (const std::string& caption : captions) text += "\n  \"" + caption + "\"";
  return text;
}

TEST_F(HelpCaptionsTest, TheWindowsCaptionsAreGathered) {
  // The gathering itself: menu items of each toolbar button, the rate menu,
  // the dialogs' buttons and titles, list items and tabs.
  for (const char* caption :
       {"Calculate", "Clear Inputs", "Repayment Plan...", "Print Preview", "Restore defaults", "Date Format",
        "Check for Interest Rate updates...", "Create new rates file...", "Remember Inputs when Restart",
        "Repayment Plan", "Accept", "Calendar & Date Calculator", "Interest Rates Wizard",
        "Show tips at startup", "Use shaded rows", "Single Rate"})
    EXPECT_EQ(known_->count(caption), 1u) << caption;
  EXPECT_EQ(known_->count("Recalculate"), 0u) << "an item that only carries a shortcut is not offered";
}

TEST_F(HelpCaptionsTest, EveryCaptionAHelpPageNamesIsShown) {
  const fs::path folder = fs::path(ZQT_SOURCE_DIR) / "resources" / "help";
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::vector<std::string> unknown = Unknown(PageCaptions(ReadAll(entry.path())));
    EXPECT_TRUE(unknown.empty()) << entry.path().filename().string()
                                 << " names captions the program does not show:" << Listed(unknown);
  }
  EXPECT_GT(pages, 0);
}

TEST_F(HelpCaptionsTest, EveryCaptionATipQuotesIsShown) {
  const std::string source = ReadAll(fs::path(ZQT_SOURCE_DIR) / "resources" / "tips" / "tips.txt");
  const std::vector<std::string> named = TipCaptions(source);
  EXPECT_FALSE(named.empty());
  const std::vector<std::string> unknown = Unknown(named);
  EXPECT_TRUE(unknown.empty()) << "tips.txt quotes captions the program does not show:" << Listed(unknown);
}

TEST_F(HelpCaptionsTest, CaptionsTheProgramDoesNotShowAreFound) {
  struct Case {
    const char* name;
    std::vector<std::string> named;
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"a page naming a button the window lacks",
       PageCaptions("<p>the <b>Recalculate</b> button and <b>Calculate</b></p>"),
       {"Recalculate"}},
      {"a page naming a caption across a line break", PageCaptions("<li><b>Clear\n  Inputs</b></li>"), {}},
      {"a page with an entity in a caption", PageCaptions("<b>Replace repeated amounts with &quot;</b>"), {}},
      {"a tip naming an item by another name",
       TipCaptions("Use \"New Rate File\" to type in your own series."),
       {"New Rate File"}},
      {"a tip quoting an item as it reads",
       TipCaptions("Use \"Create new rates file...\" on that menu."),
       {}},
      {"a comment of the tips source is no tip", TipCaptions("# A line \"== Title\" starts a tip"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Unknown(c.named), c.unknown) << c.name;
}

}  // namespace
}  // namespace zqt
