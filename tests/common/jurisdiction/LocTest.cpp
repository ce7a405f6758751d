#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/jurisdiction/Loc.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct CountryCase {
  const char* name;
  int ordinal;
  const char* two;
  const char* three;
};

// Block edges and the members the family's code tables single out.
const CountryCase kCountryCases[] = {
    {"Uninit", 0, "SY", "SYS"},
    {"Reserved9", 13, "SY", "SYS"},
    {"Australia", 14, "AU", "AUS"},
    {"AuSetLast", 34, "AU", "AUS"},
    {"NewZealand", 35, "NZ", "NZL"},
    {"Nz4", 41, "NZ", "NZL"},
    {"UsCountry", 42, "US", "USA"},
    {"Us9", 105, "US", "USA"},
    {"UkCountry", 106, "UK", "UKD"},
    {"Uk4", 112, "UK", "UKD"},
    {"Eire", 113, "EI", "EIR"},
    {"Ei3", 118, "EI", "EIR"},
    {"CaCountry", 119, "CA", "CAN"},
    {"CaFederal", 121, "CA", "CAN"},
    {"Ca9", 141, "CA", "CAN"},
    {"SouthAfrica", 142, "SA", "SAF"},
    {"Sa3", 156, "SA", "SAF"},
    {"Kenya", 157, "KY", "KYA"},
    {"Kyi", 165, "KY", "KYA"},
    {"Ky4", 170, "KY", "KYA"},
    {"HongKong", 171, "HK", "HKG"},
    {"Hk1", 174, "HK", "HKG"},
    {"FirstIndianState", 175, "IN", "IND"},
    {"IndiaCountry", 203, "IN", "IND"},
    {"In2", 207, "IN", "IND"},
    {"Lo208", 208, "OT", "OTH"},
    {"Lo255", 255, "OT", "OTH"},
};

void PrintTo(const CountryCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.ordinal, c.two, c.three);
}

class LocCountryCodeTest : public ::testing::TestWithParam<CountryCase> {};

TEST_P(LocCountryCodeTest, GivesTheFamilysCodes) {
  const CountryCase& c = GetParam();
  const auto loc = static_cast<TLoc>(c.ordinal);
  EXPECT_EQ(LocCountryCode(loc, 2), c.two);
  EXPECT_EQ(LocCountryCode(loc, 3), c.three);
  // Any width but 3 gives the two-letter code.
  EXPECT_EQ(LocCountryCode(loc, 0), c.two);
  EXPECT_EQ(LocCountryCode(loc, 7), c.two);
  EXPECT_EQ(LocCountryCode(loc, -1), c.two);
  EXPECT_EQ(LocLanguageCode(loc), "Eng");
}

INSTANTIATE_TEST_SUITE_P(Blocks, LocCountryCodeTest, ::testing::ValuesIn(kCountryCases), test::TestNames());

TEST(LocTest, MembersKeepTheirStoredOrdinals) {
  EXPECT_EQ(static_cast<int>(TLoc::loAuz), 14);
  EXPECT_EQ(static_cast<int>(TLoc::loAuSet), 34);
  EXPECT_EQ(static_cast<int>(TLoc::Federal), 121);
  EXPECT_EQ(static_cast<int>(TLoc::loKyi), 165);
  EXPECT_EQ(static_cast<int>(TLoc::loInz), 203);
  EXPECT_EQ(static_cast<int>(TLoc::lo208), 208);
  EXPECT_EQ(kPrimeLoc, TLoc::loAuz);
}

TEST(LocTest, NamesFollowTheOrdinals) {
  EXPECT_EQ(LocName(TLoc::loUninit), "loUninit");
  EXPECT_EQ(LocName(TLoc::loAuz), "loAuz");
  EXPECT_EQ(LocName(TLoc::Federal), "Federal");
  EXPECT_EQ(LocName(TLoc::loWbg), "loWbg");
  EXPECT_EQ(LocName(TLoc::loInz), "loInz");
  EXPECT_EQ(LocName(TLoc::lo255), "lo255");
  // Every country code is one of the two lengths, for every ordinal.
  for (int i = 0; i < 256; ++i) {
    const auto loc = static_cast<TLoc>(i);
    EXPECT_EQ(LocCountryCode(loc, 3).size(), 3u) << LocName(loc);
    EXPECT_EQ(LocCountryCode(loc, 2).size(), 2u) << LocName(loc);
    EXPECT_EQ(LocCountryCode(loc, 3).substr(0, 1), LocCountryCode(loc, 2).substr(0, 1)) << LocName(loc);
    EXPECT_FALSE(LocName(loc).empty());
  }
}

}  // namespace
}  // namespace zqt
