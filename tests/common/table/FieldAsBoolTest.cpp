#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/table/FieldAsBool.h"
#include "common/table/MemTable.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct BoolCase {
  std::string name;
  FieldKind kind;
  MemValue value;
  bool expected;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.kind, fieldvalue::ValueText(c.kind, c.value), c.expected);
}

class FieldAsBoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(FieldAsBoolTest, ReadsTheFieldAsAYesOrNo) {
  const BoolCase& c = GetParam();
  MemTable t;
  t.AddField("f", c.kind, 10);
  t.Open();
  t.AppendRow({{}, c.value});
  EXPECT_EQ(FieldAsBool(t.FieldByName("f")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldAsBoolTest,
    ::testing::Values(BoolCase{"boolean true", FieldKind::Boolean, true, true},
                      BoolCase{"boolean false", FieldKind::Boolean, false, false},
                      BoolCase{"boolean unset", FieldKind::Boolean, {}, false},
                      BoolCase{"small int minus one", FieldKind::SmallInt, std::int64_t{-1}, true},
                      BoolCase{"integer zero", FieldKind::Integer, std::int64_t{0}, false},
                      BoolCase{"integer unset", FieldKind::Integer, {}, false},
                      BoolCase{"word", FieldKind::Word, std::int64_t{2}, true},
                      BoolCase{"string 12", FieldKind::String, std::string("12"), true},
                      BoolCase{"string 0", FieldKind::String, std::string("0"), false},
                      BoolCase{"string abc", FieldKind::String, std::string("abc"), false},
                      BoolCase{"string True is no number", FieldKind::String, std::string("True"), false},
                      BoolCase{"string empty", FieldKind::String, {}, false},
                      BoolCase{"string minus 3", FieldKind::String, std::string("-3"), true},
                      BoolCase{"float text 1", FieldKind::Float, 1.0, true},
                      BoolCase{"float text 0.5 is no integer", FieldKind::Float, 0.5, false},
                      BoolCase{"large int", FieldKind::LargeInt, std::int64_t{5}, true}),
    test::TestNames());

TEST(FieldAsBool, NeverRaisesOnAClosedTable) {
  MemTable t;
  MemField& f = t.AddField("f", FieldKind::String, 10);
  EXPECT_FALSE(FieldAsBool(f));
}

}  // namespace
}  // namespace zqt
