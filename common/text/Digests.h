// Digest and identifier texts: a new random GUID in its braced text form, and
// the MD5 digest of a text in upper-case hex. The digest is taken over the
// text's Windows-1252 bytes, the bytes the earlier program hashed, so a peer
// that checks it gets the same value.
#pragma once

#include <string>

namespace zqt {

// A new random GUID in its braced, lower-case text form (38 characters).
std::string NewGuidStr();

// The MD5 digest of the text's Windows-1252 bytes as 32 upper-case hex digits.
std::string Md5HexUpper(const std::string& text);

}  // namespace zqt
