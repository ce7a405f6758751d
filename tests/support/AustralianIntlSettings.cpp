#include "support/AustralianIntlSettings.h"

namespace zqt::test {

TIntlSource AustralianIntlSource() {
  return TIntlSource{
      {"sCurrency", "$"}, {"sDecimal", "."},    {"sThousand", ","},           {"sList", ","},
      {"iNegCurr", "1"},  {"iCurrDigits", "2"}, {"iCurrency", "0"},           {"iDigits", "2"},
      {"sDate", "/"},     {"iCountry", "61"},   {"sShortDate", "dd/mm/yyyy"},
  };
}

void InstallAustralianIntlSettings() {
  SetIntlSourceProvider([] { return AustralianIntlSource(); });
  StartIntlSettings();
}

}  // namespace zqt::test
