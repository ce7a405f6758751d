// Speed of the interest engine against floors measured in the same run.
//
// Each case times whole calculations ("per_day" is seconds per day of the
// period) and, beside them, its floor: a bare per-day loop doing the same
// arithmetic with nothing of the program in it (the rate taken from an array
// by day number, the daily rate, that is the rate over the days per year of
// the day's basis, cut to 10 decimals exactly in decimal, the day's interest,
// running sums, cents on interest days; for daily compounding also each day's
// footnote text written with plain formatting). "x_floor" is the engine's CPU
// time over the floor's. The tier sweep reports how a calculation's cost grows
// with the tiers of its rate file ("x_1000", against the same period with
// 1,000 tiers) beside the n log n bound ("nlogn_1000"), a 300-year daily series
// of 100,000 tiers its cost over 10,000 ("x_10000"), and the repayment search
// its passes and its time over one plain pass ("x_pass").
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calc/IntObj.h"
#include "calc/RateFile.h"
#include "calc/Repay.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/TestDates.h"

namespace {

using namespace zqt;

using zqt::test::D;

// The thread's CPU time in seconds: the machine is shared, and time spent
// waiting for a processor would count against whichever side it fell on.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A rate file in a private folder, removed when the program ends. The engine
// keeps a file's image between calculations only once the file has settled
// (its last change a tenth of a second behind it), so the fixture waits for
// that: otherwise the first calculations, which set the number of
// iterations, would read the file again each time.
class RateFixtureFile {
 public:
  RateFixtureFile(const std::string& name, const std::vector<InterestTier>& tiers) {
    folder_ = std::filesystem::temp_directory_path() / ("zqt-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / name).string();
    InterestFileHeader header;
    header.defaultRate = 5;
    header.Menu = name;
    WriteRateFile(path_, header, tiers, kRateBackupExt, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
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

double TierRate(int i) { return 3 + (i * 37 % 90) / 10.0; }

// Tiers every `step` days from `first`, rates moving between 3 % and 12 %.
std::vector<InterestTier> Tiers(double first, int count, int step) {
  std::vector<InterestTier> tiers;
  for (int i = 0; i < count; ++i)
    tiers.push_back({first + static_cast<double>(i) * step, TierRate(i), "Tier " + std::to_string(i + 1)});
  return tiers;
}

// `count` tiers spread evenly over [first, last]; several may start on one day.
std::vector<InterestTier> SpreadTiers(double first, double last, int count) {
  std::vector<InterestTier> tiers;
  const double span = last - first + 1;
  for (int i = 0; i < count; ++i)
    tiers.push_back({first + std::floor(span * i / count), TierRate(i), "Tier " + std::to_string(i + 1)});
  return tiers;
}

TIntInput Daily(double first, double last, std::uint8_t dpy) {
  return test::SingleRateInput(250000, 0.0725, first, last, dpy);
}

// ---- Floors ----

// What the floor needs of a case: the rate in force on each day of the period
// (a fraction), the days on which interest is applied, the days per year.
struct FloorCase {
  std::vector<double> rates;
  std::vector<std::uint8_t> interestDay;
  double daysPerYear = 365;
  bool calendarYears = false;  // basis 0: 365 or 366 by the day's year
  double principal = 250000;
  double firstDay = 0;
};

// The engine's own look-up is not used: the floor's rates come from the file's
// tiers by a plain walk, so the floor holds nothing of the program.
FloorCase MakeFloor(double first, double last, const std::vector<InterestTier>& tiers, double defaultRate,
                    double adjustAdd, int interestEvery, bool calendarYears) {
  FloorCase f;
  f.firstDay = first;
  f.calendarYears = calendarYears;
  const auto days = static_cast<std::size_t>(last - first + 1);
  f.rates.resize(days);
  f.interestDay.resize(days);
  std::size_t t = 0;
  double rate = defaultRate;
  for (std::size_t i = 0; i < days; ++i) {
    while (t < tiers.size() && tiers[t].DFrom <= first + static_cast<double>(i)) rate = tiers[t++].Rate;
    f.rates[i] = (rate + adjustAdd) / 100;
  }
  // Interest falls due the day before each change of rate, and at the end.
  for (std::size_t i = 0; i + 1 < days; ++i)
    f.interestDay[i] = f.rates[i + 1] != f.rates[i] ||
                       (interestEvery > 0 && (i + 1) % static_cast<std::size_t>(interestEvery) == 0);
  f.interestDay[days - 1] = 1;
  return f;
}

// A cut to `places` decimals done exactly in decimal, as the engine's cuts
// are, in plain code: the value scaled by 10^places is cut to a whole number,
// unless it lies so near a whole number that binary rounding may have moved
// it across; then its shortest digits from std::to_chars decide.
double CutByDigits(double v, int places) {
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  const char* p = buf;
  const bool neg = *p == '-';
  if (neg) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') continue;
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    ++count;
  }
  int exp = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exp);
  int shift = exp - count + 1 + places;  // digits x 10^shift units of 10^-places
  for (; shift < 0 && digits; ++shift) digits /= 10;
  for (; shift > 0; --shift) digits *= 10;
  const double cut = static_cast<double>(digits) / std::pow(10.0, places);
  return neg ? -cut : cut;
}

// The days per year of the case's basis on day i: the length of the day's
// calendar year with basis 0, as the engine takes it.
double DaysPerYear(const FloorCase& f, std::size_t i) {
  if (!f.calendarYears) return f.daysPerYear;
  const std::chrono::sys_days day{
      std::chrono::days{static_cast<int>(f.firstDay) - 25569 + static_cast<int>(i)}};
  return std::chrono::year_month_day{day}.year().is_leap() ? 366 : 365;
}

double Cut(double v, int places) {
  static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  const double scaled = std::fabs(v) * kScale[places];
  const double whole = std::floor(scaled);
  const double off = scaled - whole;
  if (off < 1e-6 || off > 1 - 1e-6) return CutByDigits(v, places);
  return v < 0 ? -whole / kScale[places] : whole / kScale[places];
}

// Simple interest with cents on interest days.
double FloorSimple(const FloorCase& f) {
  double principal = f.principal, accrued = 0, total = 0, stretch = 0;
  std::int64_t counted = 0;
  for (std::size_t i = 0; i < f.rates.size(); ++i) {
    const double daily = Cut(f.rates[i] / DaysPerYear(f, i), 10);
    stretch += principal * daily;
    ++counted;
    if (f.interestDay[i]) {
      const double interest = Cut(stretch, 2);
      accrued += interest;
      total += interest;
      stretch = 0;
    }
  }
  benchmark::DoNotOptimize(counted);
  return total + accrued + principal;
}

// Compounding: interest days add the accrued interest to the principal.
double FloorCompounding(const FloorCase& f) {
  double principal = f.principal, stretch = 0, total = 0;
  for (std::size_t i = 0; i < f.rates.size(); ++i) {
    const double daily = Cut(f.rates[i] / DaysPerYear(f, i), 10);
    stretch += principal * daily;
    if (f.interestDay[i]) {
      const double interest = Cut(stretch, 2);
      principal += interest;
      total += interest;
      stretch = 0;
    }
  }
  return total + principal;
}

// Daily compounding, each day's entry ("dd/mm/yyyy 123,456.78; ") written
// with plain formatting.
double FloorDailyCompound(const FloorCase& f, std::string& text) {
  double principal = f.principal, total = 0;
  text.clear();
  char buf[64];
  for (std::size_t i = 0; i < f.rates.size(); ++i) {
    const double daily = Cut(f.rates[i] / DaysPerYear(f, i), 10);
    const double interest = Cut(daily * principal, 8);
    const std::chrono::sys_days day{
        std::chrono::days{static_cast<int>(f.firstDay) - 25569 + static_cast<int>(i)}};
    const std::chrono::year_month_day ymd{day};
    char* p = buf;
    const unsigned dd = static_cast<unsigned>(ymd.day());
    const unsigned mm = static_cast<unsigned>(ymd.month());
    *p++ = static_cast<char>('0' + dd / 10);
    *p++ = static_cast<char>('0' + dd % 10);
    *p++ = '/';
    *p++ = static_cast<char>('0' + mm / 10);
    *p++ = static_cast<char>('0' + mm % 10);
    *p++ = '/';
    p = std::to_chars(p, buf + sizeof buf, static_cast<int>(ymd.year())).ptr;
    *p++ = ' ';
    *p++ = '$';
    p = std::to_chars(p, buf + sizeof buf, principal, std::chars_format::fixed, 2).ptr;
    if (!text.empty()) text += "; ";
    text.append(buf, p);
    principal += interest;
    total += interest;
    if (f.interestDay[i]) principal = Cut(principal, 2);
  }
  return total + principal;
}

// Seconds per run of `fn`, repeated for at least a tenth of a second.
template <class Fn>
double TimePerRun(Fn&& fn) {
  int runs = 0;
  const double start = CpuNow();
  double spent = 0;
  do {
    fn();
    ++runs;
    spent = CpuNow() - start;
  } while (spent < 0.1 || runs < 3);
  return spent / runs;
}

// ---- Engine cases ----

// Times whole calculations of `input` and sets the counters; the seconds per
// calculation come back. With `warm`, one calculation first reads the rate
// file, untimed, so that the times are those of calculating alone.
double RunCalculations(benchmark::State& state, const TIntInput& input, bool warm = false) {
  test::InstallAustralianIntlSettings();
  TIntObj engine;
  if (warm) {
    TIntInput in = input;
    engine.Calculate(&in);
  }
  double spent = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    TIntInput in = input;
    const double start = CpuNow();
    const int result = engine.Calculate(&in);
    spent += CpuNow() - start;
    ++runs;
    if (result != 0) {
      state.SkipWithError("calculation refused");
      return 0;
    }
    benchmark::DoNotOptimize(engine.TotalInterest);
    benchmark::DoNotOptimize(engine.Balance);
  }
  const auto days = static_cast<double>(engine.RangeDays);
  state.counters["days"] = days;
  state.counters["lines"] = engine.Lines.Count();
  state.counters["per_day"] =
      benchmark::Counter(days, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  return runs ? spent / static_cast<double>(runs) : 0;
}

// A case against its floor: sets "x_floor", the engine's time over the floor's.
template <class FloorFn>
void RunAgainstFloor(benchmark::State& state, const TIntInput& input, FloorFn&& floor) {
  const double engine = RunCalculations(state, input);
  const double bare = TimePerRun(floor);
  if (bare > 0) state.counters["x_floor"] = engine / bare;
}

void BM_SingleRate200YearsCalendarBasis(benchmark::State& state) {
  const TIntInput in = Daily(D(1900, 1, 1), D(2099, 12, 31), ydCalYr);
  const FloorCase f = MakeFloor(in.Startdate, in.EndDate, {}, 7.25, 0, 0, true);
  RunAgainstFloor(state, in, [&f] { benchmark::DoNotOptimize(FloorSimple(f)); });
}
BENCHMARK(BM_SingleRate200YearsCalendarBasis)->Unit(benchmark::kMicrosecond);

void BM_FileRate80Years1000Tiers(benchmark::State& state) {
  const std::vector<InterestTier> tiers = Tiers(D(1945, 1, 1), 1000, 29);
  const RateFixtureFile file("tiers1000.ci2", tiers);
  TIntInput in = Daily(D(1945, 1, 1), D(2024, 12, 31), ydCalYr);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file.Path();
  const FloorCase f = MakeFloor(in.Startdate, in.EndDate, tiers, 5, 0, 0, true);
  RunAgainstFloor(state, in, [&f] { benchmark::DoNotOptimize(FloorSimple(f)); });
}
BENCHMARK(BM_FileRate80Years1000Tiers)->Unit(benchmark::kMillisecond);

void BM_DailyCompoundNotRounded30YearsFileRate(benchmark::State& state) {
  const std::vector<InterestTier> tiers = Tiers(D(1995, 1, 1), 360, 30);
  const RateFixtureFile file("monthly.ci2", tiers);
  TIntInput in = Daily(D(1995, 1, 1), D(2024, 12, 31), yd365);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file.Path();
  in.CompoundStyle = csNotRounded;
  const FloorCase f = MakeFloor(in.Startdate, in.EndDate, tiers, 5, 0, 0, false);
  std::string text;
  RunAgainstFloor(state, in, [&f, &text] { benchmark::DoNotOptimize(FloorDailyCompound(f, text)); });
}
BENCHMARK(BM_DailyCompoundNotRounded30YearsFileRate)->Unit(benchmark::kMillisecond);

void BM_QuarterlyCompounding80YearsFileRate(benchmark::State& state) {
  const std::vector<InterestTier> tiers = Tiers(D(1945, 1, 1), 320, 91);
  const RateFixtureFile file("quarterly.ci2", tiers);
  TIntInput in = Daily(D(1945, 1, 1), D(2024, 12, 31), ydCalYr);
  in.RateStyle = rsAdjFileRate;
  in.RateAdjust = {raAdd, 1.5};
  in.IntRateFilename = file.Path();
  in.FreqMode = true;
  in.IntFreq = 5;  // month ends
  in.IntUnits = 1;
  in.ComFreq = 6;  // quarter ends
  in.ComUnits = 1;
  // Interest about monthly, compounded on each fourth application or so: the
  // floor compounds monthly, which is as much arithmetic.
  const FloorCase f = MakeFloor(in.Startdate, in.EndDate, tiers, 5, 1.5, 30, true);
  RunAgainstFloor(state, in, [&f] { benchmark::DoNotOptimize(FloorCompounding(f)); });
}
BENCHMARK(BM_QuarterlyCompounding80YearsFileRate)->Unit(benchmark::kMillisecond);

// The same 80 years with 10, 1,000 and 100,000 tiers spread over them. Each
// run also times the 1,000-tier file, so "x_1000" is this size's cost over
// that one, and "nlogn_1000" the bound n log n sets for it.
void BM_TierSweep80Years(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const double first = D(1945, 1, 1);
  const double last = D(2024, 12, 31);
  const RateFixtureFile file("sweep" + std::to_string(n) + ".ci2", SpreadTiers(first, last, n));
  const RateFixtureFile reference("sweep1000.ci2", SpreadTiers(first, last, 1000));
  TIntInput in = Daily(first, last, ydCalYr);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file.Path();
  const double own = RunCalculations(state, in);
  TIntInput ref = in;
  ref.IntRateFilename = reference.Path();
  TIntObj engine;
  const double base = TimePerRun([&] {
    TIntInput copy = ref;
    engine.Calculate(&copy);
  });
  state.counters["tiers"] = n;
  if (base > 0) state.counters["x_1000"] = own / base;
  state.counters["nlogn_1000"] = (n * std::log(static_cast<double>(n))) / (1000 * std::log(1000.0));
}
BENCHMARK(BM_TierSweep80Years)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A daily series of 300 years: 10,000 or 100,000 tiers spread over the whole
// period, each rate a step of a random walk in hundredths of a percent (the
// series meets a few thousand distinct rates), each tier with a comment of
// its own. Each run also times the
// 10,000-tier file, so "x_10000" is this size's cost over that one beside the
// bound n log n sets for it ("nlogn_10000"); the target for ten times the
// tiers is 15x.
std::vector<InterestTier> DailySeries(double first, double last, int count) {
  std::vector<InterestTier> tiers = SpreadTiers(first, last, count);
  std::uint64_t seed = 0x2545F4914F6CDD1Dull;
  double rate = 6;
  for (InterestTier& tier : tiers) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const auto step = static_cast<double>(static_cast<int>(seed >> 57) - 64) / 100;  // -0.64 .. 0.63
    rate = std::clamp(rate + step, 0.5, 25.0);
    tier.Rate = std::round(rate * 100) / 100;
  }
  return tiers;
}

void BM_DailySeries300Years(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const double first = D(1725, 1, 1);
  const double last = D(2024, 12, 31);
  const RateFixtureFile file("daily" + std::to_string(n) + ".ci2", DailySeries(first, last, n));
  const RateFixtureFile reference("daily10000.ci2", DailySeries(first, last, 10000));
  TIntInput in = Daily(first, last, ydCalYr);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = file.Path();
  const double own = RunCalculations(state, in, true);
  TIntInput ref = in;
  ref.IntRateFilename = reference.Path();
  TIntObj engine;
  TIntInput once = ref;
  engine.Calculate(&once);  // reads the file
  const double base = TimePerRun([&] {
    TIntInput copy = ref;
    engine.Calculate(&copy);
  });
  state.counters["tiers"] = n;
  if (base > 0) state.counters["x_10000"] = own / base;
  state.counters["nlogn_10000"] = (n * std::log(static_cast<double>(n))) / (10000 * std::log(10000.0));
}
BENCHMARK(BM_DailySeries300Years)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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

// One plain pass of a solved plan: the walk with the amount the search found.
double PlainPass(const TIntInput& solved) {
  TIntInput in = solved;
  TIntObj engine;
  engine.Input = &in;
  return TimePerRun([&] {
    engine.ClearLines();
    engine.ClearEventLists();
    engine.EventFirst = engine.ComFirst = in.Startdate;
    engine.EventLast = in.EndDate;
    engine.WalkFirst = std::min(in.Startdate, in.Repay.FirstRepay);
    engine.WalkLast = std::max(in.EndDate, in.Repay.RepayBy);
    engine.BuildEvents();
    engine.Walk();
    benchmark::DoNotOptimize(engine.Balance);
  });
}

// Finds the payment: one walk per adjustment of the amount. "x_pass" is the
// search's time over one plain pass.
void BM_RepayFindAmount30YearsFortnightly(benchmark::State& state) {
  test::InstallAustralianIntlSettings();
  const TIntInput input = Repayment(rpFindAmount);
  TIntObj engine;
  TIntInput solved;
  double spent = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    solved = input;
    const double start = CpuNow();
    engine.Calculate(&solved);
    spent += CpuNow() - start;
    ++runs;
    benchmark::DoNotOptimize(engine.Balance);
  }
  state.counters["passes"] = engine.Passes();
  state.counters["amount"] = solved.Repay.REachRepayment;
  const double pass = PlainPass(solved);
  if (pass > 0 && runs > 0) state.counters["x_pass"] = spent / static_cast<double>(runs) / pass;
}
BENCHMARK(BM_RepayFindAmount30YearsFortnightly)->Unit(benchmark::kMillisecond);

// Finds the end day: walks five more years at a time until the debt is paid.
void BM_RepayFindEnd30YearsFortnightly(benchmark::State& state) {
  RunCalculations(state, Repayment(rpFindEnd));
}
BENCHMARK(BM_RepayFindEnd30YearsFortnightly)->Unit(benchmark::kMillisecond);

}  // namespace
