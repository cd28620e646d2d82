/*
 * Computes SHA-1 digests in one call, with the 64-byte block compression held as a function
 * pointer so that the portable loop and the SHA-instruction version are interchangeable.
 * SHA1HashString goes through SHA1HashBytes, which settles on a compression at its first call and
 * hands it to HashBytes. There a local SecureHashAlgorithm takes the message through Update and
 * then Final, which pads, compresses the last block and lays out the digest.
 */
#include "base/sha1.h"

#include <stdint.h>
#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define SHA1_HAS_X86_EXTENSIONS 1
#endif

#include "base/sha1_internal.h"

namespace base {

namespace {

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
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

// The casts precede the shifts because a byte promotes to signed int, and 0x80 or more shifted by
// 24 would reach the sign bit. Reading single bytes suits any alignment and host order: 61 62 63
// 80 gives 0x61626380.
inline uint32_t LoadBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

#if defined(SHA1_HAS_X86_EXTENSIONS)

// The processor's SHA extensions do four steps per instruction and extend
// the message schedule four words at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithShaExtensions(
    uint32_t state[5],
    const uint8_t* blocks,
    size_t count) {
  // Big-endian words, with the first word in the highest lane.
  const __m128i kByteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  // 0x1b reverses the four lanes, putting state[0] (A) in the highest one, where the SHA
  // instructions expect it.
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
  // E stands over three zero lanes, so adding it to w[0] changes only the first word. The
  // sha1nexte that closes a block takes its lower lanes from e_saved, which keeps them zero for
  // the next block.
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

  for (; count; --count, blocks += 64) {
    const __m128i abcd_saved = abcd;
    const __m128i e_saved = e0;
    __m128i w[4];
    __m128i e1;

    // Group i does steps 4i to 4i+3 with schedule words 4i to 4i+3 in
    // w[i % 4]; its E is derived from the A the state had one group earlier,
    // which the previous group set aside.
#define SHA1_LOAD(i) \
  w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * (i))), kByteSwap)
// Replaces the oldest four words in place: sha1msg1 combines words t-16 and t-14, the xor brings
// in t-8, and sha1msg2 brings in t-3 and rotates by 1. SHA1_EXTEND(4) turns words 0-3 in w[0] into
// 16-19, so the order of these calls matters.
#define SHA1_EXTEND(i)                                                            \
  w[(i) % 4] = _mm_sha1msg2_epu32(                                                \
      _mm_xor_si128(_mm_sha1msg1_epu32(w[(i) % 4], w[((i) + 1) % 4]), w[((i) + 2) % 4]), \
      w[((i) + 3) % 4])
// next_e must copy abcd before sha1rnds4 overwrites it. (i) / 5 selects the round function and
// constant, from 0 for groups 0-4 to 3 for groups 15-19.
#define SHA1_GROUP(i, e, next_e)              \
  e = _mm_sha1nexte_epu32(e, w[(i) % 4]);     \
  next_e = abcd;                              \
  abcd = _mm_sha1rnds4_epu32(abcd, e, (i) / 5)

    SHA1_LOAD(0);
    // The first group adds E as it is; sha1nexte would rotate it by 30, which is right only for an
    // earlier A.
    e0 = _mm_add_epi32(e0, w[0]);
    e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
    SHA1_LOAD(1);
    SHA1_GROUP(1, e1, e0);
    SHA1_LOAD(2);
    SHA1_GROUP(2, e0, e1);
    SHA1_LOAD(3);
    SHA1_GROUP(3, e1, e0);
    SHA1_EXTEND(4);
    SHA1_GROUP(4, e0, e1);
    SHA1_EXTEND(5);
    SHA1_GROUP(5, e1, e0);
    SHA1_EXTEND(6);
    SHA1_GROUP(6, e0, e1);
    SHA1_EXTEND(7);
    SHA1_GROUP(7, e1, e0);
    SHA1_EXTEND(8);
    SHA1_GROUP(8, e0, e1);
    SHA1_EXTEND(9);
    SHA1_GROUP(9, e1, e0);
    SHA1_EXTEND(10);
    SHA1_GROUP(10, e0, e1);
    SHA1_EXTEND(11);
    SHA1_GROUP(11, e1, e0);
    SHA1_EXTEND(12);
    SHA1_GROUP(12, e0, e1);
    SHA1_EXTEND(13);
    SHA1_GROUP(13, e1, e0);
    SHA1_EXTEND(14);
    SHA1_GROUP(14, e0, e1);
    SHA1_EXTEND(15);
    SHA1_GROUP(15, e1, e0);
    SHA1_EXTEND(16);
    SHA1_GROUP(16, e0, e1);
    SHA1_EXTEND(17);
    SHA1_GROUP(17, e1, e0);
    SHA1_EXTEND(18);
    SHA1_GROUP(18, e0, e1);
    SHA1_EXTEND(19);
    SHA1_GROUP(19, e1, e0);
#undef SHA1_GROUP
#undef SHA1_EXTEND
#undef SHA1_LOAD

    // e0 holds the state before the last group: its A, rotated, is the new E.
    e0 = _mm_sha1nexte_epu32(e0, e_saved);
    abcd = _mm_add_epi32(abcd, abcd_saved);
  }

  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1b));
  state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

// Requires the three features in CompressWithShaExtensions's target attribute, as its instructions
// would fault without them. The leaf 1 bits are kept in bools because the second query overwrites
// ecx.
bool HasShaExtensions() {
  unsigned int eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
    return false;
  const bool ssse3 = ecx & bit_SSSE3;
  const bool sse41 = ecx & bit_SSE4_1;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
    return false;
  return ssse3 && sse41 && (ebx & bit_SHA);
}

#endif  // defined(SHA1_HAS_X86_EXTENSIONS)

internal::SHA1CompressFunction ChooseCompressFunction() {
  if (internal::SHA1CompressFunction accelerated = internal::SHA1AcceleratedCompress())
    return accelerated;
  return &internal::SHA1PortableCompress;
}

// The running state of one digest computation.
class SecureHashAlgorithm {
 public:
  explicit SecureHashAlgorithm(internal::SHA1CompressFunction compress) : compress_(compress) {
    Init();
  }

  void Init();
  void Update(const void* data, size_t nbytes);
  void Final();

  // The digest once Final() has run.
  const unsigned char* Digest() const { return digest_; }

 private:
  void Pad();

  const internal::SHA1CompressFunction compress_;
  uint32_t H[5];     // chaining words
  uint8_t M[64];     // the block being collected
  // Between calls 0 to 63; it reaches 64 only on the way to compressing M.
  uint32_t cursor_;  // bytes in M
  uint64_t l_;       // message length in bits
  unsigned char digest_[kSHA1Length];
};

void SecureHashAlgorithm::Init() {
  cursor_ = 0;
  l_ = 0;
  H[0] = 0x67452301;
  H[1] = 0xefcdab89;
  H[2] = 0x98badcfe;
  H[3] = 0x10325476;
  H[4] = 0xc3d2e1f0;
}

// Pad() leaves exactly one full block in M. H then includes the padding, so another message has to
// start with Init(). Words go out high byte first: 0xa9993e36 becomes a9 99 3e 36.
void SecureHashAlgorithm::Final() {
  Pad();
  compress_(H, M, 1);
  cursor_ = 0;
  for (int t = 0; t < 5; ++t) {
    digest_[4 * t] = static_cast<unsigned char>(H[t] >> 24);
    digest_[4 * t + 1] = static_cast<unsigned char>(H[t] >> 16);
    digest_[4 * t + 2] = static_cast<unsigned char>(H[t] >> 8);
    digest_[4 * t + 3] = static_cast<unsigned char>(H[t]);
  }
}

// Tops up a partly filled M, compresses whole blocks from the input, then keeps the tail. With 10
// bytes in M and 150 arriving, 54 complete the block, 64 are compressed in place and 32 stay in M.
void SecureHashAlgorithm::Update(const void* data, size_t nbytes) {
  const uint8_t* d = reinterpret_cast<const uint8_t*>(data);
  l_ += static_cast<uint64_t>(nbytes) * 8;
  if (cursor_) {
    size_t n = 64 - cursor_;
    if (n > nbytes)
      n = nbytes;
    memcpy(M + cursor_, d, n);
    cursor_ += static_cast<uint32_t>(n);
    d += n;
    nbytes -= n;
    // Going on would reach the tail copy, which writes from the start of M and resets cursor_.
    if (cursor_ < 64)
      return;
    compress_(H, M, 1);
    cursor_ = 0;
  }
  // Whole blocks straight from the input: the same blocks, in the same
  // order, as collecting them in M first.
  if (nbytes >= 64) {
    compress_(H, d, nbytes / 64);
    d += nbytes & ~static_cast<size_t>(63);
    nbytes &= 63;
  }
  memcpy(M, d, nbytes);
  cursor_ = static_cast<uint32_t>(nbytes);
}

void SecureHashAlgorithm::Pad() {
  M[cursor_++] = 0x80;

  // cursor_ already counts the 0x80: a 55-byte tail gives 56 and the length still fits, a 56-byte
  // tail gives 57 and takes a further block.
  if (cursor_ > 64 - 8) {
    // No room for the length in this block.
    while (cursor_ < 64)
      M[cursor_++] = 0;
    compress_(H, M, 1);
    cursor_ = 0;
  }

  while (cursor_ < 64 - 8)
    M[cursor_++] = 0;

  // Highest byte first into M[56] to M[63]; a 3-byte message has l_ = 24 and ends in 0x18.
  for (int i = 7; i >= 0; --i)
    M[cursor_++] = static_cast<uint8_t>(l_ >> (8 * i));
}

void HashBytes(internal::SHA1CompressFunction compress,
               const unsigned char* data,
               size_t len,
               unsigned char* hash) {
  SecureHashAlgorithm sha(compress);
  sha.Update(data, len);
  sha.Final();
  memcpy(hash, sha.Digest(), kSHA1Length);
}

}  // namespace

namespace internal {

void SHA1PortableCompress(uint32_t state[5], const uint8_t* blocks, size_t count) {
  for (; count; --count, blocks += 64) {
    // The message schedule: the block's 16 big-endian words, then 64 more.
    uint32_t w[80];
    // Declared outside the loops because each round loop carries on where the last one stopped.
    uint32_t t;
    for (t = 0; t < 16; ++t)
      w[t] = LoadBE32(blocks + 4 * t);
    for (t = 16; t < 80; ++t)
      w[t] = S(1, w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16]);

    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];
    uint32_t e = state[4];

// temp comes first since it needs all five old values; the moves then run from e to a so that none
// is overwritten before it is copied.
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

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
  }
}

SHA1CompressFunction SHA1AcceleratedCompress() {
#if defined(SHA1_HAS_X86_EXTENSIONS)
  static const bool has_extensions = HasShaExtensions();
  if (has_extensions)
    return &CompressWithShaExtensions;
#endif
  return nullptr;
}

void SHA1HashBytesPortable(const unsigned char* data, size_t len, unsigned char* hash) {
  HashBytes(&SHA1PortableCompress, data, len, hash);
}

}  // namespace internal

std::string SHA1HashString(const std::string& str) {
  // A digest may contain zero bytes, so the string is built with an explicit length.
  char hash[kSHA1Length];
  SHA1HashBytes(reinterpret_cast<const unsigned char*>(str.c_str()), str.length(),
                reinterpret_cast<unsigned char*>(hash));
  return std::string(hash, kSHA1Length);
}

void SHA1HashBytes(const unsigned char* data, size_t len, unsigned char* hash) {
  static const internal::SHA1CompressFunction compress = ChooseCompressFunction();
  HashBytes(compress, data, len, hash);
}

}  // namespace base
