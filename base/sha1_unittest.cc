/*
 * Checks digests against known answers and the two block compressions against each other. Fixed
 * vectors go through the public functions; seeded random data then compares the compressions
 * directly and whole hashes through both paths, so a failure repeats with the same bytes.
 */
#include "base/sha1.h"

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>

#include "base/sha1_internal.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// c is unsigned so that bytes from 0x80 up give indexes 0 to 15, not negative ones.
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

// A 55-byte tail is the longest whose padding fits its own block; 56 needs a second. Lengths 64
// and 1000000 = 15625 * 64 leave nothing in the buffer, so their last block is padding alone.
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

TEST(SHA1Test, AcceleratedCompressionMatchesPortable) {
  internal::SHA1CompressFunction accelerated = internal::SHA1AcceleratedCompress();
  if (!accelerated)
    GTEST_SKIP() << "no SHA instructions on this processor";
  std::mt19937 random(1);
  uint8_t blocks[64 * 9];
  for (int trial = 0; trial < 200; ++trial) {
    for (uint8_t& byte : blocks)
      byte = static_cast<uint8_t>(random());
    // Random chaining words, not just the fixed initial ones, as the compressions must agree from
    // whatever state earlier blocks leave.
    uint32_t portable[5];
    for (uint32_t& word : portable)
      word = random();
    uint32_t fast[5];
    memcpy(fast, portable, sizeof(fast));
    // Cycles through 1 to 9 blocks, so the state carried from block to block inside one call is
    // compared too.
    const size_t count = 1 + trial % 9;
    internal::SHA1PortableCompress(portable, blocks, count);
    accelerated(fast, blocks, count);
    for (int i = 0; i < 5; ++i)
      ASSERT_EQ(portable[i], fast[i]) << "trial " << trial << " word " << i;
  }
}

// Every length through several blocks, and a few large ones, hash the same
// on the portable path as on the one this processor takes.
TEST(SHA1Test, HashBytesMatchesPortableAtEveryLength) {
  // Without the SHA instructions both sides take the portable path, and the comparison holds
  // trivially.
  std::mt19937 random(2);
  std::string data(70000, '\0');
  for (char& c : data)
    c = static_cast<char>(random());
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
  auto check = [&](size_t offset, size_t length) {
    unsigned char expected[kSHA1Length];
    unsigned char actual[kSHA1Length];
    internal::SHA1HashBytesPortable(bytes + offset, length, expected);
    SHA1HashBytes(bytes + offset, length, actual);
    EXPECT_EQ(0, memcmp(expected, actual, kSHA1Length)) << offset << "+" << length;
  };
  for (size_t length = 0; length <= 300; ++length)
    check(length % 7, length);  // unaligned starts too
  // In turn 63 blocks and 63 bytes, 64 blocks exactly, 1024 blocks and 1 byte, 1093 blocks and 48
  // bytes.
  for (size_t length : {4095u, 4096u, 65537u, 70000u})
    check(0, length);
}

}  // namespace base
