#include "app/sysfile/LinkBuilder.h"

#include <exception>
#include <variant>

#include "common/system/KeyFile.h"
#include "common/table/DataSetPos.h"
#include "common/table/MemTable.h"
#include "common/text/Digests.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {

// The field's value in the view row as an integer; 0 when it is none.
std::int64_t IntAt(const MemTable& table, int row, int field) {
  const MemValue& value = table.ValueAt(row, field);
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
  if (const auto* s = std::get_if<std::string>(&value)) return SafeStrToInt64(Trim(*s));
  return 0;
}

std::string TextAt(const MemTable& table, int row, int field) {
  const MemValue& value = table.ValueAt(row, field);
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return table.Field(field).DisplayTextOf(value);
}

// The first view row whose field holds the number; -1 when none.
int RowWith(const MemTable& table, int field, std::int64_t number) {
  if (!table.Active()) return -1;
  const int count = table.RecordCount();
  for (int row = 0; row < count; ++row)
    if (IntAt(table, row, field) == number) return row;
  return -1;
}

std::string InternalLink(const MemTable& clk, const MemTable& lnk, std::int64_t number) {
  const int idField = clk.FieldIndex("id");
  const int linkField = clk.FieldIndex("iLink");
  const int urlField = clk.FieldIndex("Url");
  if (idField < 0 || linkField < 0 || urlField < 0) return std::string();
  const int row = RowWith(clk, idField, number);
  if (row < 0) return std::string();
  const std::int64_t link = IntAt(clk, row, linkField);
  if (link < 1) return TextAt(clk, row, urlField);
  const int keyField = lnk.FieldIndex("Ukey");
  const int addressField = lnk.FieldIndex("Link");
  if (keyField < 0 || addressField < 0) return std::string();
  const int lnkRow = RowWith(lnk, keyField, link);
  return lnkRow < 0 ? std::string() : TextAt(lnk, lnkRow, addressField);
}

// Restores a flag of a table however the walk ends.
class ReadOnlyLifted {
 public:
  explicit ReadOnlyLifted(MemTable& table) : table_(table), was_(table.ReadOnly()) {
    table.SetReadOnly(false);
  }
  ~ReadOnlyLifted() { table_.SetReadOnly(was_); }
  ReadOnlyLifted(const ReadOnlyLifted&) = delete;
  ReadOnlyLifted& operator=(const ReadOnlyLifted&) = delete;

 private:
  MemTable& table_;
  bool was_;
};

class PositionKept {
 public:
  explicit PositionKept(MemTable& table) : table_(table) { PushDataSetPos(&table); }
  ~PositionKept() { RestoreDataSetPos(&table_); }
  PositionKept(const PositionKept&) = delete;
  PositionKept& operator=(const PositionKept&) = delete;

 private:
  MemTable& table_;
};

class ControlsDisabled {
 public:
  explicit ControlsDisabled(MemTable& table) : table_(table) { table.DisableControls(); }
  ~ControlsDisabled() { table_.EnableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  MemTable& table_;
};

void SetText(MemTable& table, std::string_view field, const std::string& text) {
  if (MemField* f = table.FindField(field)) f->SetAsString(text);
}

std::int64_t CurrentInt(const MemTable& table, std::string_view field) {
  const MemField* f = table.FindField(field);
  return f ? f->AsInteger() : 0;
}

}  // namespace

ClickLinkSettings ClickLinkSettingsFrom(const KeyFile& keys) {
  ClickLinkSettings settings;
  settings.secret = CutChars(keys.Value(keys::kLinkSecret), kShortTextMax);
  settings.addressTemplate = keys.Value(kClickLinkTemplateKey);
  if (settings.secret.empty())
    settings.notConfigured = keys.NotConfiguredMessage("Signed web links", keys::kLinkSecret);
  else if (settings.addressTemplate.empty())
    settings.notConfigured = keys.NotConfiguredMessage("Signed web links", kClickLinkTemplateKey);
  return settings;
}

std::string ClickLinkSignature(std::int64_t number, const std::string& secret) {
  return Md5HexUpper(std::to_string(number) + secret);
}

std::string ExternalClickLink(std::int64_t number, const ClickLinkSettings& settings) {
  if (number <= 0 || !settings.Configured()) return std::string();
  std::string address = settings.addressTemplate;
  StrReplaceAll(address, kClickLinkIdPlaceholder, std::to_string(number));
  StrReplaceAll(address, kClickLinkSignaturePlaceholder, ClickLinkSignature(number, settings.secret));
  return address;
}

std::string ClickLink(const MemTable& clk, const MemTable& lnk, std::int64_t number, bool internal,
                      const ClickLinkSettings& settings) {
  if (clk.FieldCount() <= 5) return std::string();  // RecId and four fields: not the click-link table
  return internal ? InternalLink(clk, lnk, number) : ExternalClickLink(number, settings);
}

void RefreshClickLinks(MemTable& clk, const MemTable& lnk, const ClickLinkSettings& settings, bool allRows) {
  if (!clk.Active()) return;
  ReadOnlyLifted writable(clk);
  PositionKept position(clk);
  if (allRows) clk.First();
  while (!clk.IsEmpty() && !clk.Eof()) {
    clk.Edit();
    const std::int64_t id = CurrentInt(clk, "id");
    if (id < 1) {
      SetText(clk, "ExtClickLink", std::string());
      SetText(clk, "IntClickLink", clk.FieldByName("Url").AsString());
    } else {
      SetText(clk, "ExtClickLink", ClickLink(clk, lnk, id, false, settings));
      SetText(clk, "IntClickLink", ClickLink(clk, lnk, id, true, settings));
    }
    clk.Post();
    if (!allRows) break;
    clk.Next();
  }
}

void RefreshProductDownloadLinks(MemTable& prd, const MemTable& clk, const MemTable& lnk,
                                 const ClickLinkSettings& settings, bool allRows) {
  if (!prd.Active()) return;
  ControlsDisabled quiet(prd);
  PositionKept position(prd);
  if (allRows) prd.First();
  while (!prd.IsEmpty() && !prd.Eof()) {
    try {
      prd.Edit();
      const std::int64_t link = CurrentInt(prd, "iUrlDownloadLnk");
      const std::int64_t linkIS = CurrentInt(prd, "iUrlDownloadLnkIS");
      SetText(prd, "UrlDownloadClk", link >= 1 ? ClickLink(clk, lnk, link, false, settings) : std::string());
      SetText(prd, "UrlDownloadClkIS",
              linkIS >= 1 ? ClickLink(clk, lnk, linkIS, false, settings) : std::string());
      prd.Post();
    } catch (const std::exception&) {
      try {
        prd.Cancel();
      } catch (const std::exception&) {
      }
    }
    if (!allRows) break;
    prd.Next();
  }
}

}  // namespace zqt
