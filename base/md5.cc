/*
 * Computes MD5 digests, either in one call or from input fed in pieces. Setup loads the starting
 * chaining words, each update folds full 64-byte blocks into them and keeps the remainder in the
 * context, and the final call pads that remainder, appends the length and writes the words out.
 * The bit count does double duty: it is the length that gets appended, and its low bits tell how
 * many bytes wait in the block buffer.
 */
#include "base/md5.h"

#include <string.h>

namespace base {

namespace {

// Built from single bytes, so the result is the same on any host byte order and the pointer needs
// no alignment: 01 02 00 00 gives 0x0201.
inline uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLE32(uint32_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Needs n from 1 to 31, since shifting a 32-bit value by 32 is undefined; the rounds use 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// Takes each bit from y where x is 1 and from z where x is 0.
inline uint32_t F1(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// The same choice with z as the selector: x where z is 1, else y.
inline uint32_t F2(uint32_t x, uint32_t y, uint32_t z) { return F1(z, x, y); }
inline uint32_t F3(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t F4(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Updates only w; the calls rotate the four names, so each step builds on the word the last one
// changed.
#define MD5STEP(f, w, x, y, z, data, s) \
  (w += f(x, y, z) + (data), w = RotateLeft(w, s) + x)

// The core of the algorithm: folds one 64-byte block into the chaining words.
void Transform(uint32_t buf[4], const uint8_t block[64]) {
  uint32_t in[16];
  for (int i = 0; i < 16; ++i)
    in[i] = LoadLE32(block + 4 * i);

  uint32_t a = buf[0];
  uint32_t b = buf[1];
  uint32_t c = buf[2];
  uint32_t d = buf[3];

  MD5STEP(F1, a, b, c, d, in[0] + 0xd76aa478, 7);
  MD5STEP(F1, d, a, b, c, in[1] + 0xe8c7b756, 12);
  MD5STEP(F1, c, d, a, b, in[2] + 0x242070db, 17);
  MD5STEP(F1, b, c, d, a, in[3] + 0xc1bdceee, 22);
  MD5STEP(F1, a, b, c, d, in[4] + 0xf57c0faf, 7);
  MD5STEP(F1, d, a, b, c, in[5] + 0x4787c62a, 12);
  MD5STEP(F1, c, d, a, b, in[6] + 0xa8304613, 17);
  MD5STEP(F1, b, c, d, a, in[7] + 0xfd469501, 22);
  MD5STEP(F1, a, b, c, d, in[8] + 0x698098d8, 7);
  MD5STEP(F1, d, a, b, c, in[9] + 0x8b44f7af, 12);
  MD5STEP(F1, c, d, a, b, in[10] + 0xffff5bb1, 17);
  MD5STEP(F1, b, c, d, a, in[11] + 0x895cd7be, 22);
  MD5STEP(F1, a, b, c, d, in[12] + 0x6b901122, 7);
  MD5STEP(F1, d, a, b, c, in[13] + 0xfd987193, 12);
  MD5STEP(F1, c, d, a, b, in[14] + 0xa679438e, 17);
  MD5STEP(F1, b, c, d, a, in[15] + 0x49b40821, 22);

  // Round two reads the words at (5i + 1) mod 16: 1, 6, 11, 0 and so on.
  MD5STEP(F2, a, b, c, d, in[1] + 0xf61e2562, 5);
  MD5STEP(F2, d, a, b, c, in[6] + 0xc040b340, 9);
  MD5STEP(F2, c, d, a, b, in[11] + 0x265e5a51, 14);
  MD5STEP(F2, b, c, d, a, in[0] + 0xe9b6c7aa, 20);
  MD5STEP(F2, a, b, c, d, in[5] + 0xd62f105d, 5);
  MD5STEP(F2, d, a, b, c, in[10] + 0x02441453, 9);
  MD5STEP(F2, c, d, a, b, in[15] + 0xd8a1e681, 14);
  MD5STEP(F2, b, c, d, a, in[4] + 0xe7d3fbc8, 20);
  MD5STEP(F2, a, b, c, d, in[9] + 0x21e1cde6, 5);
  MD5STEP(F2, d, a, b, c, in[14] + 0xc33707d6, 9);
  MD5STEP(F2, c, d, a, b, in[3] + 0xf4d50d87, 14);
  MD5STEP(F2, b, c, d, a, in[8] + 0x455a14ed, 20);
  MD5STEP(F2, a, b, c, d, in[13] + 0xa9e3e905, 5);
  MD5STEP(F2, d, a, b, c, in[2] + 0xfcefa3f8, 9);
  MD5STEP(F2, c, d, a, b, in[7] + 0x676f02d9, 14);
  MD5STEP(F2, b, c, d, a, in[12] + 0x8d2a4c8a, 20);

  // Round three uses (3i + 5) mod 16: 5, 8, 11, 14.
  MD5STEP(F3, a, b, c, d, in[5] + 0xfffa3942, 4);
  MD5STEP(F3, d, a, b, c, in[8] + 0x8771f681, 11);
  MD5STEP(F3, c, d, a, b, in[11] + 0x6d9d6122, 16);
  MD5STEP(F3, b, c, d, a, in[14] + 0xfde5380c, 23);
  MD5STEP(F3, a, b, c, d, in[1] + 0xa4beea44, 4);
  MD5STEP(F3, d, a, b, c, in[4] + 0x4bdecfa9, 11);
  MD5STEP(F3, c, d, a, b, in[7] + 0xf6bb4b60, 16);
  MD5STEP(F3, b, c, d, a, in[10] + 0xbebfbc70, 23);
  MD5STEP(F3, a, b, c, d, in[13] + 0x289b7ec6, 4);
  MD5STEP(F3, d, a, b, c, in[0] + 0xeaa127fa, 11);
  MD5STEP(F3, c, d, a, b, in[3] + 0xd4ef3085, 16);
  MD5STEP(F3, b, c, d, a, in[6] + 0x04881d05, 23);
  MD5STEP(F3, a, b, c, d, in[9] + 0xd9d4d039, 4);
  MD5STEP(F3, d, a, b, c, in[12] + 0xe6db99e5, 11);
  MD5STEP(F3, c, d, a, b, in[15] + 0x1fa27cf8, 16);
  MD5STEP(F3, b, c, d, a, in[2] + 0xc4ac5665, 23);

  // Round four uses 7i mod 16: 0, 7, 14, 5.
  MD5STEP(F4, a, b, c, d, in[0] + 0xf4292244, 6);
  MD5STEP(F4, d, a, b, c, in[7] + 0x432aff97, 10);
  MD5STEP(F4, c, d, a, b, in[14] + 0xab9423a7, 15);
  MD5STEP(F4, b, c, d, a, in[5] + 0xfc93a039, 21);
  MD5STEP(F4, a, b, c, d, in[12] + 0x655b59c3, 6);
  MD5STEP(F4, d, a, b, c, in[3] + 0x8f0ccc92, 10);
  MD5STEP(F4, c, d, a, b, in[10] + 0xffeff47d, 15);
  MD5STEP(F4, b, c, d, a, in[1] + 0x85845dd1, 21);
  MD5STEP(F4, a, b, c, d, in[8] + 0x6fa87e4f, 6);
  MD5STEP(F4, d, a, b, c, in[15] + 0xfe2ce6e0, 10);
  MD5STEP(F4, c, d, a, b, in[6] + 0xa3014314, 15);
  MD5STEP(F4, b, c, d, a, in[13] + 0x4e0811a1, 21);
  MD5STEP(F4, a, b, c, d, in[4] + 0xf7537e82, 6);
  MD5STEP(F4, d, a, b, c, in[11] + 0xbd3af235, 10);
  MD5STEP(F4, c, d, a, b, in[2] + 0x2ad7d2bb, 15);
  MD5STEP(F4, b, c, d, a, in[9] + 0xeb86d391, 21);

  // Adds to the earlier words instead of replacing them; without this the steps could be run
  // backwards from the output.
  buf[0] += a;
  buf[1] += b;
  buf[2] += c;
  buf[3] += d;
}

#undef MD5STEP

}  // namespace

void MD5Init(MD5Context* context) {
  context->buf[0] = 0x67452301;
  context->buf[1] = 0xefcdab89;
  context->buf[2] = 0x98badcfe;
  context->buf[3] = 0x10325476;
  context->bits[0] = 0;
  context->bits[1] = 0;
}

void MD5Update(MD5Context* context, const StringPiece& data) {
  const uint8_t* buf = reinterpret_cast<const uint8_t*>(data.data());
  size_t len = data.size();
  if (len == 0)
    return;

  // Bytes already waiting in the block buffer.
  uint32_t t = context->bits[0];
  // Read before the count changes. The low word is enough because a block is 512 bits: after 100
  // bytes, 800 >> 3 is 100, and 100 & 63 leaves 36.
  size_t pending = (t >> 3) & 0x3f;

  // Update the 64-bit bit count.
  uint64_t bit_count = (static_cast<uint64_t>(context->bits[1]) << 32) | t;
  bit_count += static_cast<uint64_t>(len) << 3;
  context->bits[0] = static_cast<uint32_t>(bit_count);
  context->bits[1] = static_cast<uint32_t>(bit_count >> 32);

  if (pending) {
    size_t room = 64 - pending;
    // Strictly less: input that exactly fills the block is folded in now, so at most 63 bytes are
    // left waiting between calls.
    if (len < room) {
      memcpy(context->in + pending, buf, len);
      return;
    }
    memcpy(context->in + pending, buf, room);
    Transform(context->buf, context->in);
    buf += room;
    len -= room;
  }

  // Whole blocks are read straight from the caller's memory without a copy.
  for (; len >= 64; buf += 64, len -= 64)
    Transform(context->buf, buf);

  if (len)
    memcpy(context->in, buf, len);
}

void MD5Final(MD5Digest* digest, MD5Context* context) {
  size_t count = (context->bits[0] >> 3) & 0x3f;

  // There is always room for the 0x80 marker.
  uint8_t* p = context->in + count;
  *p++ = 0x80;
  count = 64 - 1 - count;

  // The length takes the last 8 bytes. With 55 bytes waiting, 8 remain after the marker and it
  // just fits; with 56, 7 remain and a second block is needed.
  if (count < 8) {
    // No room for the length: finish this block and pad a new one.
    memset(p, 0, count);
    Transform(context->buf, context->in);
    memset(context->in, 0, 56);
  } else {
    // For "abc", 60 bytes remain after the marker, so 52 zeros run up to offset 56.
    memset(p, 0, count - 8);
  }

  // Low word first, as the length is little-endian too.
  StoreLE32(context->bits[0], context->in + 56);
  StoreLE32(context->bits[1], context->in + 60);
  Transform(context->buf, context->in);

  for (int i = 0; i < 4; ++i)
    StoreLE32(context->buf[i], digest->a + 4 * i);
  memset(context, 0, sizeof(*context));
}

std::string MD5DigestToBase16(const MD5Digest& digest) {
  static const char kHexDigits[] = "0123456789abcdef";
  std::string ret(32, '\0');
  for (int i = 0; i < 16; ++i) {
    // High nibble first: 0xd4 becomes "d4".
    ret[i * 2] = kHexDigits[(digest.a[i] >> 4) & 0xf];
    ret[i * 2 + 1] = kHexDigits[digest.a[i] & 0xf];
  }
  return ret;
}

void MD5Sum(const void* data, size_t length, MD5Digest* digest) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, StringPiece(reinterpret_cast<const char*>(data), length));
  MD5Final(digest, &ctx);
}

std::string MD5String(const StringPiece& str) {
  MD5Digest digest;
  MD5Sum(str.data(), str.length(), &digest);
  return MD5DigestToBase16(digest);
}

}  // namespace base
