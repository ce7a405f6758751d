#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/forms/WizardNavigation.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct NavCase {
  const char* name;
  int current;
  int count;
  int tag;
  std::optional<int> chosen;  // page call-back's answer
  bool alwaysEnable;
  WizardStep expected;
};

void PrintTo(const NavCase& c, std::ostream* os) {
  const WizardStep& e = c.expected;
  test::PrintFields(os, c.name, c.current, c.count, c.tag, c.chosen, c.alwaysEnable);
  *os << " -> ";
  test::PrintFields(os, e.page, e.nextCaption, e.backCaption, e.setBackGlyph, e.nextEnabled, e.backEnabled);
}

class WizardNavigateCases : public ::testing::TestWithParam<NavCase> {};

TEST_P(WizardNavigateCases, ChoosesThePageAndSetsTheButtons) {
  const auto& c = GetParam();
  std::optional<bool> askedBack;
  std::function<int(bool)> cb;
  if (c.chosen)
    cb = [&](bool back) {
      askedBack = back;
      return *c.chosen;
    };
  const WizardStep s = WizardNavigate(c.current, c.count, c.tag, "Finished", "Back", cb, c.alwaysEnable);
  EXPECT_EQ(s.page, c.expected.page);
  EXPECT_EQ(s.nextCaption, c.expected.nextCaption);
  EXPECT_EQ(s.backCaption, c.expected.backCaption);
  EXPECT_EQ(s.setBackGlyph, c.expected.setBackGlyph);
  EXPECT_EQ(s.nextEnabled, c.expected.nextEnabled);
  EXPECT_EQ(s.backEnabled, c.expected.backEnabled);
  if (c.chosen) {
    ASSERT_TRUE(askedBack.has_value());
    EXPECT_EQ(*askedBack, c.tag == -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WizardNavigateCases,
    ::testing::Values(
        NavCase{"forward_from_first", 0, 4, 1, std::nullopt, false, {1, "Next", "Back", false, true, true}},
        NavCase{
            "forward_to_before_last", 1, 4, 1, std::nullopt, false, {2, "Finish", "Back", true, true, true}},
        NavCase{"forward_to_last", 2, 4, 1, std::nullopt, false, {3, "Finished", "Back", true, false, true}},
        NavCase{"forward_stops_at_last",
                3,
                4,
                1,
                std::nullopt,
                false,
                {3, "Finished", "Back", true, false, true}},
        NavCase{"back_to_first", 1, 4, -1, std::nullopt, false, {0, "Next", "Back", false, true, false}},
        NavCase{
            "back_stops_at_first", 0, 4, -1, std::nullopt, false, {0, "Next", "Back", false, true, false}},
        NavCase{"other_tag_stays", 2, 4, 0, std::nullopt, false, {2, "Finish", "Back", true, true, true}},
        NavCase{"always_enable", 3, 4, 0, std::nullopt, true, {3, "Finished", "Back", true, true, true}},
        NavCase{"call_back_chooses", 0, 4, 1, 3, false, {3, "Finished", "Back", true, false, true}},
        NavCase{"call_back_told_back", 3, 4, -1, 1, false, {1, "Next", "Back", false, true, true}},
        NavCase{"call_back_out_of_range_stays", 1, 4, 1, 9, false, {1, "Next", "Back", false, true, true}},
        NavCase{"single_page", 0, 1, 1, std::nullopt, false, {0, "Finished", "Back", false, false, false}}),
    test::TestNames());

TEST(WizardNavigate, FirstPageCaptionIsUsedOnTheFirstPageOnly) {
  EXPECT_EQ(WizardNavigate(1, 3, -1, "Done", "Cancel", nullptr, false).backCaption, "Cancel");
  EXPECT_EQ(WizardNavigate(0, 3, 1, "Done", "Cancel", nullptr, false).backCaption, "Back");
}

}  // namespace
}  // namespace zqt
