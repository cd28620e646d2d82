#include "base/base64.h"

#include <string>

#include "base/modp_b64.h"
#include "gtest/gtest.h"

namespace base {

TEST(Base64Test, EncodeRfc4648Vectors) {
  static const struct {
    const char* input;
    const char* encoded;
  } kCases[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : kCases) {
    std::string encoded;
    Base64Encode(c.input, &encoded);
    EXPECT_EQ(c.encoded, encoded);

    std::string decoded = "unchanged";
    EXPECT_TRUE(Base64Decode(encoded, &decoded));
    EXPECT_EQ(c.input, decoded);
  }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<char>(i));
  std::string encoded, decoded;
  Base64Encode(all, &encoded);
  EXPECT_EQ(344u, encoded.size());
  EXPECT_TRUE(Base64Decode(encoded, &decoded));
  EXPECT_EQ(all, decoded);
}

TEST(Base64Test, DecodeRejectsMalformedInputAndKeepsOutput) {
  static const char* const kBad[] = {
      "Zm9",       // not a multiple of 4
      "Zm9v\n",    // line break
      "Zm 9v",     // space inside (length 5)
      "Zm 9",      // space inside (length 4)
      "Z=9v",      // padding in the middle
      "Zg==Zg==",  // padding before the end
      "Z===",      // three padding characters
      "====",
      "Zm9-",      // URL-safe character
      "Zm9\xff",
  };
  for (const char* bad : kBad) {
    std::string out = "unchanged";
    EXPECT_FALSE(Base64Decode(bad, &out)) << bad;
    EXPECT_EQ("unchanged", out);
  }
}

TEST(Base64Test, DecodeAcceptsNonCanonicalTrailingBits) {
  // 'h' differs from 'g' only in bits that a one-byte group does not use.
  std::string out;
  EXPECT_TRUE(Base64Decode("Zh==", &out));
  EXPECT_EQ("f", out);
}

TEST(Base64Test, CodecReportsLengths) {
  char dest[modp_b64_encode_len(3)];
  EXPECT_EQ(4u, modp_b64_encode(dest, "foo", 3));
  EXPECT_STREQ("Zm9v", dest);

  char plain[modp_b64_decode_len(4)];
  EXPECT_EQ(0u, modp_b64_decode(plain, "", 0));
  EXPECT_EQ(3u, modp_b64_decode(plain, "Zm9v", 4));
  EXPECT_EQ(MODP_B64_ERROR, modp_b64_decode(plain, "Zm9", 3));
}

}  // namespace base
