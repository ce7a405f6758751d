#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ui/PathListMenu.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

// Captions of a menu, submenus in braces.
QString Shape(const QMenu* menu) {
  QStringList parts;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      parts << "-";
    } else if (QMenu* sub = a->menu()) {
      parts << MenuCaptionOf(a) + "{" + Shape(sub) + "}";
    } else {
      parts << MenuCaptionOf(a);
    }
  }
  return parts.join('|');
}

class PathListMenuTest : public ::testing::Test {
 protected:
  std::string lib = (zqt::test::TestHome() / "Lib").string();
  QMenu menu;
  QAction* open = nullptr;
  QAction* anchor = nullptr;
  QAction* exit = nullptr;

  void SetUp() override {
    for (const char* f : {"R&D.ci2", "TAX RATES/qld.ci2", "TAX RATES/nsw.ci2"}) {
      const fs::path p = fs::path(lib) / f;
      fs::create_directories(p.parent_path());
      std::ofstream(p) << f;
    }
    open = menu.addAction("Open...");
    anchor = menu.addAction("Rate files");
    anchor->setObjectName("_miAboveBarFolder");
    exit = menu.addAction("Exit");
  }
  FilesMenuOptions Options() const {
    FilesMenuOptions o;
    o.relativeCaptions = true;
    o.submenus = true;
    o.fileImageIndex = 50;
    o.namePrefix = "miRate";
    o.tag = [](const std::string& path, const std::string&) { return static_cast<int64_t>(path.size()); };
    return o;
  }
};

TEST_F(PathListMenuTest, InsertsItemsAfterTheAnchorWithSubmenusPerFolder) {
  std::vector<QString> clicked;
  std::vector<int> icons;
  std::string found;
  const int made = BuildFilesMenu(
      &menu, anchor, lib, "ci2", found, Options(), [&](QAction* a) { clicked.push_back(a->statusTip()); },
      [&](int index) {
        icons.push_back(index);
        return QIcon();
      });
  EXPECT_EQ(made, 5);
  EXPECT_EQ(Shape(&menu), "Open...|Rate files|R&D.ci2|Tax Rates{nsw.ci2|qld.ci2}|-|Exit");

  QAction* file = menu.actions().at(2);
  EXPECT_EQ(file->text(), "R&&D.ci2");  // shown as R&D, no mnemonic
  EXPECT_TRUE(file->objectName().startsWith("miRate"));
  EXPECT_EQ(file->statusTip().toStdString(), lib + "/R&D.ci2");
  EXPECT_EQ(file->property("tag").toLongLong(), static_cast<qint64>((lib + "/R&D.ci2").size()));
  EXPECT_EQ(file->property("imageIndex").toInt(), 50);
  EXPECT_EQ(icons, std::vector<int>(4, 50));  // three files and the separator entry

  file->trigger();
  QMenu* taxRates = menu.actions().at(3)->menu();
  ASSERT_NE(taxRates, nullptr);
  taxRates->actions().at(1)->trigger();
  menu.actions().at(3)->trigger();  // a folder's item has no click handler
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[0].toStdString(), lib + "/R&D.ci2");
  EXPECT_EQ(clicked[1].toStdString(), lib + "/TAX RATES/qld.ci2");
}

TEST_F(PathListMenuTest, RebuildingReplacesTheEarlierItems) {
  std::string found;
  BuildFilesMenu(&menu, anchor, lib, "ci2", found, Options(), nullptr);
  const QString first = Shape(&menu);
  std::ofstream(lib + "/added.ci2") << "x";
  BuildFilesMenu(&menu, anchor, lib, "ci2", found, Options(), nullptr);
  EXPECT_EQ(Shape(&menu), "Open...|Rate files|added.ci2|R&D.ci2|Tax Rates{nsw.ci2|qld.ci2}|-|Exit");
  fs::remove(lib + "/added.ci2");
  BuildFilesMenu(&menu, anchor, lib, "ci2", found, Options(), nullptr);
  EXPECT_EQ(Shape(&menu), first);
  EXPECT_EQ(menu.actions().size(), 6);
}

TEST_F(PathListMenuTest, AnAnchorOutsideTheMenuBuildsNothing) {
  QAction stray("stray");
  std::string found;
  EXPECT_EQ(BuildFilesMenu(&menu, &stray, lib, "ci2", found, Options(), nullptr), 0);
  EXPECT_EQ(Shape(&menu), "Open...|Rate files|Exit");
}

}  // namespace
}  // namespace zqt
