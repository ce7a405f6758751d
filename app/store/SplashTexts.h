// The texts of the splash and About windows that are not system data: the
// status line's form, the notice, the hints of the two web spots, the
// agreement viewer's title and commands, and the agreement text itself, put
// together from the product's snippets with its placeholders filled in.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

class TdmSysEd;

namespace splash_text {
inline constexpr const char* kNotice =
    "This program is licensed to you under the terms of its licence agreement. "
    "Click here to read the agreement.";
inline constexpr const char* kWebSiteHint = "Visit the maker's web site";
inline constexpr const char* kHomeHint = "Visit the product's home page";
inline constexpr const char* kViewerTitle = "Licence Agreement";
// The viewer's two commands that show the whole text in black while they run.
inline constexpr const char* kPrintCommand = "btPrint";
inline constexpr const char* kCopyCommand = "miCopyAll";
// Placeholders of the agreement text, replaced wherever they occur.
inline constexpr const char* kExeDateToken = "%EXEDATE%";
inline constexpr const char* kFormalNameToken = "%FORMALNAME%";
inline constexpr const char* kLongFormalNameToken = "%LONGFORMALNAME%";
inline constexpr const char* kMakerToken = "%MAKER%";
inline constexpr const char* kMakerName = "Brenmor";
}  // namespace splash_text

// The status line for a progress text: the text followed by "...", or empty.
std::string SplashStatusText(std::string_view text);

// Each "&" followed by a character other than "&" gets a second "&" after it,
// so a caption shows its ampersands; "A&&B" becomes "A&&&B" and a final "&"
// stays single.
std::string DoubleAmpersands(std::string_view text);

// The agreement: the memo of the snippet that the current product row's
// ilfNormal numbers, with "%PURPOSE%" replaced by the memo of the snippet that
// ilfPurpose numbers and "%Privacy%" by that of the snippet named "Privacy",
// where those exist. Empty without a product row or snippet.
std::string AgreementSource(TdmSysEd& store);

struct AgreementValues {
  std::string exeDate;  // the program file's date, in the program's date format
  std::string formalName;
  std::string longFormalName;
};
// The agreement's placeholders replaced by the values (and the maker's name).
std::string FillAgreementPlaceholders(std::string text, const AgreementValues& values);

}  // namespace zqt
