#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/table/DataSetPos.h"
#include "common/table/MemTable.h"

namespace zqt {
namespace {

// A table of rows Key 1..n with Name "r<key>" and Group key % 2, stored in
// descending key order so that storage order and a sort differ.
std::unique_ptr<MemTable> MakeTable(int rows, const char* name = "taPos") {
  auto t = std::make_unique<MemTable>(name);
  t->AddField("Key", FieldKind::Integer);
  t->AddField("Name", FieldKind::String, 20);
  t->AddField("Group", FieldKind::Integer);
  t->Open();
  for (int k = rows; k >= 1; --k)
    t->AppendRow({MemValue{}, std::int64_t{k}, "r" + std::to_string(k), std::int64_t{k % 2}});
  t->First();
  return t;
}

std::int64_t Key(const MemTable& t) { return t.FieldByName("Key").AsInteger(); }

void GoToKey(MemTable& t, int key) { ASSERT_TRUE(t.Locate("Key", std::int64_t{key})); }

void CountScrolls(MemTable& t, int& counter) {
  t.Events().AfterScroll = [&counter](MemTable&) { ++counter; };
}

TEST(DataSetPos, RestoreGoesBackToTheSavedRow) {
  auto t = MakeTable(5);
  GoToKey(*t, 3);
  PushDataSetPos(t.get());
  EXPECT_EQ(DataSetPosDepth(), 1u);
  t->First();
  RestoreDataSetPos(t.get());
  EXPECT_EQ(Key(*t), 3);
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

TEST(DataSetPos, RestoreIfMovedDoesNotMoveAnUnmovedTable) {
  auto t = MakeTable(5);
  GoToKey(*t, 3);
  int scrolls = 0;
  CountScrolls(*t, scrolls);
  PushDataSetPos(t.get());
  RestoreDataSetPosIfMoved(t.get());
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(Key(*t), 3);
  // RestoreDataSetPos goes to the row even then.
  PushDataSetPos(t.get());
  RestoreDataSetPos(t.get());
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

TEST(DataSetPos, RestoreIfMovedPutsBackTheSortAndTheRow) {
  auto t = MakeTable(6);
  t->SetSortedField("Key");
  GoToKey(*t, 4);
  PushDataSetPos(t.get());
  t->SetSortedField("Name");
  t->SetSortOptions({true, true});
  t->Last();
  RestoreDataSetPosIfMoved(t.get());
  EXPECT_EQ(t->SortedField(), "Key");
  EXPECT_FALSE(t->GetSortOptions().descending);
  EXPECT_EQ(Key(*t), 4);
  EXPECT_EQ(t->RecNo(), 4);
}

TEST(DataSetPos, RestoreIfMovedGoesBackAfterTheCallerMoved) {
  auto t = MakeTable(5);
  GoToKey(*t, 2);
  PushDataSetPos(t.get());
  t->First();
  RestoreDataSetPosIfMoved(t.get());
  EXPECT_EQ(Key(*t), 2);
}

TEST(DataSetPos, TheWholeSortNameIsKept) {
  // Longer than the 12 characters an entry once held.
  auto t = MakeTable(4);
  const std::string longSort = "Group;Name;Key";
  t->SetSortedField(longSort);
  GoToKey(*t, 1);
  PushDataSetPos(t.get());
  t->SetSortedField("Group;Name");
  RestoreDataSetPos(t.get());
  EXPECT_EQ(t->SortedField(), longSort);
  EXPECT_EQ(Key(*t), 1);
}

TEST(DataSetPos, PushingAClosedTableAndPoppingItLeavesTheStackUnchanged) {
  auto open = MakeTable(3);
  PushDataSetPos(open.get());
  MemTable closed("taClosed");
  closed.AddField("Key", FieldKind::Integer);
  PushDataSetPos(&closed);
  EXPECT_EQ(DataSetPosDepth(), 1u);
  PopDataSetPos(&closed, false);
  EXPECT_EQ(DataSetPosDepth(), 1u);
  PushDataSetPos(nullptr);
  EXPECT_EQ(DataSetPosDepth(), 1u);
}

TEST(DataSetPos, AnEntryIsAppliedOnlyToItsOwnTable) {
  auto a = MakeTable(5, "taA");
  auto b = MakeTable(5, "taB");
  GoToKey(*a, 2);
  GoToKey(*b, 4);
  PushDataSetPos(a.get());
  PushDataSetPos(b.get());
  a->First();
  b->First();
  // Popped out of order: each table still gets its own position back.
  RestoreDataSetPos(a.get());
  EXPECT_EQ(Key(*a), 2);
  EXPECT_EQ(Key(*b), 5);
  EXPECT_EQ(DataSetPosDepth(), 1u);
  RestoreDataSetPos(b.get());
  EXPECT_EQ(Key(*b), 4);
  EXPECT_EQ(DataSetPosDepth(), 0u);
  // A table with no entry on the stack finds nothing to pop.
  PushDataSetPos(a.get());
  RestoreDataSetPos(b.get());
  EXPECT_EQ(DataSetPosDepth(), 1u);
}

TEST(DataSetPos, PopWithoutATableDropsTheTopEntry) {
  auto t = MakeTable(3);
  PushDataSetPos(t.get());
  PushDataSetPos(t.get());
  PopDataSetPos(nullptr, false);
  EXPECT_EQ(DataSetPosDepth(), 1u);
  PopDataSetPos(nullptr, false);
  PopDataSetPos(nullptr, false);  // empty: nothing
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

TEST(DataSetPos, APushLostToAFullStackIsMatchedByAPopThatRemovesNothing) {
  auto t = MakeTable(3);
  GoToKey(*t, 2);
  PushDataSetPos(t.get());  // the outermost position
  GoToKey(*t, 1);
  for (std::size_t i = 1; i < kDataSetPosStackSize; ++i) PushDataSetPos(t.get());
  EXPECT_EQ(DataSetPosDepth(), kDataSetPosStackSize);
  GoToKey(*t, 3);
  PushDataSetPos(t.get());  // lost
  EXPECT_EQ(DataSetPosDepth(), kDataSetPosStackSize);
  RestoreDataSetPos(t.get());  // the lost push's pop
  EXPECT_EQ(DataSetPosDepth(), kDataSetPosStackSize);
  EXPECT_EQ(Key(*t), 3);
  for (std::size_t i = 1; i < kDataSetPosStackSize; ++i) RestoreDataSetPos(t.get());
  EXPECT_EQ(Key(*t), 1);
  RestoreDataSetPos(t.get());
  EXPECT_EQ(Key(*t), 2);
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

TEST(DataSetPos, ADeletedOrHiddenRowIsNotGoneTo) {
  auto t = MakeTable(5);
  GoToKey(*t, 3);
  PushDataSetPos(t.get());
  t->Delete();  // removes row 3
  t->First();
  RestoreDataSetPos(t.get());
  EXPECT_EQ(Key(*t), 5);
  EXPECT_EQ(DataSetPosDepth(), 0u);

  GoToKey(*t, 4);
  PushDataSetPos(t.get());
  t->SetOnFilterRecord([](MemTable& m) { return m.FieldByName("Group").AsInteger() == 1; });
  t->SetFiltered(true);
  RestoreDataSetPos(t.get());
  EXPECT_EQ(Key(*t), 5);  // 4 is hidden: the table stays where the filter put it
}

TEST(DataSetPos, APositionTakenWhileInsertingRestoresNothing) {
  auto t = MakeTable(3);
  t->Append();
  PushDataSetPos(t.get());
  t->Cancel();
  t->Last();
  RestoreDataSetPos(t.get());
  EXPECT_EQ(Key(*t), 1);
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

TEST(DataSetPos, FailuresInsideThePopAreDropped) {
  auto t = MakeTable(3);
  GoToKey(*t, 2);
  PushDataSetPos(t.get());
  t->Last();
  t->Events().BeforeScroll = [](MemTable&) { throw MemTableVeto("no"); };
  EXPECT_NO_THROW(RestoreDataSetPos(t.get()));
  EXPECT_EQ(Key(*t), 1);
  EXPECT_EQ(DataSetPosDepth(), 0u);
}

// ---------------------------------------------------------------------------
// EditIfNotEditing and PostIfEditing

TEST(EditIfNotEditing, PutsABrowsingTableIntoEditAndLeavesOtherStatesAlone) {
  auto t = MakeTable(2);
  EXPECT_TRUE(EditIfNotEditing(t.get()));
  EXPECT_EQ(t->State(), DataSetState::Edit);
  t->Cancel();
  t->Append();
  EXPECT_TRUE(EditIfNotEditing(t.get()));
  EXPECT_EQ(t->State(), DataSetState::Insert);
  t->Cancel();
  EXPECT_FALSE(EditIfNotEditing(nullptr));
  MemTable closed;
  EXPECT_FALSE(EditIfNotEditing(&closed));
}

TEST(EditIfNotEditing, InsideACalculationItDoesNothing) {
  MemTable t;
  t.AddField("A", FieldKind::Integer);
  t.AddField("C", FieldKind::Integer, 0, FieldRole::Calculated);
  t.Open();
  t.AppendRow({MemValue{}, std::int64_t{1}});
  std::vector<DataSetState> states;
  t.SetOnCalcFields([&states](MemTable& m) {
    EXPECT_TRUE(EditIfNotEditing(&m));
    states.push_back(m.State());
  });
  t.First();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), DataSetState::CalcFields);
  EXPECT_EQ(t.State(), DataSetState::Browse);
}

TEST(EditIfNotEditing, ARefusedEditIsDroppedAndReported) {
  auto t = MakeTable(2);
  t->Events().BeforeEdit = [](MemTable&) { throw MemTableVeto("You are not allowed to edit this record!"); };
  EXPECT_FALSE(EditIfNotEditing(t.get()));
  EXPECT_EQ(t->State(), DataSetState::Browse);
}

TEST(PostIfEditing, PostsUnderAFilterHandlerAndLeavesTheFilterApplied) {
  auto t = MakeTable(4);
  int filterCalls = 0;
  t->SetOnFilterRecord([&filterCalls](MemTable& m) {
    ++filterCalls;
    return m.FieldByName("Group").AsInteger() == 1;
  });
  t->SetFiltered(true);
  ASSERT_EQ(t->RecordCount(), 2);  // keys 3 and 1
  GoToKey(*t, 3);
  t->Edit();
  t->FieldByName("Name").SetAsString("changed");
  PostIfEditing(t.get());
  EXPECT_EQ(t->State(), DataSetState::Browse);
  EXPECT_EQ(t->FieldByName("Name").AsString(), "changed");
  ASSERT_TRUE(t->Events().OnFilterRecord);
  EXPECT_TRUE(t->Filtered());
  // The handler is attached again: a row that now fails it drops out.
  GoToKey(*t, 1);
  t->Edit();
  t->FieldByName("Group").SetAsInteger(0);
  filterCalls = 0;
  PostIfEditing(t.get());
  EXPECT_GT(filterCalls, 0);
  EXPECT_EQ(t->RecordCount(), 1);
  EXPECT_EQ(Key(*t), 3);
}

TEST(PostIfEditing, PostsANewRecordEvenWhenNothingWasTypedIntoIt) {
  auto t = MakeTable(1);
  t->Events().OnNewRecord = [](MemTable& m) { m.FieldByName("Name").SetAsString("default"); };
  t->Append();
  PostIfEditing(t.get());
  EXPECT_EQ(t->State(), DataSetState::Browse);
  EXPECT_EQ(t->RecordCount(), 2);
  EXPECT_TRUE(t->Locate("Name", std::string("default")));
}

TEST(PostIfEditing, ARefusedPostStaysPendingAndNothingIsThrown) {
  auto t = MakeTable(3);
  t->SetOnFilterRecord([](MemTable&) { return true; });
  t->SetFiltered(true);
  t->Events().BeforePost = [](MemTable&) { throw MemTableVeto("Enter a name first"); };
  t->Edit();
  t->FieldByName("Name").SetAsString("x");
  EXPECT_NO_THROW(PostIfEditing(t.get()));
  EXPECT_EQ(t->State(), DataSetState::Edit);
  EXPECT_EQ(t->FieldByName("Name").AsString(), "x");
  EXPECT_TRUE(t->Events().OnFilterRecord);
  PostIfEditing(nullptr);
  MemTable closed;
  PostIfEditing(&closed);
}

}  // namespace
}  // namespace zqt
