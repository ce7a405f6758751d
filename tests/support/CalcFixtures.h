// Fixtures shared by the engine, report and window tests: the plain one-rate
// calculation most cases start from, one walk of the engine without the rest
// of a calculation, a rate file written into the running test's home folder,
// and a report font style built field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/IntObj.h"
#include "calc/IntRecords.h"
#include "calc/RateFile.h"
#include "calc/ReportFonts.h"
#include "common/dates/Dates.h"

namespace zqt::test {

// A Daily-page calculation at one rate with both ends counting.
TIntInput SingleRateInput(double principal, double rate, double first, double last, std::uint8_t dpy = yd365);

// Points `engine` at `in` and walks the input's whole period once, the payment
// as given: Calculate's checks and its search for a payment or an end day are
// left out, so a test sees one walk alone.
void WalkOnce(TIntObj& engine, TIntInput& in);

// Writes a rate file of `tiers` named `name` in the test's home folder and
// gives its path; the test fails when the file cannot be written.
std::string WriteTestRates(const std::vector<InterestTier>& tiers, double defaultRate,
                           std::uint8_t rule = rrFloating, const std::string& menu = "Test rates",
                           const std::string& name = "rates.ci2");

// A report font style with every field given.
ReportFontStyle MakeFontStyle(std::string style, std::string font, std::int32_t colour, std::int16_t size,
                              bool bold, bool underline, bool italic, std::uint8_t charcase, bool strikeout);

}  // namespace zqt::test
