// The system file's header, records, body sections and packed container.
#include "app/sysfile/SystemFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "common/packed/SectionStream.h"
#include "common/streams/LittleEndian.h"
#include "common/system/KeyFile.h"
#include "common/system/Versions.h"
#include "common/table/FieldValue.h"
#include "common/table/MemTableStream.h"
#include "common/text/Csv.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"

namespace zqt {
namespace {

// Offsets of the header and the two records.
constexpr std::size_t kOffSystemName = 0;
constexpr int kSystemNameWidth = 40;
constexpr std::size_t kOffVersion = 44;
constexpr std::size_t kOffWritten = 48;
constexpr std::size_t kOffBuild = 56;
constexpr std::size_t kOffUpdateInfo = 1024;
constexpr std::size_t kOffHGuid = 1;
constexpr std::size_t kOffHBuild = 1052;
constexpr std::size_t kOffHWebFolder = 1379;
constexpr std::size_t kOffHUpdateIni = 1637;
constexpr std::size_t kOffPathLuf = 512;
constexpr std::size_t kOffPathRuf = 768;
constexpr int kShortWidth = 255;

constexpr std::int32_t kHeaderSection = 0;
constexpr std::int32_t kBodySection = 1;
constexpr std::int32_t kExtraSection = 2;

// A short string whose unused bytes are zero, as the writer leaves them.
void PutShort(std::uint8_t* p, int width, std::string_view utf8) {
  std::memset(p, 0, static_cast<std::size_t>(width) + 1);
  PutShortString(p, width, utf8);
}

// Items of a list text (',' or ';'), trimmed and upper-cased, empty ones dropped.
std::vector<std::string> ListItems(std::string_view text) {
  std::vector<std::string> out;
  for (const std::string& item : SplitCsv(text)) {
    std::string norm = NormKey(item);
    if (!norm.empty()) out.push_back(std::move(norm));
  }
  return out;
}

bool ListHas(const std::vector<std::string>& items, std::string_view item) {
  const std::string norm = NormKey(item);
  return std::find(items.begin(), items.end(), norm) != items.end();
}

std::string TextOf(const MemTable& table, std::size_t row, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) return {};
  const MemValue& v = table.StoredValue(row, index);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  return {};
}

std::int64_t IntOf(const MemTable& table, std::size_t row, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) return 0;
  const MemValue& v = table.StoredValue(row, index);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) return SafeStrToInt64(Trim(*s));
  return 0;
}

bool BoolOf(const MemTable& table, std::size_t row, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) return false;
  const MemValue& v = table.StoredValue(row, index);
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  return false;
}

// A copy of the table's fields and of the stored rows that `keep` accepts.
void CopyRows(const MemTable& source, MemTable& target, const std::function<bool(std::size_t)>& keep) {
  target.Close();
  target.ClearFields();
  for (const MemFieldDef& def : source.FieldDefs()) target.AddField(def);
  target.Open();
  target.BeginLoad();
  for (std::size_t row = 0; row < source.StoredRowCount(); ++row) {
    if (!keep(row)) continue;
    std::vector<MemValue> values(static_cast<std::size_t>(source.FieldCount()));
    for (int f = 1; f < source.FieldCount(); ++f)
      values[static_cast<std::size_t>(f)] = source.StoredValue(row, f);
    target.AppendRow(std::move(values));
  }
  target.EndLoad();
}

std::string TableBytes(const MemTable& table) {
  MemoryStream payload;
  SaveMemTableToStream(table, payload);
  return payload.Data();
}

void PutSection(Stream& stream, std::int32_t id, std::string_view payload) {
  WriteSectionHeader(stream, id, static_cast<std::int32_t>(payload.size()));
  if (!payload.empty()) stream.Write(payload);
}

// One product's copy of the filtered tables (the package-key list collected on the way).
class ProductFilter {
 public:
  ProductFilter(const SystemFileBody& body, const SystemWriteOptions& options)
      : appCodes_(ListItems(options.appCodes)) {
    productKeys_ = ListItems(options.productKeys);
    const MemTable& prd = body.tables.Table(SystemTableId::Prd);
    if (productKeys_.empty()) {
      for (std::size_t row = 0; row < prd.StoredRowCount(); ++row)
        if (ListHas(appCodes_, TextOf(prd, row, "AppCode")))
          productKeys_.push_back(std::to_string(IntOf(prd, row, "UKey")));
    }
    const MemTable& pkg = body.tables.Table(SystemTableId::Pkg);
    packageKeys_ = ";";
    for (std::size_t row = 0; row < pkg.StoredRowCount(); ++row)
      if (HasProductKey(IntOf(pkg, row, "iMaster")))
        packageKeys_ += std::to_string(IntOf(pkg, row, "Ukey")) + ";";
  }

  // Whether the table is filtered at all, and whether a row is kept.
  static bool Filters(SystemTableId id) {
    switch (id) {
      case SystemTableId::Prd:
      case SystemTableId::Pkg:
      case SystemTableId::Csp:
      case SystemTableId::Kev:
      case SystemTableId::Bmp:
      case SystemTableId::Bat:
      case SystemTableId::Tip:
      case SystemTableId::Inr:
      case SystemTableId::Ini:
      case SystemTableId::Fil:
      case SystemTableId::Bld:
        return true;
      default:
        return false;
    }
  }

  bool Keep(SystemTableId id, const MemTable& t, std::size_t row) const {
    switch (id) {
      case SystemTableId::Prd:
        return ListHas(appCodes_, TextOf(t, row, "AppCode"));
      case SystemTableId::Pkg:
      case SystemTableId::Csp:
        return HasProductKey(IntOf(t, row, "iMaster"));
      case SystemTableId::Kev: {
        const std::vector<std::string> codes = ListItems(TextOf(t, row, "AppCodes"));
        if (codes.empty()) return true;
        for (const std::string& code : appCodes_)
          if (ListHas(codes, code)) return true;
        return false;
      }
      case SystemTableId::Bmp: {
        const std::vector<std::string> codes = ListItems(TextOf(t, row, "AppCodes"));
        if (codes.empty()) return true;
        for (const std::string& code : codes)
          if (ListHas(appCodes_, code)) return true;
        return false;
      }
      case SystemTableId::Bat:
      case SystemTableId::Tip:
      case SystemTableId::Inr:
        return HasProductKey(IntOf(t, row, "iPrdUkey"));
      case SystemTableId::Ini:
      case SystemTableId::Fil:
      case SystemTableId::Bld:
        return packageKeys_.find(";" + Trim(TextOf(t, row, "Master")) + ";") != std::string::npos;
      default:
        return true;
    }
  }

 private:
  bool HasProductKey(std::int64_t key) const { return ListHas(productKeys_, std::to_string(key)); }

  std::vector<std::string> appCodes_;
  std::vector<std::string> productKeys_;
  std::string packageKeys_;
};

// Loads a table section. Dat takes the stream's rows field by field, with
// conversion; Prl (no fields of its own) takes the stream's fields. False when
// the stream is damaged (the table keeps what was loaded).
bool LoadTable(SystemTableId id, MemTable& table, const std::string& payload) {
  MemoryStream stream(payload);
  try {
    if (id == SystemTableId::Dat) {
      MemTable fresh("Dat");
      CreateFieldsFromStream(fresh, stream);
      fresh.Open();
      LoadMemTableFromStream(fresh, stream);
      std::vector<int> targetOf(static_cast<std::size_t>(fresh.FieldCount()), -1);
      for (int f = 1; f < fresh.FieldCount(); ++f) {
        const int target = table.FieldIndex(fresh.Field(f).FieldName());
        if (target > 0 && !table.Field(target).IsCalculated()) targetOf[static_cast<std::size_t>(f)] = target;
      }
      table.BeginLoad();
      for (std::size_t row = 0; row < fresh.StoredRowCount(); ++row) {
        std::vector<MemValue> values(static_cast<std::size_t>(table.FieldCount()));
        for (int f = 1; f < fresh.FieldCount(); ++f) {
          const int target = targetOf[static_cast<std::size_t>(f)];
          if (target < 0) continue;
          const MemField& field = table.Field(target);
          MemValue converted;
          if (fieldvalue::CoerceValue(field.Kind(), field.Size(), field.FieldName(),
                                      fresh.StoredValue(row, f), converted)
                  .empty())
            values[static_cast<std::size_t>(target)] = std::move(converted);
        }
        table.AppendRow(std::move(values));
      }
      table.EndLoad();
      return true;
    }
    if (table.FieldCount() <= 1) CreateFieldsFromStream(table, stream);
    LoadMemTableFromStream(table, stream);
    return true;
  } catch (const MemTableError&) {
    if (!table.Active()) table.Open();
    return false;
  }
}

bool SectionWanted(std::int32_t id, std::uint16_t options) {
  switch (id) {
    case 13:
      return (options & (kSysLoadNotices | kSysLoadCpi)) != 0;
    case 24:
      return (options & kSysLoadFil) != 0;
    case 26:
    case 27:
      return (options & kSysLoadNotices) != 0;
    default:
      return true;
  }
}

// The table a section loads (Bld for the spare section too).
std::optional<SystemTableId> TableOfSection(std::int32_t id) {
  if (id == kSysSpareSection) return SystemTableId::Bld;
  for (SystemTableId table : AllSystemTables())
    if (SystemTableSection(table) == id) return table;
  return std::nullopt;
}

bool IsAbsolute(const std::filesystem::path& file) { return !file.empty() && file.is_absolute(); }

bool IsRegularFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::optional<PackKey> SystemFileKey(const KeyFile& keys, std::string* missing) {
  PackKey key;
  key.passphrase = keys.Value(keys::kSystemPassphrase);
  const std::optional<std::uint32_t> check = keys.CipherCheck();
  if (key.passphrase.empty() || !check) {
    if (missing != nullptr)
      *missing = std::string(key.passphrase.empty() ? keys::kSystemPassphrase : keys::kCipherCheck);
    return std::nullopt;
  }
  key.check = *check;
  return key;
}

std::string SystemSectionLabel(std::int32_t id) {
  switch (id) {
    case kSysHSection:
      return "H";
    case kSysPathSection:
      return "Path";
    case kSysSpareSection:
      return "Spare";
    case 28:
    case 29:
      return "-";
    default:
      break;
  }
  if (const auto table = TableOfSection(id)) return std::string(SystemTableName(*table));
  return std::to_string(id);
}

std::string NormKey(std::string_view text) { return AnsiUpperCase(Trim(text)); }
std::string NormAppCode(std::string_view text) { return NormKey(text); }

std::array<std::uint8_t, kSysFileHeaderSize> EncodeSysFileHeader(const SysFileHeader& header) {
  std::array<std::uint8_t, kSysFileHeaderSize> b{};
  PutShort(b.data() + kOffSystemName, kSystemNameWidth, header.systemName);
  PutLE<std::int32_t>(b.data() + kOffVersion, header.version);
  PutDoubleLE(b.data() + kOffWritten, header.written);
  PutLE<std::int32_t>(b.data() + kOffBuild, header.build);
  std::string info = Utf8ToCp1252(header.updateInfo);
  if (const auto zero = info.find('\0'); zero != std::string::npos) info.resize(zero);
  if (info.size() > kSysUpdateInfoMax) info.resize(kSysUpdateInfoMax);
  std::memcpy(b.data() + kOffUpdateInfo, info.data(), info.size());
  return b;
}

SysFileHeader DecodeSysFileHeader(const std::uint8_t* bytes, std::size_t size) {
  std::array<std::uint8_t, kSysFileHeaderSize> b{};
  if (bytes != nullptr) std::memcpy(b.data(), bytes, std::min(size, b.size()));
  SysFileHeader header;
  header.systemName = GetShortString(b.data() + kOffSystemName, kSystemNameWidth);
  header.version = GetLE<std::int32_t>(b.data() + kOffVersion);
  header.written = GetDoubleLE(b.data() + kOffWritten);
  header.build = GetLE<std::int32_t>(b.data() + kOffBuild);
  const char* info = reinterpret_cast<const char*>(b.data() + kOffUpdateInfo);
  const std::size_t room = kSysFileHeaderSize - kOffUpdateInfo;
  header.updateInfo = Cp1252ToUtf8(std::string_view(info, strnlen(info, room)));
  return header;
}

void PutSysHRecord(std::array<std::uint8_t, kSysHRecordSize>& record, const SysHRecord& fields) {
  PutShort(record.data() + kOffHGuid, kShortWidth, fields.guid);
  PutLE<std::int32_t>(record.data() + kOffHBuild, fields.build);
  PutShort(record.data() + kOffHWebFolder, kShortWidth, fields.webFolder);
  PutShort(record.data() + kOffHUpdateIni, kShortWidth, fields.updateIniName);
}

SysHRecord GetSysHRecord(const std::array<std::uint8_t, kSysHRecordSize>& record) {
  SysHRecord fields;
  fields.guid = GetShortString(record.data() + kOffHGuid, kShortWidth);
  fields.build = GetLE<std::int32_t>(record.data() + kOffHBuild);
  fields.webFolder = GetShortString(record.data() + kOffHWebFolder, kShortWidth);
  fields.updateIniName = GetShortString(record.data() + kOffHUpdateIni, kShortWidth);
  return fields;
}

void PutSysPathRecord(std::array<std::uint8_t, kSysPathRecordSize>& record, const SysPathRecord& fields) {
  PutShort(record.data() + kOffPathLuf, kShortWidth, fields.luf);
  PutShort(record.data() + kOffPathRuf, kShortWidth, fields.ruf);
}

SysPathRecord GetSysPathRecord(const std::array<std::uint8_t, kSysPathRecordSize>& record) {
  SysPathRecord fields;
  fields.luf = GetShortString(record.data() + kOffPathLuf, kShortWidth);
  fields.ruf = GetShortString(record.data() + kOffPathRuf, kShortWidth);
  return fields;
}

void SystemFileBody::Clear() {
  h.fill(0);
  path.fill(0);
  tables.EmptyAll();
}

std::string SysUpdateInformation(const MemTable& prd, const SysUpdateInfoServices& services,
                                 std::string_view onlyAppCodes) {
  const std::vector<std::string> only = ListItems(onlyAppCodes);
  auto expand = [&](std::string text) { return services.expand ? services.expand(text) : text; };
  auto link = [&](std::int64_t number) {
    return services.clickLink ? services.clickLink(number) : std::string();
  };
  std::string out;
  for (std::size_t row = 0; row < prd.StoredRowCount(); ++row) {
    const std::string code = NormAppCode(TextOf(prd, row, "AppCode"));
    if (only.empty() ? !BoolOf(prd, row, "Pub") : !ListHas(only, code)) continue;
    std::string minExe = TextOf(prd, row, "MinExe");
    if (minExe.find('.') != std::string::npos) minExe = PackVersionText(Trim(minExe));
    std::string webExe = TextOf(prd, row, "WebExe");
    if (!webExe.empty() && webExe.find('<') == std::string::npos && webExe.find('/') == std::string::npos)
      webExe = expand(TextOf(prd, row, "AppWebFolder") + "/" + webExe);
    const std::vector<std::string> lines = {
        "[" + code + "]",
        "MinInstall=" + TextOf(prd, row, "MinInstall"),
        "MinInstallMsg=" + TextOf(prd, row, "MinInstallMsg"),
        "MinExe=" + minExe,
        "MinExeMsg=" + TextOf(prd, row, "MinExeMsg"),
        "WebExe=" + webExe,
        "WebExeSize=" + TextOf(prd, row, "WebExeLocBytes"),
        "WebExeVer4=" + expand(TextOf(prd, row, "ExeVer4")),
        "WebInstall=" + link(IntOf(prd, row, "iUrlDownloadLnk")),
        "WebInstallIS=" + link(IntOf(prd, row, "iUrlDownloadLnkIS")),
        "WebInstallBuild=" + TextOf(prd, row, "InstallBuild"),
        "WebInstallSize=" + TextOf(prd, row, "InstallSize"),
    };
    out += "\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? "" : "\r\n") + lines[i];
    out += "\r\n";
  }
  return out;
}

std::string ReadSystemBody(Stream& stream, SystemFileBody& body, std::uint16_t options) {
  for (std::int32_t id = 1; id <= kSysBodyLastSection; ++id) {
    SectionHeader header;
    if (!ReadSectionHeader(stream, header, false))
      return "the data ends before section " + std::to_string(id) + " (" + SystemSectionLabel(id) + ")";
    if (header.id != id) return "section " + std::to_string(id) + " is out of place";
    if (header.length < 0 || stream.Remaining() < header.length)
      return "section " + std::to_string(id) + " (" + SystemSectionLabel(id) + ") runs past the end";
    const std::size_t length = static_cast<std::size_t>(header.length);
    if (length == 0 || !SectionWanted(id, options)) {
      stream.Seek(stream.Position() + header.length);
      continue;
    }
    const std::string payload = stream.ReadBytes(length);
    if (payload.size() != length) return "section " + std::to_string(id) + " cannot be read";
    if (id == kSysHSection) {
      std::memcpy(body.h.data(), payload.data(), std::min(payload.size(), body.h.size()));
    } else if (id == kSysPathSection) {
      std::memcpy(body.path.data(), payload.data(), std::min(payload.size(), body.path.size()));
    } else if (const auto table = TableOfSection(id)) {
      if (!LoadTable(*table, body.tables.Table(*table), payload))
        return "table " + SystemSectionLabel(id) + " is damaged";
    }
  }
  return {};
}

void WriteSystemBody(Stream& stream, const SystemFileBody& body, const SystemWriteOptions& options) {
  const bool oneProduct = (options.options & kSysLoadOneProduct) != 0;
  std::optional<ProductFilter> filter;
  if (oneProduct) filter.emplace(body, options);
  for (std::int32_t id = 1; id <= kSysBodyLastSection; ++id) {
    if (id == kSysHSection) {
      PutSection(stream, id, std::string_view(reinterpret_cast<const char*>(body.h.data()), body.h.size()));
      continue;
    }
    if (id == kSysPathSection) {
      PutSection(stream, id,
                 std::string_view(reinterpret_cast<const char*>(body.path.data()), body.path.size()));
      continue;
    }
    const auto table = id == kSysSpareSection ? std::nullopt : TableOfSection(id);
    if (!table) {
      PutSection(stream, id, {});
      continue;
    }
    const MemTable& source = body.tables.Table(*table);
    if (filter && ProductFilter::Filters(*table)) {
      MemTable copy(source.Name());
      CopyRows(source, copy, [&](std::size_t row) { return filter->Keep(*table, source, row); });
      PutSection(stream, id, TableBytes(copy));
    } else {
      PutSection(stream, id, TableBytes(source));
    }
  }
}

SystemFileReadResult ReadSystemFileBytes(std::string bytes, const PackKey& key, SystemFileBody& body,
                                         std::uint16_t options, std::string_view name) {
  SystemFileReadResult result;
  result.exists = true;
  body.Clear();
  const std::string file(name);
  MemoryStream container(std::move(bytes));
  SectionHeader header;
  if (!ReadSectionHeader(container, header, false) || header.id != kHeaderSection || header.length < 0 ||
      container.Remaining() < header.length) {
    result.error = "The system file has no header: " + file;
    return result;
  }
  const std::string sysh = container.ReadBytes(static_cast<std::size_t>(header.length));
  std::memcpy(result.rawHeader.data(), sysh.data(), std::min(sysh.size(), result.rawHeader.size()));
  result.header = DecodeSysFileHeader(result.rawHeader.data(), result.rawHeader.size());

  if (!ReadSectionHeader(container, header, false) || header.id != kBodySection || header.length <= 0 ||
      container.Remaining() < header.length) {
    result.error = "The system file has no data: " + file;
    return result;
  }
  const std::string packed = container.ReadBytes(static_cast<std::size_t>(header.length));
  std::string plain;
  if (!UnpackBytes(packed, plain, CompressionMode::Normal, key, kSysFileMaxBytes)) {
    result.error = "The system file is damaged or was made with another passphrase: " + file;
    return result;
  }
  MemoryStream stream(std::move(plain));
  const std::string damage = ReadSystemBody(stream, body, options);
  if (!damage.empty()) {
    result.error = "The system file is damaged (" + damage + "): " + file;
    return result;
  }
  result.loaded = true;
  return result;
}

SystemFileReadResult ReadSystemFile(const std::filesystem::path& file, const PackKey& key,
                                    SystemFileBody& body, std::uint16_t options) {
  SystemFileReadResult result;
  body.Clear();
  const std::string name = file.string();
  if (!IsAbsolute(file)) {
    result.error = "The system file is read only from the program's or the download folder, not from " + name;
    return result;
  }
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return result;
  result.exists = true;
  if (!std::filesystem::is_regular_file(status)) {
    result.error = "The system file is not a file: " + name;
    return result;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::string bytes;
  if (ec || size > kSysFileMaxBytes || !ReadFileBytes(file, bytes)) {
    result.error = "The system file cannot be read: " + name;
    return result;
  }
  return ReadSystemFileBytes(std::move(bytes), key, body, options, name);
}

bool ReadSysHeader(const std::filesystem::path& file, std::array<std::uint8_t, kSysFileHeaderSize>& buffer) {
  buffer.fill(0);
  if (!IsAbsolute(file) || !IsRegularFile(file)) return false;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::string bytes;
  if (ec || size > kSysFileMaxBytes || !ReadFileBytes(file, bytes)) return true;
  MemoryStream container(std::move(bytes));
  SectionHeader header;
  if (ReadSectionHeader(container, header, false) && header.length >= 0 &&
      container.Remaining() >= header.length) {
    const std::string sysh =
        container.ReadBytes(std::min(static_cast<std::size_t>(header.length), buffer.size()));
    std::memcpy(buffer.data(), sysh.data(), sysh.size());
  }
  return true;
}

std::string SystemFileBytes(const PackKey& key, const SysFileHeader& header, const SystemFileBody& body,
                            const SystemWriteOptions& options) {
  MemoryStream plain;
  WriteSystemBody(plain, body, options);
  std::string packed;
  if (!PackBytes(plain.Data(), packed, CompressionMode::Normal, key)) return {};
  const std::array<std::uint8_t, kSysFileHeaderSize> record = EncodeSysFileHeader(header);
  MemoryStream container;
  PutSection(container, kHeaderSection,
             std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
  PutSection(container, kBodySection, packed);
  PutSection(container, kExtraSection, {});
  return container.Data();
}

std::string WriteSystemFile(const std::filesystem::path& file, const PackKey& key,
                            const SysFileHeader& header, const SystemFileBody& body,
                            const SystemWriteOptions& options) {
  const std::string bytes = SystemFileBytes(key, header, body, options);
  if (bytes.empty()) return "The system data cannot be packed: " + file.string();
  AtomicError error;
  if (!WriteFileAtomic(file, bytes, &error))
    return "The system file cannot be written: " + file.string() + " (" + error.message + ")";
  return {};
}

std::filesystem::path ChooseSystemFile(const std::filesystem::path& initial,
                                       const std::filesystem::path& downloaded,
                                       const std::filesystem::path& programFolderFile) {
  const bool haveInitial = IsAbsolute(initial) && IsRegularFile(initial);
  const bool haveDownloaded = IsAbsolute(downloaded) && IsRegularFile(downloaded);
  if (haveInitial && haveDownloaded) {
    std::error_code e1;
    std::error_code e2;
    const auto t1 = std::filesystem::last_write_time(initial, e1);
    const auto t2 = std::filesystem::last_write_time(downloaded, e2);
    return !e1 && !e2 && t2 > t1 ? downloaded : initial;
  }
  if (haveInitial) return initial;
  if (haveDownloaded) return downloaded;
  if (IsAbsolute(programFolderFile) && IsRegularFile(programFolderFile)) return programFolderFile;
  return {};
}

}  // namespace zqt
