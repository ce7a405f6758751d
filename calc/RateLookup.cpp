// The rate lookups of an interest-rate file: the tier in force on a day, and
// the day whose rate a rate-review rule picks.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calc/RateFile.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"

namespace zqt {
namespace {

// Days that the calendar routines can take apart: 0001-01-01 .. 9999-12-31.
// A day outside (or not a number at all) is never stepped or rolled; it only
// meets the tiers' start days, where any comparison is safe.
bool IsCalendarDay(double day) {
  return std::isfinite(day) && day >= kFirstCalendarDay && day <= kLastCalendarDay;
}

double WholeDay(double day) { return std::isfinite(day) ? std::trunc(day) : day; }

// 1 (Sunday) .. 7 (Saturday); day 0, 1899-12-30, was a Saturday.
int WeekdayOf(double wholeDay) {
  const auto d = static_cast<std::int64_t>(wholeDay);
  const std::int64_t r = ((d % 7) + 7) % 7;  // 0 for a Saturday
  return static_cast<int>((r + 6) % 7) + 1;
}

// The last date of the series first, first + n periods, ... at or before the
// day; the first day itself when the first step already lies after it. The
// series stops where a step would not move on (no further real date), so
// this always ends.
double LastStepAtOrBefore(std::uint8_t frequency, std::int32_t periods, double day, double first) {
  if (!IsCalendarDay(first) || !IsCalendarDay(day)) return first;
  if (frequency == fqNDay || frequency == fqNWeek) {
    // Steps of a fixed number of days: counted, not walked.
    const double length = static_cast<double>(periods) * (frequency == fqNWeek ? 7 : 1);
    if (day < first + length) return first;
    return first + std::floor((day - first) / length) * length;
  }
  double step = first;
  for (;;) {
    double next = 0;
    try {
      next = AddFrequency(frequency, periods, step, first);
    } catch (...) {
      break;
    }
    if (!(next > step) || next > day) break;
    step = next;
  }
  return step;
}

}  // namespace

TRateRule RateRuleOf(std::uint8_t storedRule) {
  TRateRule rule;
  switch (storedRule) {
    case rrFirstDay:
    case rrLastDay:
      rule.kind = storedRule;
      break;
    case rrYearlyFriday:
    case rrFederalPostJudgment:
      // The editor offers 5 as the post-judgment rule: the yearly review with
      // the Friday roll-back is what that rule means.
      rule.kind = rrYearlyFriday;
      break;
    default:
      // A file keeps the kind alone, so a stored 3 has no frequency to step by.
      rule.kind = rrFloating;
      break;
  }
  return rule;
}

double RuleDay(const TRateRule& given, double day, double firstDay, double lastDay) {
  TRateRule rule = given;
  if (rule.kind == rrYearlyFriday || rule.kind == rrFederalPostJudgment) {
    // Yearly steps from the first day, on its anniversaries: the same days on
    // which the engine looks the rate up again.
    rule.kind = rrStepped;
    rule.frequency = fqNYear;
    rule.periods = 1;
    rule.weekday = 6;
    rule.alwaysRoll = true;
  }
  const double d = WholeDay(day);
  const double first = WholeDay(firstDay);
  double chosen = d;
  switch (rule.kind) {
    case rrFirstDay:
      chosen = first;
      break;
    case rrLastDay:
      chosen = WholeDay(lastDay);
      break;
    case rrStepped:
      if (rule.frequency != fqNone && rule.periods > 0)
        chosen = LastStepAtOrBefore(rule.frequency, rule.periods, d, first);
      break;
    default:
      break;
  }
  if (rule.weekday >= 1 && rule.weekday <= 7 && IsCalendarDay(chosen)) {
    int back = (WeekdayOf(chosen) - rule.weekday + 7) % 7;
    if (back == 0 && rule.alwaysRoll) back = 7;
    chosen -= back;
  }
  return chosen;
}

double ApplyRateAdjust(const TRateAdjust* adjust, double rate) {
  if (!adjust) return rate;
  switch (adjust->kind) {
    case raAdd:
      return rate + adjust->amount;
    case raMultiply:
      return rate * adjust->amount;
    default:
      return rate;
  }
}

DayRate RateOnDay(const TIntFileImage* image, const TRateAdjust& adjust, double day) {
  DayRate result;
  if (!image) return result;
  double rate = image->header.defaultRate;
  for (auto it = image->tiers.rbegin(); it != image->tiers.rend(); ++it) {
    if (it->DFrom <= day) {
      rate = it->Rate;
      result.comment = it->Comments;
      break;
    }
  }
  result.rate = ApplyRateAdjust(&adjust, rate) / 100.0;
  return result;
}

TRateIndex::TRateIndex(const TIntFileImage* image) : image_(image) {
  if (!image) return;
  const std::vector<InterestTier>& tiers = image->tiers;
  tierData_ = tiers.data();
  tierCount_ = tiers.size();
  std::vector<std::size_t> order;
  order.reserve(tiers.size());
  // A tier whose first day is not a number never applies, as in the scan.
  for (std::size_t i = 0; i < tiers.size(); ++i)
    if (!std::isnan(tiers[i].DFrom)) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&tiers](std::size_t a, std::size_t b) { return tiers[a].DFrom < tiers[b].DFrom; });
  starts_.reserve(order.size());
  last_.reserve(order.size());
  for (std::size_t i : order) {
    starts_.push_back(tiers[i].DFrom);
    last_.push_back(last_.empty() ? i : std::max(last_.back(), i));
  }
}

bool TRateIndex::Covers(const TIntFileImage* image) const {
  return image && image == image_ && image->tiers.data() == tierData_ && image->tiers.size() == tierCount_;
}

DayRate TRateIndex::RateOnDay(const TRateAdjust& adjust, double day) const {
  DayRate result;
  if (!image_) return result;
  double rate = image_->header.defaultRate;
  if (!std::isnan(day)) {
    // A walk asks for its days in order, so the position found last, or the
    // one after it, is mostly the answer: both are tried before a search. A
    // position is upper_bound's answer when the start before it is at or
    // before the day and the start at it is after the day, whichever index it
    // was found in.
    thread_local std::size_t last = 0;
    const std::size_t n = starts_.size();
    auto answers = [&](std::size_t at) {
      return at <= n && (at == 0 || starts_[at - 1] <= day) && (at == n || day < starts_[at]);
    };
    std::size_t k = last;
    if (!answers(k) && !answers(++k))
      k = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), day) - starts_.begin());
    last = k;
    if (k > 0) {
      const InterestTier& tier = image_->tiers[last_[k - 1]];
      rate = tier.Rate;
      result.comment = tier.Comments;
    }
  }
  result.rate = ApplyRateAdjust(&adjust, rate) / 100.0;
  return result;
}

DayRate TRateIndex::RateForDay(const TRateAdjust& adjust, double firstDay, double lastDay, double day) const {
  if (!image_) return {};
  return RateOnDay(adjust, RuleDay(RateRuleOf(image_->header.rateRule), day, firstDay, lastDay));
}

DayRate RateByRule(const TIntFileImage* image, const TRateAdjust& adjust, const TRateRule& rule, double day,
                   double firstDay, double lastDay) {
  if (!image) return {};
  return RateOnDay(image, adjust, RuleDay(rule, day, firstDay, lastDay));
}

DayRate RateForDay(const TIntFileImage* image, const TRateAdjust& adjust, double firstDay, double lastDay,
                   double day) {
  if (!image) return {};
  return RateByRule(image, adjust, RateRuleOf(image->header.rateRule), day, firstDay, lastDay);
}

}  // namespace zqt
