/*
 * Gives the value-binding engine typed access to a program variable. A TFieldRef holds a kind, an
 * untyped pointer, a size and a bit number, set by the named factories. Every Read or Write checks
 * the kind first and returns false for other kinds. The integer kinds share ReadInt and WriteInt,
 * and the first-byte and set-bit accessors build on them. Bound set bits go through SetValue and
 * SetSetValue, sized by the set's byte width. The prefix helpers read control names, and the line
 * helpers split, join and convert line breaks.
 */
#include "common/forms/FieldTransfer.h"

#include <cmath>
#include <cstring>

#include "common/dates/Dates.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

// A ShortText reference holds at most 255 characters, whatever capacity the caller asks for.
constexpr std::size_t kShortTextCapacity = 255;

bool StartsWith(std::string_view name, std::string_view prefix) {
  // substr stops at the end of a shorter name, so a name shorter than the prefix compares unequal
  // instead of throwing.
  return name.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool HasObjectPrefix(std::string_view name) { return StartsWith(name, "obj") || StartsWith(name, "_i"); }

// Two letters for the control kind, then a width digit. "cb2Total" as a check box gives 2 and
// "mi4Opt" as a menu item gives 0. Wrong letters or any other digit also give 0.
int SetPrefixBytes(std::string_view name, TSetControl control) {
  std::string_view letters;
  bool allowFour = true;
  switch (control) {
    case TSetControl::CheckBox:
      letters = "cb";
      break;
    case TSetControl::RadioButton:
      letters = "rb";
      break;
    case TSetControl::MenuItem:
      letters = "mi";
      allowFour = false;  // menu items know sets of 1 or 2 bytes only
      break;
  }
  if (name.size() < 3 || !StartsWith(name, letters)) return 0;
  switch (name[2]) {
    case '1':
      return 1;
    case '2':
      return 2;
    case '4':
      return allowFour ? 4 : 0;
    default:
      return 0;
  }
}

// ---- TFieldRef ----

TFieldRef TFieldRef::Currency(std::int64_t& value) { return TFieldRef(Kind::Currency, &value, 8, 0); }

TFieldRef TFieldRef::ShortText(std::string& text, std::size_t capacity) {
  // A larger capacity is clamped, so asking for 300 stores 255.
  return TFieldRef(Kind::ShortText, &text, capacity > kShortTextCapacity ? kShortTextCapacity : capacity, 0);
}

TFieldRef TFieldRef::Text(std::string& text) { return TFieldRef(Kind::Text, &text, 0, 0); }

TFieldRef TFieldRef::CharBuffer(char* buffer, std::size_t size) {
  // A null buffer or zero size gives a default-constructed reference instead. That also keeps
  // size_ at least 1 for CharBuffer, which TextCapacity and ReadText subtract from.
  if (buffer == nullptr || size == 0) return {};
  return TFieldRef(Kind::CharBuffer, buffer, size, 0);
}

TFieldRef TFieldRef::SetBit(std::uint8_t& set, int bit) {
  // A bit outside the set's width gives a default reference, so ReadBit and WriteBit never shift
  // past the width.
  if (bit < 0 || bit >= 8) return {};
  return TFieldRef(Kind::SetBit, &set, 1, bit);
}

TFieldRef TFieldRef::SetBit(std::uint16_t& set, int bit) {
  if (bit < 0 || bit >= 16) return {};
  return TFieldRef(Kind::SetBit, &set, 2, bit);
}

TFieldRef TFieldRef::SetBit(std::uint32_t& set, int bit) {
  if (bit < 0 || bit >= 32) return {};
  return TFieldRef(Kind::SetBit, &set, 4, bit);
}

TFieldRef TFieldRef::ByteSet(std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return {};
  return TFieldRef(Kind::ByteSet, bytes, size, 0);
}

TFieldRef TFieldRef::CheckStates(std::int32_t* array, std::size_t byteSize) {
  // Only null is refused; the byte size is checked later by CheckListSave and CheckListRestore,
  // which treat arrays under 8 bytes as empty.
  if (array == nullptr) return {};
  return TFieldRef(Kind::CheckStates, array, byteSize, 0);
}

// Currency gives -8, setting it apart from Float's 8. ShortText gives its capacity plus one (255
// gives 256). SetBit gives its bit number, and Font the size of TPasFont.
int TFieldRef::Width() const {
  switch (kind_) {
    case Kind::None:
      return 0;
    case Kind::UInt8:
    case Kind::Int8:
    case Kind::Bool:
      return 1;
    case Kind::Int16:
      return 2;
    case Kind::Int32:
      return 4;
    case Kind::Float:
      return 8;
    case Kind::Currency:
      return -8;
    case Kind::ShortText:
      return static_cast<int>(size_) + 1;
    case Kind::Text:
      return 4;
    case Kind::SetBit:
      return bit_;
    case Kind::CharBuffer:
    case Kind::ByteSet:
    case Kind::CheckStates:
      return static_cast<int>(size_);
    case Kind::Font:
      return static_cast<int>(sizeof(TPasFont));
  }
  return 0;
}

// The set's byte width for a bound set bit (1, 2 or 4); 0 for every other kind.
int TFieldRef::SetBytes() const { return kind_ == Kind::SetBit ? static_cast<int>(size_) : 0; }

std::uint32_t TFieldRef::SetValue() const {
  // The width comes from size_: 1 and 2 read narrow types, and any other size is read as 32 bits.
  // The SetBit factories only make sizes 1, 2 and 4.
  switch (size_) {
    case 1:
      return *static_cast<const std::uint8_t*>(ptr_);
    case 2:
      return *static_cast<const std::uint16_t*>(ptr_);
    default:
      return *static_cast<const std::uint32_t*>(ptr_);
  }
}

void TFieldRef::SetSetValue(std::uint32_t value) {
  switch (size_) {
    case 1:
      *static_cast<std::uint8_t*>(ptr_) = static_cast<std::uint8_t>(value);
      break;
    case 2:
      *static_cast<std::uint16_t*>(ptr_) = static_cast<std::uint16_t>(value);
      break;
    default:
      *static_cast<std::uint32_t*>(ptr_) = value;
      break;
  }
}

bool TFieldRef::ReadInt(std::int32_t& value) const {
  switch (kind_) {
    case Kind::UInt8:
      value = *static_cast<const std::uint8_t*>(ptr_);
      return true;
    case Kind::Int8:
      // Int8 is read as its unsigned byte, so -1 reads as 255; ReadSignedInt gives the signed
      // view.
      value = static_cast<std::uint8_t>(*static_cast<const std::int8_t*>(ptr_));
      return true;
    case Kind::Bool:
      value = *static_cast<const bool*>(ptr_) ? 1 : 0;
      return true;
    case Kind::Int16:
      value = *static_cast<const std::int16_t*>(ptr_);
      return true;
    case Kind::Int32:
      value = *static_cast<const std::int32_t*>(ptr_);
      return true;
    default:
      return false;
  }
}

bool TFieldRef::ReadSignedInt(std::int32_t& value) const {
  if (kind_ == Kind::UInt8) {
    // The byte is taken as signed here, so a UInt8 of 200 reads as -56.
    value = static_cast<std::int8_t>(*static_cast<const std::uint8_t*>(ptr_));
    return true;
  }
  if (kind_ == Kind::Int8) {
    value = *static_cast<const std::int8_t*>(ptr_);
    return true;
  }
  return ReadInt(value);
}

bool TFieldRef::WriteInt(std::int32_t value) {
  // Only the bits that fit are kept: 70000 written to an Int16 stores 4464 (70000 - 65536), and
  // 8-bit kinds keep the low byte.
  const auto bits = static_cast<std::uint32_t>(value);
  switch (kind_) {
    case Kind::UInt8:
      *static_cast<std::uint8_t*>(ptr_) = static_cast<std::uint8_t>(bits);
      return true;
    case Kind::Int8:
      *static_cast<std::int8_t*>(ptr_) = static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
      return true;
    // Bool is true only when the low byte is not zero, so writing 256 stores false.
    case Kind::Bool:
      *static_cast<bool*>(ptr_) = (bits & 0xFFu) != 0;
      return true;
    case Kind::Int16:
      *static_cast<std::int16_t*>(ptr_) = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
      return true;
    case Kind::Int32:
      *static_cast<std::int32_t*>(ptr_) = value;
      return true;
    default:
      return false;
  }
}

// The low byte of an integer, the low byte of the whole set holding a bound bit, or the first byte
// of a byte set.
bool TFieldRef::ReadFirstByte(std::uint8_t& value) const {
  std::int32_t whole = 0;
  if (ReadInt(whole)) {
    value = static_cast<std::uint8_t>(static_cast<std::uint32_t>(whole) & 0xFFu);
    return true;
  }
  if (kind_ == Kind::SetBit) {
    value = static_cast<std::uint8_t>(SetValue() & 0xFFu);
    return true;
  }
  if (kind_ == Kind::ByteSet) {
    value = *static_cast<const std::uint8_t*>(ptr_);
    return true;
  }
  return false;
}

bool TFieldRef::WriteFirstByte(std::uint8_t value) {
  std::int32_t whole = 0;
  if (ReadInt(whole)) {
    // The upper bits are kept: Int32 0x1234 with 0xAB becomes 0x12AB. Because Int8 reads
    // zero-extended, an 8-bit kind simply stores the value.
    const std::uint32_t merged = (static_cast<std::uint32_t>(whole) & ~0xFFu) | value;
    return WriteInt(static_cast<std::int32_t>(merged));
  }
  if (kind_ == Kind::SetBit) {
    // This writes the low byte of the whole set, not just the bound bit.
    SetSetValue((SetValue() & ~0xFFu) | value);
    return true;
  }
  if (kind_ == Kind::ByteSet) {
    *static_cast<std::uint8_t*>(ptr_) = value;
    return true;
  }
  return false;
}

bool TFieldRef::ReadBit(bool& on) const {
  if (kind_ != Kind::SetBit) return false;
  // bit_ lies within the set's width, because the SetBit factories refuse any other bit.
  on = ((SetValue() >> bit_) & 1u) != 0;
  return true;
}

bool TFieldRef::WriteBit(bool on) {
  if (kind_ != Kind::SetBit) return false;
  const std::uint32_t mask = 1u << bit_;
  SetSetValue(on ? (SetValue() | mask) : (SetValue() & ~mask));
  return true;
}

// Int16 gives 16 and a 4-byte ByteSet gives 32. Bool and every other kind give 0, so ReadSetBit
// and WriteSetBit refuse them.
int TFieldRef::SetBitCount() const {
  switch (kind_) {
    case Kind::UInt8:
    case Kind::Int8:
    case Kind::Int16:
    case Kind::Int32:
      return Width() * 8;
    case Kind::ByteSet:
      return static_cast<int>(size_) * 8;
    default:
      return 0;
  }
}

bool TFieldRef::ReadSetBit(int bit, bool& on) const {
  // This range check also refuses every kind without a bit count.
  if (bit < 0 || bit >= SetBitCount()) return false;
  if (kind_ == Kind::ByteSet) {
    on = ((static_cast<const std::uint8_t*>(ptr_)[bit / 8] >> (bit % 8)) & 1) != 0;
    return true;
  }
  std::int32_t whole = 0;
  // ReadInt cannot fail here, since a non-zero bit count means an integer kind. Int8 is
  // zero-extended, so bit 7 is its sign bit.
  ReadInt(whole);
  on = ((static_cast<std::uint32_t>(whole) >> bit) & 1u) != 0;
  return true;
}

bool TFieldRef::WriteSetBit(int bit, bool on) {
  if (bit < 0 || bit >= SetBitCount()) return false;
  if (kind_ == Kind::ByteSet) {
    auto& byte = static_cast<std::uint8_t*>(ptr_)[bit / 8];
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
    return true;
  }
  std::int32_t whole = 0;
  ReadInt(whole);
  const std::uint32_t mask = 1u << bit;
  const std::uint32_t bits =
      on ? (static_cast<std::uint32_t>(whole) | mask) : (static_cast<std::uint32_t>(whole) & ~mask);
  // WriteInt trims back to the kind's width, and no bit above it is set, because bit is below the
  // width.
  return WriteInt(static_cast<std::int32_t>(bits));
}

bool TFieldRef::ReadFloat(double& value) const {
  if (kind_ != Kind::Float) return false;
  value = *static_cast<const double*>(ptr_);
  return true;
}

bool TFieldRef::WriteFloat(double value) {
  if (kind_ != Kind::Float) return false;
  *static_cast<double*>(ptr_) = value;
  return true;
}

bool TFieldRef::ReadCurrency(double& value) const {
  if (kind_ != Kind::Currency) return false;
  // The variable holds the amount times 10000, so 12345 reads as 1.2345.
  value = static_cast<double>(*static_cast<const std::int64_t*>(ptr_)) / 10000.0;
  return true;
}

bool TFieldRef::WriteCurrency(double value) {
  // NaN and infinities are refused, and the variable keeps its old value.
  if (kind_ != Kind::Currency || !std::isfinite(value)) return false;
  // Rounded on the decimal value first, so 1.00005 keeps its last digit.
  const double scaled = std::round(RoundToPlaces(value, 4) * 10000.0);
  // 2^63 as a double; anything at or beyond it does not fit the variable.
  constexpr double kLimit = 9223372036854775808.0;
  // An amount out of range returns false and leaves the variable as it was; -2^63 itself still
  // fits.
  if (scaled >= kLimit || scaled < -kLimit) return false;
  *static_cast<std::int64_t*>(ptr_) = static_cast<std::int64_t>(scaled);
  return true;
}

bool TFieldRef::ReadText(std::string& text) const {
  switch (kind_) {
    case Kind::ShortText:
      // The text is cut to the capacity even when the variable holds a longer string.
      text = CutChars(*static_cast<const std::string*>(ptr_), size_);
      return true;
    case Kind::Text:
      text = *static_cast<const std::string*>(ptr_);
      return true;
    case Kind::CharBuffer: {
      const char* buffer = static_cast<const char*>(ptr_);
      // A zero byte within the buffer ends the text.
      const void* zero = std::memchr(buffer, '\0', size_);
      std::size_t length = 0;
      if (zero) {
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - buffer);
      } else {
        // No zero: read no further than a written buffer could hold, and
        // never end on half a character.
        length = Utf8FitSize(std::string_view(buffer, size_), size_ - 1);
      }
      text.assign(buffer, length);
      return true;
    }
    default:
      return false;
  }
}

bool TFieldRef::WriteText(std::string_view text) {
  switch (kind_) {
    case Kind::ShortText:
      *static_cast<std::string*>(ptr_) = CutChars(text, size_);
      return true;
    case Kind::Text:
      static_cast<std::string*>(ptr_)->assign(text);
      return true;
    case Kind::CharBuffer:
      // StrToCharBuf receives the whole buffer size, zero included.
      StrToCharBuf(static_cast<char*>(ptr_), size_, text);
      return true;
    default:
      return false;
  }
}

std::size_t TFieldRef::TextCapacity() const {
  switch (kind_) {
    case Kind::ShortText:
      return size_;
    case Kind::CharBuffer:
      // One less than the buffer, which leaves room for the terminating zero.
      return size_ - 1;
    default:
      return 0;
  }
}

// Null for every other kind; CheckStatesArray and CheckStatesBytes likewise give null and 0.
TPasFont* TFieldRef::Font() const { return kind_ == Kind::Font ? static_cast<TPasFont*>(ptr_) : nullptr; }

std::int32_t* TFieldRef::CheckStatesArray() const {
  return kind_ == Kind::CheckStates ? static_cast<std::int32_t*>(ptr_) : nullptr;
}

std::size_t TFieldRef::CheckStatesBytes() const { return kind_ == Kind::CheckStates ? size_ : 0; }

// ---- Helpers ----

std::int32_t WholeDayOf(double date) { return DateToInt(date); }

// CR LF, a lone CR and a lone LF each end a line, and a final break adds no empty line. "a\r\nb\n"
// gives {"a","b"}, "a\n\nb" gives {"a","","b"}, and an empty text gives no lines.
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Every line, the last included, gets CR LF, so joining a split text gives it back with CR LF
// breaks and a final break.
std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string LineBreaksToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // An LF right after a CR is skipped, so CR LF becomes a single LF.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string LineBreaksToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  // Converting to LF first means an existing CR LF becomes CR LF again, not CR CR LF.
  for (char ch : LineBreaksToLf(text)) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

}  // namespace zqt
