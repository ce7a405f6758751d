// The income tax year table: one parameter block per Australian income year
// from 1976 to 2013, named by the year in which the income year ends (30 June).
// A block holds everything the tax calculation reads for that year: the
// resident tax scale, the Medicare levy rate and its low-income thresholds per
// Medicare category, the dependant increments, the low income tax offset, the
// Medicare levy surcharge (thresholds to 2012, tiers from 2013) and the 2012
// flood levy. Every amount is in dollars; every rate is a fraction (0.015 is
// 1.5 %). Empty brackets, records and tiers are all 0.
#pragma once

#include <array>
#include <cstdint>

namespace zqt {

inline constexpr int kFirstTaxYear = 1976;
inline constexpr int kLastTaxYear = 2013;

// One step of a tax scale: the tax on an income y at or above the threshold
// (and below the next) is the tax at the threshold + (y - threshold) x rate.
struct TaxBracket {
  double threshold = 0;
  double taxAtThreshold = 0;
  double rate = 0;
};

// The Medicare levy shading-in of one category: no levy up to the lower
// threshold, the shade-in rate on the excess up to the upper threshold, the
// full levy above it. From 1998 a family record's base is the family income
// threshold and its two thresholds are the lower end of each spouse.
struct MedicareRecord {
  double shadeIn = 0;
  double familyBase = 0;
  double lower = 0;
  double upper = 0;
  double spare = 0;
};

struct DependantIncrements {
  double lower = 0;
  double upper = 0;
};

struct LowIncomeOffset {
  double largest = 0;
  double shadeOutStart = 0;
  double cutOut = 0;
  double shadeOutRate = 0;
};

// The surcharge of years up to 2012 (one rate of 0.01); from 2013 only the
// family increment per dependant is read, with the tiers.
struct SurchargeThresholds {
  double single = 0;
  double family = 0;
  double familyIncrement = 0;
};

struct SurchargeTier {
  double single = 0;
  double family = 0;
  double rate = 0;
};

struct FloodTier {
  double threshold = 0;
  double levyAtThreshold = 0;
  double rate = 0;
};

inline constexpr int kMaxTaxBrackets = 10;
inline constexpr int kMedicareRecords = 8;  // categories 2 to 9

struct TaxYearBlock {
  std::int32_t year = 0;
  std::array<TaxBracket, kMaxTaxBrackets> scale{};  // highest threshold first
  double levyRate = 0;
  std::array<MedicareRecord, kMedicareRecords> medicare{};
  DependantIncrements dependants{};
  LowIncomeOffset offset{};
  SurchargeThresholds surcharge{};
  std::array<SurchargeTier, 4> surchargeTiers{};
  std::array<FloodTier, 2> flood{};

  // The record of a Medicare category 2 to 9; any other code gives the Single record.
  const MedicareRecord& Record(int category) const;
};

// The block of a year; years before 1976 give the 1976 block, years after 2013
// the 2013 block.
const TaxYearBlock& TaxYearBlockFor(int year);
int ClampTaxYear(int year);

}  // namespace zqt
