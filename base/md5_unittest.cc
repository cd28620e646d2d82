/*
 * Checks the digests against published vectors, then checks that input split into pieces hashes
 * the same as in one call, that a long message works, and that finishing wipes the context.
 */
#include "base/md5.h"

#include <string.h>

#include <string>

#include "gtest/gtest.h"

namespace base {

TEST(MD5Test, KnownVectors) {
  // RFC 1321 appendix A.5.
  static const struct {
    const char* input;
    const char* digest;
  } kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890"
       "1234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.digest, MD5String(c.input)) << c.input;
}

TEST(MD5Test, StreamingMatchesOneShotAcrossBlockBoundaries) {
  std::string data;
  // Multiplying by 7 makes the bytes cycle through all 256 values, so a misplaced byte shows up in
  // the digest.
  for (int i = 0; i < 1000; ++i)
    data.push_back(static_cast<char>(i * 7));

  MD5Digest one_shot;
  MD5Sum(data.data(), data.size(), &one_shot);

  // Chunk sizes that straddle the 64-byte block and the 56-byte padding limit.
  for (size_t chunk : {1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
    MD5Context ctx;
    MD5Init(&ctx);
    // The last piece may be shorter: size 999 leaves one byte for a second call.
    for (size_t pos = 0; pos < data.size(); pos += chunk)
      MD5Update(&ctx, StringPiece(data).substr(pos, chunk));
    MD5Digest streamed;
    MD5Final(&streamed, &ctx);
    EXPECT_EQ(MD5DigestToBase16(one_shot), MD5DigestToBase16(streamed)) << chunk;
  }
}

TEST(MD5Test, MillionAs) {
  // 1000000 bytes are 15625 full blocks, so the last block holds nothing but padding.
  std::string data(1000000, 'a');
  EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", MD5String(data));
}

TEST(MD5Test, FinalClearsContext) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, "abc");
  MD5Digest digest;
  MD5Final(&digest, &ctx);

  MD5Context zero;
  memset(&zero, 0, sizeof(zero));
  // 16 + 8 + 64 bytes leave no padding between fields, so the raw memory can be compared.
  EXPECT_EQ(88u, sizeof(ctx));
  EXPECT_EQ(0, memcmp(&zero, &ctx, sizeof(ctx)));
  EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", MD5DigestToBase16(digest));
}

}  // namespace base
