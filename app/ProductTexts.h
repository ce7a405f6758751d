// The product texts: the names under which this program shows itself (the
// short name in captions and settings, the full product name) and its version
// text. They are data, kept here in one place so that the program's start-up
// can supply them from elsewhere without touching the windows that read them.
#pragma once

#include <string>

#include "platform/Version.h"

namespace zqt {

struct TProductTexts {
  std::string ShortName;    // captions, settings section, report footers
  std::string ProductName;  // the full name
  std::string VersionText;  // "V" and the version, at most 16 characters
};

// The program's product texts.
inline const TProductTexts& ProductTexts() {
  static const TProductTexts texts{"Zopal", "Zopal Interest Calculator", std::string("V") + ZQT_VERSION_TEXT};
  return texts;
}

}  // namespace zqt
