// Names and printouts of table rows. gtest lists and reports a parameterised
// case under the name its suite's name generator gives, and prints the row's
// values when the case fails: every table names its rows with TestNames (from
// a name field) or a lambda over CaseName, and every row type has a PrintTo
// that prints its fields with PrintFields.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace zqt::test {

// `text` as a case name: letters and digits kept; a sign ("-" before a digit
// or "$", "+"), "$" and '"' spelled as words, since they often tell rows apart;
// every run of other characters one "_" (none at either end); "empty" for a
// text that leaves nothing.
inline std::string CaseName(std::string_view text) {
  std::string out;
  bool gap = false;
  auto word = [&out, &gap](std::string_view w) {
    if (!out.empty()) out.push_back('_');
    out.append(w);
    gap = true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool afterWord = i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0;
    const bool sign = !afterWord && i + 1 < text.size() &&
                      (std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0 || text[i + 1] == '$');
    if (c < 0x80 && std::isalnum(c) != 0) {
      if (gap && !out.empty()) out.push_back('_');
      out.push_back(static_cast<char>(c));
      gap = false;
    } else if (c == '-' && sign) {
      word("minus");
    } else if (c == '+') {
      word("plus");
    } else if (c == '$') {
      word("dollar");
    } else if (c == '"') {
      word("quote");
    } else {
      gap = true;
    }
  }
  return out.empty() ? std::string("empty") : out;
}

// Several values joined into one case name; texts as CaseName makes them,
// other values as gtest prints them.
template <class First, class... Rest>
std::string CaseName(const First& first, const Rest&... rest) {
  std::string part;
  if constexpr (std::is_array_v<First>) {
    part = CaseName(std::string_view(first));
  } else if constexpr (std::is_pointer_v<First>) {
    part = first == nullptr ? std::string("null") : CaseName(std::string_view(first));
  } else if constexpr (std::is_convertible_v<const First&, std::string_view>) {
    part = CaseName(std::string_view(first));
  } else if constexpr (std::is_same_v<First, bool>) {
    part = first ? "true" : "false";
  } else if constexpr (std::is_enum_v<First>) {
    part = CaseName(static_cast<long long>(first));
  } else if constexpr (std::is_arithmetic_v<First>) {
    std::ostringstream text;
    if constexpr (std::is_integral_v<First>) {
      text << static_cast<long long>(first);  // a byte is a number here, not a character
    } else {
      text << first;
    }
    part = CaseName(std::string_view(text.str()));
  } else {
    part = CaseName(std::string_view(::testing::PrintToString(first)));
  }
  if constexpr (sizeof...(rest) == 0) {
    return part;
  } else {
    return part + "_" + CaseName(rest...);
  }
}

// Name generator for tables whose rows have a `name` field.
struct TestNames {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return CaseName(std::string_view(row.param.name));
  }
};

// One field as PrintFields prints it: as gtest prints it (texts quoted and
// escaped), but enumerations and bytes as their numbers.
template <class T>
std::string FieldText(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, signed char>) {
    return std::to_string(static_cast<int>(value));
  } else {
    return ::testing::PrintToString(value);
  }
}

// Prints `fields` as "{ a, b, ... }".
template <class... Fields>
void PrintFields(std::ostream* os, const Fields&... fields) {
  *os << "{";
  const char* sep = " ";
  ((*os << sep << FieldText(fields), sep = ", "), ...);
  *os << " }";
}

}  // namespace zqt::test
