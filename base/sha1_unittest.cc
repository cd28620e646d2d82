#include "base/sha1.h"

#include <string>

#include "gtest/gtest.h"

namespace base {

namespace {

std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xf]);
  }
  return out;
}

}  // namespace

TEST(SHA1Test, KnownVectors) {
  // FIPS 180-1 appendices A and B, plus the lengths around the padding limit.
  static const struct {
    std::string input;
    const char* digest;
  } kCases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : kCases) {
    const std::string hash = SHA1HashString(c.input);
    EXPECT_EQ(kSHA1Length, hash.size());
    EXPECT_EQ(c.digest, ToHex(hash)) << c.input.size();
  }
}

TEST(SHA1Test, HashBytesMatchesHashString) {
  const std::string input = "The quick brown fox jumps over the lazy dog";
  unsigned char hash[kSHA1Length];
  SHA1HashBytes(reinterpret_cast<const unsigned char*>(input.data()), input.size(), hash);
  EXPECT_EQ("2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
            ToHex(std::string(reinterpret_cast<char*>(hash), kSHA1Length)));
}

}  // namespace base
