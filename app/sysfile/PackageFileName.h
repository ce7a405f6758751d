// Package file names: a data package of a product is named by the product's
// code and the package's code ("ZQTAU"), and its built file adds the build
// number, zero-filled so that the name has ten characters, and the extension
// ("zqtau00012.qvn").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zqt {

// master + code; with the build, the build number in decimal with leading
// zeros while the name is shorter than 10 characters; with the extension, the
// whole name in lower case followed by ".qvn".
std::string PackageFileName(std::string_view master, std::string_view code, std::int64_t buildNumber,
                            bool withBuild, bool withExtension);

}  // namespace zqt
