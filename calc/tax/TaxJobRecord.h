// The inputs and results of one income tax calculation as the income tax form
// keeps them: the year, the Medicare facts and the result record, whose taxable
// income and other credits are the form's inputs and whose other figures and
// statement are the calculation's output.
#pragma once

#include <cstdint>

#include "calc/tax/TaxObj.h"

namespace zqt {

struct TaxJobRecord {
  std::int32_t year = 0;
  bool fullYear = false;      // Medicare covers the whole year
  std::uint8_t category = 0;  // TMedCat
  std::int32_t medicareDays = 0;
  double dependants = 0;  // dependent children; the spouse is not one
  std::int32_t spouseSni = 0;
  bool privateHealth = false;  // private hospital cover: no surcharge
  TaxResult result;
};

// A record for a new calculation: 2013, the full year, Single, private health
// cover, everything else 0. (The income tax form starts from an empty record
// and fills it from its controls instead.)
TaxJobRecord DefaultTaxJobRecord();

// The Medicare days a calculation of the job counts: the job's days, at most
// the days of its income year (365, or 366 for a year holding 29 February).
std::int32_t JobMedicareDays(const TaxJobRecord& job);

// Calculates the job's result from its own inputs. The spouse's income counts
// only for the family categories: typed while the family category was chosen,
// it stays in the record when another category is chosen but does not count.
// The Medicare days are those of JobMedicareDays. Calculate's result.
bool CalculateTaxJob(TTaxObj& tax, TaxJobRecord& job);

}  // namespace zqt
