#include "base/hash.h"

#include <limits>

#include "base/logging.h"

namespace base {

uint32_t SuperFastHash(const char* data, size_t length) {
  if (length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    NOTREACHED();
    return 0;
  }
  return ::SuperFastHash(data, static_cast<int>(length));
}

}  // namespace base

namespace {

// 16 bits from two bytes, little-endian whatever the machine's byte order.
inline uint32_t Get16Bits(const char* d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d[1])) << 8);
}

// A single tail byte enters sign-extended, as in the published algorithm.
inline uint32_t SignedByte(char c) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
}

}  // namespace

uint32_t SuperFastHash(const char* data, int length) {
  if (length <= 0 || data == nullptr)
    return 0;

  uint32_t hash = static_cast<uint32_t>(length);
  const int rem = length & 3;
  int groups = length >> 2;

  for (; groups > 0; groups--) {
    hash += Get16Bits(data);
    const uint32_t tmp = (Get16Bits(data + 2) << 11) ^ hash;
    hash = (hash << 16) ^ tmp;
    data += 4;
    hash += hash >> 11;
  }

  switch (rem) {
    case 3:
      hash += Get16Bits(data);
      hash ^= hash << 16;
      hash ^= SignedByte(data[2]) << 18;
      hash += hash >> 11;
      break;
    case 2:
      hash += Get16Bits(data);
      hash ^= hash << 11;
      hash += hash >> 17;
      break;
    case 1:
      hash += SignedByte(*data);
      hash ^= hash << 10;
      hash += hash >> 1;
      break;
  }

  // Final mixing.
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;

  return hash;
}
