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

  uint32_t A, B, C, D, E;  // working words
  uint32_t H[5];           // chaining words
  union {
    uint32_t W[80];  // message schedule
    uint8_t M[64];   // its first 16 words double as the block buffer
  };
  uint32_t cursor_;  // bytes in M
  uint64_t l_;       // message length in bits
  unsigned char digest_[kSHA1Length];
};

inline uint32_t f(uint32_t t, uint32_t B, uint32_t C, uint32_t D) {
  if (t < 20)
    return (B & C) | ((~B) & D);
  if (t < 40)
    return B ^ C ^ D;
  if (t < 60)
    return (B & C) | (B & D) | (C & D);
  return B ^ C ^ D;
}

inline uint32_t S(uint32_t n, uint32_t X) {
  return (X << n) | (X >> (32 - n));
}

inline uint32_t K(uint32_t t) {
  if (t < 20)
    return 0x5a827999;
  if (t < 40)
    return 0x6ed9eba1;
  if (t < 60)
    return 0x8f1bbcdc;
  return 0xca62c1d6;
}

inline uint32_t LoadBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

void SecureHashAlgorithm::Init() {
  A = B = C = D = E = 0;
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
  uint32_t t;

  // The block's 16 big-endian words open the schedule; M and W share memory.
  uint32_t block[16];
  for (t = 0; t < 16; ++t)
    block[t] = LoadBE32(M + 4 * t);
  for (t = 0; t < 16; ++t)
    W[t] = block[t];

  for (t = 16; t < 80; ++t)
    W[t] = S(1, W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16]);

  A = H[0];
  B = H[1];
  C = H[2];
  D = H[3];
  E = H[4];

  for (t = 0; t < 80; ++t) {
    uint32_t temp = S(5, A) + f(t, B, C, D) + E + W[t] + K(t);
    E = D;
    D = C;
    C = S(30, B);
    B = A;
    A = temp;
  }

  H[0] += A;
  H[1] += B;
  H[2] += C;
  H[3] += D;
  H[4] += E;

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
