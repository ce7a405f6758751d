// A saved font as a plain record, so a font can be kept in a variable, a
// settings value or a record file and given back to a font dialog later. The
// fields are the platform font's: name, colour (0x00BBGGRR), size in points,
// height in pixels (negative: the character height, as the platform writes it),
// pitch and style bits. The conversions to and from a Qt font are in
// common/ui/QtPasFont.h.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

enum class TFontPitch : std::uint8_t { Default = 0, Variable = 1, Fixed = 2 };

// Style bits of TPasFont::style.
enum TFontStyleBit : std::uint8_t {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};

struct TPasFont {
  std::string name;
  std::uint32_t color = 0;
  std::int32_t size = 0;
  std::int32_t height = 0;
  TFontPitch pitch = TFontPitch::Default;
  std::uint8_t style = 0;

  bool operator==(const TPasFont&) const = default;
};

}  // namespace zqt
