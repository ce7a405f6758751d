/*
 * Checks that TagOf reads an object's "tag" property as an integer: numbers come back as they are
 * and numeric text is converted, while other text, a missing property and a null object all give
 * 0.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QVariant>

#include "common/ui/ControlTag.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct TagCase {
  const char* name;
  QVariant tag;  // invalid: no tag
  int32_t expected;
};

void PrintTo(const TagCase& c, std::ostream* os) {
  // The variant is turned into text only so a failing row can be printed.
  test::PrintFields(os, c.name, c.tag.toString().toStdString(), c.expected);
}

class TagOfTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagOfTest, ReadsTheTagProperty) {
  QAction action;
  // The property is set only for a valid variant, so the "None" row has no "tag" property at all.
  if (GetParam().tag.isValid()) action.setProperty("tag", GetParam().tag);
  EXPECT_EQ(TagOf(&action), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TagOfTest,
                         ::testing::Values(TagCase{"Number", QVariant(7), 7},
                                           TagCase{"Negative", QVariant(-1), -1},
                                           TagCase{"NumberText", QVariant(QStringLiteral("42")), 42},
                                           TagCase{"Word", QVariant(QStringLiteral("abc")), 0},
                                           TagCase{"None", QVariant(), 0}),
                         test::TestNames{});

TEST(TagOfTest, NoObjectHasTagZero) { EXPECT_EQ(TagOf(nullptr), 0); }

}  // namespace
}  // namespace zqt
