#include "common/table/MemTableStream.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "common/streams/Stream.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

constexpr double kMsPerDay = 86400000.0;
// 1899-12-30 00:00 as the stream's milliseconds.
constexpr double kStreamMsOfZeroDate = 59926521600000.0;
constexpr std::size_t kBcdSize = 34;
constexpr std::size_t kBcdDigits = 64;
constexpr std::uint16_t kMaxNameLength = 255;

// --- Little-endian values into a byte string and out of a byte buffer. ---

template <class U>
void PutUnsigned(std::string& out, U value) {
  const auto wide = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<char>((wide >> (8 * i)) & 0xFFu));
}
void PutI16(std::string& out, std::int16_t v) { PutUnsigned(out, static_cast<std::uint16_t>(v)); }
void PutU16(std::string& out, std::uint16_t v) { PutUnsigned(out, v); }
void PutI32(std::string& out, std::int32_t v) { PutUnsigned(out, static_cast<std::uint32_t>(v)); }
void PutI64(std::string& out, std::int64_t v) { PutUnsigned(out, static_cast<std::uint64_t>(v)); }
void PutDouble(std::string& out, double v) { PutUnsigned(out, std::bit_cast<std::uint64_t>(v)); }

template <class U>
U GetUnsigned(const std::uint8_t* p) {
  U value = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i)
    value = static_cast<U>(value | (static_cast<U>(p[i]) << (8 * i)));
  return value;
}

std::int32_t ClampToInt32(double v) {
  if (!(v > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (!(v < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// --- Value forms. ---

std::int64_t IntOf(const MemValue& v) {
  if (auto p = std::get_if<std::int64_t>(&v)) return *p;
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  if (auto p = std::get_if<double>(&v)) {
    std::int64_t n = 0;
    return fieldvalue::DoubleToInt64(*p, n) ? n : 0;
  }
  return 0;
}

double FloatOf(const MemValue& v) {
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<MemDate>(&v)) return p->days;
  if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
  return 0;
}

std::string TextOf(FieldKind kind, const MemValue& v) {
  if (IsNull(v)) return {};
  if (auto p = std::get_if<MemBlob>(&v)) return std::string(p->begin(), p->end());
  return fieldvalue::ValueText(kind, v);
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string FromUtf16(const std::uint8_t* p, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t unit = GetUnsigned<std::uint16_t>(p + 2 * i);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
      const char32_t low = GetUnsigned<std::uint16_t>(p + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // A lone surrogate comes out as the replacement character.
    AppendUtf8(out, unit);
  }
  return out;
}

// The packed decimal: a precision byte (digits in all), a byte holding the
// sign (bit 7) and the digits after the point (bits 0-5), then 32 bytes of
// digits two to a byte, most significant first, high half-byte first.
void EncodeBcd(double value, std::uint8_t* out) {
  std::memset(out, 0, kBcdSize);
  if (!std::isfinite(value) || value == 0) {
    out[0] = 1;
    return;
  }
  std::array<char, 40> text{};
  const auto r = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                               std::chars_format::scientific, 14);
  std::string mantissa;
  int exponent = 0;
  const char* p = text.data();
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa.push_back(*p);
  if (p < r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // mantissa digits d1 d2 ... stand for d1.d2... x 10^exponent.
  const int intDigits = exponent + 1;
  if (intDigits > static_cast<int>(kBcdDigits)) {
    out[0] = 1;  // beyond what the record holds
    return;
  }
  std::string digits =
      intDigits <= 0 ? std::string(static_cast<std::size_t>(1 - intDigits), '0') + mantissa : mantissa;
  std::size_t wholeDigits = intDigits <= 0 ? 1 : static_cast<std::size_t>(intDigits);
  if (digits.size() < wholeDigits) digits.append(wholeDigits - digits.size(), '0');
  if (digits.size() > kBcdDigits) digits.resize(kBcdDigits);
  std::size_t places = digits.size() - wholeDigits;
  if (places > 63) {
    digits.resize(wholeDigits + 63);
    places = 63;
  }
  out[0] = static_cast<std::uint8_t>(digits.size());
  out[1] = static_cast<std::uint8_t>(places | (value < 0 ? 0x80u : 0u));
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto d = static_cast<std::uint8_t>(digits[i] - '0');
    out[2 + i / 2] = static_cast<std::uint8_t>(out[2 + i / 2] | (i % 2 == 0 ? d << 4 : d));
  }
}

MemValue DecodeBcd(const std::uint8_t* in) {
  const std::size_t precision = in[0];
  const std::size_t places = in[1] & 0x3Fu;
  if (precision == 0 || precision > kBcdDigits || places > precision) return MemValue{};
  std::string text;
  for (std::size_t i = 0; i < precision; ++i) {
    if (i == precision - places) text.push_back('.');
    const std::uint8_t b = in[2 + i / 2];
    const int d = i % 2 == 0 ? b >> 4 : b & 0x0F;
    if (d > 9) return MemValue{};
    text.push_back(static_cast<char>('0' + d));
  }
  if (places == precision) text.insert(text.begin(), '0');
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return (in[1] & 0x80u) && value != 0 ? -value : value;
}

// The fixed-size value of a field kind, `size` bytes.
void EncodeFixed(FieldKind kind, const MemValue& v, std::uint8_t* out, std::size_t size) {
  std::string bytes;
  switch (kind) {
    case FieldKind::SmallInt:
      PutI16(bytes, static_cast<std::int16_t>(IntOf(v)));
      break;
    case FieldKind::Word:
    case FieldKind::Boolean:
      PutU16(bytes, static_cast<std::uint16_t>(IntOf(v)));
      break;
    case FieldKind::Integer:
    case FieldKind::AutoInc:
      PutI32(bytes, static_cast<std::int32_t>(IntOf(v)));
      break;
    case FieldKind::LargeInt:
      PutI64(bytes, IntOf(v));
      break;
    case FieldKind::Float:
    case FieldKind::Currency:
      PutDouble(bytes, FloatOf(v));
      break;
    case FieldKind::Bcd:
      bytes.resize(kBcdSize);
      EncodeBcd(FloatOf(v), reinterpret_cast<std::uint8_t*>(bytes.data()));
      break;
    case FieldKind::Date:
      PutI32(bytes, ClampToInt32(std::trunc(FloatOf(v)) + kStreamDayOfZeroDate));
      break;
    case FieldKind::Time: {
      const double days = FloatOf(v);
      // A time that rounds up to midnight is the midnight that starts the day.
      const double ms = std::round((days - std::floor(days)) * kMsPerDay);
      PutI32(bytes, ClampToInt32(ms >= kMsPerDay ? 0 : ms));
      break;
    }
    case FieldKind::DateTime:
      PutDouble(bytes, std::round(FloatOf(v) * kMsPerDay) + kStreamMsOfZeroDate);
      break;
    default:
      break;
  }
  std::memset(out, 0, size);
  std::memcpy(out, bytes.data(), std::min(size, bytes.size()));
}

MemValue DecodeFixed(FieldKind kind, const std::uint8_t* in) {
  switch (kind) {
    case FieldKind::SmallInt:
      return std::int64_t{static_cast<std::int16_t>(GetUnsigned<std::uint16_t>(in))};
    case FieldKind::Word:
      return std::int64_t{GetUnsigned<std::uint16_t>(in)};
    case FieldKind::Boolean:
      return GetUnsigned<std::uint16_t>(in) != 0;
    case FieldKind::Integer:
    case FieldKind::AutoInc:
      return std::int64_t{static_cast<std::int32_t>(GetUnsigned<std::uint32_t>(in))};
    case FieldKind::LargeInt:
      return static_cast<std::int64_t>(GetUnsigned<std::uint64_t>(in));
    case FieldKind::Float:
    case FieldKind::Currency:
      return std::bit_cast<double>(GetUnsigned<std::uint64_t>(in));
    case FieldKind::Bcd:
      return DecodeBcd(in);
    case FieldKind::Date: {
      const std::int64_t day = static_cast<std::int32_t>(GetUnsigned<std::uint32_t>(in));
      return MemDate{static_cast<double>(day - kStreamDayOfZeroDate)};
    }
    case FieldKind::Time: {
      const std::int64_t ms = static_cast<std::int32_t>(GetUnsigned<std::uint32_t>(in));
      return MemDate{static_cast<double>(ms) / kMsPerDay};
    }
    case FieldKind::DateTime:
      // One division of the exact difference: the nearest double to the day number.
      return MemDate{(std::bit_cast<double>(GetUnsigned<std::uint64_t>(in)) - kStreamMsOfZeroDate) /
                     kMsPerDay};
    default:
      return MemValue{};
  }
}

bool IsLengthPrefixedCode(std::uint16_t code) { return code == 1 || (code >= 13 && code <= 19); }
bool IsKnownCode(std::uint16_t code) { return code >= 1 && code <= 21; }

// --- Writing. ---

void WriteValue(std::string& out, const MemFieldDef& def, const MemValue& v) {
  const FieldKind kind = def.kind;
  if (kind == FieldKind::String) {
    const std::string bytes = Utf8ToCp1252(TextOf(kind, v));
    PutI32(out, static_cast<std::int32_t>(bytes.size() + 1));
    out += bytes;
    out.push_back('\0');
  } else if (kind == FieldKind::Memo) {
    const std::string bytes = Utf8ToCp1252(TextOf(kind, v));
    PutI32(out, static_cast<std::int32_t>(bytes.size()));
    out += bytes;
  } else if (IsBlobKind(kind)) {
    const std::string bytes = TextOf(kind, v);
    PutI32(out, static_cast<std::int32_t>(bytes.size()));
    out += bytes;
  } else if (kind == FieldKind::WideString) {
    const std::u16string units = ToUtf16(TextOf(kind, v));
    PutI32(out, static_cast<std::int32_t>(units.size()));
    if (units.empty()) return;
    out.push_back('\1');
    for (char16_t u : units) PutU16(out, u);
  } else {
    const auto size = static_cast<std::size_t>(StreamDataSize(def));
    out.push_back(IsNull(v) ? '\0' : '\1');
    const std::size_t at = out.size();
    out.resize(at + size);
    if (!IsNull(v)) EncodeFixed(kind, v, reinterpret_cast<std::uint8_t*>(out.data() + at), size);
  }
}

// --- Reading. ---

struct Descriptor {
  std::int32_t size = 0;
  std::uint16_t code = 0;
  std::string name;  // UTF-8
  const MemField* field = nullptr;
};

struct StreamHeader {
  bool flagBytes = false;  // version 0 streams have none
  bool complete = true;    // false when the stream ended inside the header
  std::vector<Descriptor> descriptors;
};

// Reads what a record reader needs and no more: nothing here allocates more
// than the stream still holds.
class Reader {
 public:
  explicit Reader(Stream& stream) : stream_(stream) {}

  bool Bytes(void* target, std::size_t count) { return stream_.Read(target, count) == count; }
  bool Take(std::int64_t count, std::string& bytes) {
    if (count < 0 || count > stream_.Remaining()) return false;
    bytes = stream_.ReadBytes(static_cast<std::size_t>(count));
    return bytes.size() == static_cast<std::size_t>(count);
  }
  bool Skip(std::int64_t count) {
    if (count < 0 || count > stream_.Remaining()) return false;
    stream_.Seek(stream_.Position() + count);
    return true;
  }
  template <class U>
  bool Unsigned(U& value) {
    std::array<std::uint8_t, sizeof(U)> b{};
    if (!Bytes(b.data(), b.size())) return false;
    value = GetUnsigned<U>(b.data());
    return true;
  }
  bool I32(std::int32_t& value) {
    std::uint32_t u = 0;
    if (!Unsigned(u)) return false;
    value = static_cast<std::int32_t>(u);
    return true;
  }
  bool Flag(std::uint8_t& flag) { return Bytes(&flag, 1); }
  std::int64_t Remaining() const { return stream_.Remaining(); }
  std::int64_t Position() const { return stream_.Position(); }
  void Seek(std::int64_t position) { stream_.Seek(position); }

 private:
  Stream& stream_;
};

StreamHeader ReadHeader(Reader& in) {
  StreamHeader header;
  const std::int64_t start = in.Position();
  std::array<char, 3> signature{};
  if (in.Bytes(signature.data(), signature.size()) && std::string_view(signature.data(), 3) == "Ver") {
    std::uint64_t version = 0;
    if (!in.Unsigned(version)) {
      header.complete = false;
      return header;
    }
    // Any version after the signature (one below 1 counts as 1.0) has flag bytes.
    header.flagBytes = true;
  } else {
    in.Seek(start);
  }
  std::int32_t count = 0;
  if (!in.I32(count)) {
    header.complete = false;
    return header;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    Descriptor d;
    std::uint16_t nameLength = 0;
    if (!in.I32(d.size) || !in.Unsigned(d.code) || !in.Unsigned(nameLength)) {
      header.complete = false;
      break;
    }
    if (nameLength > kMaxNameLength) throw MemTableDataError();
    std::string name;
    if (!in.Take(nameLength, name)) {
      header.complete = false;
      break;
    }
    name.resize(std::strlen(name.c_str()));
    d.name = Cp1252ToUtf8(name);
    header.descriptors.push_back(std::move(d));
  }
  return header;
}

// Moves past the value of a descriptor the table does not take.
bool SkipValue(Reader& in, const Descriptor& d, bool flagBytes) {
  if (IsLengthPrefixedCode(d.code)) {
    std::int32_t length = 0;
    return in.I32(length) && in.Skip(length);
  }
  if (d.code == static_cast<std::uint16_t>(FieldKind::WideString)) {
    std::int32_t count = 0;
    if (!in.I32(count)) return false;
    return count == 0 || (count > 0 && in.Skip(1 + 2 * std::int64_t{count}));
  }
  return (!flagBytes || in.Skip(1)) && in.Skip(d.size);
}

// Reads the value of a matched field into `value` in the form of the field's
// own kind. False when the stream came up short.
bool ReadValue(Reader& in, const Descriptor& d, bool flagBytes, MemValue& value) {
  const MemFieldDef& def = d.field->Def();
  const FieldKind kind = def.kind;
  std::string bytes;
  if (kind == FieldKind::String || IsBlobKind(kind) || kind == FieldKind::Memo) {
    std::int32_t length = 0;
    if (!in.I32(length) || !in.Take(length, bytes)) return false;
    if (kind == FieldKind::String) {
      if (length < 2) return true;
      bytes.resize(std::strlen(bytes.c_str()));
      value = Cp1252ToUtf8(bytes);
    } else if (kind == FieldKind::Memo) {
      if (!bytes.empty()) value = Cp1252ToUtf8(bytes);
    } else if (!bytes.empty()) {
      value = MemBlob(bytes.begin(), bytes.end());
    }
    return true;
  }
  if (kind == FieldKind::WideString) {
    std::int32_t count = 0;
    if (!in.I32(count) || count < 0) return false;
    if (count == 0) return true;
    std::uint8_t flag = 0;
    if (!in.Flag(flag) || !in.Take(2 * std::int64_t{count}, bytes)) return false;
    if (flag != 0)
      value = FromUtf16(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(count));
    return true;
  }
  std::uint8_t flag = 1;
  if (flagBytes && !in.Flag(flag)) return false;
  if (!in.Take(d.size, bytes)) return false;
  if (flag == 0) return true;
  // A stored value shorter than the field's leaves the rest zero; a longer
  // one is cut: kinds are not converted. Every fixed kind fits in the 34
  // bytes of the packed decimal.
  std::array<std::uint8_t, kBcdSize> own{};
  const auto ownSize = std::min(static_cast<std::size_t>(std::max(StreamDataSize(def), 0)), own.size());
  std::memcpy(own.data(), bytes.data(), std::min(ownSize, bytes.size()));
  value = DecodeFixed(kind, own.data());
  return true;
}

// Adds a loaded record; a value the field cannot hold (a stored float that
// is not a number) is left unset rather than losing the record.
void AddRecord(MemTable& table, std::vector<MemValue>& values) {
  try {
    table.AppendRow(values);
    return;
  } catch (const MemTableError&) {
  }
  for (int i = 1; i < table.FieldCount(); ++i) {
    const MemField& field = table.Field(i);
    MemValue out;
    if (!fieldvalue::CoerceValue(field.Kind(), field.Size(), field.FieldName(),
                                 values[static_cast<std::size_t>(i)], out)
             .empty())
      values[static_cast<std::size_t>(i)] = MemValue{};
  }
  table.AppendRow(std::move(values));
}

void ReadRecords(MemTable& table, Reader& in, const StreamHeader& header) {
  const auto width = static_cast<std::size_t>(table.FieldCount());
  while (in.Remaining() > 0) {
    const std::int64_t start = in.Position();
    std::vector<MemValue> values(width);
    bool whole = true;
    for (const Descriptor& d : header.descriptors) {
      whole = d.field ? ReadValue(in, d, header.flagBytes, values[static_cast<std::size_t>(d.field->Index())])
                      : SkipValue(in, d, header.flagBytes);
      if (!whole) break;
    }
    // A short read drops the record under way; a record of no bytes would never end.
    if (!whole || in.Position() == start) break;
    AddRecord(table, values);
  }
}

}  // namespace

MemTableDataError::MemTableDataError() : MemTableError("The data is incorrect") {}

std::uint16_t StreamKindCode(FieldKind kind) {
  const auto code = static_cast<std::uint16_t>(kind);
  return IsKnownCode(code) ? code : kNoStreamKindCode;
}

std::int32_t StreamDataSize(const MemFieldDef& def) {
  switch (def.kind) {
    case FieldKind::String:
      return (def.size > 0 ? def.size : 20) + 1;
    case FieldKind::WideString:
      return def.size > 0 ? def.size : 20;
    case FieldKind::SmallInt:
    case FieldKind::Word:
    case FieldKind::Boolean:
      return 2;
    case FieldKind::Integer:
    case FieldKind::AutoInc:
    case FieldKind::Date:
    case FieldKind::Time:
      return 4;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::DateTime:
    case FieldKind::LargeInt:
      return 8;
    case FieldKind::Bcd:
      return static_cast<std::int32_t>(kBcdSize);
    default:
      return def.size;  // the blob kinds: their declared size, which readers pass over
  }
}

void SaveMemTableToStream(const MemTable& table, Stream& target) {
  if (!table.Active()) return;
  std::vector<const MemField*> fields;
  for (int i = 1; i < table.FieldCount(); ++i)
    if (!table.Field(i).IsCalculated()) fields.push_back(&table.Field(i));

  std::string out = "Ver";
  PutDouble(out, kMemTableStreamVersion);
  PutI32(out, static_cast<std::int32_t>(fields.size()));
  for (const MemField* f : fields) {
    std::string name = Utf8ToCp1252(f->FieldName());
    if (name.size() > 0xFFFE) name.resize(0xFFFE);
    PutI32(out, StreamDataSize(f->Def()));
    PutU16(out, StreamKindCode(f->Kind()));
    PutU16(out, static_cast<std::uint16_t>(name.size() + 1));
    out += name;
    out.push_back('\0');
  }
  const std::size_t rows = table.StoredRowCount();
  for (std::size_t r = 0; r < rows; ++r)
    for (const MemField* f : fields) WriteValue(out, f->Def(), table.StoredValue(r, f->Index()));
  if (!target.Write(out)) throw MemTableError("The table could not be written");
}

void SaveMemTableToFile(const MemTable& table, const std::filesystem::path& file) {
  if (!table.Active()) return;
  MemoryStream memory;
  SaveMemTableToStream(table, memory);
  AtomicError error;
  if (!WriteFileAtomic(file, memory.Data(), &error)) throw MemTableError(error.message);
}

void LoadMemTableFromStream(MemTable& table, Stream& source) {
  table.Close();
  table.Open();
  Reader in(source);
  StreamHeader header = ReadHeader(in);
  bool matched = false;
  for (Descriptor& d : header.descriptors) {
    const MemField* f = table.FindField(d.name);
    // The record number is the table's own, and calculated fields are never stored.
    if (f && f->Index() > 0 && !f->IsCalculated()) {
      d.field = f;
      matched = true;
    }
  }
  if (!header.complete || !matched) return;

  table.BeginLoad();
  try {
    ReadRecords(table, in, header);
  } catch (...) {
    table.EndLoad();
    throw;
  }
  table.EndLoad();
}

void LoadMemTableFromFile(MemTable& table, const std::filesystem::path& file) {
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) throw MemTableError("Cannot open file \"" + file.string() + "\"");
  MemoryStream memory(std::move(bytes));
  LoadMemTableFromStream(table, memory);
}

void CreateFieldsFromStream(MemTable& table, Stream& source) {
  table.Close();
  const std::int64_t start = source.Position();
  Reader in(source);
  StreamHeader header;
  try {
    header = ReadHeader(in);
  } catch (...) {
    source.Seek(start);
    throw;
  }
  source.Seek(start);
  for (const Descriptor& d : header.descriptors) {
    if (!IsKnownCode(d.code) || d.name.empty() || table.FindField(d.name)) continue;
    const auto kind = static_cast<FieldKind>(d.code);
    int size = 0;
    if (kind == FieldKind::String) size = d.size > 0 ? d.size - 1 : 0;
    if (kind == FieldKind::WideString) size = std::max(d.size, 0);
    try {
      table.AddField(d.name, kind, size);
    } catch (const MemTableError&) {
      // a name the table refuses (blanks only) gives no field
    }
  }
}

}  // namespace zqt
