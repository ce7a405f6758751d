// The protected form of a password kept in a settings file (the proxy
// password in options.ini). Where the earlier program used the platform's
// per-user data protection, this program enciphers the password with
// AES-256-GCM under a key derived from the key file's per-user OptionsKey
// (HMAC-SHA256 of a fixed label), with a fresh 12-byte nonce each time, and
// writes "enc1:" followed by the base64 of nonce, cipher text and the 16-byte
// tag. A text without that mark is an older plain value and is taken as it
// stands; a marked text that does not open (another key, damaged) gives
// nothing.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

inline constexpr std::string_view kProtectedMark = "enc1:";

bool IsProtectedText(std::string_view stored);

// The protected form of `plain`; false when `optionsKey` is empty or the
// cipher failed.
bool ProtectText(std::string_view plain, std::string_view optionsKey, std::string& stored);

// The plain password of a stored value: an unmarked value as it stands; a
// marked one deciphered. False (and `plain` empty) when a marked value cannot
// be opened with `optionsKey`.
bool UnprotectText(std::string_view stored, std::string_view optionsKey, std::string& plain);

}  // namespace zqt
