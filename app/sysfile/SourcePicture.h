// Pictures of the system file's source data that are described rather than
// stored: "@picture:WIDTHxHEIGHT:RRGGBB:RRGGBB" is a PNG of that size shaded
// from the first colour at the top to the second at the bottom. The splash and
// About windows take any picture the image loaders read, so the shipped system
// data carries these small generated pictures instead of binary files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

// The largest side a described picture may have.
inline constexpr int kSourcePictureMaxSide = 2048;

// The PNG bytes of a description; none when the text is no valid description
// (wrong form, a side of 0 or above kSourcePictureMaxSide, a colour that is
// not six hexadecimal digits).
std::optional<std::vector<std::uint8_t>> MakeSourcePicture(std::string_view description);

}  // namespace zqt
