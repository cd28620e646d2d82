#include "base/sha1.h"

#include <stdint.h>
#include <string.h>

namespace base {

namespace {

// The running state of one digest computation.
class SecureHashAlgorithm {
 public:
  SecureHashAlgorithm() { Init(); }

  void Init();
  void Update(const void* data, size_t nbytes);
  void Final();

  // The digest once Final() has run.
  const unsigned char* Digest() const { return digest_; }

 private:
  void Pad();
  void Process();

  uint32_t H[5];   // chaining words
  uint8_t M[64];   // the block being collected
  uint32_t cursor_;  // bytes in M
  uint64_t l_;       // message length in bits
  unsigned char digest_[kSHA1Length];
};

inline uint32_t S(uint32_t n, uint32_t X) {
  return (X << n) | (X >> (32 - n));
}

// The four round functions and constants, each used for 20 of the 80 steps.
inline uint32_t F0(uint32_t B, uint32_t C, uint32_t D) {
  return D ^ (B & (C ^ D));  // (B & C) | (~B & D)
}
inline uint32_t F1(uint32_t B, uint32_t C, uint32_t D) {
  return B ^ C ^ D;
}
inline uint32_t F2(uint32_t B, uint32_t C, uint32_t D) {
  return (B & C) | (D & (B | C));  // majority
}

const uint32_t kK0 = 0x5a827999;
const uint32_t kK1 = 0x6ed9eba1;
const uint32_t kK2 = 0x8f1bbcdc;
const uint32_t kK3 = 0xca62c1d6;

inline uint32_t LoadBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

void SecureHashAlgorithm::Init() {
  cursor_ = 0;
  l_ = 0;
  H[0] = 0x67452301;
  H[1] = 0xefcdab89;
  H[2] = 0x98badcfe;
  H[3] = 0x10325476;
  H[4] = 0xc3d2e1f0;
}

void SecureHashAlgorithm::Final() {
  Pad();
  Process();
  for (int t = 0; t < 5; ++t) {
    digest_[4 * t] = static_cast<unsigned char>(H[t] >> 24);
    digest_[4 * t + 1] = static_cast<unsigned char>(H[t] >> 16);
    digest_[4 * t + 2] = static_cast<unsigned char>(H[t] >> 8);
    digest_[4 * t + 3] = static_cast<unsigned char>(H[t]);
  }
}

void SecureHashAlgorithm::Update(const void* data, size_t nbytes) {
  const uint8_t* d = reinterpret_cast<const uint8_t*>(data);
  l_ += static_cast<uint64_t>(nbytes) * 8;
  while (nbytes) {
    size_t n = 64 - cursor_;
    if (n > nbytes)
      n = nbytes;
    memcpy(M + cursor_, d, n);
    cursor_ += static_cast<uint32_t>(n);
    d += n;
    nbytes -= n;
    if (cursor_ == 64)
      Process();
  }
}

void SecureHashAlgorithm::Pad() {
  M[cursor_++] = 0x80;

  if (cursor_ > 64 - 8) {
    // No room for the length in this block.
    while (cursor_ < 64)
      M[cursor_++] = 0;
    Process();
  }

  while (cursor_ < 64 - 8)
    M[cursor_++] = 0;

  for (int i = 7; i >= 0; --i)
    M[cursor_++] = static_cast<uint8_t>(l_ >> (8 * i));
}

void SecureHashAlgorithm::Process() {
  // The message schedule: the block's 16 big-endian words, then 64 more.
  uint32_t w[80];
  uint32_t t;
  for (t = 0; t < 16; ++t)
    w[t] = LoadBE32(M + 4 * t);
  for (t = 16; t < 80; ++t)
    w[t] = S(1, w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16]);

  uint32_t a = H[0];
  uint32_t b = H[1];
  uint32_t c = H[2];
  uint32_t d = H[3];
  uint32_t e = H[4];

#define SHA1_ROUND(F, K)                                       \
  {                                                            \
    const uint32_t temp = S(5, a) + F(b, c, d) + e + w[t] + K; \
    e = d;                                                     \
    d = c;                                                     \
    c = S(30, b);                                              \
    b = a;                                                     \
    a = temp;                                                  \
  }
  for (t = 0; t < 20; ++t)
    SHA1_ROUND(F0, kK0)
  for (; t < 40; ++t)
    SHA1_ROUND(F1, kK1)
  for (; t < 60; ++t)
    SHA1_ROUND(F2, kK2)
  for (; t < 80; ++t)
    SHA1_ROUND(F1, kK3)
#undef SHA1_ROUND

  H[0] += a;
  H[1] += b;
  H[2] += c;
  H[3] += d;
  H[4] += e;

  cursor_ = 0;
}

}  // namespace

std::string SHA1HashString(const std::string& str) {
  char hash[kSHA1Length];
  SHA1HashBytes(reinterpret_cast<const unsigned char*>(str.c_str()), str.length(),
                reinterpret_cast<unsigned char*>(hash));
  return std::string(hash, kSHA1Length);
}

void SHA1HashBytes(const unsigned char* data, size_t len, unsigned char* hash) {
  SecureHashAlgorithm sha;
  sha.Update(data, len);
  sha.Final();
  memcpy(hash, sha.Digest(), kSHA1Length);
}

}  // namespace base
