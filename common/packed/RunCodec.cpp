#include "common/packed/RunCodec.h"

#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>

#include "common/packed/PkCipher.h"

namespace zqt {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
// zlib counts its input in unsigned ints; longer inputs are fed in slices.
constexpr std::size_t kMaxSlice = std::size_t{1} << 30;

int ZlibLevel(CompressionMode mode) {
  switch (mode) {
    case CompressionMode::Maximum:
      return Z_BEST_COMPRESSION;
    case CompressionMode::Fast:
      return 3;
    case CompressionMode::SuperFast:
      return Z_BEST_SPEED;
    case CompressionMode::Normal:
    case CompressionMode::Stored:
      break;
  }
  return 6;  // zlib's normal level
}

Bytef* ZBytes(const char* data) { return reinterpret_cast<Bytef*>(const_cast<char*>(data)); }

bool Deflate(std::string_view plain, std::string& packed, CompressionMode mode) {
  z_stream zs{};
  if (deflateInit2(&zs, ZlibLevel(mode), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  std::array<char, kChunk> out;
  std::size_t fed = 0;
  int rc = Z_OK;
  do {
    if (zs.avail_in == 0 && fed < plain.size()) {
      const std::size_t slice = std::min(kMaxSlice, plain.size() - fed);
      zs.next_in = ZBytes(plain.data() + fed);
      zs.avail_in = static_cast<uInt>(slice);
      fed += slice;
    }
    const int flush = fed == plain.size() ? Z_FINISH : Z_NO_FLUSH;
    zs.next_out = ZBytes(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    rc = deflate(&zs, flush);
    if (rc == Z_STREAM_ERROR) break;
    packed.append(out.data(), out.size() - zs.avail_out);
  } while (rc != Z_STREAM_END);
  deflateEnd(&zs);
  return rc == Z_STREAM_END;
}

// Inflates into the target chunk by chunk, so a failure keeps what came
// before it and the limit stops a stream that expands without end.
bool Inflate(std::string_view packed, Stream& target, std::size_t limit) {
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) return false;
  std::array<char, kChunk> out;
  std::size_t fed = 0;
  std::size_t total = 0;
  bool ok = false;
  for (;;) {
    if (zs.avail_in == 0 && fed < packed.size()) {
      const std::size_t slice = std::min(kMaxSlice, packed.size() - fed);
      zs.next_in = ZBytes(packed.data() + fed);
      zs.avail_in = static_cast<uInt>(slice);
      fed += slice;
    }
    zs.next_out = ZBytes(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t got = out.size() - zs.avail_out;
    if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && got > 0)) break;
    const std::size_t room = limit - total;
    if (got > room) {
      target.Write(out.data(), room);
      break;
    }
    if (got > 0 && !target.Write(out.data(), got)) break;
    total += got;
    if (rc == Z_STREAM_END) {
      ok = true;
      break;
    }
    // No progress with all input given: the stream was cut short.
    if (got == 0 && zs.avail_in == 0 && fed == packed.size()) break;
  }
  inflateEnd(&zs);
  return ok;
}

void RandomBytes(char* data, std::size_t count) {
  if (RAND_bytes(reinterpret_cast<unsigned char*>(data), static_cast<int>(count)) == 1) return;
  std::random_device device;
  for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<char>(device() & 0xFFu);
}

}  // namespace

char CompressionLetter(CompressionMode mode) {
  static constexpr char kLetters[] = "xnfso";
  const int index = static_cast<int>(mode);
  return index >= 0 && index <= 4 ? kLetters[index] : 'n';
}

bool PackBytes(std::string_view plain, std::string& packed, CompressionMode mode, const PackKey& key) {
  packed.clear();
  std::string deflated;
  if (!Deflate(plain, deflated, mode)) return false;
  if (key.Empty()) {
    packed = std::move(deflated);
    return true;
  }
  char header[PkCipher::kHeaderSize];
  RandomBytes(header, 10);
  header[10] = static_cast<char>((key.check >> 16) & 0xFFu);
  header[11] = static_cast<char>((key.check >> 24) & 0xFFu);
  PkCipher cipher(key.passphrase);
  cipher.Encipher(header, sizeof header);
  cipher.Encipher(deflated.data(), deflated.size());
  packed.reserve(sizeof header + deflated.size());
  packed.assign(header, sizeof header);
  packed += deflated;
  return true;
}

namespace {

bool UnpackInto(std::string_view packed, Stream& target, const PackKey& key, std::size_t limit) {
  if (key.Empty()) return Inflate(packed, target, limit);
  if (packed.size() < PkCipher::kHeaderSize) return false;
  std::string data(packed);
  PkCipher cipher(key.passphrase);
  cipher.Decipher(data.data(), PkCipher::kHeaderSize);
  if (static_cast<std::uint8_t>(data[PkCipher::kHeaderSize - 1]) != ((key.check >> 24) & 0xFFu)) return false;
  cipher.Decipher(data.data() + PkCipher::kHeaderSize, data.size() - PkCipher::kHeaderSize);
  return Inflate(std::string_view(data).substr(PkCipher::kHeaderSize), target, limit);
}

}  // namespace

bool UnpackBytes(std::string_view packed, std::string& plain, CompressionMode /*mode*/, const PackKey& key,
                 std::size_t limit) {
  MemoryStream target;
  const bool ok = UnpackInto(packed, target, key, limit);
  plain = target.Take();
  return ok;
}

bool RunCodec(Stream& source, Stream& target, CompressionMode mode, bool pack, const PackKey& key,
              std::size_t limit) {
  const std::string input = source.ReadRest();
  if (!pack) return UnpackInto(input, target, key, limit);
  std::string packed;
  if (!PackBytes(input, packed, mode, key)) return false;
  return target.Write(packed);
}

bool PackStream(Stream& source, Stream& target, CompressionMode mode, const PackKey& key) {
  return RunCodec(source, target, mode, true, key);
}

bool UnpackStream(Stream& source, Stream& target, CompressionMode mode, const PackKey& key,
                  std::size_t limit) {
  return RunCodec(source, target, mode, false, key, limit);
}

bool ClearStream(Stream& stream) { return stream.Clear(); }

bool PackInPlace(Stream& stream, CompressionMode mode, bool pack) {
  if (mode == CompressionMode::Stored) return true;
  stream.Seek(0);
  MemoryStream copy(stream.ReadRest());
  if (!ClearStream(stream)) {
    stream.Seek(0);
    return false;
  }
  const bool ok = RunCodec(copy, stream, mode, pack, PackKey{});
  stream.Seek(0);
  return ok;
}

}  // namespace zqt
