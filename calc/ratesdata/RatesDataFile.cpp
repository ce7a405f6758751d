// The rates-data file's name, its sysh record and its two-section packed form.
#include "calc/ratesdata/RatesDataFile.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "common/packed/SectionStream.h"
#include "common/streams/LittleEndian.h"
#include "common/streams/Stream.h"
#include "common/table/MemTableStream.h"
#include "common/text/Csv.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

// Offsets of the sysh record.
constexpr std::size_t kOffName = 0;
constexpr int kNameWidth = 40;
constexpr std::size_t kOffNumber = 44;
constexpr std::size_t kOffVersion = 48;
constexpr std::size_t kOffPackages = 56;
constexpr int kPackagesWidth = 255;
constexpr std::size_t kOffBuild = 312;

// A rates-data file is a few hundred kilobytes; a file or a body far beyond
// that is not one, and is not read or unpacked into memory whole.
constexpr std::size_t kMaxRatesDataFile = std::size_t{64} << 20;

MemFieldDef Def(std::string name, FieldKind kind, int size = 0) {
  MemFieldDef def;
  def.name = std::move(name);
  def.kind = kind;
  def.size = size;
  return def;
}

void Shape(MemTable& table, const std::vector<MemFieldDef>& defs) {
  table.Close();
  table.ClearFields();
  for (const MemFieldDef& def : defs) table.AddField(def);
  table.Open();
}

// A table section: the table takes the fields its stream declares, then the
// rows. False when the stream is damaged (the table keeps what was loaded).
bool LoadTableSection(MemTable& table, const std::string& payload) {
  table.Close();
  table.ClearFields();
  MemoryStream stream(payload);
  try {
    CreateFieldsFromStream(table, stream);
    LoadMemTableFromStream(table, stream);
    return true;
  } catch (const MemTableError&) {
    if (!table.Active()) table.Open();
    return false;
  }
}

}  // namespace

std::vector<std::string> SplitPackageCodes(std::string_view codes) {
  std::vector<std::string> items = SplitCsv(AnsiUpperCase(codes));
  std::vector<std::string> out;
  for (std::string& item : items) {
    std::string code = Trim(item);
    if (!code.empty()) out.push_back(std::move(code));
  }
  return out;
}

std::string RatesDataFileName(std::string_view codes) {
  std::vector<std::string> list = SplitPackageCodes(codes);
  std::sort(list.begin(), list.end());
  std::string name = "K7Q";
  for (const std::string& code : list) name += code;
  return name + ".dat";
}

std::array<std::uint8_t, kRatesSyshSize> EncodeRatesSysh(const RatesDataSysh& sysh) {
  std::array<std::uint8_t, kRatesSyshSize> b{};
  PutShortString(b.data() + kOffName, kNameWidth, sysh.dataSetName);
  PutLE<std::int32_t>(b.data() + kOffNumber, sysh.dataSetNumber);
  PutDoubleLE(b.data() + kOffVersion, sysh.version);
  PutShortString(b.data() + kOffPackages, kPackagesWidth, sysh.packages);
  PutLE<std::int32_t>(b.data() + kOffBuild, sysh.build);
  return b;
}

RatesDataSysh DecodeRatesSysh(const std::uint8_t* bytes, std::size_t size) {
  std::array<std::uint8_t, kRatesSyshSize> b{};
  if (bytes != nullptr) std::memcpy(b.data(), bytes, std::min(size, b.size()));
  RatesDataSysh sysh;
  sysh.dataSetName = GetShortString(b.data() + kOffName, kNameWidth);
  sysh.dataSetNumber = GetLE<std::int32_t>(b.data() + kOffNumber);
  sysh.version = GetDoubleLE(b.data() + kOffVersion);
  sysh.packages = GetShortString(b.data() + kOffPackages, kPackagesWidth);
  sysh.build = GetLE<std::int32_t>(b.data() + kOffBuild);
  return sysh;
}

std::vector<MemFieldDef> RatesDatFieldDefs() {
  return {
      Def("Ukey", FieldKind::Integer),       Def("Pac", FieldKind::String, 40),
      Def("DataType", FieldKind::Integer),   Def("SameAs", FieldKind::Integer),
      Def("Pub", FieldKind::Boolean),        Def("Adj", FieldKind::Float),
      Def("Min", FieldKind::Float),          Def("Max", FieldKind::Float),
      Def("Default Rate", FieldKind::Float), Def("Short Hint", FieldKind::String, 255),
      Def("LockRvw", FieldKind::Boolean),    Def("Rvw", FieldKind::Integer),
      Def("Compound", FieldKind::Integer),   Def("Dpy", FieldKind::Integer),
      Def("Ident", FieldKind::Integer),      Def("Menu", FieldKind::String, 100),
      Def("Country", FieldKind::String, 60), Def("Province", FieldKind::String, 60),
      Def("Prefix", FieldKind::String, 40),  Def("fname", FieldKind::String, 100),
  };
}

std::vector<MemFieldDef> RatesRatFieldDefs() {
  return {
      Def("Master", FieldKind::Integer),
      Def("DFrom", FieldKind::Date),
      Def("Percent", FieldKind::Float),
      Def("Comment", FieldKind::String, 80),
  };
}

RatesDataBody::RatesDataBody() { Clear(); }

void RatesDataBody::Clear() {
  hh.fill(0);
  for (MemTable* table : {&Dat, &Rat}) {
    table->Close();
    table->ClearFields();
    table->Open();
  }
}

void RatesDataBody::ShapeTables() {
  Shape(Dat, RatesDatFieldDefs());
  Shape(Rat, RatesRatFieldDefs());
}

RatesDataReadResult ReadRatesDataFile(const std::filesystem::path& file, const PackKey& key,
                                      RatesDataBody& body) {
  RatesDataReadResult result;
  body.Clear();
  const std::string name = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return result;
  result.exists = true;
  if (!std::filesystem::is_regular_file(status)) {
    result.error = "The rates data file is not a file: " + name;
    return result;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::string bytes;
  if (ec || size > kMaxRatesDataFile || !ReadFileBytes(file, bytes)) {
    result.error = "The rates data file cannot be read: " + name;
    return result;
  }

  MemoryStream container(std::move(bytes));
  SectionHeader header;
  if (!ReadSectionHeader(container, header, false) ||
      header.length != static_cast<std::int32_t>(kRatesSyshSize) || container.Remaining() < header.length) {
    result.error = "The rates data file has no header record: " + name;
    return result;
  }
  const std::string sysh = container.ReadBytes(kRatesSyshSize);
  std::memcpy(result.sysh.data(), sysh.data(), kRatesSyshSize);

  if (!ReadSectionHeader(container, header, false) || header.length <= 0 ||
      container.Remaining() < header.length) {
    result.error = "The rates data file has no data: " + name;
    return result;
  }
  const std::string packed = container.ReadBytes(static_cast<std::size_t>(header.length));
  std::string plain;
  if (!UnpackBytes(packed, plain, CompressionMode::Normal, key, kMaxRatesDataFile)) {
    result.error = "The rates data file is damaged or was made with another passphrase: " + name;
    return result;
  }

  MemoryStream stream(std::move(plain));
  bool damaged = false;
  bool haveDat = false;
  bool haveRat = false;
  while (stream.Remaining() > 0) {
    if (!ReadSectionHeader(stream, header, false) || header.length < 0 ||
        stream.Remaining() < header.length) {
      damaged = true;
      break;
    }
    const std::string payload = stream.ReadBytes(static_cast<std::size_t>(header.length));
    switch (header.id) {
      case kRatesHHSection:
        body.hh.fill(0);
        std::memcpy(body.hh.data(), payload.data(), std::min(payload.size(), body.hh.size()));
        break;
      case kRatesDatSection:
        haveDat = true;
        damaged = !LoadTableSection(body.Dat, payload) || damaged;
        break;
      case kRatesRatSection:
        haveRat = true;
        damaged = !LoadTableSection(body.Rat, payload) || damaged;
        break;
      default:
        break;  // further sections carry nothing this program reads
    }
  }
  if (damaged) {
    result.error = "The rates data file is damaged: " + name;
  } else if (!haveDat || !haveRat) {
    result.error = "The rates data file lacks its series or rates table: " + name;
  }
  return result;
}

std::string WriteRatesDataFile(const std::filesystem::path& file, const PackKey& key,
                               const RatesDataSysh& sysh, const RatesDataBody& body) {
  MemoryStream plain;
  WriteSectionHeader(plain, kRatesHHSection, static_cast<std::int32_t>(body.hh.size()));
  plain.Write(body.hh.data(), body.hh.size());
  for (const auto& [table, id] :
       {std::pair{&body.Dat, kRatesDatSection}, std::pair{&body.Rat, kRatesRatSection}}) {
    MemoryStream payload;
    SaveMemTableToStream(*table, payload);
    WriteSectionHeader(plain, id, static_cast<std::int32_t>(payload.Size()));
    plain.Write(payload.Data());
  }

  std::string packed;
  if (!PackBytes(plain.Data(), packed, CompressionMode::Normal, key)) {
    return "The rates data cannot be packed: " + file.string();
  }
  const std::array<std::uint8_t, kRatesSyshSize> record = EncodeRatesSysh(sysh);
  MemoryStream container;
  WriteSectionHeader(container, kRatesSyshSection, static_cast<std::int32_t>(record.size()));
  container.Write(record.data(), record.size());
  WriteSectionHeader(container, kRatesBodySection, static_cast<std::int32_t>(packed.size()));
  container.Write(packed);

  AtomicError error;
  if (!WriteFileAtomic(file, container.Data(), &error)) {
    return "The rates data file cannot be written: " + file.string() + " (" + error.message + ")";
  }
  return {};
}

}  // namespace zqt
