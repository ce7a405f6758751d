// The report destinations beside the printer: the spreadsheet file (4), the
// document file (5), the clipboard (6), the e-mail draft (7) and the web page
// (8), as TRepInt::Produce hands them on. What needs the desktop (the save
// dialog, opening a file, page or draft with its program, the clipboard) goes
// through TDestinationHost, which the Qt layer supplies and tests replace.
//
// A table file that cannot be written is an error that Produce shows; a web
// page that cannot be saved is reported and no older page of that name is
// shown in its place. A written file or page that the desktop cannot open is
// named in an error box and its path put on the clipboard. The e-mail draft
// is an RFC 5322 draft file opened with the desktop's mail handler (a mailto:
// address when no draft opens); when neither opens, the mail's body goes to
// the clipboard instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "calc/RepInt.h"

namespace zqt {

class TDestinationHost {
 public:
  virtual ~TDestinationHost() = default;
  // The save dialog on `defaultFile` with a filter "Name (*.ext)|*.ext"; the
  // chosen file, or empty when the user cancelled.
  virtual std::string AskSaveFile(const std::string& defaultFile, const std::string& filter) = 0;
  // Opens a document, page or mail draft (or a mailto: address) with the
  // desktop's handler; false when it could not be opened.
  virtual bool Open(const std::string& target) = 0;
  // Puts the text on the clipboard.
  virtual void SetClipboard(const std::string& text) = 0;
};

// The boxes of the destinations.
inline constexpr const char* kCopiedToClipboardText =
    "Copied report to the Clipboard.\r\nUse Ctrl+V to Paste into other document.";
inline constexpr const char* kEmailProblemText = "There was a problem creating an email draft automatically.";
inline constexpr const char* kEmailSavedText = "A draft email has been opened in your email program.";
inline constexpr const char* kEmailCopiedText =
    "There was a problem creating an email draft automatically.\r\n\r\nThe report has instead been "
    "copied to the clipboard\r\nso that you can use Ctrl+V to paste it into your own email.";
inline constexpr const char* kWebPageProblemText = "The web page could not be saved.";

class TReportFileDestinations : public TReportDestinations {
 public:
  explicit TReportFileDestinations(std::unique_ptr<TDestinationHost> host);
  ~TReportFileDestinations() override;

  // Destinations 4 to 8 of the engine's current request; other codes do nothing.
  void Produce(TRepInt& engine, std::uint8_t destination) override;

  // The steps, each for the engine's current request.
  // 4 and 5: the save dialog, the file written, then opened. A write error is thrown.
  void SaveTableFile(TRepInt& engine, std::uint8_t destination);
  // 6: the clipboard, then a box says so.
  void CopyToClipboard(TRepInt& engine);
  // 7: the e-mail draft.
  void SendEmailDraft(TRepInt& engine);
  // 8: the web page saved and shown in the browser. False when it was not saved.
  bool ShowWebPage(TRepInt& engine);

  TDestinationHost& Host() { return *host_; }

 private:
  // Opens a written file; when the desktop cannot, says so with its path,
  // which goes to the clipboard.
  void OpenOrSay(const std::string& file);

  std::unique_ptr<TDestinationHost> host_;
};

}  // namespace zqt
