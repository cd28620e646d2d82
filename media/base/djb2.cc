/*
 * Folds bytes into a 32-bit hash that wraps on overflow; no bytes give back the seed.
 */
#include "media/base/djb2.h"

uint32_t DJB2Hash(const void* buf, size_t len, uint32_t seed) {
  const uint8_t* src = reinterpret_cast<const uint8_t*>(buf);
  uint32_t hash = seed;
  // With seed 5381, the single byte 97 gives 5381 * 33 + 97 = 177670.
  for (size_t i = 0; i < len; ++i)
    hash = hash * 33 + src[i];
  return hash;
}
