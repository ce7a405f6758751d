// The rates log `K7Q<codes>.log`: an INI file with one section, "dat." and the
// package code, in which the rates update records every step it takes (where
// the copies are, which copy was best, what was fetched, copied and exported).
// Its `ver` key decides whether the next update exports again, and the main
// window reads the best build and stamp of package "AU" from it for its
// rates-version text. Machine texts are fixed and independent of the user's
// locale, so a value read back equals the one written: floats in the shortest
// text that reads back exactly ("45000.5"), date-times as
// "yyyy-mm-dd hh:nn:ss.zzz", Booleans as 1 or 0. Each key reaches the file the
// moment it is set; a log that cannot be written loses the key and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace zqt {

// The log folder, one '/', and the rates-data file name of the codes with the
// extension ".log": ("AU", "/data") gives "/data/K7QAU.log".
std::string RatesLogName(std::string_view codes, std::string_view folder);
// "dat." followed by the code.
std::string RatesLogSection(std::string_view code);

// The fixed texts of the log's values, and their readers (none when the text
// is not one).
std::string LogFloatText(double value);
std::optional<double> ParseLogFloat(std::string_view text);
std::string LogDateTimeText(double dateTime);
std::optional<double> ParseLogDateTime(std::string_view text);

// The local date and time now, as a day number from 1899-12-30 with the time
// of day as its fraction.
double NowDateTime();

class RatesLog {
 public:
  RatesLog(std::string fileName, std::string section);

  const std::string& FileName() const { return ini_.fileName(); }
  const std::string& Section() const { return section_; }

  void WriteText(std::string_view key, std::string_view value);
  void WriteBool(std::string_view key, bool value);
  void WriteInt(std::string_view key, std::int64_t value);
  void WriteFloat(std::string_view key, double value);
  void WriteDateTime(std::string_view key, double dateTime);

  // The default when the key is missing or its text is not such a value.
  std::string ReadText(std::string_view key, std::string_view defaultValue = {}) const;
  bool ReadBool(std::string_view key, bool defaultValue) const;
  std::int64_t ReadInt(std::string_view key, std::int64_t defaultValue) const;
  double ReadFloat(std::string_view key, double defaultValue) const;
  double ReadDateTime(std::string_view key, double defaultValue) const;

 private:
  IniFile ini_;
  std::string section_;
};

}  // namespace zqt
