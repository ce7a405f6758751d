#include <gtest/gtest.h>

#include "common/dates/IntlSettings.h"
#include "common/table/FieldFormats.h"
#include "common/table/MemTable.h"

namespace zqt {
namespace {

class FieldFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddField("fAmt", FieldKind::Float);
    t.AddField("cMoney", FieldKind::Currency).SetDisplayFormat("#,##0.00");
    t.AddField("dDay", FieldKind::Date);
    t.AddField("tAt", FieldKind::DateTime);
    t.AddField("tTime", FieldKind::Time).SetDisplayFormat("hh:nn");
    t.AddField("sName", FieldKind::String, 8).SetDisplayWidth(3);
    t.Open();
  }
  MemTable t;
};

TEST_F(FieldFormatsTest, DefaultRecordGivesFloatsTheFourPlaceFormatAndItsWidth) {
  ApplyFieldFormats(t);
  EXPECT_EQ(t.FieldByName("fAmt").DisplayFormat(), "###0.0000");
  EXPECT_EQ(t.FieldByName("fAmt").DisplayWidth(), 9);
  EXPECT_EQ(t.FieldByName("cMoney").DisplayFormat(), "#,##0.00");
  EXPECT_EQ(t.FieldByName("dDay").DisplayFormat(), "dd/mm/yyyy");
  EXPECT_EQ(t.FieldByName("tAt").DisplayFormat(), "dd/mm/yyyy");
  EXPECT_EQ(t.FieldByName("tTime").DisplayFormat(), "hh:nn");
  EXPECT_EQ(t.FieldByName("sName").DisplayFormat(), "");
  EXPECT_EQ(t.FieldByName("sName").DisplayWidth(), 3);
}

TEST_F(FieldFormatsTest, GivenRecordIsCutToItsLimits) {
  FieldFormats formats;
  formats.numberFormat = "0." + std::string(40, '0');
  formats.dateFormat = "dddd, d mmmm yyyy hh:nn:ss";  // 26 characters
  ApplyFieldFormats(t, &formats);
  EXPECT_EQ(t.FieldByName("fAmt").DisplayFormat(), formats.numberFormat.substr(0, 32));
  EXPECT_EQ(t.FieldByName("fAmt").DisplayWidth(), 32);
  EXPECT_EQ(t.FieldByName("dDay").DisplayFormat(), "dddd, d mmmm yyyy hh:nn:");
}

TEST_F(FieldFormatsTest, DateFieldFormatSetsFormatLabelAndMask) {
  MemField& day = t.FieldByName("dDay");
  SetDateFieldFormatEx("yyyy-mm-dd", "", day, "Start ");
  EXPECT_EQ(day.DisplayFormat(), "yyyy-mm-dd");
  EXPECT_EQ(day.DisplayLabel(), "Start yyyy-mm-dd");
  EXPECT_EQ(day.EditMask(), "!99/99/0000;1;_");
  SetDateFieldFormatEx("yyyy-mm-dd", "0000-00-00;1;_", day, "");
  EXPECT_EQ(day.EditMask(), "0000-00-00;1;_");

  ApplyDateFormat("m/d/yy");
  SetDateFieldFormat(day, "Date ");
  EXPECT_EQ(day.DisplayFormat(), "mm/dd/yyyy");
  EXPECT_EQ(day.DisplayLabel(), "Date mm/dd/yyyy");
  EXPECT_EQ(day.EditMask(), "!99/99/0000;1;_");
}

}  // namespace
}  // namespace zqt
