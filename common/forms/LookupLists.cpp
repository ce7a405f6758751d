/*
 * Builds the items (caption and integer value) of lookup combo boxes and radio groups from one of
 * several sources: a call-back, design-time texts, an in-memory table, a CSV text, or a built-in
 * list chosen by lookup type. LoadLookupItems picks the source by type, and ApplyOverideList then
 * renames the items whose value matches a "key=caption" piece. Built-in lists take their captions
 * from static tables, where a caption's position is its value. The frequency list is the
 * exception: its captions are built from month names and kept in one shared static that
 * SetFrequencyMonthNames and ResetLookupLists replace. Exclusion bit sets drop built-in items
 * without renumbering the rest.
 */
#include "common/forms/LookupLists.h"

#include <charconv>

#include "common/dates/DateFormat.h"
#include "common/dates/IntlSettings.h"
#include "common/table/MemTable.h"
#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

using Captions = std::vector<std::string>;

// The English month names serve as the default frequency captions and as the test for an English
// locale in SetFrequencyMonthNames.
constexpr std::array<const char*, 12> kEnglishShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kEnglishLongMonths = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};

// Each caption built from month names is cut to this many characters with CutChars; the two
// captions appended afterwards are not cut.
constexpr std::size_t kFrequencyCaptionMax = 48;

// Builds the 13 frequency captions in ordinal order. Ordinals 6 and 7 list months by short name,
// ordinals 8 to 10 name June and December by long name, and ordinals 11 and 12 are fixed English
// text.
Captions MakeFrequencyCaptions(const std::array<std::string, 12>& shortNames,
                               const std::array<std::string, 12>& longNames) {
  // Month numbers are 1-based. With the English names, {3, 6, 9, 12} gives "End of
  // Mar,Jun,Sep,Dec", with a comma and no space between names.
  auto joinShort = [&](std::initializer_list<int> months) {
    std::string s = "End of ";
    bool first = true;
    for (int m : months) {
      if (!first) s += ",";
      s += shortNames[static_cast<std::size_t>(m - 1)];
      first = false;
    }
    return s;
  };
  // longNames[5] and longNames[11] are June and December, because the array is 0-based.
  Captions c = {
      "None",
      "Day(s) apart",
      "Week(s) apart",
      "Month(s) apart",
      "Year(s) apart",
      "End of each Calendar Month",
      joinShort({3, 6, 9, 12}),
      joinShort({2, 4, 6, 8, 10, 12}),
      longNames[5] + " 30, " + longNames[11] + " 31",
      longNames[11] + " 31",
      longNames[5] + " 30",
  };
  // The cut protects against long localized month names; the English captions are well under the
  // limit and come out unchanged.
  for (auto& s : c) s = CutChars(s, kFrequencyCaptionMax);
  // These two are appended after the cut and stay in English whatever month names are set.
  c.push_back("January 1, July 1");
  c.push_back("April 30");
  return c;
}

// Copies the twelve C strings so that they can be compared with, or passed as, an array of
// std::string.
std::array<std::string, 12> ToArray(const std::array<const char*, 12>& names) {
  std::array<std::string, 12> a;
  for (std::size_t i = 0; i < 12; ++i) a[i] = names[i];
  return a;
}

// One shared list, built from the English names on first use and returned by non-const reference
// so that SetFrequencyMonthNames can assign a new list. BuiltInCaptions copies it for each caller.
Captions& FrequencyCaptions() {
  static Captions captions = MakeFrequencyCaptions(ToArray(kEnglishShortMonths), ToArray(kEnglishLongMonths));
  return captions;
}

// Each list is built once, on the first call. Every type without a case here gets the empty list,
// including ltFrequency and the types whose items come from other sources.
const Captions& FixedCaptions(TLookupType type) {
  static const Captions empty;
  static const Captions yesNo = {"No", "Yes"};
  static const Captions trueFalse = {"False", "True"};
  static const Captions cpiQtr = {"March", "June", "Year Average", "September", "December"};
  static const Captions cpiCity = {"Sydney", "Melbourne", "Brisbane", "Adelaide",        "Perth",
                                   "Hobart", "Darwin",    "Canberra", "Weighted Average"};
  static const Captions gender = {"Male", "Female", "Neutral", "Unknown"};
  static const Captions dateFmt = {"dd/mm/yyyy",
                                   "dd/mm/yy",
                                   "d/m/yy",
                                   "d/m/yyyy",
                                   "Various",
                                   "Unknown",
                                   "Blank",
                                   "Approx",
                                   "m/yyyy",
                                   "ddd, dd/mm/yyyy",
                                   "ddd. yyyy",
                                   "yyyy",
                                   "mmm1-mmm2 yyyy",
                                   "yy mmm yyyy",
                                   "ddd, dd, mmm yyyy",
                                   "ddd, dd mmmm yyyy",
                                   "dddd, dd mmmm yyyy"};
  static const Captions dueDateType = {"Normal (Same as Date)", "Days After Date", "Other Date"};
  static const Captions country = {"Native(Aus)", "Australia", "Uk",     "Usa",       "Espanol",
                                   "Francais",    "Italia",    "Russia", "Deutchland"};
  static const Captions medCat = {"Auto-detect",
                                  "Exempt",
                                  "Single",
                                  "Married With Children",
                                  "Married No Children",
                                  "Single Parent",
                                  "Single Senior's Tax Offset",
                                  "Family Senior' Tax Offset",
                                  "Pensioner's Tax Offset",
                                  "Family"};
  static const Captions cpiRefDate = {
      "Normal (Quarter that relevant dates fall in)",
      "Quarter before relevant dates fall in",
      "Quarter after relevant dates fall in",
      "Value at start of Calendar year that relevant dates fall in",
      "Value at end of Calendar year that relevant dates fall in",
      "Value at end of Calendar year before year that relevant dates fall in",
      "Value at start of Financial year that relevant dates fall in",
      "Value at end of Financial year that relevant dates fall in",
      "Value at end of Financial year before the year that relevant dates fall in"};
  static const Captions valType = {"Dollars",
                                   "Per Day",
                                   "Per Week",
                                   "Per Weekday",
                                   "Per Weekend Day",
                                   "Per Day of Week",
                                   "Per Fortnight",
                                   "Per Month",
                                   "Per Year",
                                   "Percentage",
                                   "N/A"};
  static const Captions fieldPrint = {"Always Print", "Never Print", "Print if Non-Zero", "Skip if Redundant",
                                      "Skip Non-Zero & Redundant"};
  static const Captions proRata = {"Skip any part-period", "Extend End Date", "Pro-Rata any part-period"};
  static const Captions dateSource = {"Relative eg \"Today\" or \"Tomorrow\"",
                                      "One Date eg \"3/3/2003\"",
                                      "Multiple Dates eg \"3/3/2003;5/5/2002\"",
                                      "On Each Report Date",
                                      "Repeated eg \"48 times commencing 3/3/2003\"",
                                      "Range eg \"Every fortnight between 5/5/2002 & 6/6/2003\"",
                                      "<Internal Use Only>",
                                      "<Internal Use Only>"};
  static const Captions endAdjust = {"Abandon", "Pro-rata"};
  // ydDefault has no caption: it is never offered.
  static const Captions y2d = {"Auto", "365.25", "366", "365", "360"};
  static const Captions relDate = {"Manually Input Date",
                                   "Manually Input Dates",
                                   "Today",
                                   "Tomorrow",
                                   "Next Week Day",
                                   "Yesterday",
                                   "Start This Week",
                                   "Start Next Week",
                                   "End This Week",
                                   "End Next Week",
                                   "Start This Month",
                                   "Start Last Month",
                                   "Start Next Month",
                                   "End This Month",
                                   "End Last Month",
                                   "End Next Month"};
  static const Captions drCr = {"Debit", "Credit"};
  static const Captions tierDefault = {"Normal (Fixed Rate)",         "Nearest Match",
                                       "Nearest Match Back",          "Nearest Match Forward",
                                       "Daily Average of Tiers",      "Daily Average Last n Tiers",
                                       "Daily Average Last n Years",  "Simple Average of Tiers",
                                       "Simple Average Last n Tiers", "Simple Average Last n Years"};
  static const Captions intType = {"No Interest", "Fixed Rate", "Variable Rate"};
  static const Captions pronounCase = {
      "Our Client",    "Our Clients",  "I/Me/My", "He/Him/His", "She/Her",       "They/Them/Their",
      "We/Us/Our",     "You/You/Your", "Company", "Companies",  "Partnership",   "Partnerships",
      "Firm",          "Firms",        "Trust",   "Trusts",     "Authority etc", "Joint Venture etc",
      "Consortium etc"};
  static const Captions deltaType = {
      "Normal - Amount does not change",           "Amount reaches an end figure by % changes",
      "Amount reaches an end figure by $ changes", "Amount changes by $x every p period",
      "Amount changes by x% every p period",       "Amount changes with Consumer Price Index",
      "Amount changes according to an Index rate", "Amount changes after N times",
      "Amount changes on specified dates"};
  // The reference points into a function-local static, so it stays valid until the program ends.
  switch (type) {
    case ltYesNo:
      return yesNo;
    case ltTrueFalse:
      return trueFalse;
    case ltCpiQtr:
      return cpiQtr;
    case ltCpiCity:
      return cpiCity;
    case ltGender:
      return gender;
    case ltDateFmt:
      return dateFmt;
    case ltDueDateType:
      return dueDateType;
    case ltCountry:
      return country;
    case ltMedCat:
      return medCat;
    case ltCpiRefDate:
      return cpiRefDate;
    case ltValType:
      return valType;
    case ltFieldPrint:
      return fieldPrint;
    case ltProRata:
      return proRata;
    case ltDateSource:
      return dateSource;
    case ltEndAdjust:
      return endAdjust;
    case ltY2D:
      return y2d;
    case ltRelDate:
      return relDate;
    case ltDrCr:
      return drCr;
    case ltTierDefault:
      return tierDefault;
    case ltIntType:
      return intType;
    case ltPronounCase:
      return pronounCase;
    case ltDeltaType:
      return deltaType;
    default:
      return empty;
  }
}

// Blanks and control characters (C0, DEL, C1) and the no-break space.
bool IsTrimmed(char32_t cp) { return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0); }

// Removes trimmed characters from both ends and keeps any inside. Decoding with Utf8At drops a
// two-byte no-break space (U+00A0) as one character; for example, " a b\t" becomes "a b".
std::string TrimPiece(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const Utf8Char c = Utf8At(s, begin);
    if (!IsTrimmed(c.code)) break;
    begin += c.size;
  }
  // Walk forward keeping the end of the last character that stays.
  std::size_t end = begin;
  // The end index moves only past characters that stay, so a trailing run of trimmed characters is
  // left out. When every character is trimmed, begin reaches the end and the result is empty.
  std::size_t i = begin;
  while (i < s.size()) {
    const Utf8Char c = Utf8At(s, i);
    i += c.size;
    if (!IsTrimmed(c.code)) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

// A whole number of 0 or more: decimal digits, or "$" and hexadecimal digits;
// -1 otherwise (also beyond 32 bits).
int64_t OverideKey(std::string_view text) {
  // An empty text, or a "$" with nothing after it, is no key.
  if (text.empty()) return -1;
  int base = 10;
  if (text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
    if (text.empty()) return -1;
  }
  int64_t v = 0;
  // The whole text must parse; from_chars takes a leading '-' but no '+', so the sign test rejects
  // both. For example, "42" gives 42, "$1F" gives 31, while "-0", "+5", "12a" and "$-1" give -1.
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (ec != std::errc() || p != text.data() + text.size() || text.front() == '-' || text.front() == '+')
    return -1;
  // A value above INT32_MAX, such as "$80000000" (2147483648), is refused like any other bad key.
  if (v < 0 || v > INT32_MAX) return -1;
  return v;
}

// The caption text of a table cell, by its stored type: empty for no value, integers and floats in
// decimal, Booleans as "True" or "False", dates in the short date format with the locale's
// separator, and blobs as their raw bytes.
std::string CellText(const MemValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int64_t x) const { return std::to_string(x); }
    std::string operator()(double x) const {
      char buf[64];
      // to_chars without a format writes the shortest text that reads back as the same double; for
      // example, 2.5 becomes "2.5".
      const auto r = std::to_chars(buf, buf + sizeof buf, x);
      return std::string(buf, r.ptr);
    }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
    std::string operator()(const std::string& x) const { return x; }
    std::string operator()(const MemDate& x) const {
      return FormatDateText(ShortDateFormat(), x.days, IntlSettings().DateSeparator);
    }
    std::string operator()(const MemBlob& x) const { return std::string(x.begin(), x.end()); }
  };
  return std::visit(Visitor{}, v);
}

// The item value of a table cell. An integer or text that fits 32 bits is kept, a float is cut
// toward zero, and a Boolean gives 1 or 0; anything out of range, a date, a blob or an empty cell
// gives 0.
int32_t CellInteger(const MemValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) {
    return *i < INT32_MIN || *i > INT32_MAX ? 0 : static_cast<int32_t>(*i);
  }
  if (const auto* d = std::get_if<double>(&v)) {
    // The open bounds admit every double whose truncation fits 32 bits: -2147483648.9 becomes
    // INT32_MIN. NaN fails both comparisons and gives 0.
    return *d > -2147483649.0 && *d < 2147483648.0 ? static_cast<int32_t>(*d) : 0;
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    const int64_t x = SafeStrToInt64(*s);
    return x < INT32_MIN || x > INT32_MAX ? 0 : static_cast<int32_t>(x);
  }
  return 0;
}

}  // namespace

// Types at or above kLookupTypeCount are never built-in, and neither are the seven listed. Every
// other type counts as built-in, even one that has no caption table.
bool IsBuiltInList(TLookupType type) {
  switch (type) {
    case ltGeneral:
    case ltItems:
    case ltTable:
    case ltCSV:
    case ltPrintUnit:
    case ltPrinterOrientation:
    case ltOrientation:
      return false;
    default:
      return static_cast<int>(type) < kLookupTypeCount;
  }
}

// The name of each built-in list that has a caption table; every other type gets an empty text.
std::string LookupListName(TLookupType type) {
  switch (type) {
    case ltFrequency:
      return "Frequency";
    case ltYesNo:
      return "YESNO";
    case ltTrueFalse:
      return "TRUEFALSE";
    case ltCpiQtr:
      return "CPIQTR";
    case ltCpiCity:
      return "CPICITY";
    case ltGender:
      return "GENDER";
    case ltDateFmt:
      return "DATEFMT";
    case ltDueDateType:
      return "DUEDATETYPE";
    case ltCountry:
      return "COUNTRY";
    case ltMedCat:
      return "MEDCAT";
    case ltCpiRefDate:
      return "CPIREFDATE";
    case ltValType:
      return "VALTYPE";
    case ltFieldPrint:
      return "FIELDPRINT";
    case ltProRata:
      return "PRORATA";
    case ltDateSource:
      return "DATESOURCE";
    case ltEndAdjust:
      return "ENDADJUST";
    case ltY2D:
      return "Y2D";
    case ltRelDate:
      return "RELDATE";
    case ltDrCr:
      return "DRCR";
    case ltTierDefault:
      return "TIERDEF";
    case ltIntType:
      return "INTTYPE";
    case ltPronounCase:
      return "PROCASE";
    case ltDeltaType:
      return "DELTA";
    default:
      return {};
  }
}

// Always returns a copy: for ltFrequency of the shared, replaceable captions, and for every other
// type of its static table.
std::vector<std::string> BuiltInCaptions(TLookupType type) {
  if (type == ltFrequency) return FrequencyCaptions();
  return FixedCaptions(type);
}

// Bit i of the result leaves out caption i of the type's list.
uint32_t ExcludedOrdinals(TLookupType type, const TLookupExclusions& x) {
  switch (type) {
    case ltFrequency:
      return x.XFrequency.Bits();
    case ltYesNo:
      return x.XYesNo.Bits();
    case ltTrueFalse:
      return x.XTrueFalse.Bits();
    case ltCpiQtr:
      return x.XCpiQtr.Bits();
    case ltCpiCity:
      return x.XCpiCity.Bits();
    case ltGender:
      return x.XGender.Bits();
    case ltDateFmt:
      return x.XDateFmt.Bits();
    case ltDueDateType:
      return x.XDueDateType.Bits();
    case ltCountry:
      return x.XCountry.Bits();
    case ltMedCat:
      return x.XMedCat.Bits();
    case ltCpiRefDate:
      return x.XCpiRefDate.Bits();
    case ltValType:
      return x.XValType.Bits();
    case ltFieldPrint:
      return x.XFieldPrint.Bits();
    case ltProRata:
      return x.XProRata.Bits();
    case ltDateSource:
      return x.XDateSource.Bits();
    case ltY2D:
      return x.XY2D.Bits();
    case ltRelDate:
      return x.XRelDate.Bits();
    case ltTierDefault:
      return x.XTierDefault.Bits();
    case ltIntType:
      return x.XIntType.Bits();
    case ltDeltaType:
      return x.XDeltaType.Bits();
    default:
      return 0;  // end adjustment, debit/credit, pronoun case: nothing left out
  }
}

// Skipped captions do not renumber the rest, so each value remains the caption's position. For
// example, an exclusion of 0b0010 for ltGender gives Male 0, Neutral 2 and Unknown 3.
TLookupItems BuiltInItems(TLookupType type, const TLookupExclusions& exclusions) {
  const std::vector<std::string> captions = BuiltInCaptions(type);
  const uint32_t excluded = ExcludedOrdinals(type, exclusions);
  TLookupItems items;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // Only the first 32 captions can be left out; the i < 32 test also keeps the shift count below
    // the width of the 32-bit set.
    if (i < 32 && (excluded >> i) & 1u) continue;
    items.push_back({captions[i], static_cast<int32_t>(i)});
  }
  return items;
}

// Works byte by byte after cutting the text to kLookupCsvMax characters. A ',' or ';' outside
// double quotes ends a piece; the quote characters are dropped, and each piece is trimmed. UTF-8
// continuation bytes never equal these three characters. For example, `a, "b,c" ;;d` gives "a",
// "b,c", "" and "d" when keepEmpty is set, and the same without the "" otherwise.
std::vector<std::string> SplitLookupCsv(std::string_view text, bool keepEmpty) {
  const std::string s = CutChars(text, kLookupCsvMax);
  std::vector<std::string> pieces;
  std::string piece;
  bool quoted = false;
  auto endPiece = [&] {
    std::string t = TrimPiece(piece);
    if (!t.empty() || keepEmpty) pieces.push_back(std::move(t));
    piece.clear();
  };
  for (char c : s) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || c == ';')) {
      endPiece();
    } else {
      piece.push_back(c);
    }
  }
  // The last piece has no separator after it, so it ends here. An empty text therefore still gives
  // one empty piece when keepEmpty is set.
  endPiece();
  return pieces;
}

// Empty pieces are kept while splitting so that each value is the piece's position, and are left
// out only here: "a,,c" gives ("a", 0) and ("c", 2).
TLookupItems CsvLookupItems(std::string_view csvItems) {
  const std::vector<std::string> pieces = SplitLookupCsv(csvItems, true);
  TLookupItems items;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].empty()) items.push_back({pieces[i], static_cast<int32_t>(i)});
  }
  return items;
}

// Uses the same positions as CsvLookupItems, so position 2 of "a,,c" is "c". A negative position,
// one past the last piece, or an empty piece all give an empty text.
std::string CsvItemAt(std::string_view csvItems, int64_t position) {
  if (position < 0) return {};
  const std::vector<std::string> pieces = SplitLookupCsv(csvItems, true);
  if (static_cast<uint64_t>(position) >= pieces.size()) return {};
  return pieces[static_cast<std::size_t>(position)];
}

// Each design-time text gets its index as its value; unlike CSV items, empty texts are kept.
TLookupItems PositionItems(const std::vector<std::string>& texts) {
  TLookupItems items;
  items.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) items.push_back({texts[i], static_cast<int32_t>(i)});
  return items;
}

// A null table, or a field name the table does not have, gives no items. Otherwise there is one
// item per record in record order, with the caption from menuField and the value from valueField,
// converted by CellInteger.
TLookupItems TableLookupItems(const MemTable* table, std::string_view menuField,
                              std::string_view valueField) {
  TLookupItems items;
  if (table == nullptr) return items;
  const int menu = table->FieldIndex(menuField);
  const int value = table->FieldIndex(valueField);
  if (menu < 0 || value < 0) return items;
  const int rows = table->RecordCount();
  for (int r = 0; r < rows; ++r) {
    items.push_back({CellText(table->ValueAt(r, menu)), CellInteger(table->ValueAt(r, value))});
  }
  return items;
}

// Splits the list like a lookup CSV with empty pieces dropped. Each piece "key=caption" renames
// the first item whose value equals the key, and a key that matches no item changes nothing. The
// split is at the first '=', so a caption may itself contain '='. For example, "1=Ja;$2=Nein"
// renames values 1 and 2.
void ApplyOverideList(TLookupItems& items, std::string_view overideList) {
  for (const std::string& piece : SplitLookupCsv(overideList, false)) {
    const std::size_t eq = piece.find('=');
    // A piece is ignored when it is shorter than three characters, has no '=', or has '=' first or
    // last; the piece is already trimmed, so "1= " never gets this far with an empty caption.
    if (Utf8Length(piece) < 3 || eq == std::string::npos || eq == 0 || eq + 1 == piece.size()) continue;
    const int64_t key = OverideKey(TrimPiece(std::string_view(piece).substr(0, eq)));
    if (key < 0) continue;
    for (TLookupItem& item : items) {
      if (item.Value == key) {
        item.Caption = TrimPiece(std::string_view(piece).substr(eq + 1));
        break;
      }
    }
  }
}

// A count above the current one, up to 30, becomes the new count; any other case gives 30. For
// example, (12, 8) gives 12, (40, 8) gives 30, and (5, 8) also gives 30.
int LookupDropDownCount(int itemCount, int currentCount) {
  return itemCount > currentCount && itemCount <= 30 ? itemCount : 30;
}

// The overide list is applied last, whatever the source. An ltGeneral source without OnLoadItems
// yields no items. The default branch also catches types without a caption table, such as
// ltPrintUnit, and these end with no items.
TLookupItems LoadLookupItems(const TLookupSource& source) {
  TLookupItems items;
  switch (source.LookupType) {
    case ltGeneral:
      if (source.OnLoadItems) source.OnLoadItems(items);
      break;
    case ltItems:
      items = PositionItems(source.DesignItems);
      break;
    case ltTable:
      items = TableLookupItems(source.LookupTable, source.LookupTableMenuField, source.LookupTableValueField);
      break;
    case ltCSV:
      items = CsvLookupItems(source.CsvItems);
      break;
    default:
      items = BuiltInItems(source.LookupType, source.Exclusions);
      break;
  }
  ApplyOverideList(items, source.OverideList);
  return items;
}

// Replaces the shared frequency captions. Items loaded later show the new captions, while lists
// loaded earlier keep theirs, because BuiltInCaptions hands out copies.
void SetFrequencyMonthNames(const std::array<std::string, 12>& shortNames,
                            const std::array<std::string, 12>& longNames) {
  // English locales differ in their short names ("June", "Sept" in some):
  // with English month names the captions take the three-letter ones that
  // every English user knows from other programs, the same on every form.
  if (longNames == ToArray(kEnglishLongMonths)) {
    // Only the long names are compared, so English long names with any short names always yield
    // "Jan", "Feb" and so on.
    FrequencyCaptions() = MakeFrequencyCaptions(ToArray(kEnglishShortMonths), longNames);
    return;
  }
  FrequencyCaptions() = MakeFrequencyCaptions(shortNames, longNames);
}

// Restores the English captions that FrequencyCaptions builds on first use.
void ResetLookupLists() { SetFrequencyMonthNames(ToArray(kEnglishShortMonths), ToArray(kEnglishLongMonths)); }

}  // namespace zqt
