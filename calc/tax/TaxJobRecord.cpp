#include "calc/tax/TaxJobRecord.h"

namespace zqt {

TaxJobRecord DefaultTaxJobRecord() {
  TaxJobRecord job;
  job.year = kLastTaxYear;
  job.fullYear = true;
  job.category = TMedSingle;
  job.privateHealth = true;
  return job;
}

}  // namespace zqt
