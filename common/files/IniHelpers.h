// INI helpers: one read-or-write routine per value type, so that one settings
// routine serves both loading and saving with the same keys, defaults and
// order. Each takes an open INI file, a section, a key, a direction flag
// (true = read, false = write), a default (used when reading) and the variable
// it reads into or writes from. Values stand in the file as: integers in
// decimal; floats with exactly 10 decimals, "." as decimal point and "," between
// groups of three digits whatever the locale (1,234.5000000000), read back cut
// (not rounded) to 10 decimals (values from 1e15 on, which have no decimals to
// cut, are read as they stand); a float whose grouped text would pass the 255
// characters the reader takes (from about 1e190 on) is written in the shortest
// text that reads back exactly ("1e+200"); Booleans "1" and "0"; bytes as integers, read
// back cut to their low 8 bits; dates as short-date text in the program's
// current short date format ("00/00/0000" or empty = no date), with the same
// date in ISO form under the companion key "<key>.iso", so a date never swaps
// day and month when the user changes the date format between runs; texts as
// they stand. A missing or unreadable key gives the default (through the same
// conversion as a stored value). Every routine answers false when a write did
// not reach the file, so the caller can tell the user; reading answers true.
// The numbered-list pair stores a list of lines as a section "Count" = n and
// keys "1" .. "n" (the recent files, section "MRU").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/MyStringList.h"
#include "platform/IniFile.h"

namespace zqt {

// A menu item's check mark, as the settings see it.
class CheckableItem {
 public:
  virtual ~CheckableItem() = default;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

bool IniRWInt(IniFile& ini, std::string_view section, std::string_view key, bool reading,
              int32_t defaultValue, int32_t& value);
bool IniRWFloat(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                double defaultValue, double& value);
bool IniRWBool(IniFile& ini, std::string_view section, std::string_view key, bool reading, bool defaultValue,
               bool& value);
bool IniRWByte(IniFile& ini, std::string_view section, std::string_view key, bool reading,
               uint8_t defaultValue, uint8_t& value);
// IniRWByte for a choice whose valid values are lowest..highest (a days-per-year
// basis, a frequency kind): a stored value outside that range reads as the
// default, so no later step ever works with a choice that does not exist.
bool IniRWByteInRange(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                      uint8_t defaultValue, uint8_t& value, uint8_t lowest, uint8_t highest);
// Nothing at all when the item is null; writing stores the item's check mark,
// reading sets it.
bool IniRWChecked(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                  bool defaultValue, CheckableItem* item);
bool IniRWDate(IniFile& ini, std::string_view section, std::string_view key, bool reading,
               double defaultValue, double& value);
// A store error while reading leaves the variable as it was.
bool IniRWString(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                 std::string_view defaultValue, std::string& value);

// The text a float stands as in an INI file (10 decimals, grouped; the
// shortest exact text where that would pass 255 characters).
std::string IniFloatText(double value);
// A float text as the float reader reads it (0 when it is no number).
double IniFloatValue(std::string_view text);
// The short-date text a date stands as, with a four-digit year (day 0 is the
// text of 30 December 1899).
std::string IniDateText(double date);
// The key of the ISO companion of a date key.
std::string IniDateIsoKey(std::string_view key);

// Erases the section, then writes "Count" and the lines under the keys 1 to n.
// Lines are stored whole, however long. A line that an INI value cannot hold
// (IniFile::CanHoldValue) is left out, the others numbered on and counted
// without it, and the answer is false; so it is when the file could not be
// written.
bool IniWriteStrings(const StringList& lines, std::string_view section, const std::string& iniFileName);
// Clears the list, then adds, in the order of the section, the value of every
// line whose key reads as a whole number above 0 (SafeStrToInt64: "$A" is 10),
// with that number as the item's object. "Count" and other keys are skipped.
void IniReadNumbered(StringList& list, std::string_view section, const std::string& iniFileName);

}  // namespace zqt
