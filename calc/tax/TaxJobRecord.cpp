#include "calc/tax/TaxJobRecord.h"

#include <algorithm>

#include "common/dates/Dates.h"

namespace zqt {

TaxJobRecord DefaultTaxJobRecord() {
  TaxJobRecord job;
  job.year = kLastTaxYear;
  job.fullYear = true;
  job.category = TMedSingle;
  job.privateHealth = true;
  return job;
}

std::int32_t JobMedicareDays(const TaxJobRecord& job) {
  const int year = std::clamp(job.year, kFirstTaxYear, kLastTaxYear);
  return std::min(job.medicareDays, static_cast<std::int32_t>(FinYearDays(year)));
}

bool CalculateTaxJob(TTaxObj& tax, TaxJobRecord& job) {
  const std::int32_t spouseSni = IsFamilyCategory(job.category) ? job.spouseSni : 0;
  return tax.Calculate(job.year, job.result.taxableIncome, job.result, JobMedicareDays(job), job.fullYear,
                       job.privateHealth, job.dependants, spouseSni, job.category, job.result.credits);
}

}  // namespace zqt
