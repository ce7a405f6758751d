#include "app/sysfile/MergeFields.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <variant>

#include "common/dates/DateFormat.h"
#include "common/dates/Dates.h"
#include "common/system/Versions.h"
#include "common/table/MemTable.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {

constexpr int kMaxRounds = 4;
constexpr std::string_view kOpenQuote = "\xC2\xAB";   // «
constexpr std::string_view kCloseQuote = "\xC2\xBB";  // »

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

bool HasPercentMarkers(const std::string& text) {
  const std::size_t first = text.find('%');
  return first != std::string::npos && text.find('%', first + 1) != std::string::npos;
}
bool HasGuillemets(const std::string& text) {
  return Contains(text, kOpenQuote) && Contains(text, kCloseQuote);
}
bool HasBrackets(const std::string& text) { return Contains(text, "<") && Contains(text, ">"); }

// Every occurrence, without regard to case, the search resuming after each
// insertion. ReplaceAllNoCase reads '?' as a wildcard: a name holding one is
// matched as it stands.
void ReplaceNoCase(std::string& text, const std::string& find, const std::string& value) {
  if (find.find('?') != std::string::npos)
    StrReplaceAll(text, find, value);
  else
    ReplaceAllNoCase(text, find, value);
}

void ReplaceBothForms(std::string& text, const std::string& name, const std::string& value) {
  ReplaceNoCase(text, "%" + name + "%", value);
  ReplaceNoCase(text, std::string(kOpenQuote) + name + std::string(kCloseQuote), value);
}

const MemField& ProductField(const MergeFieldSources& sources, std::string_view name) {
  if (!sources.prd) throw std::runtime_error("no product table");
  return sources.prd->FieldByName(name);
}

std::string FormatDate(std::string_view format, double date) {
  const std::string text = FormatDateText(format, date, "/");
  if (text.empty()) throw std::runtime_error("date cannot be formatted");
  return text;
}

double InstallDate(const MergeFieldSources& sources) {
  const MemField& field = ProductField(sources, "InstallDate");
  if (field.IsNull()) throw std::runtime_error("no install date");
  return field.AsDateTime();
}

// The product row's fields in their order; each value is formed when its
// turn comes, and one that cannot be formed ends the step.
void ReplaceProductFields(std::string& text, const MergeFieldSources& sources) {
  const auto packed = [&sources]() -> std::int32_t {
    const std::int64_t value = SafeStrToInt64(Trim(ProductField(sources, "ExeVer4").AsString()));
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
  };
  const auto text_of = [&sources](std::string_view name) { return ProductField(sources, name).AsString(); };
  const std::vector<std::pair<std::string, std::function<std::string()>>> fields = {
      {"ExeVerMaj", [&] { return std::to_string(SplitVersion(packed()).major); }},
      {"ExeVerMin", [&] { return std::to_string(SplitVersion(packed()).minor); }},
      {"ExeVerRev", [&] { return std::to_string(SplitVersion(packed()).release); }},
      {"ExeVerBld", [&] { return std::to_string(SplitVersion(packed()).build); }},
      {"ExeVer0", [&] { return text_of("ExeVer0"); }},
      {"ExeVer4", [&] { return std::to_string(packed()); }},
      {"ExeVer6", [&] { return text_of("ExeVer6"); }},
      {"CurrYYYY", [] { return FormatDate("yyyy", Today()); }},
      {"CurrYY", [] { return FormatDate("yy", Today()); }},
      {"CurrMMMM", [] { return FormatDate("mmmm", Today()); }},
      {"CurrMM", [] { return FormatDate("mm", Today()); }},
      {"InstallBuildDev", [&] { return text_of("InstallBuildDev"); }},
      {"InstallBuild", [&] { return text_of("InstallBuild"); }},
      {"InstallDate", [&] { return FormatDate("d-mmm-yyyy", InstallDate(sources)); }},
      {"InstallDateNum", [&] { return FloatToStrCut(8, InstallDate(sources)); }},
      {"InstallDateYYYY", [&] { return FormatDate("yyyy", InstallDate(sources)); }},
      {"InstallDateMM", [&] { return FormatDate("mm", InstallDate(sources)); }},
      {"InstallDateDD", [&] { return FormatDate("dd", InstallDate(sources)); }},
  };
  try {
    for (const auto& [name, value] : fields) ReplaceBothForms(text, name, value());
  } catch (const std::exception&) {
    // The fields not reached stay in the text.
  }
}

// "%<prefix><Field>%" and "«<prefix><Field>»" of every field of the table's current row.
void ReplaceRowFields(std::string& text, const MemTable* table, const std::string& prefix) {
  if (!table || !table->Active()) return;
  for (int i = 1; i < table->FieldCount(); ++i) {
    const MemField& field = table->Field(i);
    if (IsBlobKind(field.Kind())) continue;
    std::string value;
    try {
      value = field.AsString();
    } catch (const std::exception&) {
      continue;
    }
    ReplaceBothForms(text, prefix + field.FieldName(), value);
  }
}

void ReplaceUserTokens(std::string& text, const MemTable* tok) {
  if (!tok || !tok->Active()) return;
  const int tokenField = tok->FieldIndex("Token");
  const int valueField = tok->FieldIndex("Value");
  if (tokenField < 0 || valueField < 0) return;
  for (std::size_t row = 0; row < tok->StoredRowCount(); ++row) {
    const auto* token = std::get_if<std::string>(&tok->StoredValue(row, tokenField));
    if (!token || token->empty()) continue;
    const auto* value = std::get_if<std::string>(&tok->StoredValue(row, valueField));
    ReplaceBothForms(text, *token, value ? *value : std::string());
  }
}

}  // namespace

const std::vector<std::string>& ProductMergeFieldNames() {
  static const std::vector<std::string> names = {
      "ExeVerMaj",    "ExeVerMin",   "ExeVerRev",      "ExeVerBld",       "ExeVer0",       "ExeVer4",
      "ExeVer6",      "CurrYYYY",    "CurrYY",         "CurrMMMM",        "CurrMM",        "InstallBuildDev",
      "InstallBuild", "InstallDate", "InstallDateNum", "InstallDateYYYY", "InstallDateMM", "InstallDateDD"};
  return names;
}

std::string ExpandSysTokens(const std::string& input, const MergeFieldSources& sources) {
  if (input.empty() || !sources.hasFileRecord) return input;
  std::string text = input;
  for (int round = 0; round < kMaxRounds; ++round) {
    const bool percent = HasPercentMarkers(text);
    const bool guillemets = HasGuillemets(text);
    const bool brackets = HasBrackets(text);
    if (!percent && !guillemets && !brackets) break;
    if (percent || guillemets) ReplaceProductFields(text, sources);
    if (!HasPercentMarkers(text) && !HasGuillemets(text) && !HasBrackets(text)) break;
    if (!sources.productFieldsBusy && Contains(AnsiLowerCase(text), "%prd"))
      ReplaceRowFields(text, sources.prd, "Prd");
    if (Contains(AnsiLowerCase(text), "%pkg")) ReplaceRowFields(text, sources.pkg, "Pkg");
    if (percent) ReplaceUserTokens(text, sources.tok);
    if (brackets) {
      try {
        for (const auto& [token, folder] : sources.folderTokens)
          if (!folder.empty()) ReplaceNoCase(text, token, folder);
        if (HasBrackets(text) && sources.expandFolder) text = sources.expandFolder(text);
      } catch (const std::exception&) {
      }
    }
  }
  return text;
}

}  // namespace zqt
