#include "app/sysfile/SourcePicture.h"

#include <zlib.h>

#include <array>
#include <charconv>

namespace zqt {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

std::optional<Rgb> ParseColour(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return Rgb{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
             static_cast<int>(value & 0xFF)};
}

std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kSourcePictureMaxSide)
    return std::nullopt;
  return value;
}

void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  PutBE32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBE32(out, static_cast<std::uint32_t>(crc));
}

int Shade(int top, int bottom, int y, int height) {
  if (height <= 1) return top;
  return top + (bottom - top) * y / (height - 1);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> MakeSourcePicture(std::string_view description) {
  constexpr std::string_view kPrefix = "@picture:";
  if (!description.starts_with(kPrefix)) return std::nullopt;
  description.remove_prefix(kPrefix.size());
  const std::size_t c1 = description.find(':');
  const std::size_t c2 = c1 == std::string_view::npos ? c1 : description.find(':', c1 + 1);
  if (c2 == std::string_view::npos) return std::nullopt;
  const std::string_view size = description.substr(0, c1);
  const std::size_t x = size.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = ParseSide(size.substr(0, x));
  const auto height = ParseSide(size.substr(x + 1));
  const auto top = ParseColour(description.substr(c1 + 1, c2 - c1 - 1));
  const auto bottom = ParseColour(description.substr(c2 + 1));
  if (!width || !height || !top || !bottom) return std::nullopt;

  // Rows of filter byte 0 followed by RGB pixels.
  const std::size_t w = static_cast<std::size_t>(*width);
  std::vector<std::uint8_t> raw;
  raw.reserve((w * 3 + 1) * static_cast<std::size_t>(*height));
  for (int y = 0; y < *height; ++y) {
    raw.push_back(0);
    const auto r = static_cast<std::uint8_t>(Shade(top->r, bottom->r, y, *height));
    const auto g = static_cast<std::uint8_t>(Shade(top->g, bottom->g, y, *height));
    const auto b = static_cast<std::uint8_t>(Shade(top->b, bottom->b, y, *height));
    for (std::size_t i = 0; i < w; ++i) raw.insert(raw.end(), {r, g, b});
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) !=
      Z_OK)
    return std::nullopt;
  packed.resize(packedSize);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutBE32(ihdr, static_cast<std::uint32_t>(*width));
  PutBE32(ihdr, static_cast<std::uint32_t>(*height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace zqt
