// The product texts: the names under which this program shows itself (the
// short name in captions and settings, the full product name) and its version
// text. They are read from the product record (app/globals/ProductRecord.h),
// so the windows that read them need not know the record.
#pragma once

#include <string>

#include "app/globals/ProductRecord.h"
#include "platform/Version.h"

namespace zqt {

struct TProductTexts {
  std::string ShortName;    // captions, settings section, report footers
  std::string ProductName;  // the full name
  std::string VersionText;  // "V" and the version, at most 16 characters
};

// The program's product texts, from the product record; until the globals
// fill in the version, the build's version stands in.
inline TProductTexts ProductTexts() {
  const ProductRecord& product = Product();
  return TProductTexts{product.ShortName, product.ProductName,
                       product.VersionText.empty() ? MakeVersionText(ZQT_VERSION_TEXT, product.EditionSuffix)
                                                   : product.VersionText};
}

}  // namespace zqt
