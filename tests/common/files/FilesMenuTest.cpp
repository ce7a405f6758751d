#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/files/FilesMenu.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

// A menu tree in memory standing in for the window's menus.
struct Node {
  FilesMenuItem item;
  std::vector<std::unique_ptr<Node>> children;
};

class FakeMenu : public FilesMenuTarget {
 public:
  Node root;  // the menu that holds the anchor
  Node* anchor = nullptr;
  bool hasParent = true;
  bool hotkeysManual = false;

  FakeMenu() {
    Add(&root, "miOpen", "Open...");
    anchor = Add(&root, "_miAboveBarFolder", "Rate files");
    Add(&root, "miExit", "Exit");
  }
  static Node* Add(Node* menu, const std::string& name, const std::string& caption) {
    auto n = std::make_unique<Node>();
    n->item.name = name;
    n->item.caption = caption;
    menu->children.push_back(std::move(n));
    return menu->children.back().get();
  }

  Menu AnchorParent() override { return hasParent ? &root : nullptr; }
  int AnchorIndex() override {
    for (std::size_t i = 0; i < root.children.size(); ++i)
      if (root.children[i].get() == anchor) return static_cast<int>(i);
    return -1;
  }
  void RemoveItemsWithPrefix(std::string_view prefix) override {
    std::erase_if(root.children, [&](const std::unique_ptr<Node>& n) {
      return n.get() != anchor && n->item.name.compare(0, prefix.size(), prefix) == 0;
    });
  }
  void SetManualHotkeys() override { hotkeysManual = true; }
  static bool Has(const Node& n, std::string_view name) {
    if (n.item.name == name) return true;
    for (const auto& c : n.children)
      if (Has(*c, name)) return true;
    return false;
  }
  bool NameTaken(Menu, std::string_view name) override { return Has(root, name); }
  Menu AddItem(Menu menu, int position, const FilesMenuItem& item) override {
    auto* m = static_cast<Node*>(menu);
    auto n = std::make_unique<Node>();
    n->item = item;
    Node* raw = n.get();
    if (position < 0)
      m->children.push_back(std::move(n));
    else
      m->children.insert(m->children.begin() + position, std::move(n));
    return raw;
  }

  // The shape of a menu: captions, submenus in braces.
  static std::string Shape(const Node& n) {
    std::string s;
    for (const auto& c : n.children) {
      if (!s.empty()) s += "|";
      s += c->item.caption;
      if (!c->children.empty()) s += "{" + Shape(*c) + "}";
    }
    return s;
  }
  std::string Shape() const { return Shape(root); }
};

class FilesMenuTest : public ::testing::Test {
 protected:
  std::string lib = (zqt::test::TestHome() / "Lib").string();
  void SetUp() override {
    for (const char* f :
         {"Commonwealth.ci2", "TAX RATES/qld.ci2", "TAX RATES/nsw.ci2", "notes.txt", "TAX RATES/old/x.CI2"}) {
      const fs::path p = fs::path(lib) / f;
      fs::create_directories(p.parent_path());
      std::ofstream(p) << f;
    }
  }
  FilesMenuOptions MainWindowOptions() const {
    FilesMenuOptions o;
    o.relativeCaptions = true;
    o.submenus = true;
    o.firstLevel = 0;
    o.fileImageIndex = 50;
    o.namePrefix = "miRate";
    return o;
  }
};

struct ShapeCase {
  const char* name;
  std::function<void(FilesMenuOptions&)> adjust;
  std::string shape;
  int made;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.shape, c.made); }

class FilesMenuShapes : public FilesMenuTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FilesMenuShapes, BuildsTheExpectedMenu) {
  FakeMenu menu;
  FilesMenuOptions o = MainWindowOptions();
  GetParam().adjust(o);
  std::string found;
  EXPECT_EQ(BuildFilesMenu(menu, "\"" + lib + "\"", "ci2", found, o), GetParam().made);
  EXPECT_EQ(menu.Shape(), GetParam().shape);
  EXPECT_TRUE(menu.hotkeysManual);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesMenuShapes,
    ::testing::Values(
        ShapeCase{"submenus_per_folder", [](FilesMenuOptions&) {},
                  "Open...|Rate files|Commonwealth.ci2|Tax Rates{nsw.ci2|Old{x.CI2}|qld.ci2}|-|Exit", 7},
        ShapeCase{"flat", [](FilesMenuOptions& o) { o.submenus = false; },
                  "Open...|Rate files|Commonwealth.ci2|nsw.ci2|x.CI2|qld.ci2|-|Exit", 5},
        ShapeCase{"filter_refuses_separator_and_a_file",
                  [](FilesMenuOptions& o) {
                    o.filter = [](const std::string& p) {
                      return p != "-" && p.find("nsw") == std::string::npos;
                    };
                  },
                  "Open...|Rate files|Commonwealth.ci2|Tax Rates{Old{x.CI2}|qld.ci2}|Exit", 5},
        ShapeCase{"caption_call_back",
                  [](FilesMenuOptions& o) {
                    o.caption = [](const std::string& p, int) {
                      return p == "-" ? std::string("-") : fs::path(p).stem().string() + " rates";
                    };
                  },
                  "Open...|Rate files|Commonwealth rates|Tax Rates{nsw rates|Old{x rates}|qld rates}|-|Exit",
                  7},
        ShapeCase{"from_level_one", [](FilesMenuOptions& o) { o.firstLevel = 1; },
                  // The separator entry has one part only, so it is passed over like the top file.
                  "Open...|Rate files|nsw.ci2|Old{x.CI2}|qld.ci2|Exit", 4}),
    test::TestNames());

TEST_F(FilesMenuTest, ItemsCarryNamesTagsHintsAndImages) {
  FakeMenu menu;
  FilesMenuOptions o = MainWindowOptions();
  o.folderImageIndex = 7;
  o.tag = [](const std::string& p, const std::string& caption) {
    return static_cast<int64_t>(p.size() * 1000 + caption.size());
  };
  SetFilesMenuNameCounter(41);
  std::string found;
  BuildFilesMenu(menu, lib, "ci2", found, o);
  const FilesMenuItem& file = menu.root.children[2]->item;
  EXPECT_EQ(file.name, "miRate42");
  EXPECT_EQ(file.hint, lib + "/Commonwealth.ci2");
  EXPECT_EQ(file.tag, static_cast<int64_t>(file.hint.size() * 1000 + file.caption.size()));
  EXPECT_EQ(file.imageIndex, 50);
  EXPECT_FALSE(file.isFolder);
  const FilesMenuItem& folder = menu.root.children[3]->item;
  EXPECT_EQ(folder.name, "miRate43");
  EXPECT_TRUE(folder.isFolder);
  EXPECT_EQ(folder.imageIndex, 7);
  EXPECT_EQ(folder.tag, 0);
  EXPECT_EQ(folder.hint, lib + "/TAX RATES/nsw.ci2");
  EXPECT_EQ(FilesMenuNameCounter(), 41 + 7);
}

TEST_F(FilesMenuTest, BuildingTwiceGivesTheSameMenu) {
  FakeMenu menu;
  std::string found;
  const int first = BuildFilesMenu(menu, lib, "ci2", found, MainWindowOptions());
  const std::string shape = menu.Shape();
  EXPECT_EQ(BuildFilesMenu(menu, lib, "ci2", found, MainWindowOptions()), first);
  EXPECT_EQ(menu.Shape(), shape);
}

TEST_F(FilesMenuTest, AFolderListedTwiceListsEachFileOnce) {
  FakeMenu menu;
  std::string found;
  BuildFilesMenu(menu, lib + ";" + lib, "ci2", found, MainWindowOptions());
  EXPECT_EQ(menu.Shape(), "Open...|Rate files|Commonwealth.ci2|Tax Rates{nsw.ci2|Old{x.CI2}|qld.ci2}|-|Exit");
}

TEST_F(FilesMenuTest, ItemsOfTheSameCaptionAreEachShownAndOtherItemsAreLeftAlone) {
  // The menu already shows a recent file "Commonwealth rates" and a command
  // "Tax Rates": a file and a sub-folder reading the same are items of their own.
  FakeMenu menu;
  FakeMenu::Add(&menu.root, "miMru1", "Commonwealth rates");
  FakeMenu::Add(&menu.root, "miTax", "TAX RATES");
  FilesMenuOptions o = MainWindowOptions();
  // Every file of the tax folder has the same menu name.
  o.caption = [](const std::string& p, int) {
    if (p == "-") return std::string("-");
    return p.find("TAX RATES") != std::string::npos ? std::string("State rates")
                                                    : fs::path(p).stem().string() + " rates";
  };
  std::string found;
  EXPECT_EQ(BuildFilesMenu(menu, lib, "ci2", found, o), 7);
  EXPECT_EQ(
      menu.Shape(),
      "Open...|Rate files|Commonwealth rates|Tax Rates{State rates|Old{State rates}|State rates}|-|Exit|"
      "Commonwealth rates|TAX RATES");
  // Built again: the same, and the other items still hold nothing.
  BuildFilesMenu(menu, lib, "ci2", found, o);
  EXPECT_EQ(
      menu.Shape(),
      "Open...|Rate files|Commonwealth rates|Tax Rates{State rates|Old{State rates}|State rates}|-|Exit|"
      "Commonwealth rates|TAX RATES");
}

TEST_F(FilesMenuTest, NamesAlreadyTakenAreSkippedAndTheCounterWraps) {
  FakeMenu menu;
  Node* tools = FakeMenu::Add(&menu.root, "miTools", "Tools");
  FakeMenu::Add(tools, "miRate1", "someone else's");
  SetFilesMenuNameCounter(1000000001);
  std::string found;
  BuildFilesMenu(menu, lib, "ci2", found, MainWindowOptions());
  EXPECT_EQ(menu.root.children[2]->item.name, "miRate2");
}

TEST_F(FilesMenuTest, NothingIsMadeWithoutAParentOrWithoutFiles) {
  FakeMenu orphan;
  orphan.hasParent = false;
  std::string found = "unchanged";
  EXPECT_EQ(BuildFilesMenu(orphan, lib, "ci2", found, MainWindowOptions()), 0);
  EXPECT_EQ(found, "unchanged");

  FakeMenu menu;
  const std::string empty = (zqt::test::TestHome() / "empty").string();
  fs::create_directories(empty);
  EXPECT_EQ(BuildFilesMenu(menu, empty, "ci2", found, MainWindowOptions()), 0);
  EXPECT_EQ(menu.Shape(), "Open...|Rate files|Exit");
  EXPECT_TRUE(found.empty());
}

TEST_F(FilesMenuTest, ItemsOfFilesThatAreGoneAreRemovedWhenNoFileIsLeft) {
  const std::string folder = (zqt::test::TestHome() / "emptied").string();
  fs::create_directories(folder);
  std::ofstream(folder + "/only.ci2") << "x";
  FakeMenu menu;
  std::string found;
  EXPECT_EQ(BuildFilesMenu(menu, folder, "ci2", found, MainWindowOptions()), 2);
  EXPECT_EQ(menu.Shape(), "Open...|Rate files|only.ci2|-|Exit");
  fs::remove(folder + "/only.ci2");
  EXPECT_EQ(BuildFilesMenu(menu, folder, "ci2", found, MainWindowOptions()), 0);
  EXPECT_EQ(menu.Shape(), "Open...|Rate files|Exit");
}

TEST_F(FilesMenuTest, FilesOfOtherExtensionsStillCountAsFound) {
  // Only notes.txt-like files: the walk finds files, the list has none that fit,
  // so only the separator is added.
  const std::string other = (zqt::test::TestHome() / "other").string();
  fs::create_directories(other);
  std::ofstream(other + "/readme.txt") << "x";
  FakeMenu menu;
  std::string found;
  EXPECT_EQ(BuildFilesMenu(menu, other, "ci2", found, MainWindowOptions()), 1);
  EXPECT_EQ(menu.Shape(), "Open...|Rate files|-|Exit");
}

}  // namespace
}  // namespace zqt
