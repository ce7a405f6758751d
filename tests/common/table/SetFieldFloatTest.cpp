#include <gtest/gtest.h>

#include "common/table/MemTable.h"
#include "common/table/SetFieldFloat.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

class SetFieldFloatTest : public ::testing::Test {
 protected:
  MemTable table{"taTiers"};
  void SetUp() override {
    table.AddField("Rate", FieldKind::Float);
    MemFieldDef fixed;
    fixed.name = "Fixed";
    fixed.kind = FieldKind::Float;
    fixed.readOnly = true;
    table.AddField(fixed);
    table.AddField("Small", FieldKind::SmallInt);
    table.Open();
    table.AppendRow({MemValue{}, 1.5, 2.5, std::int64_t{3}});
    table.First();
  }
};

TEST_F(SetFieldFloatTest, PutsTheTableInEditModeAndSetsTheField) {
  SetFieldFloat(&table, "rate", 7.25);
  EXPECT_EQ(table.State(), DataSetState::Edit);
  EXPECT_DOUBLE_EQ(table.FieldByName("Rate").AsFloat(), 7.25);
  table.Post();
  EXPECT_DOUBLE_EQ(table.FieldByName("Rate").AsFloat(), 7.25);
}

TEST_F(SetFieldFloatTest, AReadOnlyFieldIsWrittenAndStaysReadOnly) {
  SetFieldFloat(&table, "Fixed", 9.0);
  EXPECT_DOUBLE_EQ(table.FieldByName("Fixed").AsFloat(), 9.0);
  EXPECT_TRUE(table.FieldByName("Fixed").ReadOnly());
}

struct FailCase {
  const char* name;
  const char* field;
  double value;
};

void PrintTo(const FailCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.field, c.value); }

class SetFieldFloatFailures : public SetFieldFloatTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SetFieldFloatFailures, CancelTheEditWithoutRaising) {
  table.Edit();
  table.FieldByName("Rate").SetAsFloat(4.0);  // a pending change the failure drops
  EXPECT_NO_THROW(SetFieldFloat(&table, GetParam().field, GetParam().value));
  EXPECT_EQ(table.State(), DataSetState::Browse);
  EXPECT_DOUBLE_EQ(table.FieldByName("Rate").AsFloat(), 1.5);
  EXPECT_EQ(table.FieldByName("Small").AsInteger(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetFieldFloatFailures,
                         ::testing::Values(FailCase{"missing_field", "Nope", 1.0},
                                           FailCase{"value_out_of_range", "Small", 1e12}),
                         test::TestNames());

TEST_F(SetFieldFloatTest, AVetoedEditIsDropped) {
  table.Events().BeforeEdit = [](MemTable&) { throw MemTableVeto("no edits"); };
  EXPECT_NO_THROW(SetFieldFloat(&table, "Rate", 2.0));
  EXPECT_EQ(table.State(), DataSetState::Browse);
  EXPECT_DOUBLE_EQ(table.FieldByName("Rate").AsFloat(), 1.5);
  EXPECT_NO_THROW(SetFieldFloat(nullptr, "Rate", 2.0));
}

}  // namespace
}  // namespace zqt
