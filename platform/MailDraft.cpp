#include "platform/MailDraft.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>

namespace zqt {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Every byte but ASCII letters, digits and `safe` as %XX (a parameter value of
// a header, a part of a mailto: address).
std::string PercentEncoded(std::string_view text, std::string_view safe) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((std::isalnum(c) != 0 && c < 0x80) || safe.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
constexpr std::size_t kLineLimit = 76;

bool IsPrintableAscii(const std::string& text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// A header text on one line: line breaks and other controls become blanks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (const char ch : text) out += static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F ? ' ' : ch;
  return out;
}

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i]) << 16) |
                       static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i]) << 16);
    if (i + 1 < bytes.size()) v |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The text as encoded words of at most 75 characters, folded onto lines of
// their own; no character is split between two words. A line holding an
// encoded word is at most 76 characters long (RFC 2047).
std::string EncodedWords(const std::string& text, std::size_t used) {
  constexpr std::size_t kWordLimit = 75;
  const std::string open = "=?UTF-8?B?", close = "?=";
  // Bytes per word: 4 characters of base64 carry 3 bytes.
  const std::size_t maxBytes = (kWordLimit - open.size() - close.size()) / 4 * 3;
  std::string out;
  std::size_t lineUsed = used;
  std::size_t at = 0;
  while (at < text.size()) {
    // The word fills what is left of the line, or starts a line of its own.
    const std::size_t gap = out.empty() ? 0 : 1;
    std::size_t room = kLineLimit > lineUsed + gap ? kLineLimit - lineUsed - gap : 0;
    if (room < open.size() + close.size() + 8) {
      out += "\r\n";
      lineUsed = 0;
      room = kLineLimit - 1;
    }
    const std::size_t bytes = std::min(maxBytes, (room - open.size() - close.size()) / 4 * 3);
    std::size_t end = at;
    while (end < text.size()) {
      const std::size_t n = SequenceLength(static_cast<unsigned char>(text[end]));
      if (end + n - at > bytes) break;
      end += n;
    }
    if (end == at) end = at + 1;
    const std::string word = open + Base64(text.substr(at, end - at)) + close;
    if (!out.empty()) {
      out += ' ';
      ++lineUsed;
    }
    out += word;
    lineUsed += word.size();
    at = end;
  }
  return out;
}

// A plain header text folded at blanks where the line would pass 78 characters.
std::string FoldPlain(const std::string& text, std::size_t used) {
  std::string out;
  std::size_t lineUsed = used;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t blank = text.find(' ', at + 1);
    if (blank == std::string::npos) blank = text.size();
    const std::string piece = text.substr(at, blank - at);  // starts with its blank after the first
    if (lineUsed + piece.size() > kLineLimit + 2 && at > 0) {
      out += "\r\n";
      lineUsed = 0;
    }
    out += piece;
    lineUsed += piece.size();
    at = blank;
  }
  return out;
}

// True when no line of the folded text (the first counted from `used`) passes
// the 78 characters of RFC 5322.
bool FitsLines(const std::string& folded, std::size_t used) {
  std::size_t lineStart = 0;
  std::size_t first = used;
  for (;;) {
    const std::size_t end = folded.find("\r\n", lineStart);
    const std::size_t length = (end == std::string::npos ? folded.size() : end) - lineStart;
    if (first + length > kLineLimit + 2) return false;
    if (end == std::string::npos) return true;
    lineStart = end + 2;
    first = 0;
  }
}

// A header text folded at blanks, or as encoded words where a word of it
// would not fit on a line of its own.
std::string FoldOrEncode(const std::string& text, std::size_t used) {
  std::string folded = FoldPlain(text, used);
  return FitsLines(folded, used) ? folded : EncodedWords(text, used);
}

// The characters of an atom (RFC 5322 atext): a display name made of them and
// single blanks stands as it is.
bool IsAtext(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (std::isalnum(u) != 0 && u < 0x80) ||
         std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// A printable ASCII display name as an RFC 5322 phrase: as it stands when it
// is atoms separated by single blanks (and holds nothing a reader could take
// for an encoded word), else as one quoted string with each '"' and backslash
// escaped. Any other character, the specials ( ) < > [ ] : ; @ , . among
// them, needs the quotes.
std::string Phrase(const std::string& name) {
  bool atoms = name.find("=?") == std::string::npos && name.front() != ' ' && name.back() != ' ' &&
               name.find("  ") == std::string::npos;
  for (const char c : name) atoms = atoms && (c == ' ' || IsAtext(c));
  if (atoms) return name;
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A display name the caller quoted already ("Smith, Jo") is taken without its
// quotes, so it is not quoted twice.
std::string Unquoted(const std::string& name) {
  if (name.size() < 2 || name.front() != '"' || name.back() != '"') return name;
  std::string out;
  for (std::size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] == '\\' && i + 2 < name.size()) ++i;
    out += name[i];
  }
  return out;
}

// "Name <address>": the name as an RFC 5322 phrase (quoted when it holds a
// special such as ',') or as encoded words when it is not printable ASCII or
// holds a word too long for a line; the address as it stands.
std::string EncodeMailbox(const std::string& mailbox, std::size_t used) {
  const std::string text = OneLine(mailbox);
  const std::size_t lt = text.rfind('<');
  if (lt == std::string::npos) return FoldPlain(text, used);
  std::string name = text.substr(0, lt);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  const std::string address = text.substr(lt);
  if (name.empty()) return FoldPlain(address, used);
  name = Unquoted(name);
  if (name.empty()) return FoldPlain(address, used);
  if (IsPrintableAscii(name)) {
    const std::string folded = FoldPlain(Phrase(name) + " " + address, used);
    if (FitsLines(folded, used)) return folded;
  }
  const std::string encoded = EncodedWords(name, used);
  const std::size_t lastLine = encoded.rfind('\n');
  const std::size_t lineUsed =
      lastLine == std::string::npos ? used + encoded.size() : encoded.size() - lastLine - 1;
  return encoded + (lineUsed + 1 + address.size() > kLineLimit + 2 ? "\r\n " : " ") + address;
}

std::string AddressList(const char* header, const std::vector<std::string>& list) {
  std::string line = std::string(header) + ": ";
  const std::size_t used = line.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) line += ",\r\n ";
    line += EncodeMailbox(list[i], i == 0 ? used : 1);
  }
  return line + "\r\n";
}

std::string DateText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%s, %d %s %d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text.data();
}

std::string RandomHex(std::size_t digits) {
  std::random_device device;
  std::string out;
  while (out.size() < digits) {
    const unsigned v = device();
    for (int shift = 0; shift < 32 && out.size() < digits; shift += 4) out += kHex[(v >> shift) & 15];
  }
  return out;
}

// A filename parameter: quoted when printable ASCII, else RFC 2231 UTF-8.
std::string FileNameParameter(const std::string& fileName) {
  const std::string name = OneLine(fileName);
  if (IsPrintableAscii(name)) {
    std::string quoted;
    for (const char c : name) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return "filename=\"" + quoted + "\"";
  }
  return "filename*=UTF-8''" + PercentEncoded(name, ".-_");
}

std::string TextPart(const char* subtype, const std::string& text) {
  return std::string("Content-Type: text/") + subtype +
         "; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
         EncodeQuotedPrintable(text) + "\r\n";
}

std::string Multipart(const char* subtype, const std::string& boundary,
                      const std::vector<std::string>& parts) {
  std::string out =
      std::string("Content-Type: multipart/") + subtype + ";\r\n boundary=\"" + boundary + "\"\r\n\r\n";
  for (const std::string& part : parts) out += "--" + boundary + "\r\n" + part;
  return out + "--" + boundary + "--\r\n";
}

}  // namespace

std::string EncodeQuotedPrintable(const std::string& text) {
  std::string out;
  std::size_t lineStart = 0;
  auto put = [&out, &lineStart](const std::string& piece, bool lastOfLine) {
    // Room for the piece and, unless the line ends here, a soft break "=".
    const std::size_t room = lastOfLine ? kLineLimit : kLineLimit - 1;
    if (out.size() - lineStart + piece.size() > room) {
      out += "=\r\n";
      lineStart = out.size();
    }
    out += piece;
  };
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t end = text.find_first_of("\r\n", i);
    const std::size_t lineEnd = end == std::string::npos ? text.size() : end;
    for (std::size_t j = i; j < lineEnd; ++j) {
      const auto c = static_cast<unsigned char>(text[j]);
      const bool last = j + 1 == lineEnd;
      // Blanks at a line's end would be lost in transport; "." and "From " at a
      // line's start upset some mail programs.
      const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
      const bool lineHead = out.size() == lineStart;
      if (plain && !(lineHead && (c == '.' || (c == 'F' && text.compare(j, 5, "From ") == 0)))) {
        put(std::string(1, static_cast<char>(c)), last);
      } else {
        put(std::string{'=', kHex[c >> 4], kHex[c & 15]}, last);
      }
    }
    if (end == std::string::npos) break;
    out += "\r\n";
    lineStart = out.size();
    i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

std::string EncodeBase64Lines(const std::string& bytes) {
  const std::string flat = Base64(bytes);
  std::string out;
  for (std::size_t at = 0; at < flat.size(); at += kLineLimit) out += flat.substr(at, kLineLimit) + "\r\n";
  return out;
}

std::string EncodeHeaderText(const std::string& text, std::size_t used) {
  const std::string line = OneLine(text);
  if (IsPrintableAscii(line) && line.find("=?") == std::string::npos) return FoldOrEncode(line, used);
  return EncodedWords(line, used);
}

std::string MailDraftText(const TMailDraft& draft, std::chrono::system_clock::time_point when) {
  std::string out;
  if (!draft.From.empty()) out += AddressList("From", {draft.From});
  if (!draft.To.empty()) out += AddressList("To", draft.To);
  if (!draft.Cc.empty()) out += AddressList("Cc", draft.Cc);
  out += "Subject: " + EncodeHeaderText(draft.Subject, 9) + "\r\n";
  out += "Date: " + DateText(when) + "\r\n";
  out += "Message-ID: <" + RandomHex(24) + "@draft.invalid>\r\n";
  out += "X-Unsent: 1\r\n";
  out += "MIME-Version: 1.0\r\n";
  // Boundaries start with "=_": quoted-printable and base64 never hold that.
  const std::string id = RandomHex(16);
  std::string body = TextPart("plain", draft.Text);
  if (!draft.Html.empty())
    body = Multipart("alternative", "=_alt_" + id, {body, TextPart("html", draft.Html)});
  if (!draft.Attachments.empty()) {
    std::vector<std::string> parts{body};
    for (const TMailAttachment& a : draft.Attachments) {
      parts.push_back("Content-Type: " + OneLine(a.ContentType) +
                      "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n " +
                      FileNameParameter(a.FileName) + "\r\n\r\n" + EncodeBase64Lines(a.Data));
    }
    body = Multipart("mixed", "=_mix_" + id, parts);
  }
  return out + body;
}

std::string WriteMailDraft(const TMailDraft& draft, const std::string& folder, const std::string& stem,
                           std::string& error) {
  error.clear();
  std::string name = folder + "/" + (stem.empty() ? std::string("draft") : stem) + "-XXXXXX.eml";
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) {
    error = "Cannot create an e-mail draft in " + folder + ": " + std::strerror(errno);
    return {};
  }
  const std::string text = MailDraftText(draft);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "Cannot write the e-mail draft " + name + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(name.c_str());
      return {};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    error = "Cannot write the e-mail draft " + name + ": " + std::strerror(errno);
    ::unlink(name.c_str());
    return {};
  }
  return name;
}

std::string MailtoAddress(const TMailDraft& draft) {
  auto encode = [](const std::string& text) { return PercentEncoded(text, "-._~@"); };
  // The bare address of "Name <address>".
  auto address = [](const std::string& mailbox) {
    const std::size_t lt = mailbox.rfind('<'), gt = mailbox.rfind('>');
    if (lt != std::string::npos && gt != std::string::npos && gt > lt)
      return mailbox.substr(lt + 1, gt - lt - 1);
    return mailbox;
  };
  std::string url = "mailto:";
  for (std::size_t i = 0; i < draft.To.size(); ++i)
    url += (i > 0 ? "," : "") + encode(address(OneLine(draft.To[i])));
  std::string query;
  auto add = [&query](const std::string& key, const std::string& value) {
    query += (query.empty() ? "?" : "&") + key + "=" + value;
  };
  if (!draft.Cc.empty()) {
    std::string cc;
    for (std::size_t i = 0; i < draft.Cc.size(); ++i)
      cc += (i > 0 ? "," : "") + encode(address(OneLine(draft.Cc[i])));
    add("cc", cc);
  }
  if (!draft.Subject.empty()) add("subject", encode(OneLine(draft.Subject)));
  if (!draft.Text.empty()) {
    // Line breaks of a mailto: body are CR LF (RFC 6068).
    std::string text;
    for (std::size_t i = 0; i < draft.Text.size(); ++i) {
      if (draft.Text[i] == '\r') continue;
      if (draft.Text[i] == '\n')
        text += "\r\n";
      else
        text += draft.Text[i];
    }
    add("body", encode(text));
  }
  return url + query;
}

}  // namespace zqt
