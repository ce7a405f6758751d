#include "calc/destinations/ReportMail.h"

#include "calc/IntObj.h"
#include "calc/Narrative.h"
#include "calc/RepInt.h"
#include "calc/destinations/HtmlPage.h"
#include "calc/destinations/TableFile.h"

namespace zqt {

std::string ReportMailBody(const std::string& page, const std::string& emailTemplateFile) {
  return FillTemplateFile(emailTemplateFile, kMailBodyMarker, page);
}

std::string ReportPlainText(TRepInt& engine) {
  const TRepInput* rq = engine.Request();
  if (!rq) return {};
  if (rq->Style == kTableStyle) return ClipboardReportText(engine);
  if (rq->Style == kTextStyle) {
    const std::uint8_t compound = engine.Input ? engine.Input->CompoundStyle : std::uint8_t{csNo};
    return engine.BuildNarrative(StandardNarrativeTemplates(compound), true, false);
  }
  return {};
}

bool IsHtmlBody(const std::string& body) {
  return body.find('<') != std::string::npos && body.find('>') != std::string::npos;
}

TMailDraft ReportMailDraft(const std::string& body, const std::string& plainText) {
  TMailDraft draft;
  draft.Subject = kReportMailSubject;
  draft.Text = plainText;
  if (IsHtmlBody(body)) draft.Html = body;
  return draft;
}

}  // namespace zqt
