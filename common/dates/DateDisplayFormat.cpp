#include "common/dates/DateDisplayFormat.h"

#include "common/text/Strings.h"

namespace zqt {
namespace {

const std::string kDefaultDateDisplayFormat = "dd/mm/yyyy";
std::string g_dateDisplayFormat = kDefaultDateDisplayFormat;

}  // namespace

const std::string& DateDisplayFormat() { return g_dateDisplayFormat; }

void SetDateDisplayFormat(const std::string& format) { g_dateDisplayFormat = CutChars(format, 20); }

std::string CenturyDateFormat(const std::string& shortDateFormat) {
  std::string out;
  out.reserve(shortDateFormat.size() + 2);
  bool yearWritten = false;
  for (std::size_t i = 0; i < shortDateFormat.size();) {
    const char c = shortDateFormat[i];
    if (c == 'y' || c == 'Y') {
      while (i < shortDateFormat.size() && (shortDateFormat[i] == 'y' || shortDateFormat[i] == 'Y')) ++i;
      if (!yearWritten) out += "yyyy";
      yearWritten = true;
      continue;
    }
    // Quoted literal parts are copied as they stand.
    if (c == '"' || c == '\'') {
      const std::size_t close = shortDateFormat.find(c, i + 1);
      const std::size_t end = close == std::string::npos ? shortDateFormat.size() : close + 1;
      out.append(shortDateFormat, i, end - i);
      i = end;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

void ResetDateDisplayFormat() { g_dateDisplayFormat = kDefaultDateDisplayFormat; }

}  // namespace zqt
