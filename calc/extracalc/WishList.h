// The wish-list message of the extra calculators' "Other" page: what the user
// would like calculated, sent to the maker's feedback address with a copy to
// the user, as an e-mail draft the user sends from the mail program.
#pragma once

#include <string>

#include "platform/MailDraft.h"

namespace zqt {

// Who sends the wish, where it goes and what the program says about itself;
// the application fills it (the calculators cannot reach the product record
// or the user's settings).
struct TWishListSender {
  std::string ProductTitle;     // the program's name, version and installed options
  std::string UserName;         // empty when the program does not know it
  std::string UserEmail;        // likewise
  std::string FeedbackAddress;  // the maker's contact address of the product record
};

inline constexpr const char* kWishListSubject = "QZ Wishlist";
inline constexpr const char* kWishListFailed = "There was an error, the email was not sent.";

// The message: the program's version, the sender (a line left out when
// neither the user's name nor address is known), a line of stars and the
// wish. Without a feedback address the draft has no recipient, for the user
// to fill in.
TMailDraft WishListDraft(const TWishListSender& sender, const std::string& wish);

// The text shown once the draft is open: where the message went and thanks.
std::string WishListSentText(bool withAttachments);

}  // namespace zqt
