// The packed hex text: bytes (in every use a packed stream, mode 1, with or
// without passphrase) written as upper-case hexadecimal digits followed by
// the four upper-case digits of a Fletcher-16 checksum over the hex text's
// characters. Values kept in INI files take this form. Also the plain
// character-to-hex forms TextToHex and HexToText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/packed/RunCodec.h"
#include "common/streams/Stream.h"

namespace zqt {

// Fletcher-16 over the characters: sums mod 255, sum2 * 256 + sum1 ("abc": 0x4C27).
std::uint16_t Fletcher16(std::string_view text);

// The hex text of all the stream's bytes and its checksum; the stream ends at 0.
std::string BytesToHex(Stream& stream);
std::string BytesToHex(std::string_view bytes);
// Empties the target; false when the text is shorter than 4 characters, its
// last 4 differ (exact case) from the checksum of the rest, or a pair is not
// hexadecimal (the target is then left empty). Else one byte per pair (an odd
// last character is ignored; digits of either case) and true.
bool HexToBytes(std::string_view text, Stream& target);
bool HexToBytes(std::string_view text, std::string& bytes);

// Packs the buffer (mode 1) and returns its hex text.
std::string PackBufferToHex(const void* buffer, std::size_t size, const PackKey& key = {});
// Zero-fills the buffer; an empty text gives true. A text that fails its
// checksum or holds a pair that is not hexadecimal gives false with the
// buffer zero. Else unpacks (mode 1) and copies min(size, unpacked) bytes:
// a shorter value leaves the tail zero, a longer one is cut. An inflate
// failure is not reported: the buffer gets what was unpacked before it.
bool UnpackHexToBuffer(std::string_view text, void* buffer, std::size_t size, const PackKey& key = {});

// The built-in passphrase: 16 upper-case hex digits of the built-in constant,
// which is a setting of the key file.
std::string BuiltInPassphrase(std::uint64_t constant);
// UnpackHexToBuffer with the built-in passphrase (key.passphrase is
// BuiltInPassphrase of the built-in constant).
bool UnpackBuiltInHex(std::string_view text, void* buffer, std::size_t size, const PackKey& builtInKey);

// Packs the stream in place (mode 1) and returns its hex text.
std::string PackStreamToHex(Stream& stream);
// HexToBytes into the stream, then unpacked in place (mode 1); false when the
// hex text fails. The stream ends positioned at 0.
bool UnpackHexToStream(std::string_view text, Stream& stream);

// Each byte as two upper-case hex digits, no checksum.
std::string TextToHex(std::string_view text);
// Each pair as one byte; a pair's digits are read up to the first character
// that is not "0"-"9" or "A"-"F". An odd last character is ignored.
std::string HexToText(std::string_view text);

}  // namespace zqt
