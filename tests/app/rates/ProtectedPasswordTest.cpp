// The protected form of a stored password: it opens with the key it was made
// with and no other, never shows the password, differs each time it is made,
// and an unmarked older value is taken as the plain password.
#include <gtest/gtest.h>

#include <string>

#include "app/rates/ProtectedPassword.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

constexpr const char* kKey = "u5E2rOptionsKeyFromTheKeyFile";

struct RoundTripCase {
  const char* name;
  std::string plain;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.plain); }

class ProtectedPasswordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ProtectedPasswordRoundTrip, OpensWithItsKey) {
  const std::string& plain = GetParam().plain;
  std::string stored;
  ASSERT_TRUE(ProtectText(plain, kKey, stored));
  EXPECT_TRUE(stored.starts_with("enc1:")) << stored;
  EXPECT_TRUE(IsProtectedText(stored));
  if (plain.size() >= 3) {
    EXPECT_EQ(stored.find(plain), std::string::npos) << stored;
  }
  EXPECT_EQ(stored.find_first_of("\r\n\"'; "), std::string::npos) << "fits an INI value: " << stored;
  std::string back = "left over";
  ASSERT_TRUE(UnprotectText(stored, kKey, back));
  EXPECT_EQ(back, plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtectedPasswordRoundTrip,
                         ::testing::Values(RoundTripCase{"empty", ""}, RoundTripCase{"one character", "x"},
                                           RoundTripCase{"ordinary", "proxy-pa55word"},
                                           RoundTripCase{"eighty characters", std::string(80, 'p')},
                                           RoundTripCase{"non ascii", "p\xC3\xA4ss \xE2\x82\xAC=;\"'"},
                                           RoundTripCase{"looks marked", "enc1:AAAA"}),
                         test::TestNames());

TEST(ProtectedPassword, DiffersEachTimeItIsMade) {
  std::string a, b;
  ASSERT_TRUE(ProtectText("same password", kKey, a));
  ASSERT_TRUE(ProtectText("same password", kKey, b));
  EXPECT_NE(a, b);
}

TEST(ProtectedPassword, AnotherKeyOpensNothing) {
  std::string stored, plain = "left over";
  ASSERT_TRUE(ProtectText("secret", kKey, stored));
  EXPECT_FALSE(UnprotectText(stored, "another users key", plain));
  EXPECT_EQ(plain, "");
  EXPECT_FALSE(UnprotectText(stored, "", plain));
}

TEST(ProtectedPassword, NoKeyProtectsNothing) {
  std::string stored = "left over";
  EXPECT_FALSE(ProtectText("secret", "", stored));
  EXPECT_EQ(stored, "");
}

struct DamageCase {
  const char* name;
  int at;        // index into the base64 text (negative: from its end); -100: cut to 10 characters
  char becomes;  // the character put there
};
void PrintTo(const DamageCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.at, c.becomes); }

class DamagedProtectedPassword : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedProtectedPassword, OpensToNothing) {
  const DamageCase& c = GetParam();
  std::string stored;
  ASSERT_TRUE(ProtectText("secret password", kKey, stored));
  if (c.at == -100) {
    stored.resize(5 + 12);
  } else {
    const std::size_t i =
        c.at >= 0 ? 5 + static_cast<std::size_t>(c.at) : stored.size() - static_cast<std::size_t>(-c.at);
    stored[i] = stored[i] == c.becomes ? 'B' : c.becomes;
  }
  std::string plain = "left over";
  EXPECT_FALSE(UnprotectText(stored, kKey, plain)) << stored;
  EXPECT_EQ(plain, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProtectedPassword,
                         ::testing::Values(DamageCase{"nonce changed", 2, 'A'},
                                           DamageCase{"cipher text changed", 17, 'Z'},
                                           DamageCase{"tag changed", -3, 'Q'},
                                           DamageCase{"not base64", 6, '*'},
                                           DamageCase{"too short", -100, 0}),
                         test::TestNames());

struct PlainCase {
  const char* name;
  const char* stored;
};
void PrintTo(const PlainCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.stored); }

class OlderPlainPassword : public ::testing::TestWithParam<PlainCase> {};

TEST_P(OlderPlainPassword, IsTakenAsItStands) {
  std::string plain;
  EXPECT_FALSE(IsProtectedText(GetParam().stored));
  ASSERT_TRUE(UnprotectText(GetParam().stored, "", plain));
  EXPECT_EQ(plain, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, OlderPlainPassword,
                         ::testing::Values(PlainCase{"word", "hunter2"}, PlainCase{"empty", ""},
                                           PlainCase{"upper case mark", "ENC1:abcd"},
                                           PlainCase{"mark later in the text", "x enc1:abcd"}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
