// The income tax calculator: the Australian income tax of one person for one
// income year from 1976 to 2013 (the year in which the income year ends). From
// the taxable income it works out the gross tax on the year's scale, the 2012
// flood levy, the Medicare levy (its shading-in range, the family thresholds
// and the surcharge for people without private hospital cover), the low income
// tax offset and the other credits, the net assessment and the rate of tax, and
// writes a short statement of the result. All figures of a year come from its
// block in the year table (TaxYearTable.h). Intermediate amounts are cut to 6
// decimals; from 1998 the levies and their shares are rounded half away from
// zero to the currency decimals, before 1998 they are cut.
#pragma once

#include <cstdint>
#include <string>

#include "calc/tax/TaxYearTable.h"
#include "common/forms/LookupLists.h"

namespace zqt {

// Medicare categories are TMedCat of the lookup lists, as the income tax
// form stores them. Their names: "Auto-detect", "Exempt", "Single", ...; "" for a code outside 0-9.
std::string MedicareCategoryName(int category);
// Categories 3, 4, 5, 7 and 9, whose spouse's income counts.
bool IsFamilyCategory(int category);

// The figures of one calculation. The taxable income and the other credits are
// the caller's inputs; Calculate fills the rest and never changes the inputs,
// so the same record can be calculated again after any other change.
struct TaxResult {
  std::int32_t taxableIncome = 0;
  double medicareLevy = 0;
  double spouseMedicareLevy = 0;
  double creditsApplied = 0;  // the offset and other credits used, up to the liabilities
  double credits = 0;         // other credits (not the low income tax offset): input
  double netAssessment = 0;
  double grossTax = 0;
  double lowIncomeOffset = 0;
  std::string statement1;  // the statement's first 255 characters
  std::string statement2;  // its characters 256 to 510
  double floodLevy = 0;
  double totalCredits = 0;  // the offset + the other credits
};

// The statement of a calculation whose inputs give no finite figures.
inline constexpr const char* kTaxCheckInputs = "Check inputs...";
// The statement is kept as two texts of this many characters each.
inline constexpr std::size_t kTaxStatementPart = 255;

// The category a calculation uses. A given category (not 0) stays, and for a
// Single or a married person without children positive dependants become 0.
// Auto-detect gives, from 1998, Family when there are dependants or a spouse
// income and Single otherwise; before 1998 married with children, sole parent,
// married without children or Single from the dependants and spouse income.
int ResolveMedicareCategory(int year, int category, double spouseSni, double& dependants);

// The upper end of a family's shading-in range (from 1998) for the lower end T:
// the highest whole-dollar family income above T at which the family reduction
// L x T - D x (income - T) is not negative, L being the year's levy rate and D
// the shading-in rate less L; T itself when T + 1 already makes it negative (a
// family threshold of 0).
double FamilyShadingUpperEnd(double levyRate, double shadeIn, double lowerEnd);

class TTaxObj {
 public:
  // Selects 2013.
  TTaxObj();

  // Makes the year's block current (clamped to 1976..2013).
  void SelectYear(int year);
  const TaxYearBlock& Block() const { return *block_; }

  // Fills `result` (all but its taxable income and other credits, which it
  // leaves as they are) for the taxable income and other credits given here.
  // Medicare days count only when fullYear is off; the part-year factor is at
  // most a full year's. False, with kTaxCheckInputs as the statement and every
  // figure 0, when an input is not a finite number or makes the figures so.
  bool Calculate(int year, std::int32_t taxableIncome, TaxResult& result, std::int32_t medicareDays,
                 bool fullYear, bool privateHealth, double dependants, std::int32_t spouseSni, int category,
                 double otherCredits);

  // Decimals to which intermediate amounts are cut.
  int CutPlaces = 6;
  // The statement as HTML table rows instead of plain lines; off for the form.
  bool Html = false;

 private:
  const TaxYearBlock* block_;
};

}  // namespace zqt
