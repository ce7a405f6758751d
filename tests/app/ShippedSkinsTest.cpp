// Every skin the program ships, rendered on the program's own windows: a
// disabled menu item reads greyed beside an enabled one, and the elements a
// skin colours around drawn ink (the clear button's cross, the rate editor's
// step pages, the calendar's header) stay legible by WCAG's contrast ratio
// (support/Contrast.h).
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QMenu>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FZopal.h"
#include "calc/rateeditor/RunParams2.h"
#include "calc/ui/FIntRate.h"
#include "common/dates/Dates.h"
#include "common/ui/MyRed.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "support/Contrast.h"
#include "support/FixedClock.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

TEST(ContrastRatioTest, MatchesThePublishedFigures) {
  // WCAG's own end points, black on white 21:1 and a colour on itself 1:1,
  // and the greys on white that contrast checkers publish: #767676 at 4.54:1
  // (the lightest grey that passes 4.5:1) and #999999 at 2.85:1.
  const QRgb white = qRgb(255, 255, 255);
  EXPECT_NEAR(test::ContrastRatio(qRgb(0, 0, 0), white), 21.0, 1e-9);
  EXPECT_NEAR(test::ContrastRatio(qRgb(0x12, 0x34, 0x56), qRgb(0x12, 0x34, 0x56)), 1.0, 1e-9);
  EXPECT_NEAR(test::ContrastRatio(qRgb(0x76, 0x76, 0x76), white), 4.54, 0.005);
  EXPECT_NEAR(test::ContrastRatio(white, qRgb(0x99, 0x99, 0x99)), 2.85, 0.005);
}

struct Skin {
  std::string name;  // "" for the skin stored in the program
};

std::vector<Skin> ShippedSkins() {
  std::vector<Skin> skins{{""}};
  for (const auto& entry : fs::directory_iterator(fs::path(ZQT_SOURCE_DIR) / "resources" / "skins"))
    skins.push_back({entry.path().filename().string()});
  return skins;
}

std::string SkinName(const testing::TestParamInfo<Skin>& info) {
  std::string name = info.param.name.empty() ? "Stored" : info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class ShippedSkinTest : public testing::TestWithParam<Skin> {
 protected:
  void SetUp() override {
    test::SetToday(SafeEncodeDate(2024, 3, 15));
    skins_ = std::make_unique<Tloctrls>(nullptr, (fs::path(ZQT_SOURCE_DIR) / "resources" / "skins").string());
  }
  void TearDown() override { skins_.reset(); }

  void UseSkin() {
    if (GetParam().name.empty()) {
      skins_->UseStoredSkin();
    } else {
      ASSERT_TRUE(skins_->LoadNamedSkin(GetParam().name)) << skins_->LastError();
    }
    QApplication::processEvents();
  }

  std::unique_ptr<Tloctrls> skins_;
};

TEST_P(ShippedSkinTest, DisabledMenuItemsReadGreyed) {
  // The main window's help menu, whose "Run Zopal Professional..." is
  // disabled where that program is not installed.
  TFZopal window;
  UseSkin();
  QMenu* menu = window.Form().tbHelp->menu();
  ASSERT_NE(menu, nullptr);
  QAction* enabled = menu->findChild<QAction*>(QStringLiteral("ProxyServer1"));
  QAction* disabled = menu->findChild<QAction*>(QStringLiteral("RunZopalProfessional1"));
  ASSERT_TRUE(enabled && disabled);
  menu->popup(QPoint(0, 0));
  disabled->setEnabled(false);
  const QImage image = test::GrabShown(*menu);
  const double enabledInk = test::InkContrast(image, test::InImage(menu->actionGeometry(enabled), image));
  const double disabledInk = test::InkContrast(image, test::InImage(menu->actionGeometry(disabled), image));
  menu->hide();
  EXPECT_GE(enabledInk, 4.5) << "an enabled item is legible";
  EXPECT_LT(disabledInk, enabledInk * 0.6) << "a disabled item reads paler than an enabled one";
  EXPECT_GT(disabledInk, 1.8) << "and is still there to be read";
}

TEST_P(ShippedSkinTest, TheClearButtonsCrossShows) {
  // The window is made before the chosen skin is loaded, as the program's
  // start makes it.
  skins_->UseStoredSkin();
  TFZopal window;
  window.show();
  UseSkin();
  QToolButton* clear = window.Form().sbClr;
  // The button draws on the window's background: grab it from the window.
  QApplication::processEvents();
  const QImage image = window.grab(QRect(clear->mapTo(&window, QPoint(0, 0)), clear->size()))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  EXPECT_GE(test::InkContrast(image, image.rect()), 3.0);
}

TEST_P(ShippedSkinTest, TheClearButtonsCrossFollowsASkinChange) {
  // A skin chosen from the menu while the window is open: the cross drawn for
  // the skin before (light ink on a dark skin, dark on a light one) must not
  // stay on this skin's button.
  for (const Skin& before : ShippedSkins()) {
    if (before.name == GetParam().name) continue;
    SCOPED_TRACE(before.name.empty() ? "after the stored skin" : "after " + before.name);
    if (before.name.empty()) {
      skins_->UseStoredSkin();
    } else {
      ASSERT_TRUE(skins_->LoadNamedSkin(before.name)) << skins_->LastError();
    }
    TFZopal window;
    window.show();
    QApplication::processEvents();
    UseSkin();
    QToolButton* clear = window.Form().sbClr;
    const QImage image = window.grab(QRect(clear->mapTo(&window, QPoint(0, 0)), clear->size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(test::InkContrast(image, image.rect()), 3.0);
  }
}

TEST_P(ShippedSkinTest, TheRateEditorsStepPagesAreLegible) {
  SetRateEditorPageFolder((fs::path(ZQT_SOURCE_DIR) / "resources" / "wizard").string());
  UseSkin();
  TRunParams_2 params;
  TFIntRate editor(params, 2);
  editor.show();
  auto* page = editor.findChild<TMyRed*>(QStringLiteral("reWizard"));
  ASSERT_NE(page, nullptr);
  QTextDocument* document = page->document();
  ASSERT_FALSE(document->isEmpty()) << "the first step's page is shown";
  const QImage image = test::GrabShown(*page->viewport());
  QTextBlock title = document->firstBlock();
  QTextBlock body = title.next();
  while (body.isValid() && body.text().trimmed().isEmpty()) body = body.next();
  ASSERT_TRUE(body.isValid());
  for (const QTextBlock& block : {title, body}) {
    const QRect area = document->documentLayout()->blockBoundingRect(block).toAlignedRect();
    EXPECT_GE(test::InkContrast(image, test::InImage(area.adjusted(0, 0, 0, -1), image)), 4.5)
        << block.text().toStdString();
  }
  SetRateEditorPageFolder({});
}

TEST_P(ShippedSkinTest, TheCalendarsHeaderIsLegible) {
  UseSkin();
  QCalendarWidget calendar;
  calendar.setSelectedDate(QDate(2024, 3, 15));
  calendar.resize(320, 220);
  calendar.show();
  auto* view = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(view, nullptr);
  const QImage image = test::GrabShown(*view->viewport());
  const QAbstractItemModel* days = view->model();
  // Row 0 holds the weekday names, column 0 the week numbers.
  for (int column = 1; column < days->columnCount(); ++column) {
    const QModelIndex name = days->index(0, column);
    const double ink = test::InkContrast(image, test::InImage(view->visualRect(name), image));
    // Qt draws Saturday and Sunday red, a colour no skin chooses: they are
    // held to the 3:1 of large text, the other days to the 4.5:1 of text.
    const bool weekend = column >= 6;
    EXPECT_GE(ink, weekend ? 3.0 : 4.5) << days->data(name).toString().toStdString();
  }
  for (int row = 1; row < days->rowCount(); ++row) {
    const QModelIndex week = days->index(row, 0);
    EXPECT_GE(test::InkContrast(image, test::InImage(view->visualRect(week), image)), 4.5)
        << "week " << days->data(week).toString().toStdString();
  }
  auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  auto* bar = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
  ASSERT_TRUE(month && bar);
  const QImage barImage = test::GrabShown(*bar);
  EXPECT_GE(test::InkContrast(barImage, test::InImage(month->geometry(), barImage)), 4.5)
      << "the month in the navigation bar";
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkinTest, testing::ValuesIn(ShippedSkins()), SkinName);

}  // namespace
}  // namespace zqt
