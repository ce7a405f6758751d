// The narrative: an interest calculation told in words. Templates are texts
// with %-tokens ("%op%", "%r%", ...) that ReplaceTokens fills from the engine's
// state and, when one is given, from one result line. The engine makes every
// result line's own short text with the same replacement; afterwards
// TIntObj::BuildNarrative turns each rate start or change, interest
// application, daily compounding, payment and compounding line into a sentence
// and adds a closing paragraph with the amount owing. The templates are the
// program's own texts, each known by its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/IntObj.h"
#include "common/dates/IntlSettings.h"

namespace zqt {

// The numbers of the program's calculation and narrative texts.
enum TIntTextId : int {
  sRateStartedLine = 63968,          // line text of the first rate line
  sRateChangeLine = 63999,           // line text of later rate lines
  sCompoundedLine = 63969,           // line text of a compounding line
  sNoRateSelected = 63970,           // engine warning: a file rate without a file
  sWholeYearSentence = 63984,        // interest for a whole calendar year on a year-end day
  sTotalClaimedSentence = 63985,     // closing of the bulk calculation (not offered)
  sClosingSentence = 63986,          // closing paragraph
  sRateChangeSentence = 63987,       // later rate lines
  sRateStartSentence = 63988,        // first rate line
  sPaymentSentence = 63989,          // payment lines
  sCompoundingSentence = 63990,      // compounding lines
  sTotalLine = 63991,                // line text of the total line
  sInterestLine = 63992,             // line text of an interest line
  sInterestLine2 = 63994,            // the same text
  sWholeYearLine = 63995,            // line text of a whole-year interest line
  sDailyCompoundLine = 63993,        // line text of a daily-compound line
  sDailyCompoundLine2 = 63996,       // the same text
  sDailyRoundedSentence = 63997,     // daily compounding, "Yes, Rounded"
  sDailyNotRoundedSentence = 63998,  // daily compounding, "Yes, not Rounded"
  sUnitDays = 64002,                 // unit names of the frequency lists
  sUnitWeeks = 64003,
  sUnitMonths = 64004,
  sUnitYears = 64005,
  sInterestRateWord = 64006,  // %c+% of a line without a comment
  sInterestWord = 64007,      // words of payment texts
  sPrincipalWord = 64008,
  sPaymentWord = 64009,
  sPaymentsWord = 64010,
  sDayWord = 64011,  // day counts
  sDaysWord = 64012,
  sNoInterest = 64013,        // engine warning: no interest frequency
  sInterestSentence = 64014,  // interest lines
  sYearEndSentence = 64015,   // interest lines on a year-end day short of a whole year
  sDatesSwapped = 64000,      // main window message
};

// The text of a number; empty for a number the program does not have.
const std::string& NarrativeText(int id);

// The templates of a narrative. An empty template leaves its lines untold.
struct TNarrativeTemplates {
  std::string Closing;
  std::string Interest;
  std::string DailyCompound;
  std::string Compounding;
  std::string Payment;
  std::string RateChange;
  std::string RateStart;
  std::string WholeYear;
  std::string YearEnd;
};

// The set the main window and the report use: the daily-compound template by
// the compound style (none for "No").
TNarrativeTemplates StandardNarrativeTemplates(std::uint8_t compoundStyle);

// Where NarrativeToStrings puts its text (the result memo).
class TNarrativeTarget {
 public:
  virtual ~TNarrativeTarget() = default;
  virtual void Clear() = 0;
  // False when the target refuses the text (too much for it).
  virtual bool SetText(const std::string& text) = 0;
};

// What a target that refused the narrative shows instead.
inline constexpr const char* kTooMuchText = "Too much text to display here. View inside Report instead.";

// The number, a blank and "days"; "1 day" for one.
std::string DayCountText(std::int32_t days);

// Replaces every token of the template, token after token in a fixed order,
// from the engine and, when given, the line. A token that does not apply stays
// as it is. %apd% looks up the rate of the day after the end, which joins the
// engine's rate-text list.
std::string ReplaceTokens(TIntObj& engine, std::string_view tmpl, const TIntLine* line);
// ReplaceTokens into `out` (replacing what it held), which keeps its memory
// from one line to the next.
void ReplaceTokensInto(std::string& out, TIntObj& engine, std::string_view tmpl, const TIntLine* line);

// The texts of the engine's own calculation lines (rate, interest, whole-year
// and daily-compound lines), put together when first read instead of when the
// line is made: a walk makes thousands of lines whose texts are often never
// read. Each line keeps what its template's tokens read, as it was when the
// line was made: its amounts, days and days per year, its rate and comment
// texts, and the locale's values of the walk. So the text read later is the
// text the line had been given then. The pool keeps the text's index from the
// start (TTextPool::Defer). Lines whose text the token-by-token replacement
// must decide (a value that holds a '%') are left to be made at once.
class TLineTexts final : public TTextSource {
 public:
  explicit TLineTexts(const TTextPool& pool);
  TLineTexts(const TLineTexts&) = delete;
  TLineTexts& operator=(const TLineTexts&) = delete;

  // Takes the locale's values for the lines of a walk.
  void StartWalk();
  // The pool index of the line's text made from the program's text `textId`,
  // put off; -1 when the text must be made now. `daysPerYear` is the days per
  // year of the line's day on the calculation's basis.
  std::int32_t Defer(TTextPool& pool, int textId, double daysPerYear, const TIntLine& line);
  // Forgets every line (the pool was cleared); Release also gives the memory back.
  void Clear();
  void Release();

  void MakeText(std::uint32_t ticket, std::string& out) const override;

 private:
  struct Piece {
    std::string literal;
    int token = -1;  // -1: a literal piece
  };
  struct Template {
    int textId = 0;
    bool deferrable = false;
    std::vector<Piece> pieces;
    std::size_t maxBytes = 0;  // bound on the text, less its comment slots
    std::size_t commentSlots = 0;
    std::size_t moneySlots = 0;   // amounts
    std::size_t numberSlots = 0;  // the rate's percent and the days per year
    bool usesDaysPerYear = false;
  };
  struct Line {
    std::uint32_t tmpl;
    std::uint32_t intl;
    std::int32_t days;
    std::int32_t lineNo;
    std::int32_t comment;
    std::int32_t rateText;
    double openPrincipal;
    double amount;
    double principal;
    double accrued;
    double daysPerYear;
  };

  // The index of the template of `textId` in templates_, taken apart on first use.
  std::size_t TemplateAt(int textId);

  const TTextPool& pool_;
  std::vector<Template> templates_;
  std::deque<TIntlSettings> intl_;  // the values of the walks since the pool was cleared
  bool plainIntl_ = false;          // the walk's money and separators hold no '%'
  std::vector<Line> lines_;
  std::int32_t lastComment_ = -1;  // the comment looked at last
  bool lastCommentPlain_ = false;  // it holds no '%'
  std::size_t lastCommentBytes_ = 0;
  // Bounds on the texts of the walk's amounts below 1e15 and of its numbers
  // below 1e12, far below the bound on any value.
  std::size_t moneyBytes_ = 0;
  std::size_t numberBytes_ = 0;
  std::int32_t lastRateText_ = -1;  // the rate text looked at last
  bool lastRateSmall_ = false;      // its percent is below 1e12
};

// kind 1: "Footnote N. " and the daily list of every line with an interest
// footnote; kind 0: "N. " and the comment of every line with a comment
// footnote; joined by the separator.
std::string FootnotesText(const TIntObj& engine, std::string_view separator, int kind);

}  // namespace zqt
