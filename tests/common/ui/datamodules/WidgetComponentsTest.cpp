#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <string>
#include <vector>

#include "common/ui/DateField.h"
#include "common/ui/MyRed.h"
#include "common/ui/datamodules/WidgetComponents.h"

namespace zqt {
namespace {

template <class W>
W* Add(QWidget* parent, const char* name, int tag = 0) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  if (tag != 0) w->setProperty("tag", tag);
  return w;
}

TEST(WidgetComponentsTest, WalkerGivesFormControlsTheCommonSettings) {
  QWidget form;
  auto* cleared = Add<QFrame>(&form, "paTitle");
  cleared->setProperty("caption", QStringLiteral("design-time text"));
  auto* kept = Add<QFrame>(&form, "_paKeep");
  kept->setProperty("caption", QStringLiteral("Keep me"));
  auto* box = Add<QGroupBox>(&form, "gbDates");
  box->setTitle(QStringLiteral("Dates"));
  auto* combo = Add<QComboBox>(&form, "cbStyle");
  auto* skipped = Add<QComboBox>(&form, "cbSkipped", -1);
  auto* stack = Add<QStackedWidget>(&form, "nbFaces");
  stack->addWidget(new QWidget);
  stack->addWidget(new QWidget);
  stack->setCurrentIndex(1);
  auto* tabs = Add<QTabWidget>(&form, "pcPages");
  tabs->addTab(new QWidget, QStringLiteral("One"));
  tabs->addTab(new QWidget, QStringLiteral("Two"));
  tabs->setCurrentIndex(1);
  auto* red = Add<TMyRed>(&form, "redNotes");
  red->setMaxLength(100);
  red->setPrintPageSize(kPaperLetter);

  std::vector<std::string> reached;
  ApplyFormDefaults(&form, [&reached](FormComponent& c) {
    if (ControlOf(c) != nullptr && !c.Name().empty()) reached.push_back(c.Name());
  });

  EXPECT_TRUE(cleared->property("caption").toString().isEmpty());
  EXPECT_EQ(kept->property("caption").toString().toStdString(), "Keep me");
  EXPECT_TRUE(box->title().isEmpty());
  EXPECT_EQ(combo->maxVisibleItems(), kComboDropDownCount);
  EXPECT_NE(skipped->maxVisibleItems(), kComboDropDownCount);
  EXPECT_EQ(stack->currentIndex(), 0);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(red->MaxLength(), 0);
  EXPECT_EQ(red->PrintPageSize(), kPaperA4);
  // Every named control reaches the call-back in creation order, the one with
  // a negative tag too.
  const std::vector<std::string> named = {"paTitle",   "_paKeep", "gbDates", "cbStyle",
                                          "cbSkipped", "nbFaces", "pcPages", "redNotes"};
  std::vector<std::string> ours;
  for (const std::string& n : reached)
    if (std::find(named.begin(), named.end(), n) != named.end()) ours.push_back(n);
  EXPECT_EQ(ours, named);
}

TEST(WidgetComponentsTest, ControlsOnTabPagesAreWalked) {
  QWidget form;
  auto* tabs = Add<QTabWidget>(&form, "pcPages");
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsFirst"));
  auto* combo = Add<QComboBox>(page, "cbOnPage");
  Add<TDateField>(page, "edOnPage");
  tabs->addTab(page, QStringLiteral("First"));
  std::vector<std::string> reached;
  ApplyFormDefaults(&form, [&reached](FormComponent& c) { reached.push_back(c.Name()); });
  EXPECT_EQ(combo->maxVisibleItems(), kComboDropDownCount);
  for (const char* name : {"tsFirst", "cbOnPage", "edOnPage"})
    EXPECT_NE(std::find(reached.begin(), reached.end(), name), reached.end()) << name;
  // The tab widget's own parts are no controls of the form.
  for (const std::string& name : reached) EXPECT_FALSE(name.starts_with("qt_")) << name;
}

TEST(WidgetComponentsTest, ReapplyKeepsThePagesShown) {
  QWidget form;
  auto* stack = Add<QStackedWidget>(&form, "nbFaces");
  stack->addWidget(new QWidget);
  stack->addWidget(new QWidget);
  stack->setCurrentIndex(1);
  ApplyFormDefaultsEx(&form, kFormDefaultsReapply, {});
  EXPECT_EQ(stack->currentIndex(), 1);
}

struct KindCase {
  const char* name;
  QWidget* (*make)();
  FormComponentKind kind;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class ComponentKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ComponentKindTest, KindFollowsTheClass) {
  const KindCase& c = GetParam();
  std::unique_ptr<QWidget> widget(c.make());
  EXPECT_EQ(TWidgetComponent(widget.get()).Kind(), c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ComponentKindTest,
    ::testing::Values(
        KindCase{"frame", [] { return static_cast<QWidget*>(new QFrame); }, FormComponentKind::Panel},
        KindCase{"label", [] { return static_cast<QWidget*>(new QLabel); }, FormComponentKind::Other},
        KindCase{"date", [] { return static_cast<QWidget*>(new TDateField); },
                 FormComponentKind::PictureField},
        KindCase{"rich", [] { return static_cast<QWidget*>(new TMyRed); }, FormComponentKind::RichEdit},
        KindCase{"stack", [] { return static_cast<QWidget*>(new QStackedWidget); },
                 FormComponentKind::Notebook},
        KindCase{"tabs", [] { return static_cast<QWidget*>(new QTabWidget); },
                 FormComponentKind::PageControl}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zqt
