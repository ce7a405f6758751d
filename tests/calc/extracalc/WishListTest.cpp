// The wish-list draft: recipients, subject and the body the maker reads.
#include <gtest/gtest.h>

#include "calc/extracalc/WishList.h"

namespace zqt {
namespace {

TEST(WishListTest, DraftToTheMakerWithACopyToTheUser) {
  TWishListSender sender;
  sender.ProductTitle = "Zopal Interest Calculator V4.0.0";
  sender.UserName = "Ann Lee";
  sender.UserEmail = "ann@example.org";
  sender.FeedbackAddress = "wishes@example.com";
  const TMailDraft d = WishListDraft(sender, "A leap-year calculator\r\nplease");
  EXPECT_EQ(d.To, std::vector<std::string>{"wishes@example.com"});
  EXPECT_EQ(d.Cc, std::vector<std::string>{"ann@example.org"});
  EXPECT_EQ(d.From, "Ann Lee <ann@example.org>");
  EXPECT_EQ(d.Subject, "QZ Wishlist");
  EXPECT_EQ(d.Text,
            "Current program version and installed options:\r\n"
            "Zopal Interest Calculator V4.0.0\r\n"
            "Sender: Ann Lee  ann@example.org\r\n"
            "\r\n"
            "******************************\r\n"
            "\r\n"
            "A leap-year calculator\r\nplease");
  EXPECT_TRUE(d.Html.empty());
}

// Nothing known of the user: no copy, no sender and no "Sender:" line with
// nothing behind it.
TEST(WishListTest, WithoutTheUsersNameAndAddressNoSenderLine) {
  TWishListSender sender;
  sender.ProductTitle = "Zopal Interest Calculator V4.0.0";
  sender.FeedbackAddress = "support@brenmor.example.com";
  const TMailDraft d = WishListDraft(sender, "x");
  EXPECT_TRUE(d.Cc.empty());
  EXPECT_TRUE(d.From.empty());
  EXPECT_EQ(d.To, std::vector<std::string>{"support@brenmor.example.com"});
  EXPECT_EQ(d.Text,
            "Current program version and installed options:\r\n"
            "Zopal Interest Calculator V4.0.0\r\n"
            "\r\n"
            "******************************\r\n"
            "\r\n"
            "x");
}

// No address is made up: without the maker's address the user fills one in.
TEST(WishListTest, WithoutAFeedbackAddressNoRecipient) {
  EXPECT_TRUE(WishListDraft(TWishListSender{}, "x").To.empty());
  EXPECT_TRUE(TWishListSender{}.FeedbackAddress.empty());
}

TEST(WishListTest, SentText) {
  EXPECT_EQ(WishListSentText(false),
            "The email has been opened as a draft in your mail program, ready to send.\r\n\r\n"
            "Thank you for your comments.");
  EXPECT_EQ(WishListSentText(true).rfind("The email and attachments have been opened", 0), 0u);
}

}  // namespace
}  // namespace zqt
