#include "calc/destinations/ReportDestinations.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "calc/destinations/HtmlPage.h"
#include "calc/destinations/ReportMail.h"
#include "calc/destinations/TableFile.h"
#include "common/files/OpenDocTexts.h"
#include "common/files/Paths.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/MailDraft.h"

namespace zqt {

namespace {

// Removes the files of one e-mail run however it ends.
class TempFiles {
 public:
  TempFiles() = default;
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;
  ~TempFiles() {
    for (const std::string& f : files_) {
      std::error_code ec;
      std::filesystem::remove(f, ec);
    }
  }
  void Add(const std::string& file) { files_.push_back(file); }

 private:
  std::vector<std::string> files_;
};

}  // namespace

TReportFileDestinations::TReportFileDestinations(std::unique_ptr<TDestinationHost> host)
    : host_(std::move(host)) {}

TReportFileDestinations::~TReportFileDestinations() = default;

void TReportFileDestinations::Produce(TRepInt& engine, std::uint8_t destination) {
  if (!engine.Request()) return;
  switch (destination) {
    case rdSpreadsheet:
    case rdDocument:
      SaveTableFile(engine, destination);
      break;
    case rdClipboard:
      CopyToClipboard(engine);
      break;
    case rdEmail:
      SendEmailDraft(engine);
      break;
    case rdWebPage:
      ShowWebPage(engine);
      break;
    default:
      break;
  }
}

void TReportFileDestinations::SaveTableFile(TRepInt& engine, std::uint8_t destination) {
  const bool sheet = destination == rdSpreadsheet;
  const std::string defaultFile =
      DocumentsFolder() + "/" + (sheet ? kSpreadsheetFileName : kDocumentFileName);
  const std::string file = host_->AskSaveFile(defaultFile, sheet ? kSpreadsheetFilter : kDocumentFilter);
  if (file.empty()) return;
  std::string error;
  if (!WriteTableFile(engine, file, error)) throw std::runtime_error(error);
  OpenOrSay(file);
}

void TReportFileDestinations::OpenOrSay(const std::string& file) {
  if (host_->Open(file)) return;
  // The file is written all the same: the user can open it by its path.
  host_->SetClipboard(file);
  MsgError(NotOpenedText(file));
}

void TReportFileDestinations::CopyToClipboard(TRepInt& engine) {
  host_->SetClipboard(ClipboardReportText(engine));
  MsgInfo(kCopiedToClipboardText);
}

bool TReportFileDestinations::ShowWebPage(TRepInt& engine) {
  TRepInput& rq = *engine.Request();
  rq.WebPage = WebPageFileOf(rq);
  std::string page;
  {
    CursorGuard busy;
    page = HtmlPageText(engine);
  }
  std::string error;
  if (!WriteHtmlPage(page, rq.WebPage, error)) {
    MsgError(std::string(kWebPageProblemText) + "\r\n" + error);
    return false;
  }
  OpenOrSay(rq.WebPage);
  return true;
}

void TReportFileDestinations::SendEmailDraft(TRepInt& engine) {
  TRepInput& rq = *engine.Request();
  TempFiles temps;
  // A unique name in the private temporary folder, kept while its ".html"
  // twin is in use so no other run takes the same name.
  const std::string stem = CreateTempFile();
  if (stem.empty()) {
    MsgError(kEmailProblemText);
    return;
  }
  temps.Add(stem);
  const std::string pageFile = std::filesystem::path(stem).replace_extension(".html").string();
  temps.Add(pageFile);

  std::string body;
  std::string plain;
  {
    CursorGuard busy;
    const std::string page = HtmlPageText(engine);
    std::string error;
    std::string written;
    if (!WriteHtmlPage(page, pageFile, error) || !ReadFileBytes(pageFile, written)) {
      MsgError(kEmailProblemText);
      return;
    }
    body = ReportMailBody(written, rq.EmailTemplate);
    plain = ReportPlainText(engine);
  }

  const TMailDraft draft = ReportMailDraft(body, plain);
  std::string error;
  const std::string draftFile = WriteMailDraft(draft, PrivateTempFolder(), "report", error);
  // The draft file stays for the mail program, which reads it after this
  // returns; the private temporary folder goes when the program ends.
  const bool opened = (!draftFile.empty() && host_->Open(draftFile)) || host_->Open(MailtoAddress(draft));
  if (opened) {
    MsgInfo(kEmailSavedText);
  } else {
    host_->SetClipboard(body);
    MsgError(kEmailCopiedText);
  }
}

}  // namespace zqt
