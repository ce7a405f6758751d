#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "common/dates/IntlSettings.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableClone.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// The source of the Part's example: RecId, sName (string 40), dDate (date),
// with a field set up the way forms set them.
std::unique_ptr<MemTable> Source() {
  auto t = std::make_unique<MemTable>("taSrc");
  MemFieldDef name;
  name.name = "sName";
  name.kind = FieldKind::String;
  name.size = 40;
  name.displayLabel = "Name";
  name.editMask = ">aaa";
  name.displayWidth = 12;
  name.visible = false;
  name.readOnly = true;
  name.componentName = "taSrcsName";
  name.displayFormat = "@";
  t->AddField(name);
  t->AddField("dDate", FieldKind::Date).SetDisplayFormat("yyyy-mm-dd");
  t->AddField("fAmt", FieldKind::Float).SetDisplayFormat("0.00");
  t->AddField("cCalc", FieldKind::Integer, 0, FieldRole::Calculated);
  t->SetSortedField("sName");
  t->SetSortOptions({true, false});
  t->Open();
  t->AppendRow({{}, std::string("b"), MemDate{45000}, 1.0});
  t->AppendRow({{}, std::string("a"), MemDate{45001}, 2.0});
  return t;
}

TEST(MemTableClone, CopiesTheFieldsAndGivesDatesTheDayFormat) {
  const auto src = Source();
  const auto clone = CloneMemDataStructure(*src, 0, "taCopy");
  EXPECT_EQ(clone->Name(), "taCopy");
  EXPECT_TRUE(clone->Active());
  EXPECT_TRUE(clone->IsEmpty());
  ASSERT_EQ(clone->FieldCount(), 5);
  const MemField& name = clone->Field(1);
  EXPECT_EQ(name.FieldName(), "sName");
  EXPECT_EQ(name.Kind(), FieldKind::String);
  EXPECT_EQ(name.Size(), 40);
  EXPECT_EQ(name.DisplayLabel(), "Name");
  EXPECT_EQ(name.EditMask(), ">aaa");
  EXPECT_EQ(name.DisplayWidth(), 12);
  EXPECT_FALSE(name.Visible());
  EXPECT_EQ(name.ComponentName(), "_taSrcsName");
  EXPECT_EQ(name.DisplayFormat(), "");  // display formats are not copied
  EXPECT_EQ(clone->Field(2).DisplayFormat(), "ddd dd/mm/yyyy");
  EXPECT_EQ(clone->Field(3).DisplayFormat(), "");
  EXPECT_TRUE(clone->Field(4).IsCalculated());
  EXPECT_EQ(clone->SortedField(), "sName");
  EXPECT_EQ(clone->GetSortOptions(), (SortOptions{true, false}));
}

TEST(MemTableClone, DayFormatFollowsTheProgramsDateFormatAndBit13KeepsTheSources) {
  ApplyDateFormat("mm/dd/yyyy");
  const auto src = Source();
  EXPECT_EQ(CloneMemDataStructure(*src, 0)->FieldByName("dDate").DisplayFormat(), "ddd mm/dd/yyyy");
  EXPECT_EQ(CloneMemDataStructure(*src, cloKeepDateFormats)->FieldByName("dDate").DisplayFormat(),
            "yyyy-mm-dd");
}

TEST(MemTableClone, RowsComeWithTheFlagOrBit1) {
  const auto src = Source();
  EXPECT_EQ(CloneMemDataStructure(*src, 0)->RecordCount(), 0);
  EXPECT_EQ(CloneMemDataStructure(*src, 0, "", true)->RecordCount(), 2);
  const auto rows = NewMemDataLike(*src, cloCopyRows);
  ASSERT_EQ(rows->RecordCount(), 2);
  rows->First();
  EXPECT_EQ(rows->FieldByName("sName").AsString(), "b");  // the clone's descending sort
  EXPECT_EQ(NewMemDataLike(*src, 0)->RecordCount(), 0);
}

TEST(MemTableClone, ClosedSourceIsOpened) {
  MemTable src;
  src.AddField("n", FieldKind::Integer);
  const auto clone = CloneMemDataStructure(src, 0);
  EXPECT_TRUE(src.Active());
  EXPECT_EQ(clone->FieldCount(), 2);
}

// Which handlers each option copies.
struct HandlerCase {
  std::string name;
  std::uint32_t options;
  std::vector<std::string> copied;
};

void PrintTo(const HandlerCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.options, c.copied); }

const std::vector<std::string> kAllHandlers = {
    "OnNewRecord",  "BeforeDelete", "BeforeInsert",  "BeforeScroll", "BeforePost",
    "BeforeCancel", "AfterCancel",  "AfterInsert",   "AfterScroll",  "AfterDelete",
    "AfterPost",    "OnCalcFields", "OnFilterRecord"};

std::vector<std::string> Present(const MemTable& t) {
  const MemTableEvents& e = t.Events();
  std::vector<std::string> out;
  auto add = [&out](const std::string& name, bool set) {
    if (set) out.push_back(name);
  };
  add("OnNewRecord", bool(e.OnNewRecord));
  add("BeforeDelete", bool(e.BeforeDelete));
  add("BeforeInsert", bool(e.BeforeInsert));
  add("BeforeScroll", bool(e.BeforeScroll));
  add("BeforePost", bool(e.BeforePost));
  add("BeforeCancel", bool(e.BeforeCancel));
  add("AfterCancel", bool(e.AfterCancel));
  add("AfterInsert", bool(e.AfterInsert));
  add("AfterScroll", bool(e.AfterScroll));
  add("AfterDelete", bool(e.AfterDelete));
  add("AfterPost", bool(e.AfterPost));
  add("OnCalcFields", bool(e.OnCalcFields));
  add("OnFilterRecord", bool(e.OnFilterRecord));
  add("BeforeEdit", bool(e.BeforeEdit));
  add("AfterEdit", bool(e.AfterEdit));
  return out;
}

class MemTableCloneHandlers : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(MemTableCloneHandlers, CopiesTheChosenHandlers) {
  const HandlerCase& c = GetParam();
  MemTable src;
  src.AddField("n", FieldKind::Integer);
  MemTableEvents& e = src.Events();
  const TableEvent nothing = [](MemTable&) {};
  e.OnNewRecord = e.BeforeDelete = e.BeforeInsert = e.BeforeScroll = e.BeforePost = e.BeforeCancel = nothing;
  e.AfterCancel = e.AfterInsert = e.AfterScroll = e.AfterDelete = e.AfterPost = e.OnCalcFields = nothing;
  e.BeforeEdit = e.AfterEdit = nothing;
  e.OnFilterRecord = [](MemTable&) { return true; };
  src.SetFiltered(true);
  src.Open();
  const auto clone = CloneMemDataStructure(src, c.options);
  EXPECT_EQ(Present(*clone), c.copied);
  EXPECT_TRUE(clone->Filtered());
}

INSTANTIATE_TEST_SUITE_P(
    Options, MemTableCloneHandlers,
    ::testing::Values(
        HandlerCase{"none", 0, {}}, HandlerCase{"all", cloAllEvents, kAllHandlers},
        HandlerCase{"filter only", cloFilterRecord, {"OnFilterRecord"}},
        HandlerCase{"calculation by bit 2", cloCalcFields, {"OnCalcFields"}},
        HandlerCase{"calculation by bit 16", cloCalcFieldsToo, {"OnCalcFields"}},
        HandlerCase{"new record and after post", cloNewRecord | cloAfterPost, {"OnNewRecord", "AfterPost"}},
        HandlerCase{
            "before and after delete", cloBeforeDelete | cloAfterDelete, {"BeforeDelete", "AfterDelete"}},
        HandlerCase{"scrolls", cloBeforeScroll | cloAfterScroll, {"BeforeScroll", "AfterScroll"}},
        HandlerCase{"insert post cancel",
                    cloBeforeInsert | cloAfterInsert | cloBeforePost | cloBeforeCancel | cloAfterCancel,
                    {"BeforeInsert", "BeforePost", "BeforeCancel", "AfterCancel", "AfterInsert"}},
        HandlerCase{"rows and date formats only", cloCopyRows | cloKeepDateFormats, {}}),
    test::TestNames());

TEST(MemTableClone, CopiedFilterHandlerFiltersTheClonesRows) {
  MemTable src;
  src.AddField("n", FieldKind::Integer);
  src.Open();
  for (int i = 1; i <= 4; ++i) src.AppendRow({{}, std::int64_t{i}});
  src.SetOnFilterRecord([](MemTable& t) { return t.FieldByName("n").AsInteger() % 2 == 0; });
  src.SetFiltered(true);
  // The rows copied are the source's view; the clone filters with the copied handler.
  const auto clone = CloneMemDataStructure(src, cloFilterRecord, "", true);
  EXPECT_EQ(clone->RecordCount(), 2);
  clone->SetFiltered(false);
  EXPECT_EQ(clone->RecordCount(), 2);
  const auto unfiltered = CloneMemDataStructure(src, 0, "", true);
  EXPECT_TRUE(unfiltered->Filtered());  // the source's state, but no handler to filter with
  EXPECT_EQ(unfiltered->RecordCount(), 2);
}

}  // namespace
}  // namespace zqt
