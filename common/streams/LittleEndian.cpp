#include "common/streams/LittleEndian.h"

#include <cstring>

#include "platform/Cp1252.h"

namespace zqt {

std::string GetShortString(const std::uint8_t* p, int width) {
  std::size_t n = p[0];
  if (n > static_cast<std::size_t>(width)) n = static_cast<std::size_t>(width);
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), n));
}

void PutShortString(std::uint8_t* p, int width, std::string_view utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  if (bytes.size() > static_cast<std::size_t>(width)) bytes.resize(static_cast<std::size_t>(width));
  p[0] = static_cast<std::uint8_t>(bytes.size());
  if (!bytes.empty()) std::memcpy(p + 1, bytes.data(), bytes.size());
}

}  // namespace zqt
