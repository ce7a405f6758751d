// E-mail drafts: a message the user is to check and send from the desktop's
// own mail program, written as an RFC 5322 message file (".eml") marked
// "X-Unsent: 1" so mail programs open it as a draft instead of as received
// mail. The message carries a text part, an HTML part beside it when one is
// given (multipart/alternative) and any attachments (multipart/mixed), all in
// 7-bit form: texts as UTF-8 quoted-printable, attachments base64, headers
// with non-ASCII words, or a word too long for a line, as RFC 2047 encoded
// words (each at most 75 characters, on lines of at most 76). A display name
// holding a special character (RFC 5322: "," "." ";" "@" and the like) is
// written as a quoted string, so "Smith, Jo" stays one mailbox. Header texts
// lose their line breaks, so no text of the user's can add a header. Where no draft can be
// opened, the same message fits a mailto: address (without HTML and
// attachments).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zqt {

struct TMailAttachment {
  std::string FileName;  // the name the receiver sees
  std::string ContentType = "application/octet-stream";
  std::string Data;  // the bytes
};

struct TMailDraft {
  std::string From;  // "Name <address>" or an address (the name quoted or not); left out when empty
  std::vector<std::string> To;  // each "Name <address>" or an address
  std::vector<std::string> Cc;
  std::string Subject;
  std::string Text;  // the text part (UTF-8); "\n" and "\r\n" line breaks
  std::string Html;  // the HTML part (UTF-8); none when empty
  std::vector<TMailAttachment> Attachments;
};

// The whole message, every line ending in CR LF and none longer than 78
// characters, dated `when`.
std::string MailDraftText(const TMailDraft& draft,
                          std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

// Writes the draft as a new file with a unique name "<stem>-XXXXXX.eml" in
// `folder` (mode 0600) and returns its full name; empty with `error` set when
// it could not be written.
std::string WriteMailDraft(const TMailDraft& draft, const std::string& folder, const std::string& stem,
                           std::string& error);

// The draft as a mailto: address: recipients, cc, subject and the text part,
// percent-encoded as UTF-8.
std::string MailtoAddress(const TMailDraft& draft);

// The pieces of the message, for other writers of mail.
std::string EncodeQuotedPrintable(const std::string& text);  // line breaks become CR LF
std::string EncodeBase64Lines(const std::string& bytes);     // lines of 76 characters
// The header's value as it stands when it is printable ASCII, else as encoded
// words; `used` is the length of the header name and ": " before it.
std::string EncodeHeaderText(const std::string& text, std::size_t used);

}  // namespace zqt
