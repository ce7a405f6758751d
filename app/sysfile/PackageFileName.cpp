#include "app/sysfile/PackageFileName.h"

#include "common/text/Strings.h"

namespace zqt {

std::string PackageFileName(std::string_view master, std::string_view code, std::int64_t buildNumber,
                            bool withBuild, bool withExtension) {
  std::string name = std::string(master) + std::string(code);
  if (withBuild) {
    std::string digits = std::to_string(buildNumber);
    while (Utf8Length(name) + Utf8Length(digits) < 10) digits.insert(0, "0");
    name += digits;
  }
  if (withExtension) name = AnsiLowerCase(name + ".QVN");
  return name;
}

}  // namespace zqt
