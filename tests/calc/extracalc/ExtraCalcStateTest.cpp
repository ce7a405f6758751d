// The extra calculators' stored state: its defaults, the record's layout
// (offsets, little-endian fields, zero bytes elsewhere) and the round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "calc/extracalc/ExtraCalcState.h"
#include "common/packed/PackedHexText.h"
#include "support/FixedClock.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::D;

template <class T>
T At(const std::string& record, std::size_t offset) {
  T value{};
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

TEST(ExtraCalcStateTest, DefaultsFollowToday) {
  test::SetToday(D(2024, 3, 15));
  TExtraCalcState s;
  s.LoanRate = 99;
  InitExtraCalcState(s);
  EXPECT_EQ(s.DateFirst, D(2024, 3, 15) - 100);
  EXPECT_EQ(s.DateLast, D(2024, 3, 15));
  EXPECT_TRUE(s.IncludeFirst);
  EXPECT_FALSE(s.IncludeLast);
  EXPECT_EQ(s.DayCount, 100);
  EXPECT_EQ(s.LoanPrincipal, 0);
  EXPECT_EQ(s.LoanRate, 10);
  EXPECT_EQ(s.LoanCount, 12);
  EXPECT_EQ(s.LoanPerYear, 12);
  EXPECT_EQ(s.MortgageRate, 5);
  EXPECT_EQ(s.MortgageMonths, 12);
  EXPECT_EQ(s.MortgagePerMonth, 1);
  EXPECT_EQ(s.PvFvKind, pvkPresentValue);
  EXPECT_EQ(s.PvFvRate, 3);
  EXPECT_EQ(s.PvFvPeriods, 12);
  EXPECT_EQ(s.PvFvEntry, pveDateRange);
  EXPECT_EQ(s.PvFvUnits, 1);
  EXPECT_EQ(s.PvFvFirst, D(2024, 3, 15));
  EXPECT_EQ(s.PvFvLast, D(2024, 3, 15) + 365);
  EXPECT_EQ(s.PvFvPeriodKind, pvpWeeks);
}

TExtraCalcState Sample() {
  TExtraCalcState s;
  s.DateFirst = D(2023, 1, 1);
  s.DateLast = D(2023, 1, 10);
  s.IncludeFirst = false;
  s.IncludeLast = true;
  s.DayCount = 9;
  s.LoanPrincipal = 10000;
  s.LoanRate = 12.5;
  s.LoanCount = 360;
  s.LoanPerYear = 26;
  s.MortgagePrincipal = 250000.55;
  s.MortgageRate = 6.25;
  s.MortgageMonths = 300;
  s.MortgagePerMonth = 2;
  s.PvFvKind = pvkFutureValue;
  s.PvFvBase = 1000;
  s.PvFvRate = 1.5;
  s.PvFvPeriods = 48;
  s.PvFvPayment = 20;
  s.PvFvTiming = pvtStartOfPeriod;
  s.PvFvEntry = pveNumberOfPeriods;
  s.PvFvUnits = 65535;
  s.PvFvFirst = D(2020, 2, 29);
  s.PvFvLast = D(2021, 2, 28);
  s.PvFvPeriodKind = pvpDays;
  return s;
}

TEST(ExtraCalcStateTest, RecordLayout) {
  const std::string r = ExtraCalcStateRecord(Sample());
  ASSERT_EQ(r.size(), 4096u);
  EXPECT_EQ(At<double>(r, 0), D(2023, 1, 1));
  EXPECT_EQ(At<double>(r, 8), D(2023, 1, 10));
  EXPECT_EQ(r[16], 0);
  EXPECT_EQ(r[17], 1);
  EXPECT_EQ(At<int32_t>(r, 20), 9);
  EXPECT_EQ(At<double>(r, 24), 10000);
  EXPECT_EQ(At<double>(r, 32), 12.5);
  EXPECT_EQ(At<int32_t>(r, 40), 360);
  EXPECT_EQ(At<int32_t>(r, 44), 26);
  EXPECT_EQ(At<double>(r, 48), 250000.55);
  EXPECT_EQ(At<double>(r, 56), 6.25);
  EXPECT_EQ(At<int32_t>(r, 64), 300);
  EXPECT_EQ(At<int32_t>(r, 68), 2);
  EXPECT_EQ(r[72], 1);
  EXPECT_EQ(At<double>(r, 80), 1000);
  EXPECT_EQ(At<double>(r, 88), 1.5);
  EXPECT_EQ(At<int32_t>(r, 96), 48);
  EXPECT_EQ(At<double>(r, 104), 20);
  EXPECT_EQ(r[112], 1);
  EXPECT_EQ(r[113], 1);
  EXPECT_EQ(At<uint16_t>(r, 114), 65535);
  EXPECT_EQ(At<double>(r, 120), D(2020, 2, 29));
  EXPECT_EQ(At<double>(r, 128), D(2021, 2, 28));
  EXPECT_EQ(r[136], 4);
  // The little-endian bytes of a 32-bit field, and nothing between the fields.
  EXPECT_EQ(static_cast<unsigned char>(r[40]), 0x68u);
  EXPECT_EQ(static_cast<unsigned char>(r[41]), 0x01u);
  for (std::size_t at : {18u, 19u, 73u, 79u, 116u, 119u, 137u, 200u, 4095u}) EXPECT_EQ(r[at], 0) << at;
}

TEST(ExtraCalcStateTest, RoundTrip) {
  const TExtraCalcState s = Sample();
  TExtraCalcState back;
  ASSERT_TRUE(InitExtraCalcState(back, ExtraCalcStateRecord(s)));
  EXPECT_EQ(ExtraCalcStateRecord(back), ExtraCalcStateRecord(s));
  EXPECT_EQ(back.PvFvUnits, 65535);
  EXPECT_FALSE(back.IncludeFirst);
}

TEST(ExtraCalcStateTest, OnlyARecordOfExactly4096BytesIsTaken) {
  TExtraCalcState s = Sample();
  std::string record = ExtraCalcStateRecord(TExtraCalcState{});
  EXPECT_FALSE(InitExtraCalcState(s, record.substr(0, 4095)));
  EXPECT_FALSE(InitExtraCalcState(s, record + '\0'));
  EXPECT_FALSE(InitExtraCalcState(s, ""));
  EXPECT_EQ(ExtraCalcStateRecord(s), ExtraCalcStateRecord(Sample()));  // untouched
  // A Boolean byte other than 1 is true.
  record[17] = 7;
  ASSERT_TRUE(InitExtraCalcState(s, record));
  EXPECT_TRUE(s.IncludeLast);
}

TEST(ExtraCalcStateTest, HexTextRoundTrip) {
  const std::string hex = ExtraCalcStateToHex(Sample());
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  TExtraCalcState back;
  ASSERT_TRUE(ExtraCalcStateFromHex(hex, back));
  EXPECT_EQ(ExtraCalcStateRecord(back), ExtraCalcStateRecord(Sample()));
}

TEST(ExtraCalcStateTest, HexTextOfAnotherSizeOrDamagedIsRefused) {
  const TExtraCalcState before = Sample();
  TExtraCalcState s = before;
  const std::string shortRecord(4000, '\x01'), longRecord(4097, '\x01');
  EXPECT_FALSE(ExtraCalcStateFromHex(PackBufferToHex(shortRecord.data(), shortRecord.size()), s));
  EXPECT_FALSE(ExtraCalcStateFromHex(PackBufferToHex(longRecord.data(), longRecord.size()), s));
  EXPECT_FALSE(ExtraCalcStateFromHex("", s));
  std::string damaged = ExtraCalcStateToHex(TExtraCalcState{});
  damaged[2] = damaged[2] == '0' ? '1' : '0';
  EXPECT_FALSE(ExtraCalcStateFromHex(damaged, s));
  EXPECT_EQ(ExtraCalcStateRecord(s), ExtraCalcStateRecord(before));
}

}  // namespace
}  // namespace zqt
