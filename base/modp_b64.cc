#include "base/modp_b64.h"

#include <stdint.h>

#include <array>

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadChar = '=';

// A decode-table entry for a character outside the alphabet. Any combination
// of four entries that holds one exceeds the largest valid 24-bit group.
constexpr uint32_t kBadChar = 0x01FFFFFF;

// The character for the top six bits of a byte, and for its low six bits.
constexpr std::array<char, 256> MakeEncodeTable(bool high_bits) {
  std::array<char, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[i] = kAlphabet[high_bits ? (i >> 2) : (i & 0x3f)];
  return table;
}

// Per-position decode tables: the character's six bits already shifted to
// their place in the 24-bit group.
constexpr std::array<uint32_t, 256> MakeDecodeTable(int shift) {
  std::array<uint32_t, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[i] = kBadChar;
  for (int v = 0; v < 64; ++v)
    table[static_cast<unsigned char>(kAlphabet[v])] = static_cast<uint32_t>(v) << shift;
  return table;
}

constexpr std::array<char, 256> kE0 = MakeEncodeTable(true);
constexpr std::array<char, 256> kE2 = MakeEncodeTable(false);

constexpr std::array<uint32_t, 256> kD0 = MakeDecodeTable(18);
constexpr std::array<uint32_t, 256> kD1 = MakeDecodeTable(12);
constexpr std::array<uint32_t, 256> kD2 = MakeDecodeTable(6);
constexpr std::array<uint32_t, 256> kD3 = MakeDecodeTable(0);

inline uint8_t U8(char c) {
  return static_cast<uint8_t>(c);
}

}  // namespace

size_t modp_b64_encode(char* dest, const char* src, size_t len) {
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  char* p = dest;
  size_t i = 0;

  if (len > 2) {
    for (; i < len - 2; i += 3) {
      const uint8_t t1 = s[i];
      const uint8_t t2 = s[i + 1];
      const uint8_t t3 = s[i + 2];
      *p++ = kE0[t1];
      *p++ = kAlphabet[((t1 & 0x03) << 4) | (t2 >> 4)];
      *p++ = kAlphabet[((t2 & 0x0F) << 2) | (t3 >> 6)];
      *p++ = kE2[t3];
    }
  }

  switch (len - i) {
    case 0:
      break;
    case 1: {
      const uint8_t t1 = s[i];
      *p++ = kE0[t1];
      *p++ = kAlphabet[(t1 & 0x03) << 4];
      *p++ = kPadChar;
      *p++ = kPadChar;
      break;
    }
    default: {  // 2
      const uint8_t t1 = s[i];
      const uint8_t t2 = s[i + 1];
      *p++ = kE0[t1];
      *p++ = kAlphabet[((t1 & 0x03) << 4) | (t2 >> 4)];
      *p++ = kAlphabet[(t2 & 0x0F) << 2];
      *p++ = kPadChar;
      break;
    }
  }

  *p = '\0';
  return static_cast<size_t>(p - dest);
}

size_t modp_b64_decode(char* dest, const char* src, size_t len) {
  if (len == 0)
    return 0;
  if (len < 4 || len % 4 != 0)
    return MODP_B64_ERROR;

  // At most two padding characters, and only at the very end.
  if (src[len - 1] == kPadChar) {
    --len;
    if (src[len - 1] == kPadChar)
      --len;
  }

  const size_t leftover = len % 4;
  const size_t chunks = len / 4;
  uint8_t* p = reinterpret_cast<uint8_t*>(dest);
  const char* y = src;

  for (size_t i = 0; i < chunks; ++i, y += 4) {
    const uint32_t x = kD0[U8(y[0])] | kD1[U8(y[1])] | kD2[U8(y[2])] | kD3[U8(y[3])];
    if (x >= kBadChar)
      return MODP_B64_ERROR;
    *p++ = static_cast<uint8_t>(x >> 16);
    *p++ = static_cast<uint8_t>(x >> 8);
    *p++ = static_cast<uint8_t>(x);
  }

  // The unused low bits of a short group's last character are not checked.
  switch (leftover) {
    case 0:
      break;
    case 1:  // cannot follow from a multiple of 4 less at most two pads
      return MODP_B64_ERROR;
    case 2: {
      const uint32_t x = kD0[U8(y[0])] | kD1[U8(y[1])];
      if (x >= kBadChar)
        return MODP_B64_ERROR;
      *p++ = static_cast<uint8_t>(x >> 16);
      break;
    }
    default: {  // 3
      const uint32_t x = kD0[U8(y[0])] | kD1[U8(y[1])] | kD2[U8(y[2])];
      if (x >= kBadChar)
        return MODP_B64_ERROR;
      *p++ = static_cast<uint8_t>(x >> 16);
      *p++ = static_cast<uint8_t>(x >> 8);
      break;
    }
  }

  return static_cast<size_t>(p - reinterpret_cast<uint8_t*>(dest));
}
