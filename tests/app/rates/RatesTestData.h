// Fixtures of the rates tests: a key, folders under the test's home, and
// rates-data files written from a text source (the maker's tool's own form)
// with a chosen version and build.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/rates/RatesFolders.h"
#include "common/packed/RunCodec.h"

namespace zqt::test {

// The rates-data key every rates test uses.
PackKey TestRatesKey();

// Program, shipped rates, library, data, log and temporary folders under
// <home>/<name>, all made.
RatesFolders MakeRatesFolders(std::string_view name = "rates");

// A source of package AU: two published series of their own rates (Ukey 1 in
// Federal/FedCash, Ukey 3 in VIC/VicPenalty) and one taking series 1's rates
// plus 2 (Ukey 2 in NSW/NSWCourt), with the version and build given.
std::string SmallSource(double version, int build);

// Writes the file from the source with the key; fails the test on an error.
void WriteRatesSource(const std::filesystem::path& file, std::string_view source, const PackKey& key);
// The same for SmallSource.
void WriteSmallRates(const std::filesystem::path& file, double version, int build, const PackKey& key);

// The tool's program file in the build tree.
std::filesystem::path MakeRatesDataTool();

}  // namespace zqt::test
