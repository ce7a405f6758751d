// UTF-8, the program's text in memory: decoding, counting, cutting and encoding
// characters. A character is a Unicode scalar value written in its shortest form
// (no overlong forms, no surrogates U+D800..U+DFFF, nothing above U+10FFFF).
// One rule holds for malformed input everywhere: each byte that does not start a
// well-formed character is one character of its own, U+FFFD (the replacement
// character), one byte long. So a stray continuation byte, each byte of an
// overlong form or of a truncated sequence, and each byte of an encoded
// surrogate or of a value beyond U+10FFFF count as one character each; decoding,
// counting and cutting agree on it, and a cut never splits a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zqt {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// One decoded character: its code point and how many bytes it takes. A bad byte
// gives {kReplacementChar, 1, false}.
struct Utf8Char {
  char32_t code = 0;
  std::size_t size = 0;
  bool valid = false;
};

// The character that starts at `pos` (pos < text.size()).
Utf8Char Utf8At(std::string_view text, std::size_t pos);
// The character that ends just before `end` (0 < end <= text.size()), where
// `end` is a character boundary; it agrees with decoding forwards.
Utf8Char Utf8Before(std::string_view text, std::size_t end);

// Number of characters of a text.
std::size_t Utf8Length(std::string_view text);
// Bytes taken by the first `count` characters (all of the text when it holds fewer).
std::size_t Utf8PrefixSize(std::string_view text, std::size_t count);
// Bytes taken by the longest run of whole characters from the start that fits in `maxBytes`.
std::size_t Utf8FitSize(std::string_view text, std::size_t maxBytes);

// True when the text is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Appends the encoding of a code point; a surrogate or a value beyond U+10FFFF,
// which no well-formed text holds, is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// The whole text as code points, and back.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codes);

}  // namespace zqt
