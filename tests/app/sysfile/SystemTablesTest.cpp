/*
 * Tests the static description of the system tables without any events attached. It checks the
 * section number and name lookup of each table in AllSystemTables, and the kind, size and
 * calculated flag that DefineSystemTable gives selected fields. It also checks the sort, read-only
 * and active state a new SystemTableSet sets up, and how EmptyAll treats rows and added fields.
 * Field checks are table-driven: each FieldCase runs through one parameterized test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/sysfile/SystemTables.h"

namespace zqt {
namespace {

TEST(SystemTablesTest, SectionsAreDistinctAndInBodyOrder) {
  std::set<int> sections;
  int previous = 0;
  // Sections must rise strictly in AllSystemTables order, stay within 3 to 31 and skip 28 and 29.
  // Each name must lead back to its own table.
  for (SystemTableId id : AllSystemTables()) {
    const int section = SystemTableSection(id);
    EXPECT_GT(section, previous) << SystemTableName(id);
    EXPECT_GE(section, 3);
    EXPECT_LE(section, 31);
    EXPECT_NE(section, 28);
    EXPECT_NE(section, 29);
    previous = section;
    sections.insert(section);
    EXPECT_EQ(SystemTableByName(SystemTableName(id)), id);
  }
  // Strictly rising sections are already distinct; the set size also ties their number to
  // kSystemTableCount.
  EXPECT_EQ(sections.size(), kSystemTableCount);
  EXPECT_EQ(SystemTableSection(SystemTableId::Prd), 3);
  EXPECT_EQ(SystemTableSection(SystemTableId::Csp), 16);
  EXPECT_EQ(SystemTableSection(SystemTableId::Bld), 25);
  EXPECT_EQ(SystemTableSection(SystemTableId::Bmp), 30);
  EXPECT_EQ(SystemTableSection(SystemTableId::Sys), 31);
  // Name lookup accepts "CPI" in upper case. "Frm" is not a system table name, since the wizard
  // form tables are kept apart.
  EXPECT_EQ(SystemTableByName("CPI"), SystemTableId::Cpi);
  EXPECT_FALSE(SystemTableByName("Frm").has_value());
}

// One field check. label becomes the test instance name through FieldCaseName, so each label must
// be unique and made only of letters, digits or underscores.
struct FieldCase {
  const char* label;
  SystemTableId table;
  const char* field;
  FieldKind kind;
  int size;  // 0: not checked
  bool calculated;
};

std::string FieldCaseName(const testing::TestParamInfo<FieldCase>& info) { return info.param.label; }

class SystemTableFieldTest : public testing::TestWithParam<FieldCase> {};

// Kinds and sizes of the fields that the program reads, as the system data gives them.
const FieldCase kFieldCases[] = {
    {"PrdAppCode", SystemTableId::Prd, "AppCode", FieldKind::String, 8, false},
    {"PrdUKey", SystemTableId::Prd, "UKey", FieldKind::Integer, 0, false},
    {"PrdPub", SystemTableId::Prd, "Pub", FieldKind::Boolean, 0, false},
    {"PrdDatzCode", SystemTableId::Prd, "DatzCode", FieldKind::String, 16, false},
    {"PrdSysInitialFolder", SystemTableId::Prd, "SysInitialFolder", FieldKind::String, 128, false},
    {"PrdLocalExe", SystemTableId::Prd, "LocalExe", FieldKind::String, 255, false},
    {"PrdExtClickLink", SystemTableId::Prd, "ExtClickLink", FieldKind::String, 255, true},
    {"PrdMenu", SystemTableId::Prd, "Menu", FieldKind::String, 0, true},
    {"PrdSupportEmail", SystemTableId::Prd, "Support_Email", FieldKind::String, 80, false},
    {"PrdInstallDate", SystemTableId::Prd, "InstallDate", FieldKind::DateTime, 0, false},
    {"PrdMinExe", SystemTableId::Prd, "MinExe", FieldKind::String, 12, false},
    {"PrdInstallSize", SystemTableId::Prd, "InstallSize", FieldKind::String, 20, false},
    {"PrdInstallSizeKb", SystemTableId::Prd, "InstallSizeKb", FieldKind::String, 0, true},
    {"CspToken", SystemTableId::Csp, "Token", FieldKind::String, 20, false},
    {"CspNomPath", SystemTableId::Csp, "nomPath", FieldKind::String, 255, true},
    {"CspMemo", SystemTableId::Csp, "Memo", FieldKind::Memo, 0, false},
    {"LnkMenu", SystemTableId::Lnk, "Menu", FieldKind::String, 180, false},
    {"LnkActive", SystemTableId::Lnk, "Active", FieldKind::SmallInt, 0, false},
    {"LnkSKey", SystemTableId::Lnk, "sKey", FieldKind::String, 32, false},
    {"BmpImage", SystemTableId::Bmp, "Image", FieldKind::Graphic, 0, false},
    {"BmpAppCodes", SystemTableId::Bmp, "AppCodes", FieldKind::String, 200, false},
    {"SysAbout", SystemTableId::Sys, "iAbout", FieldKind::Integer, 0, false},
    {"VerParams", SystemTableId::Ver, "Params", FieldKind::String, 240, false},
    {"KevSKey", SystemTableId::Kev, "sKey", FieldKind::String, 12, false},
    {"KevSMemo", SystemTableId::Kev, "sMemo", FieldKind::Memo, 0, false},
    {"JurPrefix", SystemTableId::Jur, "Prefix", FieldKind::String, 3, false},
    {"JurLocBlob", SystemTableId::Jur, "LocBlob", FieldKind::Blob, 0, false},
    {"RatDFrom", SystemTableId::Rat, "DFrom", FieldKind::DateTime, 0, false},
    {"RatPercent", SystemTableId::Rat, "Percent", FieldKind::Float, 0, false},
    {"PkgPkgCode", SystemTableId::Pkg, "PkgCode", FieldKind::String, 0, true},
    {"FilRunpath", SystemTableId::Fil, "Runpath", FieldKind::String, 0, true},
    {"FilData", SystemTableId::Fil, "Data", FieldKind::Blob, 0, false},
    {"CpiQtrIndex", SystemTableId::Cpi, "Qtr Index", FieldKind::Float, 0, false},
    {"DatDefaultRate", SystemTableId::Dat, "Default Rate", FieldKind::Float, 0, false},
};

TEST_P(SystemTableFieldTest, FieldHasItsKind) {
  const FieldCase& c = GetParam();
  MemTable table;
  // Each case defines a fresh table, so one case's fields cannot affect another's.
  DefineSystemTable(c.table, table);
  const MemField* field = table.FindField(c.field);
  ASSERT_NE(field, nullptr) << c.field;
  EXPECT_EQ(field->Kind(), c.kind);
  if (c.size != 0) {
    EXPECT_EQ(field->Size(), c.size);
  }
  EXPECT_EQ(field->IsCalculated(), c.calculated);
}

INSTANTIATE_TEST_SUITE_P(Fields, SystemTableFieldTest, testing::ValuesIn(kFieldCases), FieldCaseName);

TEST(SystemTablesTest, SortOrderAndReadOnlyState) {
  SystemTableSet set;
  // Products sort by Name and Jur by two fields. Rat and Bld sort descending and Csp ascending.
  EXPECT_EQ(set.Prd().SortedField(), "Name");
  EXPECT_EQ(set.Table(SystemTableId::Jur).SortedField(), "Country;Province");
  EXPECT_TRUE(set.Table(SystemTableId::Rat).GetSortOptions().descending);
  EXPECT_TRUE(set.Table(SystemTableId::Bld).GetSortOptions().descending);
  EXPECT_FALSE(set.Csp().GetSortOptions().descending);
  EXPECT_TRUE(set.Lnk().ReadOnly());
  EXPECT_TRUE(set.Table(SystemTableId::Clk).ReadOnly());
  EXPECT_FALSE(set.Kev().ReadOnly());
  EXPECT_EQ(set.Prd().Name(), "taPrd");
  // Every table of the set is already open after construction.
  for (SystemTableId id : AllSystemTables()) EXPECT_TRUE(set.Table(id).Active()) << SystemTableName(id);
}

TEST(SystemTablesTest, ProductListTakesNoFieldsOfItsOwnAndLosesThoseItWasGiven) {
  SystemTableSet set;
  MemTable& prl = set.Table(SystemTableId::Prl);
  // Prl is defined with nothing but its record number field.
  EXPECT_EQ(prl.FieldCount(), 1);  // the record number alone
  prl.Close();
  prl.AddField("Code", FieldKind::String, 8);
  prl.Open();
  prl.AppendRow({MemValue{}, std::string("ZQT")});
  set.Csp().AppendRow({MemValue{}, std::string("BIN")});
  // EmptyAll drops the field added to Prl and the row in Csp, but Csp keeps its defined fields.
  set.EmptyAll();
  EXPECT_EQ(prl.FieldCount(), 1);
  EXPECT_EQ(set.Csp().RecordCount(), 0);
  EXPECT_NE(set.Csp().FindField("Token"), nullptr);
}

}  // namespace
}  // namespace zqt

namespace zqt {
namespace {

TEST(SystemTablesTest, TheWizardFormTablesStandBesideTheFileTables) {
  SystemTableSet set;
  ASSERT_TRUE(set.Frm().Active());
  ASSERT_TRUE(set.Fwz().Active());
  EXPECT_EQ(set.Frm().Name(), "taFrm");
  EXPECT_EQ(set.Fwz().Name(), "taFwz");
  EXPECT_EQ(set.Frm().FieldByName("iFormType").Kind(), FieldKind::Integer);
  EXPECT_EQ(set.Fwz().FieldByName("FrmUkey").Kind(), FieldKind::Integer);
  // Frm lives in the same set, so EmptyAll empties it too while its fields stay defined.
  set.Frm().Append();
  set.Frm().FieldByName("Ukey").SetAsInteger(4);
  set.Frm().Post();
  set.EmptyAll();
  EXPECT_TRUE(set.Frm().IsEmpty()) << "emptied with the others";
  EXPECT_NE(set.Frm().FindField("Ukey"), nullptr) << "keeps its fields";
}

}  // namespace
}  // namespace zqt
