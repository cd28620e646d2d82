#include "base/base64url.h"

#include <string>

#include "gtest/gtest.h"

namespace base {

TEST(Base64UrlTest, EncodeUsesUrlSafeAlphabet) {
  const std::string input("\xfb\xff", 2);
  std::string out;
  Base64UrlEncode(input, Base64UrlEncodePolicy::INCLUDE_PADDING, &out);
  EXPECT_EQ("-_8=", out);
  Base64UrlEncode(input, Base64UrlEncodePolicy::OMIT_PADDING, &out);
  EXPECT_EQ("-_8", out);
  Base64UrlEncode("f", Base64UrlEncodePolicy::OMIT_PADDING, &out);
  EXPECT_EQ("Zg", out);
  Base64UrlEncode("", Base64UrlEncodePolicy::OMIT_PADDING, &out);
  EXPECT_EQ("", out);
}

TEST(Base64UrlTest, DecodePolicies) {
  const bool kOk = true;
  const bool kFail = false;
  static const struct {
    const char* input;
    Base64UrlDecodePolicy policy;
    bool ok;
  } kCases[] = {
      {"-_8", Base64UrlDecodePolicy::IGNORE_PADDING, kOk},
      {"-_8", Base64UrlDecodePolicy::DISALLOW_PADDING, kOk},
      {"-_8", Base64UrlDecodePolicy::REQUIRE_PADDING, kFail},
      {"-_8=", Base64UrlDecodePolicy::IGNORE_PADDING, kOk},
      {"-_8=", Base64UrlDecodePolicy::REQUIRE_PADDING, kOk},
      {"-_8=", Base64UrlDecodePolicy::DISALLOW_PADDING, kFail},
      {"+/8=", Base64UrlDecodePolicy::IGNORE_PADDING, kFail},
      {"+/8=", Base64UrlDecodePolicy::REQUIRE_PADDING, kFail},
      {"+/8=", Base64UrlDecodePolicy::DISALLOW_PADDING, kFail},
      {"-_8?", Base64UrlDecodePolicy::IGNORE_PADDING, kFail},
      {"A", Base64UrlDecodePolicy::IGNORE_PADDING, kFail},
  };
  for (const auto& c : kCases) {
    std::string out = "unchanged";
    EXPECT_EQ(c.ok, Base64UrlDecode(c.input, c.policy, &out))
        << c.input << " policy " << static_cast<int>(c.policy);
    EXPECT_EQ(c.ok ? std::string("\xfb\xff", 2) : std::string("unchanged"), out)
        << c.input;
  }
}

TEST(Base64UrlTest, DecodeStandardTextWithoutUrlCharacters) {
  std::string out;
  EXPECT_TRUE(Base64UrlDecode("Zm9v", Base64UrlDecodePolicy::REQUIRE_PADDING, &out));
  EXPECT_EQ("foo", out);
  EXPECT_TRUE(Base64UrlDecode("Zm8", Base64UrlDecodePolicy::DISALLOW_PADDING, &out));
  EXPECT_EQ("fo", out);
}

}  // namespace base
