// The rates log and its fixed value texts.
#include "app/rates/RatesLog.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "calc/ratesdata/RatesDataFile.h"
#include "common/dates/Dates.h"
#include "common/files/FileCopy.h"

namespace zqt {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Reads an unsigned decimal of exactly `width` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  if (pos + width > text.size()) return false;
  for (std::size_t i = pos; i < pos + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + width, out);
  return ec == std::errc() && end == text.data() + pos + width;
}

void AppendPadded(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width)
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

}  // namespace

std::string RatesLogName(std::string_view codes, std::string_view folder) {
  std::string name(folder);
  if (name.empty() || name.back() != '/') name.push_back('/');
  return name + ChangeFileExtension(RatesDataFileName(codes), ".log");
}

std::string RatesLogSection(std::string_view code) { return "dat." + std::string(code); }

std::string LogFloatText(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<double> ParseLogFloat(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string LogDateTimeText(double dateTime) {
  if (!std::isfinite(dateTime)) dateTime = 0;
  const auto ms = static_cast<std::int64_t>(std::llround(dateTime * static_cast<double>(kMsPerDay)));
  std::int64_t day = ms / kMsPerDay;
  std::int64_t inDay = ms % kMsPerDay;
  if (inDay < 0) {
    inDay += kMsPerDay;
    --day;
  }
  int year = 0, month = 0, dayOfMonth = 0;
  SafeDecodeDate(static_cast<double>(day), year, month, dayOfMonth);
  std::string out;
  AppendPadded(out, year, 4);
  out += '-';
  AppendPadded(out, month, 2);
  out += '-';
  AppendPadded(out, dayOfMonth, 2);
  out += ' ';
  AppendPadded(out, inDay / 3'600'000, 2);
  out += ':';
  AppendPadded(out, inDay / 60'000 % 60, 2);
  out += ':';
  AppendPadded(out, inDay / 1000 % 60, 2);
  out += '.';
  AppendPadded(out, inDay % 1000, 3);
  return out;
}

std::optional<double> ParseLogDateTime(std::string_view text) {
  // "yyyy-mm-dd", then optionally " hh:nn:ss" and ".zzz".
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
  if (!ReadDigits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !ReadDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, day))
    return std::nullopt;
  if (text.size() > 10) {
    if (text.size() < 19 || text[10] != ' ' || !ReadDigits(text, 11, 2, hour) || text[13] != ':' ||
        !ReadDigits(text, 14, 2, minute) || text[16] != ':' || !ReadDigits(text, 17, 2, second))
      return std::nullopt;
    if (text.size() > 19 && (text.size() != 23 || text[19] != '.' || !ReadDigits(text, 20, 3, milli)))
      return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  int m = month, y = year;
  if (day > DaysInMonthOf(m, y)) return std::nullopt;
  const double date = SafeEncodeDate(year, month, day);
  if (date == 0 && !(year == 1899 && month == 12 && day == 30)) return std::nullopt;
  const std::int64_t inDay = ((hour * 60LL + minute) * 60 + second) * 1000 + milli;
  const std::int64_t ms = static_cast<std::int64_t>(date) * kMsPerDay + inDay;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

double NowDateTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const double date = SafeEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const double inDay =
      ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 + static_cast<double>(ms);
  return date + inDay / static_cast<double>(kMsPerDay);
}

RatesLog::RatesLog(std::string fileName, std::string section)
    : ini_(std::move(fileName)), section_(std::move(section)) {}

void RatesLog::WriteText(std::string_view key, std::string_view value) {
  ini_.WriteString(section_, key, value);
}
void RatesLog::WriteBool(std::string_view key, bool value) { ini_.WriteBool(section_, key, value); }
void RatesLog::WriteInt(std::string_view key, std::int64_t value) {
  ini_.WriteString(section_, key, std::to_string(value));
}
void RatesLog::WriteFloat(std::string_view key, double value) { WriteText(key, LogFloatText(value)); }
void RatesLog::WriteDateTime(std::string_view key, double dateTime) {
  WriteText(key, LogDateTimeText(dateTime));
}

std::string RatesLog::ReadText(std::string_view key, std::string_view defaultValue) const {
  return ini_.ReadString(section_, key, defaultValue);
}

bool RatesLog::ReadBool(std::string_view key, bool defaultValue) const {
  return ini_.ReadBool(section_, key, defaultValue);
}

std::int64_t RatesLog::ReadInt(std::string_view key, std::int64_t defaultValue) const {
  const std::string text = ReadText(key);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

double RatesLog::ReadFloat(std::string_view key, double defaultValue) const {
  return ParseLogFloat(ReadText(key)).value_or(defaultValue);
}

double RatesLog::ReadDateTime(std::string_view key, double defaultValue) const {
  return ParseLogDateTime(ReadText(key)).value_or(defaultValue);
}

}  // namespace zqt
