#include "platform/Utf8.h"

namespace zqt {
namespace {

constexpr Utf8Char kBadByte{kReplacementChar, 1, false};

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

constexpr bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

Utf8Char Utf8At(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t size = 0;
  char32_t code = 0;
  char32_t least = 0;  // below it the form is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07u;
    least = 0x10000;
  } else {
    return kBadByte;  // a continuation byte, an overlong lead (C0, C1) or F5..FF
  }
  if (size > text.size() - pos) return kBadByte;
  for (std::size_t k = 1; k < size; ++k) {
    const auto b = static_cast<unsigned char>(text[pos + k]);
    if (!IsContinuation(b)) return kBadByte;
    code = (code << 6) | (b & 0x3Fu);
  }
  if (code < least || code > kMaxCodePoint || IsSurrogate(code)) return kBadByte;
  return {code, size, true};
}

Utf8Char Utf8Before(std::string_view text, std::size_t end) {
  // A well-formed character ending at `end` starts at most three continuation
  // bytes back; any other last byte is a character of its own.
  for (std::size_t back = 1; back <= 4 && back <= end; ++back) {
    const std::size_t start = end - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    const Utf8Char c = Utf8At(text, start);
    if (c.valid && c.size == back) return c;
    break;
  }
  return kBadByte;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else {
      i += Utf8At(text, i).size;
    }
  }
  return count;
}

std::size_t Utf8PrefixSize(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) i += Utf8At(text, i).size;
  return i;
}

std::size_t Utf8FitSize(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = i + Utf8At(text, i).size;
    if (next > maxBytes) break;
    i = next;
  }
  return i;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8At(text, i);
    if (!c.valid) return false;
    i += c.size;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code > kMaxCodePoint || IsSurrogate(code)) code = kReplacementChar;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string codes;
  codes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8At(text, i);
    codes.push_back(c.code);
    i += c.size;
  }
  return codes;
}

std::string EncodeUtf8(std::u32string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (const char32_t code : codes) AppendUtf8(out, code);
  return out;
}

}  // namespace zqt
