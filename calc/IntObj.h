// The interest engine. TIntObj turns one set of calculation parameters
// (TIntInput) into result lines: rate starts and changes, days-per-year
// changes, interest applications, compounding, daily compounding, payments and
// a total. It first builds its event-day lists from the parameters and the
// interest-rate file, then walks the period day by day and applies the events
// of each day in a fixed order. Amounts are cut, never rounded: interest to
// whole cents, the daily rate to 10 decimals, a day's daily-compound interest
// to 8. Every line's text is made by the narrative's token replacement
// (calc/Narrative.h), which also tells the finished lines in words; the texts
// of the walk's own lines are made when first read (TLineTexts). With a
// repayment plan Calculate hands over to the repayment solvers, which drive the
// same set-up and walk through the public members below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "calc/IntRecords.h"
#include "calc/RateFile.h"

namespace zqt {

struct TNarrativeTemplates;
class TNarrativeTarget;
class TLineTexts;

// Why a walk stopped before its last day.
enum TWalkStop : std::uint8_t {
  wsNone = 0,
  wsTooLarge = 1,     // an amount beyond what the money text can show
  wsOutOfMemory = 2,  // more result lines or text than the bounds allow
};

class TIntObj : public TIntState {
 public:
  // Bounds on what one calculation may make, far beyond any real case (a
  // century of daily compounding makes about 4 MB of text): a period running
  // to the year 9999 stops with the out-of-memory message instead of taking
  // gigabytes.
  static constexpr std::int32_t kDefaultMaxLines = 2'000'000;
  static constexpr std::size_t kDefaultMaxTextBytes = std::size_t{64} << 20;
  std::int32_t MaxLines = kDefaultMaxLines;
  std::size_t MaxTextBytes = kDefaultMaxTextBytes;

  TIntObj();
  virtual ~TIntObj();
  TIntObj(const TIntObj&) = delete;
  TIntObj& operator=(const TIntObj&) = delete;

  // Runs a calculation: 0 when it ran, -1 without parameters, with a basis
  // other than 0-4, or when the rate file is missing or invalid. With a
  // repayment style 1 or 2 the solver's result.
  int Calculate(TIntInput* input);

  // Adds a kind-0 line whose flags hold the one bit and whose text is `text`
  // after token replacement (the main window adds its instructions with bit 10).
  TIntLine* AddTextLine(int flagBit, std::string_view text);

  // Frees every line, restarts the line and footnote numbers and clears the pool.
  void ClearLines();
  // Frees the event lists, every line and the pool (at program close).
  void ReleaseLists();
  // Empties the seven event lists.
  void ClearEventLists();
  // Frees every line after `line` (the repayment end search cuts the walk off there).
  void FreeLinesAfter(TIntLine* line);

  // Rate style 1 or 2.
  bool UsesRateFile() const;
  // Frees the engine's image; with rate style 1 or 2 loads IntRateFilename,
  // warning when there is no name or the file is invalid. True when loaded.
  bool LoadEngineRateFile();
  // The rate of a day (a fraction) and its comment; the rate's 6-decimal text
  // joins the rate-text list.
  DayRate EngineRate(double day);

  // Makes and appends a line; the template is expanded against it. Null when
  // no memory was left for the line (a warning has been shown).
  TIntLine* AddLine(std::uint8_t kind, std::int32_t days, std::string_view comment, double payment,
                    double rate, double amount, std::string_view tmpl, std::uint16_t flags, double day);
  // Appends the total line. Its days are those of the interest and
  // daily-compound lines, plus the days that payment lines after the last of
  // them report: every reported day once.
  void Totals();
  // Fills the event lists from the parameters, the ranges and the rate file.
  void BuildEvents();
  // The day-by-day walk over WalkFirst..WalkLast, then Totals; the total
  // interest. It stops at once when an amount cannot be shown or the result
  // outgrows its bounds (see WalkStopped).
  double Walk();
  // Why the last walk stopped short; wsNone when it ran to its end.
  TWalkStop WalkStopped() const { return stop_; }
  // After a walk that stopped short: frees the lines and shows why ("The
  // result is too large to show." or "Out of memory after N lines."). True
  // when it had stopped; the calculation then gives -1.
  bool ReportStop();
  // The walks made by the last Calculate (a repayment search makes several).
  std::int32_t Passes() const { return passes_; }

  // The narrative (made by calc/Narrative.cpp): each result line told by its
  // template, paragraphs joined by a blank line, the closing paragraph first
  // or last; shown in an error box on request.
  std::string BuildNarrative(const TNarrativeTemplates& templates, bool closingLast, bool showInBox);
  // BuildNarrative with the closing last, paragraphs lettered "(a) ", "(b) ",
  // ...; the text goes into the target when one is given and is returned.
  std::string NarrativeToStrings(TNarrativeTarget* target, const TNarrativeTemplates& templates);

 private:
  // Makes the rate of `day` and its comment the current ones.
  void TakeRateOf(std::int32_t day);
  // The current rate for one day, on the days-per-year basis in force on `day`.
  double CurrentDailyRate(std::int32_t day);
  // DaysPerYearOn with the basis of the parameters; interest days fall in a
  // year many times over, so its length is kept.
  double DaysPerYearOf(std::int32_t day);
  void ApplyInterest(std::int32_t day);
  void CompoundDaily(std::int32_t day);
  void ApplyPayment(std::int32_t day);
  // AddLine for the walk: `textId` names the program's text that `tmpl` is
  // (0 for any other template), whose lines may have their texts made when
  // first read.
  TIntLine* MakeLine(std::uint8_t kind, std::int32_t days, std::string_view comment, double payment,
                     double rate, double amount, std::string_view tmpl, int textId, std::uint16_t flags,
                     double day, const double* openPrincipal, const std::string* footnoteText);
  // MakeLine with the program's text `textId` as the template.
  TIntLine* AddTextIdLine(std::uint8_t kind, std::int32_t days, std::string_view comment, double rate,
                          double amount, int textId, std::uint16_t flags, double day);

  // The rate as a fraction with 6 decimals, the text of the rate-text list
  // and of the lines' rate texts, with where it was last put in each.
  struct RateTextEntry {
    std::string text;
    std::int32_t poolIndex = -1;  // its pool index in the pool's generation below
    std::uint32_t poolGeneration = 0;
    bool listed = false;  // in the rate-text list of the generation below
    std::uint32_t listGeneration = 0;
  };
  RateTextEntry& RateTextOf(double rate);

  // Stops the walk for `why`; false, so that a maker can return at once.
  bool Stop(TWalkStop why);
  // True when the amounts can be shown and the result is within its bounds;
  // otherwise the walk is stopped.
  bool WithinBounds(std::initializer_list<double> amounts, std::size_t moreText);

  TRateIndex rateIndex_;   // the loaded image's tiers, ordered for look-ups
  std::string imageName_;  // the file the image was read from, and its stamp then
  TRateFileStamp imageStamp_;
  TWalkStop stop_ = wsNone;
  std::int32_t linesAtStop_ = 0;
  std::int32_t passes_ = 0;
  std::int32_t walkDays_ = 0;  // days since the last interest application
  bool firstRateLine_ = true;
  std::unique_ptr<TLineTexts> lineTexts_;  // the texts of the walk's lines, made when read
  bool walking_ = false;                   // within Walk: the locale's values are those taken for it
  std::string dailyList_;                  // scratch for a stretch of daily compounding
  std::string lineText_;                   // scratch for a line's text
  std::int32_t lastComment_ = -1;          // pool index of the last line's comment
  double yearFirst_ = 1;                   // the calendar year whose length was asked for last
  double yearLast_ = 0;
  double yearDays_ = 0;
  std::unordered_map<std::uint64_t, RateTextEntry> rateTexts_;
  // The two rates asked for last and their texts: a compounding line's rate
  // of 0 comes between the rates of interest lines.
  std::uint64_t lastRateBits_[2] = {0, 0};
  RateTextEntry* lastRateTextOf_[2] = {nullptr, nullptr};
  std::int32_t lastLineText_ = -1;  // pool index of the last line text made at once
};

// For each year y from `firstYear` to `lastYear` - 1, adds 31 December of y
// when years y and y + 1 differ in length.
void AddYearEnds(TEventList& list, int firstYear, int lastYear);

}  // namespace zqt
