#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/table/MemTableClone.h"
#include "common/tokens/TokenDataModule.h"

namespace zqt {
namespace {

// "Name:kind:size" of every field but RecId.
std::string Structure(const MemTable& table) {
  std::string out;
  for (const auto& def : table.FieldDefs()) {
    if (!out.empty()) out += " ";
    out += def.name + ":" + std::to_string(static_cast<int>(def.kind));
    if (def.kind == FieldKind::String) out += ":" + std::to_string(def.size);
  }
  return out;
}

// A host that can refuse and counts the re-sorts.
class TestHost : public TokenModuleHost {
 public:
  bool seeAll = true;
  bool mayDelete = true;
  int resorts = 0;
  std::vector<std::string> styled;
  bool MaySeeAll() const override { return seeAll; }
  bool MayDelete() const override { return mayDelete; }
  void ResortKeepingPosition(MemTable& table) override {
    ++resorts;
    TokenModuleHost::ResortKeepingPosition(table);
  }
  FormDefaultsCallback Styling() const override {
    auto* self = const_cast<TestHost*>(this);
    return [self](FormComponent& c) { self->styled.push_back(c.Name()); };
  }
};

void AddWord(MemTable& t, const std::string& token, bool see = true) {
  t.Append();
  t.FieldByName("Token").SetAsString(token);
  t.FieldByName("AllowUserSee").SetAsBoolean(see);
  t.Post();
}

TEST(TokenDataModuleTest, TablesHaveTheirFieldsSortAndFileNames) {
  Tdmk dmk("/opt/zqt/bin/");
  // Kinds: 1 string, 3 integer, 5 Boolean, 13 blob, 14 memo.
  EXPECT_EQ(Structure(dmk.Old_taTok()), "Token:1:64 Value:14 Question:1:255");
  EXPECT_EQ(
      Structure(dmk.taWrd()),
      "Token:1:64 Menu:1:64 Value:14 Sort:3 BlankOk:5 xFmt:5 xInt:5 xOut:5 xRep:5 Hint:14 Select:5 xVar:5 "
      "xFirstRun:5 AltValue:14 AllowUserEdit:5 AllowUserSee:5 Sample:1:80 No:3 HTML:14");
  EXPECT_EQ(Structure(dmk.taFil()), "Key:3 Menu:1:80 Filename:1:255 blob:13");
  EXPECT_EQ(Structure(dmk.taHtm()), "CSS:14 HtmlHead:14 HTMLFoot:14 Menu:1:80");
  EXPECT_EQ(Structure(dmk.taFmt()),
            "Menu:1:80 Landscape:5 Ukey:3 ImageIndex:3 InternalName:1:80 Hide:5 Body:13 FactoryBody:13 "
            "AllowUserEdit:5 AllowUserSee:5 ForceDisclaimer:5 Comments:13 Disabled:5 UseHeader:5 "
            "AppendBefore:1:32 AppendAfter:1:32 ImageOnly:5 Sequence:1:80 Light:13 LightActive:5 IsCombo:5 "
            "Roster:14 Color:3 iFormat:3 HTML:14 rtf:13 HtmlSeq:1:80");
  EXPECT_EQ(dmk.taFmt().FieldByName("Menu").DisplayLabel(), "Tab Text");
  EXPECT_EQ(dmk.taFmt().FieldByName("Ukey").DisplayLabel(), "Key");
  EXPECT_EQ(dmk.Old_taTok().SortedField(), "Token");
  EXPECT_EQ(dmk.taWrd().SortedField(), "Token");
  EXPECT_EQ(dmk.taFil().SortedField(), "Key");
  EXPECT_EQ(dmk.taFmt().SortedField(), "Ukey");
  EXPECT_EQ(dmk.taHtm().SortedField(), "");
  EXPECT_EQ(dmk.FmtFileName(), "/opt/zqt/bin/fmt.dat");
  EXPECT_EQ(dmk.WrdFileName(), "/opt/zqt/bin/wrd.dat");
  for (MemTable* t : {&dmk.Old_taTok(), &dmk.taWrd(), &dmk.taFil(), &dmk.taHtm(), &dmk.taFmt()}) {
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(t->IsEmpty());
  }
}

TEST(TokenDataModuleTest, MakesItsWorkingTablesAndHandsItsTablesToTheStyling) {
  auto host = std::make_shared<TestHost>();
  Tdmk dmk("/bin", host);
  const auto& working = dmk.WorkingTables();
  ASSERT_EQ(working.size(), 5u);
  EXPECT_EQ(Structure(*working[0]), Structure(dmk.taWrd()));
  EXPECT_EQ(Structure(*working[1]), Structure(dmk.taWrd()));
  EXPECT_EQ(Structure(*working[2]), Structure(dmk.taFmt()));
  EXPECT_EQ(Structure(*working[3]), Structure(dmk.taHtm()));
  EXPECT_EQ(Structure(*working[4]), Structure(dmk.taFil()));
  EXPECT_EQ(host->styled, (std::vector<std::string>{"Old_taTok", "_taWrd", "_taFil", "_taHtm", "_taFmt"}));
}

TEST(TokenDataModuleTest, ANewWordGetsItsDefaultsAndSortNumber) {
  Tdmk dmk("/bin");
  auto words = dmk.GetWrdTable();
  EXPECT_TRUE(words->Filtered());
  EXPECT_EQ(words->SortedField(), "Token");
  for (const char* t : {"a", "b", "c"}) AddWord(*words, t);
  words->Append();
  EXPECT_EQ(words->FieldByName("Sort").AsInteger(), 40);
  for (const char* on : {"xOut", "xFmt", "AllowUserEdit", "AllowUserSee"}) {
    EXPECT_TRUE(words->FieldByName(on).AsBoolean()) << on;
  }
  for (const char* off : {"BlankOk", "xVar", "xFirstRun"}) {
    EXPECT_FALSE(words->FieldByName(off).IsNull()) << off;
    EXPECT_FALSE(words->FieldByName(off).AsBoolean()) << off;
  }
  EXPECT_EQ(words->FieldByName("AltValue").AsString(), "");
  words->Cancel();
  EXPECT_EQ(words->RecordCount(), 3);
}

TEST(TokenDataModuleTest, TokenAndMenuFillEachOtherBeforePost) {
  Tdmk dmk("/bin");
  auto words = dmk.GetWrdTable();
  words->Append();
  words->FieldByName("Menu").SetAsString("Due date");
  words->Post();
  EXPECT_EQ(words->FieldByName("Token").AsString(), "Due date");
  words->Append();
  words->FieldByName("Token").SetAsString("Rate");
  words->Post();
  EXPECT_EQ(words->FieldByName("Menu").AsString(), "Rate");
  words->Append();
  words->FieldByName("Token").SetAsString("T");
  words->FieldByName("Menu").SetAsString("M");
  words->Post();
  EXPECT_EQ(words->FieldByName("Token").AsString(), "T");
  EXPECT_EQ(words->FieldByName("Menu").AsString(), "M");
}

TEST(TokenDataModuleTest, WordsHiddenFromTheUserPassOnlyWhenAllMayBeSeen) {
  auto host = std::make_shared<TestHost>();
  Tdmk dmk("/bin", host);
  auto words = dmk.GetWrdTable();
  AddWord(*words, "shown", true);
  AddWord(*words, "hidden", false);
  EXPECT_EQ(words->RecordCount(), 2);
  host->seeAll = false;
  words->Refilter();
  EXPECT_EQ(words->RecordCount(), 1);
  EXPECT_EQ(words->FieldByName("Token").AsString(), "shown");
}

TEST(TokenDataModuleTest, DeletingNeedsThePermission) {
  auto host = std::make_shared<TestHost>();
  Tdmk dmk("/bin", host);
  auto words = dmk.GetWrdTable();
  AddWord(*words, "a");
  AddWord(*words, "b");
  host->mayDelete = false;
  try {
    words->Delete();
    FAIL() << "the deletion was not refused";
  } catch (const MemTableVeto& veto) {
    EXPECT_EQ(std::string(veto.what()), kNotAllowedToDelete);
  }
  EXPECT_EQ(words->RecordCount(), 2);
  auto formats = dmk.GetFmtTable();
  formats->Append();
  formats->Post();
  EXPECT_THROW(formats->Delete(), MemTableVeto);
  host->mayDelete = true;
  words->Delete();
  EXPECT_EQ(words->RecordCount(), 1);
}

TEST(TokenDataModuleTest, ANewFormatGetsItsDefaults) {
  Tdmk dmk("/bin");
  auto formats = dmk.GetFmtTable();
  EXPECT_FALSE(formats->Filtered());
  formats->Append();
  for (const char* off : {"Hide", "IsCombo", "LightActive", "Disabled", "Landscape"}) {
    EXPECT_FALSE(formats->FieldByName(off).IsNull()) << off;
    EXPECT_FALSE(formats->FieldByName(off).AsBoolean()) << off;
  }
  for (const char* on : {"UseHeader", "ForceDisclaimer", "AllowUserEdit", "AllowUserSee"}) {
    EXPECT_TRUE(formats->FieldByName(on).AsBoolean()) << on;
  }
  EXPECT_EQ(formats->FieldByName("ImageIndex").AsInteger(), -1);
  EXPECT_EQ(formats->FieldByName("iFormat").AsInteger(), 0);
  EXPECT_FALSE(formats->FieldByName("iFormat").IsNull());
  EXPECT_EQ(formats->FieldByName("Color").AsInteger(), kClWindow);
}

TEST(TokenDataModuleTest, PostsAndFormatDeletionsSortAgainKeepingTheRecord) {
  auto host = std::make_shared<TestHost>();
  Tdmk dmk("/bin", host);
  auto formats = dmk.GetFmtTable();
  for (const int key : {30, 10, 20}) {
    formats->Append();
    formats->FieldByName("Ukey").SetAsInteger(key);
    formats->Post();
    EXPECT_EQ(formats->FieldByName("Ukey").AsInteger(), key) << "the posted record stays current";
  }
  EXPECT_EQ(host->resorts, 3);
  formats->First();
  EXPECT_EQ(formats->FieldByName("Ukey").AsInteger(), 10);
  formats->Next();
  formats->Delete();
  EXPECT_EQ(host->resorts, 4);
  EXPECT_EQ(formats->RecordCount(), 2);

  auto files = dmk.GetFilTable();
  EXPECT_TRUE(files->Filtered());
  files->Append();
  files->FieldByName("Key").SetAsInteger(1);
  files->Post();
  EXPECT_EQ(host->resorts, 5);
  auto html = dmk.GetHtmTable();
  html->Append();
  html->Post();
  EXPECT_EQ(host->resorts, 5) << "the HTML table has no re-sort";
}

TEST(TokenDataModuleTest, ClonesOutliveTheModule) {
  std::unique_ptr<MemTable> words;
  {
    Tdmk dmk("/bin");
    words = dmk.GetWrdTable();
  }
  AddWord(*words, "after");
  words->Append();
  EXPECT_EQ(words->FieldByName("Sort").AsInteger(), 20);
  words->Cancel();
}

}  // namespace
}  // namespace zqt
