#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/table/DataSetPos.h"
#include "common/table/MemDataCopy.h"
#include "common/table/MemTable.h"
#include "common/text/ValueStack.h"

namespace zqt {
namespace {

// Counts what a grid would hear.
struct Ears : MemTableListener {
  int resets = 0;
  void TableReset(MemTable&) override { ++resets; }
};

class MemDataCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataSetPosStack();
    ResetValueStack();
    src.AddField("iKey", FieldKind::Integer);
    src.AddField("sName", FieldKind::String, 10);
    src.AddField("cCalc", FieldKind::Integer, 0, FieldRole::Calculated);
    src.SetSortedField("sName");
    src.Open();
    for (auto [key, name] : std::vector<std::pair<int, std::string>>{{1, "cat"}, {2, "ant"}, {3, "bee"}})
      src.AppendRow({{}, std::int64_t{key}, name});
    src.SetOnFilterRecord([](MemTable& t) { return t.FieldByName("iKey").AsInteger() != 2; });
    src.SetFiltered(true);
    src.Last();  // "cat"
  }

  static std::vector<std::string> Names(MemTable& t) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName("sName").AsString());
    return out;
  }

  MemTable src{"taSrc"};
};

TEST_F(MemDataCopyTest, SuspendedCopyHasEveryRowAndTheSourceIsAsItWas) {
  Ears ears;
  src.AddListener(&ears);
  const auto copy = CopyToNewMemData(src);
  src.RemoveListener(&ears);

  // Data fields only, rows in the source's view order (sorted by name).
  ASSERT_EQ(copy->FieldCount(), 3);
  EXPECT_EQ(copy->FieldByName("sName").Size(), 10);
  EXPECT_EQ(copy->FindField("cCalc"), nullptr);
  EXPECT_EQ(Names(*copy), (std::vector<std::string>{"ant", "bee", "cat"}));

  EXPECT_TRUE(src.Filtered());
  EXPECT_EQ(src.RecordCount(), 2);
  EXPECT_EQ(src.FieldByName("sName").AsString(), "cat");
  EXPECT_EQ(DataSetPosDepth(), 0u);
  EXPECT_EQ(ValueStackCount(), 0u);
  // The grid heard one reset, when the controls came back.
  EXPECT_EQ(ears.resets, 1);
}

TEST_F(MemDataCopyTest, CopyWithoutSuspendTakesTheFilteredViewIntoAnExistingTarget) {
  MemTable target;
  target.AddField("Other", FieldKind::Float);
  target.Open();
  target.AppendRow({{}, 1.0});
  MemTable& result = CopyToMemData(src, target, false);
  EXPECT_EQ(&result, &target);
  EXPECT_EQ(target.FindField("Other"), nullptr);
  EXPECT_EQ(Names(target), (std::vector<std::string>{"bee", "cat"}));
  EXPECT_EQ(target.FieldByName("RecId").AsInteger(), 2);  // numbered anew
}

TEST_F(MemDataCopyTest, FailureWhileSettingTheFilterAgainIsIgnored) {
  bool refuse = false;
  src.SetOnFilterRecord([&refuse](MemTable& t) {
    if (refuse) throw MemTableError("filter failed");
    return t.FieldByName("iKey").AsInteger() != 2;
  });
  refuse = true;
  std::unique_ptr<MemTable> copy;
  ASSERT_NO_THROW(copy = CopyToNewMemData(src));
  EXPECT_EQ(copy->RecordCount(), 3);
  EXPECT_EQ(DataSetPosDepth(), 0u);
  EXPECT_EQ(ValueStackCount(), 0u);
}

TEST_F(MemDataCopyTest, CopyRowsMatchesByNameAndCreatesFieldsForAnEmptyTarget) {
  MemTable bare;
  CopyRows(src, bare);
  EXPECT_TRUE(bare.Active());
  EXPECT_EQ(bare.FieldCount(), 3);
  EXPECT_EQ(bare.RecordCount(), 2);  // the source's view

  MemTable shaped;
  shaped.AddField("SNAME", FieldKind::String, 2);
  shaped.AddField("iKey", FieldKind::Word);
  shaped.AddField("Extra", FieldKind::Integer);
  shaped.Open();
  shaped.AppendRow({{}, std::string("zz"), std::int64_t{9}});
  src.SetFiltered(false);
  src.Append();
  src.FieldByName("iKey").SetAsInteger(-5);  // a Word cannot hold it
  src.FieldByName("sName").SetAsString("dog");
  src.Post();
  CopyRows(src, shaped);
  ASSERT_EQ(shaped.StoredRowCount(), 5u);  // appended after the row it had
  EXPECT_EQ(std::get<std::string>(shaped.StoredValue(1, 1)), "an");
  EXPECT_EQ(std::get<std::int64_t>(shaped.StoredValue(1, 2)), 2);
  EXPECT_TRUE(IsNull(shaped.StoredValue(1, 3)));
  EXPECT_EQ(std::get<std::string>(shaped.StoredValue(4, 1)), "do");
  EXPECT_TRUE(IsNull(shaped.StoredValue(4, 2)));
}

TEST(MemDataCopy, ReopenEmptiesATableAndIgnoresAMissingOne) {
  MemTable t;
  t.AddField("n", FieldKind::Integer);
  t.Open();
  t.AppendRow({{}, std::int64_t{1}});
  ReopenDataSet(&t);
  EXPECT_TRUE(t.Active());
  EXPECT_TRUE(t.IsEmpty());
  ReopenDataSet(nullptr);
}

}  // namespace
}  // namespace zqt
