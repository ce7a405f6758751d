#include "app/globals/ProductRecord.h"

#include "app/globals/AppIF.h"
#include "common/text/Strings.h"

namespace zqt {

ProductRecord BuiltInProductRecord() {
  ProductRecord record;
  record.EditionSuffix = "";
  record.ShortName = "Zopal";
  record.ProductName = "Zopal Interest Calculator";
  record.HelpBase = "zopal";
  record.ProfessionalName = "Zopal Professional";
  record.ContactAddress = "support@brenmor.example.com";
  return record;
}

ProductRecord& Product() {
  static ProductRecord record = BuiltInProductRecord();
  return record;
}

TAppIF& AppIF() {
  static TAppIF record;
  return record;
}

std::string MakeVersionText(const std::string& versionCode7, const std::string& editionSuffix) {
  return CutChars("V" + versionCode7 + editionSuffix, 16);
}

}  // namespace zqt
