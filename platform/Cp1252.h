// The Windows-1252 codec. Our binary file formats (length-prefixed texts, table
// streams, rate files) hold text as Windows-1252 bytes while the program keeps
// text in memory as UTF-8; these routines convert at that boundary. A character
// that Windows-1252 cannot hold becomes '?', and malformed UTF-8 never reaches a
// file as raw bytes: each bad byte is one replacement character when decoded
// (see platform/Utf8.h) and so also becomes '?'. The five byte values that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same number, so every byte string survives a round
// trip through UTF-8 unchanged.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

// UTF-8 text to Windows-1252 bytes; unmappable characters and bad bytes -> '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Windows-1252 bytes to UTF-8 text; never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// True when the UTF-8 text comes back unchanged from Windows-1252: a writer
// that must not store a '?' in its place refuses the text otherwise.
bool FitsCp1252(std::string_view utf8);

}  // namespace zqt
