// Where a window opens: centred on a screen's available area and never beyond
// it. The figures are plain arithmetic on the areas: the centred corner lies
// half the spare width and height in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <ostream>

#include "common/ui/ScreenPlacement.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct CentreCase {
  const char* name;
  QSize frame;
  QRect area;
  QPoint expected;
};

void PrintTo(const CentreCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.frame.width(), c.frame.height(), c.area.x(), c.area.y(), c.area.width(),
                    c.area.height(), c.expected.x(), c.expected.y());
}

class CentredTopLeftTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredTopLeftTest, CentresOnTheAreaAndKeepsInsideIt) {
  const CentreCase& c = GetParam();
  const QPoint at = CentredTopLeft(c.frame, c.area);
  EXPECT_EQ(at, c.expected);
  // Whatever fits lies wholly inside the area; what does not keeps its
  // top-left corner (its title bar) on it.
  const QRect placed(at, c.frame);
  if (c.frame.width() <= c.area.width() && c.frame.height() <= c.area.height())
    EXPECT_TRUE(c.area.contains(placed));
  else
    EXPECT_TRUE(c.area.contains(placed.topLeft()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentredTopLeftTest,
    ::testing::Values(
        // (1600 - 600) / 2 = 500, (1000 - 490) / 2 = 255
        CentreCase{"1600 x 1000 screen", {600, 490}, {0, 0, 1600, 1000}, {500, 255}},
        // (1280 - 600) / 2 = 340, (900 - 490) / 2 = 205
        CentreCase{"1280 x 900 screen", {600, 490}, {0, 0, 1280, 900}, {340, 205}},
        // a panel of 27 pixels at the top: 27 + (873 - 520) / 2 = 203
        CentreCase{"panel at the top", {600, 520}, {0, 27, 1280, 873}, {340, 203}},
        // the second screen to the right of a 1920 wide one: 1920 + (1280 - 600) / 2 = 2260
        CentreCase{"second screen", {600, 490}, {1920, 0, 1280, 1024}, {2260, 267}},
        // an odd spare pixel goes to the right and bottom: (801 - 600) / 2 = 100
        CentreCase{"odd spare pixel", {600, 490}, {0, 0, 801, 601}, {100, 55}},
        CentreCase{"exactly the area", {800, 600}, {0, 0, 800, 600}, {0, 0}},
        CentreCase{"taller than the area", {600, 700}, {0, 30, 1024, 570}, {212, 30}},
        CentreCase{"larger both ways", {1400, 900}, {100, 20, 1280, 800}, {100, 20}}),
    test::TestNames());

struct InsideCase {
  const char* name;
  QRect frame;
  QRect area;
  QPoint expected;
};

void PrintTo(const InsideCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.frame.x(), c.frame.y(), c.frame.width(), c.frame.height(), c.expected.x(),
                    c.expected.y());
}

class InsideTopLeftTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(InsideTopLeftTest, MovesTheLeastIntoTheArea) {
  const InsideCase& c = GetParam();
  EXPECT_EQ(InsideTopLeft(c.frame, c.area), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsideTopLeftTest,
    ::testing::Values(
        InsideCase{"already inside", {340, 205, 600, 490}, {0, 0, 1280, 900}, {340, 205}},
        // the window the desktop put at 680,425 on 1280 x 900: its bottom 15 pixels below
        InsideCase{"bottom off the screen", {680, 425, 600, 490}, {0, 0, 1280, 900}, {680, 410}},
        InsideCase{"right and bottom off", {999, 505, 600, 520}, {0, 0, 1280, 900}, {680, 380}},
        InsideCase{"above and left of the area", {-50, 5, 600, 490}, {0, 27, 1280, 873}, {0, 27}},
        InsideCase{"larger than the area", {300, 300, 1400, 950}, {0, 0, 1280, 900}, {0, 0}}),
    test::TestNames());

// A window placed on the screen it runs on: centred on its available area
// and wholly inside it, whatever size Qt's own placement would leave alone.
TEST(CentreOnScreenOfCursorTest, PlacesAWindowWhollyOnItsScreen) {
  QScreen* screen = ScreenOfCursor();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  QMainWindow window;
  window.resize(area.width() - 20, area.height() - 40);
  window.show();
  CentreOnScreenOfCursor(window);
  const QRect frame = window.frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
  EXPECT_EQ(frame.topLeft(), CentredTopLeft(frame.size(), area));

  window.move(area.right() - 100, area.bottom() - 100);
  KeepOnScreen(window);
  EXPECT_TRUE(area.contains(window.frameGeometry()));
}

}  // namespace
}  // namespace zqt
