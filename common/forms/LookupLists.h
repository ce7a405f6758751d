// Lookup lists: where the items of the program's lookup combo box (TDbc1,
// common/ui/Dbc1.h) come from and what integer value each item stands for.
// A lookup type picks the source: a handler of the form (ltGeneral), the
// design-time items (ltItems, value = position), a table (ltTable: a caption
// field and a value field), a CSV text (ltCSV, value = position in the text,
// empty items counted) or one of 23 built-in lists that caption the program's
// enumerations (value = ordinal). Each built-in list can leave out items
// through an exclusion set of its enumeration, and after loading an override
// list ("value=caption" pairs) may replace the captions of some items. All of
// it is plain data and functions, so the widget stays a thin shell. The
// frequency captions are built from the locale's month names at start-up
// (StartLookupLists in common/ui/Dbc1.h); until then, and in tests, they are
// the English names.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"

namespace zqt {

class MemTable;

// The sources of a lookup combo's items, in their stored order.
enum TLookupType : uint8_t {
  ltGeneral,
  ltItems,
  ltTable,
  ltCSV,
  ltFrequency,
  ltYesNo,
  ltTrueFalse,
  ltCpiQtr,
  ltCpiCity,
  ltGender,
  ltDateFmt,
  ltDueDateType,
  ltCountry,
  ltMedCat,
  ltCpiRefDate,
  ltValType,
  ltFieldPrint,
  ltProRata,
  ltDateSource,
  ltEndAdjust,
  ltY2D,
  ltPrintUnit,
  ltPrinterOrientation,
  ltOrientation,
  ltRelDate,
  ltDrCr,
  ltTierDefault,
  ltIntType,
  ltPronounCase,
  ltDeltaType
};
inline constexpr int kLookupTypeCount = 30;

// The enumerations that the built-in lists caption (TFrequency and TY2D come
// from common/dates/FreqDates.h and common/dates/Dates.h).
enum TYesNo : uint8_t { ynNo, ynYes };
enum TTrueFalse : uint8_t { tfFalse, tfTrue };
enum TCpiQtr : uint8_t { cqMar, cqJun, cqAvg, cqSep, cqDec };
enum TCpiCity : uint8_t { ccSyd, ccMel, ccBne, ccAdl, ccPer, ccHob, ccDwn, ccCnb, ccAvg };
enum TGender : uint8_t { gMale, gFemale, gNeutral, gUnknown };
enum TDateFmt : uint8_t {
  df30061999,
  df300699,
  df3699,
  df361999,
  dfVarious,
  dfUnknown,
  dfBlank,
  dfApprox,
  df61999,
  dfWed30061999,
  dfJun1999,
  df1999,
  dfJanJun1999,
  df30Jun1999,
  dfWed30Jun1999,
  dfWed30June1999,
  dfWednesday30June1999
};
enum TDueDateType : uint8_t { ddSame, ddDays, ddDate };
enum TCountry : uint8_t {
  lnNative,
  lnAustralia,
  lnUk,
  lnUsa,
  lnSpain,
  lnFrance,
  lnItaly,
  lnRussia,
  lnGermany
};
enum TMedCat : uint8_t {
  TMedAuto,
  TMedExempt,
  TMedSingle,
  TMedSpouseWithDep,
  TMedSpouseWithoutDep,
  TMedSoleParentWithDep,
  TMedSingleSenior,
  TMedFamilySenior,
  TMedPensioner,
  TMedFamily
};
enum TCpiRefDate : uint8_t {
  crQtrOfDate,
  crQtrBeforeDate,
  crQtrAfterDate,
  crCalYearStart,
  crCalYearEnd,
  crPrevCalYearEnd,
  crFinYearStart,
  crFinYearEnd,
  crPrevFinYearEnd
};
enum TValType : uint8_t {
  vtGross,
  vtDay,
  vtWeek,
  vtWeekday,
  vtWeekendday,
  vtSomedays,
  vtFn,
  vtMonth,
  vtYear,
  vtPer,
  vtNone
};
enum TFieldPrint : uint8_t { fpAlwaysPrint, fpNeverPrint, fpPrintNonZero, fpSkipRedundant, fpZen };
enum TProrata : uint8_t { prNil, prPost, prLimit };
enum TDateSource : uint8_t {
  dsRelDate,
  dsOnceSpecify,
  dsCsvDates,
  dsOnReportDates,
  dsNRepeats,
  dsSpan,
  dsSL,
  dsProgram
};
enum TRelDate : uint8_t {
  rdSpecificSing,
  rdSpecificMult,
  rdToday,
  rdTomorrow,
  rdNextWeekDay,
  rdYesterday,
  rdStartThisWeek,
  rdStartNextWeek,
  rdEndThisWeek,
  rdEndNextWeek,
  rdStartThisMonth,
  rdStartLastMonth,
  rdStartNextMonth,
  rdEndThisMonth,
  rdEndLastMonth,
  rdEndNextMonth
};
enum TTierDefault : uint8_t {
  tdFixed,
  tdNearest,
  tdNearestBack,
  tdNearestForward,
  tdDailyAvg,
  tdDailyNtiers,
  tdDailyNyears,
  tdAvgTiers,
  tdAvgNtiers,
  tdAvgNYears
};
enum TIntType : uint8_t { itNone, itFixed, itVariable };
enum TDeltaType : uint8_t {
  dtNone,
  dtEndByPercent,
  dtEndByDollar,
  dtAlterDollar,
  dtAlterPercent,
  dtCpi,
  dtIndex,
  dtNofEach,
  dtByDateSpan
};

// A set of enumeration values (ordinals 0 to 31), as a form stores it.
template <class E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  static constexpr TEnumSet FromBits(uint32_t bits) {
    TEnumSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Contains(E e) const { return ContainsOrdinal(static_cast<int>(e)); }
  constexpr bool ContainsOrdinal(int ordinal) const {
    return ordinal >= 0 && ordinal < 32 && (bits_ >> ordinal) & 1u;
  }
  constexpr void Include(E e) {
    if (const int o = static_cast<int>(e); o >= 0 && o < 32) bits_ |= 1u << o;
  }
  constexpr void Exclude(E e) {
    if (const int o = static_cast<int>(e); o >= 0 && o < 32) bits_ &= ~(1u << o);
  }
  constexpr uint32_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(const TEnumSet&, const TEnumSet&) = default;

 private:
  uint32_t bits_ = 0;
};

using TSFrequency = TEnumSet<TFrequency>;
using TSYesNo = TEnumSet<TYesNo>;
using TSTrueFalse = TEnumSet<TTrueFalse>;
using TSCpiQtr = TEnumSet<TCpiQtr>;
using TSCpiCity = TEnumSet<TCpiCity>;
using TSMedCat = TEnumSet<TMedCat>;
using TSGender = TEnumSet<TGender>;
using TSDateFmt = TEnumSet<TDateFmt>;
using TSDueDateType = TEnumSet<TDueDateType>;
using TSCountry = TEnumSet<TCountry>;
using TSCpiRefDate = TEnumSet<TCpiRefDate>;
using TSValType = TEnumSet<TValType>;
using TSFieldPrint = TEnumSet<TFieldPrint>;
using TSDateSource = TEnumSet<TDateSource>;
using TSDeltaType = TEnumSet<TDeltaType>;
using TSProRata = TEnumSet<TProrata>;
using TSIntType = TEnumSet<TIntType>;
using TSTierDefault = TEnumSet<TTierDefault>;
using TSRelDate = TEnumSet<TRelDate>;
using TSY2D = TEnumSet<TY2D>;

// The items each built-in list leaves out. A new record holds the sets a new
// combo starts with; forms store their own.
struct TLookupExclusions {
  TSFrequency XFrequency;
  TSYesNo XYesNo;
  TSTrueFalse XTrueFalse;
  TSCpiQtr XCpiQtr;
  TSCpiCity XCpiCity;
  TSMedCat XMedCat;
  TSGender XGender;
  TSDateFmt XDateFmt{dfJanJun1999};
  TSDueDateType XDueDateType;
  TSCountry XCountry;
  TSCpiRefDate XCpiRefDate;
  TSValType XValType;
  TSFieldPrint XFieldPrint{fpSkipRedundant, fpZen};
  TSDateSource XDateSource{dsOnReportDates, dsNRepeats, dsSpan, dsSL, dsProgram};
  TSDeltaType XDeltaType;
  TSProRata XProRata;
  TSIntType XIntType;
  TSTierDefault XTierDefault;
  TSRelDate XRelDate{rdSpecificSing, rdSpecificMult};
  TSY2D XY2D;
  friend bool operator==(const TLookupExclusions&, const TLookupExclusions&) = default;
};

// One item of a lookup combo: what it shows and the integer behind it.
struct TLookupItem {
  std::string Caption;
  int32_t Value = 0;
  friend bool operator==(const TLookupItem&, const TLookupItem&) = default;
};
using TLookupItems = std::vector<TLookupItem>;

// True for the 23 lookup types with a built-in list.
bool IsBuiltInList(TLookupType type);
// The name a built-in list is kept under ("Frequency", "YESNO", "TIERDEF", ...);
// empty for the other lookup types.
std::string LookupListName(TLookupType type);
// Every caption of a built-in list, in ordinal order (nothing left out);
// empty for the other lookup types.
std::vector<std::string> BuiltInCaptions(TLookupType type);
// The ordinals that the exclusion record leaves out of the type's list, as
// bits; 0 for the lists that have no exclusion set.
uint32_t ExcludedOrdinals(TLookupType type, const TLookupExclusions& exclusions);
// The built-in list of the type less the excluded ordinals; each item carries
// its ordinal. Empty for the other lookup types.
TLookupItems BuiltInItems(TLookupType type, const TLookupExclusions& exclusions = {});

// The longest CSV text (CsvItems, OverideList) that is read, in characters.
inline constexpr std::size_t kLookupCsvMax = 255;

// Splits a lookup CSV text: its first 255 characters, cut at "," and ";"
// outside double quotes; the quotes are dropped and each piece is trimmed of
// blanks and control characters. With keepEmpty, empty pieces keep their
// place; without it they are dropped.
std::vector<std::string> SplitLookupCsv(std::string_view text, bool keepEmpty);
// The items of a CSV text: its non-empty pieces, each valued by its position
// in the text with the empty pieces counted.
TLookupItems CsvLookupItems(std::string_view csvItems);
// The piece of the CSV text at the position (empty pieces counted); empty when
// the position is out of range.
std::string CsvItemAt(std::string_view csvItems, int64_t position);
// Design-time items: each valued by its position.
TLookupItems PositionItems(const std::vector<std::string>& texts);
// One item per row of the table's view, first to last: the caption field's
// text and the value field's integer (0 when it has none). Empty when the
// table or either field is missing.
TLookupItems TableLookupItems(const MemTable* table, std::string_view menuField, std::string_view valueField);

// Applies an override list: every piece "value=caption" (at least 3
// characters, the "=" neither first nor last) whose value is a whole number of
// 0 or more gives its caption to the first item with that value. Other pieces,
// and values no item has, are ignored.
void ApplyOverideList(TLookupItems& items, std::string_view overideList);

// The drop-down count after loading: the item count when it is larger than the
// current count and at most 30, otherwise 30.
int LookupDropDownCount(int itemCount, int currentCount);

// Everything a lookup combo loads its items from.
struct TLookupSource {
  TLookupType LookupType = ltCSV;
  std::string CsvItems;
  std::vector<std::string> DesignItems;   // ltItems
  const MemTable* LookupTable = nullptr;  // ltTable
  std::string LookupTableMenuField;
  std::string LookupTableValueField;
  std::function<void(TLookupItems&)> OnLoadItems;  // ltGeneral
  std::string OverideList;
  TLookupExclusions Exclusions;
};

// The items of the source by its lookup type (ltPrintUnit,
// ltPrinterOrientation and ltOrientation give none), the override list
// applied.
TLookupItems LoadLookupItems(const TLookupSource& source);

// The frequency captions 0 to 10 are made from month names; these set the
// names (January first). Each caption is cut to 48 characters.
void SetFrequencyMonthNames(const std::array<std::string, 12>& shortNames,
                            const std::array<std::string, 12>& longNames);
// Back to the English month names (tests start here).
void ResetLookupLists();

}  // namespace zqt
