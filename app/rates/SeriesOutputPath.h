// Where the rates export writes the interest-rate file of one rate series: a
// folder tree by jurisdiction under a base folder, base/[Country/]Province/
// then the file Prefix + fname + "." + extension. Every part but the base
// comes from the rates data, so each one passes the safe join: a part that
// holds a separator, is "." or "..", or would make the name empty, refuses the
// whole path, and the series is not written anywhere. An empty Country or
// Province leaves its level out (the doubled separator is reduced).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zqt {

// The output-path parts of a series (the "Dat" row's texts).
struct SeriesPathParts {
  std::string Country;
  std::string Province;
  std::string Prefix;
  std::string fname;
};

// The path, or none when a part is refused; `why` then says which part and
// why (it names the part's text). `baseFolder` must not be empty; trailing and
// doubled '/' in it are reduced. With `countryLevel` the Country folder comes
// first. An empty extension leaves the name ending in ".".
std::optional<std::string> SeriesOutputPath(std::string_view baseFolder, bool countryLevel,
                                            const SeriesPathParts& parts, std::string_view extension,
                                            std::string* why = nullptr);

// The path with every run of '/' reduced to one.
std::string ReduceDoubledSeparators(std::string_view path);

}  // namespace zqt
