#include "calc/Narrative.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Messages.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

struct TextEntry {
  int id;
  const char* text;
};

constexpr const char* kInterestLineText = "Interest (%op% x %r%% ÷ %dpy% x %days% )";
constexpr const char* kDailyCompoundLineText = "Daily compound interest at %r%% ÷ %dpy% for %days%.";
constexpr const char* kDailySentenceHead =
    "From %dft%, principal increased from %op% to %cp% because of daily compounding of "
    "interest. Interest at %r%% per annum (%c+%) ÷ %dpy% (days per year) percent per day and "
    "compounded daily for %days% amounted to %i%. That equals (%op% x ((1.0 + "
    "(%r%/100)/%dpy%)^%y%)-1.0)";

const std::string& DailyRoundedText() {
  static const std::string text = std::string(kDailySentenceHead) +
                                  ", except that it is adjusted for interest being rounded each "
                                  "day to whole cents.";
  return text;
}

const std::string& DailyNotRoundedText() {
  static const std::string text = std::string(kDailySentenceHead) + ".";
  return text;
}

constexpr TextEntry kTexts[] = {
    {sRateStartedLine, "Interest rate started at %r%% %c++%"},
    {sRateChangeLine, "Interest rate change to %r%% %c++%"},
    {sCompoundedLine, "Interest compounded"},
    {sNoRateSelected, "Cannot calculate because Multiple Interest\r\nRates specified but No Rate Selected."},
    {sWholeYearSentence,
     "Calculated interest ahead of change in days per year used to convert annual to daily "
     "interest rate. Interest on %op% (principal) at %r%% per annum (%c+%) x one year (%dft%) "
     "is %i%."},
    {sTotalClaimedSentence, "Total interest claimed is %ti%."},
    {sClosingSentence,
     "The total amount owing is %clb% comprising principal %cp% and interest %ib%. Total "
     "interest for the period %start% to %end% (%tdays%) is %ti%. Interest continues to "
     "accumulate at %apd% per day on %cp% on and from %af%."},
    {sRateChangeSentence, "The interest rate changed on %date%%c++% to %r%% per annum."},
    {sRateStartSentence, "The interest rate started at %r%% per annum."},
    {sPaymentSentence, "%date% %d%"},
    {sCompoundingSentence, "Principal changed to %cp% on %dt% due to compounding."},
    {sTotalLine, "Total"},
    {sInterestLine, kInterestLineText},
    {sInterestLine2, kInterestLineText},
    {sWholeYearLine, "Interest (%op% x %r%% x one year)"},
    {sDailyCompoundLine, kDailyCompoundLineText},
    {sDailyCompoundLine2, kDailyCompoundLineText},
    {sUnitDays, "Days"},
    {sUnitWeeks, "Weeks"},
    {sUnitMonths, "Months"},
    {sUnitYears, "Years"},
    {sInterestRateWord, "interest rate"},
    {sInterestWord, "Interest"},
    {sPrincipalWord, "Principal"},
    {sPaymentWord, "Payment"},
    {sPaymentsWord, "Payments"},
    {sDayWord, "day"},
    {sDaysWord, "days"},
    {sNoInterest, "You have specified No Interest."},
    {sInterestSentence,
     "Interest on %op% (principal) at %r%% per annum (%c+%) ÷ %dpy% (days per year) percent "
     "per day over %days% (%dft%) is %i%."},
    {sYearEndSentence,
     "Calculated interest ahead of change in days per year used to convert annual to daily "
     "interest rate. Interest on %op% (principal) at %r%% per annum (%c+%) ÷ %dpy% (days per "
     "year) percent per day over %days% (%dft%) is %i%."},
    {sDatesSwapped, "First day and Last day have been swapped\r\nbecause they were reversed."},
};

std::string IntText(std::int64_t value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The parameters when there are none: every figure reads 0.
const TIntInput& NoInput() {
  static const TIntInput input;
  return input;
}

TY2D Basis(const TIntInput& in) { return static_cast<TY2D>(in.DPY); }

// Interest a day after the end, at the rate of the day after the end.
std::string AmountPerDayText(TIntObj& engine, const TIntInput& in, double daysPerYear) {
  if (!engine.Input) return FormatMoney(0);
  const double rate = engine.EngineRate(in.EndDate + 1).rate;
  return FormatMoney(daysPerYear != 0 ? rate * engine.Principal / daysPerYear : 0.0);
}

std::string AverageRateText(const TIntObj& engine, const TIntInput& in) {
  if (in.StartPrincipal == 0) return "0%";
  double years = 0;
  YearsInRange(true, true, in.Startdate, in.Startdate + engine.DaysCounted - 1, Basis(in), years);
  if (years == 0) return "0%";
  double percent;
  if (engine.RateTexts.Count() == 1)
    percent = ParseFloat(engine.RateTexts.Text(0)) * 100;
  else
    percent = RoundToPlaces(engine.TotalInterest / in.StartPrincipal / years * 100, 2);
  return FloatToGroupedText(1, percent) + "%";
}

// The tokens, in the order they are replaced.
enum Token : int {
  tErepay,
  tRepayc,
  tStart,
  tEnd,
  tDyrs,
  tClb,
  tTd,
  tTdays,
  tAir,
  tTi,
  tSp,
  tAf,
  tCno,
  tCom,
  tIcno,
  tIcom,
  tApd,
  tDpy,
  tDays,
  tDate,
  tDft,
  tDf,
  tDt,
  tY,
  tW,
  tR,
  tC,
  tCPlus,
  tCPlusPlus,
  tCp,
  tOp,
  tIb,
  tI,
  tD,
  tComs,
  tIcoms,
  kTokenCount
};
constexpr std::string_view kTokenNames[kTokenCount] = {
    "%erepay%", "%repayc%", "%start%", "%end%", "%dyrs%", "%clb%",  "%td%",   "%tdays%", "%air%",
    "%ti%",     "%sp%",     "%af%",    "%cno%", "%com%",  "%icno%", "%icom%", "%apd%",   "%dpy%",
    "%days%",   "%date%",   "%dft%",   "%df%",  "%dt%",   "%y%",    "%w%",    "%r%",     "%c%",
    "%c+%",     "%c++%",    "%cp%",    "%op%",  "%ib%",   "%i%",    "%d%",    "%coms%",  "%icoms%"};

// The token whose name is `name` (both '%' included), or kTokenCount. Only
// the names of the same length and first letter are compared.
int TokenNamed(std::string_view name) {
  if (name.size() < 3 || name.size() > 8) return kTokenCount;
  for (int t = 0; t < kTokenCount; ++t) {
    const std::string_view n = kTokenNames[t];
    if (n.size() == name.size() && n[1] == name[1] && n == name) return t;
  }
  return kTokenCount;
}

// Which tokens occur in a text: every '%' is tried as the start of a token.
std::uint64_t TokensIn(std::string_view s) {
  std::uint64_t found = 0;
  for (std::size_t i = s.find('%'); i != std::string::npos; i = s.find('%', i + 1)) {
    const std::size_t j = s.find('%', i + 1);
    if (j == std::string::npos) break;
    const int t = TokenNamed(s.substr(i, j - i + 1));
    if (t < kTokenCount) found |= std::uint64_t{1} << t;
  }
  return found;
}

// The tokens of the last few templates: lines take their templates from a
// handful of texts, each looked at once.
std::uint64_t TemplateTokens(std::string_view tmpl) {
  struct Seen {
    std::string text;
    std::uint64_t tokens = 0;
  };
  thread_local Seen seen[8];
  thread_local std::size_t next = 0;
  for (const Seen& e : seen)
    if (e.text.size() == tmpl.size() && e.text == tmpl) return e.tokens;
  Seen& e = seen[next];
  next = (next + 1) % 8;
  e.text.assign(tmpl);
  e.tokens = TokensIn(tmpl);
  return e.tokens;
}

// %r%: the line's rate text read back, in percent, cut to 4 decimals. A
// calculation meets a few distinct rates again and again, so their texts are
// kept (for the decimal separator they were written with).
// The text depends on the decimal separator alone: the cut text of a rate
// has no thousands.
const std::string& PercentOfRateText(const std::string& rateText, const TIntlSettings& intl) {
  struct Kept {
    std::string separator;
    std::unordered_map<std::string, std::string> percents;
    const std::string* lastRate = nullptr;  // the entry asked for last: lines repeat their rate
    const std::string* lastPercent = nullptr;
  };
  thread_local Kept kept;
  const std::string& separator = intl.DecimalSeparator;
  if (kept.separator != separator || kept.percents.size() >= 4096) {
    kept.percents.clear();
    kept.separator = separator;
    kept.lastRate = kept.lastPercent = nullptr;
  }
  if (kept.lastRate && *kept.lastRate == rateText) return *kept.lastPercent;
  auto it = kept.percents.find(rateText);
  if (it == kept.percents.end())
    it = kept.percents.emplace(rateText, FloatToStrCut(-4, ParseFloat(rateText) * 100, intl)).first;
  kept.lastRate = &it->first;
  kept.lastPercent = &it->second;
  return it->second;
}

// "N days", or "1 day", appended.
void AppendDayCount(std::string& out, std::int32_t days) {
  if (days == 1) {
    out += "1 ";
    out += NarrativeText(sDayWord);
    return;
  }
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, days);
  out.append(buf, r.ptr);
  out += ' ';
  out += NarrativeText(sDaysWord);
}

void AppendInt(std::string& out, std::int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// The values of the tokens that read nothing but the line, the locale and the
// days per year of the line's day; the line's texts when they are made later
// are written by the same code as when they are made at once.
struct LineValues {
  const TIntlSettings& intl;
  const std::string& comment;
  const std::string& rateText;
  double openPrincipal;
  double amount;
  double principal;
  double accrued;
  double daysPerYear;
  std::int32_t days;
  std::int32_t lineNo;
};

bool IsLineValueToken(int t) {
  switch (t) {
    case tOp:
    case tI:
    case tCp:
    case tIb:
    case tR:
    case tDpy:
    case tDays:
    case tY:
    case tW:
    case tC:
    case tCPlus:
    case tCPlusPlus:
      return true;
    default:
      return false;
  }
}

void AppendLineValue(const LineValues& v, int t, std::string& out) {
  switch (t) {
    case tOp:
      AppendMoney(out, v.openPrincipal, v.intl);
      break;
    case tI:
      AppendMoney(out, v.amount, v.intl);
      break;
    case tCp:
      AppendMoney(out, v.principal, v.intl);
      break;
    case tIb:
      AppendMoney(out, v.accrued, v.intl);
      break;
    case tR:
      out += PercentOfRateText(v.rateText, v.intl);
      break;
    case tDpy:
      out += FloatToStrCut(-2, v.daysPerYear, v.intl);
      break;
    case tDays:
      AppendDayCount(out, v.days);
      break;
    case tY:
      AppendInt(out, v.days);
      break;
    case tW:
      AppendInt(out, v.lineNo);
      break;
    case tC:
      out += v.comment;
      break;
    case tCPlus:
      out += v.comment.empty() ? NarrativeText(sInterestRateWord) : v.comment;
      break;
    case tCPlusPlus:
      if (!v.comment.empty()) {
        out += " (";
        out += v.comment;
        out += ')';
      }
      break;
    default:
      break;
  }
}

// The value of a token with a line that needs nothing but the engine, the
// parameters and the line, and changes nothing: the tokens a line template
// taken apart once may hold.
bool IsPlainLineToken(int t) {
  switch (t) {
    case tErepay:
    case tRepayc:
    case tStart:
    case tEnd:
    case tClb:
    case tTd:
    case tTdays:
    case tTi:
    case tSp:
    case tAf:
    case tDpy:
    case tDays:
    case tDate:
    case tDf:
    case tDt:
    case tY:
    case tW:
    case tR:
    case tC:
    case tCPlus:
    case tCPlusPlus:
    case tCp:
    case tOp:
    case tIb:
    case tI:
    case tD:
      return true;
    default:
      return false;
  }
}

std::string PlainLineValue(const TIntObj& engine, const TIntInput& in, const TIntLine& line, int t) {
  const std::string& comment = engine.Pool.Text(line.Comment);
  switch (t) {
    case tErepay:
      return FormatMoney(in.Repay.REachRepayment);
    case tRepayc:
      return IntText(engine.PaymentDays.Count());
    case tStart:
      return DateStrCentury(in.Startdate);
    case tEnd:
      return DateStrCentury(in.EndDate);
    case tClb:
      return FormatMoney(engine.Balance);
    case tTd:
      return IntText(engine.DaysCounted);
    case tTdays:
      return DayCountText(engine.DaysCounted);
    case tTi:
      return FormatMoney(engine.TotalInterest);
    case tSp:
      return FormatMoney(in.StartPrincipal);
    case tAf:
      return DateStrCentury(in.EndDate + 1);
    case tDpy:
      return FloatToStrCut(-2, DaysPerYearOn(Basis(in), line.Day));
    case tDays:
      return DayCountText(line.Days);
    case tDate:
      return DateStrCentury(line.Day);
    case tDf:
      return DateStrCentury(static_cast<double>(line.Day) - line.Days + 1);
    case tDt:
      return DateStrCentury(line.Day);
    case tY:
      return IntText(line.Days);
    case tW:
      return IntText(line.LineNo);
    case tR:
      return PercentOfRateText(engine.Pool.Text(line.RateText), IntlSettings());
    case tC:
      return comment;
    case tCPlus:
      return comment.empty() ? NarrativeText(sInterestRateWord) : comment;
    case tCPlusPlus:
      return comment.empty() ? std::string() : " (" + comment + ")";
    case tCp:
      return FormatMoney(line.Principal);
    case tOp:
      return FormatMoney(line.OpenPrincipal);
    case tIb:
      return FormatMoney(line.Accrued);
    case tI:
      return FormatMoney(line.Amount);
    case tD:
      return engine.Pool.Text(line.Text);
    default:
      return {};
  }
}

// PlainLineValue appended to `out`; amounts are written straight into it.
void AppendPlainLineValue(const TIntObj& engine, const TIntInput& in, const TIntLine& line, int t,
                          std::string& out) {
  if (IsLineValueToken(t)) {
    const LineValues v{IntlSettings(),
                       engine.Pool.Text(line.Comment),
                       engine.Pool.Text(line.RateText),
                       line.OpenPrincipal,
                       line.Amount,
                       line.Principal,
                       line.Accrued,
                       t == tDpy ? DaysPerYearOn(Basis(in), line.Day) : 0.0,
                       line.Days,
                       line.LineNo};
    AppendLineValue(v, t, out);
    return;
  }
  out += PlainLineValue(engine, in, line, t);
}

// A line template taken apart once: literal pieces and token slots, found by
// running the replacement itself over the template with a mark in place of
// each value. Filling the slots gives the replacement's own result as long as
// no value brings in a '%' (checked as the slots are filled) and no value can
// join the text around it into another token: a slot between two '%' with at
// most six letters beside it makes the template unusable, and so does any
// token whose value needs more than the line or has an effect.
class LineTemplate {
 public:
  struct Piece {
    std::string literal;
    int token = -1;  // -1: a literal piece
  };

  explicit LineTemplate(std::string_view tmpl) : source_(tmpl) { usable_ = Split(); }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  const std::string& Source() const { return source_; }
  bool Usable() const { return usable_; }

  // The filled template appended to `out`; false (and `out` as it was) when a
  // value holds a '%', so that the replacement itself must decide.
  bool Fill(const TIntObj& engine, const TIntInput& in, const TIntLine& line, std::string& out) const {
    const std::size_t start = out.size();
    for (const Piece& p : pieces_) {
      if (p.token < 0) {
        out += p.literal;
        continue;
      }
      const std::size_t at = out.size();
      AppendPlainLineValue(engine, in, line, p.token, out);
      if (out.find('%', at) != std::string::npos) {
        out.resize(start);
        return false;
      }
    }
    return true;
  }

 private:
  static constexpr char kMark = '\x01';

  bool Split() {
    if (source_.find(kMark) != std::string::npos) return false;
    const std::uint64_t present = TokensIn(source_);
    std::string m = source_;
    for (int t = 0; t < tComs; ++t) {
      if (!(present >> t & 1)) continue;
      if (!IsPlainLineToken(t)) return false;
      const std::string_view name = kTokenNames[t];
      std::size_t at = m.find(name);
      if (at == std::string::npos) continue;
      const std::string mark{kMark, static_cast<char>(t + 1)};
      for (; at != std::string::npos; at = m.find(name, at + mark.size())) m.replace(at, name.size(), mark);
      if (!SlotsStandApart(m)) return false;
    }
    for (std::size_t i = 0; i < m.size();) {
      if (m[i] == kMark) {
        pieces_.push_back({{}, static_cast<unsigned char>(m[i + 1]) - 1});
        i += 2;
        continue;
      }
      const std::size_t next = std::min(m.find(kMark, i), m.size());
      pieces_.push_back({m.substr(i, next - i), -1});
      i = next;
    }
    return true;
  }

  // False when a slot lies between two '%' with no more than six token
  // letters beside it: a value there might complete another token's name.
  static bool SlotsStandApart(const std::string& m) {
    for (std::size_t i = m.find(kMark); i != std::string::npos; i = m.find(kMark, i + 2)) {
      const std::size_t left = m.rfind('%', i);
      const std::size_t right = m.find('%', i);
      if (left == std::string::npos || right == std::string::npos) continue;
      int letters = 0;
      bool onlyNameLetters = true;
      for (std::size_t k = left + 1; k < right; ++k) {
        if (m[k] == kMark) {
          ++k;
          continue;
        }
        ++letters;
        if (!((m[k] >= 'a' && m[k] <= 'z') || m[k] == '+')) onlyNameLetters = false;
      }
      if (onlyNameLetters && letters <= 6) return false;
    }
    return true;
  }

  std::string source_;
  bool usable_ = false;
  std::vector<Piece> pieces_;
};

// The line templates of the last few lines: lines take their templates from a
// handful of texts, each taken apart once.
const LineTemplate& LineTemplateOf(std::string_view tmpl) {
  constexpr std::size_t kKept = 16;
  thread_local std::vector<LineTemplate> seen = [] {
    std::vector<LineTemplate> v;
    v.reserve(kKept);
    return v;
  }();
  thread_local std::size_t next = 0;
  for (const LineTemplate& t : seen)
    if (t.Source().size() == tmpl.size() && t.Source() == tmpl) return t;
  if (seen.size() < kKept) {
    seen.emplace_back(tmpl);
    return seen.back();
  }
  LineTemplate& slot = seen[next];
  next = (next + 1) % kKept;
  slot = LineTemplate(tmpl);
  return slot;
}

}  // namespace

const std::string& NarrativeText(int id) {
  // Built once, on first use: lines ask for their texts all through a walk.
  struct Entry {
    int id;
    std::string text;
  };
  static const std::vector<Entry> table = [] {
    std::vector<Entry> t;
    for (const auto& entry : kTexts) t.push_back({entry.id, entry.text});
    t.push_back({sDailyRoundedSentence, DailyRoundedText()});
    t.push_back({sDailyNotRoundedSentence, DailyNotRoundedText()});
    return t;
  }();
  static const std::string none;
  // The numbers lie close together: a table by number answers at once.
  constexpr int kFirstId = 63900;
  constexpr int kLastId = 64100;
  static const std::vector<const std::string*> byId = [] {
    std::vector<const std::string*> v(kLastId - kFirstId + 1, nullptr);
    for (const auto& entry : table)
      if (entry.id >= kFirstId && entry.id <= kLastId && !v[static_cast<std::size_t>(entry.id - kFirstId)])
        v[static_cast<std::size_t>(entry.id - kFirstId)] = &entry.text;
    return v;
  }();
  if (id >= kFirstId && id <= kLastId) {
    const std::string* text = byId[static_cast<std::size_t>(id - kFirstId)];
    return text ? *text : none;
  }
  for (const auto& entry : table)
    if (entry.id == id) return entry.text;
  return none;
}

TNarrativeTemplates StandardNarrativeTemplates(std::uint8_t compoundStyle) {
  TNarrativeTemplates t;
  t.Closing = NarrativeText(sClosingSentence);
  t.Interest = NarrativeText(sInterestSentence);
  if (compoundStyle == csRounded)
    t.DailyCompound = NarrativeText(sDailyRoundedSentence);
  else if (compoundStyle == csNotRounded)
    t.DailyCompound = NarrativeText(sDailyNotRoundedSentence);
  t.Compounding = NarrativeText(sCompoundingSentence);
  t.Payment = NarrativeText(sPaymentSentence);
  t.RateChange = NarrativeText(sRateChangeSentence);
  t.RateStart = NarrativeText(sRateStartSentence);
  t.WholeYear = NarrativeText(sWholeYearSentence);
  t.YearEnd = NarrativeText(sYearEndSentence);
  return t;
}

std::string DayCountText(std::int32_t days) {
  if (days == 1) return "1 " + NarrativeText(sDayWord);
  const std::string& word = NarrativeText(sDaysWord);
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, days);
  std::string text;
  text.reserve(static_cast<std::size_t>(r.ptr - buf) + 1 + word.size());
  text.append(buf, r.ptr);
  text += ' ';
  text += word;
  return text;
}

void ReplaceTokensInto(std::string& out, TIntObj& engine, std::string_view tmpl, const TIntLine* line) {
  out.clear();
  if (line && tmpl.find('%') != std::string_view::npos) {
    // Line texts are made by the thousand from a handful of templates.
    const LineTemplate& taken = LineTemplateOf(tmpl);
    const TIntInput& in = engine.Input ? *engine.Input : NoInput();
    if (taken.Usable() && taken.Fill(engine, in, *line, out)) return;
  }
  out = ReplaceTokens(engine, tmpl, line);
}

std::string ReplaceTokens(TIntObj& engine, std::string_view tmpl, const TIntLine* line) {
  if (tmpl.find('%') == std::string_view::npos) return std::string(tmpl);
  const TIntInput& in = engine.Input ? *engine.Input : NoInput();
  if (line) {
    const LineTemplate& taken = LineTemplateOf(tmpl);
    std::string out;
    if (taken.Usable() && taken.Fill(engine, in, *line, out)) return out;
  }
  std::string s(tmpl);

  // A value is worked out only when its token is in the text: values such as
  // %apd% look rates up, and most lines use a handful of tokens. A value that
  // brings in a '%' may bring in tokens, so the text is looked at again.
  std::uint64_t present = TemplateTokens(tmpl);
  auto put = [&](Token token, auto&& value) {
    if (!(present >> token & 1)) return;
    const std::string_view name = kTokenNames[token];
    std::size_t at = s.find(name);
    if (at == std::string::npos) return;
    const std::string v = value();
    // Every occurrence, left to right, as StrReplaceAll does, starting at the
    // one already found.
    for (; at != std::string::npos; at = s.find(name, at + v.size())) s.replace(at, name.size(), v);
    if (v.find('%') != std::string::npos) present = TokensIn(s);
  };

  put(tErepay, [&] { return FormatMoney(in.Repay.REachRepayment); });
  put(tRepayc, [&] { return IntText(engine.PaymentDays.Count()); });
  put(tStart, [&] { return DateStrCentury(in.Startdate); });
  put(tEnd, [&] { return DateStrCentury(in.EndDate); });
  put(tDyrs, [&] {
    if (in.DPY > 5) MsgWarning("DPY out of bounds.");
    return YearsText(true, true, 3, in.Startdate, in.Startdate + engine.DaysCounted, Basis(in));
  });
  put(tClb, [&] { return FormatMoney(engine.Balance); });
  put(tTd, [&] { return IntText(engine.DaysCounted); });
  put(tTdays, [&] { return DayCountText(engine.DaysCounted); });
  put(tAir, [&] { return AverageRateText(engine, in); });
  put(tTi, [&] { return FormatMoney(engine.TotalInterest); });
  put(tSp, [&] { return FormatMoney(in.StartPrincipal); });
  put(tAf, [&] { return DateStrCentury(in.EndDate + 1); });

  if (line) {
    const std::string& comment = engine.Pool.Text(line->Comment);
    if (line->CommentFootnote > 0) put(tCno, [&] { return IntText(line->CommentFootnote); });
    if (!comment.empty()) put(tCom, [&] { return comment; });
    if (line->IntFootnote > 0) put(tIcno, [&] { return IntText(line->IntFootnote); });
    if (!engine.Pool.Text(line->IntFootnoteText).empty())
      put(tIcom, [&] { return engine.Pool.Text(line->IntFootnoteText); });
    put(tApd, [&] { return AmountPerDayText(engine, in, DaysPerYearOn(Basis(in), line->Day)); });
    for (const Token t : {tDpy, tDays, tDate}) put(t, [&] { return PlainLineValue(engine, in, *line, t); });
    put(tDft, [&] { return std::string(line->Days > 1 ? "%df% - %dt% inclusive" : "%df%"); });
    for (const Token t : {tDf, tDt, tY, tW, tR, tC, tCPlus, tCPlusPlus, tCp, tOp, tIb, tI, tD})
      put(t, [&] { return PlainLineValue(engine, in, *line, t); });
  } else {
    put(tCp, [&] { return FormatMoney(engine.Principal); });
    put(tIb, [&] { return FormatMoney(engine.Accrued); });
    put(tDpy, [&] { return FloatToStrCut(-2, DaysPerYearBasis(Basis(in))); });
    put(tApd, [&] { return AmountPerDayText(engine, in, DaysPerYearOn(Basis(in), in.EndDate)); });
    put(tComs, [&] { return FootnotesText(engine, "\r\n\r\n", 0); });
    put(tIcoms, [&] { return FootnotesText(engine, "\r\n\r\n", 1); });
  }
  return s;
}

std::string FootnotesText(const TIntObj& engine, std::string_view separator, int kind) {
  std::string out;
  bool first = true;
  auto add = [&](const std::string& part) {
    if (!first) out.append(separator);
    out += part;
    first = false;
  };
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    if (kind == 1) {
      if (l->IntFootnote > 0)
        add("Footnote " + IntText(l->IntFootnote) + ". " + engine.Pool.Text(l->IntFootnoteText));
    } else if (kind == 0) {
      if (l->CommentFootnote > 0) add(IntText(l->CommentFootnote) + ". " + engine.Pool.Text(l->Comment));
    }
  }
  return out;
}

std::string TIntObj::BuildNarrative(const TNarrativeTemplates& t, bool closingLast, bool showInBox) {
  std::string text;
  auto add = [&](const std::string& tmpl, const TIntLine* line) {
    if (tmpl.empty()) return;
    if (!text.empty()) text += "\r\n\r\n";
    text += ReplaceTokens(*this, tmpl, line);
  };

  int bearing = 0;
  for (const TIntLine* l = Lines.First(); l; l = l->Next) {
    if (l->Kind != kCalcLine) continue;
    if (l->Flags & (lfInterest | lfCompounded)) ++bearing;
    if (l->Flags & lfDailyCompound) ++bearing;
  }
  const bool withClosing = bearing > 0 || (t.Interest.empty() && t.RateChange.empty() && t.Payment.empty() &&
                                           t.Compounding.empty());

  if (!closingLast && withClosing) add(t.Closing, nullptr);

  bool firstRate = true;
  bool noted = false;
  double notedPrincipal = 0;
  for (const TIntLine* l = Lines.First(); l; l = l->Next) {
    if (l->Kind != kCalcLine) {
      if (l->Flags & lfNarrativeText) add("%d%", l);
      continue;
    }
    if ((l->Flags & lfRate) && !t.RateChange.empty()) {
      add(firstRate ? t.RateStart : t.RateChange, l);
      firstRate = false;
    }
    if ((l->Flags & lfDailyCompound) && !t.DailyCompound.empty()) {
      add(t.DailyCompound, l);
      noted = true;
      notedPrincipal = l->Principal;
    }
    if ((l->Flags & lfInterest) && !t.Interest.empty()) {
      if (!YearEndDays.Contains(l->Day))
        add(t.Interest, l);
      else if (l->Flags & lfWholeYear)
        add(t.WholeYear, l);
      else
        add(t.YearEnd, l);
    }
    if ((l->Flags & lfPayment) && !t.Payment.empty()) add(t.Payment, l);
    if ((l->Flags & lfCompounded) && !t.Compounding.empty() && (!noted || l->Principal != notedPrincipal)) {
      add(t.Compounding, l);
      noted = true;
      notedPrincipal = l->Principal;
    }
  }

  if (closingLast && withClosing) add(t.Closing, nullptr);
  if (showInBox) MsgError(text);
  return text;
}

std::string TIntObj::NarrativeToStrings(TNarrativeTarget* target, const TNarrativeTemplates& templates) {
  if (target) target->Clear();
  std::string text = BuildNarrative(templates, true, false);
  if (text.empty()) return text;
  text = NumberLines(text, nlsLowerLetterParen);
  if (target && !target->SetText(text)) target->SetText(kTooMuchText);
  return text;
}

// ---- TLineTexts ----

namespace {

// Bounds on a value's bytes: money, percent and days-per-year texts are cut to
// 255 characters of at most four bytes; a day count is at most 11 digits and
// a word.
constexpr std::size_t kValueMaxBytes = 4 * kShortTextMax;
constexpr std::size_t kIntMaxBytes = 11;

bool SameIntl(const TIntlSettings& a, const TIntlSettings& b) {
  return a.CurrencySymbol == b.CurrencySymbol && a.DecimalSeparator == b.DecimalSeparator &&
         a.ThousandSeparator == b.ThousandSeparator && a.ListSeparator == b.ListSeparator &&
         a.NegCurrFormat == b.NegCurrFormat && a.CurrDigits == b.CurrDigits &&
         a.CurrencyFormat == b.CurrencyFormat && a.Digits == b.Digits && a.DateSeparator == b.DateSeparator &&
         a.Country == b.Country;
}

bool HoldsPercent(std::string_view text) { return text.find('%') != std::string_view::npos; }

}  // namespace

TLineTexts::TLineTexts(const TTextPool& pool) : pool_(pool) {}

std::size_t TLineTexts::TemplateAt(int textId) {
  for (std::size_t i = 0; i < templates_.size(); ++i)
    if (templates_[i].textId == textId) return i;
  Template t;
  t.textId = textId;
  const std::string& source = NarrativeText(textId);
  const LineTemplate taken(source);
  // Only templates the split fill would make, of tokens that read the line
  // alone, and words that bring in no '%'.
  t.deferrable = HoldsPercent(source) && taken.Usable() && !HoldsPercent(NarrativeText(sDayWord)) &&
                 !HoldsPercent(NarrativeText(sDaysWord)) && !HoldsPercent(NarrativeText(sInterestRateWord));
  const std::size_t words = std::max({NarrativeText(sDayWord).size(), NarrativeText(sDaysWord).size(),
                                      NarrativeText(sInterestRateWord).size()});
  for (const LineTemplate::Piece& p : taken.Pieces()) {
    t.pieces.push_back({p.literal, p.token});
    if (p.token < 0) {
      t.maxBytes += p.literal.size();
      continue;
    }
    if (!IsLineValueToken(p.token)) t.deferrable = false;
    switch (p.token) {
      case tC:
      case tCPlus:
      case tCPlusPlus:
        ++t.commentSlots;
        t.maxBytes += words + 3;  // the word, or " (" and ")" around the comment
        break;
      case tDays:
        t.maxBytes += kIntMaxBytes + 1 + words;
        break;
      case tY:
      case tW:
        t.maxBytes += kIntMaxBytes;
        break;
      default:
        t.maxBytes += kValueMaxBytes;
        if (p.token == tR || p.token == tDpy)
          ++t.numberSlots;
        else
          ++t.moneySlots;
        break;
    }
    if (p.token == tDpy) t.usesDaysPerYear = true;
  }
  templates_.push_back(std::move(t));
  return templates_.size() - 1;
}

void TLineTexts::StartWalk() {
  const TIntlSettings& now = IntlSettings();
  if (intl_.empty() || !SameIntl(intl_.back(), now)) intl_.push_back(now);
  // A '%' in a value would let the token-by-token replacement decide.
  plainIntl_ = !HoldsPercent(now.CurrencySymbol) && !HoldsPercent(now.DecimalSeparator) &&
               !HoldsPercent(now.ThousandSeparator);
  // An amount below 1e15 rounds to at most 16 digits: its text is no longer
  // than that of 1e16 of the same sign, as digits and separators only grow
  // with the amount. The text of a number (a short rate's percent, see Defer,
  // or days per year below 1e12 cut to 2 decimals) holds at most 15
  // significant digits, its sign and its decimal separator: within the room
  // of 12 whole digits and 4 decimals.
  moneyBytes_ = std::max(FormatMoney(1e16, now).size(), FormatMoney(-1e16, now).size());
  numberBytes_ = std::min(kValueMaxBytes, 1 + 12 + std::max<std::size_t>(1, now.DecimalSeparator.size()) + 4);
}

std::int32_t TLineTexts::Defer(TTextPool& pool, int textId, double daysPerYear, const TIntLine& line) {
  if (!plainIntl_ || intl_.empty() || lines_.size() >= UINT32_MAX) return -1;
  const std::size_t at = TemplateAt(textId);
  const Template& t = templates_[at];
  if (!t.deferrable) return -1;
  std::size_t maxBytes = t.maxBytes;
  // Texts of ordinary amounts and rates are short: a bound from the values'
  // sizes keeps a long calculation's texts from being made early only to
  // learn that they fit.
  if (t.numberSlots > 0 && line.RateText != lastRateText_) {
    // A rate text of at most 20 characters is a rate far below 1e13: its
    // percent's text, cut to 4 decimals, then holds at most 15 significant
    // digits besides its sign and decimal separator, whatever the locale's
    // separators, and numberBytes_ has room for that.
    lastRateText_ = line.RateText;
    lastRateSmall_ = pool.Text(line.RateText).size() <= 20;
  }
  auto small = [](double amount) { return std::fabs(amount) < 1e15; };
  if ((t.numberSlots == 0 || lastRateSmall_) && daysPerYear >= 0 && daysPerYear < 1e12 &&
      small(line.OpenPrincipal) && small(line.Amount) && small(line.Principal) && small(line.Accrued))
    maxBytes = maxBytes - (t.moneySlots + t.numberSlots) * kValueMaxBytes + t.moneySlots * moneyBytes_ +
               t.numberSlots * numberBytes_;
  if (t.commentSlots > 0) {
    if (line.Comment != lastComment_) {
      const std::string& comment = pool.Text(line.Comment);
      lastComment_ = line.Comment;
      lastCommentPlain_ = !HoldsPercent(comment);
      lastCommentBytes_ = comment.size();
    }
    if (!lastCommentPlain_) return -1;
    maxBytes += t.commentSlots * lastCommentBytes_;
  }
  const auto ticket = static_cast<std::uint32_t>(lines_.size());
  lines_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(intl_.size() - 1), line.Days,
                    line.LineNo, line.Comment, line.RateText, line.OpenPrincipal, line.Amount, line.Principal,
                    line.Accrued, t.usesDaysPerYear ? daysPerYear : 0.0});
  return pool.Defer(*this, ticket, maxBytes);
}

void TLineTexts::Clear() {
  lines_.clear();
  intl_.clear();
  lastComment_ = -1;
  lastRateText_ = -1;
}

void TLineTexts::Release() {
  std::vector<Line>().swap(lines_);
  Clear();
}

void TLineTexts::MakeText(std::uint32_t ticket, std::string& out) const {
  out.clear();
  if (ticket >= lines_.size()) return;
  const Line& l = lines_[ticket];
  const LineValues v{intl_[l.intl],
                     pool_.Text(l.comment),
                     pool_.Text(l.rateText),
                     l.openPrincipal,
                     l.amount,
                     l.principal,
                     l.accrued,
                     l.daysPerYear,
                     l.days,
                     l.lineNo};
  for (const Piece& p : templates_[l.tmpl].pieces) {
    if (p.token < 0)
      out += p.literal;
    else
      AppendLineValue(v, p.token, out);
  }
}

}  // namespace zqt
