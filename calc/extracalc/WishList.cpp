#include "calc/extracalc/WishList.h"

#include "common/text/Html.h"

namespace zqt {

TMailDraft WishListDraft(const TWishListSender& sender, const std::string& wish) {
  TMailDraft draft;
  if (!sender.FeedbackAddress.empty()) draft.To = {sender.FeedbackAddress};
  if (!sender.UserEmail.empty()) {
    draft.From = sender.UserName.empty() ? sender.UserEmail : sender.UserName + " <" + sender.UserEmail + ">";
    draft.Cc = {sender.UserEmail};
  }
  draft.Subject = kWishListSubject;
  std::string& t = draft.Text;
  t = std::string("Current program version and installed options:") + CrLf + sender.ProductTitle + CrLf;
  if (!sender.UserName.empty() || !sender.UserEmail.empty())
    t += "Sender: " + sender.UserName + "  " + sender.UserEmail + CrLf;
  t += CrLf;
  t += std::string("******************************") + CrLf;
  t += CrLf;
  t += wish;
  return draft;
}

std::string WishListSentText(bool withAttachments) {
  // The message is not sent from here: the mail program opens it as a draft.
  return std::string("The email ") + (withAttachments ? "and attachments have" : "has") +
         " been opened as a draft in your mail program, ready to send." + CrLf + CrLf +
         "Thank you for your comments.";
}

}  // namespace zqt
