#include <gtest/gtest.h>

#include <string>

#include "common/table/FieldGetters.h"
#include "common/table/MemTable.h"

namespace zqt {
namespace {

class FieldGettersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.AddField("Name", FieldKind::String, 300);
    table_.AddField("Count", FieldKind::Integer);
    table_.AddField("Amount", FieldKind::Float);
    table_.AddField("When", FieldKind::DateTime);
    table_.AddField("Text", FieldKind::String, 20);
    table_.Open();
    table_.Append();
    table_.FieldByName("Name").SetAsString(std::string(300, 'n'));
    table_.FieldByName("Count").SetAsInteger(42);
    table_.FieldByName("Amount").SetAsFloat(12.5);
    table_.FieldByName("When").SetAsDateTime(45000.25);
    table_.FieldByName("Text").SetAsString("abc");
    table_.Post();
  }
  MemTable table_{"taTest"};
};

TEST_F(FieldGettersTest, ReadValuesAndGiveEmptyOnErrors) {
  EXPECT_EQ(GetFieldStr(&table_, "Name"), std::string(255, 'n'));
  EXPECT_EQ(GetFieldStr(&table_, "count"), "42");
  EXPECT_EQ(GetFieldInt(&table_, "Count"), 42);
  EXPECT_EQ(GetFieldFloat(&table_, "Amount"), 12.5);
  EXPECT_EQ(GetFieldDate(&table_, "When"), 45000.25);

  EXPECT_EQ(GetFieldInt(&table_, "Text"), 0);  // not a number
  EXPECT_EQ(GetFieldFloat(&table_, "Text"), 0);
  EXPECT_EQ(GetFieldStr(&table_, "Missing"), "");
  EXPECT_EQ(GetFieldInt(&table_, "Missing"), 0);
  EXPECT_EQ(GetFieldFloat(&table_, "Missing"), 0);
  EXPECT_EQ(GetFieldDate(&table_, "Missing"), 0);
  EXPECT_EQ(GetFieldStr(nullptr, "Name"), "");
  EXPECT_EQ(GetFieldInt(nullptr, "Count"), 0);
  EXPECT_EQ(GetFieldFloat(nullptr, "Amount"), 0);
  EXPECT_EQ(GetFieldDate(nullptr, "When"), 0);

  table_.Edit();
  table_.FieldByName("Count").Clear();
  table_.Post();
  EXPECT_EQ(GetFieldInt(&table_, "Count"), 0);

  table_.Close();
  EXPECT_EQ(GetFieldStr(&table_, "Name"), "");
  EXPECT_EQ(GetFieldInt(&table_, "Count"), 0);
  EXPECT_EQ(GetFieldFloat(&table_, "Amount"), 0);
  EXPECT_EQ(GetFieldDate(&table_, "When"), 0);
}

}  // namespace
}  // namespace zqt
