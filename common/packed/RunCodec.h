// The codec of the packed formats: raw deflate (RFC 1951, no zlib or gzip
// wrapper) and, with a passphrase, the PKWARE stream cipher behind its 12-byte
// encryption header (PkCipher). The compression mode only steers the
// encoder's effort; neither the mode nor the use of a passphrase is stored,
// so the writer and the reader of a packed stream must agree on both. Mode 4
// without a passphrase means plain storage for the section writers and
// readers. Nothing here throws: a failure (corrupt data, wrong passphrase, an
// inflated size past the limit) ends the run and the target keeps what was
// written before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/streams/Stream.h"

namespace zqt {

// The deflate option letters "xnfso" by mode 0-4.
enum class CompressionMode : int {
  Maximum = 0,    // "x"
  Normal = 1,     // "n"
  Fast = 2,       // "f"
  SuperFast = 3,  // "s"
  Stored = 4,     // "o": deflated at the normal level; plain storage without a passphrase
};

// The option letter of a mode ('n' for a value outside 0-4).
char CompressionLetter(CompressionMode mode);

// What enciphers a packed stream: the passphrase (empty: no encryption) and
// the 32-bit check value whose two high bytes end the encryption header. Both
// are settings from the key file, never constants in the source.
struct PackKey {
  std::string passphrase;
  std::uint32_t check = 0;

  bool Empty() const { return passphrase.empty(); }
};

// The most bytes an unpack delivers by default: far above any file of the
// program, low enough that a crafted stream cannot exhaust memory.
inline constexpr std::size_t kDefaultUnpackLimit = std::size_t{256} << 20;

// Packs (deflate, then encipher) or unpacks (decipher, then inflate) from the
// source's position to its end into the target at its position. True when the
// whole run succeeded; false on corrupt or truncated data, a wrong passphrase
// (nothing is written then), or an unpacked size above `limit`.
bool RunCodec(Stream& source, Stream& target, CompressionMode mode, bool pack, const PackKey& key,
              std::size_t limit = kDefaultUnpackLimit);

bool PackStream(Stream& source, Stream& target, CompressionMode mode, const PackKey& key = {});
bool UnpackStream(Stream& source, Stream& target, CompressionMode mode, const PackKey& key = {},
                  std::size_t limit = kDefaultUnpackLimit);

// Byte-string forms of the same, for callers that hold the bytes already.
bool PackBytes(std::string_view plain, std::string& packed, CompressionMode mode, const PackKey& key = {});
bool UnpackBytes(std::string_view packed, std::string& plain, CompressionMode mode, const PackKey& key = {},
                 std::size_t limit = kDefaultUnpackLimit);

// Empties a memory stream or a file stream (size 0, position 0); false, and
// the stream untouched, for any other kind.
bool ClearStream(Stream& stream);

// Replaces the whole content of the stream by its packed or unpacked form
// (no passphrase) and leaves it positioned at 0. Mode 4 does nothing. False
// when the stream cannot be emptied or the codec failed (the stream then holds
// what the codec delivered).
bool PackInPlace(Stream& stream, CompressionMode mode, bool pack);

}  // namespace zqt
