// Speed of the interest engine: whole calculations over long periods, timed
// per calculation and per simulated day ("per_day" is seconds per day).
#include "calc/IntObj.h"
#include "calc/RateFile.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/TestDates.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zqt;

using zqt::test::D;

// A rate file in a private folder, removed when the program ends.
class RateFixtureFile {
 public:
  RateFixtureFile(const std::string& name, const std::vector<InterestTier>& tiers) {
    folder_ = std::filesystem::temp_directory_path() /
              ("zqt-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / name).string();
    InterestFileHeader header;
    header.defaultRate = 5;
    header.Menu = name;
    WriteRateFile(path_, header, tiers, kRateBackupExt, true);
  }
  ~RateFixtureFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

// Tiers every `step` days from `first`, rates moving between 3 % and 12 %.
std::vector<InterestTier> Tiers(double first, int count, int step) {
  std::vector<InterestTier> tiers;
  for (int i = 0; i < count; ++i)
    tiers.push_back({first + static_cast<double>(i) * step, 3 + (i * 37 % 90) / 10.0,
                     "Tier " + std::to_string(i + 1)});
  return tiers;
}

TIntInput Daily(double first, double last, std::uint8_t dpy) {
  return test::SingleRateInput(250000, 0.0725, first, last, dpy);
}

// Times whole calculations of `input`. `daysOf` gives the days one calculation
// covered, reported under `daysName`, and the time per day under `perDayName`.
void RunCalculations(benchmark::State& state, const TIntInput& input, const char* daysName,
                     const char* perDayName, std::int64_t (*daysOf)(const TIntObj&)) {
  test::InstallAustralianIntlSettings();
  TIntObj engine;
  std::int64_t days = 0;
  for (auto _ : state) {
    TIntInput in = input;
    if (engine.Calculate(&in) != 0) {
      state.SkipWithError("calculation refused");
      return;
    }
    days = daysOf(engine);
    benchmark::DoNotOptimize(engine.TotalInterest);
    benchmark::DoNotOptimize(engine.Balance);
  }
  state.counters[daysName] = static_cast<double>(days);
  state.counters["lines"] = engine.Lines.Count();
  state.counters[perDayName] = benchmark::Counter(
      static_cast<double>(days), benchmark::Counter::kIsIterationInvariantRate |
                                     benchmark::Counter::kInvert);
}

void Run(benchmark::State& state, const TIntInput& input) {
  RunCalculations(state, input, "days", "per_day",
                  [](const TIntObj& engine) -> std::int64_t { return engine.RangeDays; });
}

void BM_SingleRate200YearsCalendarBasis(benchmark::State& state) {
  Run(state, Daily(D(1900, 1, 1), D(2099, 12, 31), ydCalYr));
}
BENCHMARK(BM_SingleRate200YearsCalendarBasis)->Unit(benchmark::kMicrosecond);

void BM_FileRate80Years1000Tiers(benchmark::State& state) {
  const RateFixtureFile file("tiers1000.ci2", Tiers(D(1945, 1, 1), 1000, 29));
  TIntInput in = Daily(D(1945, 1, 1), D(2024, 12, 31), ydCalYr);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file.Path();
  Run(state, in);
}
BENCHMARK(BM_FileRate80Years1000Tiers)->Unit(benchmark::kMillisecond);

void BM_DailyCompoundNotRounded30YearsFileRate(benchmark::State& state) {
  const RateFixtureFile file("monthly.ci2", Tiers(D(1995, 1, 1), 360, 30));
  TIntInput in = Daily(D(1995, 1, 1), D(2024, 12, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file.Path();
  in.CompoundStyle = csNotRounded;
  Run(state, in);
}
BENCHMARK(BM_DailyCompoundNotRounded30YearsFileRate)->Unit(benchmark::kMillisecond);

void BM_QuarterlyCompounding80YearsFileRate(benchmark::State& state) {
  const RateFixtureFile file("quarterly.ci2", Tiers(D(1945, 1, 1), 320, 91));
  TIntInput in = Daily(D(1945, 1, 1), D(2024, 12, 31), ydCalYr);
  in.RateStyle = rsAdjFileRate;
  in.RateAdjust = {raAdd, 1.5};
  in.IntRateFilename = file.Path();
  in.FreqMode = true;
  in.IntFreq = 5;  // month ends
  in.IntUnits = 1;
  in.ComFreq = 6;  // quarter ends
  in.ComUnits = 1;
  Run(state, in);
}
BENCHMARK(BM_QuarterlyCompounding80YearsFileRate)->Unit(benchmark::kMillisecond);

// 30 years of fortnightly payments on a 250,000.00 loan, interest worked out
// on every payment day.
TIntInput Repayment(std::uint8_t style) {
  TIntInput in = Daily(D(1995, 1, 1), D(1995, 1, 1), yd365);
  in.Repay.RepayStyle = style;
  in.Repay.FirstRepay = D(1995, 1, 15);
  in.Repay.RepayBy = D(2024, 12, 31);
  in.Repay.RepayFreq = 2;  // weeks
  in.Repay.RepUnits = 2;
  in.Repay.REachRepayment = 790;
  in.Repay.RCalcIntOnRepayDates = true;
  return in;
}

void RunRepayment(benchmark::State& state, const TIntInput& input) {
  RegisterRepaySolvers();
  RunCalculations(state, input, "walked_days", "per_walked_day", [](const TIntObj& engine) {
    return static_cast<std::int64_t>(engine.WalkLast - engine.WalkFirst) + 1;
  });
}

// Finds the payment: one walk per adjustment of the amount.
void BM_RepayFindAmount30YearsFortnightly(benchmark::State& state) {
  RunRepayment(state, Repayment(rpFindAmount));
}
BENCHMARK(BM_RepayFindAmount30YearsFortnightly)->Unit(benchmark::kMillisecond);

// Finds the end day: walks five more years at a time until the debt is paid.
void BM_RepayFindEnd30YearsFortnightly(benchmark::State& state) {
  RunRepayment(state, Repayment(rpFindEnd));
}
BENCHMARK(BM_RepayFindEnd30YearsFortnightly)->Unit(benchmark::kMillisecond);

}  // namespace
