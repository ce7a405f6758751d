#include "common/jurisdiction/Loc.h"

#include <array>

namespace zqt {
namespace {

constexpr std::array<std::string_view, 256> kLocNames{
    "loUninit",    "loBasic",     "loUsr",       "loAll",       "loReserved0", "loReserved1", "loReserved2",
    "loReserved3", "loReserved4", "loReserved5", "loReserved6", "loReserved7", "loReserved8", "loReserved9",
    "loAuz",       "loAuf",       "loAct",       "loNsw",       "loNt",        "loQld",       "loSa",
    "loTas",       "loVic",       "loWa",        "loAui",       "loAtx",       "loAu1",       "loAu2",
    "loAu3",       "loAu4",       "loAu5",       "loAu6",       "loAu7",       "loAu8",       "loAuSet",
    "loNzz",       "loNzi",       "loNz0",       "loNz1",       "loNz2",       "loNz3",       "loNz4",
    "loUsz",       "loUsf",       "loUal",       "loUak",       "loUaz",       "loUar",       "loUca",
    "loUco",       "loUct",       "loUdc",       "loUde",       "loUfl",       "loUga",       "loUhi",
    "loUid",       "loUil",       "loUin",       "loUia",       "loUks",       "loUky",       "loUla",
    "loUme",       "loUmd",       "loUma",       "loUmi",       "loUmn",       "loUms",       "loUmo",
    "loUmt",       "loUne",       "loUnv",       "loUnh",       "loUnj",       "loUnm",       "loUny",
    "loUnc",       "loUnd",       "loUoh",       "loUok",       "loUor",       "loUpa",       "loUri",
    "loUsc",       "loUsd",       "loUtn",       "loUtx",       "loUut",       "loUvt",       "loUva",
    "loUwa",       "loUwv",       "loUwi",       "loUwy",       "loUsi",       "loUs0",       "loUs1",
    "loUs2",       "loUs3",       "loUs4",       "loUs5",       "loUs6",       "loUs7",       "loUs8",
    "loUs9",       "loUk",        "loUki",       "loUk0",       "loUk1",       "loUk2",       "loUk3",
    "loUk4",       "loEir",       "loEii",       "loEi0",       "loEi1",       "loEi2",       "loEi3",
    "loCaz",       "loCab",       "Federal",     "loCbc",       "loCmb",       "loCnb",       "loCnl",
    "loCns",       "loCon",       "loCpe",       "loCqc",       "loCsk",       "loCai",       "loCa0",
    "loCa1",       "loCa2",       "loCa3",       "loCa4",       "loCa5",       "loCa6",       "loCa7",
    "loCa8",       "loCa9",       "loSaz",       "loEac",       "loFst",       "loGau",       "loKwa",
    "loMpu",       "loNwe",       "loNca",       "loNpr",       "loWca",       "loSai",       "loSa0",
    "loSa1",       "loSa2",       "loSa3",       "loKyz",       "loCen",       "loCoa",       "loEas",
    "loNea",       "loNya",       "loRvy",       "loWes",       "loKyi",       "loKy0",       "loKy1",
    "loKy2",       "loKy3",       "loKy4",       "loHkg",       "loHki",       "loHk0",       "loHk1",
    "loApr",       "loArp",       "loAss",       "loBih",       "loChh",       "loGoa",       "loGuj",
    "loHry",       "loHmp",       "loJmk",       "loJhk",       "loKrn",       "loKer",       "loMhp",
    "loMhs",       "loMnp",       "loMgh",       "loMzr",       "loNgl",       "loOss",       "loPun",
    "loRaj",       "loSkk",       "loTmn",       "loTrp",       "loUtp",       "loUtt",       "loWbg",
    "loInz",       "loIni",       "loIn0",       "loIn1",       "loIn2",       "lo208",       "lo209",
    "lo210",       "lo211",       "lo212",       "lo213",       "lo214",       "lo215",       "lo216",
    "lo217",       "lo218",       "lo219",       "lo220",       "lo221",       "lo222",       "lo223",
    "lo224",       "lo225",       "lo226",       "lo227",       "lo228",       "lo229",       "lo230",
    "lo231",       "lo232",       "lo233",       "lo234",       "lo235",       "lo236",       "lo237",
    "lo238",       "lo239",       "lo240",       "lo241",       "lo242",       "lo243",       "lo244",
    "lo245",       "lo246",       "lo247",       "lo248",       "lo249",       "lo250",       "lo251",
    "lo252",       "lo253",       "lo254",       "lo255",
};

struct CountryBlock {
  int last;  // the block's last ordinal; blocks follow each other from 0
  const char* two;
  const char* three;
};

constexpr std::array<CountryBlock, 12> kBlocks{{
    {13, "SY", "SYS"},
    {34, "AU", "AUS"},
    {41, "NZ", "NZL"},
    {105, "US", "USA"},
    {112, "UK", "UKD"},
    {118, "EI", "EIR"},
    {141, "CA", "CAN"},
    {156, "SA", "SAF"},
    {170, "KY", "KYA"},
    {174, "HK", "HKG"},
    {207, "IN", "IND"},
    {255, "OT", "OTH"},
}};

static_assert(static_cast<int>(TLoc::lo255) == 255, "the stored ordinals are fixed");
static_assert(static_cast<int>(TLoc::Federal) == 121);
static_assert(static_cast<int>(TLoc::loInz) == 203);

}  // namespace

std::string_view LocName(TLoc loc) { return kLocNames[static_cast<std::size_t>(loc)]; }

std::string LocCountryCode(TLoc loc, int width) {
  const int ordinal = static_cast<int>(loc);
  for (const CountryBlock& block : kBlocks) {
    if (ordinal <= block.last) return width == 3 ? block.three : block.two;
  }
  return width == 3 ? "OTH" : "OT";  // not reached: the last block ends at 255
}

std::string LocLanguageCode(TLoc /*loc*/) { return "Eng"; }

}  // namespace zqt
