// The report as an e-mail draft. The mail's body is the report's page (the
// HTML page of the web-page destination), wrapped in the e-mail template when
// there is one; a body holding markup goes in as the HTML part. The text part
// is always the report's plain form (the heading and tab-joined rows, or the
// narrative), so a mail program that shows only text still shows the report.
#pragma once

#include <string>

#include "platform/MailDraft.h"

namespace zqt {

class TRepInt;

inline constexpr const char* kReportMailSubject = "Interest Calculation";

// The page inside the e-mail template (every kMailBodyMarker replaced), or the
// page itself when the template is not named or cannot be read.
std::string ReportMailBody(const std::string& page, const std::string& emailTemplateFile);

// The plain form of the engine's current request: for the table style the
// heading and every row in tab mode, for the text style the narrative as plain
// paragraphs, for any other style nothing.
std::string ReportPlainText(TRepInt& engine);

// True when a body is to be sent as HTML: it holds both a "<" and a ">".
bool IsHtmlBody(const std::string& body);

// The draft: no recipients, the subject "Interest Calculation", the plain text
// as its text part, and the body as its HTML part when it holds markup.
TMailDraft ReportMailDraft(const std::string& body, const std::string& plainText);

}  // namespace zqt
