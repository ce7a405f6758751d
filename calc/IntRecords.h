// Calculation records: what passes into and out of the interest engine. The
// caller fills a TIntInput (the period, principal, rate source, days-per-year
// basis, frequencies, compounding and the repayment settings TRepayParams); the
// engine (calc/IntObj.h) answers with a doubly linked list of TIntLine result
// lines whose texts live in a de-duplicated text pool. TIntState is everything
// the engine keeps while it calculates and afterwards: the ranges it works
// over, its running counters, the seven event-day lists and the pool. The
// narrative and the report engine read the lines and this state; the repayment
// solvers drive the engine through it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calc/RateFile.h"

namespace zqt {

// Where the rates of a calculation come from.
enum TRateStyle : std::uint8_t {
  rsSingleRate = 0,   // "Single Rate": TIntInput::SingleIntRate
  rsFileRate = 1,     // "File Rate": the rates of an interest-rate file
  rsAdjFileRate = 2,  // "Adj File Rate": those rates adjusted by TIntInput::RateAdjust
};

// Daily compounding on the Daily page.
enum TCompoundStyle : std::uint8_t {
  csNo = 0,          // "No"
  csRounded = 1,     // "Yes, Rounded": each day's interest cut to cents
  csNotRounded = 2,  // "Yes, not Rounded": each day's interest kept to 8 decimals
};

// What a repayment plan solves for.
enum TRepayStyle : std::uint8_t {
  rpNone = 0,        // no plan
  rpFindAmount = 1,  // find the payment that clears the debt by RepayBy
  rpFindEnd = 2,     // find the day by which REachRepayment clears it
};

// The repayment settings (first field of TIntInput).
struct TRepayParams {
  double FirstRepay = 0;              // first repayment day; the payment series is aligned on it
  double RepayBy = 0;                 // the day by which the debt is to be cleared (style 1)
  std::uint8_t RepayStyle = rpNone;   // TRepayStyle
  double REachRepayment = 0;          // the amount of each payment
  std::uint8_t RepayFreq = 0;         // TFrequency ordinal of the payments
  std::int32_t RepUnits = 0;          // frequency periods between payments
  double ReduceToAmt = 0;             // style 2: the balance that counts as cleared
  bool RCalcIntOnRepayDates = false;  // payment days are also interest days
  bool RCalcComOnRepayDates = false;  // payment days are also compounding days
  double RepayFirstDay = 0;           // working value: first day of the payment series
  double RepayLastDay = 0;            // working value: last day of the payment series
};

// The calculation parameters. The caller owns the record; the engine keeps a
// pointer to it while it works and writes the effective first and last day of
// the period back into Startdate and EndDate.
struct TIntInput {
  TRepayParams Repay;
  std::uint8_t RateStyle = rsSingleRate;  // TRateStyle
  double Startdate = 0;                   // first day of the period
  double EndDate = 0;                     // last day of the period
  bool IncludeStartDate = false;          // the first day counts (Daily page)
  bool IncludeEndDate = false;            // the last day counts (Daily page)
  double StartPrincipal = 0;              // the principal on the first day
  double SingleIntRate = 0;               // a fraction: 0.0525 for 5.25 %
  std::uint8_t DPY = 0;                   // TY2D: 0 calendar year, 1 365.25, 2 366, 3 365, 4 360
  std::string IntRateFilename;            // the rate file; may hold a path macro
  TRateAdjust RateAdjust;                 // applied to every rate read from the file
  bool FreqMode = false;                  // the Other page: interest and compounding at frequencies
  std::uint8_t IntFreq = 0;               // TFrequency of the interest days
  std::int32_t IntUnits = 0;
  double IntSynchDate = 0;
  std::uint8_t ComFreq = 0;  // TFrequency of the compounding days
  std::int32_t ComUnits = 0;
  double ComSynchDate = 0;
  bool IntAlwaysStartdate = false;    // the first day is always an interest day
  bool IntAlwaysEndDate = false;      // the last day is always an interest day
  bool ComAlwaysStartdate = false;    // the first day is always a compounding day
  bool ComAlwaysEndDate = false;      // the last day is always a compounding day
  std::uint8_t CompoundStyle = csNo;  // TCompoundStyle
};

// What a result line is (its flags).
enum TIntLineFlag : std::uint16_t {
  lfRate = 1,             // rate started or changed
  lfCompounded = 2,       // interest compounded
  lfInterest = 4,         // interest applied
  lfDailyCompound = 8,    // daily compound interest
  lfPayment = 16,         // payment
  lfPaidOff = 32,         // the balance reached its target here (repayment end search)
  lfTotal = 64,           // the total
  lfNarrativeText = 512,  // a text line the narrative prints as it stands
  lfText = 1024,          // a text line added by the main window (flag bit 10)
  lfDpyChanged = 2048,    // days per year changed
  lfWholeYear = 4096,     // interest for a whole calendar year
};

// Line kinds.
inline constexpr std::uint8_t kTextLine = 0;  // a total or text line
inline constexpr std::uint8_t kCalcLine = 1;  // a calculation line

// One result line. Text fields are indexes into the engine's text pool; index 0
// is always the empty text, so a field left at zero reads as "no text".
struct TIntLine {
  std::uint8_t Kind = kTextLine;
  std::uint16_t Flags = 0;
  std::int32_t LineNo = 0;           // 1, 2, 3, ... in order of making
  std::int32_t Day = 0;              // whole day number (0 for the total)
  std::int32_t Days = 0;             // days the line covers
  std::int32_t Text = 0;             // pool index of the line's own text
  double PrevBalance = 0;            // the balance after the line before
  double Balance = 0;                // principal plus accrued interest after the line
  double Accrued = 0;                // interest accrued and not yet compounded or paid
  double Payment = 0;                // the payment of a payment line
  double OpenPrincipal = 0;          // the principal at the start of the day
  double Principal = 0;              // the principal after the line
  double Amount = 0;                 // interest of the line; total interest on the total line
  std::int32_t RateText = 0;         // pool index of the rate as a fraction with 6 decimals
  std::int32_t CommentFootnote = 0;  // footnote number of the comment (0: none)
  std::int32_t IntFootnote = 0;      // footnote number of the daily list
  std::int32_t IntFootnoteText = 0;  // pool index of the daily list
  std::int32_t Comment = 0;          // pool index of the rate's comment
  TIntLine* Prev = nullptr;
  TIntLine* Next = nullptr;
};

// What makes the texts a pool was asked to put off (TTextPool::Defer): the
// engine, which keeps for each line what its text is made from.
class TTextSource {
 public:
  virtual ~TTextSource() = default;
  // The text the pool holds `ticket` for, written into `out` (replacing what it held).
  virtual void MakeText(std::uint32_t ticket, std::string& out) const = 0;
};

// The text pool: each distinct text stored once with a use count; an index
// never changes until the pool is cleared. Index 0 is the empty text.
//
// A text can be put off: its index is given at once and the text is made on
// the first read of any text put off, or when the pool's size must be known.
// Then it is counted as CountString counts it: a text already held is not
// stored again (its index reads the text held and adds to its count). The
// reads are const for the reader; the pool makes the texts behind them.
class TTextPool {
 public:
  TTextPool();
  TTextPool(const TTextPool&) = delete;
  TTextPool& operator=(const TTextPool&) = delete;

  // Adds the text with the count 1, or counts it once more; returns its index.
  std::int32_t CountString(std::string_view text);
  // The same, trying first the index `hint` (the text's index last time):
  // texts that recur line after line are counted without a look-up.
  std::int32_t CountString(std::string_view text, std::int32_t hint);
  // Counts once more the text at `index`, an index CountString gave since the
  // pool was last cleared (its Generation then).
  void CountAgain(std::int32_t index);
  // Changes each time the pool is cleared, so that an index kept by a caller
  // can be known to be still the text's.
  std::uint32_t Generation() const { return generation_; }
  // An index for a text that `source` makes from `ticket` when it is needed;
  // the text takes at most `maxBytes`. The source must outlive the pool's
  // texts (until Clear).
  std::int32_t Defer(const TTextSource& source, std::uint32_t ticket, std::size_t maxBytes);
  // The text at `index`; empty for an index outside the pool.
  const std::string& Text(std::int32_t index) const;
  // How often the text at `index` was added (0 outside the pool).
  std::int32_t UseCount(std::int32_t index) const;
  // The indexes given out.
  std::int32_t Count() const { return static_cast<std::int32_t>(texts_.size()); }
  // The bytes of all distinct texts held.
  std::size_t Bytes() const;
  // Bytes() + more <= limit. Texts put off are made only when the bound on
  // their size leaves the answer open.
  bool Within(std::size_t more, std::size_t limit) const;
  // Makes every text put off.
  void Settle() const;
  // The texts put off and not made yet, and the bound on their bytes.
  std::size_t Waiting() const { return deferred_.size(); }
  std::size_t WaitingBytes() const { return deferredBytes_; }
  // Drops every text; the empty text is index 0 again.
  void Clear();
  // Clear, and gives the memory back.
  void Release();

 private:
  // Line texts are hashed one by one as they are made: a hash that takes the
  // text eight bytes at a time.
  static std::uint64_t Hash(std::string_view text) noexcept;
  // The slot of `text` in the index: the slot that holds it, or the empty slot
  // where it goes.
  std::size_t SlotOf(std::string_view text, std::uint64_t hash) const;
  // Doubles the index and places every text again.
  void Grow() const;
  // Room in the index for one more text.
  void MakeRoom() const;
  // Places a text that was put off at `index`, or counts the text held.
  void PlaceMade(std::int32_t index, std::string_view text) const;

  struct Deferred {
    const TTextSource* source;
    std::uint32_t ticket;
    std::int32_t index;
  };

  // Texts put off are made inside const reads, so all the storage is mutable.
  mutable std::deque<std::string> texts_;  // a deque keeps the strings in place
  mutable std::vector<std::int32_t> counts_;
  mutable std::vector<std::uint64_t> hashes_;  // each text's hash, by index
  // Where each index's text is stored: itself, an earlier index that holds
  // the same text, or -1 while it is put off.
  mutable std::vector<std::int32_t> owner_;
  // Open addressing, probed one slot after another: a text's index (-1 for an
  // empty slot) with the high half of its hash, so that a probe passes over
  // other texts without reading them. Never more than half full.
  struct Slot {
    std::int32_t index = -1;
    std::uint32_t tag = 0;
  };
  static std::uint32_t TagOf(std::uint64_t hash) noexcept { return static_cast<std::uint32_t>(hash >> 32); }
  mutable std::vector<Slot> slots_;
  mutable std::size_t bytes_ = 0;
  mutable std::size_t stored_ = 0;  // the texts stored (the slots in use)
  mutable std::vector<Deferred> deferred_;
  mutable std::size_t deferredBytes_ = 0;  // the bound on the texts put off
  mutable bool settling_ = false;
  std::uint32_t generation_ = 0;
};

// A list of event days: whole day numbers, sorted, each at most once. Its
// keys are the days as "yyyymmdd" texts.
class TEventList {
 public:
  // Adds the whole day of `day`; false when it was already listed.
  bool Add(double day);
  bool Contains(std::int32_t day) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(days_.size()); }
  std::int32_t Day(std::int32_t index) const { return days_[static_cast<std::size_t>(index)]; }
  // The day at `index` as "yyyymmdd".
  std::string Key(std::int32_t index) const;
  const std::vector<std::int32_t>& Days() const { return days_; }
  void Clear() { days_.clear(); }
  void Release();

 private:
  std::vector<std::int32_t> days_;
};

// The distinct rate texts of a calculation, sorted, each at most once. A
// daily rate series can bring a new rate nearly every day, so adding a text
// only appends it; the list is sorted and rid of repeats when it is read.
class TRateTextList {
 public:
  // Adds the text unless it is the one added last (repeats further back go
  // when the list is read).
  void Add(std::string_view text);
  std::int32_t Count() const;
  // The text at `index` in sorted order.
  const std::string& Text(std::int32_t index) const;
  void Clear();
  void Release();
  // Changes each time the list is emptied, so that a caller can know a text
  // it added is still listed.
  std::uint32_t Generation() const { return generation_; }

 private:
  // Sorts the texts added since the last read and merges them in, once each.
  void Settle() const;

  mutable std::vector<std::string> texts_;  // sorted and distinct up to sorted_
  mutable std::size_t sorted_ = 0;
  std::uint32_t generation_ = 0;
};

// The result lines: a doubly linked list that owns its nodes.
class TIntLineList {
 public:
  TIntLineList() = default;
  TIntLineList(const TIntLineList&) = delete;
  TIntLineList& operator=(const TIntLineList&) = delete;

  TIntLine* First() const { return first_; }
  TIntLine* Last() const { return last_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(count_); }

  // A zero-filled node, not yet linked (throws std::bad_alloc when memory runs out).
  TIntLine* Make();
  // Links the node made last at the end of the list.
  void LinkLast(TIntLine* line);
  // Drops the node made last when it was not linked.
  void DropUnlinked(TIntLine* line);
  // Frees every line after `line` (every line when it is null).
  void FreeAfter(TIntLine* line);
  // Frees every line; the storage they took is kept for the next calculation.
  void Clear();
  // Frees every line and gives the storage back.
  void Release();

 private:
  // Nodes live in blocks of a fixed size, in list order, so that they stay in
  // place and a long calculation asks for memory once per block.
  static constexpr std::size_t kBlockLines = 1024;
  TIntLine& Node(std::size_t index) const { return blocks_[index / kBlockLines][index % kBlockLines]; }

  std::vector<std::unique_ptr<TIntLine[]>> blocks_;
  std::size_t count_ = 0;  // the nodes in use, the first ones of the blocks
  TIntLine* first_ = nullptr;
  TIntLine* last_ = nullptr;
};

// The engine's state. The ranges are set by Calculate (or by the repayment
// solvers) before the events are built; the counters run during the walk and
// keep their last values afterwards.
struct TIntState {
  TIntInput* Input = nullptr;  // the parameters in use (not owned)

  std::string InclusionText;   // the date range's inclusion wording
  std::string RangeMessage;    // the date range's message ('' when all is well)
  std::int32_t RangeDays = 0;  // days of the date range

  double WalkFirst = 0;  // the walk's first and last day
  double WalkLast = 0;
  double EventFirst = 0;  // the event range (also the rate rule's first and last day)
  double EventLast = 0;
  double ComFirst = 0;  // the compounding range
  double ComLast = 0;

  TIntFileImagePtr Image;  // the loaded rate file, or none

  std::int32_t DaysCounted = 0;
  double Balance = 0;
  double PrevBalance = 0;
  double Accrued = 0;
  double TotalInterest = 0;
  double OpenPrincipal = 0;  // the principal at the start of the day
  double Principal = 0;
  double InterestPaid = 0;
  double TotalPaid = 0;

  TIntLineList Lines;
  TTextPool Pool;
  std::int32_t FootnoteCount = 0;

  // The seven event lists.
  TRateTextList RateTexts;       // each distinct rate used, as a fraction with 6 decimals
  TEventList InterestDays;       // interest is applied
  TEventList YearEndDays;        // 31 December when the next year differs in length (basis 0)
  TEventList DailyCompoundDays;  // a stretch of daily compounding ends
  TEventList CompoundDays;       // accrued interest is added to the principal
  TEventList RateDays;           // the rate is looked up again
  TEventList PaymentDays;        // repayment plan

  // The walk's current rate and its comment.
  double CurRate = 0;
  std::string CurComment;
};

}  // namespace zqt
