#include "app/rates/ProtectedPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <utility>

namespace zqt {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::string_view kLabel = "options.ini proxy password v1";

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

struct Key {
  std::array<unsigned char, 32> bytes{};
  ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

bool DeriveKey(std::string_view optionsKey, Key& key) {
  if (optionsKey.empty()) return false;
  unsigned int len = 0;
  return HMAC(EVP_sha256(), optionsKey.data(), static_cast<int>(optionsKey.size()),
              reinterpret_cast<const unsigned char*>(kLabel.data()), kLabel.size(), key.bytes.data(),
              &len) != nullptr &&
         len == key.bytes.size();
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

std::string Base64(std::string_view raw) {
  std::string out(4 * ((raw.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(Bytes(out), Bytes(raw), static_cast<int>(raw.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

bool FromBase64(std::string_view text, std::string& raw) {
  if (text.empty() || text.size() % 4 != 0) return false;
  raw.assign(3 * (text.size() / 4), '\0');
  const int n = EVP_DecodeBlock(Bytes(raw), Bytes(text), static_cast<int>(text.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts the padding as zero bytes.
  std::size_t size = static_cast<std::size_t>(n);
  if (text.ends_with("=="))
    size -= 2;
  else if (text.ends_with("="))
    size -= 1;
  raw.resize(size);
  return true;
}

}  // namespace

bool IsProtectedText(std::string_view stored) { return stored.starts_with(kProtectedMark); }

bool ProtectText(std::string_view plain, std::string_view optionsKey, std::string& stored) {
  stored.clear();
  Key key;
  if (!DeriveKey(optionsKey, key)) return false;
  std::string raw(kNonceSize + plain.size() + kTagSize, '\0');
  unsigned char* nonce = Bytes(raw);
  if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int len = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) != 1)
    return false;
  unsigned char* out = nonce + kNonceSize;
  if (!plain.empty() &&
      EVP_EncryptUpdate(ctx.get(), out, &len, Bytes(plain), static_cast<int>(plain.size())) != 1)
    return false;
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out + len, &tail) != 1) return false;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), out + plain.size()) !=
      1)
    return false;
  stored = std::string(kProtectedMark) + Base64(raw);
  return true;
}

bool UnprotectText(std::string_view stored, std::string_view optionsKey, std::string& plain) {
  plain.clear();
  if (!IsProtectedText(stored)) {
    plain.assign(stored);
    return true;
  }
  std::string raw;
  if (!FromBase64(stored.substr(kProtectedMark.size()), raw) || raw.size() < kNonceSize + kTagSize)
    return false;
  Key key;
  if (!DeriveKey(optionsKey, key)) return false;
  const std::size_t size = raw.size() - kNonceSize - kTagSize;
  unsigned char* nonce = Bytes(raw);
  unsigned char* cipher = nonce + kNonceSize;
  unsigned char* tag = cipher + size;
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) != 1)
    return false;
  std::string out(size, '\0');
  int len = 0;
  if (size > 0 && EVP_DecryptUpdate(ctx.get(), Bytes(out), &len, cipher, static_cast<int>(size)) != 1)
    return false;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) != 1)
    return false;
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + len, &tail) != 1) {
    OPENSSL_cleanse(out.data(), out.size());
    return false;
  }
  plain = std::move(out);
  return true;
}

}  // namespace zqt
