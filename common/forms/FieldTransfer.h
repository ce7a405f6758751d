// common/forms holds what forms decide without the windowing system: value
// binding between records and controls, bit sets, check states, lookup lists,
// form defaults, saved fonts and wizard page navigation.
//
// Value binding between a form's record and its controls: the rules that do
// not need the windowing system. A form keeps its inputs in a plain record and
// moves each field to its control (put) or back (get) with one routine
// (common/ui/FormFieldTransfer.h); what the field is, how wide it is and what
// a control's name prefix says about it are decided here. A field is passed
// as a TFieldRef: a typed reference that knows its width code (1, 2 or 4 for
// integers, 8 for a float, -8 for a currency, n + 1 for a text of at most n
// characters, ...), so no width can write past the variable it names. A
// reading or writing that the field's kind does not support reports false and
// leaves both sides as they were; that is the "not converted" case of the
// binding rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/forms/PasFont.h"

namespace zqt {

// The two directions of a transfer.
enum class TTransferOp : int {
  Put = 1,  // the variable's value into the control
  Get = 2,  // the control's value into the variable
};

// The controls whose name prefix makes their variable a bit set.
enum class TSetControl {
  CheckBox,     // "cb1", "cb2", "cb4"
  RadioButton,  // "rb1", "rb2", "rb4"
  MenuItem,     // "mi1", "mi2"
};

// True when a combo box's or radio group's name says its items carry integer
// objects ("obj" or "_i" at the start, case kept).
bool HasObjectPrefix(std::string_view name);
// The size in bytes (1, 2 or 4) of the bit set that the control's name
// announces, 0 when the name carries no set prefix for that kind of control.
int SetPrefixBytes(std::string_view name, TSetControl control);

// A typed reference to the variable of a binding.
class TFieldRef {
 public:
  enum class Kind : std::uint8_t {
    None,         // no variable
    UInt8,        // width 1: 8-bit unsigned
    Int8,         // width 1: 8-bit signed
    Bool,         // width 1: a Boolean byte
    Int16,        // width 2
    Int32,        // width 4
    Float,        // width 8: an amount, a rate or a date
    Currency,     // width -8: the value times 10,000 in a 64-bit integer
    ShortText,    // width n + 1: a text of at most n characters (n <= 255)
    Text,         // width 4 (memos): a text of any length
    CharBuffer,   // width = size: a zero-terminated byte buffer
    SetBit,       // one bit of a 1-, 2- or 4-byte set; the width is the bit number
    ByteSet,      // a set of 8 x size bits held in `size` bytes
    CheckStates,  // the check-list state array (common/forms/CheckStates.h)
    Font,         // the saved-font record
  };

  TFieldRef() = default;
  TFieldRef(std::uint8_t& value) : kind_(Kind::UInt8), ptr_(&value) {}
  TFieldRef(std::int8_t& value) : kind_(Kind::Int8), ptr_(&value) {}
  TFieldRef(bool& value) : kind_(Kind::Bool), ptr_(&value) {}
  TFieldRef(std::int16_t& value) : kind_(Kind::Int16), ptr_(&value) {}
  TFieldRef(std::int32_t& value) : kind_(Kind::Int32), ptr_(&value) {}
  TFieldRef(double& value) : kind_(Kind::Float), ptr_(&value) {}
  TFieldRef(TPasFont& font) : kind_(Kind::Font), ptr_(&font) {}

  // A currency: the amount times 10,000 as a whole number.
  static TFieldRef Currency(std::int64_t& value);
  // A text of at most `capacity` characters (more than 255 count as 255).
  static TFieldRef ShortText(std::string& text, std::size_t capacity);
  // A text of any length.
  static TFieldRef Text(std::string& text);
  // A zero-terminated buffer of `size` bytes (none for a null buffer or size 0).
  static TFieldRef CharBuffer(char* buffer, std::size_t size);
  // Bit `bit` of a set; none when the bit lies outside the set.
  static TFieldRef SetBit(std::uint8_t& set, int bit);
  static TFieldRef SetBit(std::uint16_t& set, int bit);
  static TFieldRef SetBit(std::uint32_t& set, int bit);
  // A set of 8 x `size` bits, bit i in byte i / 8 at position i % 8.
  static TFieldRef ByteSet(std::uint8_t* bytes, std::size_t size);
  // The check-list state array of `byteSize` bytes.
  static TFieldRef CheckStates(std::int32_t* array, std::size_t byteSize);

  Kind kind() const { return kind_; }
  bool IsNone() const { return kind_ == Kind::None; }
  // The width code of the binding rules.
  int Width() const;
  // SetBit: the set's size in bytes; 0 for other kinds.
  int SetBytes() const;

  // Integer by width: width 1 one unsigned byte, width 2 a 16-bit signed
  // integer, width 4 a 32-bit signed integer. Writing keeps the low bytes of
  // the value that fit the variable (a Boolean is true when its byte is not
  // 0). Integer variables and the Boolean only.
  bool ReadInt(std::int32_t& value) const;
  bool WriteInt(std::int32_t value);
  // The same, but width 1 read as a signed byte.
  bool ReadSignedInt(std::int32_t& value) const;

  // The variable's first byte (the low byte of an integer or a set); integer
  // variables, the Boolean and sets only. Writing it keeps the other bytes.
  bool ReadFirstByte(std::uint8_t& value) const;
  bool WriteFirstByte(std::uint8_t value);

  // SetBit: the one bit.
  bool ReadBit(bool& on) const;
  bool WriteBit(bool on);

  // A variable read as a set: integer variables have 8 x width bits, a byte
  // set 8 x its size; other kinds 0.
  int SetBitCount() const;
  bool ReadSetBit(int bit, bool& on) const;
  bool WriteSetBit(int bit, bool on);

  // Float only.
  bool ReadFloat(double& value) const;
  bool WriteFloat(double value);
  // Currency only: the stored number / 10,000; written as the value times
  // 10,000 rounded (half away from zero) to a whole number.
  bool ReadCurrency(double& value) const;
  bool WriteCurrency(double value);

  // Texts: a short text reads and writes at most its capacity in characters,
  // a buffer up to its zero and at most size - 1 bytes (never half a
  // character), a text of any length whole.
  bool ReadText(std::string& text) const;
  bool WriteText(std::string_view text);
  // The longest text the variable holds: characters of a short text, bytes
  // of a buffer less its zero; 0 (no limit) for a text of any length and for
  // kinds that are no text.
  std::size_t TextCapacity() const;

  // Font only; null otherwise.
  TPasFont* Font() const;
  // CheckStates only; null and 0 otherwise.
  std::int32_t* CheckStatesArray() const;
  std::size_t CheckStatesBytes() const;

 private:
  TFieldRef(Kind kind, void* ptr, std::size_t size, int bit)
      : kind_(kind), ptr_(ptr), size_(size), bit_(bit) {}
  std::uint32_t SetValue() const;         // SetBit: the whole set
  void SetSetValue(std::uint32_t value);  // SetBit: the whole set

  Kind kind_ = Kind::None;
  void* ptr_ = nullptr;
  std::size_t size_ = 0;  // capacity of a short text, bytes of a buffer, set or array
  int bit_ = 0;           // SetBit: the bit number
};

// The bias of lookup combo boxes and radio groups: subtracted on put, added on get.
inline std::int32_t BiasForPut(std::int32_t value, std::int32_t bias) { return value - bias; }
inline std::int32_t BiasForGet(std::int32_t value, std::int32_t bias) { return value + bias; }

// The whole day number of a date (toward zero), for date controls bound to a
// 4-byte integer.
std::int32_t WholeDayOf(double date);

// The lines of a text, split at "\r\n", "\n" or "\r"; a break at the end
// starts no further line.
std::vector<std::string> SplitTextLines(std::string_view text);
// The lines as one text, each followed by "\r\n".
std::string JoinTextLines(const std::vector<std::string>& lines);
// A text with every "\r\n" and lone "\r" made "\n" (for showing), and back.
std::string LineBreaksToLf(std::string_view text);
std::string LineBreaksToCrLf(std::string_view text);

}  // namespace zqt
