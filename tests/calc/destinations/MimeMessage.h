// A small reader of the MIME messages the e-mail drafts are, for tests: the
// headers (names in lower case, folded lines joined), the body, the parts of
// a multipart body, and quoted-printable decoding. It knows only what a
// reader needs to check what a draft carries; a malformed message fails.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace zqt::test {

struct MimeEntity {
  std::map<std::string, std::string> headers;  // lower-case name -> value
  std::string body;

  std::string Header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
  // A parameter of a header value, e.g. boundary of Content-Type.
  std::string Parameter(const std::string& header, const std::string& name) const {
    const std::string value = Header(header);
    const std::size_t at = value.find(name + "=");
    if (at == std::string::npos) return {};
    std::size_t from = at + name.size() + 1;
    if (from < value.size() && value[from] == '"') {
      const std::size_t end = value.find('"', from + 1);
      return value.substr(from + 1, end - from - 1);
    }
    const std::size_t end = value.find(';', from);
    return value.substr(from, end == std::string::npos ? std::string::npos : end - from);
  }
};

inline MimeEntity ParseMime(const std::string& text) {
  MimeEntity e;
  const std::size_t split = text.find("\r\n\r\n");
  EXPECT_NE(split, std::string::npos) << "no end of headers";
  if (split == std::string::npos) return e;
  std::string last;
  std::size_t from = 0;
  const std::string head = text.substr(0, split + 2);
  while (from < head.size()) {
    const std::size_t end = head.find("\r\n", from);
    const std::string line = head.substr(from, end - from);
    from = end + 2;
    EXPECT_LE(line.size(), 78u) << line;
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      e.headers[last] += line;
      continue;
    }
    const std::size_t colon = line.find(':');
    EXPECT_NE(colon, std::string::npos) << line;
    if (colon == std::string::npos) continue;
    last.clear();
    for (char c : line.substr(0, colon))
      last += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    e.headers[last] = line.substr(v);
  }
  e.body = text.substr(split + 4);
  return e;
}

inline std::vector<MimeEntity> MultipartParts(const MimeEntity& e) {
  std::vector<MimeEntity> parts;
  const std::string boundary = e.Parameter("content-type", "boundary");
  EXPECT_FALSE(boundary.empty()) << e.Header("content-type");
  if (boundary.empty()) return parts;
  const std::string delimiter = "--" + boundary;
  std::size_t at = e.body.find(delimiter + "\r\n");
  while (at != std::string::npos) {
    const std::size_t start = at + delimiter.size() + 2;
    const std::size_t next = e.body.find("\r\n" + delimiter, start);
    EXPECT_NE(next, std::string::npos) << "part without an end";
    if (next == std::string::npos) break;
    parts.push_back(ParseMime(e.body.substr(start, next - start)));
    const std::size_t after = next + 2 + delimiter.size();
    if (e.body.compare(after, 2, "--") == 0) break;
    at = next + 2;
  }
  return parts;
}

inline std::string DecodeQuotedPrintable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      EXPECT_TRUE(text[i] == '\r' || text[i] == '\n' || text[i] == '\t' || (text[i] >= 32 && text[i] < 127))
          << "not 7-bit: " << static_cast<int>(static_cast<unsigned char>(text[i]));
      out += text[i];
      continue;
    }
    if (text.compare(i + 1, 2, "\r\n") == 0) {
      i += 2;
      continue;
    }
    out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

}  // namespace zqt::test
