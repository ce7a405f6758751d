// E-mail drafts, read back with a small MIME reader of the test's own: the
// headers unfolded and their encoded words decoded, the parts split at their
// boundaries and their bodies decoded, so what a mail program would show is
// compared with what went in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/MailDraft.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is not what the writer writes
}

std::string DecodeBase64(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const auto at = kAlphabet.find(c);
    if (at == std::string::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(at);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::string DecodeQuotedPrintable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
    } else if (text.compare(i + 1, 2, "\r\n") == 0) {
      i += 2;  // soft line break
    } else {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      EXPECT_TRUE(hi >= 0 && lo >= 0) << text.substr(i, 3);
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
  }
  return out;
}

// Encoded words decoded; the blanks between two adjacent words dropped.
std::string DecodeWords(const std::string& value) {
  std::string out;
  std::size_t at = 0;
  bool lastWasWord = false;
  while (at < value.size()) {
    const std::size_t open = value.find("=?UTF-8?B?", at);
    if (open == std::string::npos) {
      out += value.substr(at);
      break;
    }
    const std::string between = value.substr(at, open - at);
    if (!(lastWasWord && between.find_first_not_of(' ') == std::string::npos)) out += between;
    const std::size_t close = value.find("?=", open + 10);
    out += DecodeBase64(value.substr(open + 10, close - open - 10));
    at = close + 2;
    lastWasWord = true;
  }
  return out;
}

struct Part {
  std::map<std::string, std::string> headers;  // lower-case names, unfolded raw values
  std::string body;                            // decoded
  std::vector<Part> parts;                     // of a multipart
};

std::string Param(const std::string& value, const std::string& name) {
  const std::size_t at = value.find(name + "=\"");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 2;
  return value.substr(start, value.find('"', start) - start);
}

Part ParsePart(const std::string& text) {
  Part p;
  const std::size_t split = text.find("\r\n\r\n");
  EXPECT_NE(split, std::string::npos);
  std::string head = text.substr(0, split);
  std::string rawBody = text.substr(split + 4);
  std::string unfolded;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head.compare(i, 3, "\r\n ") == 0) {
      i += 1;  // the blank stays, the line break goes
      continue;
    }
    unfolded += head[i];
  }
  std::istringstream lines(unfolded);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    p.headers[Lower(line.substr(0, colon))] = line.substr(colon + 2);
  }
  const std::string type = p.headers["content-type"];
  if (type.rfind("multipart/", 0) == 0) {
    const std::string boundary = Param(type, "boundary");
    const std::string delimiter = "--" + boundary;
    std::size_t at = rawBody.find(delimiter + "\r\n");
    EXPECT_EQ(at, 0u);
    while (at != std::string::npos && rawBody.compare(at + delimiter.size(), 2, "--") != 0) {
      const std::size_t start = at + delimiter.size() + 2;
      const std::size_t end = rawBody.find(delimiter, start);
      EXPECT_NE(end, std::string::npos);
      p.parts.push_back(ParsePart(rawBody.substr(start, end - start)));
      at = end;
    }
    EXPECT_EQ(rawBody.substr(at), delimiter + "--\r\n");
    return p;
  }
  const std::string encoding = Lower(p.headers["content-transfer-encoding"]);
  if (encoding == "base64") {
    p.body = DecodeBase64(rawBody);
  } else {
    EXPECT_EQ(encoding, "quoted-printable");
    EXPECT_EQ(rawBody.substr(rawBody.size() < 2 ? 0 : rawBody.size() - 2), "\r\n");
    p.body = DecodeQuotedPrintable(rawBody.substr(0, rawBody.size() < 2 ? 0 : rawBody.size() - 2));
  }
  return p;
}

// Every line of the message is 7-bit and at most 78 characters (RFC 5322),
// one holding an encoded word at most 76 (RFC 2047), ended by CR LF.
void ExpectWellFormedLines(const std::string& message) {
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t end = message.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "no CR LF after " << message.substr(at, 40);
    const std::string line = message.substr(at, end - at);
    EXPECT_LE(line.size(), 78u) << line;
    if (line.find("=?UTF-8?B?") != std::string::npos) {
      EXPECT_LE(line.size(), 76u) << line;
    }
    for (char c : line) {
      EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80 && c != '\r' && c != '\n') << line;
    }
    at = end + 2;
  }
}

TMailDraft Wish() {
  TMailDraft d;
  d.From = "Zoë Müller <zoe@example.org>";
  d.To = {"feedback@example.com"};
  d.Cc = {"Zoë Müller <zoe@example.org>", "plain@example.net"};
  d.Subject = "QZ Wishlist";
  d.Text = "Current program version and installed options:\r\nZopal V4\r\nSender: Zoë  zoe@example.org\r\n";
  return d;
}

TEST(MailDraftTest, TextOnlyDraft) {
  const TMailDraft d = Wish();
  const std::string message = MailDraftText(d);
  ExpectWellFormedLines(message);
  const Part p = ParsePart(message);
  EXPECT_EQ(p.headers.at("x-unsent"), "1");
  EXPECT_EQ(p.headers.at("mime-version"), "1.0");
  EXPECT_EQ(p.headers.at("subject"), "QZ Wishlist");
  EXPECT_EQ(p.headers.at("to"), "feedback@example.com");
  EXPECT_EQ(DecodeWords(p.headers.at("from")), "Zoë Müller <zoe@example.org>");
  EXPECT_EQ(DecodeWords(p.headers.at("cc")), "Zoë Müller <zoe@example.org>, plain@example.net");
  EXPECT_EQ(p.headers.count("date"), 1u);
  EXPECT_NE(p.headers.at("message-id").find('@'), std::string::npos);
  EXPECT_EQ(p.headers.at("content-type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(p.body, d.Text);
}

TEST(MailDraftTest, TextAndHtmlAsAlternatives) {
  TMailDraft d = Wish();
  d.Html = "<html><body><p>Tax &amp; interest: 5%</p></body></html>";
  const Part p = ParsePart(MailDraftText(d));
  ASSERT_EQ(p.headers.at("content-type").rfind("multipart/alternative;", 0), 0u);
  ASSERT_EQ(p.parts.size(), 2u);
  EXPECT_EQ(p.parts[0].headers.at("content-type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(p.parts[0].body, d.Text);
  EXPECT_EQ(p.parts[1].headers.at("content-type"), "text/html; charset=UTF-8");
  EXPECT_EQ(p.parts[1].body, d.Html);
}

TEST(MailDraftTest, AttachmentsMakeAMixedMessage) {
  TMailDraft d = Wish();
  d.Html = "<p>report</p>";
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i % 256);
  d.Attachments = {{"interest.csv", "text/csv", "a,b\r\n1,2\r\n"},
                   {"Résumé \"1\".bin", "application/octet-stream", bytes}};
  const std::string message = MailDraftText(d);
  ExpectWellFormedLines(message);
  const Part p = ParsePart(message);
  ASSERT_EQ(p.headers.at("content-type").rfind("multipart/mixed;", 0), 0u);
  ASSERT_EQ(p.parts.size(), 3u);
  EXPECT_EQ(p.parts[0].parts.size(), 2u);  // the alternatives
  EXPECT_EQ(p.parts[1].headers.at("content-disposition"), "attachment; filename=\"interest.csv\"");
  EXPECT_EQ(p.parts[1].body, "a,b\r\n1,2\r\n");
  EXPECT_EQ(p.parts[2].headers.at("content-disposition"),
            "attachment; filename*=UTF-8''R%C3%A9sum%C3%A9%20%221%22.bin");
  EXPECT_EQ(p.parts[2].body, bytes);
}

struct TextCase {
  const char* name;
  std::string text;
  std::string decoded;  // what the reader gets back (line breaks as CR LF)
};

void PrintTo(const TextCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.text, c.decoded); }

class QuotedPrintableTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(QuotedPrintableTest, ReadsBackAsWritten) {
  const std::string encoded = EncodeQuotedPrintable(GetParam().text);
  ExpectWellFormedLines(encoded + "\r\n");
  EXPECT_EQ(DecodeQuotedPrintable(encoded), GetParam().decoded) << encoded;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedPrintableTest,
    ::testing::Values(TextCase{"plain", "Hello", "Hello"}, TextCase{"empty", "", ""},
                      TextCase{"line feeds become CR LF", "a\nb\n", "a\r\nb\r\n"},
                      TextCase{"trailing blanks kept", "a  \r\nb\t", "a  \r\nb\t"},
                      TextCase{"equals and accents", "x=1 €5 ¥ £", "x=1 €5 ¥ £"},
                      TextCase{"dot and From at a line start", ".\r\nFrom me", ".\r\nFrom me"},
                      TextCase{"long line", std::string(300, 'w'), std::string(300, 'w')},
                      TextCase{"long line of accents", std::string(100, 'a') + std::string(60, '\xE9'),
                               std::string(100, 'a') + std::string(60, '\xE9')},
                      TextCase{"blank at a soft break", std::string(75, 'a') + " b",
                               std::string(75, 'a') + " b"}),
    test::TestNames{});

TEST(MailDraftTest, LongAndForeignSubjectsAreFoldedAndEncoded) {
  TMailDraft d = Wish();
  d.Subject =
      "Zinsberechnung für Ihr Darlehen über dreißig Jahre mit monatlicher Tilgung und Sondertilgungen ✓";
  std::string message = MailDraftText(d);
  ExpectWellFormedLines(message);
  EXPECT_EQ(DecodeWords(ParsePart(message).headers.at("subject")), d.Subject);
  d.Subject =
      std::string("Plain words ") + std::string(20, 'x') + " and more plain words that go past the line";
  message = MailDraftText(d);
  ExpectWellFormedLines(message);
  EXPECT_EQ(ParsePart(message).headers.at("subject"), d.Subject);
}

// The mailboxes of an address header as a reader splits them: at commas
// outside quoted strings and angle brackets; each mailbox's display name with
// its quotes and escapes taken off, then " <address>".
std::vector<std::string> Mailboxes(const std::string& header) {
  std::vector<std::string> out(1);
  bool quoted = false, angle = false;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const char c = header[i];
    if (quoted && c == '\\' && i + 1 < header.size()) {
      out.back() += header[++i];
    } else if (c == '"' && !angle) {
      quoted = !quoted;
    } else if (c == ',' && !quoted && !angle) {
      out.emplace_back();
      while (i + 1 < header.size() && header[i + 1] == ' ') ++i;
    } else {
      if (!quoted) angle = c == '<' ? true : (c == '>' ? false : angle);
      out.back() += c;
    }
  }
  return out;
}

struct NameCase {
  const char* name;
  std::string mailbox;  // as the caller gives it
  std::string header;   // as it stands in the message, unfolded
  std::string read;     // what a reader takes it for
};
void PrintTo(const NameCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.mailbox, c.header); }

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

// A display name holding a special (RFC 5322: ( ) < > [ ] : ; @ \ , . and
// DQUOTE) is one quoted string, so "Smith, Jo" stays one mailbox.
TEST_P(DisplayNameTest, IsOnePhraseOfOneMailbox) {
  TMailDraft d = Wish();
  d.From = GetParam().mailbox;
  d.To = {GetParam().mailbox, "other@example.net"};
  const std::string message = MailDraftText(d);
  ExpectWellFormedLines(message);
  const Part p = ParsePart(message);
  EXPECT_EQ(p.headers.at("from"), GetParam().header);
  EXPECT_EQ(Mailboxes(p.headers.at("from")), std::vector<std::string>{GetParam().read});
  EXPECT_EQ(Mailboxes(p.headers.at("to")), (std::vector<std::string>{GetParam().read, "other@example.net"}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTest,
    ::testing::Values(NameCase{"Comma", "Smith, Jo <jo@example.com>", "\"Smith, Jo\" <jo@example.com>",
                               "Smith, Jo <jo@example.com>"},
                      NameCase{"Period", "John Q. Public <jqp@example.com>",
                               "\"John Q. Public\" <jqp@example.com>", "John Q. Public <jqp@example.com>"},
                      NameCase{"SemicolonAndColon", "Team: A; B <t@example.com>",
                               "\"Team: A; B\" <t@example.com>", "Team: A; B <t@example.com>"},
                      NameCase{"AtSign", "jo@home <jo@example.com>", "\"jo@home\" <jo@example.com>",
                               "jo@home <jo@example.com>"},
                      NameCase{"Parentheses", "Jo (work) <jo@example.com>", "\"Jo (work)\" <jo@example.com>",
                               "Jo (work) <jo@example.com>"},
                      NameCase{"QuoteAndBackslash", "Jo \"JJ\" O\\Neil <jo@example.com>",
                               "\"Jo \\\"JJ\\\" O\\\\Neil\" <jo@example.com>",
                               "Jo \"JJ\" O\\Neil <jo@example.com>"},
                      NameCase{"AlreadyQuoted", "\"Smith, Jo\" <jo@example.com>",
                               "\"Smith, Jo\" <jo@example.com>", "Smith, Jo <jo@example.com>"},
                      NameCase{"LooksEncoded", "=?UTF-8?B?QQ==?= <a@example.com>",
                               "\"=?UTF-8?B?QQ==?=\" <a@example.com>", "=?UTF-8?B?QQ==?= <a@example.com>"},
                      NameCase{"AtomsOnly", "Jo O'Neil-Smith <jo@example.com>",
                               "Jo O'Neil-Smith <jo@example.com>", "Jo O'Neil-Smith <jo@example.com>"},
                      NameCase{"BareAddress", "jo@example.com", "jo@example.com", "jo@example.com"}),
    test::TestNames());

// A name outside ASCII holding a comma is encoded words, which hide the comma.
TEST(MailDraftTest, AForeignNameWithACommaIsOneMailbox) {
  TMailDraft d = Wish();
  d.To = {"Müller, Zoë <zoe@example.org>", "plain@example.net"};
  const std::string message = MailDraftText(d);
  ExpectWellFormedLines(message);
  const std::vector<std::string> boxes = Mailboxes(ParsePart(message).headers.at("to"));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(DecodeWords(boxes[0]), "Müller, Zoë <zoe@example.org>");
  EXPECT_EQ(boxes[1], "plain@example.net");
}

// A word longer than a line cannot be folded at a blank: it goes as encoded
// words of at most 75 characters, on lines of at most 76.
TEST(MailDraftTest, WordsLongerThanALineAreEncoded) {
  TMailDraft d = Wish();
  const std::string word = "Interest-" + std::string(90, 'x') + "-end";
  d.Subject = "Report " + word + " done";
  d.From = "Jo " + word + " <jo@example.com>";
  d.To = {"Smith, " + word + " <s@example.com>"};
  const std::string message = MailDraftText(d);
  ExpectWellFormedLines(message);
  const Part p = ParsePart(message);
  EXPECT_EQ(DecodeWords(p.headers.at("subject")), d.Subject);
  EXPECT_EQ(DecodeWords(p.headers.at("from")), d.From);
  const std::vector<std::string> boxes = Mailboxes(p.headers.at("to"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(DecodeWords(boxes[0]), d.To[0]);
  for (const char* header : {"subject", "from", "to"}) {
    const std::string value = p.headers.at(header);
    for (std::size_t at = value.find("=?"); at != std::string::npos; at = value.find("=?", at + 1)) {
      const std::size_t close = value.find("?=", at + 10);
      ASSERT_NE(close, std::string::npos);
      EXPECT_LE(close + 2 - at, 75u) << header << ": " << value;
      at = close;
    }
  }
}

TEST(MailDraftTest, HeaderTextsCannotAddHeaders) {
  TMailDraft d = Wish();
  d.Subject = "Hi\r\nBcc: victim@example.com";
  d.To = {"a@example.com\r\nX-Evil: 1"};
  const Part p = ParsePart(MailDraftText(d));
  EXPECT_EQ(p.headers.count("bcc"), 0u);
  EXPECT_EQ(p.headers.count("x-evil"), 0u);
  EXPECT_EQ(p.headers.at("subject"), "Hi  Bcc: victim@example.com");
}

TEST(MailDraftTest, WritesAUniqueDraftFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "drafts";
  std::filesystem::create_directories(folder);
  std::string error = "x";
  const std::string first = WriteMailDraft(Wish(), folder.string(), "wish", error);
  EXPECT_EQ(error, "");
  const std::string second = WriteMailDraft(Wish(), folder.string(), "wish", error);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(std::filesystem::path(first).extension(), ".eml");
  EXPECT_EQ(std::filesystem::path(first).filename().string().rfind("wish-", 0), 0u);
  struct stat st {};
  ASSERT_EQ(stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(first, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ParsePart(text).body, Wish().Text);

  EXPECT_EQ(WriteMailDraft(Wish(), (folder / "missing").string(), "wish", error), "");
  EXPECT_NE(error.find("Cannot create an e-mail draft"), std::string::npos) << error;
}

TEST(MailDraftTest, MailtoFallback) {
  TMailDraft d = Wish();
  d.Text = "Line one\nLine 2 & more?";
  EXPECT_EQ(MailtoAddress(d),
            "mailto:feedback@example.com?cc=zoe@example.org,plain@example.net&subject=QZ%20Wishlist"
            "&body=Line%20one%0D%0ALine%202%20%26%20more%3F");
}

}  // namespace
}  // namespace zqt
