#include "app/store/SplashTexts.h"

#include <exception>

#include "app/store/SysEdRun.h"

namespace zqt {

std::string SplashStatusText(std::string_view text) {
  if (text.empty()) return {};
  return std::string(text) + "...";
}

std::string DoubleAmpersands(std::string_view text) {
  std::string result(text);
  std::size_t i = 0;
  while (i + 1 < result.size()) {
    if (result[i] == '&' && result[i + 1] != '&') {
      result.insert(i + 1, 1, '&');
      i += 2;
    } else {
      ++i;
    }
  }
  return result;
}

std::string AgreementSource(TdmSysEd& store) {
  const MemTable& prd = store.Table(SystemTableId::Prd);
  if (!prd.Active() || prd.IsEmpty()) return {};
  const auto number = [&prd](std::string_view field) -> std::int32_t {
    const MemField* f = prd.FindField(field);
    if (f == nullptr || f->IsNull()) return 0;
    try {
      return static_cast<std::int32_t>(f->AsInteger());
    } catch (const std::exception&) {
      return 0;
    }
  };
  const std::int32_t normal = number("ilfNormal");
  const std::int32_t purpose = number("ilfPurpose");
  std::string value;
  std::string text;
  if (!store.KeyValue(normal, value, text)) return {};
  std::string memo;
  if (store.KeyValue(purpose, value, memo)) TdmSysEd::ReplaceAllCount(text, "%PURPOSE%", memo, false);
  if (store.KeyValue(std::string_view("Privacy"), value, memo))
    TdmSysEd::ReplaceAllCount(text, "%Privacy%", memo, false);
  return text;
}

std::string FillAgreementPlaceholders(std::string text, const AgreementValues& values) {
  TdmSysEd::ReplaceAllCount(text, splash_text::kExeDateToken, values.exeDate, false);
  TdmSysEd::ReplaceAllCount(text, splash_text::kFormalNameToken, values.formalName, false);
  TdmSysEd::ReplaceAllCount(text, splash_text::kLongFormalNameToken, values.longFormalName, false);
  TdmSysEd::ReplaceAllCount(text, splash_text::kMakerToken, splash_text::kMakerName, false);
  return text;
}

}  // namespace zqt
